/*
 * Draws a picture under a movable crop frame and turns mouse, wheel and key input into new frames.
 * The frame is kept in picture pixels; ToView and ToPicture convert between these and the widget,
 * both resting on Shown and Scale. User input runs through the crop functions with the current
 * limits and then through Change, which repaints and emits FrameChanged if the frame differs.
 * SetFrame comes from the owner and emits nothing, so the owner must follow it up itself.
 */
#include "app/import/crop_view.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCornerReach = 8;   // view pixels around a corner that grab it
constexpr double kStepFactor = 1.1;  // one wheel notch or one + / -
constexpr double kKeyStep = 1;       // view pixels an arrow moves the frame
constexpr double kShiftKeyStep = 10;

}  // namespace

TCropView::TCropView(const QImage& image, QSize pictureSize, QWidget* parent)
    : QWidget(parent), image(image), pictureSize(pictureSize) {
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button held must arrive too, for the cursor to change over the frame.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted: a move repaints nothing beneath
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setToolTip(tr("Drag the frame to move it, a corner or the wheel to size it, double-click to start again.\n"
                  "Keys: arrows move it (Shift: further), + and - size it."));
}

void TCropView::SetFrame(const CropRect& next, const FrameLimits& nextLimits) {
    limits = nextLimits;
    // The limits are set first, as the new frame is clamped to them. A drag under way is dropped,
    // since its starting frame belonged to the old limits.
    frame = ClampFrame(next, limits);
    drag.reset();
    update();
}

// In picture pixels, so the corner is negative where the largest frame reaches beyond the picture.
// A picture 100 by 100 with a largest frame from x -50, 200 wide and 100 high, gives an area from
// -50 to 150.
QRectF TCropView::Shown() const {
    // The picture and the largest frame it allows.
    const CropRect most = FitFrame(pictureSize.width(), pictureSize.height(), Fit::Contain);
    return QRectF(0, 0, pictureSize.width(), pictureSize.height()) | QRectF(most.x, most.y, most.width, most.height);
}

// View pixels per picture pixel, the smaller of the two ratios so that the whole area fits. An
// area of 200 by 100 in a view of 400 by 300 gives min(2, 3) = 2; an empty area gives 1, which
// avoids a division by zero.
double TCropView::Scale() const {
    const QRectF shown = Shown();
    if (shown.isEmpty())
        return 1;
    return std::min(width() / shown.width(), height() / shown.height());
}

QPointF TCropView::ToView(double x, double y) const {
    const QRectF shown = Shown();
    const double scale = Scale();
    // Centres the area in the space the smaller ratio leaves over. At scale 2 the 200 by 100 area
    // in a 400 by 300 view starts at (0, 50), so with the area's corner at (-50, 0) the picture's
    // own corner lies at (100, 50).
    const QPointF origin((width() - shown.width() * scale) / 2, (height() - shown.height() * scale) / 2);
    return origin + QPointF((x - shown.x()) * scale, (y - shown.y()) * scale);
}

QPointF TCropView::ToPicture(QPointF point) const {
    const QPointF zero = ToView(0, 0);
    const double scale = Scale();
    return {(point.x() - zero.x()) / scale, (point.y() - zero.y()) / scale};
}

QRectF TCropView::FrameInView() const {
    return {ToView(frame.x, frame.y), ToView(frame.Right(), frame.Bottom())};
}

void TCropView::Change(const CropRect& next) {
    // A frame held at its limits often comes back unchanged; stopping here saves the repaint and
    // the listener's work.
    if (next == frame)
        return;
    frame = next;
    update();
    emit FrameChanged();
}

const QPixmap& TCropView::ShownPicture(QSize size) const {
    const double ratio = devicePixelRatioF();
    // Sized in device pixels to stay sharp on scaled screens: 300 by 200 at a ratio of 1.5 makes
    // 450 by 300. At least one pixel each way, so the scaled image is never null.
    const QSize device = (QSizeF(size) * ratio).toSize().expandedTo({1, 1});
    if (shown.size() != device) {
        shown = QPixmap::fromImage(image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        shown.setDevicePixelRatio(ratio);
    }
    return shown;
}

void TCropView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole widget must be filled first, because WA_OpaquePaintEvent leaves nothing cleared
    // beneath.
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QRectF shown(ToView(Shown().x(), Shown().y()), ToView(Shown().right(), Shown().bottom()));
    painter.fillRect(shown, Qt::white);  // what a frame holds beyond the picture
    const QRectF picture(ToView(0, 0), ToView(pictureSize.width(), pictureSize.height()));
    painter.drawPixmap(picture.topLeft(), ShownPicture(picture.size().toSize()));
    // Outside the frame dimmed, the frame drawn light on dark, its corners marked.
    const QRectF inFrame = FrameInView();
    const QColor dim(0, 0, 0, 110);
    const QRectF all = rect();
    // Above and below the frame the strips take the full width, beside it just the frame's height.
    // They must not overlap, as the colour is translucent and would darken twice.
    painter.fillRect(QRectF(all.topLeft(), QPointF(all.right(), inFrame.top())), dim);
    painter.fillRect(QRectF(QPointF(all.left(), inFrame.bottom()), all.bottomRight()), dim);
    painter.fillRect(QRectF(QPointF(all.left(), inFrame.top()), inFrame.bottomLeft()), dim);
    painter.fillRect(QRectF(inFrame.topRight(), QPointF(all.right(), inFrame.bottom())), dim);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(inFrame);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(inFrame);
    for (const QPointF corner : {inFrame.topLeft(), inFrame.topRight(), inFrame.bottomLeft(), inFrame.bottomRight()})
        painter.fillRect(QRectF(corner - QPointF(3, 3), QSizeF(7, 7)), Qt::white);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void TCropView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QRectF inFrame = FrameInView();
    const QPointF at = event->position();
    const std::pair<QPointF, Corner> corners[] = {{inFrame.topLeft(), Corner::TopLeft},
                                                  {inFrame.topRight(), Corner::TopRight},
                                                  {inFrame.bottomLeft(), Corner::BottomLeft},
                                                  {inFrame.bottomRight(), Corner::BottomRight}};
    // Corners are tried before the inside, since their reach extends into the frame and the move
    // would otherwise win there.
    for (const auto& [point, corner] : corners)
        if (std::abs(at.x() - point.x()) <= kCornerReach && std::abs(at.y() - point.y()) <= kCornerReach) {
            drag = Drag{at, frame, corner};
            return;
        }
    if (inFrame.contains(at))
        drag = Drag{at, frame, std::nullopt};
}

void TCropView::mouseMoveEvent(QMouseEvent* event) {
    if (!drag) {
        setCursor(FrameInView().contains(event->position()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    if (drag->corner) {
        const QPointF at = ToPicture(event->position());
        Change(DraggedCorner(drag->start, *drag->corner, at.x(), at.y(), limits));
    } else {
        // Measured from where the drag began and applied to the frame it began with, so held-back
        // moves do not add up: bringing the mouse back brings the frame back. At scale 2, 30 view
        // pixels are 15 picture pixels.
        const QPointF moved = (event->position() - drag->from) / Scale();
        Change(MovedFrame(drag->start, moved.x(), moved.y(), limits));
    }
}

void TCropView::mouseReleaseEvent(QMouseEvent*) {
    drag.reset();
}

// The base class would treat this as a press; not calling it keeps a double-click from starting a
// drag.
void TCropView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit ResetAsked();
}

void TCropView::wheelEvent(QWheelEvent* event) {
    // A notch is 120 units. Finer devices send parts of it: 60 gives 1.1 to the power 0.5, about
    // 1.049, and a notch the other way about 0.909.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        Change(ScaledFrame(frame, std::pow(kStepFactor, notches), limits));
    event->accept();
}

void TCropView::keyPressEvent(QKeyEvent* event) {
    // Divided by the scale so that a key moves the frame equally far on screen at any size: at
    // scale 2, Shift+arrow is 10 / 2 = 5 picture pixels.
    const double step = (event->modifiers() & Qt::ShiftModifier ? kShiftKeyStep : kKeyStep) / Scale();
    switch (event->key()) {
    case Qt::Key_Left: Change(MovedFrame(frame, -step, 0, limits)); break;
    case Qt::Key_Right: Change(MovedFrame(frame, step, 0, limits)); break;
    case Qt::Key_Up: Change(MovedFrame(frame, 0, -step, limits)); break;
    case Qt::Key_Down: Change(MovedFrame(frame, 0, step, limits)); break;
    case Qt::Key_Plus:
    // Plus shares its key with = on many keyboards, so it works there without Shift.
    case Qt::Key_Equal: Change(ScaledFrame(frame, kStepFactor, limits)); break;
    case Qt::Key_Minus: Change(ScaledFrame(frame, 1 / kStepFactor, limits)); break;
    // Passed on unaccepted, so that keys such as Escape reach the dialog around the view.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}
