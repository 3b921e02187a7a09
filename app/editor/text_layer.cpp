/*
 * Turns text into a grid of grey codes, one line at a time. RenderTextCodes splits the text,
 * LineCodes paints each line and maps its alpha to codes through SharpCell or SmoothCell, and
 * StackLines joins the results. FittingPixelSize repeats that whole rendering for the sizes it
 * tries, so it judges the painted block and not font metrics.
 */
#include "app/editor/text_layer.hpp"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Each code's grey as one channel value.
constexpr std::array<int, 4> kGreyLevel = {255, 192, 128, 0};

std::uint8_t SharpCell(int alpha, std::uint8_t code) {
    return alpha >= 128 ? code : kSeeThrough;
}

std::uint8_t SmoothCell(int alpha, std::uint8_t code) {
    // White text has level 255 at any alpha and would be dropped below as background, so it gets
    // hard edges even when smooth ones are asked for.
    if (code == 0)
        return SharpCell(alpha, code);
    // Black text (code 3) at alpha 100 gives 255 * 155 / 255 = 155; the distances to 255, 192, 128
    // and 0 are 100, 37, 27 and 155, so code 2 wins.
    const int level = (255 * (255 - alpha) + kGreyLevel[code] * alpha) / 255;
    std::uint8_t nearest = 0;
    for (std::uint8_t c = 1; c <= code; ++c)
        if (std::abs(kGreyLevel[c] - level) < std::abs(kGreyLevel[nearest] - level))
            nearest = c;
    return nearest == 0 ? kSeeThrough : nearest;
}

// One line as tall as the line spacing, cropped left and right to its ink.
CodeGrid LineCodes(const QString& line, const TextStyle& style) {
    QFont font = style.font;
    font.setStyleStrategy(style.edges == TextEdges::Sharp ? QFont::NoAntialias : QFont::PreferAntialias);
    const QFontMetrics metrics(font);
    // A margin for glyphs that reach past their advance (italics, overhangs).
    const int margin = metrics.height();
    QImage image(metrics.horizontalAdvance(line) + 2 * margin, metrics.lineSpacing(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, style.edges == TextEdges::Smooth);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(margin, metrics.ascent(), line);
    }
    CodeGrid all = FilledGrid(image.width(), image.height(), kSeeThrough);
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            const std::uint8_t cell =
                style.edges == TextEdges::Sharp ? SharpCell(alpha, style.code) : SmoothCell(alpha, style.code);
            if (cell == kSeeThrough)
                continue;
            all.At(x, y) = cell;
            left = std::min(left, x), right = std::max(right, x);
        }
    }
    // Ink in columns 12 to 30 gives a width of 19. A line without ink leaves right at -1 and left
    // at the image width, so the width is clamped to 0 while the height stays, which keeps a blank
    // line's place in the stack.
    CodeGrid inked = FilledGrid(std::max(right - left + 1, 0), all.height, kSeeThrough);
    for (int y = 0; y < inked.height; ++y)
        for (int x = 0; x < inked.width; ++x)
            inked.At(x, y) = all.At(left + x, y);
    return inked;
}

}  // namespace

CodeGrid RenderTextCodes(const QString& text, const TextStyle& style) {
    if (text.isEmpty())
        return {};
    std::vector<CodeGrid> lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(LineCodes(line, style));
    return StackLines(lines, style.align);
}

int FittingPixelSize(const QString& text, TextStyle style, int smallest, int largest) {
    return LargestFittingSize(smallest, largest, {kLogoWidth, kLogoHeight}, [&](int size) {
        // `style` is this function's own copy, so the caller's font keeps its size.
        style.font.setPixelSize(size);
        const CodeGrid grid = RenderTextCodes(text, style);
        return Extent{grid.width, grid.height};
    });
}

QStringList FamiliesOnce(const QStringList& families) {
    QStringList once;
    QSet<QString> seen;
    for (const QString& family : families) {
        // For "C059 [urw]" the index is 4 and the name "C059"; a name that has no such suffix, or
        // nothing before it, is kept whole.
        const qsizetype foundry = family.endsWith(u']') ? family.lastIndexOf(QStringLiteral(" [")) : -1;
        const QString name = foundry > 0 ? family.left(foundry) : family;
        if (!seen.contains(name)) {
            seen.insert(name);
            once << name;
        }
    }
    return once;
}
