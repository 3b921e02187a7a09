#include "widgets/speed_button.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QtMath>

namespace {

// The look of the bitmaps these buttons once showed: 13-pixel bold words in a
// 23-pixel band, six pixels from the right edge, on a 150 x 29 button.
constexpr int fullPixels = 13;
constexpr int floorPixels = 9;
constexpr int margin = 6;
constexpr QSize designSize(150, 29);
// A disabled button's words: the same words, dimmed to a grey that still
// reads on the black but cannot pass for a working button's white.
constexpr qreal disabledOpacity = 0.4;

QFont WordsFontOf(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

qreal WordsWidth(const QString& words, int pixels) {
    return QFontMetricsF(WordsFontOf(pixels)).horizontalAdvance(words);
}

}  // namespace

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

QSize TSpeedButton::sizeHint() const {
    const int needed = qCeil(WordsWidth(text(), fullPixels)) + 2 * margin;
    return {qMax(designSize.width(), needed), designSize.height()};
}

QFont TSpeedButton::WordsFont() const {
    const qreal room = width() - 2 * margin;
    int pixels = fullPixels;
    while (pixels > floorPixels && WordsWidth(text(), pixels) > room)
        --pixels;
    return WordsFontOf(pixels);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(WordsFont());
    QRect band = rect().adjusted(margin, 0, -margin, 0);
    if (isDown())
        band.translate(1, 1);
    const QString words = painter.fontMetrics().elidedText(text(), Qt::ElideRight, band.width());
    painter.setPen(Qt::white);
    // Drawn, not a picture faded afterwards: as sharp as the enabled words
    // at any display scale.
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, words);
    if (isEnabled() && (underMouse() || isDown())) {
        painter.setPen(palette().color(isDown() ? QPalette::Dark : QPalette::Midlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setOpacity(1.0);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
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
