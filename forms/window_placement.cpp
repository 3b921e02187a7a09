#include "forms/window_placement.hpp"

#include <QElapsedTimer>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kLookEveryMs = 10;
constexpr qint64 kLookForMs = 2000;
const char kLookName[] = "placeByFrame";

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
    QObject::connect(look, &QTimer::timeout, &window, [&window, look, since, placer = std::move(placer)] {
        const bool framed = Framed(window);
        if (framed)
            window.move(placer(window.frameGeometry().size()));
        if (framed || since.elapsed() > kLookForMs) {
            look->stop();
            look->deleteLater();
        }
    });
    look->start(kLookEveryMs);
}
