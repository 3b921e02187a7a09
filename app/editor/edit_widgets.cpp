/*
 * Paints the enlarged logo and the grey swatches, and turns mouse and keyboard input into signals.
 * The setters store a value and ask for a repaint; the painting then works from the stored state
 * alone. On the canvas, dragButton ties a press, its drags and its release together, and zoom
 * links control coordinates to logo pixels in both directions. The palette passes clicks on as
 * Picked but changes no marks itself: these move only when SetCodes is called.
 */
#include "app/editor/edit_widgets.hpp"

#include "widgets/code_image.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSwatchSide = 28;
constexpr int kMarkHeight = 14;
constexpr int kShiftStep = 8;

constexpr std::array<const char*, 4> kGreyNames = {
    QT_TRANSLATE_NOOP("TGreyPalette", "White"), QT_TRANSLATE_NOOP("TGreyPalette", "Light grey"),
    QT_TRANSLATE_NOOP("TGreyPalette", "Dark grey"), QT_TRANSLATE_NOOP("TGreyPalette", "Black")};

QColor GreyOf(std::uint8_t code) {
    return QColor::fromRgb(0xFF000000u | CodeColour(code));
}

}  // namespace

TCanvasView::TCanvasView(QWidget* parent) : QWidget(parent), image(CodeImage(LogoCodes{})) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and Hovered would miss
    // plain movement.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFixedSize(sizeHint());
}

void TCanvasView::SetCodes(const LogoCodes& codes) {
    image = CodeImage(codes);
    update();
}

void TCanvasView::SetSelection(std::optional<Rect> shown) {
    selection = shown;
    update();
}

void TCanvasView::SetKeyboardCursor(Point shown) {
    cursor = shown;
    update();
}

// The zoom is stored first because sizeHint computes the new size from it. It must be at least 1,
// as PixelAt divides by it.
void TCanvasView::SetZoom(int newZoom) {
    zoom = newZoom;
    setFixedSize(sizeHint());
    update();
}

void TCanvasView::SetGridShown(bool shown) {
    gridShown = shown;
    update();
}

Point TCanvasView::PixelAt(QPoint position) const {
    // Rounds down, not towards zero: at zoom 6, x = -1 gives column -1, where integer division
    // would give 0 and pull a point left of the logo into its first column.
    return {static_cast<int>(std::floor(position.x() / static_cast<double>(zoom))),
            static_cast<int>(std::floor(position.y() / static_cast<double>(zoom)))};
}

QPoint TCanvasView::CentreOf(Point pixel) const {
    // At zoom 6, column 2 gives 2 * 6 + 3 = 15, which PixelAt maps back to 2.
    return {pixel.x * zoom + zoom / 2, pixel.y * zoom + zoom / 2};
}

QSize TCanvasView::sizeHint() const {
    return {kLogoWidth * zoom, kLogoHeight * zoom};
}

QImage TCanvasView::Enlarged(qreal ratio) const {
    // In device pixels, each edge rounded to a whole one: at a scale of 1.25
    // a grid line drawn between device pixels would come out one or two
    // pixels wide, and the squares uneven.
    const auto edge = [this, ratio](int cells) { return static_cast<int>(std::lround(cells * zoom * ratio)); };
    QImage enlarged(edge(kLogoWidth), edge(kLogoHeight), QImage::Format_RGB32);
    QPainter painter(&enlarged);
    // Neighbours share a rounded edge, so there are no gaps or overlaps: at zoom 6 and ratio 1.25
    // the edges are 0, 8, 15, 23, making squares 8, 7 and 8 wide. The -1 is there because QRect's
    // second corner is inclusive.
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            painter.fillRect(QRect(QPoint(edge(x), edge(y)), QPoint(edge(x + 1) - 1, edge(y + 1) - 1)),
                             image.pixelColor(x, y));
    // The grid only where squares are big enough to tell apart: the same
    // whole number of device pixels wide at every edge.
    if (gridShown && zoom >= 4) {
        const QColor line(0xA0, 0xB0, 0xD0, 0x60);
        const int weight = WholeDevicePixels(ratio);
        // Starts at 1, so the logo's own left and top borders get no line.
        for (int x = 1; x < kLogoWidth; ++x)
            painter.fillRect(edge(x), 0, weight, enlarged.height(), line);
        for (int y = 1; y < kLogoHeight; ++y)
            painter.fillRect(0, edge(y), enlarged.width(), weight, line);
    }
    painter.end();
    // Set only after painting: a painter opened on an image that already had the ratio would scale
    // the device pixel coordinates once more.
    enlarged.setDevicePixelRatio(ratio);
    return enlarged;
}

void TCanvasView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), Enlarged(devicePixelRatioF()));
    if (selection) {
        // One less, since drawRect with a thin pen covers one pixel more than the given size: two
        // cells at zoom 6 give 11, drawn 12 wide.
        const QRect frame(selection->x * zoom, selection->y * zoom, selection->width * zoom - 1,
                          selection->height * zoom - 1);
        // Black and white dashes show on every grey.
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(frame);
        // Drawn over the solid white frame, which shows through the gaps between the dashes.
        painter.setPen(QPen(QColor(0x20, 0x60, 0xE0), 1, Qt::DashLine));
        painter.drawRect(frame);
    }
    // The keyboard cursor shows while the keyboard is here.
    if (hasFocus()) {
        // Starts one pixel outside the cell: cursor column 1 at zoom 6 gives a left edge of 5 and
        // a side of 7.
        const QRect square(cursor.x * zoom - 1, cursor.y * zoom - 1, zoom + 1, zoom + 1);
        painter.setPen(QPen(QColor(0xE0, 0x40, 0x20), 2));
        painter.drawRect(square);
    }
}

// Other keys go to the base class and return before accept(), so a parent can still handle them.
void TCanvasView::keyPressEvent(QKeyEvent* event) {
    const int step = event->modifiers() & Qt::ShiftModifier ? kShiftStep : 1;
    switch (event->key()) {
    case Qt::Key_Left: emit Nudged(-step, 0); break;
    case Qt::Key_Right: emit Nudged(step, 0); break;
    case Qt::Key_Up: emit Nudged(0, -step); break;
    case Qt::Key_Down: emit Nudged(0, step); break;
    case Qt::Key_Space: emit SpacePressed(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

// The keyboard cursor is painted only with focus, so gaining or losing it needs a repaint.
void TCanvasView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TCanvasView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// The first button owns the drag: a right press while the left is held is dropped, and so is its
// release.
void TCanvasView::mousePressEvent(QMouseEvent* event) {
    if (dragButton != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    dragButton = event->button();
    emit Pressed(PixelAt(event->position().toPoint()), dragButton);
}

void TCanvasView::mouseMoveEvent(QMouseEvent* event) {
    const Point pixel = PixelAt(event->position().toPoint());
    if (dragButton != Qt::NoButton)
        emit Dragged(pixel);
    emit Hovered(pixel);
}

void TCanvasView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != dragButton)
        return;
    // Cleared before the signal, so a handler of Released already finds the drag over.
    dragButton = Qt::NoButton;
    emit Released(PixelAt(event->position().toPoint()));
}

TGreySwatch::TGreySwatch(std::uint8_t code, const QString& name, QWidget* parent)
    : QAbstractButton(parent), code(code) {
    setAccessibleName(name);
    setToolTip(name);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void TGreySwatch::SetMarks(bool newLeft, bool newRight) {
    left = newLeft;
    right = newRight;
    // A click toggles a checkable button by itself, so the state is set again from the marks. A
    // listener should therefore answer Picked with SetCodes even when the grey stays the same.
    setChecked(left || right);
    setAccessibleDescription(left && right ? tr("Left and right button")
                             : left        ? tr("Left button")
                             : right       ? tr("Right button")
                                           : QString());
    update();
}

QSize TGreySwatch::sizeHint() const {
    // 32 wide and 44 high: the square from 2 to 29, then the letters' strip from 30 to 43.
    return {kSwatchSide + 4, kSwatchSide + kMarkHeight + 2};
}

void TGreySwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect swatch(2, 2, kSwatchSide, kSwatchSide);
    painter.fillRect(swatch, GreyOf(code));
    painter.setPen(left || right ? QPen(QColor(0x20, 0x60, 0xE0), 2) : QPen(Qt::gray));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect marks(swatch.left(), swatch.bottom() + 1, swatch.width(), kMarkHeight);
    // A lone letter is centred; with both, L moves to the left and R to the right so they don't
    // overlap.
    if (left)
        painter.drawText(marks, right ? Qt::AlignLeft : Qt::AlignHCenter, tr("L"));
    if (right)
        painter.drawText(marks, left ? Qt::AlignRight : Qt::AlignHCenter, tr("R"));
}

void TGreySwatch::mousePressEvent(QMouseEvent* event) {
    // QAbstractButton reacts only to the left button, so the right one is handled here, at the
    // press and not at the release.
    if (event->button() == Qt::RightButton) {
        emit RightClicked();
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

TGreyPalette::TGreyPalette(QWidget* parent) : QWidget(parent) {
    setToolTip(tr("Left click: the left button's grey (1-4)\nRight click: the right button's grey\nX swaps them"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (std::uint8_t code = 0; code < 4; ++code) {
        auto* swatch = new TGreySwatch(code, tr(kGreyNames[code]), this);
        layout->addWidget(swatch);
        // The code is captured by value, because the loop variable is gone when the click comes.
        connect(swatch, &QAbstractButton::clicked, this, [this, code] { emit Picked(code, Qt::LeftButton); });
        connect(swatch, &TGreySwatch::RightClicked, this, [this, code] { emit Picked(code, Qt::RightButton); });
        swatches[code] = swatch;
    }
    layout->addStretch();
}

void TGreyPalette::SetCodes(std::uint8_t left, std::uint8_t right) {
    // With both greys equal, one swatch gets both marks and the other three none.
    for (std::uint8_t code = 0; code < 4; ++code)
        swatches[code]->SetMarks(code == left, code == right);
}
