/*
 * Draws shapes into the logo's codes and copies blocks of codes out of and into them. The shapes
 * write through DrawPixel, which drops points off the logo, so they can walk freely outside it;
 * the flood fill tests the bounds itself because it also reads. The flips and the inversion work
 * on their own copy of a grid and never touch the logo.
 */
#include "editor/drawing.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

bool OnLogo(Point p) {
    return p.x >= 0 && p.y >= 0 && p.x < kLogoWidth && p.y < kLogoHeight;
}

std::size_t IndexOf(Point p) {
    return static_cast<std::size_t>(p.y * kLogoWidth + p.x);
}

void DrawSpan(LogoCodes& codes, int y, int x0, int x1, std::uint8_t code) {
    for (int x = x0; x <= x1; ++x)
        DrawPixel(codes, {x, y}, code);
}

// Zingl's rasterisation of the ellipse inscribed in the rectangle: it
// visits the four mirrored points of each step, which fits boxes of even
// and odd sizes alike. plot(x, y) is called for every outline pixel.
template <typename Plot>
void PlotEllipse(Rect box, Plot plot) {
    long a = box.width - 1;
    const long b = box.height - 1;
    long b1 = b & 1;
    long dx = 4 * (1 - a) * b * b;
    long dy = 4 * (b1 + 1) * a * a;
    long err = dx + dy + b1 * a * a;
    int x0 = box.x;
    int x1 = box.x + box.width - 1;
    // The walk starts at the middle: a box 5 high starts both halves on row 2, one 4 high starts
    // them on rows 2 and 1.
    int y0 = box.y + static_cast<int>((b + 1) / 2);
    int y1 = y0 - static_cast<int>(b1);
    // From here on a and b1 hold the constant increments of dy and dx, no longer a size and a
    // parity.
    a *= 8 * a;
    b1 = 8 * b * b;
    do {
        plot(x1, y0);
        plot(x0, y0);
        plot(x0, y1);
        plot(x1, y1);
        const long e2 = 2 * err;
        if (e2 <= dy) {
            ++y0;
            --y1;
            err += dy += a;
        }
        // e2 comes from the error before the row step, err already includes that step; the column
        // moves if either test calls for it.
        if (e2 >= dx || 2 * err > dy) {
            ++x0;
            --x1;
            err += dx += b1;
        }
    } while (x0 <= x1);
    // A box one or two columns wide stops early: finish its tips.
    while (y0 - y1 <= b) {
        // x0 and x1 have already stepped once too far, hence the - 1 and + 1. A box 1 wide and 5
        // high leaves the main loop with only row 2 drawn; rows 3 and 1, then 4 and 0, are added
        // here.
        plot(x0 - 1, y0);
        plot(x1 + 1, y0++);
        plot(x0 - 1, y1);
        plot(x1 + 1, y1--);
    }
}

}  // namespace

Rect RectFromCorners(Point a, Point b) {
    // The + 1 counts both corners: x values 5 and 3 give a left edge of 3 and a width of 3, and
    // equal points give a 1 x 1 box.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1, std::abs(a.y - b.y) + 1};
}

Rect ClipToLogo(Rect r) {
    const int left = std::max(r.x, 0);
    const int top = std::max(r.y, 0);
    const int right = std::min(r.x + r.width, kLogoWidth);
    const int bottom = std::min(r.y + r.height, kLogoHeight);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

CodeGrid FilledGrid(int width, int height, std::uint8_t code) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), code)};
}

void DrawPixel(LogoCodes& codes, Point p, std::uint8_t code) {
    if (OnLogo(p))
        codes[IndexOf(p)] = code;
}

void DrawLine(LogoCodes& codes, Point a, Point b, std::uint8_t code) {
    const int dx = std::abs(b.x - a.x);
    const int dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    // dy is kept negative, so err weighs both axes at once. From (0, 0) to (2, 1) err starts at 1:
    // both tests pass and the next point is (1, 1), then only x moves, to (2, 1), where the loop
    // ends.
    int err = dx + dy;
    for (;;) {
        DrawPixel(codes, a, code);
        if (a == b)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.y += sy;
        }
    }
}

void DrawPolyline(LogoCodes& codes, std::span<const Point> points, std::uint8_t code) {
    if (points.size() == 1)
        DrawPixel(codes, points.front(), code);
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawLine(codes, points[i - 1], points[i], code);
}

void DrawRectangle(LogoCodes& codes, Point a, Point b, std::uint8_t code, Shape shape) {
    const Rect r = RectFromCorners(a, b);
    if (shape == Shape::Filled) {
        FillRect(codes, r, code);
        return;
    }
    const int right = r.x + r.width - 1;
    const int bottom = r.y + r.height - 1;
    DrawSpan(codes, r.y, r.x, right, code);
    DrawSpan(codes, bottom, r.x, right, code);
    for (int y = r.y; y <= bottom; ++y) {
        DrawPixel(codes, {r.x, y}, code);
        DrawPixel(codes, {right, y}, code);
    }
}

void DrawEllipse(LogoCodes& codes, Point a, Point b, std::uint8_t code, Shape shape) {
    const Rect box = RectFromCorners(a, b);
    if (shape == Shape::Outline) {
        PlotEllipse(box, [&](int x, int y) { DrawPixel(codes, {x, y}, code); });
        return;
    }
    // Filled: each row from its leftmost to its rightmost outline pixel.
    std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(box.height),
                                           {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()});
    // Rows are counted from the top of the box, not of the logo, so a box partly off the logo
    // still indexes from 0.
    PlotEllipse(box, [&](int x, int y) {
        auto& [left, right] = spans[static_cast<std::size_t>(y - box.y)];
        left = std::min(left, x);
        right = std::max(right, x);
    });
    for (int row = 0; row < box.height; ++row)
        DrawSpan(codes, box.y + row, spans[static_cast<std::size_t>(row)].first,
                 spans[static_cast<std::size_t>(row)].second, code);
}

void FloodFill(LogoCodes& codes, Point p, std::uint8_t code) {
    // A fill with the code already there must stop here: painted pixels would still match the old
    // code and the loop would not end.
    if (!OnLogo(p) || codes[IndexOf(p)] == code)
        return;
    const std::uint8_t old = codes[IndexOf(p)];
    std::vector<Point> pending{p};
    while (!pending.empty()) {
        const Point q = pending.back();
        pending.pop_back();
        // A pixel can be queued by several neighbours, so it is tested again when taken; only the
        // first visit paints it and queues more.
        if (!OnLogo(q) || codes[IndexOf(q)] != old)
            continue;
        codes[IndexOf(q)] = code;
        pending.insert(pending.end(), {{q.x + 1, q.y}, {q.x - 1, q.y}, {q.x, q.y + 1}, {q.x, q.y - 1}});
    }
}

void FillRect(LogoCodes& codes, Rect r, std::uint8_t code) {
    const Rect clipped = ClipToLogo(r);
    for (int y = clipped.y; y < clipped.y + clipped.height; ++y)
        DrawSpan(codes, y, clipped.x, clipped.x + clipped.width - 1, code);
}

CodeGrid CopyRect(const LogoCodes& codes, Rect r) {
    // Cell (0, 0) of the result is the corner of the clipped rectangle, which differs from r's own
    // corner when r starts left of or above the logo.
    const Rect clipped = ClipToLogo(r);
    CodeGrid grid = FilledGrid(clipped.width, clipped.height, 0);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            grid.At(x, y) = CodeAt(codes, clipped.x + x, clipped.y + y);
    return grid;
}

void StampGrid(LogoCodes& codes, const CodeGrid& grid, Point at) {
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (const std::uint8_t cell = grid.At(x, y); cell != kSeeThrough)
                DrawPixel(codes, {at.x + x, at.y + y}, cell);
}

CodeGrid FlippedHorizontally(CodeGrid grid) {
    for (int y = 0; y < grid.height; ++y) {
        const auto row = grid.cells.begin() + y * grid.width;
        std::reverse(row, row + grid.width);
    }
    return grid;
}

CodeGrid FlippedVertically(CodeGrid grid) {
    // Rows swap from the outside in: of 5 rows, 0 and 4 swap, then 1 and 3, and row 2 stays.
    for (int top = 0, bottom = grid.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(grid.cells.begin() + top * grid.width, grid.cells.begin() + (top + 1) * grid.width,
                         grid.cells.begin() + bottom * grid.width);
    return grid;
}

CodeGrid Inverted(CodeGrid grid) {
    // See-through cells must be skipped: 3 - 255 cast to a byte is 4, which is no code.
    for (std::uint8_t& cell : grid.cells)
        if (cell != kSeeThrough)
            cell = static_cast<std::uint8_t>(3 - cell);
    return grid;
}
