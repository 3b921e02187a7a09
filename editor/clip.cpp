#include "editor/clip.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<std::uint8_t, 4> kTag = {'Z', 'L', 'P', '1'};
constexpr std::size_t kHeaderSize = kTag.size() + 4;

void PutSide(std::vector<std::uint8_t>& bytes, int side) {
    bytes.push_back(static_cast<std::uint8_t>(side & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(side >> 8));
}

int SideAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}

// The part of a contained picture that is the picture, as ScaleToLogo
// places it: centred, the margins white.
GreyPicture ContainedPart(const GreyPicture& picture) {
    const GreyPicture logo = ScaleToLogo(picture, Fit::Contain);
    const double scale =
        std::min(static_cast<double>(kLogoWidth) / picture.width, static_cast<double>(kLogoHeight) / picture.height);
    const int width = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, kLogoWidth);
    const int height = std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, kLogoHeight);
    const int left = (kLogoWidth - width) / 2, top = (kLogoHeight - height) / 2;
    GreyPicture part{width, height, {}};
    part.grey.reserve(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            part.grey.push_back(logo.At(left + x, top + y));
    return part;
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
    if (bytes.size() < kHeaderSize || !std::equal(kTag.begin(), kTag.end(), bytes.begin()))
        return std::nullopt;
    const int width = SideAt(bytes, kTag.size());
    const int height = SideAt(bytes, kTag.size() + 2);
    if (width < 1 || height < 1 || width > kMaxClipSide || height > kMaxClipSide ||
        bytes.size() != kHeaderSize + static_cast<std::size_t>(width * height))
        return std::nullopt;
    const auto cells = bytes.subspan(kHeaderSize);
    if (!std::all_of(cells.begin(), cells.end(), [](std::uint8_t c) { return c <= 3 || c == kSeeThrough; }))
        return std::nullopt;
    return CodeGrid{width, height, {cells.begin(), cells.end()}};
}

CodeGrid GridFromPicture(const GreyPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0)
        return {};
    const GreyPicture part =
        picture.width > kLogoWidth || picture.height > kLogoHeight ? ContainedPart(picture) : picture;
    // The conversion works on the whole logo: the part is tiled over it, so
    // the automatic dither weighs the part's own greys, not a white margin.
    GreyPicture tiled{kLogoWidth, kLogoHeight, Samples<float>(kLogoWidth * kLogoHeight)};
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            tiled.grey[static_cast<std::size_t>(y * kLogoWidth + x)] = part.At(x % part.width, y % part.height);
    const LogoCodes codes = RenderLogo(tiled, ConvertSettings{});
    CodeGrid grid = FilledGrid(part.width, part.height, 0);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            grid.At(x, y) = CodeAt(codes, x, y);
    return grid;
}
