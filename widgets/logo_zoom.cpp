/*
 * Draws the logo's codes enlarged by a whole factor and keeps the enlarged picture between paints.
 * Each paint works out the zoom from the widget's size and device pixel ratio, and the picture is
 * rebuilt only when it no longer matches them.
 */
#include "widgets/logo_zoom.hpp"

#include "widgets/code_image.hpp"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Rounded up, so that the widget gets at least the device pixels the zoom needs.
QSize LogicalSize(int zoom, double ratio) {
    return {static_cast<int>(std::ceil(kLogoWidth * zoom / ratio)),
            static_cast<int>(std::ceil(kLogoHeight * zoom / ratio))};
}

}  // namespace

TLogoZoom::TLogoZoom(QWidget* parent) : QWidget(parent) {
    setObjectName("zoom");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the background is painted here, not beneath
}

void TLogoZoom::SetCodes(const LogoCodes& next) {
    codes = next;
    // The test in Enlarged compares only width and ratio, so without this the old codes would stay
    // on show.
    enlarged = {};
    update();
}

int TLogoZoom::Zoom() const {
    const double ratio = devicePixelRatioF();
    const int fits = static_cast<int>(
        std::min(std::floor(width() * ratio / kLogoWidth), std::floor(height() * ratio / kLogoHeight)));
    return std::clamp(fits, kLeastZoom, kMostZoom);
}

QImage TLogoZoom::Enlarged() const {
    const int zoom = Zoom();
    const double ratio = devicePixelRatioF();
    if (enlarged.width() == kLogoWidth * zoom && enlarged.devicePixelRatio() == ratio)
        return enlarged;
    enlarged = CodeImage(codes, zoom);
    enlarged.setDevicePixelRatio(ratio);
    return enlarged;
}

QSize TLogoZoom::sizeHint() const {
    return LogicalSize(3, devicePixelRatioF());
}

QSize TLogoZoom::minimumSizeHint() const {
    return LogicalSize(kLeastZoom, devicePixelRatioF());
}

void TLogoZoom::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QImage image = Enlarged();
    const double ratio = devicePixelRatioF();
    // Centred on whole device pixels, so no logo pixel straddles one.
    const int left = static_cast<int>((width() * ratio - image.width()) / 2);
    const int top = static_cast<int>((height() * ratio - image.height()) / 2);
    // A widget too small for the least zoom gives a negative offset; held at 0, it keeps the
    // logo's top left in sight.
    painter.drawImage(QPointF(std::max(left, 0) / ratio, std::max(top, 0) / ratio), image);
}
