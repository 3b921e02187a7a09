// TCropView: the picture with the crop frame on it, moved and sized by hand.
//
// How it works: the view shows the area the largest frame can take (the
// picture, and the white margins a Contain frame adds), scaled to fit, and
// dims what lies outside the frame. Dragging inside the frame moves it,
// dragging a corner sizes it from the opposite corner, the wheel and + / -
// size it around its centre, the arrow keys move it (Shift for ten times
// the step) and a double-click asks for the fit's own frame again. All the
// geometry is the core's (convert/crop.hpp); the view only turns the mouse into
// picture pixels and tells whoever listens that the frame changed.
#pragma once

#include "convert/crop.hpp"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

class TCropView : public QWidget {
    Q_OBJECT

public:
    // image: the picture as decoded, shown for a picture of pictureSize pixels.
    TCropView(const QImage& image, QSize pictureSize, QWidget* parent = nullptr);

    const CropRect& Frame() const { return frame; }
    void SetFrame(const CropRect& frame, const FrameLimits& limits);
    // Where a point of the picture lies in the view, and back.
    QPointF ToView(double x, double y) const;
    QPointF ToPicture(QPointF point) const;

    QSize sizeHint() const override { return {400, 300}; }
    QSize minimumSizeHint() const override { return {200, 150}; }

signals:
    void FrameChanged();
    void ResetAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Picture pixels a view pixel stands for, and the shown area's corner.
    double Scale() const;
    QRectF Shown() const;
    QRectF FrameInView() const;
    const QPixmap& ShownPicture(QSize size) const;
    void Change(const CropRect& next);

    QImage image;
    // The picture at the size shown, made again when the view's size changes,
    // so that dragging the frame over a large picture repaints quickly.
    mutable QPixmap shown;
    QSize pictureSize;
    CropRect frame;
    FrameLimits limits;
    // A drag under way: from where, with which frame, by a corner or not.
    struct Drag {
        QPointF from;
        CropRect start;
        std::optional<Corner> corner;
    };
    std::optional<Drag> drag;
};
