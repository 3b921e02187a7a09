// Placing a top-level window by its frame, the window manager's decoration
// included, as users see it.
//
// How it works: a window manager frames a window only after it is mapped, so
// its outer size is known some time after the first show. PlaceByFrame puts
// the window where the placer says for the outer size known now, and again
// as soon as the frame appears, until that place has held for a few looks
// (every 10 ms, for at most two seconds). Without a window manager there is no frame and the first
// placement stands. Later shows know the frame at once.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// The frame's top-left corner for a frame of the given outer size.
using FramePlacer = std::function<QPoint(const QSize& outerSize)>;

void PlaceByFrame(QWidget& window, FramePlacer placer);

// Where a frame of outerSize stands centred on the rectangle, each half
// an integer division that truncates toward zero.
QPoint CentredOn(const QRect& area, const QSize& outerSize);
