// Auto tone: a dull or backlit photograph stretched to the full range.
//
// How it works: the picture's levels are its 0.5 % and 99.5 % quantiles in
// linear light, read from a histogram of 4096 bins (the few darkest and
// brightest pixels, specular glints and noise, do not count). Stretching maps
// them to black and white in linear light, so the brightness and contrast
// settings still apply on top. A picture with a single level is left alone.
#pragma once

#include "convert/convert.hpp"

struct ToneLevels {
    float low = 0.0f;
    float high = 1.0f;
};

[[nodiscard]] ToneLevels AutoToneLevels(const GreyPicture& picture);

// Every pixel mapped from [low, high] to [0, 1], clamped.
void StretchLevels(GreyPicture& picture, const ToneLevels& levels);
