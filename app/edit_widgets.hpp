// The logo editor's own controls: the enlarged canvas, the logo at real size
// in the picture of the phone, and the palette of the four greys.
//
// How it works: the controls only show what they are given and report the
// mouse in logo pixels; the edit window decides what the input means. The
// canvas paints each code as a zoom x zoom square, an optional grid between
// them and the selection as a dashed frame; it reports a press, the drags
// that follow it (also outside its edges, so a shape can be drawn past the
// logo's border) and the release. The palette shows the four greys with the
// left and right buttons' greys marked, and a click with either button picks
// that button's grey.
#pragma once

#include "logo/drawing.hpp"

#include <QImage>
#include <QWidget>

#include <optional>

// A QImage of the codes in the four greys.
QImage GreyImage(const LogoCodes& codes);

class TCanvasView : public QWidget {
    Q_OBJECT

public:
    explicit TCanvasView(QWidget* parent = nullptr);

    void SetCodes(const LogoCodes& codes);
    void SetSelection(std::optional<Rect> selection);
    void SetZoom(int zoom);
    int Zoom() const { return zoom; }
    void SetGridShown(bool shown);
    bool GridShown() const { return gridShown; }

    // The logo pixel under a point of the control, possibly off the logo.
    Point PixelAt(QPoint position) const;
    // The centre of a logo pixel in the control.
    QPoint CentreOf(Point pixel) const;

    QSize sizeHint() const override;

signals:
    void Pressed(Point pixel, Qt::MouseButton button);
    void Dragged(Point pixel);
    void Released(Point pixel);
    void Hovered(Point pixel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image;
    std::optional<Rect> selection;
    int zoom = 6;
    bool gridShown = true;
    Qt::MouseButton dragButton = Qt::NoButton;
};

class TPhonePreview : public QWidget {
public:
    explicit TPhonePreview(QWidget* parent = nullptr);

    void SetCodes(const LogoCodes& codes);
    QSize sizeHint() const override { return background.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage background;
    QImage logo;
};

class TGreyPalette : public QWidget {
    Q_OBJECT

public:
    explicit TGreyPalette(QWidget* parent = nullptr);

    void SetCodes(std::uint8_t left, std::uint8_t right);
    QSize sizeHint() const override;

signals:
    void Picked(std::uint8_t code, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect Swatch(int code) const;

    std::uint8_t left = 3;
    std::uint8_t right = 0;
};
