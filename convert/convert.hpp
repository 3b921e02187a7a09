// Turning any picture into the logo's four greys.
//
// How it works: a picture enters as a GreyPicture, its luminance in linear
// light (0 black, 1 white) with any transparency already composited on white;
// GreyRowFromRgba8/16 make those rows from 8- or 16-bit sRGB RGBA with
// straight alpha, the layouts Qt's decoders give. ScaleAreaToLogo fits an
// area of the grey picture into the 100 x 58 box by averaging the source
// area under each logo pixel in linear light, so fine detail keeps its true
// brightness. RenderLogo then applies the tone settings (invert, brightness,
// contrast, on a perceptual scale) and dithers towards the phone's four
// greys in linear light. The "auto" dither keeps drawings exact and dithers
// photographs, telling them apart by KindOf: in a drawing nearly every pixel
// at the logo's size already lies on one of the four greys (a logo enlarged,
// saved as PNG, GIF or even JPEG), and each takes the nearest grey; a
// photograph has its error diffused. The same rule gives a whole picture its
// kind (convert/source_picture.hpp), so the pictures a window treats as
// drawings are those the automatic dither keeps exact.
#pragma once

#include "convert/convert_modes.hpp"
#include "logo/logo_codes.hpp"
#include "system/sample_memory.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Linear-light grey, row-major, top row first.
struct GreyPicture {
    int width = 0;
    int height = 0;
    Samples<float> grey;

    [[nodiscard]] float At(int x, int y) const {
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
    }
};

// One row of RGBA (sRGB, straight alpha, 4 samples a pixel) to linear grey
// composited on white; grey.size() pixels are converted.
void GreyRowFromRgba8(std::span<const std::uint8_t> rgba, std::span<float> grey);
void GreyRowFromRgba16(std::span<const std::uint16_t> rgba, std::span<float> grey);

// sRGB transfer: encoded value 0..1 to linear light and back.
[[nodiscard]] float SrgbToLinear(float encoded);
[[nodiscard]] float LinearToSrgb(float linear);

// The linear light of the four greys, by code: white, light, dark, black.
inline constexpr std::array<float, 4> kCodeLinear = {1.0f, 0.52711517f, 0.21586052f, 0.0f};

// Which of the two a picture is, by KindOf.
enum class PictureKind { Photograph, Drawing };

// A picture's kind from its linear grey at the logo's size: a drawing when at
// least 97 % of its pixels lie within 0.05 of one of the four greys on the
// perceptual (sRGB) scale, any other a photograph.
[[nodiscard]] PictureKind KindOf(std::span<const float> grey);

struct ConvertSettings {
    Fit fit = Fit::Contain;
    Dither dither = Dither::Auto;
    int brightness = 0;  // -100..100, 0 leaves the picture as it is
    int contrast = 0;    // -100..100
    bool invert = false;
};

// The whole picture averaged into width x height pixels (at most its own
// size), in linear light.
[[nodiscard]] GreyPicture ScaleGrey(const GreyPicture& source, int width, int height);

// A rectangle of a picture's pixels, [x0, x1) x [y0, y1).
struct PictureArea {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

// The source's area fitted into 100 x 58; the part of it outside `shown`
// (the whole picture when not given) is white.
[[nodiscard]] GreyPicture ScaleAreaToLogo(const GreyPicture& source, const PictureArea& area,
                                          const std::optional<PictureArea>& shown = std::nullopt);

// The codes of a 100 x 58 grey picture under the settings (their fit is not
// used here).
[[nodiscard]] LogoCodes RenderLogo(const GreyPicture& scaled, const ConvertSettings& settings);
