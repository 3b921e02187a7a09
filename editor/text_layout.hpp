// Laying out text for the logo: lines stacked and aligned, the block cropped
// to its ink, and the largest size that fits.
//
// How it works: the front end renders each line with its font into a grid
// as tall as the font's line spacing and as wide as the line's ink, so lines
// keep their baselines; StackLines puts them one under the other, each
// aligned within the widest, and crops the block to the ink, so where the
// text lands is where its letters are. An empty line keeps its height.
// LargestFittingSize searches the sizes by halving, as a text's extent grows
// with its size.
#pragma once

#include "editor/drawing.hpp"

#include <functional>
#include <span>

enum class Align { Left, Centre, Right };

[[nodiscard]] CodeGrid StackLines(std::span<const CodeGrid> lines, Align align);

// The grid cropped to its cells that are not see-through; empty when none is.
[[nodiscard]] CodeGrid CroppedToInk(const CodeGrid& grid);

struct Extent {
    int width = 0;
    int height = 0;
};

// The largest size in [smallest, largest] whose extent fits in `room`, or
// `smallest` when none does.
[[nodiscard]] int LargestFittingSize(int smallest, int largest, Extent room,
                                     const std::function<Extent(int size)>& extentAt);
