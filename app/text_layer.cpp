/*
 * RenderTextCodes has Coverage paint the line, turns each pixel's alpha into a code with SharpCell
 * or SmoothCell, and copies the inked rectangle into a grid of its own. The code given must be 0
 * to 3, as it indexes kGreyLevel.
 */
#include "app/text_layer.hpp"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Each code's grey as one channel value.
constexpr std::array<int, 4> kGreyLevel = {255, 192, 128, 0};

std::uint8_t SharpCell(int alpha, std::uint8_t code) {
    return alpha >= 128 ? code : kSeeThrough;
}

std::uint8_t SmoothCell(int alpha, std::uint8_t code) {
    // White blended over white is white at any coverage, so the search below would make all of it
    // see-through; white text therefore gets sharp edges.
    if (code == 0)
        return SharpCell(alpha, code);
    // Black text (code 3) at alpha 100 gives level 155, which is 27 from code 2's 128 and 37 from
    // code 1's 192, so code 2 is chosen. On a tie the lighter code stays.
    const int level = (255 * (255 - alpha) + kGreyLevel[code] * alpha) / 255;
    std::uint8_t nearest = 0;
    for (std::uint8_t c = 1; c <= code; ++c)
        if (std::abs(kGreyLevel[c] - level) < std::abs(kGreyLevel[nearest] - level))
            nearest = c;
    return nearest == 0 ? kSeeThrough : nearest;
}

QImage Coverage(const QString& text, QFont font, TextEdges edges) {
    font.setStyleStrategy(edges == TextEdges::Sharp ? QFont::NoAntialias : QFont::PreferAntialias);
    const QFontMetrics metrics(font);
    // A margin for glyphs that reach past their advance (italics, overhangs).
    const int margin = metrics.height();
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, edges == TextEdges::Smooth);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline, hence the ascent below the top margin.
    painter.drawText(margin, margin + metrics.ascent(), text);
    return image;
}

}  // namespace

CodeGrid RenderTextCodes(const QString& text, const QFont& font, std::uint8_t code, TextEdges edges) {
    if (text.isEmpty())
        return {};
    const QImage image = Coverage(text, font, edges);
    CodeGrid all = FilledGrid(image.width(), image.height(), kSeeThrough);
    // Starts as an inside-out box, so the first inked pixel sets all four sides and right stays -1
    // when there is none.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            const std::uint8_t cell = edges == TextEdges::Sharp ? SharpCell(alpha, code) : SmoothCell(alpha, code);
            if (cell == kSeeThrough)
                continue;
            all.At(x, y) = cell;
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // The bounds are inclusive: columns 20 to 24 make a width of 5.
    CodeGrid inked = FilledGrid(right - left + 1, bottom - top + 1, kSeeThrough);
    for (int y = 0; y < inked.height; ++y)
        for (int x = 0; x < inked.width; ++x)
            inked.At(x, y) = all.At(left + x, top + y);
    return inked;
}
