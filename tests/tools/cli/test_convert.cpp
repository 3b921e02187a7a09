// zedovude-cli convert, run as a user runs it, on pictures that ImageMagick
// writes at test time: every format, by any name, a drawing that must come back exact,
// files that are no picture, the size refusal, and the atomic write. The
// results are read back by ImageMagick, not by the code under test.
#include "logo/logo.hpp"
#include "logo/logo_codes.hpp"
#include "tests/support/base64.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"
#include "tests/support/unprivileged.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>

#include <sys/stat.h>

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
    for (std::size_t i = 0; i < codes.size() && i < picture.pixels.size(); ++i) {
        EXPECT_TRUE(IsLogoColour(picture.pixels[i])) << std::hex << picture.pixels[i];
        codes[i] = LogoColourCode(picture.pixels[i]);
    }
    return codes;
}

double ShareAlike(const LogoCodes& a, const LogoCodes& b) {
    int same = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        same += a[i] == b[i] ? 1 : 0;
    return same / static_cast<double>(a.size());
}

// A logo drawn in the four greys without smoothing: bars, a disc, a
// diagonal line.
class Drawing : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        Magick({"-size",
                "100x58",
                "xc:white",
                "+antialias",
                "-fill",
                "black",
                "-draw",
                "rectangle 4,4 30,53",
                "-fill",
                "#808080",
                "-draw",
                "circle 55,29 55,8",
                "-fill",
                "#C0C0C0",
                "-draw",
                "rectangle 72,6 95,30",
                "-stroke",
                "black",
                "-draw",
                "line 70,40 98,52",
                "-stroke",
                "#C0C0C0",
                "-draw",
                "line 40,52 70,50",
                (*dir_ / "drawing.png").string()});
        codes_ = CodesOfFile(*dir_ / "drawing.png");
    }
    static void TearDownTestSuite() { delete dir_; }

    // The drawing enlarged `scale` times and written with the options as `name`.
    static fs::path Enlarged(const std::string& name, int scale, const std::vector<std::string>& options) {
        std::vector<std::string> args{(*dir_ / "drawing.png").string(), "-scale", std::to_string(scale * 100) + "%"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(name.find(':') == std::string::npos
                           ? (*dir_ / name).string()
                           : name.substr(0, name.find(':') + 1) + (*dir_ / name.substr(name.find(':') + 1)).string());
        Magick(args);
        return *dir_ / name.substr(name.find(':') + 1);
    }

    static inline TempDir* dir_ = nullptr;
    static inline LogoCodes codes_{};
    TempDir out_;
};

TEST_F(Drawing, EveryFormatComesBackAsTheDrawing) {
    struct Case {
        std::string file;
        int scale;
        std::vector<std::string> options;
        double share;         // of pixels that must come back right
        int orientation = 0;  // an EXIF orientation to add, 0 none
    } cases[] = {
        {.file = "rgb.png", .scale = 3, .options = {"-type", "TrueColor"}, .share = 1},
        {.file = "PNG48:deep.png", .scale = 3, .options = {"-depth", "16"}, .share = 1},
        {.file = "grey.png", .scale = 2, .options = {"-colorspace", "Gray", "-define", "png:color-type=0"}, .share = 1},
        {.file = "grey16.png", .scale = 2, .options = {"-colorspace", "Gray", "-depth", "16"}, .share = 1},
        {.file = "PNG8:palette.png", .scale = 4, .options = {}, .share = 1},
        {.file = "PNG32:alpha.png", .scale = 3, .options = {"-transparent", "white"}, .share = 1},
        {.file = "drawing.gif", .scale = 3, .options = {}, .share = 1},
        {.file = "BMP3:true.bmp", .scale = 2, .options = {"-type", "TrueColor"}, .share = 1},
        {.file = "BMP3:palette.bmp", .scale = 5, .options = {"-type", "Palette"}, .share = 1},
        {.file = "lossless.webp", .scale = 3, .options = {"-define", "webp:lossless=true"}, .share = 1},
        {.file = "lossy.webp", .scale = 4, .options = {"-quality", "90"}, .share = 0.98},
        {.file = "drawing.tif", .scale = 3, .options = {}, .share = 1},
        {.file = "deep.tif", .scale = 3, .options = {"-depth", "16"}, .share = 1},
        {.file = "rgb.jpg", .scale = 3, .options = {"-type", "TrueColor", "-quality", "92"}, .share = 0.98},
        {.file = "grey.jpg", .scale = 3, .options = {"-colorspace", "Gray", "-quality", "92"}, .share = 0.98},
        {.file = "cmyk.jpg", .scale = 3, .options = {"-colorspace", "CMYK", "-quality", "92"}, .share = 0.98},
        // Decoded at a quarter of its size by the JPEG decoder itself.
        {.file = "large.jpg", .scale = 8, .options = {"-quality", "92"}, .share = 0.98},
        // Stored on its side with an EXIF orientation (6: turn clockwise) that
        // sets it upright.
        {.file = "turned.jpg",
         .scale = 3,
         .options = {"-rotate", "-90", "-quality", "92"},
         .share = 0.98,
         .orientation = 6},
    };
    for (const auto& c : cases) {
        const fs::path picture = Enlarged(c.file, c.scale, c.options);
        if (c.orientation != 0)
            AddExifOrientation(picture, c.orientation);
        const fs::path out = out_ / (picture.filename().string() + ".bmp");
        const auto r = Cli({"convert", picture.string(), out.string()});
        ASSERT_EQ(r.exitStatus, 0) << c.file << ": " << r.err;
        const double share = ShareAlike(CodesOfFile(out), codes_);
        if (c.share == 1) {
            EXPECT_EQ(CodesOfFile(out), codes_) << c.file << " share " << share;
        }
        EXPECT_GE(share, c.share) << c.file;
        const auto check = Cli({"check", out.string()});
        EXPECT_EQ(check.exitStatus, 0) << c.file << ": " << check.out;
    }
}

// Every format the installed image readers know (Qt's own and its plugins'),
// as ImageMagick writes it (a cursor and an icon set are made from its icon
// and its PNG, a TGA comes from netpbm), is told from its bytes whatever it
// is called: read alike by
// its name, by a name that says nothing and from a pipe. A picture of one
// bit a pixel holds the drawing with its greys made white first.
TEST_F(Drawing, EveryInstalledFormatIsReadWhateverItsName) {
    const fs::path bilevel = Enlarged("bilevel.png", 1, {"-threshold", "50%"});
    const LogoCodes bilevelCodes = CodesOfFile(bilevel);
    const auto fromIcon = [&](const std::string& name) {
        std::vector<std::uint8_t> icon = ReadBytes(Enlarged("for-cursor.ico", 2, {}));
        icon[2] = 2;  // the one field that tells a cursor from an icon
        WriteBytes(*dir_ / name, icon);
        return *dir_ / name;
    };
    const auto fromPng = [&](const std::string& name) {
        const std::vector<std::uint8_t> png = ReadBytes(Enlarged("for-icns.png", 2, {}));
        const auto big = [](std::size_t v) {
            return std::vector<std::uint8_t>{std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                                             std::uint8_t(v)};
        };
        std::vector<std::uint8_t> icns{'i', 'c', 'n', 's'};
        for (const auto& part :
             {big(16 + png.size()), std::vector<std::uint8_t>{'i', 'c', '0', '7'}, big(8 + png.size()), png})
            icns.insert(icns.end(), part.begin(), part.end());
        WriteBytes(*dir_ / name, icns);
        return *dir_ / name;
    };
    const auto netpbm = [&](const std::string& name, const std::string& encoder) {
        const fs::path png = Enlarged("for-netpbm.png", 3, {});
        const auto r = RunCommand(
            {"/bin/sh", "-c", "pngtopnm '" + png.string() + "' | " + encoder + " > '" + (*dir_ / name).string() + "'"});
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return *dir_ / name;
    };
    struct Case {
        std::string file;
        std::function<fs::path()> make;
        bool bilevel = false;
        double share = 1;  // of pixels that must come back right
    } cases[] = {
        {"drawing.bmp", [&] { return Enlarged("BMP3:drawing.bmp", 2, {}); }},
        {"drawing.cur", [&] { return fromIcon("drawing.cur"); }},
        {"drawing.gif", [&] { return Enlarged("drawing.gif", 2, {}); }},
        {"drawing.icns", [&] { return fromPng("drawing.icns"); }},
        {"drawing.ico", [&] { return Enlarged("drawing.ico", 2, {}); }},
        {"drawing.jpg",
         [&] {
             return Enlarged("drawing.jpg", 3, {"-quality", "92"});
         },
         false, 0.98},
        {"drawing.mng", [&] { return Enlarged("drawing.mng", 2, {}); }},
        {"drawing.pbm",
         [&] {
             return Enlarged("drawing.pbm", 2, {"-threshold", "50%"});
         },
         true},
        {"drawing.pgm",
         [&] {
             return Enlarged("drawing.pgm", 2, {"-colorspace", "Gray"});
         }},
        {"drawing.png", [&] { return Enlarged("drawing.png", 2, {}); }},
        {"drawing.ppm", [&] { return Enlarged("drawing.ppm", 2, {}); }},
        // Written by netpbm: ImageMagick 6 stores a TGA's rows top row first
        // while its header says bottom row first (Qt and netpbm read such a
        // file upside down, as its header says).
        {"drawing.tga", [&] { return netpbm("drawing.tga", "ppmtotga -rgb -norle"); }},
        {"drawing.tif", [&] { return Enlarged("drawing.tif", 2, {}); }},
        {"drawing.wbmp",
         [&] {
             return Enlarged("drawing.wbmp", 2, {"-threshold", "50%"});
         },
         true},
        {"drawing.webp",
         [&] {
             return Enlarged("drawing.webp", 2, {"-define", "webp:lossless=true"});
         }},
        {"drawing.xbm",
         [&] {
             return Enlarged("drawing.xbm", 2, {"-threshold", "50%"});
         },
         true},
        {"drawing.xpm", [&] { return Enlarged("drawing.xpm", 2, {}); }},
    };
    for (const auto& c : cases) {
        const fs::path picture = c.make();
        const fs::path nameless = out_ / "picture";
        fs::copy_file(picture, nameless, fs::copy_options::overwrite_existing);
        const fs::path out = out_ / "logo.bmp";
        const std::vector<std::pair<std::string, std::vector<std::string>>> ways = {
            {"by its name", {ZEDOVUDE_CLI, "convert", picture.string(), out.string()}},
            {"by a name that says nothing", {ZEDOVUDE_CLI, "convert", nameless.string(), out.string()}},
            {"from a pipe",
             {"/bin/sh", "-c",
              "cat '" + picture.string() + "' | '" + ZEDOVUDE_CLI + "' convert - '" + out.string() + "'"}},
        };
        for (const auto& [way, argv] : ways) {
            fs::remove(out);
            const auto r = RunCommand(argv);
            ASSERT_EQ(r.exitStatus, 0) << c.file << " " << way << ": " << r.err;
            const LogoCodes& expected = c.bilevel ? bilevelCodes : codes_;
            const double share = ShareAlike(CodesOfFile(out), expected);
            EXPECT_GE(share, c.share) << c.file << " " << way;
        }
    }
}

TEST_F(Drawing, SvgIsRenderedSharp) {
    // The same kind of drawing as rectangles on a 100 x 58 canvas, rendered
    // by the SVG reader at four times that.
    const fs::path svg = out_ / "drawing.svg";
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="58" viewBox="0 0 100 58">
  <rect width="100" height="58" fill="#ffffff"/>
  <rect x="5" y="4" width="20" height="50" fill="#000000"/>
  <rect x="30" y="10" width="30" height="20" fill="#808080"/>
  <rect x="70" y="30" width="25" height="25" fill="#c0c0c0"/>
  <text x="30" y="50" font-size="4" fill="#c0c0c0">.</text>
</svg>)";
    LogoCodes expected{};
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            expected[static_cast<std::size_t>(y * kLogoWidth + x)] = (x >= 5 && x < 25 && y >= 4 && y < 54)     ? 3
                                                                     : (x >= 30 && x < 60 && y >= 10 && y < 30) ? 2
                                                                     : (x >= 70 && x < 95 && y >= 30 && y < 55) ? 1
                                                                                                                : 0;
    const auto r = Cli({"convert", svg.string(), (out_ / "svg.bmp").string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_GE(ShareAlike(CodesOfFile(out_ / "svg.bmp"), expected), 0.995);
}

TEST_F(Drawing, OptionsReachTheConversion) {
    // Invert swaps the greys; cover and stretch of a drawing already the
    // logo's shape change nothing.
    const fs::path picture = Enlarged("options.png", 2, {});
    LogoCodes inverted = codes_;
    for (auto& code : inverted)
        code = static_cast<std::uint8_t>(3 - code);
    struct Case {
        std::vector<std::string> options;
        LogoCodes expected;
    } cases[] = {
        {.options = {"--invert"}, .expected = inverted},
        {.options = {"--fit", "cover", "--dither", "none"}, .expected = codes_},
        {.options = {"--fit=stretch", "--dither=ordered", "--brightness", "0", "--contrast=0"}, .expected = codes_},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"convert", picture.string(), (out_ / "out.bmp").string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = Cli(args);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(CodesOfFile(out_ / "out.bmp"), c.expected) << c.options.front();
    }
    // Full brightness lifts black to mid-grey (dark grey) and the rest to white.
    LogoCodes lifted{};
    for (std::size_t i = 0; i < lifted.size(); ++i)
        lifted[i] = codes_[i] == 3 ? 2 : 0;
    ASSERT_EQ(Cli({"convert", picture.string(), (out_ / "out.bmp").string(), "--brightness", "100"}).exitStatus, 0);
    EXPECT_EQ(CodesOfFile(out_ / "out.bmp"), lifted);
}

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::string BigEndian(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string LittleEndian(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += char(v >> (8 * i));
    return s;
}

// A PNG that is only its header: 20000 x 20000 RGB, an empty data chunk,
// the end.
std::string HugePngHeader() {
    const std::string ihdr = "IHDR" + BigEndian(20000) + BigEndian(20000) + std::string{8, 2, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + ihdr + BigEndian(Crc32(ihdr)) + BigEndian(0) + "IDAT" +
           BigEndian(Crc32("IDAT")) + BigEndian(0) + "IEND" + BigEndian(Crc32("IEND"));
}

// A BMP that is only its headers: 12000 x 9000 at 24 bits, no pixels.
std::string HugeBmpHeader() {
    const std::string info = LittleEndian(40, 4) + LittleEndian(12000, 4) + LittleEndian(9000, 4) + LittleEndian(1, 2) +
                             LittleEndian(24, 2) + std::string(24, '\0');
    return "BM" + LittleEndian(54, 4) + LittleEndian(0, 4) + LittleEndian(54, 4) + info;
}

// A BMP of 10000 x 10000 whose pixels are said to start past the end of its
// file, a hundred bytes after its headers: top-down at 24 bits, or
// run-length coded at 8 bits.
std::string FarPixelsBmp(bool runLength) {
    const std::uint32_t height = runLength ? 10000 : static_cast<std::uint32_t>(-10000);
    const std::string info = LittleEndian(40, 4) + LittleEndian(10000, 4) + LittleEndian(height, 4) +
                             LittleEndian(1, 2) + LittleEndian(runLength ? 8 : 24, 2) +
                             LittleEndian(runLength ? 1 : 0, 4) + std::string(20, '\0');
    return "BM" + LittleEndian(154, 4) + LittleEndian(0, 4) + LittleEndian(65398, 4) + info + std::string(100, 'x');
}

class ConvertFiles : public testing::Test {
protected:
    fs::path Save(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }

    TempDir dir_;
};

TEST_F(ConvertFiles, WhatIsNoPictureIsRefusedAndLosesNothing) {
    fs::create_directory(dir_ / "folder.png");
    struct Case {
        fs::path picture;
        std::string says;
    } cases[] = {
        {.picture = dir_ / "missing.png", .says = "No such file or directory"},
        {.picture = Save("empty.png", ""), .says = "the file is empty"},
        {.picture = dir_ / "folder.png", .says = "is a folder"},
        {.picture = Save("text.png", "just some words\n"), .says = "Unsupported image format"},
        // Its first chunk declares 2 GB.
        {.picture = Save("corrupt.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x')),
         .says = "The picture is damaged: the file ends before the picture does"},
        // Past what is decoded even reduced: refused from its header.
        {.picture = Save("huge.png", HugePngHeader()), .says = "declares 20000 x 20000 pixels"},
        // Its data could not hold a single row: refused before decoding.
        {.picture = Save("huge.bmp", HugeBmpHeader()),
         .says = "The picture is damaged: only the bottom 0 % could be read."},
        {.picture = Save("far.bmp", FarPixelsBmp(false)),
         .says = "The picture is damaged: only the top 0 % could be read."},
        {.picture = Save("far-rle.bmp", FarPixelsBmp(true)),
         .says = "The picture is damaged: only the bottom 0 % could be read."},
    };
    const fs::path out = Save("older.bmp", "the older file");
    for (const auto& c : cases) {
        const auto r = Cli({"convert", c.picture.string(), out.string()});
        EXPECT_EQ(r.exitStatus, 2) << c.picture;
        EXPECT_TRUE(r.err.starts_with("zedovude-cli: " + c.picture.string() + ": ")) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(Slurp(out) == "the older file") << "OUT is untouched";
    }
}

// An 8-bit run-length BMP of width x height whose data ends the bitmap at
// once: its size is declared, yet nothing says it is damaged before it is
// decoded.
std::string EmptyRle8Bmp(std::uint32_t width, std::uint32_t height) {
    const std::string info = LittleEndian(40, 4) + LittleEndian(width, 4) + LittleEndian(height, 4) +
                             LittleEndian(1, 2) + LittleEndian(8, 2) + LittleEndian(1, 4) + LittleEndian(2, 4) +
                             std::string(8, '\0') + LittleEndian(2, 4) + LittleEndian(0, 4);
    const std::string table = LittleEndian(0, 4) + LittleEndian(0xffffff, 4);
    const std::string data{0, 1};  // end of bitmap
    const std::uint32_t offset = 14 + 40 + 8;
    return "BM" + LittleEndian(offset + 2, 4) + LittleEndian(0, 4) + LittleEndian(offset, 4) + info + table + data;
}

// A PNG header with no data: width x height, 16-bit RGBA.
std::string DeepPngHeader(std::uint32_t width, std::uint32_t height) {
    const std::string ihdr = "IHDR" + BigEndian(width) + BigEndian(height) + std::string{16, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + ihdr + BigEndian(Crc32(ihdr)) + BigEndian(0) + "IDAT" +
           BigEndian(Crc32("IDAT")) + BigEndian(0) + "IEND" + BigEndian(Crc32("IEND"));
}

std::string SvgWithImage(const std::string& href) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="58">
  <rect width="50" height="58"/><image xlink:href=")" +
           href + R"(" width="50" height="58"/></svg>)";
}

// Each is refused with its reason in bounded time (a hang or a crash shows
// as exit 124 or a signal), and OUT stays as it was.
TEST_F(ConvertFiles, HostilePicturesAreRefusedInBoundedTime) {
    ASSERT_EQ(::mkfifo((dir_ / "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir_ / "pipe.svg").c_str(), 0600), 0);
    Save("a.svg", SvgWithImage("b.svg"));
    Save("b.svg", SvgWithImage("a.svg"));
    Save("unreadable.png", "\x89PNG");
    ::chmod((dir_ / "unreadable.png").c_str(), 0);
    // 100 MB of comment packed into about 100 KB.
    const auto packed =
        RunCommand({"/bin/sh", "-c",
                    "{ printf '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><!--'; "
                    "head -c 100000000 /dev/zero | tr '\\0' ' '; printf '--></svg>'; } | gzip -1 > '" +
                        (dir_ / "bomb.svgz").string() + "'"});
    ASSERT_EQ(packed.exitStatus, 0) << packed.err;
    struct Case {
        fs::path picture;
        std::string says;
        bool asNobody = false;  // root reads anything
    } cases[] = {
        {.picture = Save("self.svg", SvgWithImage("self.svg")), .says = "refers to another file (\"self.svg\")"},
        {.picture = dir_ / "a.svg", .says = "refers to another file (\"b.svg\")"},
        {.picture = Save("to-pipe.svg", SvgWithImage((dir_ / "pipe.svg").string())), .says = "refers to another file"},
        {.picture = Save("nested.svg", SvgWithImage("data:image/svg+xml;base64," + Base64(SvgWithImage("nested.svg")))),
         .says = "refers to another file (\"nested.svg\")"},
        {.picture = dir_ / "bomb.svgz", .says = "unpacks to more than 32 MB"},
        {.picture = dir_ / "pipe.png", .says = "is not a regular file"},
        {.picture = Save("tiny.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e-30" height="1e-30"/>)"),
         .says = "has no usable size"},
        {.picture = Save("deep.png", DeepPngHeader(10000, 10000)), .says = "10000 x 10000 pixels at 16 bits a sample"},
        // One column past 100 million pixels, at 8 bits a pixel.
        {.picture = Save("wide.bmp", EmptyRle8Bmp(10001, 10000)),
         .says = "declares 10001 x 10000 pixels; this format is decoded whole, and at most 100 million pixels"},
        {.picture = dir_ / "unreadable.png", .says = "Permission denied", .asNobody = true},
    };
    const fs::path out = Save("older.bmp", "the older file");
    for (const auto& c : cases) {
        std::vector<std::string> argv{"/usr/bin/timeout", "60"};
        if (c.asNobody && ::geteuid() == 0)
            argv.insert(argv.end(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        argv.insert(argv.end(), {ZEDOVUDE_CLI, "convert", c.picture.string(), out.string()});
        const auto r = RunCommand(argv);
        EXPECT_EQ(r.exitStatus, 2) << c.picture << ": " << r.err;
        EXPECT_TRUE(r.err.starts_with("zedovude-cli: " + c.picture.string() + ": ")) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(Slurp(out) == "the older file") << "OUT is untouched";
    }
}

// A truncated picture decodes in Qt without an error; the part that was
// never read must not become a logo. The oracle is the file's own layout: a
// BMP's rows are whole in the bytes kept, a noise picture's rows take about
// equal shares of its bytes.
TEST_F(ConvertFiles, DamagedPicturesSayHowMuchWasRead) {
    Magick({"-size", "300x200", "xc:", "+noise", "Random", "-type", "TrueColor", (dir_ / "noise.png").string()});
    Magick({(dir_ / "noise.png").string(), "BMP3:" + (dir_ / "up.bmp").string()});
    Magick({(dir_ / "noise.png").string(), "-quality", "90", (dir_ / "noise.jpg").string()});
    Magick({(dir_ / "noise.png").string(), "-colors", "64", (dir_ / "noise.gif").string()});
    const auto tga = RunCommand({"/bin/sh", "-c",
                                 "pngtopnm '" + (dir_ / "noise.png").string() + "' | ppmtotga -rgb -norle > '" +
                                     (dir_ / "noise.tga").string() + "'"});
    ASSERT_EQ(tga.exitStatus, 0) << tga.err;
    // The same BMP stored top row first: the rows reversed, the height negative.
    Magick({(dir_ / "noise.png").string(), "-flip", "BMP3:" + (dir_ / "down.bmp").string()});
    std::vector<std::uint8_t> down = ReadBytes(dir_ / "down.bmp");
    const std::uint32_t negative = 0u - 200u;
    for (int i = 0; i < 4; ++i)
        down[22 + i] = static_cast<std::uint8_t>(negative >> (8 * i));
    WriteBytes(dir_ / "down.bmp", down);
    const auto cut = [&](const std::string& name, double share) {
        std::vector<std::uint8_t> bytes = ReadBytes(dir_ / name);
        bytes.resize(static_cast<std::size_t>(bytes.size() * share));
        const fs::path cut = dir_ / ("cut-" + std::to_string(bytes.size()) + "-" + name);
        WriteBytes(cut, bytes);
        return cut;
    };
    const auto bmpRows = [](std::size_t kept) { return int((kept - 54) / 900 * 100 / 200); };
    const std::size_t bmpSize = 54 + 900 * 200;
    const auto tgaRows = [](std::size_t kept) { return int((kept - 18) / 900 * 100 / 200); };
    const std::size_t tgaSize = 18 + 900 * 200;
    struct Case {
        fs::path picture;
        std::string end;  // "top" or "bottom"
        int low, high;    // the percentage expected
    } cases[] = {
        {cut("up.bmp", 0.4), "bottom", bmpRows(bmpSize * 4 / 10), bmpRows(bmpSize * 4 / 10)},
        {cut("down.bmp", 0.7), "top", bmpRows(bmpSize * 7 / 10), bmpRows(bmpSize * 7 / 10)},
        {cut("up.bmp", 0.9995), "bottom", 99, 99},
        {cut("noise.jpg", 0.4), "top", 30, 40},
        {cut("noise.gif", 0.5), "top", 40, 50},
        // Stored bottom row first, 900 bytes a row after 18 of header.
        {cut("noise.tga", 0.6), "bottom", tgaRows(tgaSize * 6 / 10), tgaRows(tgaSize * 6 / 10)},
    };
    const fs::path out = Save("older.bmp", "the older file");
    for (const auto& c : cases) {
        std::string first;
        for (const char* perturb : {"MALLOC_PERTURB_=85", "MALLOC_PERTURB_=170"}) {
            const auto r = RunCommand(
                {"/usr/bin/timeout", "60", ZEDOVUDE_CLI, "convert", c.picture.string(), out.string()}, {perturb});
            EXPECT_EQ(r.exitStatus, 2) << c.picture << ": " << r.err;
            const std::string prefix =
                "zedovude-cli: " + c.picture.string() + ": The picture is damaged: only the " + c.end + " ";
            ASSERT_TRUE(r.err.starts_with(prefix)) << r.err;
            const int percent = std::stoi(r.err.substr(prefix.size()));
            EXPECT_GE(percent, c.low) << r.err;
            EXPECT_LE(percent, c.high) << r.err;
            EXPECT_TRUE(r.err.ends_with(" % could be read.\n")) << r.err;
            if (first.empty())
                first = r.err;
            EXPECT_EQ(r.err, first) << "the same whatever memory held";
        }
        EXPECT_TRUE(Slurp(out) == "the older file") << "OUT is untouched";
    }
    // The whole pictures convert.
    for (const char* name : {"up.bmp", "down.bmp", "noise.jpg", "noise.gif", "noise.tga"})
        EXPECT_EQ(Cli({"convert", (dir_ / name).string(), out.string()}).exitStatus, 0) << name;
}

// Limits apply to what is decoded, not to what a header declares: a current
// phone camera's photograph and a large SVG convert.
TEST_F(ConvertFiles, LargePicturesThatDecodeReducedConvert) {
    const auto made = RunCommand(
        {"/bin/sh", "-c", "ppmmake rgb:80/90/a0 12000 9000 | pnmtojpeg > '" + (dir_ / "camera.jpg").string() + "'"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    const fs::path svg = Save("poster.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">
  <rect width="20000" height="20000" fill="#fff"/><rect width="10000" height="20000"/></svg>)");
    for (const fs::path& picture : {dir_ / "camera.jpg", svg}) {
        const auto r = Cli({"convert", picture.string(), (dir_ / "out.bmp").string()});
        EXPECT_EQ(r.exitStatus, 0) << picture << ": " << r.err;
        EXPECT_EQ(Cli({"check", (dir_ / "out.bmp").string()}).exitStatus, 0);
    }
}

// "-" is standard input (read whole, so formats that seek come from a pipe
// too) and standard output; both give the file's own result.
TEST_F(ConvertFiles, DashIsStandardInputAndOutput) {
    Magick({"-size", "120x80", "gradient:black-white", "-depth", "8", (dir_ / "in.png").string()});
    for (const char* format : {"tif", "webp", "png"}) {
        const fs::path picture = dir_ / (std::string("in.") + format);
        if (std::string(format) != "png")
            Magick({(dir_ / "in.png").string(), "-define", "webp:lossless=true", picture.string()});
        ASSERT_EQ(Cli({"convert", picture.string(), (dir_ / "from-file.bmp").string()}).exitStatus, 0);
        const std::string expected = Slurp(dir_ / "from-file.bmp");
        const fs::path out = dir_ / (std::string("piped-") + format + ".bmp");
        const auto r = RunCommand(
            {"/bin/sh", "-c",
             "cat '" + picture.string() + "' | '" + ZEDOVUDE_CLI + "' convert - - > '" + out.string() + "'"});
        EXPECT_EQ(r.exitStatus, 0) << format << ": " << r.err;
        EXPECT_TRUE(Slurp(out) == expected) << format;
    }
}

// The logo never replaces the picture it is made from, whatever the path
// that names it.
TEST_F(ConvertFiles, OutputThatIsThePictureItselfIsRefused) {
    const fs::path photo = dir_ / "photo.png";
    Magick({"-size", "120x80", "gradient:black-white", photo.string()});
    const std::string before = Slurp(photo);
    fs::create_symlink(photo, dir_ / "link.png");
    fs::create_hard_link(photo, dir_ / "hard.png");
    fs::create_directory(dir_ / "sub");
    for (const fs::path& out : {photo, dir_ / "link.png", dir_ / "hard.png", dir_ / "sub" / ".." / "photo.png"}) {
        const auto r = Cli({"convert", photo.string(), out.string()});
        EXPECT_EQ(r.exitStatus, 64) << out << ": " << r.err;
        EXPECT_TRUE(r.err.starts_with("zedovude-cli: " + out.string() + " is the picture being converted")) << r.err;
        EXPECT_EQ(Slurp(photo), before) << out;
    }
    // Through a link to the output, too.
    const auto r = Cli({"convert", (dir_ / "link.png").string(), photo.string()});
    EXPECT_EQ(r.exitStatus, 64) << r.err;
    EXPECT_EQ(Slurp(photo), before);
}

TEST_F(ConvertFiles, OutputThatCannotBeWrittenLeavesNothing) {
    Magick({"-size", "120x80", "gradient:black-white", (dir_ / "in.png").string()});
    const fs::path outDir = dir_ / "out";
    fs::create_directory(outDir);
    const fs::path older = outDir / "older.bmp";
    std::ofstream(older) << "the older file";
    struct Case {
        std::string name;
        std::vector<std::string> argv;  // before the CLI's own
        fs::path out;
    } cases[] = {
        {.name = "folder missing", .argv = {}, .out = outDir / "no-such-folder" / "logo.bmp"},
        {.name = "out is a folder", .argv = {}, .out = outDir},
        // A file size limit of 512 bytes stops the write half-way.
        {.name = "disk full", .argv = {"/bin/sh", "-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" \"$@\""}, .out = older},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = c.argv;
        for (const std::string& a :
             {std::string(ZEDOVUDE_CLI), std::string("convert"), (dir_ / "in.png").string(), c.out.string()})
            argv.push_back(a);
        const auto r = RunCommand(argv);
        EXPECT_EQ(r.exitStatus, 6) << c.name << ": " << r.err;
        EXPECT_TRUE(r.err.starts_with("zedovude-cli: ")) << r.err;
        EXPECT_NE(r.err.find(c.out.string()), std::string::npos) << r.err;
        std::set<fs::path> left;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.Path()))
            left.insert(entry.path());
        EXPECT_EQ(left, (std::set<fs::path>{dir_ / "in.png", outDir, older})) << c.name;
        EXPECT_EQ(Slurp(older), "the older file") << c.name;
    }
    // And replaced whole when it can.
    ASSERT_EQ(Cli({"convert", (dir_ / "in.png").string(), older.string()}).exitStatus, 0);
    EXPECT_EQ(Cli({"check", older.string()}).exitStatus, 0);
}

// A logo file its user made read-only is kept, as cp keeps it: the output
// file's error, exit 6, the old bytes in place and nothing left beside
// them; made writable again, it is replaced. (As an ordinary user: root may
// write any file.)
TEST_F(ConvertFiles, ReadOnlyOutputIsKept) {
    Magick({"-size", "120x80", "gradient:black-white", (dir_ / "in.png").string()});
    const fs::path kept = Save("kept.bmp", "the user's own logo");
    ::chmod(kept.c_str(), 0444);
    const std::string said = RunUnprivileged(dir_.Path(), [&] {
        const auto refused = Cli({"convert", (dir_ / "in.png").string(), kept.string()});
        const std::string before = Slurp(kept);
        ::chmod(kept.c_str(), 0644);
        const auto replaced = Cli({"convert", (dir_ / "in.png").string(), kept.string()});
        return std::to_string(refused.exitStatus) + " " + refused.err + before + "\n" +
               std::to_string(replaced.exitStatus) + " " + replaced.err;
    });
    EXPECT_EQ(said, "6 zedovude-cli: " + kept.string() + ": Permission denied\nthe user's own logo\n0 ");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), {}), 2) << "nothing left beside them";
    EXPECT_EQ(Cli({"check", kept.string()}).exitStatus, 0);
}

double Linear(std::uint32_t channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The mean light of the logo's pixels.
double MeanLight(const LogoCodes& codes) {
    constexpr double kLight[] = {1.0, 0.527115, 0.215861, 0.0};
    double sum = 0;
    for (const auto code : codes)
        sum += kLight[code];
    return sum / static_cast<double>(codes.size());
}

TEST_F(ConvertFiles, EmbeddedColourProfileIsHonoured) {
    // A green in Adobe RGB, tagged with its profile. ImageMagick (LittleCMS)
    // converts it to sRGB for the expected light; read as if untagged, the
    // same numbers would be much lighter.
    const fs::path profiles = fs::path(ZEDOVUDE_SOURCE_DIR) / "tests/data/icc";
    const std::string adobe = (profiles / "compatibleWithAdobeRGB1998.icc").string();
    const std::string srgb = (profiles / "sRGB.icc").string();
    Magick({"-size", "300x174", "xc:rgb(100,200,100)", "-profile", adobe, (dir_ / "adobe.png").string()});
    Magick({(dir_ / "adobe.png").string(), "-quality", "95", (dir_ / "adobe.jpg").string()});
    Magick({(dir_ / "adobe.png").string(), "-profile", srgb, (dir_ / "srgb.png").string()});
    const std::uint32_t rgb = ReadReferencePicture(dir_ / "srgb.png").picture.pixels[0];
    const double expected = 0.2126 * Linear(rgb >> 16) + 0.7152 * Linear(rgb >> 8 & 0xFF) + 0.0722 * Linear(rgb & 0xFF);
    const double untagged = 0.2126 * Linear(100) + 0.7152 * Linear(200) + 0.0722 * Linear(100);
    ASSERT_GT(untagged - expected, 0.015);
    for (const char* name : {"adobe.png", "adobe.jpg"}) {
        const fs::path out = dir_ / "out.bmp";
        const auto r = Cli({"convert", (dir_ / name).string(), out.string(), "--dither", "floyd-steinberg"});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_NEAR(MeanLight(CodesOfFile(out)), expected, 0.006) << name;
    }
}

// The public BMP corpus: every good file converts, and the logo of a file
// with its own reference rendering (a PNG in the corpus) is the logo of that
// rendering. Every questionable or bad file converts or is refused, never more.
TEST(ConvertBmpSuite, GoodFilesAsTheirReferences) {
    const fs::path suite = ZEDOVUDE_BMPSUITE;
    const TempDir dir;
    int files = 0, compared = 0;
    for (const auto& entry : fs::directory_iterator(suite / "g")) {
        if (entry.path().extension() != ".bmp")
            continue;
        ++files;
        const std::string name = entry.path().stem().string();
        const auto ours = Cli({"convert", entry.path().string(), (dir / "ours.bmp").string(), "--dither", "none"});
        ASSERT_EQ(ours.exitStatus, 0) << name << ": " << ours.err;
        EXPECT_EQ(Cli({"check", (dir / "ours.bmp").string()}).exitStatus, 0) << name;
        const fs::path reference = suite / "reference" / (name + ".png");
        if (!fs::exists(reference))
            continue;
        ++compared;
        const auto theirs = Cli({"convert", reference.string(), (dir / "theirs.bmp").string(), "--dither", "none"});
        ASSERT_EQ(theirs.exitStatus, 0) << name << ": " << theirs.err;
        // 5-bit channels widen to 8 bits a shade differently in the corpus's
        // renderings; on its smooth ramps that moves a few columns across a
        // grey's border.
        const double share = name.starts_with("rgb16") ? 0.95 : 1.0;
        EXPECT_GE(ShareAlike(CodesOfFile(dir / "ours.bmp"), CodesOfFile(dir / "theirs.bmp")), share) << name;
    }
    EXPECT_GT(files, 20);
    EXPECT_GT(compared, 10);
}

TEST(ConvertBmpSuite, OddFilesConvertOrAreRefused) {
    const TempDir dir;
    const fs::path out = dir / "out.bmp";
    for (const char* folder : {"q", "x"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(ZEDOVUDE_BMPSUITE) / folder)) {
            fs::remove(out);
            const auto r = Cli({"convert", entry.path().string(), out.string()});
            if (r.exitStatus == 0) {
                EXPECT_EQ(Cli({"check", out.string()}).exitStatus, 0) << entry.path();
            } else {
                EXPECT_EQ(r.exitStatus, 2) << entry.path() << ": " << r.err;
                EXPECT_FALSE(fs::exists(out)) << entry.path();
                EXPECT_TRUE(r.err.starts_with("zedovude-cli: " + entry.path().string() + ": ")) << r.err;
            }
        }
    }
}

TEST(ConvertUsage, WrongArgumentsAndHelp) {
    const std::vector<std::vector<std::string>> wrong = {
        {"convert"},
        {"convert", "a.png"},
        {"convert", "a.png", "b.bmp", "c.bmp"},
        {"convert", "a.png", "b.bmp", "--fit", "fill"},
        {"convert", "a.png", "b.bmp", "--dither"},
        {"convert", "a.png", "b.bmp", "--dither", "random"},
        {"convert", "a.png", "b.bmp", "--brightness", "101"},
        {"convert", "a.png", "b.bmp", "--contrast", "-5x"},
        {"convert", "a.png", "b.bmp", "--sharpen"},
    };
    for (const auto& args : wrong) {
        const auto r = Cli(args);
        EXPECT_EQ(r.exitStatus, 64) << args.back();
        EXPECT_TRUE(r.err.starts_with("zedovude-cli: ")) << r.err;
        EXPECT_NE(r.err.find("Usage: zedovude-cli convert"), std::string::npos) << r.err;
    }
    const auto help = Cli({"convert", "--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("--dither auto"), std::string::npos) << help.out;
    const auto overall = Cli({"--help"});
    EXPECT_NE(overall.out.find("6 output cannot be written"), std::string::npos) << overall.out;
}

}  // namespace
