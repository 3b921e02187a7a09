/*
 * Sets the font height of the window and its descendants at any depth.
 */
#include "widgets/pixel_fonts.hpp"

#include <QFont>
#include <QVariant>
#include <QWidget>

void ApplyPixelFonts(QWidget& window) {
    QList<QWidget*> widgets{&window};
    widgets += window.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QVariant pixels = widget->property("fontPixelSize");
        // Without the property, toInt would give 0, no valid pixel size.
        if (!pixels.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(pixels.toInt());
        widget->setFont(font);
    }
}
