// TSpeedButton: a flat button that shows only its glyph.
//
// How it works: the glyph (the button's icon, at its natural size) is drawn
// centred on the window's background; a thin frame shows while the pointer is
// over the button, and the glyph moves down by one pixel while it is pressed.
// The button never takes the keyboard focus, like the toolbar buttons it
// stands in for.
#pragma once

#include <QAbstractButton>

class TSpeedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
