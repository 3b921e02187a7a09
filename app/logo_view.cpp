#include "app/logo_view.hpp"

#include <QImage>
#include <QPainter>

#include <algorithm>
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
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), ToImage());
}
