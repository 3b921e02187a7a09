// Acceptance and packing of a logo: its codes as every upload packs them,
// and a decoded image as an Open keeps it in the records.
#include "logo/logo.hpp"
#include "logo/logo_codes.hpp"
#include "logo/logo_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The pixels stay 32-bit values whatever bpp says, so a test can vary the size or the depth alone.
LogoImage Filled(std::uint32_t rgb, int width = kLogoWidth, int height = kLogoHeight, int bpp = 4) {
    return LogoImage(width, height, bpp, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), rgb));
}

struct AcceptCase {
    int width, height, bpp;
    bool accepted;
};

class AcceptLogoImageTest : public testing::TestWithParam<AcceptCase> {};

TEST_P(AcceptLogoImageTest, SizeAndPixelFormat) {
    const auto& c = GetParam();
    EXPECT_EQ(AcceptLogoImage(Filled(kWhite, c.width, c.height, c.bpp)), c.accepted);
}

// 58 x 100 holds the same 5800 pixels as 100 x 58, so a check of the pixel count alone would let
// it through.
INSTANTIATE_TEST_SUITE_P(Table, AcceptLogoImageTest,
                         testing::Values(AcceptCase{100, 58, 4, true}, AcceptCase{99, 58, 4, false},
                                         AcceptCase{101, 58, 4, false}, AcceptCase{100, 57, 4, false},
                                         AcceptCase{100, 59, 4, false}, AcceptCase{58, 100, 4, false},
                                         AcceptCase{100, 58, 1, false}, AcceptCase{100, 58, 8, false},
                                         AcceptCase{100, 58, 24, false}, AcceptCase{100, 58, 32, false}));

TEST(PackLogo, FourGreysLeaveTheImageUnchanged) {
    LogoImage image = Filled(kWhite);
    const std::uint32_t greys[] = {kBlack, kDarkGrey, kLightGrey, kWhite};
    // Each row shifts the greys by 3, so any four rows of a column hold all four: at x = 0, rows 0
    // to 3 take indices 0, 3, 2, 1.
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            image.SetPixel(x, y, greys[(x + 3 * y) % 4]);
    // This has to be a copy: PackLogo can rewrite the image it is given, and a reference would
    // compare the image with itself.
    const auto before = image.Pixels();
    PackLogo(image);
    EXPECT_EQ(image.Pixels(), before);
}

TEST(PackLogo, ForeignColoursTurnWhiteAndPackAsZero) {
    // The match is exact: 0x7F7F7F and 0x818181 lie one step either side of the grey 0x808080 and
    // still count as foreign.
    for (const std::uint32_t foreign :
         {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x7F7F7Fu, 0x818181u, 0xC0C0C1u, 0xFEFEFEu, 0x404040u}) {
        LogoImage image = Filled(kBlack);
        image.SetPixel(7, 9, foreign);
        PackLogo(image);
        EXPECT_EQ(image.Pixel(7, 9), kWhite) << std::hex << foreign;
        // Row 9 is slot 1 of band 2: its two bits are cleared, the rest stay black.
        EXPECT_EQ(PackedLogo.pixels[2 * 100 + 7], 0xF3) << std::hex << foreign;
    }
}

// At four rows to a band, 58 rows need 15 bands, the last one half filled; 15 bands of 100 columns
// give the 1500 bytes.
TEST(PackLogo, HeaderAndUniformLogos) {
    LogoImage white = Filled(kWhite);
    PackLogo(white);
    EXPECT_EQ(PackedLogo.width, 100);
    EXPECT_EQ(PackedLogo.height, 58);
    EXPECT_EQ(PackedLogo.pixelDataLength, 1500);
    EXPECT_EQ(PackedLogo.constant, 4);
    EXPECT_TRUE(std::all_of(PackedLogo.pixels.begin(), PackedLogo.pixels.end(), [](auto b) { return b == 0; }));

    LogoImage black = Filled(kBlack);
    PackLogo(black);
    EXPECT_TRUE(
        std::all_of(PackedLogo.pixels.begin(), PackedLogo.pixels.begin() + 1400, [](auto b) { return b == 0xFF; }));
    // The last band holds rows 56 and 57 only; its upper slots read as white.
    EXPECT_TRUE(
        std::all_of(PackedLogo.pixels.begin() + 1400, PackedLogo.pixels.end(), [](auto b) { return b == 0x0F; }));
}

// A pixel's byte is y / 4 * 100 + x and its slot is y % 4, slot 0 being the lowest two bits. White
// packs as 0, light grey as 1, dark grey as 2, black as 3. So (99, 57) falls in band 14, slot 1:
// byte 1499 holds 1 << 2 = 0x04.
TEST(PackLogo, PixelLandsInItsBandColumnAndSlot) {
    LogoImage image = Filled(kWhite);
    image.SetPixel(0, 0, kBlack);
    image.SetPixel(0, 3, kBlack);
    image.SetPixel(5, 4, kDarkGrey);
    image.SetPixel(99, 57, kLightGrey);
    PackLogo(image);
    EXPECT_EQ(PackedLogo.pixels[0], 0xC3);
    EXPECT_EQ(PackedLogo.pixels[105], 0x02);
    EXPECT_EQ(PackedLogo.pixels[1499], 0x04);
    // Four pixels make three bytes, as rows 0 and 3 of column 0 share byte 0: 0x03 | 0xC0.
    EXPECT_EQ(std::count_if(PackedLogo.pixels.begin(), PackedLogo.pixels.end(), [](auto b) { return b != 0; }), 3);
}

// PackedLogo is shared by all calls, and the black pack leaves no zero byte in it, so bits merely
// added to the old ones would show here.
TEST(PackLogo, SecondPackReplacesTheFirstWhole) {
    LogoImage black = Filled(kBlack);
    PackLogo(black);
    LogoImage white = Filled(kWhite);
    white.SetPixel(99, 57, kLightGrey);
    PackLogo(white);
    EXPECT_EQ(PackedLogo.pixels[1499], 0x04);
    EXPECT_EQ(std::count(PackedLogo.pixels.begin(), PackedLogo.pixels.end(), 0), 1499);
}

// The packing of the codes and the simulator's unpacking were written
// apart; each undoes the other over seeded logos, both ways.
TEST(PackCodes, UnpackLogoUndoesIt) {
    std::mt19937 random(58);
    for (int round = 0; round < 50; ++round) {
        LogoCodes codes;
        for (std::uint8_t& code : codes)
            code = static_cast<std::uint8_t>(random() % 4);
        EXPECT_EQ(UnpackLogo(PackCodes(codes)), codes) << "round " << round;

        PackedPixels packed;
        for (std::uint8_t& byte : packed)
            byte = static_cast<std::uint8_t>(random());
        for (int i = 1400; i < kLogoPixelBytes; ++i)
            packed[i] &= 0x0F;  // the last band has no rows 58 and 59
        EXPECT_EQ(PackCodes(UnpackLogo(packed)), packed) << "round " << round;
    }
    LogoCodes high{};
    high[0] = 7;  // taken modulo 4, as its colour is
    EXPECT_EQ(PackCodes(high)[0], 3);
}

// What an upload packs from a picture's codes is what an Open keeps of it,
// foreign colours and all.
TEST(PackCodes, TheSameBytesAnOpenKeeps) {
    const std::uint32_t colours[] = {kBlack, kDarkGrey, kLightGrey, kWhite, 0xFF0000, 0x7F7F7F, 0xC0C0C1};
    std::mt19937 random(100);
    for (int round = 0; round < 20; ++round) {
        LogoImage image = Filled(kWhite);
        for (int y = 0; y < kLogoHeight; ++y)
            for (int x = 0; x < kLogoWidth; ++x)
                image.SetPixel(x, y, colours[random() % std::size(colours)]);
        const PackedPixels uploaded = PackCodes(CodesOf(image));
        PackLogo(image);
        EXPECT_EQ(PackedLogo.pixels, uploaded) << "round " << round;
    }
}

}  // namespace
