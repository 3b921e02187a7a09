// The crop frame's geometry on pictures of each shape, with the rectangles
// worked out by hand, and the frame turned into the logo's grey picture:
// stripes whose greys are known, white beyond the picture, a reduced source
// and the scaler's working copy agreeing with the full picture.
#include "convert/crop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Checks the crop frame from its geometry to the finished logo picture. The first tests take a
// frame from FitFrame, move, size or drag it within the limits from LimitsFor, and compare the
// rectangle with one worked out by hand. The later ones pass frames to ScaleFrameToLogo and look
// at the resulting greys, and the last holds FrameScaler's quick result against that function's.
// Frames are in the picture's pixels throughout, may be fractional, and may reach beyond the
// picture with a negative origin. This operator prints a frame as size and offset in the failure
// messages.
std::ostream& operator<<(std::ostream& out, const CropRect& r) {
    return out << r.width << 'x' << r.height << '+' << r.x << '+' << r.y;
}

namespace {

// Width over height, so a frame that keeps the logo's shape is 0.58 times as high as it is wide.
constexpr double kAspect = 100.0 / 58.0;
constexpr float kDark = 0.215861f;

// The expected numbers are rounded to three decimals, so the tolerance is 0.01 of a pixel.
void ExpectRect(const CropRect& actual, const CropRect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << what << ": " << actual;
    EXPECT_NEAR(actual.y, expected.y, 0.01) << what << ": " << actual;
    EXPECT_NEAR(actual.width, expected.width, 0.01) << what << ": " << actual;
    EXPECT_NEAR(actual.height, expected.height, 0.01) << what << ": " << actual;
}

// The cast comes before the product, so the pixel count is worked out in size_t and not in int.
GreyPicture Flat(int width, int height, float grey) {
    return {width, height, Samples<float>(static_cast<std::size_t>(width) * height, grey)};
}

// Four upright stripes of equal width: black, dark grey, light grey, white.
GreyPicture Stripes(int width, int height) {
    GreyPicture picture = Flat(width, height, 0);
    // Linear light, picked by x * 4 / width: at width 400, columns 0 to 99 give 0 and 100 to 199
    // give 1. The last column gives 3, so the index stays inside the array.
    const float greys[] = {0.0f, kDark, 0.527115f, 1.0f};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.grey[static_cast<std::size_t>(y) * width + x] = greys[x * 4 / width];
    return picture;
}

TEST(CropFrame, EachFitStartsFromItsFrame) {
    struct Case {
        int width, height;
        Fit fit;
        // For 600 x 900, Cover is 600 * 0.58 = 348 high and starts at (900 - 348) / 2 = 276.
        // Contain is 900 / 0.58 = 1551.724 wide and starts at (600 - 1551.724) / 2 = -475.862. A
        // picture without width gives an empty frame.
        CropRect frame;
    } cases[] = {
        // The logo's own shape: every fit takes the whole picture.
        {400, 232, Fit::Contain, {0, 0, 400, 232}},
        {400, 232, Fit::Cover, {0, 0, 400, 232}},
        {400, 232, Fit::Stretch, {0, 0, 400, 232}},
        // A portrait: Cover keeps the full width and 348 rows in the middle,
        // Contain reaches 475.86 beyond each side.
        {600, 900, Fit::Cover, {0, 276, 600, 348}},
        {600, 900, Fit::Contain, {-475.862, 0, 1551.724, 900}},
        {600, 900, Fit::Stretch, {0, 0, 600, 900}},
        // A panorama: Cover keeps the full height, Contain adds 148 rows above and below.
        {1200, 400, Fit::Cover, {255.172, 0, 689.655, 400}},
        {1200, 400, Fit::Contain, {0, -148, 1200, 696}},
        {1, 1, Fit::Cover, {0, 0.21, 1, 0.58}},
        {0, 10, Fit::Cover, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        ExpectRect(FitFrame(c.width, c.height, c.fit), c.frame,
                   (std::to_string(c.width) + "x" + std::to_string(c.height)).c_str());
}

TEST(CropFrame, MovesStayWithinThePictureOrCoverIt) {
    // These limits serve the wide Contain frame too. A side shorter than the picture's stays
    // inside it: y runs from 0 to 900 - 348 = 552. A longer side has to go on covering the
    // picture: x runs from 600 - 1551.724 = -951.724 to 0.
    const FrameLimits portrait = LimitsFor(600, 900, Fit::Cover);
    const CropRect cover = FitFrame(600, 900, Fit::Cover);
    const CropRect contain = FitFrame(600, 900, Fit::Contain);
    struct Case {
        const char* what;
        CropRect from;
        // A shift from the row's own starting frame; the moves do not add up from row to row.
        double dx, dy;
        CropRect to;
    } cases[] = {
        {"up a little", cover, 0, -100, {0, 176, 600, 348}},
        {"up past the top", cover, 0, -1000, {0, 0, 600, 348}},
        {"down past the bottom", cover, 0, 1000, {0, 552, 600, 348}},
        {"sideways: the width is full", cover, 50, 0, {0, 276, 600, 348}},
        {"a wide frame slides over the picture", contain, 100, 0, {-375.862, 0, 1551.724, 900}},
        {"but never leaves a side uncovered", contain, 1000, 0, {0, 0, 1551.724, 900}},
        {"nor the other", contain, -1000, 0, {-951.724, 0, 1551.724, 900}},
    };
    for (const auto& c : cases)
        ExpectRect(MovedFrame(c.from, c.dx, c.dy, portrait), c.to, c.what);
}

TEST(CropFrame, SizingKeepsTheShapeAndTheLimits) {
    // The Cover frame's centre is 600, 200, and sizing keeps it: half of 689.655 x 400 is 344.828
    // x 200, which starts at 600 - 172.414 = 427.586 and 100. The 4 x 2 picture shows which limit
    // wins when they clash: its Contain frame is narrower than the ten-pixel minimum, so the frame
    // stays at that size.
    const FrameLimits panorama = LimitsFor(1200, 400, Fit::Cover);
    const CropRect cover = FitFrame(1200, 400, Fit::Cover);
    struct Case {
        const char* what;
        CropRect from;
        double factor;
        FrameLimits limits;
        CropRect to;
    } cases[] = {
        {"half, around the centre", cover, 0.5, panorama, {427.586, 100, 344.828, 200}},
        {"at most the Contain frame", cover, 100, panorama, {0, -148, 1200, 696}},
        {"at least ten pixels wide", cover, 0.0001, panorama, {595, 197.1, 10, 5.8}},
        {"a tiny picture's whole Contain frame",
         {0, -0.16, 4, 2.32},
         0.1,
         LimitsFor(4, 2, Fit::Cover),
         {0, -0.16, 4, 2.32}},
        {"free shape: at most the picture",
         {100, 100, 200, 100},
         100,
         LimitsFor(1200, 400, Fit::Stretch),
         {0, 0, 1200, 400}},
        {"free shape: shrinks as it is",
         {100, 100, 200, 100},
         0.5,
         LimitsFor(1200, 400, Fit::Stretch),
         {150, 125, 100, 50}},
    };
    for (const auto& c : cases) {
        const CropRect sized = ScaledFrame(c.from, c.factor, c.limits);
        ExpectRect(sized, c.to, c.what);
        // With the Stretch limits the sides are free, so the ratio is checked for the other rows
        // alone, and far more tightly than the rounded table values could show.
        if (c.limits.keepShape) {
            EXPECT_NEAR(sized.width / sized.height, kAspect, 1e-9) << c.what;
        }
    }
}

TEST(CropFrame, DraggingACornerKeepsTheOppositeOne) {
    const FrameLimits panorama = LimitsFor(1200, 400, Fit::Cover);
    const CropRect cover = FitFrame(1200, 400, Fit::Cover);  // 689.655 x 400 at x 255.172
    // The logo's shape again, as 100 / 0.58 = 172.414.
    const CropRect small{300, 100, 172.414, 100};
    struct Case {
        const char* what;
        CropRect from;
        Corner corner;
        // Where the dragged corner is to go, in the picture's pixels, not a distance. The opposite
        // corner is the anchor. With the shape kept, the axis asking for the larger frame decides:
        // from the anchor 255.172, 0 to 700, 300 is 444.828 across, but 300 down asks for 517.241
        // across, so the height wins. For the top right row the anchor is 300, 200; 300 across
        // asks for 174 up, which puts the top at 26.
        double x, y;
        FrameLimits limits;
        CropRect to;
    } cases[] = {
        {"bottom right: follows the axis moved further",
         cover,
         Corner::BottomRight,
         700,
         300,
         panorama,
         {255.172, 0, 517.241, 300}},
        {"top left past the picture: as large as the room",
         cover,
         Corner::TopLeft,
         -100,
         -100,
         panorama,
         {255.172, 0, 689.655, 400}},
        {"top right: 300 wide beats 150 high", small, Corner::TopRight, 600, 50, panorama, {300, 26, 300, 174}},
        {"dragged across the anchor: the least frame", small, Corner::BottomRight, 0, 0, panorama, {300, 100, 10, 5.8}},
        {"bottom left, free shape",
         small,
         Corner::BottomLeft,
         100,
         380,
         LimitsFor(1200, 400, Fit::Stretch),
         {100, 100, 372.414, 280}},
    };
    for (const auto& c : cases) {
        ExpectRect(DraggedCorner(c.from, c.corner, c.x, c.y, c.limits), c.to, c.what);
    }
}

TEST(CropFrame, ScalesWhatItHoldsWhiteBeyondThePicture) {
    const GreyPicture stripes = Stripes(400, 116);  // stripes 100 pixels wide
    struct Case {
        const char* what;
        GreyPicture source;
        CropRect frame;
        // The size the frame refers to, which the source need not have: in the last row the source
        // is 200 x 58, and its 50-pixel stripes stand for 100 pixels of the picture.
        int pictureWidth, pictureHeight;
        // A frame 200 wide gives each logo column two picture pixels. Starting at -100, its first
        // 50 columns lie beyond the picture and are white, and the rest fall on the black stripe.
        // With 0 the whole logo is `right`.
        int splitColumn;  // columns before it are `left`, the rest `right`
        float left, right;
    } cases[] = {
        {"one stripe", stripes, {110, 10, 80, 46.4}, 400, 116, 0, 0, kDark},
        {"half beyond the left edge", stripes, {-100, 0, 200, 116}, 400, 116, 50, 1.0f, 0.0f},
        {"two stripes halved", stripes, {50, 0, 100, 58}, 400, 116, 50, 0.0f, kDark},
        {"a source of half the picture's size", Stripes(200, 58), {-100, 0, 200, 116}, 400, 116, 50, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const GreyPicture logo = ScaleFrameToLogo(c.source, c.frame, c.pictureWidth, c.pictureHeight);
        // Asserted first, so a logo of the wrong size ends the test before At reads from it.
        ASSERT_EQ(logo.width, kLogoWidth);
        ASSERT_EQ(logo.height, kLogoHeight);
        for (int y = 0; y < kLogoHeight; ++y)
            for (int x = 0; x < kLogoWidth; ++x)
                ASSERT_NEAR(logo.At(x, y), x < c.splitColumn ? c.left : c.right, 1e-5)
                    << c.what << " at " << x << ',' << y;
    }
}

TEST(CropFrame, WhatLiesOutsideTheShownPartIsWhite) {
    // The dark stripe alone, contained: 200 x 116 around it, so the black
    // and light stripes beside it stay white, a quarter of the logo each side.
    const GreyPicture logo =
        ScaleFrameToLogo(Stripes(400, 116), {50, 0, 200, 116}, 400, 116, CropRect{100, 0, 100, 116});
    // The frame starts at 50 with two pixels to a column, so the shown part from 100 to 200 fills
    // columns 25 to 74.
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            ASSERT_NEAR(logo.At(x, y), x >= 25 && x < 75 ? kDark : 1.0f, 1e-5) << x << ',' << y;
}

// Smooth shading with detail at every scale, so that a wrong working copy or
// a misplaced frame shows.
GreyPicture Shaded(int width, int height) {
    // The two waves add at most 0.45 to either side of 0.5, so the values stay between 0.05 and
    // 0.95 and nothing needs clipping.
    GreyPicture picture = Flat(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.grey[static_cast<std::size_t>(y) * width + x] =
                0.5f + 0.25f * std::sin(x * 0.004f) * std::cos(y * 0.006f) + 0.2f * std::sin(x * 0.05f + y * 0.03f);
    return picture;
}

TEST(FrameScaler, WorkingCopyAgreesWithTheWholePicture) {
    constexpr int kWidth = 2400, kHeight = 1600;
    const GreyPicture picture = Shaded(kWidth, kHeight);
    // One scaler serves all the frames in turn, so a result left over from an earlier frame would
    // show as a difference.
    FrameScaler scaler(picture, kWidth, kHeight);
    // The frames range from 24 or more picture pixels to a logo column down to 1.2 in the 120-wide
    // one, where a copy that has lost detail would differ most.
    const CropRect frames[] = {
        FitFrame(kWidth, kHeight, Fit::Contain),
        FitFrame(kWidth, kHeight, Fit::Cover),
        {1700.5, 1200.25, 600, 348},
        {10, 20, 120, 69.6},
        {333, 444, 1000, 580},
    };
    for (const auto& frame : frames) {
        const GreyPicture exact = ScaleFrameToLogo(picture, frame, kWidth, kHeight);
        const GreyPicture& quick = scaler.Scaled(frame, std::nullopt, true);
        float worst = 0;
        for (std::size_t i = 0; i < exact.grey.size(); ++i)
            worst = std::max(worst, std::abs(exact.grey[i] - quick.grey[i]));
        // The largest difference is gathered first, so a bad frame gives one message and not one
        // for each pixel. The limit is 2 % of full white.
        EXPECT_LT(worst, 0.02f) << frame;
    }
}

}  // namespace
