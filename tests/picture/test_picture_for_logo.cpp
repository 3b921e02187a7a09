// Reading a picture to make a logo of it, through the real decoders: the
// size as shown (the header's, turned by the EXIF orientation, never the
// reduced decoding's), drawing or photograph by the conversion's one rule on
// what the decoders give, and the reader's refusals and damage carried
// through. The pictures come from ImageMagick.
#include "picture/picture_for_logo.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// ImageMagick's arguments, then the file made (in the format `format` names
// when given).
// The bytes read as standard input is: from a pipe (they fit its buffer).
PictureForLogo FromPipe(const std::string& bytes, const std::string& name) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends[1]);
    PictureForLogo read = ReadPictureStreamForLogo(ends[0], name);
    ::close(ends[0]);
    return read;
}

fs::path Made(const TempDir& dir, const std::string& name, std::vector<std::string> magick,
              const std::string& format = {}) {
    magick.insert(magick.begin(), "/usr/bin/convert");
    magick.push_back(format + (dir / name).string());
    const CommandResult made = RunCommand(magick);
    EXPECT_EQ(made.exitStatus, 0) << made.err;
    return dir / name;
}

TEST(PictureForLogo, SizeIsThePicturesAsShown) {
    const TempDir dir;
    struct Case {
        std::string name;
        std::vector<std::string> magick;
        int orientation;  // an EXIF orientation to add, 0 none
        int width, height;
    } cases[] = {
        {"upright.png", {"-size", "300x200", "plasma:"}, 0, 300, 200},
        // Stored 300 x 200, shown a quarter turned.
        {"turned.jpg", {"-size", "300x200", "plasma:"}, 6, 200, 300},
        // Decoded at a quarter, or at 2048 pixels across.
        {"large.jpg", {"-size", "1600x928", "gradient:white-navy"}, 0, 1600, 928},
        {"large.png", {"-size", "3000x1000", "gradient:white-navy"}, 0, 3000, 1000},
        {"turned-large.jpg", {"-size", "1600x928", "gradient:white-navy"}, 8, 928, 1600},
    };
    for (const auto& c : cases) {
        const fs::path file = Made(dir, c.name, c.magick);
        if (c.orientation != 0)
            AddExifOrientation(file, c.orientation);
        const PictureForLogo read = ReadPictureForLogo(file.string());
        ASSERT_TRUE(read.picture) << c.name << ": " << read.error.source;
        EXPECT_EQ(read.picture->Width(), c.width) << c.name;
        EXPECT_EQ(read.picture->Height(), c.height) << c.name;
        // The colours shown keep the picture's shape.
        const RgbaPicture& colours = *read.picture->Colours();
        EXPECT_NEAR(double(colours.width) / colours.height, double(c.width) / c.height, 0.01) << c.name;
    }
}

TEST(PictureForLogo, DrawingOrPhotographByTheConversionsRule) {
    // A logo drawn in the four greys, enlarged three times and saved in
    // several formats (a JPEG of some eighty colours among them), against a
    // picture of three flat colours and a photograph, none of the logo's
    // greys: the colours' number tells nothing.
    const TempDir dir;
    const std::vector<std::string> drawing = {
        "-size",  "100x58",  "xc:white", "+antialias",        "-fill", "black",   "-draw", "rectangle 4,4 30,53",
        "-fill",  "#808080", "-draw",    "circle 55,29 55,8", "-fill", "#C0C0C0", "-draw", "rectangle 72,6 95,30",
        "-scale", "300%"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = drawing;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    struct Case {
        std::string name;
        std::vector<std::string> magick;
        PictureKind kind;
    } cases[] = {
        {"drawing.png", drawing, PictureKind::Drawing},
        {"drawing.gif", drawing, PictureKind::Drawing},
        {"drawing.jpg", with({"-type", "TrueColor", "-sampling-factor", "1x1", "-quality", "85"}),
         PictureKind::Drawing},
        {"cartoon.png",
         {"-size", "240x160", "xc:red", "+antialias", "-fill", "blue", "-draw", "rectangle 20,20 120,140", "-fill",
          "yellow", "-draw", "circle 180,80 180,40"},
         PictureKind::Photograph},
        {"photo.jpg", {"-seed", "5", "-size", "320x200", "plasma:"}, PictureKind::Photograph},
    };
    for (const auto& c : cases) {
        PictureForLogo read = ReadPictureForLogo(Made(dir, c.name, c.magick).string());
        ASSERT_TRUE(read.picture) << c.name << ": " << read.error.source;
        EXPECT_EQ(read.picture->Kind(), c.kind) << c.name;
        // The automatic dither takes it as the same kind.
        const auto converted = [&](Dither dither) {
            ConvertRequest request;
            request.settings.dither = dither;
            return read.picture->Convert(request).codes;
        };
        EXPECT_EQ(converted(Dither::Auto),
                  converted(c.kind == PictureKind::Drawing ? Dither::None : Dither::FloydSteinberg))
            << c.name;
    }
}

TEST(PictureForLogo, RefusalsAndDamageComeThrough) {
    const TempDir dir;
    const PictureForLogo words = FromPipe("just some words\n", "words.png");
    EXPECT_FALSE(words.picture);
    EXPECT_EQ(words.problem, PictureProblem::NotAPicture);
    ASSERT_FALSE(words.error.values.empty());
    EXPECT_EQ(words.error.values.front(), "words.png");
    // A BMP cut after half its rows (stored bottom row first).
    const fs::path whole = Made(dir, "whole.bmp", {"-size", "200x116", "xc:black", "-type", "TrueColor"}, "BMP3:");
    std::vector<std::uint8_t> bytes = ReadBytes(whole);
    bytes.resize(54 + 600 * 58);
    const PictureForLogo cut = FromPipe(std::string(bytes.begin(), bytes.end()), "cut.bmp");
    ASSERT_TRUE(cut.picture) << cut.error.source;
    ASSERT_TRUE(cut.damage);
    EXPECT_EQ(cut.damage->percentRead, 50);
    EXPECT_TRUE(cut.damage->fromBottom);
    EXPECT_EQ(cut.picture->Width(), 200);
    EXPECT_EQ(cut.picture->Height(), 116);
}

}  // namespace
