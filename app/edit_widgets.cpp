/*
 * Paints logo codes at three places: enlarged for editing, at real size inside the phone picture,
 * and as four clickable swatches. Setters store what to show and schedule a repaint, and nothing
 * here changes a code. Mouse input leaves as signals, the canvas's in logo pixels, and the owner
 * answers by calling the setters again.
 */
#include "app/edit_widgets.hpp"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Where the phone's display sits in the background picture.
constexpr QPoint kDisplayOrigin{33, 131};
// Both in widget pixels; sizeHint and Swatch must use the same values or the last swatch is cut
// off.
constexpr int kSwatchSide = 28;
constexpr int kSwatchGap = 6;

QColor GreyOf(std::uint8_t code) {
    return QColor::fromRgb(0xFF000000u | CodeColour(code));
}

}  // namespace

QImage GreyImage(const LogoCodes& codes) {
    QImage image(kLogoWidth, kLogoHeight, QImage::Format_RGB32);
    for (int y = 0; y < kLogoHeight; ++y) {
        // RGB32 keeps one QRgb per pixel, so a row can be written directly; the alpha byte must be
        // 0xFF.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kLogoWidth; ++x)
            line[x] = 0xFF000000u | CodeColour(CodeAt(codes, x, y));
    }
    return image;
}

TCanvasView::TCanvasView(QWidget* parent) : QWidget(parent), image(GreyImage({})) {
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Hovered would come only while a button is held.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFixedSize(sizeHint());
}

void TCanvasView::SetCodes(const LogoCodes& codes) {
    image = GreyImage(codes);
    update();
}

void TCanvasView::SetSelection(std::optional<Rect> shown) {
    selection = shown;
    update();
}

// The zoom must stay above zero, as PixelAt divides by it. The fixed size has to follow, because
// painting stretches the image over the whole widget.
void TCanvasView::SetZoom(int newZoom) {
    zoom = newZoom;
    setFixedSize(sizeHint());
    update();
}

void TCanvasView::SetGridShown(bool shown) {
    gridShown = shown;
    update();
}

// Floor, not integer division, keeps points left of or above the logo negative: at zoom 6, x = -1
// gives pixel -1 where division would give 0, and x = 13 gives 2.
Point TCanvasView::PixelAt(QPoint position) const {
    return {static_cast<int>(std::floor(position.x() / static_cast<double>(zoom))),
            static_cast<int>(std::floor(position.y() / static_cast<double>(zoom)))};
}

QPoint TCanvasView::CentreOf(Point pixel) const {
    return {pixel.x * zoom + zoom / 2, pixel.y * zoom + zoom / 2};
}

QSize TCanvasView::sizeHint() const {
    return {kLogoWidth * zoom, kLogoHeight * zoom};
}

void TCanvasView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), image);
    // The grid only where squares are big enough to tell apart.
    if (gridShown && zoom >= 4) {
        painter.setPen(QColor(0xA0, 0xB0, 0xD0, 0x60));
        // Starts at 1, so lines fall between pixels and not on the outer edge.
        for (int x = 1; x < kLogoWidth; ++x)
            painter.drawLine(x * zoom, 0, x * zoom, height());
        for (int y = 1; y < kLogoHeight; ++y)
            painter.drawLine(0, y * zoom, width(), y * zoom);
    }
    if (selection) {
        // A one-pixel pen draws a rectangle one pixel wider than its size, so 1 is taken off to
        // stay inside the selection: 2 logo pixels at zoom 6 cover 12 view pixels.
        const QRect frame(selection->x * zoom, selection->y * zoom, selection->width * zoom - 1,
                          selection->height * zoom - 1);
        // Black and white dashes show on every grey.
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(frame);
        painter.setPen(QPen(QColor(0x20, 0x60, 0xE0), 1, Qt::DashLine));
        painter.drawRect(frame);
    }
}

// One drag belongs to one button: a second button pressed meanwhile is ignored, here and on its
// release.
void TCanvasView::mousePressEvent(QMouseEvent* event) {
    if (dragButton != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    dragButton = event->button();
    emit Pressed(PixelAt(event->position().toPoint()), dragButton);
}

// Dragged goes out before Hovered, so the listener has handled the drag when it reports the pixel.
void TCanvasView::mouseMoveEvent(QMouseEvent* event) {
    const Point pixel = PixelAt(event->position().toPoint());
    if (dragButton != Qt::NoButton)
        emit Dragged(pixel);
    emit Hovered(pixel);
}

void TCanvasView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != dragButton)
        return;
    // Cleared before the signal, so a listener already finds the canvas ready for a new press.
    dragButton = Qt::NoButton;
    emit Released(PixelAt(event->position().toPoint()));
}

TPhonePreview::TPhonePreview(QWidget* parent)
    : QWidget(parent), background(QStringLiteral(":/artwork/background.bmp")), logo(GreyImage({})) {
    setFixedSize(sizeHint());
    setToolTip(tr("The logo as the phone shows it"));
}

void TPhonePreview::SetCodes(const LogoCodes& codes) {
    logo = GreyImage(codes);
    update();
}

void TPhonePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), background);
    painter.drawImage(kDisplayOrigin, logo);
}

TGreyPalette::TGreyPalette(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    setToolTip(tr("Left click: the left button's grey (1-4)\nRight click: the right button's grey\nX swaps them"));
}

void TGreyPalette::SetCodes(std::uint8_t newLeft, std::uint8_t newRight) {
    left = newLeft;
    right = newRight;
    update();
}

QSize TGreyPalette::sizeHint() const {
    // With 28 and 6 this is 132 x 44: four swatches, three gaps and a pixel at each side, then
    // room for the letters below.
    return {4 * kSwatchSide + 3 * kSwatchGap + 2, kSwatchSide + 16};
}

QRect TGreyPalette::Swatch(int code) const {
    return {1 + code * (kSwatchSide + kSwatchGap), 1, kSwatchSide, kSwatchSide};
}

void TGreyPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int code = 0; code < 4; ++code) {
        const QRect swatch = Swatch(code);
        painter.fillRect(swatch, GreyOf(static_cast<std::uint8_t>(code)));
        painter.setPen(code == left || code == right ? QPen(QColor(0x20, 0x60, 0xE0), 2) : QPen(Qt::gray));
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    // When both buttons share a grey, L and R move to opposite sides of the swatch so they don't
    // overprint.
    const auto mark = [&](std::uint8_t code, const QString& text, Qt::Alignment alignment) {
        const QRect swatch = Swatch(code);
        painter.drawText(QRect(swatch.left(), swatch.bottom() + 1, swatch.width(), 14), alignment, text);
    };
    mark(left, tr("L"), left == right ? Qt::AlignLeft : Qt::AlignHCenter);
    mark(right, tr("R"), left == right ? Qt::AlignRight : Qt::AlignHCenter);
}

// A click in a gap or on the letters picks nothing.
void TGreyPalette::mousePressEvent(QMouseEvent* event) {
    for (int code = 0; code < 4; ++code)
        if (Swatch(code).contains(event->position().toPoint()))
            emit Picked(static_cast<std::uint8_t>(code), event->button());
}
