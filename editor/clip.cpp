/*
 * Turns a grid into clipboard bytes and back, and takes a converted part out of its logo-sized
 * codes. EncodeGrid checks nothing, while DecodeGrid tests all its input before it builds a grid,
 * so an empty grid can be encoded but is refused on the way back.
 */
#include "editor/clip.hpp"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::uint8_t, 4> kTag = {'Z', 'L', 'P', '1'};
constexpr std::size_t kHeaderSize = kTag.size() + 4;

void PutSide(std::vector<std::uint8_t>& bytes, int side) {
    bytes.push_back(static_cast<std::uint8_t>(side & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(side >> 8));
}

// Low byte first: 300 is stored as 44, 1 and read back as 44 + 1 * 256.
int SideAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}

}  // namespace

std::vector<std::uint8_t> EncodeGrid(const CodeGrid& grid) {
    std::vector<std::uint8_t> bytes(kTag.begin(), kTag.end());
    PutSide(bytes, grid.width);
    PutSide(bytes, grid.height);
    bytes.insert(bytes.end(), grid.cells.begin(), grid.cells.end());
    return bytes;
}

std::optional<CodeGrid> DecodeGrid(std::span<const std::uint8_t> bytes) {
    // The length is tested first, so the tag and the sides are not read past the end.
    if (bytes.size() < kHeaderSize || !std::equal(kTag.begin(), kTag.end(), bytes.begin()))
        return std::nullopt;
    const int width = SideAt(bytes, kTag.size());
    const int height = SideAt(bytes, kTag.size() + 2);
    // Sides are bounded before they are multiplied, as two 16-bit sides could overflow an int. A 3
    // x 2 grid must be 8 + 6 = 14 bytes long.
    if (width < 1 || height < 1 || width > kMaxClipSide || height > kMaxClipSide ||
        bytes.size() != kHeaderSize + static_cast<std::size_t>(width * height))
        return std::nullopt;
    const auto cells = bytes.subspan(kHeaderSize);
    if (!std::all_of(cells.begin(), cells.end(), [](std::uint8_t c) { return c <= 3 || c == kSeeThrough; }))
        return std::nullopt;
    return CodeGrid{width, height, {cells.begin(), cells.end()}};
}

CodeGrid PartGrid(const ConvertedLogo& part) {
    if (part.width <= 0 || part.height <= 0)
        return {};
    CodeGrid grid = FilledGrid(part.width, part.height, 0);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            grid.At(x, y) = CodeAt(part.codes, x, y);
    return grid;
}
