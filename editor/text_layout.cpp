/*
 * Builds one block from rendered lines and searches for the largest size that fits. Stacking
 * copies the lines into a see-through block, and cropping then trims its outer margins. The size
 * search is independent and asks its callback for each extent.
 */
#include "editor/text_layout.hpp"

#include <algorithm>

CodeGrid StackLines(std::span<const CodeGrid> lines, Align align) {
    int width = 0, height = 0;
    for (const CodeGrid& line : lines) {
        width = std::max(width, line.width);
        height += line.height;
    }
    CodeGrid block = FilledGrid(width, height, kSeeThrough);
    int top = 0;
    for (const CodeGrid& line : lines) {
        const int spare = width - line.width;
        // When centring, an odd spare column goes to the right: 5 spare columns give a left of 2.
        const int left = align == Align::Left ? 0 : align == Align::Centre ? spare / 2 : spare;
        for (int y = 0; y < line.height; ++y)
            for (int x = 0; x < line.width; ++x)
                block.At(left + x, top + y) = line.At(x, y);
        top += line.height;
    }
    return CroppedToInk(block);
}

CodeGrid CroppedToInk(const CodeGrid& grid) {
    // The bounds start inside out, so the first inked cell sets all four, and right stays -1 when
    // there is none.
    int left = grid.width, top = grid.height, right = -1, bottom = -1;
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (grid.At(x, y) != kSeeThrough) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    CodeGrid inked = FilledGrid(right - left + 1, bottom - top + 1, kSeeThrough);
    for (int y = 0; y < inked.height; ++y)
        for (int x = 0; x < inked.width; ++x)
            inked.At(x, y) = grid.At(left + x, top + y);
    return inked;
}

int LargestFittingSize(int smallest, int largest, Extent room, const std::function<Extent(int size)>& extentAt) {
    const auto fits = [&](int size) {
        const Extent e = extentAt(size);
        return e.width <= room.width && e.height <= room.height;
    };
    int low = smallest, high = largest;  // the answer lies in [low, high]
    while (low < high) {
        // Rounding up keeps the search moving: with low 10 and high 11 it tries 11, while rounding
        // down would try 10 and, if that fits, repeat for ever. The smallest size itself is never
        // tried.
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}
