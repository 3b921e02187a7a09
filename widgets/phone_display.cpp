/*
 * Two widgets share the drawing: the outer one paints its part of the artwork, and its child
 * paints the logo over the display. New codes are turned into a picture and handed to the child,
 * which repaints itself.
 */
#include "widgets/phone_display.hpp"

#include "widgets/code_image.hpp"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// Only the part that fits the view is ever shown; a huge picture is not
// copied whole.
QImage ShownPart(const LogoImage& picture, QSize room) {
    const int w = std::min(picture.Width(), room.width());
    const int h = std::min(picture.Height(), room.height());
    // An empty picture or view gives a null image, and the loops do not run.
    QImage image(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xFF000000u | picture.Pixel(x, y);
    }
    return image;
}

}  // namespace

TLogoView::TLogoView(QWidget* parent) : QWidget(parent) {}

void TLogoView::SetPicture(LogoImage image) {
    picture = std::move(image);
    update();
}

void TLogoView::paintEvent(QPaintEvent*) {
    // Centred in the room the view has, at a device pixel.
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const int scale = WholeDevicePixels(ratio);
    QImage image = ShownPart(picture, size());
    if (scale > 1)
        image = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    image.setDevicePixelRatio(ratio);
    // Centred in device pixels, then divided back: at ratio 1.25 a 100-pixel picture in a
    // 100-pixel view starts at (125 - 100) / 2 = 12, or 9.6 logical.
    const QSize room = (QSizeF(size()) * ratio).toSize();
    const QPoint offset((room.width() - image.width()) / 2, (room.height() - image.height()) / 2);
    painter.drawImage(QPointF(offset) / ratio, image);
}

TPhoneDisplay::TPhoneDisplay(QWidget* parent, Shown shown) : TArtwork(parent), logo(new TLogoView(this)) {
    // The artwork must be read first, as DesignSize comes from it.
    SetArtwork(QStringLiteral(":/artwork/background.bmp"));
    part = shown == Shown::PhoneAlone ? kPhoneArea : QRect(QPoint(0, 0), DesignSize());
    setFixedSize(part.size());
    // With the phone alone, the part starts at x = 3, so the display moves from 33 to 30.
    logo->setGeometry(QRect(kDisplayOrigin - part.topLeft(), QSize(kLogoWidth, kLogoHeight)));
}

void TPhoneDisplay::SetCodes(const LogoCodes& codes) {
    logo->SetPicture(ImageOf(codes));
}

void TPhoneDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawPart(painter, rect(), part);
}
