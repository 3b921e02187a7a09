// The one conversion of a picture, on grey pictures whose logo is worked out
// by hand: each fit, a crop and a frame in the picture's pixels, what the
// kept frame and the working copy give against a fresh conversion, and the
// one rule for drawing or photograph, which the picture's kind and the
// automatic dither share.
#include "convert/source_picture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr float kDark = 0.215861f, kLight = 0.527115f;

GreyPicture Flat(int width, int height, float grey) {
    return {width, height, Samples<float>(static_cast<std::size_t>(width) * height, grey)};
}

// Four upright stripes of equal width: black, dark grey, light grey, white.
GreyPicture Stripes(int width, int height) {
    GreyPicture picture = Flat(width, height, 0);
    const float greys[] = {0.0f, kDark, kLight, 1.0f};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.grey[static_cast<std::size_t>(y) * width + x] = greys[x * 4 / width];
    return picture;
}

int CodeOfStripe(int x, int stripeWidth) {
    return 3 - x / stripeWidth;
}

// Smooth shading with detail at every scale.
GreyPicture Shaded(int width, int height) {
    GreyPicture picture = Flat(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.grey[static_cast<std::size_t>(y) * width + x] =
                0.5f + 0.25f * std::sin(x * 0.004f) * std::cos(y * 0.006f) + 0.2f * std::sin(x * 0.05f + y * 0.03f);
    return picture;
}

// A grey picture of its own size, with no colours.
SourcePicture Source(const GreyPicture& grey) {
    return SourcePicture(grey, {}, grey.width, grey.height);
}

ConvertRequest Undithered(Fit fit) {
    ConvertRequest request;
    request.settings.fit = fit;
    request.settings.dither = Dither::None;
    return request;
}

TEST(Fit, EachModePlacesTheStripes) {
    // 400 x 116: contain halves the height to 29 rows, with 14.5 rows of
    // white above them (the picture's edges are taken to whole logo pixels,
    // a half upwards: rows 15 to 43); cover keeps the middle 200 columns
    // (dark and light grey); stretch squeezes both.
    SourcePicture source = Source(Stripes(400, 116));
    struct Case {
        Fit fit;
        int top, height;  // rows the picture covers; the rest is white
        int firstStripe;  // the stripe at the left edge
        int stripeWidth;
    } cases[] = {
        {.fit = Fit::Contain, .top = 15, .height = 29, .firstStripe = 0, .stripeWidth = 25},
        {.fit = Fit::Cover, .top = 0, .height = 58, .firstStripe = 1, .stripeWidth = 50},
        {.fit = Fit::Stretch, .top = 0, .height = 58, .firstStripe = 0, .stripeWidth = 25},
    };
    for (const auto& c : cases) {
        const LogoCodes codes = source.Convert(Undithered(c.fit)).codes;
        for (int y = 0; y < kLogoHeight; ++y)
            for (int x = 0; x < kLogoWidth; ++x) {
                const bool inside = y >= c.top && y < c.top + c.height;
                const int expected = inside ? CodeOfStripe(x + c.firstStripe * c.stripeWidth, c.stripeWidth) : 0;
                ASSERT_EQ(CodeAt(codes, x, y), expected) << "fit " << int(c.fit) << " at " << x << ',' << y;
            }
    }
}

TEST(Fit, ContainCentresTallAndTinyPictures) {
    // 10 x 116: 5 x 58 from column 47.5, so columns 48..52. 1 x 1: a 58 x 58
    // square from column 21. 3 x 100000: a sliver at column 49.99, column 50.
    struct Case {
        int width, height;
        int left, right;  // columns covered, inclusive
    } cases[] = {{.width = 10, .height = 116, .left = 48, .right = 52},
                 {.width = 1, .height = 1, .left = 21, .right = 78},
                 {.width = 3, .height = 100000, .left = 50, .right = 50}};
    for (const auto& c : cases) {
        const LogoCodes codes = Source(Flat(c.width, c.height, 0)).Convert(Undithered(Fit::Contain)).codes;
        for (int x = 0; x < kLogoWidth; ++x)
            EXPECT_EQ(CodeAt(codes, x, 29), x >= c.left && x <= c.right ? 3 : 0)
                << c.width << 'x' << c.height << " column " << x;
    }
}

TEST(Fit, AppliesToTheCropWithWhiteBeyondIt) {
    // The dark stripe alone (100 x 116 of the 400 x 116 stripes): contain
    // shows it 50 columns wide, white beside it where the picture goes on;
    // cover keeps its middle 58 rows, stretch all of it, both dark all over.
    SourcePicture source = Source(Stripes(400, 116));
    struct Case {
        Fit fit;
        int left, right;  // the dark columns, inclusive; the rest is white
    } cases[] = {{Fit::Contain, 25, 74}, {Fit::Cover, 0, 99}, {Fit::Stretch, 0, 99}};
    for (const auto& c : cases) {
        ConvertRequest request = Undithered(c.fit);
        request.crop = CropRect{100, 0, 100, 116};
        const LogoCodes codes = source.Convert(request).codes;
        for (int y = 0; y < kLogoHeight; ++y)
            for (int x = 0; x < kLogoWidth; ++x)
                ASSERT_EQ(CodeAt(codes, x, y), x >= c.left && x <= c.right ? 2 : 0)
                    << "fit " << int(c.fit) << " at " << x << ',' << y;
    }
}

TEST(Frame, IsInThePicturesPixelsWhateverTheSourcesSize) {
    // The grey is the picture decoded at a quarter of its size; the frame
    // holds the picture's third stripe only (light grey, code 1), from the
    // grey itself and from its working copy.
    SourcePicture source(Stripes(400, 116), {}, 1600, 464);
    for (const bool quick : {false, true}) {
        ConvertRequest request = Undithered(Fit::Contain);
        request.frame = CropRect{850, 100, 300, 174};
        request.quick = quick;
        for (const auto code : source.Convert(request).codes)
            ASSERT_EQ(code, 1) << "quick " << quick;
    }
}

TEST(Convert, KeptFramesNeverLeakIntoTheNextRequest) {
    // One picture asked a run of requests, each against a fresh picture
    // asked only that one: what is kept (the last frame scaled, the working
    // copy, the levels, Cover's frame) must change nothing.
    const GreyPicture grey = Shaded(1200, 700);
    const CropRect part{100, 50, 500, 400};
    const CropRect frame{100, 50, 500, 290};
    const ConvertRequest requests[] = {
        {.settings = {.fit = Fit::Cover, .dither = Dither::FloydSteinberg}},
        {.settings = {.fit = Fit::Cover, .brightness = 30}},
        {.settings = {.fit = Fit::Contain, .invert = true}},
        {.settings = {.fit = Fit::Contain}, .quick = true},
        {.settings = {.fit = Fit::Contain}},
        {.crop = part},
        {.crop = part, .autoTone = true},
        {.frame = frame, .quick = true},
        {.frame = frame},
        {.frame = frame, .autoTone = true},
        {.settings = {.fit = Fit::Stretch, .dither = Dither::Atkinson}},
        {.settings = {.dither = Dither::Ordered, .contrast = -40}, .part = true},
        {.settings = {.fit = Fit::Cover, .dither = Dither::FloydSteinberg}},
    };
    SourcePicture kept = Source(grey);
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        const ConvertedLogo again = kept.Convert(requests[i]);
        const ConvertedLogo fresh = Source(grey).Convert(requests[i]);
        EXPECT_EQ(again.codes, fresh.codes) << "request " << i;
        EXPECT_EQ(again.width, fresh.width) << "request " << i;
        EXPECT_EQ(again.height, fresh.height) << "request " << i;
    }
}

// Drawing or photograph: one rule, which the picture's kind and the
// automatic dither both follow. A drawing has at least 97 % of its 5800
// pixels, at the logo's size, within 0.05 of one of the four greys on the
// sRGB scale. A picture of 100 x 58 converts untouched pixel for pixel.

// The sRGB transfer, as the standard gives it.
float Linear(float encoded) {
    return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

// The four greys in blocks, a logo's kind of drawing, each grey `shift` off
// its own on the sRGB scale (white darker, the others lighter).
GreyPicture Blocks(float shift = 0) {
    const float encoded[] = {1.0f - shift, 192 / 255.0f + shift, 128 / 255.0f + shift, shift};
    GreyPicture picture = Flat(kLogoWidth, kLogoHeight, 1.0f);
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            picture.grey[static_cast<std::size_t>(y * kLogoWidth + x)] = Linear(encoded[(x / 20 + y / 15) % 4]);
    return picture;
}

// The blocks with `count` pixels in a run from the top left, row by row, of
// a grey far from the four.
GreyPicture BlocksWithOffGrey(int count) {
    GreyPicture picture = Blocks();
    for (int i = 0; i < count; ++i)
        picture.grey[static_cast<std::size_t>(i)] = 0.4f;
    return picture;
}

// Each pixel by its column and row.
GreyPicture Drawn(int width, int height, const std::function<float(int, int)>& grey) {
    GreyPicture picture = Flat(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.grey[static_cast<std::size_t>(y) * width + x] = grey(x, y);
    return picture;
}

TEST(DrawingOrPhotograph, KindAndAutomaticDitherAgree) {
    const GreyPicture blocks = Blocks();
    struct Case {
        std::string what;
        GreyPicture picture;
        PictureKind kind;
    } cases[] = {
        {"the four greys", blocks, PictureKind::Drawing},
        {"the four greys with faint noise",
         Drawn(
             kLogoWidth, kLogoHeight,
             [&](int x, int y) { return std::clamp(blocks.At(x, y) + 0.001f * ((x + 2 * y) % 5) - 0.002f, 0.f, 1.f); }),
         PictureKind::Drawing},
        {"the four greys enlarged three times", Drawn(300, 174, [&](int x, int y) { return blocks.At(x / 3, y / 3); }),
         PictureKind::Drawing},
        {"5626 pixels on the greys, 97 %", BlocksWithOffGrey(174), PictureKind::Drawing},
        {"one fewer", BlocksWithOffGrey(175), PictureKind::Photograph},
        {"each grey 0.045 off", Blocks(0.045f), PictureKind::Drawing},
        {"each grey 0.055 off", Blocks(0.055f), PictureKind::Photograph},
        {"a flat grey between two greys", Flat(kLogoWidth, kLogoHeight, 0.4f), PictureKind::Photograph},
        // Few colours, yet none of them a logo grey.
        {"three flat tones off the greys",
         Drawn(kLogoWidth, kLogoHeight, [](int x, int) { return x < 33   ? 0.08f
                                                                : x < 66 ? 0.35f
                                                                         : 0.8f; }),
         PictureKind::Photograph},
        {"a ramp", Drawn(kLogoWidth, kLogoHeight, [](int x, int) { return (x + 0.5f) / kLogoWidth; }),
         PictureKind::Photograph},
        {"shading", Shaded(400, 232), PictureKind::Photograph},
        // Contained, a narrow picture lies on white: that counts too.
        {"a grey line 1 pixel wide, mostly white contained", Flat(1, kLogoHeight, 0.4f), PictureKind::Drawing},
        {"a ramp 40 pixels wide", Drawn(40, kLogoHeight, [](int x, int) { return x / 40.0f; }),
         PictureKind::Photograph},
    };
    for (const auto& c : cases) {
        SourcePicture source = Source(c.picture);
        EXPECT_EQ(source.Kind(), c.kind) << c.what;
        const auto converted = [&](Dither dither) {
            ConvertRequest request;
            request.settings.dither = dither;
            return source.Convert(request).codes;
        };
        // The automatic dither keeps a drawing exact and dithers a photograph.
        const LogoCodes none = converted(Dither::None);
        const LogoCodes diffused = converted(Dither::FloydSteinberg);
        EXPECT_EQ(converted(Dither::Auto), c.kind == PictureKind::Drawing ? none : diffused) << c.what;
        if (c.kind == PictureKind::Photograph) {
            EXPECT_NE(none, diffused) << c.what << ": the dithers must differ for the case to tell";
        }
    }
}

}  // namespace
