/*
 * Turns decoded RGBA rows into linear-light grey and that grey into the logo's four codes. Rows
 * are weighted to luminance and laid on white, an area average brings the picture to logo size,
 * and RenderLogo then applies the tone settings and picks a code for each pixel by nearest grey,
 * error diffusion or ordered thresholds. Grey stays in linear light, 1 being white, except where
 * tone and the drawing test need the perceptual scale. Codes run against the light: 0 is the
 * lightest grey, 3 the darkest.
 */
#include "convert/convert.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Luminance weights of linear sRGB primaries.
constexpr float kRedWeight = 0.2126f;
constexpr float kGreenWeight = 0.7152f;
constexpr float kBlueWeight = 0.0722f;

// A pixel counts as already being a logo grey when it lies this close to one
// on the perceptual scale (JPEG ringing stays inside it once averaged).
constexpr float kLevelTolerance = 0.05f;
// Share of such pixels that makes a picture a drawing rather than a photograph.
constexpr float kDrawingShare = 0.97f;

// One entry for each possible sample value, so the power function runs once per value and not per
// pixel. Dividing by N - 1 puts the top sample exactly at 1: with N = 256, sample 255 gives 1.0.
template <std::size_t N>
std::array<float, N> LinearTable() {
    std::array<float, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] = SrgbToLinear(static_cast<float>(i) / static_cast<float>(N - 1));
    return table;
}

// The length of grey sets how many pixels are read, so rgba must hold at least four samples for
// each. Samples index the table directly, hence N must cover the sample type's whole range.
template <typename Sample, std::size_t N>
void GreyRow(std::span<const Sample> rgba, std::span<float> grey, const std::array<float, N>& linear) {
    constexpr float kMax = static_cast<float>(N - 1);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const Sample* p = &rgba[4 * i];
        const float y = kRedWeight * linear[p[0]] + kGreenWeight * linear[p[1]] + kBlueWeight * linear[p[2]];
        const float alpha = static_cast<float>(p[3]) / kMax;
        // White is 1 in linear light, so the uncovered share is added as it is: black at alpha 128
        // of 255 becomes about 0.498, and a fully transparent pixel becomes 1 whatever its colour.
        grey[i] = alpha * y + (1.0f - alpha);
    }
}

// Which source pixels make up each output pixel along one axis, and by how
// much: output pixel i covers [begin + i * step, begin + (i + 1) * step).
struct AxisWeights {
    std::vector<int> first;
    std::vector<int> count;
    // Where output pixel i's run starts in weight, which holds the runs of all outputs back to
    // back.
    std::vector<int> offset;
    std::vector<float> weight;
};

// For 5 source pixels into 2 outputs the step is 2.5: output 0 takes pixels 0 to 2 with weights
// 0.4, 0.4, 0.2 and output 1 takes pixels 2 to 4 with 0.2, 0.4, 0.4. Each run sums to 1 while the
// range lies inside the source, so the average light is kept.
AxisWeights WeightsOf(double begin, double end, int outputs, int sourceLength) {
    AxisWeights axis;
    const double step = (end - begin) / outputs;
    for (int i = 0; i < outputs; ++i) {
        const double from = begin + i * step;
        const double to = from + step;
        const int first = std::clamp(static_cast<int>(std::floor(from)), 0, sourceLength - 1);
        // A span ending exactly on a pixel's edge leaves the next pixel out: to = 3.0 gives last =
        // 2. The lower bound keeps at least one pixel in every run.
        const int last = std::clamp(static_cast<int>(std::ceil(to)) - 1, first, sourceLength - 1);
        axis.first.push_back(first);
        axis.count.push_back(last - first + 1);
        axis.offset.push_back(static_cast<int>(axis.weight.size()));
        for (int j = first; j <= last; ++j) {
            // When enlarging, a span can lie within one pixel; the overlap then equals the step
            // and the pixel is repeated at weight 1.
            const double overlap = std::min<double>(to, j + 1) - std::max<double>(from, j);
            axis.weight.push_back(static_cast<float>(std::max(overlap, 0.0) / step));
        }
    }
    return axis;
}

// Averages the source rectangle [x0, x1) x [y0, y1) into width x height
// pixels placed at (left, top) of the target.
void Resample(const GreyPicture& source, double x0, double x1, double y0, double y1, int left, int top, int width,
              int height, GreyPicture& target) {
    const AxisWeights xs = WeightsOf(x0, x1, width, source.width);
    const AxisWeights ys = WeightsOf(y0, y1, height, source.height);
    // The runs only move downwards, so the first output's first row and the last output's last row
    // bound every row needed. Both axes need at least one output pixel here.
    const int rowFirst = ys.first.front();
    const int rowLast = ys.first.back() + ys.count.back() - 1;
    // Columns first, for just the source rows that are used.
    std::vector<float> rows(static_cast<std::size_t>((rowLast - rowFirst + 1) * width));
    for (int sy = rowFirst; sy <= rowLast; ++sy) {
        const float* in = &source.grey[static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.width)];
        float* out = &rows[static_cast<std::size_t>((sy - rowFirst) * width)];
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            const float* w = &xs.weight[static_cast<std::size_t>(xs.offset[x])];
            for (int k = 0; k < xs.count[x]; ++k)
                sum += w[k] * in[xs.first[x] + k];
            out[x] = sum;
        }
    }
    // Rows second, from the narrowed buffer; its row 0 is source row rowFirst, which is why that
    // is subtracted below.
    for (int y = 0; y < height; ++y) {
        const float* w = &ys.weight[static_cast<std::size_t>(ys.offset[y])];
        float* out = &target.grey[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(target.width) +
                                  static_cast<std::size_t>(left)];
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = 0; k < ys.count[y]; ++k)
                sum += w[k] * rows[static_cast<std::size_t>((ys.first[y] + k - rowFirst) * width + x)];
            out[x] = sum;
        }
    }
}

// Invert swaps white with black and light with dark grey, and the tones
// between in proportion, so a drawing stays in the four greys.
float Inverted(float v) {
    constexpr std::array<float, 4> kUp = {kCodeLinear[3], kCodeLinear[2], kCodeLinear[1], kCodeLinear[0]};
    // Picks the segment between two neighbouring greys; the result walks the mirrored segment
    // backwards. Dark grey, kUp[1], gives i = 0 and t = 1, hence kUp[2], light grey.
    const std::size_t i = v <= kUp[1] ? 0 : v <= kUp[2] ? 1 : 2;
    const float t = (v - kUp[i]) / (kUp[i + 1] - kUp[i]);
    return kUp[3 - i] + t * (kUp[2 - i] - kUp[3 - i]);
}

// Brightness shifts and contrast stretches around mid-grey on the perceptual
// scale, where equal steps look equal.
std::vector<float> Toned(const GreyPicture& scaled, const ConvertSettings& settings) {
    // Works on a copy, so the same scaled picture can be rendered again with other settings.
    // Inverting comes first, so that raising the brightness still lightens an inverted logo.
    std::vector<float> grey(scaled.grey.begin(), scaled.grey.end());
    if (settings.invert)
        for (float& v : grey)
            v = Inverted(v);
    if (settings.brightness == 0 && settings.contrast == 0)
        return grey;
    // Full brightness moves the scale by half its length; full contrast multiplies distances from
    // mid-grey by 4, and -100 divides them by 4.
    const float shift = static_cast<float>(std::clamp(settings.brightness, -100, 100)) / 200.0f;
    const float gain = std::pow(4.0f, static_cast<float>(std::clamp(settings.contrast, -100, 100)) / 100.0f);
    // The shift is added after the gain, so contrast does not magnify it. An encoded 0.6 with
    // contrast 50 (gain 2) and brightness 20 (shift 0.1) becomes 0.1 * 2 + 0.5 + 0.1 = 0.8.
    for (float& v : grey)
        v = SrgbToLinear(std::clamp((LinearToSrgb(v) - 0.5f) * gain + 0.5f + shift, 0.0f, 1.0f));
    return grey;
}

std::uint8_t NearestCode(float v) {
    // Midpoints between the greys in linear light, black upwards.
    constexpr float kDarkFrom = (kCodeLinear[3] + kCodeLinear[2]) / 2;
    constexpr float kLightFrom = (kCodeLinear[2] + kCodeLinear[1]) / 2;
    constexpr float kWhiteFrom = (kCodeLinear[1] + kCodeLinear[0]) / 2;
    // Each midpoint reached counts as 1 and lowers the code by one step, a tie going to the
    // lighter grey. Values below black or above white, which diffusion can produce, still land on
    // codes 3 and 0.
    return static_cast<std::uint8_t>(3 - (v >= kDarkFrom) - (v >= kLightFrom) - (v >= kWhiteFrom));
}

LogoCodes Nearest(const std::vector<float>& grey) {
    LogoCodes codes{};
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = NearestCode(grey[i]);
    return codes;
}

// One neighbour that receives part of a pixel's error. The offset must point to a pixel not yet
// visited: further right in the same row, or in a row below.
struct Spread {
    int dx;
    int dy;
    float share;
};

// Error diffusion in reading order. (Serpentine rows, tried too, scored a
// little lower in the photograph benchmark.)
template <std::size_t N>
LogoCodes Diffuse(std::vector<float> grey, const std::array<Spread, N>& taps) {
    // The grey passed by value is the working buffer: errors are added to it ahead of the scan, so
    // each pixel is judged with what its earlier neighbours left it.
    LogoCodes codes{};
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * kLogoWidth + x);
            const std::uint8_t code = NearestCode(grey[at]);
            codes[at] = code;
            // Positive when the pixel is lighter than its code, which then lightens the
            // neighbours. With Floyd-Steinberg an error of 0.08 passes 0.035 right, 0.015
            // down-left, 0.025 down and 0.005 down-right.
            const float error = grey[at] - kCodeLinear[code];
            for (const auto& tap : taps) {
                const int tx = x + tap.dx;
                const int ty = y + tap.dy;
                // Shares that would fall outside the logo are dropped, not handed to the other
                // neighbours.
                if (tx >= 0 && tx < kLogoWidth && ty < kLogoHeight)
                    grey[static_cast<std::size_t>(ty * kLogoWidth + tx)] += error * tap.share;
            }
        }
    }
    return codes;
}

constexpr std::array<Spread, 4> kFloydSteinberg = {
    {{1, 0, 7.0f / 16}, {-1, 1, 3.0f / 16}, {0, 1, 5.0f / 16}, {1, 1, 1.0f / 16}}};
// Atkinson passes on three quarters of the error, which keeps highlights clean.
constexpr std::array<Spread, 6> kAtkinson = {
    {{1, 0, 1.0f / 8}, {2, 0, 1.0f / 8}, {-1, 1, 1.0f / 8}, {0, 1, 1.0f / 8}, {1, 1, 1.0f / 8}, {0, 2, 1.0f / 8}}};

// 8 x 8 Bayer thresholds: between the two greys around a pixel, the darker
// one is taken with the probability that keeps the average light.
LogoCodes Ordered(const std::vector<float>& grey) {
    constexpr std::array<std::uint8_t, 64> kBayer = {0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                                                     12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                                                     3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                                                     15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};
    LogoCodes codes{};
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * kLogoWidth + x);
            const float v = std::clamp(grey[at], 0.0f, 1.0f);
            // Climbs from black to the lightest grey that is not above v; the next lighter one,
            // darker - 1, is then the other candidate.
            std::uint8_t darker = 3;
            while (darker > 0 && v >= kCodeLinear[darker - 1])
                --darker;
            // White has no lighter neighbour, and darker - 1 would index before the array.
            if (darker == 0) {
                codes[at] = 0;
                continue;
            }
            const float low = kCodeLinear[darker];
            const float high = kCodeLinear[darker - 1];
            // The half step keeps thresholds between 0.5 / 64 and 63.5 / 64, so a pixel exactly on
            // a grey keeps it. A pixel a quarter of the way up passes 16 of the 64 thresholds, so
            // a flat area gets the lighter grey in a quarter of its pixels.
            const float threshold = (kBayer[static_cast<std::size_t>((y % 8) * 8 + x % 8)] + 0.5f) / 64.0f;
            codes[at] = (v - low) / (high - low) > threshold ? darker - 1 : darker;
        }
    }
    return codes;
}

}  // namespace

// The straight part near black also takes zero and negative input, so the power gets a positive
// base.
float SrgbToLinear(float encoded) {
    return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float linear) {
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

void GreyRowFromRgba8(std::span<const std::uint8_t> rgba, std::span<float> grey) {
    static const auto table = LinearTable<256>();
    GreyRow(rgba, grey, table);
}

void GreyRowFromRgba16(std::span<const std::uint16_t> rgba, std::span<float> grey) {
    // Built on the first call and kept until the program ends: 65536 floats, which calls for 8-bit
    // pictures never need.
    static const auto table = LinearTable<65536>();
    GreyRow(rgba, grey, table);
}

// The nearest grey is chosen in linear light, but the distance to it is measured on the perceptual
// scale, where the tolerance means the same for dark and light greys. Empty input counts as a
// drawing.
PictureKind KindOf(std::span<const float> grey) {
    std::array<float, 4> levels{};
    for (std::size_t i = 0; i < 4; ++i)
        levels[i] = LinearToSrgb(kCodeLinear[i]);
    std::size_t onLevel = 0;
    for (const float v : grey)
        onLevel += std::abs(LinearToSrgb(v) - levels[NearestCode(v)]) <= kLevelTolerance ? 1 : 0;
    return static_cast<float>(onLevel) >= kDrawingShare * static_cast<float>(grey.size()) ? PictureKind::Drawing
                                                                                          : PictureKind::Photograph;
}

GreyPicture ScaleGrey(const GreyPicture& source, int width, int height) {
    GreyPicture scaled{width, height, Samples<float>(static_cast<std::size_t>(width) * height)};
    Resample(source, 0, source.width, 0, source.height, 0, 0, width, height, scaled);
    return scaled;
}

GreyPicture ScaleAreaToLogo(const GreyPicture& source, const PictureArea& area,
                            const std::optional<PictureArea>& shown) {
    GreyPicture logo{kLogoWidth, kLogoHeight, Samples<float>(kLogoWidth * kLogoHeight, 1.0f)};
    const PictureArea whole{0, 0, static_cast<double>(source.width), static_cast<double>(source.height)};
    const PictureArea clip = shown.value_or(whole);
    const double inX0 = std::max({area.x0, clip.x0, 0.0});
    const double inX1 = std::min({area.x1, clip.x1, whole.x1});
    const double inY0 = std::max({area.y0, clip.y0, 0.0});
    const double inY1 = std::min({area.y1, clip.y1, whole.y1});
    // Nothing of the picture falls in the area, so the logo stays white. Past this point the area
    // has a positive width and height, which the divisions below rely on.
    if (inX1 <= inX0 || inY1 <= inY0)
        return logo;
    // The logo pixels the shown part falls on, at least one each way.
    const double perX = kLogoWidth / (area.x1 - area.x0);
    const double perY = kLogoHeight / (area.y1 - area.y0);
    // An area from -50 to 150 over a picture 100 wide puts the picture between one and three
    // quarters of the logo's width. Rounding to whole pixels makes each one either picture or
    // white margin, with no blended edge.
    const int left = std::clamp(static_cast<int>(std::lround((inX0 - area.x0) * perX)), 0, kLogoWidth - 1);
    // As left stops one short of the logo's width, left + 1 is a valid lower bound and Resample
    // gets at least one column.
    const int right = std::clamp(static_cast<int>(std::lround((inX1 - area.x0) * perX)), left + 1, kLogoWidth);
    const int top = std::clamp(static_cast<int>(std::lround((inY0 - area.y0) * perY)), 0, kLogoHeight - 1);
    const int bottom = std::clamp(static_cast<int>(std::lround((inY1 - area.y0) * perY)), top + 1, kLogoHeight);
    Resample(source, inX0, inX1, inY0, inY1, left, top, right - left, bottom - top, logo);
    return logo;
}

// The picture must already be of logo size, since the ditherers index it by logo pixel without
// checking.
LogoCodes RenderLogo(const GreyPicture& scaled, const ConvertSettings& settings) {
    const std::vector<float> grey = Toned(scaled, settings);
    switch (settings.dither) {
    // The kind is judged after toning: brightness or contrast can move a drawing's greys off the
    // four levels and so switch it to diffusion.
    case Dither::Auto: return KindOf(grey) == PictureKind::Drawing ? Nearest(grey) : Diffuse(grey, kFloydSteinberg);
    case Dither::None: return Nearest(grey);
    case Dither::FloydSteinberg: return Diffuse(grey, kFloydSteinberg);
    case Dither::Atkinson: return Diffuse(grey, kAtkinson);
    case Dither::Ordered: return Ordered(grey);
    }
    return Nearest(grey);
}
