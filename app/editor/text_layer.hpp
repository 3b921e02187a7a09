// Text for the logo: lines rendered by Qt's font engine and mapped to the
// four greys, laid out as one grid the canvas floats and stamps.
//
// How it works: each line is painted into a transparent image as tall as the
// font's line spacing, so the alpha of each pixel is the glyphs' coverage
// and lines keep their baselines. Sharp edges paint without antialiasing and
// keep the pixels at least half covered, in the text's grey. Smooth edges
// paint antialiased and give each pixel the grey nearest to the text's grey
// blended over white by its coverage; only greys between white and the
// text's grey are chosen, and pixels that come out white stay see-through,
// so the text lies on whatever it is placed over. StackLines (editor core)
// aligns the lines and crops the block to its ink; an empty text, or one
// with no ink, gives an empty grid. FittingPixelSize finds the largest size
// at which the block fits on the logo. FamiliesOnce names each font family
// once, as the user knows it, whatever foundries make it.
#pragma once

#include "editor/text_layout.hpp"

#include <QFont>
#include <QString>
#include <QStringList>

enum class TextEdges { Sharp, Smooth };

struct TextStyle {
    QFont font;  // its pixel size is the text's height in logo pixels
    std::uint8_t code = 3;
    TextEdges edges = TextEdges::Sharp;
    Align align = Align::Left;
};

// Lines break at '\n'.
CodeGrid RenderTextCodes(const QString& text, const TextStyle& style);

// The largest pixel size in [smallest, largest] at which the text fits in
// the logo's 100 x 58, or smallest.
int FittingPixelSize(const QString& text, TextStyle style, int smallest, int largest);

// The families in their order, each once: "C059 [urw]" and "C059 [UKWN]"
// (one family from two foundries) are "C059", which Qt matches to either.
QStringList FamiliesOnce(const QStringList& families);
