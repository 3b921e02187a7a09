/*
 * Draws a button by hand from its icon, reading the hover and pressed state at paint time, so the
 * enter and leave handlers only ask for a repaint.
 */
#include "app/speed_button.hpp"

#include <QPainter>
#include <QPixmap>

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

QSize TSpeedButton::sizeHint() const {
    return iconSize() + QSize(0, 6);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap glyph = icon().pixmap(iconSize());
    // Logical size, not pixels: on a high-density screen the pixmap holds more pixels than the
    // widget's coordinates count.
    const QSize glyphSize = glyph.deviceIndependentSize().toSize();
    QPoint origin((width() - glyphSize.width()) / 2, (height() - glyphSize.height()) / 2);
    if (isDown())
        origin += QPoint(1, 1);
    painter.drawPixmap(origin, glyph);
    if (underMouse() || isDown()) {
        painter.setPen(palette().color(isDown() ? QPalette::Dark : QPalette::Midlight));
        // The outline reaches one pixel past the rectangle's size; unshrunk, its right and bottom
        // edges would be clipped.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TSpeedButton::enterEvent(QEnterEvent* event) {
    update();
    QAbstractButton::enterEvent(event);
}

void TSpeedButton::leaveEvent(QEvent* event) {
    update();
    QAbstractButton::leaveEvent(event);
}
