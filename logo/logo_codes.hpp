// The logo as one two-bit code a pixel: 0 white, 1 light grey, 2 dark grey,
// 3 black (the codes the phone's layout packs).
//
// How it works: LogoCodes is the plain 100 x 58 grid, row-major, top row
// first, that everything which makes, sends or receives a logo works on (the
// packets, the simulator's reassembly, picture conversion, the editor).
// PackCodes packs it at two bits a pixel in the phone's layout: bands of
// four rows, one byte per column, the top row of a band in the two lowest
// bits. UnpackLogo is its inverse, written independently of it; the
// conversions to and from a LogoImage go through the four greys.
#pragma once

#include "logo/logo.hpp"

#include <array>
#include <cstdint>
#include <span>

using LogoCodes = std::array<std::uint8_t, kLogoWidth * kLogoHeight>;

// The grey a code stands for; codes above 3 are taken modulo 4.
[[nodiscard]] std::uint32_t CodeColour(std::uint8_t code);

[[nodiscard]] inline std::uint8_t CodeAt(const LogoCodes& codes, int x, int y) {
    return codes[static_cast<std::size_t>(y * kLogoWidth + x)];
}

// The 1500 bytes of the phone's layout, 15 bands of 100 columns.
using PackedPixels = std::array<std::uint8_t, kLogoPixelBytes>;

// Packs the codes (taken modulo 4) in the phone's layout; the last band has
// only two rows, and its upper bits stay 0 (white).
[[nodiscard]] PackedPixels PackCodes(const LogoCodes& codes);

// Unpacks the phone's 2-bit layout (bands of four rows, one byte a column,
// the top row of a band in the two lowest bits).
[[nodiscard]] LogoCodes UnpackLogo(std::span<const std::uint8_t, kLogoPixelBytes> packed);

// The codes of a 100 x 58 image; colours other than the greys count as white.
[[nodiscard]] LogoCodes CodesOf(const LogoImage& image);

// A 100 x 58 picture of the codes, as if read from a 16-colour file.
[[nodiscard]] LogoImage ImageOf(const LogoCodes& codes);
