#include "convert/auto_tone.hpp"

#include <algorithm>

namespace {

constexpr int kBins = 4096;
constexpr double kClipped = 0.005;  // the share left out at each end
// Levels closer than this are one level: there is nothing to stretch.
constexpr float kLeastRange = 1.0f / 256;

}  // namespace

ToneLevels AutoToneLevels(const GreyPicture& picture) {
    if (picture.grey.empty())
        return {};
    std::vector<std::size_t> histogram(kBins, 0);
    for (const float v : picture.grey)
        ++histogram[static_cast<std::size_t>(std::clamp(static_cast<int>(v * kBins), 0, kBins - 1))];
    const double total = static_cast<double>(picture.grey.size());
    std::size_t below = 0;
    int lowBin = -1;
    int highBin = kBins - 1;
    for (int bin = 0; bin < kBins; ++bin) {
        below += histogram[static_cast<std::size_t>(bin)];
        if (lowBin < 0 && static_cast<double>(below) > kClipped * total)
            lowBin = bin;
        if (static_cast<double>(below) >= (1 - kClipped) * total) {
            highBin = bin;
            break;
        }
    }
    // The bins' outer edges, so that nothing inside the levels is clipped.
    const ToneLevels levels{static_cast<float>(std::max(lowBin, 0)) / kBins, static_cast<float>(highBin + 1) / kBins};
    if (levels.high - levels.low < kLeastRange)
        return {};
    return levels;
}

void StretchLevels(GreyPicture& picture, const ToneLevels& levels) {
    const float range = levels.high - levels.low;
    if (range <= 0 || (levels.low == 0.0f && levels.high == 1.0f))
        return;
    for (float& v : picture.grey)
        v = std::clamp((v - levels.low) / range, 0.0f, 1.0f);
}
