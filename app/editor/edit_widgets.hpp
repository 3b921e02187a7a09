// The logo editor's own controls: the enlarged canvas and the palette of the
// four greys (the logo at real size is the program's phone display). At any
// display scale the canvas draws in whole device pixels: its squares and grid
// lines end on device pixel edges, and each grid line is the same whole
// number of device pixels wide.
//
// How it works: the controls only show what they are given and report the
// mouse in logo pixels; the edit window decides what the input means. The
// canvas paints each code as a zoom x zoom square, an optional grid between
// them and the selection as a dashed frame; it reports a press, the drags
// that follow it (also outside its edges, so a shape can be drawn past the
// logo's border) and the release. It takes the keyboard focus (Tab) and
// shows the keyboard cursor as a frame; arrows (Shift: eight pixels) and
// Space are reported for the window to route. The palette is four swatch
// buttons, reachable with Tab and named for screen readers, with the left
// and right buttons' greys marked from the start: drawn as "L" and "R", and
// for a screen reader checked and described ("Left button"); a click (or
// Space) picks the left button's grey, a right click the right button's.
#pragma once

#include "editor/drawing.hpp"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <array>

#include <optional>

class TCanvasView : public QWidget {
    Q_OBJECT

public:
    explicit TCanvasView(QWidget* parent = nullptr);

    void SetCodes(const LogoCodes& codes);
    void SetSelection(std::optional<Rect> selection);
    void SetKeyboardCursor(Point cursor);
    void SetZoom(int zoom);
    int Zoom() const { return zoom; }
    void SetGridShown(bool shown);
    bool GridShown() const { return gridShown; }

    // The logo pixel under a point of the control, possibly off the logo.
    Point PixelAt(QPoint position) const;
    // The centre of a logo pixel in the control.
    QPoint CentreOf(Point pixel) const;
    // The squares and the grid as painted for a device pixel ratio.
    QImage Enlarged(qreal devicePixelRatio) const;

    QSize sizeHint() const override;

signals:
    void Pressed(Point pixel, Qt::MouseButton button);
    void Dragged(Point pixel);
    void Released(Point pixel);
    void Hovered(Point pixel);
    // An arrow key: the step in logo pixels.
    void Nudged(int dx, int dy);
    void SpacePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QImage image;
    std::optional<Rect> selection;
    Point cursor{0, 0};
    int zoom = 6;
    bool gridShown = true;
    Qt::MouseButton dragButton = Qt::NoButton;
};

// One grey of the palette as a button; "L" and "R" mark the buttons' greys.
// It is checked while a mouse button draws in it; only the marks change that.
class TGreySwatch : public QAbstractButton {
    Q_OBJECT

public:
    TGreySwatch(std::uint8_t code, const QString& name, QWidget* parent = nullptr);

    void SetMarks(bool left, bool right);
    QSize sizeHint() const override;

signals:
    void RightClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void nextCheckState() override {}

private:
    std::uint8_t code;
    bool left = false;
    bool right = false;
};

class TGreyPalette : public QWidget {
    Q_OBJECT

public:
    explicit TGreyPalette(QWidget* parent = nullptr);

    void SetCodes(std::uint8_t left, std::uint8_t right);
    TGreySwatch* Swatch(std::uint8_t code) const { return swatches[code]; }

signals:
    void Picked(std::uint8_t code, Qt::MouseButton button);

private:
    std::array<TGreySwatch*, 4> swatches{};
};
