// The picture-to-logo conversion on small grey pictures whose right answer
// is worked out by hand: grey from RGBA, averaging in linear light, the tone
// settings and each dither.
#include "convert/convert.hpp"
#include "convert/crop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// Linear light of the four greys, by code (white, C0, 80, black), from the
// sRGB definition.
constexpr float kWhite = 1.0f, kLight = 0.527115f, kDark = 0.215861f, kBlack = 0.0f;

GreyPicture Flat(int width, int height, float grey) {
    return {width, height, Samples<float>(static_cast<std::size_t>(width * height), grey)};
}

// Four upright stripes of equal width: black, dark grey, light grey, white.
GreyPicture Stripes(int width, int height) {
    GreyPicture picture = Flat(width, height, 0);
    const float greys[] = {kBlack, kDark, kLight, kWhite};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.grey[static_cast<std::size_t>(y * width + x)] = greys[x * 4 / width];
    return picture;
}

int CodeOfStripe(int x, int stripeWidth) {
    return 3 - x / stripeWidth;
}

ConvertSettings With(Fit fit, Dither dither = Dither::None) {
    ConvertSettings settings;
    settings.fit = fit;
    settings.dither = dither;
    return settings;
}

double MeanLight(const LogoCodes& codes) {
    double sum = 0;
    for (const auto code : codes)
        sum += kCodeLinear[code];
    return sum / static_cast<double>(codes.size());
}

TEST(GreyRows, LuminanceInLinearLightOnWhite) {
    struct Case {
        std::array<std::uint8_t, 4> rgba;
        float grey;
    } cases[] = {
        {.rgba = {255, 255, 255, 255}, .grey = 1.0f},
        {.rgba = {0, 0, 0, 255}, .grey = 0.0f},
        {.rgba = {128, 128, 128, 255}, .grey = kDark},
        {.rgba = {192, 192, 192, 255}, .grey = kLight},
        {.rgba = {255, 0, 0, 255}, .grey = 0.2126f},
        {.rgba = {0, 255, 0, 255}, .grey = 0.7152f},
        {.rgba = {0, 0, 255, 255}, .grey = 0.0722f},
        {.rgba = {0, 0, 0, 0}, .grey = 1.0f},   // transparent shows the white
        {.rgba = {0, 0, 0, 51}, .grey = 0.8f},  // 20 % black over white
        {.rgba = {128, 128, 128, 102}, .grey = 0.6f + 0.4f * kDark},
    };
    for (const auto& c : cases) {
        float grey = -1;
        GreyRowFromRgba8(c.rgba, {&grey, 1});
        EXPECT_NEAR(grey, c.grey, 1e-4) << int(c.rgba[0]) << ',' << int(c.rgba[1]) << ',' << int(c.rgba[2]) << ','
                                        << int(c.rgba[3]);
        // The same colour at 16 bits a sample (v * 257).
        std::array<std::uint16_t, 4> deep{};
        for (std::size_t i = 0; i < 4; ++i)
            deep[i] = static_cast<std::uint16_t>(c.rgba[i] * 257);
        GreyRowFromRgba16(deep, {&grey, 1});
        EXPECT_NEAR(grey, c.grey, 1e-4);
    }
}

TEST(Scale, AveragesInLinearLight) {
    // A one-pixel checkerboard of black and white is half the light: 0.5 in
    // linear light, nearer light grey (0.527) than dark grey; averaging the
    // encoded values would give 0.5 encoded, i.e. 0.214, dark grey.
    GreyPicture checker = Flat(200, 116, 0);
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 200; ++x)
            checker.grey[static_cast<std::size_t>(y * 200 + x)] = static_cast<float>((x + y) % 2);
    const GreyPicture scaled = ScaleFrameToLogo(checker, {0, 0, 200, 116}, 200, 116);
    for (const float v : scaled.grey)
        ASSERT_NEAR(v, 0.5f, 1e-5);
    const LogoCodes codes = RenderLogo(scaled, With(Fit::Stretch));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), kLogoWidth * kLogoHeight);
}

TEST(Tone, InvertBrightnessContrastOnEachGrey) {
    // Brightness adds N/200 and contrast multiplies the distance from 0.5 by
    // 4^(N/100), both on the sRGB-encoded scale (white 1, light 0.753, dark
    // 0.502, black 0); the result, undithered, takes the nearest grey in
    // linear light.
    struct Case {
        int code;
        ConvertSettings settings;
        int expected;
    } cases[] = {
        {.code = 0, .settings = {.invert = true}, .expected = 3},
        {.code = 1, .settings = {.invert = true}, .expected = 2},
        {.code = 2, .settings = {.invert = true}, .expected = 1},
        {.code = 3, .settings = {.invert = true}, .expected = 0},
        {.code = 3, .settings = {.brightness = 100}, .expected = 2},                   // 0.5 encoded
        {.code = 2, .settings = {.brightness = 100}, .expected = 0},                   // 1.0
        {.code = 1, .settings = {.brightness = -100}, .expected = 3},                  // 0.253 encoded, 0.052 linear
        {.code = 1, .settings = {.brightness = -20}, .expected = 1},                   // 0.653 encoded, 0.384 linear
        {.code = 1, .settings = {.contrast = 100}, .expected = 0},                     // 0.5 + 4 * 0.253
        {.code = 2, .settings = {.contrast = 100}, .expected = 2},                     // 0.5 + 4 * 0.002
        {.code = 0, .settings = {.contrast = -100}, .expected = 2},                    // 0.625 encoded, 0.349 linear
        {.code = 3, .settings = {.brightness = -100, .invert = true}, .expected = 2},  // white, then 0.5
    };
    for (const auto& c : cases) {
        ConvertSettings settings = c.settings;
        settings.dither = Dither::None;
        const LogoCodes codes = RenderLogo(Flat(kLogoWidth, kLogoHeight, kCodeLinear[c.code]), settings);
        EXPECT_EQ(codes[0], c.expected) << "code " << c.code << " brightness " << c.settings.brightness << " contrast "
                                        << c.settings.contrast << " invert " << c.settings.invert;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), codes[0]), kLogoWidth * kLogoHeight);
    }
}

TEST(Dither, FlatGreyBetweenTwoGreys) {
    // 0.4 linear lies between dark (0.216) and light grey (0.527), nearer the
    // light one. Without dither every pixel is light grey; the dithers mix
    // just those two greys and keep the light (Atkinson drops a quarter of
    // the error, so it only gets near).
    struct Case {
        Dither dither;
        double meanTolerance;
        bool periodic;  // repeats every 8 pixels
    } cases[] = {
        {.dither = Dither::FloydSteinberg, .meanTolerance = 0.005, .periodic = false},
        {.dither = Dither::Atkinson, .meanTolerance = 0.04, .periodic = false},
        {.dither = Dither::Ordered, .meanTolerance = 0.01, .periodic = true},
        {.dither = Dither::Auto, .meanTolerance = 0.005, .periodic = false},
    };
    const GreyPicture flat = Flat(kLogoWidth, kLogoHeight, 0.4f);
    for (const auto& c : cases) {
        const LogoCodes codes = RenderLogo(flat, With(Fit::Contain, c.dither));
        EXPECT_NEAR(MeanLight(codes), 0.4, c.meanTolerance) << int(c.dither);
        const auto darks = std::count(codes.begin(), codes.end(), 2);
        const auto lights = std::count(codes.begin(), codes.end(), 1);
        EXPECT_EQ(darks + lights, kLogoWidth * kLogoHeight) << int(c.dither);
        EXPECT_GT(darks, 0) << int(c.dither);
        bool repeats = true;
        for (int y = 0; y < kLogoHeight; ++y)
            for (int x = 0; x + 8 < kLogoWidth; ++x)
                repeats = repeats && CodeAt(codes, x, y) == CodeAt(codes, x + 8, y);
        EXPECT_EQ(repeats, c.periodic) << int(c.dither);
    }
    const LogoCodes plain = RenderLogo(flat, With(Fit::Contain, Dither::None));
    EXPECT_EQ(std::count(plain.begin(), plain.end(), 1), kLogoWidth * kLogoHeight);
}

TEST(Dither, RampKeepsItsLightColumnByColumn) {
    // A left-to-right ramp from black to white: every ten-column band keeps
    // its mean light.
    GreyPicture ramp = Flat(kLogoWidth, kLogoHeight, 0);
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            ramp.grey[static_cast<std::size_t>(y * kLogoWidth + x)] = (x + 0.5f) / kLogoWidth;
    for (const Dither dither : {Dither::FloydSteinberg, Dither::Ordered, Dither::Auto}) {
        const LogoCodes codes = RenderLogo(ramp, With(Fit::Stretch, dither));
        for (int band = 0; band < 10; ++band) {
            double sum = 0;
            for (int y = 0; y < kLogoHeight; ++y)
                for (int x = band * 10; x < band * 10 + 10; ++x)
                    sum += kCodeLinear[CodeAt(codes, x, y)];
            EXPECT_NEAR(sum / (10 * kLogoHeight), (band + 0.5) / 10, 0.03) << int(dither) << " band " << band;
        }
    }
}

TEST(Dither, AutoKeepsADrawingExact) {
    // The stripes with slight noise (as a JPEG leaves) stay the stripes.
    GreyPicture drawing = Stripes(kLogoWidth, kLogoHeight);
    for (std::size_t i = 0; i < drawing.grey.size(); ++i)
        drawing.grey[i] = std::clamp(drawing.grey[i] + 0.003f * static_cast<float>(i % 3) - 0.003f, 0.0f, 1.0f);
    const LogoCodes codes = RenderLogo(drawing, With(Fit::Stretch, Dither::Auto));
    for (int x = 0; x < kLogoWidth; ++x)
        ASSERT_EQ(CodeAt(codes, x, 10), CodeOfStripe(x, 25)) << x;
    EXPECT_EQ(codes, RenderLogo(drawing, With(Fit::Stretch, Dither::None)));
}

TEST(Names, EveryModeHasItsName) {
    for (std::size_t i = 0; i < kFitNames.size(); ++i)
        EXPECT_EQ(FitNamed(kFitNames[i]), static_cast<Fit>(i));
    for (std::size_t i = 0; i < kDitherNames.size(); ++i)
        EXPECT_EQ(DitherNamed(kDitherNames[i]), static_cast<Dither>(i));
    EXPECT_EQ(FitNamed("fill"), std::nullopt);
    EXPECT_EQ(DitherNamed("Floyd-Steinberg"), std::nullopt);
}

}  // namespace
