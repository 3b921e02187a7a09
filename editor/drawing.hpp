// Drawing on the logo's codes: the shapes, the fill and the grid operations
// the editor is made of, as plain functions with no history.
//
// How it works: every function writes the codes it is given and clips to the
// 100 x 58 logo, so a shape may start or end outside it. Shapes take two
// corner points, both inclusive, in either order. A CodeGrid is a free-standing
// block of codes (a selection, the clipboard, rendered text) that may hold
// kSeeThrough cells, which leave the logo under them as it was when stamped.
// The editor's canvas draws its previews with the same functions it commits
// with, so what the user sees while dragging is what lands.
#pragma once

#include "logo/logo_codes.hpp"

#include <cstdint>
#include <span>
#include <vector>

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle of pixels; empty when width or height is not positive.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// The rectangle with a and b as opposite corners, both inside it.
[[nodiscard]] Rect RectFromCorners(Point a, Point b);
// The part of r that lies on the logo.
[[nodiscard]] Rect ClipToLogo(Rect r);

inline constexpr std::uint8_t kSeeThrough = 0xFF;

struct CodeGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> cells;  // row-major, top row first
    bool operator==(const CodeGrid&) const = default;

    [[nodiscard]] std::uint8_t At(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
    [[nodiscard]] std::uint8_t& At(int x, int y) { return cells[static_cast<std::size_t>(y * width + x)]; }
};

// A grid of one code.
[[nodiscard]] CodeGrid FilledGrid(int width, int height, std::uint8_t code);

enum class Shape { Outline, Filled };

void DrawPixel(LogoCodes& codes, Point p, std::uint8_t code);
// Bresenham's line from a to b, both ends included.
void DrawLine(LogoCodes& codes, Point a, Point b, std::uint8_t code);
// Lines through the points in turn; a single point is a dot.
void DrawPolyline(LogoCodes& codes, std::span<const Point> points, std::uint8_t code);
void DrawRectangle(LogoCodes& codes, Point a, Point b, std::uint8_t code, Shape shape);
// The ellipse that touches all four sides of the rectangle of a and b.
void DrawEllipse(LogoCodes& codes, Point a, Point b, std::uint8_t code, Shape shape);
// Paints the 4-connected area of p's code.
void FloodFill(LogoCodes& codes, Point p, std::uint8_t code);
void FillRect(LogoCodes& codes, Rect r, std::uint8_t code);

// The codes inside r (clipped to the logo).
[[nodiscard]] CodeGrid CopyRect(const LogoCodes& codes, Rect r);
// Writes the grid's cells with its top-left corner at `at`, skipping
// kSeeThrough cells and whatever falls off the logo.
void StampGrid(LogoCodes& codes, const CodeGrid& grid, Point at);

[[nodiscard]] CodeGrid FlippedHorizontally(CodeGrid grid);
[[nodiscard]] CodeGrid FlippedVertically(CodeGrid grid);
// Code c becomes 3 - c: white and black swap, and so do the two greys.
[[nodiscard]] CodeGrid Inverted(CodeGrid grid);
