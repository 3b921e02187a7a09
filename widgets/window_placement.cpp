#include "widgets/window_placement.hpp"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kLookEveryMs = 10;
constexpr qint64 kLookForMs = 2000;
const char kLookName[] = "placeByFrame";
const char kKeeperName[] = "keepOnScreen";
constexpr int kSteadyLooks = 5;
// A title bar and borders, before the window manager has told their size.
constexpr QSize kDecorationAllowance{16, 40};

bool Framed(const QWidget& window) {
    // While the window manager takes the window in, the frame may read empty.
    const QRect frame = window.frameGeometry();
    return frame.size() != window.geometry().size() && frame.contains(window.geometry());
}

QSize SmallestSize(const QWidget& window) {
    return window.minimumSize().expandedTo(window.minimumSizeHint()).expandedTo(QSize(1, 1));
}

// Shrinks the window until a frame of outerSize fits the area, as far as its
// minimum size lets it; returns the outer size that follows.
QSize ShrunkToFit(QWidget& window, const QRect& area, const QSize& outerSize) {
    const QSize excess = (outerSize - area.size()).expandedTo(QSize(0, 0));
    if (excess.isNull())
        return outerSize;
    const QSize client = (window.size() - excess).expandedTo(SmallestSize(window)).boundedTo(window.size());
    if (client == window.size())
        return outerSize;
    const QSize decoration = outerSize - window.size();
    window.resize(client);
    return client + decoration;
}

// The placer's place for the outer size, the window shrunk as needed and the
// place kept inside the available area.
QPoint Placed(QWidget& window, const FramePlacer& placer, QSize outerSize) {
    const QPoint wanted = placer(outerSize);
    const QRect area = AvailableAreaFor(window, QRect(wanted, outerSize));
    outerSize = ShrunkToFit(window, area, outerSize);
    return KeptInside(area, wanted, outerSize);
}

// Shows of a window, each placed again where it stands.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget& window) : QObject(&window), window(window) {
        setObjectName(kKeeperName);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A placement still waiting for the frame keeps the window inside
        // already; taking it over would keep the place the window had
        // before it was framed.
        if (watched == &window && event->type() == QEvent::Show &&
            window.findChild<QTimer*>(kLookName, Qt::FindDirectChildrenOnly) == nullptr)
            PlaceByFrame(window, [this](const QSize&) { return window.frameGeometry().topLeft(); });
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window;
};

}  // namespace

QPoint CentredOn(const QRect& area, const QSize& outerSize) {
    return {area.x() + area.width() / 2 - outerSize.width() / 2, area.y() + area.height() / 2 - outerSize.height() / 2};
}

QPoint KeptInside(const QRect& area, const QPoint& topLeft, const QSize& outerSize) {
    const auto along = [](int at, int length, int start, int room) {
        return std::max(start, std::min(at, start + room - length));
    };
    return {along(topLeft.x(), outerSize.width(), area.x(), area.width()),
            along(topLeft.y(), outerSize.height(), area.y(), area.height())};
}

QRect AvailableAreaFor(const QWidget& window, const QRect& frame) {
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = window.screen();
    return screen != nullptr ? screen->availableGeometry() : frame;
}

QSize FittedToScreen(const QWidget& window, const QSize& wanted) {
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return wanted;
    return wanted.boundedTo(screen->availableGeometry().size() - kDecorationAllowance).expandedTo(SmallestSize(window));
}

void PlaceByFrame(QWidget& window, FramePlacer placer) {
    // A newer placement replaces one still looking for its frame.
    qDeleteAll(window.findChildren<QTimer*>(kLookName, Qt::FindDirectChildrenOnly));
    // A native window knows its frame at once on platforms that can tell.
    window.winId();
    window.move(Placed(window, placer, window.frameGeometry().size()));
    if (Framed(window))
        return;
    auto* look = new QTimer(&window);
    look->setObjectName(kLookName);
    QElapsedTimer since;
    since.start();
    // Once framed, the place is held until it has stood for a few looks: a
    // window manager may still apply its own placement after framing.
    int steady = 0;
    QObject::connect(look, &QTimer::timeout, &window,
                     [&window, look, since, steady, placer = std::move(placer)]() mutable {
                         if (Framed(window)) {
                             const QPoint target = Placed(window, placer, window.frameGeometry().size());
                             if (window.frameGeometry().topLeft() != target) {
                                 window.move(target);
                                 steady = 0;
                             } else {
                                 ++steady;
                             }
                         }
                         if (steady >= kSteadyLooks || since.elapsed() > kLookForMs) {
                             look->stop();
                             look->deleteLater();
                         }
                     });
    look->start(kLookEveryMs);
}

void KeepOnScreen(QWidget& window) {
    if (window.findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly) == nullptr)
        new ScreenKeeper(window);
}
