// Placing a top-level window by its frame, the window manager's decoration
// included, as users see it, and always within the screen's available area
// (the desktop less its panels).
//
// How it works: a window manager frames a window only after it is mapped, so
// its outer size is known some time after the first show. PlaceByFrame puts
// the window where the placer says for the outer size known now, and again
// as soon as the frame appears, until that place has held for a few looks
// (every 10 ms, for at most two seconds). Without a window manager there is no frame and the first
// placement stands. Later shows know the frame at once. Every place is
// first kept inside the available area of the screen it falls on; a frame
// larger than that area shrinks the window, never below its minimum size,
// and what is still too large keeps its top-left corner (and title bar) in
// sight.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// The frame's top-left corner for a frame of the given outer size.
using FramePlacer = std::function<QPoint(const QSize& outerSize)>;

void PlaceByFrame(QWidget& window, FramePlacer placer);

// At every show the window's frame is brought inside the available area
// where it stands, as PlaceByFrame keeps it: for windows that the window
// manager or the toolkit places. A PlaceByFrame made just before the show
// stands.
void KeepOnScreen(QWidget& window);

// Where a frame of outerSize stands centred on the rectangle, each half
// an integer division that truncates toward zero.
QPoint CentredOn(const QRect& area, const QSize& outerSize);

// The nearest place to topLeft where a frame of outerSize lies inside area;
// a frame larger than area keeps its top-left corner inside.
QPoint KeptInside(const QRect& area, const QPoint& topLeft, const QSize& outerSize);

// The available area of the screen that holds the centre of the frame, or of
// the window's own screen when none does.
QRect AvailableAreaFor(const QWidget& window, const QRect& frame);

// A size for the window's client area no larger than its screen's available
// area less a title bar and borders, nor smaller than its minimum size.
QSize FittedToScreen(const QWidget& window, const QSize& wanted);
