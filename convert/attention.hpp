// The attention crop: where in a picture the logo's frame should go.
//
// How it works: on a small colour sample of the picture every pixel gets an
// interest score: its edges (the Laplacian of its luma), how saturated it is
// and how close its colour is to skin, with skin weighted most, because a
// face is what a viewer looks for first. The Cover frame (the largest of the
// logo's shape inside the picture) then slides along the picture's long axis
// and stops where it holds the most interest, moved to centre that interest
// when this loses little of it. Unless the best place beats the centre
// clearly, the centre stays, so a centred subject is never pushed aside by a
// busy background. The sample is the picture's colours (or a part of them)
// laid on white, the way the grey conversion treats transparency, and
// averaged down to at most 256 pixels a side.
#pragma once

#include "convert/crop.hpp"
#include "system/sample_memory.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A picture's colours as decoded: 8-bit sRGB, straight alpha, four samples a
// pixel, top row first.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    Samples<std::uint8_t> rgba;
};

// sRGB, 3 samples a pixel, row-major, top row first; transparency already on white.
struct ColourSample {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The whole picture, or the part of it at (x, y) of width x height pixels
// (clipped to it), as the attention crop's sample.
[[nodiscard]] ColourSample AttentionSample(const RgbaPicture& picture);
[[nodiscard]] ColourSample AttentionSample(const RgbaPicture& picture, int x, int y, int width, int height);

enum class Gravity { Center, Attention };
inline constexpr std::array<std::string_view, 2> kGravityNames = {"center", "attention"};
[[nodiscard]] std::optional<Gravity> GravityNamed(std::string_view name);

// The interest of each pixel of the sample, row-major.
[[nodiscard]] std::vector<float> InterestOf(const ColourSample& sample);

// The Cover frame of a pictureWidth x pictureHeight picture, placed on its
// subject; sample is the picture at any (reduced) size.
[[nodiscard]] CropRect AttentionFrame(const ColourSample& sample, int pictureWidth, int pictureHeight);

// The Cover frame by gravity: centred, or placed by AttentionFrame.
[[nodiscard]] CropRect CoverFrame(Gravity gravity, const ColourSample& sample, int pictureWidth, int pictureHeight);
