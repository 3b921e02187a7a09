// The logo's codes as a picture in the phone's four greys, for every window
// that shows a logo or a part of one.
//
// How it works: each code becomes its grey (CodeColour), each cell a
// scale x scale block; a cell that holds no code (a see-through cell of a
// floating part) is white, as on a white logo.
#pragma once

#include "logo/logo_codes.hpp"

#include <QImage>

#include <cstdint>
#include <span>

// cells row-major, top row first, width x height of them.
QImage CodeImage(std::span<const std::uint8_t> cells, int width, int height, int scale = 1);

inline QImage CodeImage(const LogoCodes& codes, int scale = 1) {
    return CodeImage(codes, kLogoWidth, kLogoHeight, scale);
}
