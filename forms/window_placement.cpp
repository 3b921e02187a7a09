#include "forms/window_placement.hpp"

#include <QElapsedTimer>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kLookEveryMs = 10;
constexpr qint64 kLookForMs = 2000;
const char kLookName[] = "placeByFrame";
constexpr int kSteadyLooks = 5;

bool Framed(const QWidget& window) {
    return window.frameGeometry().size() != window.geometry().size();
}

}  // namespace

QPoint CentredOn(const QRect& area, const QSize& outerSize) {
    return {area.x() + area.width() / 2 - outerSize.width() / 2, area.y() + area.height() / 2 - outerSize.height() / 2};
}

void PlaceByFrame(QWidget& window, FramePlacer placer) {
    // A newer placement replaces one still looking for its frame.
    qDeleteAll(window.findChildren<QTimer*>(kLookName, Qt::FindDirectChildrenOnly));
    // A native window knows its frame at once on platforms that can tell.
    window.winId();
    window.move(placer(window.frameGeometry().size()));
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
                             const QPoint target = placer(window.frameGeometry().size());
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
