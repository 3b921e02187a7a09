// The logo rule and the four logo greys.
//
// How it works: a logo is a 100 x 58 picture from a 16-colour file, drawn in
// four greys. CheckLogoImage says whether a picture may be a logo and, when
// not, why; AcceptLogoImage is the same rule as a yes or no. ForceLogoColours
// turns every other colour white in the picture itself (so a window showing
// it shows what the phone will show). Each grey has a two-bit code
// (LogoColourCode); the codes and their packing into the phone's layout are
// in logo_codes.hpp.
#pragma once

#include "logo/logo_image.hpp"
#include "wording/core_text.hpp"

#include <cstdint>
#include <string>

inline constexpr int kLogoWidth = 100;
inline constexpr int kLogoHeight = 58;
inline constexpr int kLogoBitsPerPixel = 4;
inline constexpr int kLogoPixelBytes = 1500;  // 15 bands of 100 columns

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kDarkGrey = 0x808080;
inline constexpr std::uint32_t kLightGrey = 0xC0C0C0;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

// What the logo rule found, in the rule's order: the height, the width, then
// the file's pixel format.
enum class LogoRefusal { None, Height, Width, BitsPerPixel };

struct LogoVerdict {
    LogoRefusal refusal = LogoRefusal::None;
    // Why, in a sentence, e.g. "The file has 24 bits per pixel; a logo file
    // has 4 (16 colours)."; empty when accepted.
    CoreText reason;

    [[nodiscard]] bool Accepted() const { return refusal == LogoRefusal::None; }
};

[[nodiscard]] LogoVerdict CheckLogoImage(const LogoImage& image);

// True when the image may be a logo: 58 rows, 100 columns, from a 4-bit file.
[[nodiscard]] bool AcceptLogoImage(const LogoImage& image);

// The two-bit code of a logo colour: black 3, dark grey 2, light grey 1,
// anything else 0. Compares rather than branches: a logo mixes its greys, so
// a branch per pixel would mostly be mispredicted.
[[nodiscard]] inline std::uint8_t LogoColourCode(std::uint32_t rgb) {
    return static_cast<std::uint8_t>(3 * (rgb == kBlack) + 2 * (rgb == kDarkGrey) + (rgb == kLightGrey));
}

// Whether the colour is one of the four logo greys.
[[nodiscard]] inline bool IsLogoColour(std::uint32_t rgb) {
    return (rgb == kBlack) | (rgb == kDarkGrey) | (rgb == kLightGrey) | (rgb == kWhite);
}

// Turns every colour but the four greys white in an accepted image.
void ForceLogoColours(LogoImage& image);
