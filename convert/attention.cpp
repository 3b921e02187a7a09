#include "convert/attention.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Interest weights: edges count fully, skin more, vivid colour a little (a
// blue sky is fairly saturated too, so only more than that counts). Edges
// are read on the luma smoothed over 3 x 3 pixels, above the faint ones
// that grain and JPEG noise make.
constexpr float kEdgeGain = 4.0f;
constexpr float kEdgeFloor = 0.02f;
constexpr float kSkinWeight = 1.5f;
constexpr float kSaturationWeight = 0.5f;
constexpr float kSaturationFrom = 0.55f;
// Skin: the colour's direction in RGB this close to a typical skin tone's
// (grey lies at 0.973, so only warm, pale-to-brown colours count).
constexpr std::array<float, 3> kSkinTone = {0.735f, 0.537f, 0.414f};
constexpr float kSkinFrom = 0.990f;
constexpr float kSkinFull = 0.998f;
// Luma outside this range is too dark or too bright to be skin or colour.
constexpr float kLeastLuma = 0.1f;
constexpr float kMostLuma = 0.95f;
// The longest side of the colour sample.
constexpr int kSampleSide = 256;
// The best place must beat the centre by this share to be taken; centring
// the interest may lose this share of it.
constexpr double kBeatCentre = 0.10;
constexpr double kCentringLoss = 0.03;

float Luma(const std::uint8_t* p) {
    return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
}

float ColourInterest(const std::uint8_t* p, float luma) {
    if (luma < kLeastLuma || luma > kMostLuma)
        return 0;
    const float r = p[0], g = p[1], b = p[2];
    const float most = std::max({r, g, b});
    const float saturation = (most - std::min({r, g, b})) / most;
    const float length = std::sqrt(r * r + g * g + b * b);
    const float skinLike = (r * kSkinTone[0] + g * kSkinTone[1] + b * kSkinTone[2]) / length;
    const float skin = std::clamp((skinLike - kSkinFrom) / (kSkinFull - kSkinFrom), 0.0f, 1.0f);
    return kSkinWeight * skin +
           kSaturationWeight * std::max(0.0f, saturation - kSaturationFrom) / (1 - kSaturationFrom);
}

// The integral of line sums from 0 to t, linear inside a line.
double Integral(const std::vector<double>& prefix, double t) {
    const auto last = static_cast<double>(prefix.size() - 1);
    t = std::clamp(t, 0.0, last);
    const auto whole = static_cast<std::size_t>(t);
    if (whole + 1 >= prefix.size())
        return prefix.back();
    return prefix[whole] + (t - static_cast<double>(whole)) * (prefix[whole + 1] - prefix[whole]);
}

}  // namespace

ColourSample AttentionSample(const RgbaPicture& picture) {
    return AttentionSample(picture, 0, 0, picture.width, picture.height);
}

ColourSample AttentionSample(const RgbaPicture& picture, int x, int y, int width, int height) {
    x = std::clamp(x, 0, std::max(0, picture.width - 1));
    y = std::clamp(y, 0, std::max(0, picture.height - 1));
    width = std::clamp(width, 0, picture.width - x);
    height = std::clamp(height, 0, picture.height - y);
    if (width <= 0 || height <= 0)
        return {};
    // Fitted into the sample's square, the shape kept, never enlarged.
    const double scale = std::min({1.0, double(kSampleSide) / width, double(kSampleSide) / height});
    const int outWidth = std::max(1, static_cast<int>(width * scale + 0.5));
    const int outHeight = std::max(1, static_cast<int>(height * scale + 0.5));
    ColourSample sample{outWidth, outHeight,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(outWidth) * outHeight * 3)};
    for (int oy = 0; oy < outHeight; ++oy) {
        const int top = y + oy * height / outHeight;
        const int bottom = std::max(top + 1, y + (oy + 1) * height / outHeight);
        for (int ox = 0; ox < outWidth; ++ox) {
            const int left = x + ox * width / outWidth;
            const int right = std::max(left + 1, x + (ox + 1) * width / outWidth);
            unsigned sums[3] = {0, 0, 0};
            for (int sy = top; sy < bottom; ++sy) {
                const std::uint8_t* p =
                    &picture.rgba[(static_cast<std::size_t>(sy) * picture.width + static_cast<std::size_t>(left)) * 4];
                for (int sx = left; sx < right; ++sx, p += 4)
                    for (int c = 0; c < 3; ++c)  // on white
                        sums[c] += (p[c] * p[3] + 255u * (255u - p[3]) + 127u) / 255u;
            }
            const unsigned count = static_cast<unsigned>((bottom - top) * (right - left));
            std::uint8_t* out = &sample.rgb[(static_cast<std::size_t>(oy) * outWidth + ox) * 3];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>((sums[c] + count / 2) / count);
        }
    }
    return sample;
}

std::optional<Gravity> GravityNamed(std::string_view name) {
    for (std::size_t i = 0; i < kGravityNames.size(); ++i)
        if (kGravityNames[i] == name)
            return static_cast<Gravity>(i);
    return std::nullopt;
}

std::vector<float> InterestOf(const ColourSample& sample) {
    const int w = sample.width;
    const int h = sample.height;
    std::vector<float> luma(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < luma.size(); ++i)
        luma[i] = Luma(&sample.rgb[3 * i]);
    std::vector<float> smooth = luma;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            float sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += luma[static_cast<std::size_t>(y + dy) * w + x + dx];
            smooth[static_cast<std::size_t>(y) * w + x] = sum / 9;
        }
    std::vector<float> interest(luma.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            // The outer two rings have no Laplacian: a picture's border is no edge.
            const bool inner = x > 1 && y > 1 && x + 2 < w && y + 2 < h;
            const float laplacian =
                inner ? std::abs(4 * smooth[at] - smooth[at - 1] - smooth[at + 1] - smooth[at - w] - smooth[at + w])
                      : 0.0f;
            const float edge = std::clamp(kEdgeGain * (laplacian - kEdgeFloor), 0.0f, 1.0f);
            interest[at] = edge + ColourInterest(&sample.rgb[3 * at], luma[at]);
        }
    return interest;
}

CropRect AttentionFrame(const ColourSample& sample, int pictureWidth, int pictureHeight) {
    const CropRect cover = FitFrame(pictureWidth, pictureHeight, Fit::Cover);
    const bool across = cover.width < pictureWidth;
    const bool down = cover.height < pictureHeight;
    if ((!across && !down) || sample.width <= 0 || sample.height <= 0)
        return cover;
    // The interest of each line across the axis the frame slides along.
    const std::vector<float> interest = InterestOf(sample);
    const int lines = across ? sample.width : sample.height;
    std::vector<double> prefix(static_cast<std::size_t>(lines) + 1, 0.0);
    std::vector<double> moment(static_cast<std::size_t>(lines) + 1, 0.0);
    for (int line = 0; line < lines; ++line) {
        double sum = 0;
        if (across)
            for (int y = 0; y < sample.height; ++y)
                sum += interest[static_cast<std::size_t>(y) * sample.width + line];
        else
            for (int x = 0; x < sample.width; ++x)
                sum += interest[static_cast<std::size_t>(line) * sample.width + x];
        prefix[static_cast<std::size_t>(line) + 1] = prefix[static_cast<std::size_t>(line)] + sum;
        moment[static_cast<std::size_t>(line) + 1] = moment[static_cast<std::size_t>(line)] + sum * (line + 0.5);
    }
    // Frame and picture lengths along the axis, in sample lines.
    const double extent = across ? pictureWidth : pictureHeight;
    const double perLine = lines / extent;
    const double length = (across ? cover.width : cover.height) * perLine;
    const double room = lines - length;
    const auto held = [&](double start) { return Integral(prefix, start + length) - Integral(prefix, start); };
    double best = room / 2;
    double bestHeld = held(best);
    const double centreHeld = bestHeld;
    for (int start = 0; start <= static_cast<int>(std::floor(room)); ++start)
        if (held(start) > bestHeld) {
            best = start;
            bestHeld = held(start);
        }
    if (bestHeld <= centreHeld * (1 + kBeatCentre)) {
        best = room / 2;
    } else if (bestHeld > 0) {
        // The window's interest centred in the frame, when little is lost.
        const double centroid = (Integral(moment, best + length) - Integral(moment, best)) / bestHeld;
        const double centred = std::clamp(centroid - length / 2, 0.0, room);
        if (held(centred) >= bestHeld * (1 - kCentringLoss))
            best = centred;
    }
    CropRect frame = cover;
    (across ? frame.x : frame.y) = best / perLine;
    return ClampFrame(frame, LimitsFor(pictureWidth, pictureHeight, Fit::Cover));
}

CropRect CoverFrame(Gravity gravity, const ColourSample& sample, int pictureWidth, int pictureHeight) {
    return gravity == Gravity::Attention ? AttentionFrame(sample, pictureWidth, pictureHeight)
                                         : FitFrame(pictureWidth, pictureHeight, Fit::Cover);
}
