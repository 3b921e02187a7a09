// Hostile pictures, made here by small generators, through zedovude-cli
// convert as a user (or an attacker) would run it: each must end within a
// bound with its own message, and no file a picture names may ever be
// opened; inotify on the test's own canary files tells. The table runs with
// the kernel's lockdown (Landlock, seccomp) and again without it, through the
// decoders' test builds that leave it out, where the guards and the limits
// must still hold.
#include "tests/support/base64.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <tuple>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;

std::string Big(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Little16(unsigned v) {
    return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return Big(static_cast<std::uint32_t>(data.size())) + body +
           Big(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// An 8-bit grey PNG whose rows are all zero: a few hundred kilobytes for
// hundreds of millions of pixels.
std::string GreyPng(std::uint32_t side) {
    z_stream stream{};
    deflateInit(&stream, 9);
    std::string packed;
    const std::string row(side + 1, '\0');
    char out[1 << 16];
    for (std::uint32_t y = 0; y <= side; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        stream.avail_in = y < side ? static_cast<uInt>(row.size()) : 0;
        const int flush = y < side ? Z_NO_FLUSH : Z_FINISH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            packed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", Big(side) + Big(side) + std::string{8, 0, 0, 0, 0}) +
           Chunk("IDAT", packed) + Chunk("IEND", "");
}

#if !defined(__SANITIZE_ADDRESS__)  // the rows near the memory limit
std::string Little32(std::uint32_t v) {
    return Little16(v & 0xffff) + Little16(v >> 16);
}

// A 24-bit BMP of side x side pixels cut short after its bottom `rows`
// rows. Large enough that measuring the damage takes most of a decoder's
// memory: Qt then converts in pieces on threads it may not be able to start.
std::string CutShortBmp(std::uint32_t side, std::uint32_t rows) {
    const std::uint32_t rowBytes = (side * 3 + 3) / 4 * 4;
    std::string row(rowBytes, '\0');
    for (std::uint32_t x = 0; x < rowBytes; ++x)
        row[x] = static_cast<char>(x * 7 % 251);
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(rowBytes) * rows);
    for (std::uint32_t y = 0; y < rows; ++y)
        pixels += row;
    const std::string info =
        Little32(40) + Little32(side) + Little32(side) + Little16(1) + Little16(24) + std::string(24, '\0');
    return "BM" + Little32(static_cast<std::uint32_t>(54 + pixels.size())) + Little32(0) + Little32(54) + info + pixels;
}

// A run-length coded 8-bit BMP of 10000 x 10000 with a hundred bytes of data.
std::string RunShortBmp() {
    const std::string info = Little32(40) + Little32(10000) + Little32(10000) + Little16(1) + Little16(8) +
                             Little32(1) + std::string(20, '\0');
    const std::string palette(256 * 4, '\0');
    return "BM" + Little32(54 + 1024 + 100) + Little32(0) + Little32(54 + 1024) + info + palette +
           std::string(100, 'x');
}
#endif

// A GIF with a large logical screen and one 1 x 1 frame.
std::string ScreenGif(unsigned width, unsigned height) {
    return "GIF89a" + Little16(width) + Little16(height) + std::string("\x80\0\0", 3) +
           std::string("\0\0\0\xff\xff\xff", 6) + "," + Little16(0) + Little16(0) + Little16(1) + Little16(1) +
           std::string("\0\2\2\x4c\x01\0;", 8);
}

// A lossless WebP header declaring width x height, with no data behind it.
std::string WebpHeader(unsigned width, unsigned height) {
    const std::uint32_t bits = (width - 1) | (height - 1) << 14;
    std::string vp8l = std::string("\x2f", 1) + static_cast<char>(bits & 0xff) + static_cast<char>(bits >> 8 & 0xff) +
                       static_cast<char>(bits >> 16 & 0xff) + static_cast<char>(bits >> 24 & 0xff) +
                       std::string(5, '\0');
    const std::string chunk = "VP8L" + std::string{static_cast<char>(vp8l.size()), 0, 0, 0} + vp8l;
    const std::uint32_t riff = static_cast<std::uint32_t>(4 + chunk.size());
    return "RIFF" + std::string{static_cast<char>(riff), 0, 0, 0} + "WEBP" + chunk;
}

constexpr char kSvgOpen[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="58">)";

std::string SvgWithImage(const std::string& href) {
    return std::string(kSvgOpen) + R"(<rect width="50" height="58"/><image xlink:href=")" + href +
           R"(" width="50" height="58"/></svg>)";
}

std::string Stylesheet(const std::string& href) {
    return R"(<?xml-stylesheet type="text/css" href=")" + href + "\"?>" + kSvgOpen +
           R"(<rect width="50" height="58"/></svg>)";
}

// A row of the table: the picture's name, its bytes as made in the test's
// folder (some name the folder's pipe or canaries), and how it must end.
struct Row {
    const char* name;
    std::string (*bytes)(const fs::path& dir);
    const char* says;         // in the message; empty: converts (exit 0)
    bool mayConvert = false;  // near the CPU limit: a fast machine draws it in time
    const char* orSays = "";  // near the memory limit: the message may hold this instead
};

std::string Polyline(const fs::path&) {
    std::string points;
    for (int i = 0; i < 300000; ++i)
        points += std::to_string(i % 100) + "," + std::to_string(i * 7 % 58) + " ";
    return std::string(kSvgOpen) + R"(<polyline stroke="black" fill="none" points=")" + points + R"("/></svg>)";
}

std::string GradientStops(const fs::path&) {
    std::string stops;
    for (int i = 0; i < 100000; ++i)
        stops += R"(<stop offset=")" + std::to_string(i / 100000.0) + R"(" stop-color="#)" + (i % 2 ? "000" : "fff") +
                 R"("/>)";
    return std::string(kSvgOpen) + R"(<defs><linearGradient id="g">)" + stops +
           R"x(</linearGradient></defs><rect width="100" height="58" fill="url(#g)"/></svg>)x";
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> table{
            {"stylesheet-pipe.svg", [](const fs::path& dir) { return Stylesheet((dir / "pipe").string()); },
             "refers to a style sheet"},
            {"stylesheet-zero.svg", [](const fs::path&) { return Stylesheet("/dev/zero"); }, "refers to a style sheet"},
            {"stylesheet-file.svg", [](const fs::path& dir) { return Stylesheet((dir / "canary.css").string()); },
             "refers to a style sheet"},
            {"marker-after-comma.svg",
             [](const fs::path& dir) {
                 const std::string inner = SvgWithImage((dir / "canary.png").string());
                 return SvgWithImage("data:image/svg+xml,base64," + Base64(inner));
             },
             "refers to another file"},
            {"upper-case-data.svg",
             [](const fs::path& dir) { return SvgWithImage("DATA:x/" + (dir / "canary.png").string()); },
             "refers to another file"},
            {"image-pipe.svg", [](const fs::path& dir) { return SvgWithImage((dir / "pipe").string()); },
             "refers to another file"},
            {"polyline.svg", Polyline, "too complex to draw"},
            {"stops.svg", GradientStops, "too complex to draw", true},
            {"overflow.svg",
             [](const fs::path&) {
                 return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="2e9" height="1"/>)");
             },
             "declares a width of 2e+09 pixels"},
            {"thin.svg",
             [](const fs::path&) {
                 return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="1">)"
                                    R"(<rect width="300" height="1"/></svg>)");
             },
             ""},
            {"grey.png", [](const fs::path&) { return GreyPng(16000); }, "declares 16000 x 16000 pixels"},
            // A text chunk after the picture declaring 1.6 GB in a file of a
            // hundred bytes: libpng would ask for all of it first.
            {"text-chunk.png",
             [](const fs::path&) {
                 const std::string png = GreyPng(8);
                 return png.substr(0, png.size() - 12) + Big(0x65000025) + std::string("tEXtdate:modify\0", 16) +
                        "2027";
             },
             "The picture is damaged: the file ends before the picture does"},
            {"cut-short.png",
             [](const fs::path&) {
                 const std::string png = GreyPng(600);
                 return png.substr(0, png.size() / 2);
             },
             "The picture is damaged: the file ends before the picture does"},
            {"screen.gif", [](const fs::path&) { return ScreenGif(10000, 9999); }, "too complex to draw", true},
            {"largest.gif", [](const fs::path&) { return ScreenGif(65535, 65535); }, "declares 65535 x 65535 pixels"},
            {"lossless.webp", [](const fs::path&) { return WebpHeader(16383, 16383); },
             "declares 16383 x 16383 pixels"},
        };
#if !defined(__SANITIZE_ADDRESS__)
        // Near the decoder's memory limit, which a sanitizer's allocator
        // meets first, in words of its own.
        table.push_back({"cut-short.bmp", [](const fs::path&) { return CutShortBmp(9000, 900); },
                         "The picture is damaged: only the bottom 10 % could be read."});
        // A hundred bytes of run-length data for 100 million pixels:
        // measuring the damage leaves too little memory for the colours.
        table.push_back({"run-short.bmp", [](const fs::path&) { return RunShortBmp(); },
                         "needs more than 768 MB of memory", false,
                         "The picture is damaged: only the bottom 0 % could be read."});
#endif
        return table;
    }();
    return rows;
}

// Each row with the kernel's lockdown and without it.
class Hostile : public testing::TestWithParam<std::tuple<std::size_t, bool>> {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
        std::ofstream(dir_ / "canary.css") << "rect { fill: white }";
        std::ofstream(dir_ / "canary.png") << "not read";
        watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const char* canary : {"pipe", "canary.css", "canary.png"})
            ASSERT_GE(inotify_add_watch(watch_, (dir_ / canary).c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    void TearDown() override { ::close(watch_); }

    // Whether any canary was opened or read since the last call.
    bool CanaryTouched() {
        char events[4096];
        return ::read(watch_, events, sizeof events) > 0;
    }

    TempDir dir_;
    int watch_ = -1;
};

TEST_P(Hostile, EndsBoundedWithItsMessageAndOpensNothingItNames) {
    const auto [index, lockdown] = GetParam();
    const Row& row = Rows()[index];
    const char* const cli = lockdown ? ZEDOVUDE_CLI : ZEDOVUDE_CLI_UNLOCKED;
    const fs::path picture = dir_ / row.name;
    std::ofstream(picture, std::ios::binary) << row.bytes(dir_.Path());
    // The benchmark (scripts/bench-sandbox) times the same corpus.
    if (const char* keep = std::getenv("ZEDOVUDE_KEEP_CORPUS"); keep != nullptr && lockdown) {
        fs::create_directories(keep);
        fs::copy_file(picture, fs::path(keep) / row.name, fs::copy_options::overwrite_existing);
    }
    CanaryTouched();  // writing the picture is not the program's doing
    const auto start = std::chrono::steady_clock::now();
    const CommandResult r =
        RunCommand({"/usr/bin/timeout", "60", cli, "convert", picture.string(), (dir_ / "logo.bmp").string()});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The decoder's wall-clock bound is 10 s; the slack is for a busy machine.
    EXPECT_LT(seconds, 20.0);
    EXPECT_FALSE(CanaryTouched()) << "opened a file it names";
    const std::string says = row.says, orSays = row.orSays;
    if (says.empty() || (row.mayConvert && r.exitStatus == 0)) {
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return;
    }
    EXPECT_EQ(r.exitStatus, 2) << r.err;
    EXPECT_TRUE(r.err.starts_with("zedovude-cli: " + picture.string() + ": ")) << r.err;
    EXPECT_TRUE(r.err.find(says) != std::string::npos || (!orSays.empty() && r.err.find(orSays) != std::string::npos))
        << r.err;
}

INSTANTIATE_TEST_SUITE_P(Pictures, Hostile,
                         testing::Combine(testing::Range<std::size_t>(0, Rows().size()), testing::Bool()),
                         [](const auto& info) {
                             std::string name = Rows()[std::get<0>(info.param)].name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name + (std::get<1>(info.param) ? "_LockdownOn" : "_LockdownOff");
                         });

// The rows without the lockdown run without it: through the decoders' test
// builds convert notes that neither kernel layer held. The installed
// decoders take no switch from the environment: with
// ZEDOVUDE_DECODER_NO_LANDLOCK and ZEDOVUDE_DECODER_NO_SECCOMP set, convert
// says exactly what it says without them.
TEST(HostileLockdown, OnlyTheTestBuildsRunWithoutIt) {
    const TempDir dir;
    const std::string in = (dir / "in.svg").string(), out = (dir / "out.bmp").string();
    std::ofstream(in) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="58"/>)";
    const CommandResult unlocked = RunCommand({ZEDOVUDE_CLI_UNLOCKED, "convert", in, out});
    EXPECT_EQ(unlocked.exitStatus, 0) << unlocked.err;
    EXPECT_NE(unlocked.err.find("note: This system's kernel offers neither Landlock nor seccomp"), std::string::npos)
        << unlocked.err;
    const CommandResult plain = RunCommand({ZEDOVUDE_CLI, "convert", in, out});
    const CommandResult switched = RunCommand({ZEDOVUDE_CLI, "convert", in, out},
                                              {"ZEDOVUDE_DECODER_NO_LANDLOCK=1", "ZEDOVUDE_DECODER_NO_SECCOMP=1"});
    EXPECT_EQ(plain.exitStatus, 0) << plain.err;
    EXPECT_EQ(switched.exitStatus, 0) << switched.err;
    EXPECT_EQ(switched.err, plain.err);
}

// Writing the logo into a pipe nobody reads ends with a message, not a hang.
TEST(HostileOutput, PipeWithoutReaderIsGivenUp) {
    const TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0600), 0);
    std::ofstream(dir / "in.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="58"/>)";
    const CommandResult r = RunCommand(
        {"/usr/bin/timeout", "60", ZEDOVUDE_CLI, "convert", (dir / "in.svg").string(), (dir / "out").string()});
    EXPECT_EQ(r.exitStatus, 6) << r.err;
    EXPECT_NE(r.err.find("nobody reads this pipe"), std::string::npos) << r.err;
}

}  // namespace
