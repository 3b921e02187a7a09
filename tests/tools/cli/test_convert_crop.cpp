// zedovude-cli convert --crop, --gravity and --auto-tone, run as a user runs
// them on pictures that ImageMagick writes at test time (blocks of the four
// greys, a portrait with a face, a dull ramp); the logos are read back by the
// tests' own BMP reader, the refusals checked for their words, exit status
// and the file they leave alone.
#include "logo/logo.hpp"
#include "logo/logo_codes.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

CommandResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), ZEDOVUDE_CLI);
    return RunCommand(args);
}

void Magick(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/convert");
    const CommandResult r = RunCommand(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
}

LogoCodes CodesOfFile(const fs::path& bmp) {
    const RgbPicture picture = ReadReferencePicture(bmp).picture;
    EXPECT_EQ(picture.width, kLogoWidth);
    EXPECT_EQ(picture.height, kLogoHeight);
    LogoCodes codes{};
    for (std::size_t i = 0; i < codes.size() && i < picture.pixels.size(); ++i)
        codes[i] = LogoColourCode(picture.pixels[i]);
    return codes;
}

class ConvertCrop : public testing::Test {
protected:
    // 600 x 300 as shown: black and light grey above, dark grey and white below.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const std::string blocks = Path("blocks.png");
        Magick({"(", "-size", "300x150", "xc:black", "xc:#C0C0C0", "+append", ")", "(", "-size", "300x150",
                "xc:#808080", "xc:white", "+append", ")", "-append", blocks});
        // Stored upright, shown turned a quarter clockwise by its EXIF orientation.
        Magick({blocks, "-rotate", "-90", "-quality", "95", Path("turned.jpg")});
        AddExifOrientation(Path("turned.jpg"), 6);
        // Ten times larger: the JPEG is decoded at an eighth of its size.
        Magick({blocks, "-scale", "1000%", "-quality", "95", Path("large.jpg")});
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string Path(const std::string& name) { return (*dir_ / name).string(); }

    // The logo of PICTURE with the options, undithered.
    static LogoCodes Converted(const std::string& picture, std::vector<std::string> options) {
        std::vector<std::string> args{"convert", Path(picture), Path("out.bmp"), "--dither", "none"};
        args.insert(args.end(), options.begin(), options.end());
        const auto r = Cli(args);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return CodesOfFile(Path("out.bmp"));
    }

    static TempDir* dir_;
};

TempDir* ConvertCrop::dir_ = nullptr;

TEST_F(ConvertCrop, TheCropIsThePartOfThePictureShown) {
    struct Case {
        std::string picture;
        std::string crop;
        int code;
    } cases[] = {
        {"blocks.png", "200x116+50+10", 3},
        {"blocks.png", "200x116+350+20", 1},
        {"blocks.png", "100x58+320+200", 0},
        {"blocks.png", "100x58+100+160", 2},
        // In the pixels as shown, after the EXIF orientation.
        {"turned.jpg", "200x116+350+20", 1},
        {"turned.jpg", "100x58+100+160", 2},
        // In the picture's own pixels, not those of the reduced decoding.
        {"large.jpg", "2000x1160+3500+200", 1},
        {"large.jpg", "1000x580+1000+1600", 2},
    };
    for (const auto& c : cases) {
        const LogoCodes codes = Converted(c.picture, {"--crop", c.crop});
        const auto wrong = std::count_if(codes.begin(), codes.end(), [&](std::uint8_t code) { return code != c.code; });
        EXPECT_EQ(wrong, 0) << c.picture << " --crop " << c.crop;
    }
}

TEST_F(ConvertCrop, EachFitAppliesToTheCrop) {
    // 300 x 300 across the middle: each block's quarter. Stretch fills the
    // logo with it; contain shows it 58 columns wide, white beside it even
    // where the picture goes on; cover keeps its middle 174 rows.
    struct Case {
        std::string fit;
        int x, y;
        int code;
    } cases[] = {
        {"stretch", 10, 10, 3}, {"stretch", 90, 10, 1}, {"stretch", 10, 50, 2}, {"stretch", 90, 50, 0},
        {"contain", 10, 10, 0}, {"contain", 25, 10, 3}, {"contain", 75, 50, 0}, {"contain", 90, 50, 0},
        {"contain", 75, 10, 1}, {"cover", 10, 5, 3},    {"cover", 90, 5, 1},    {"cover", 10, 52, 2},
    };
    for (const auto& c : cases) {
        const LogoCodes codes =
            Converted("blocks.png", {"--crop", "300x300+150+0", "--fit", c.fit, "--gravity", "center"});
        EXPECT_EQ(CodeAt(codes, c.x, c.y), c.code) << c.fit << " at " << c.x << ',' << c.y;
    }
}

TEST_F(ConvertCrop, CropsOutsideThePictureAreRefused) {
    const std::string older = Path("older.bmp");
    std::ofstream(older) << "the older file";
    struct Case {
        std::string crop;
        std::string says;
    } cases[] = {
        {"200x116+500+0", "--crop 200x116+500+0 reaches outside the picture, which is 600 x 300 pixels"},
        {"100x100+0+250", "reaches outside the picture"},
        {"10x10-1+0", "reaches outside the picture"},
        {"601x1", "reaches outside the picture"},
        {"99999999999x1+0+0", "reaches outside the picture"},
        {"200x116+", "--crop takes WIDTHxHEIGHT+X+Y"},
        {"0x10+0+0", "--crop takes WIDTHxHEIGHT+X+Y"},
        {"200*116+0+0", "--crop takes WIDTHxHEIGHT+X+Y"},
        {"200x116+1+2+3", "--crop takes WIDTHxHEIGHT+X+Y"},
        {"x116+1+2", "--crop takes WIDTHxHEIGHT+X+Y"},
        {"", "--crop needs a value"},
    };
    for (const auto& c : cases) {
        const auto r = Cli({"convert", Path("blocks.png"), older, "--crop=" + c.crop});
        EXPECT_EQ(r.exitStatus, 64) << c.crop;
        EXPECT_TRUE(r.err.starts_with("zedovude-cli: ")) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(Slurp(older), "the older file") << c.crop;
    }
    const auto gravity = Cli({"convert", Path("blocks.png"), older, "--gravity", "middle"});
    EXPECT_EQ(gravity.exitStatus, 64);
    EXPECT_NE(gravity.err.find("'middle'"), std::string::npos) << gravity.err;
    EXPECT_EQ(Cli({"convert", Path("blocks.png"), older, "--crop"}).exitStatus, 64);
}

TEST_F(ConvertCrop, CoverKeepsTheFaceOfAPortrait) {
    // A pale blue 300 x 600 portrait, a face in its upper sixth: the middle
    // holds nothing but sky, the attention crop the face's dark eyes.
    const std::string portrait = Path("portrait.png");
    Magick({"-size", "300x600", "xc:#A8C8E8", "-fill", "#E2B696", "-draw", "ellipse 150,100 60,75 0,360", "-fill",
            "#202020", "-draw", "circle 125,85 125,95", "-draw", "circle 175,85 175,95", "-fill", "#A04040", "-draw",
            "rectangle 130,135 170,145", portrait});
    const auto dark = [](const LogoCodes& codes) { return std::count(codes.begin(), codes.end(), 3); };
    const LogoCodes centre = Converted("portrait.png", {"--fit", "cover", "--gravity", "center"});
    const LogoCodes attention = Converted("portrait.png", {"--fit", "cover"});
    EXPECT_EQ(dark(centre), 0);
    EXPECT_GT(dark(attention), 20);
    EXPECT_EQ(Converted("portrait.png", {"--fit", "cover", "--gravity", "attention"}), attention);
}

TEST_F(ConvertCrop, AutoToneStretchesADullPicture) {
    // A ramp from 40 % to 60 % grey: all dark grey as it is; stretched, black
    // at the left, white at the right, and brightness still lifts it.
    Magick({"-size", "232x400", "gradient:#666666-#999999", "-rotate", "-90", Path("dull.png")});
    const LogoCodes plain = Converted("dull.png", {});
    EXPECT_EQ(std::set<std::uint8_t>(plain.begin(), plain.end()), std::set<std::uint8_t>{2});
    const LogoCodes toned = Converted("dull.png", {"--auto-tone"});
    EXPECT_EQ(std::set<std::uint8_t>(toned.begin(), toned.end()), (std::set<std::uint8_t>{0, 1, 2, 3}));
    for (int y = 0; y < kLogoHeight; ++y) {
        EXPECT_EQ(CodeAt(toned, 0, y), 3);
        EXPECT_EQ(CodeAt(toned, 99, y), 0);
        for (int x = 1; x < kLogoWidth; ++x)
            ASSERT_LE(CodeAt(toned, x, y), CodeAt(toned, x - 1, y)) << x << ',' << y;
    }
    const LogoCodes brighter = Converted("dull.png", {"--auto-tone", "--brightness", "50"});
    EXPECT_GT(std::count(brighter.begin(), brighter.end(), 0), std::count(toned.begin(), toned.end(), 0) + 300);
}

}  // namespace
