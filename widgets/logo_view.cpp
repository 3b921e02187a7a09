#include "widgets/logo_view.hpp"

#include "widgets/code_image.hpp"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

TLogoView::TLogoView(QWidget* parent) : QWidget(parent) {}

void TLogoView::SetPicture(LogoImage image) {
    picture = std::move(image);
    update();
}

QImage TLogoView::ToImage() const {
    // Only the part that fits the control is ever shown; a huge picture is
    // not copied whole.
    const int w = std::min(picture.Width(), width());
    const int h = std::min(picture.Height(), height());
    QImage image(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xFF000000u | picture.Pixel(x, y);
    }
    return image;
}

void TLogoView::paintEvent(QPaintEvent*) {
    // Every logo pixel the same whole number of device pixels, centred in the
    // room the control has.
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const int scale = WholeDevicePixels(ratio);
    QImage image = ToImage();
    if (scale > 1)
        image = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    image.setDevicePixelRatio(ratio);
    const QSize room = (QSizeF(size()) * ratio).toSize();
    const QPoint offset((room.width() - image.width()) / 2, (room.height() - image.height()) / 2);
    painter.drawImage(QPointF(offset) / ratio, image);
}
