/*
 * Computes crop frames and scales the one chosen into the logo's grey picture. The frame functions
 * keep no state: each takes a frame or a picture size and returns a new frame, settling the size
 * before the position, because the allowed positions depend on the size. FrameScaler does hold
 * state: a chain of halved copies, built as they are needed, and the last result with the request
 * that gave it. A scaling request picks a level of that chain, maps the frame from picture pixels
 * to that level's pixels, and leaves the averaging to ScaleAreaToLogo.
 */
#include "convert/crop.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace {

// A frame at most this many times the logo's pixels along an axis is read
// from a copy halved once more.
constexpr double kWorkingLeast = 2.0;

// Along one axis: inside the picture, or covering it whole when longer.
double ClampedStart(double start, double length, double extent) {
    // The bounds swap for a longer frame because extent - length is then negative and std::clamp
    // needs its lower bound first. A length of 120 over an extent of 100 may start anywhere from
    // -20 to 0, which keeps the picture covered.
    return length <= extent ? std::clamp(start, 0.0, extent - length) : std::clamp(start, extent - length, 0.0);
}

std::pair<double, double> ClampedSize(double width, double height, const FrameLimits& limits) {
    const double w = limits.width;
    const double h = limits.height;
    if (limits.keepShape) {
        // The widest frame is the Contain one: a 400 x 400 picture allows 400 * 100 / 58, about
        // 690. The minimum is capped by it, so that the clamp's bounds stay in order for tiny
        // pictures.
        const double most = std::max(w, h * kLogoAspect);
        const double least = std::min(kMinFrameWidth, most);
        // The larger of the two widths wins, so the shaped frame holds the whole requested box
        // unless the limit cuts it.
        const double width2 = std::clamp(std::max(width, height * kLogoAspect), least, most);
        return {width2, width2 / kLogoAspect};
    }
    // Without the shape a frame never exceeds the picture; one 6 pixels wide takes 6 as its
    // minimum instead of 10.
    return {std::clamp(width, std::min(kMinFrameWidth, w), w), std::clamp(height, std::min(kMinFrameHeight, h), h)};
}

CropRect ClampedPosition(CropRect frame, const FrameLimits& limits) {
    frame.x = ClampedStart(frame.x, frame.width, limits.width);
    frame.y = ClampedStart(frame.y, frame.height, limits.height);
    return frame;
}

// Each pixel the mean of the (up to) 2 x 2 pixels it stands for.
GreyPicture Halved(const GreyPicture& picture) {
    // Rounded up, so an odd last column or row keeps a pixel of its own: 5 becomes 3, and 1 stays
    // 1.
    const int width = (picture.width + 1) / 2;
    const int height = (picture.height + 1) / 2;
    GreyPicture half{width, height, Samples<float>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        const int y0 = 2 * y;
        // At an odd edge the last row is paired with itself, which keeps the read inside the
        // picture and the divisor at 4.
        const int y1 = std::min(y0 + 1, picture.height - 1);
        for (int x = 0; x < width; ++x) {
            const int x0 = 2 * x;
            const int x1 = std::min(x0 + 1, picture.width - 1);
            half.grey[static_cast<std::size_t>(y) * width + x] =
                (picture.At(x0, y0) + picture.At(x1, y0) + picture.At(x0, y1) + picture.At(x1, y1)) / 4;
        }
    }
    return half;
}

}  // namespace

FrameLimits LimitsFor(int width, int height, Fit fit) {
    return {width, height, fit != Fit::Stretch};
}

CropRect FitFrame(int width, int height, Fit fit) {
    const double w = width;
    const double h = height;
    if (width <= 0 || height <= 0)
        return {};
    if (fit == Fit::Stretch)
        return {0, 0, w, h};
    // Contain takes the longer of the two logo-shaped boxes, Cover the shorter.
    const bool wide = w / h > kLogoAspect;
    // For 400 x 100 (wide), Contain takes the full width, giving 400 x 232 at y = -66, while Cover
    // takes the full height, giving about 172 x 100 at x = 114.
    const double frameWidth = (fit == Fit::Contain) == wide ? w : h * kLogoAspect;
    const double frameHeight = frameWidth / kLogoAspect;
    return {(w - frameWidth) / 2, (h - frameHeight) / 2, frameWidth, frameHeight};
}

CropRect ClampFrame(CropRect frame, const FrameLimits& limits) {
    if (limits.width <= 0 || limits.height <= 0)
        return {};
    // The centre is taken before the size changes, so a frame that is resized here grows or
    // shrinks evenly, and only the picture's edges can then shift it.
    const double centreX = frame.x + frame.width / 2;
    const double centreY = frame.y + frame.height / 2;
    std::tie(frame.width, frame.height) = ClampedSize(frame.width, frame.height, limits);
    frame.x = centreX - frame.width / 2;
    frame.y = centreY - frame.height / 2;
    return ClampedPosition(frame, limits);
}

CropRect MovedFrame(const CropRect& frame, double dx, double dy, const FrameLimits& limits) {
    return ClampFrame({frame.x + dx, frame.y + dy, frame.width, frame.height}, limits);
}

CropRect ScaledFrame(const CropRect& frame, double factor, const FrameLimits& limits) {
    const double width = frame.width * factor;
    const double height = frame.height * factor;
    return ClampFrame({frame.x + (frame.width - width) / 2, frame.y + (frame.height - height) / 2, width, height},
                      limits);
}

CropRect DraggedCorner(const CropRect& frame, Corner corner, double x, double y, const FrameLimits& limits) {
    if (limits.width <= 0 || limits.height <= 0)
        return {};
    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    const double anchorX = right ? frame.x : frame.Right();
    const double anchorY = bottom ? frame.y : frame.Bottom();
    // A corner dragged past its anchor gives zero rather than a mirrored frame; ClampedSize then
    // raises it to the minimum.
    double width = std::max(0.0, right ? x - anchorX : anchorX - x);
    double height = std::max(0.0, bottom ? y - anchorY : anchorY - y);
    // The room the picture leaves beyond the anchor, when the anchor is on it.
    constexpr double kNoEnd = std::numeric_limits<double>::infinity();
    // With the anchor at 30 in a picture 100 wide, a right corner has room for 70 and a left one
    // for 30. An anchor outside the picture, as a Contain frame can have, sets no such limit.
    const double roomX = anchorX >= 0 && anchorX <= limits.width ? (right ? limits.width - anchorX : anchorX) : kNoEnd;
    const double roomY =
        anchorY >= 0 && anchorY <= limits.height ? (bottom ? limits.height - anchorY : anchorY) : kNoEnd;
    if (limits.keepShape) {
        // The vertical room is turned into a width, so one minimum respects both axes and the
        // height can follow from it.
        width = std::min({std::max(width, height * kLogoAspect), roomX, roomY * kLogoAspect});
        height = width / kLogoAspect;
    } else {
        width = std::min(width, roomX);
        height = std::min(height, roomY);
    }
    // The minimum size may exceed the room left. With the anchor at 96 of 100, a width of 10 does
    // not fit, so ClampedPosition moves the start to 90 and the anchor gives way.
    std::tie(width, height) = ClampedSize(width, height, limits);
    return ClampedPosition({right ? anchorX : anchorX - width, bottom ? anchorY : anchorY - height, width, height},
                           limits);
}

GreyPicture ScaleFrameToLogo(const GreyPicture& source, const CropRect& frame, int pictureWidth, int pictureHeight,
                             const std::optional<CropRect>& shown) {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return ScaleAreaToLogo(source, {});
    // A picture 6000 wide held as a copy 750 wide gives 0.125, so a frame at x = 800 starts at 100
    // in the copy. Each axis has its own factor, since rounding can make them differ.
    const double perX = static_cast<double>(source.width) / pictureWidth;
    const double perY = static_cast<double>(source.height) / pictureHeight;
    const auto inSource = [&](const CropRect& r) {
        return PictureArea{r.x * perX, r.y * perY, r.Right() * perX, r.Bottom() * perY};
    };
    return ScaleAreaToLogo(source, inSource(frame),
                           shown ? std::optional<PictureArea>(inSource(*shown)) : std::nullopt);
}

FrameScaler::FrameScaler(GreyPicture source, int pictureWidth, int pictureHeight)
    : pictureWidth(pictureWidth), pictureHeight(pictureHeight) {
    levels.push_back(std::move(source));
}

const GreyPicture& FrameScaler::Level(int level) {
    // Adding a level may reallocate the vector, so references to earlier levels must not be held
    // across this call.
    while (static_cast<int>(levels.size()) <= level)
        levels.push_back(Halved(levels.back()));
    return levels[static_cast<std::size_t>(level)];
}

int FrameScaler::WorkingLevel(const CropRect& frame) const {
    const GreyPicture& source = levels.front();
    // The frame's length in the source's pixels, halved while it keeps twice the logo.
    double across = frame.width * source.width / std::max(pictureWidth, 1);
    double down = frame.height * source.height / std::max(pictureHeight, 1);
    int level = 0;
    // Both axes must stay large enough. A 6000 x 3480 frame on a full-size source halves four
    // times to 375 x 217.5; a fifth would leave 187.5, below 200. The sizes w and h round as
    // Halved does.
    for (int w = source.width, h = source.height;
         across / 2 >= kWorkingLeast * kLogoWidth && down / 2 >= kWorkingLeast * kLogoHeight && w > 1 && h > 1;
         w = (w + 1) / 2, h = (h + 1) / 2) {
        across /= 2;
        down /= 2;
        ++level;
    }
    return level;
}

const GreyPicture& FrameScaler::Scaled(const CropRect& frame, const std::optional<CropRect>& shown, bool quick) {
    // The key holds the level, not the quick flag, so a quick request that ends at level 0 shares
    // its result with a full one.
    const Asked asked{frame, shown, quick ? WorkingLevel(frame) : 0};
    if (lastAsked == asked)
        return lastScaled;
    lastScaled = ScaleFrameToLogo(Level(asked.level), frame, pictureWidth, pictureHeight, shown);
    // Recorded only after the scaling has succeeded, so the key never describes a picture that was
    // not made. The returned reference shows new contents once a different frame is asked for.
    lastAsked = asked;
    return lastScaled;
}
