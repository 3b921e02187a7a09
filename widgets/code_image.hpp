// The logo's codes as a picture in the phone's four greys, for every window
// that shows a logo or a part of one, and the device pixels a pixel of it
// takes at real size.
//
// How it works: each code becomes its grey (CodeColour), each cell a
// scale x scale block; a cell that holds no code (a see-through cell of a
// floating part) is white, as on a white logo. At real size every pixel
// takes the whole part of the display scale in device pixels: at 1.25 some
// would otherwise be one wide and some two.
#pragma once

#include "logo/logo_codes.hpp"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

// 1 at 1x, 1.25 and 1.5; 2 at 2x.
inline int WholeDevicePixels(qreal devicePixelRatio) {
    return std::max(1, static_cast<int>(std::floor(devicePixelRatio + 1e-6)));
}

// cells row-major, top row first, width x height of them.
QImage CodeImage(std::span<const std::uint8_t> cells, int width, int height, int scale = 1);

inline QImage CodeImage(const LogoCodes& codes, int scale = 1) {
    return CodeImage(codes, kLogoWidth, kLogoHeight, scale);
}
