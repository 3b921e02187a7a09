// The crop frame: which part of a picture becomes the logo.
//
// How it works: a CropRect is a rectangle in the picture's own pixels (after
// its EXIF orientation), in doubles so that a frame of the logo's exact
// 100:58 shape needs no rounding. Along each axis a frame either lies inside
// the picture or, when it is longer than the picture, covers it whole: what
// it holds beyond the picture is white, so the largest frame is the Contain
// fit and the largest one inside the picture is the Cover fit. Every change
// (move, resize, corner drag) goes through ClampFrame, which keeps the shape
// when asked to and then those limits.
//
// FrameScaler turns a frame into the 100 x 58 grey picture and keeps the
// last one. Asked for speed, it averages from a working copy halved as often
// as the frame allows while still keeping at least twice the logo's pixels
// along each axis, so a frame being dragged over a 6000 x 4000 picture reads
// at most about 400 x 232 pixels.
#pragma once

#include "convert/convert.hpp"

#include <optional>
#include <vector>

inline constexpr double kLogoAspect = static_cast<double>(kLogoWidth) / kLogoHeight;
// The smallest frame, in picture pixels: one picture pixel at most ten logo pixels wide.
inline constexpr double kMinFrameWidth = kLogoWidth / 10.0;
inline constexpr double kMinFrameHeight = kLogoHeight / 10.0;

struct CropRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] double Right() const { return x + width; }
    [[nodiscard]] double Bottom() const { return y + height; }
    bool operator==(const CropRect&) const = default;
};

// The picture a frame lives on and whether it keeps the logo's shape (every
// fit but Stretch).
struct FrameLimits {
    int width = 0;
    int height = 0;
    bool keepShape = true;
};

[[nodiscard]] FrameLimits LimitsFor(int width, int height, Fit fit);

// The frame a fit starts from, centred on the picture.
[[nodiscard]] CropRect FitFrame(int width, int height, Fit fit);

// The frame brought within the limits: shape, then size, then position.
[[nodiscard]] CropRect ClampFrame(CropRect frame, const FrameLimits& limits);

[[nodiscard]] CropRect MovedFrame(const CropRect& frame, double dx, double dy, const FrameLimits& limits);
// Sized by factor around its centre.
[[nodiscard]] CropRect ScaledFrame(const CropRect& frame, double factor, const FrameLimits& limits);

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
// The corner taken to (x, y) while the opposite one stays where it is; with
// the shape kept, the frame follows whichever axis moved further.
[[nodiscard]] CropRect DraggedCorner(const CropRect& frame, Corner corner, double x, double y,
                                     const FrameLimits& limits);

// The frame scaled into 100 x 58; what it holds beyond the picture, or
// beyond `shown` when given, is white. Frames are in the pixels of a
// pictureWidth x pictureHeight picture, of which source may be a reduced
// copy (a JPEG decoded at a reduced size).
[[nodiscard]] GreyPicture ScaleFrameToLogo(const GreyPicture& source, const CropRect& frame, int pictureWidth,
                                           int pictureHeight, const std::optional<CropRect>& shown = std::nullopt);

class FrameScaler {
public:
    // pictureWidth x pictureHeight: the picture's own size, which frames are given in.
    FrameScaler(GreyPicture source, int pictureWidth, int pictureHeight);

    [[nodiscard]] int PictureWidth() const { return pictureWidth; }
    [[nodiscard]] int PictureHeight() const { return pictureHeight; }
    [[nodiscard]] const GreyPicture& Source() const { return levels.front(); }

    // The frame scaled as ScaleFrameToLogo scales it, from the source itself
    // or, when quick, from the working copy; kept until another is asked for.
    [[nodiscard]] const GreyPicture& Scaled(const CropRect& frame, const std::optional<CropRect>& shown, bool quick);

private:
    [[nodiscard]] const GreyPicture& Level(int level);
    [[nodiscard]] int WorkingLevel(const CropRect& frame) const;

    struct Asked {
        CropRect frame;
        std::optional<CropRect> shown;
        int level = 0;
        bool operator==(const Asked&) const = default;
    };

    int pictureWidth;
    int pictureHeight;
    std::vector<GreyPicture> levels;  // the source, then each half of the one before
    std::optional<Asked> lastAsked;
    GreyPicture lastScaled;
};
