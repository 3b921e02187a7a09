// The clipboard's formats: our own round trip, bad data refused, and
// pictures from other programs in the four greys.
#include "editor/clip.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Clip, GridRoundTripsWithSeeThroughCells) {
    const CodeGrid grid{3, 2, {0, 1, 2, 3, kSeeThrough, 3}};
    const std::vector<std::uint8_t> bytes = EncodeGrid(grid);
    EXPECT_EQ(bytes.size(), 8u + 6u);
    EXPECT_EQ(DecodeGrid(bytes), grid);
    const CodeGrid wide = FilledGrid(300, 1, 2);
    EXPECT_EQ(DecodeGrid(EncodeGrid(wide)), wide);
}

struct BadClip {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

const BadClip kBadClips[] = {
    {"Empty", {}},
    {"TagOnly", {'Z', 'L', 'P', '1'}},
    {"WrongTag", {'Z', 'L', 'P', '2', 1, 0, 1, 0, 3}},
    {"ZeroWidth", {'Z', 'L', 'P', '1', 0, 0, 1, 0}},
    {"TooTall", {'Z', 'L', 'P', '1', 1, 0, 0x01, 0x08}},  // 2049 rows
    {"CellsMissing", {'Z', 'L', 'P', '1', 2, 0, 2, 0, 3, 3, 3}},
    {"CellsLeftOver", {'Z', 'L', 'P', '1', 1, 0, 1, 0, 3, 3}},
    {"NoCode", {'Z', 'L', 'P', '1', 2, 0, 1, 0, 3, 4}},
    {"HugeClaimedSize", {'Z', 'L', 'P', '1', 0xFF, 0xFF, 0xFF, 0xFF, 0}},
};

class BadClipData : public testing::TestWithParam<BadClip> {};

TEST_P(BadClipData, IsRefused) {
    EXPECT_EQ(DecodeGrid(GetParam().bytes), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Clip, BadClipData, testing::ValuesIn(kBadClips),
                         [](const auto& info) { return info.param.name; });

GreyPicture Picture(int width, int height, float grey) {
    return {width, height, Samples<float>(static_cast<std::size_t>(width * height), grey)};
}

// The picture pasted, as Paste converts it.
CodeGrid Pasted(GreyPicture picture) {
    const int width = picture.width, height = picture.height;
    return PartGrid(SourcePicture(std::move(picture), {}, width, height).Convert({.part = true}));
}

TEST(ClipPicture, SmallDrawingKeepsItsSizeAndGreys) {
    // The four greys as another program would have them, in linear light.
    GreyPicture picture = Picture(4, 3, 1.0f);
    for (int x = 0; x < 4; ++x)
        picture.grey[static_cast<std::size_t>(4 + x)] = kCodeLinear[static_cast<std::size_t>(x)];
    const CodeGrid grid = Pasted(picture);
    EXPECT_EQ(grid, (CodeGrid{4, 3, {0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0}}));
}

TEST(ClipPicture, SmallPhotographIsDithered) {
    // A flat grey between light and white: dithered, its mean kept.
    const CodeGrid grid = Pasted(Picture(20, 10, 0.75f));
    ASSERT_EQ(grid.width, 20);
    ASSERT_EQ(grid.height, 10);
    double light = 0;
    for (const std::uint8_t cell : grid.cells) {
        ASSERT_LE(cell, 1);
        light += kCodeLinear[cell];
    }
    EXPECT_NEAR(light / 200, 0.75, 0.05);
}

TEST(ClipPicture, LargePictureIsFittedIntoTheLogo) {
    // Twice the logo, its left half black: fitted, it fills the logo exactly.
    GreyPicture picture = Picture(200, 116, 1.0f);
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 100; ++x)
            picture.grey[static_cast<std::size_t>(y * 200 + x)] = 0.0f;
    const CodeGrid grid = Pasted(picture);
    ASSERT_EQ(grid.width, kLogoWidth);
    ASSERT_EQ(grid.height, kLogoHeight);
    EXPECT_EQ(grid.At(0, 0), 3);
    EXPECT_EQ(grid.At(49, 57), 3);
    EXPECT_EQ(grid.At(50, 0), 0);
    EXPECT_EQ(grid.At(99, 57), 0);
    // A long strip keeps its shape: 1000 x 10 becomes 100 x 1.
    EXPECT_EQ(Pasted(Picture(1000, 10, 0.0f)), FilledGrid(100, 1, 3));
}

TEST(ClipPicture, EmptyPictureGivesNothing) {
    EXPECT_TRUE(Pasted({}).cells.empty());
}

}  // namespace
