// The logo rule and the phone's pixel layout.
//
// How it works: a logo is a 100 x 58 picture from a 16-colour file, drawn in
// four greys. PackLogo first turns every other colour white in the picture
// itself (so a window showing it shows what the phone will show), then packs
// it at two bits a pixel: bands of four rows, one byte per column, the top row
// of a band in the two lowest bits.
#pragma once

#include "logo/logo_image.hpp"

#include <array>
#include <cstdint>

inline constexpr int kLogoWidth = 100;
inline constexpr int kLogoHeight = 58;
inline constexpr int kLogoBitsPerPixel = 4;
inline constexpr int kLogoPixelBytes = 1500;  // 15 bands of 100 columns

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kDarkGrey = 0x808080;
inline constexpr std::uint32_t kLightGrey = 0xC0C0C0;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

// The packed logo as the packets carry it.
struct PackedLogoRecord {
    std::uint8_t width;
    std::uint8_t height;
    std::uint16_t pixelDataLength;
    std::uint8_t constant;
    std::array<std::uint8_t, kLogoPixelBytes> pixels;
};

// Rewritten as a whole by every PackLogo; all zero at start.
extern PackedLogoRecord PackedLogo;

// True when the image may be a logo: 58 rows, 100 columns, from a 4-bit file.
bool AcceptLogoImage(const LogoImage& image);

// The two-bit code of a logo colour: black 3, dark grey 2, light grey 1,
// anything else 0. Compares rather than branches: a logo mixes its greys, so
// a branch per pixel would mostly be mispredicted.
inline std::uint8_t LogoColourCode(std::uint32_t rgb) {
    return static_cast<std::uint8_t>(3 * (rgb == kBlack) + 2 * (rgb == kDarkGrey) + (rgb == kLightGrey));
}

// Whether the colour is one of the four logo greys.
inline bool IsLogoColour(std::uint32_t rgb) {
    return (rgb == kBlack) | (rgb == kDarkGrey) | (rgb == kLightGrey) | (rgb == kWhite);
}

// Forces foreign colours to white in the image, then fills PackedLogo.
// The image must have been accepted by AcceptLogoImage.
void PackLogo(LogoImage& image);
