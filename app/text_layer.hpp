// Text for the logo: a line rendered by Qt's font engine and mapped to the
// four greys, as a grid the canvas floats and stamps.
//
// How it works: the text is painted into a transparent image, so the alpha
// of each pixel is the glyphs' coverage. Sharp edges paint without
// antialiasing and keep the pixels at least half covered, in the text's grey.
// Smooth edges paint antialiased and give each pixel the grey nearest to the
// text's grey blended over white by its coverage; only greys between white
// and the text's grey are chosen, and pixels that come out white stay see-
// through, so the text lies on whatever it is placed over. The grid is cropped
// to the inked pixels; an empty text, or one with no ink, gives an empty grid.
#pragma once

#include "logo/drawing.hpp"

#include <QFont>
#include <QString>

enum class TextEdges { Sharp, Smooth };

CodeGrid RenderTextCodes(const QString& text, const QFont& font, std::uint8_t code, TextEdges edges);
