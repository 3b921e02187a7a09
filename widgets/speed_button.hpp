// TSpeedButton: a flat button that shows only its words.
//
// How it works: the button's text is drawn at paint time, so the words are
// sharp at any display scale and follow the window's language: white bold
// words on the window's black, right-aligned six pixels in from the edge,
// 13 pixels high. Words too wide for the button are drawn smaller, down to
// a floor of 9 pixels, and only past that cut short with an ellipsis; the
// size hint asks for the width the words need at their full size. A thin
// frame shows while the pointer is over the button, and the words move down
// and right by one pixel while it is pressed. A disabled button's words are
// drawn dimmed, without the frame. Tab reaches the button and Space
// presses it; a dotted frame shows the focus once the keyboard has moved it,
// so a click leaves the look as it was. Its accessible name is its text.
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

private:
    // The font the words are drawn in at the button's present width: the
    // full size when they fit, else the largest size down to the floor at
    // which they do, else the floor.
    QFont WordsFont() const;
};
