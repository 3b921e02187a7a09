// Hostile pictures, made here by small generators, through zedovude-cli
// convert as a user (or an attacker) would run it: each must end within a
// bound with its own message, and no file a picture names may ever be
// opened; inotify on the test's own canary files tells. The table runs with
// the kernel's lockdown (Landlock, seccomp) and again without it, through the
// decoders' test builds that leave it out, where the guards and the limits
// must still hold. The largest pictures accepted, by path and on standard
// input, keep the whole tree of processes (the command, its decoders, the
// memory file between them) under 1 GB.
#include "tests/support/base64.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A baseline TIFF of width x height mid-grey pixels of `samples` 8-bit
// samples (3: RGB; 4: RGB and an extra sample of unspecified meaning, which
// Qt reads as alpha), in strips of 64 rows, deflated or raw.
std::string Tiff(std::uint32_t width, std::uint32_t height, std::uint32_t samples, bool deflate) {
    constexpr std::uint32_t kRows = 64;
    const std::string row(std::size_t{width} * samples, '\x80');
    std::vector<std::string> strips;
    for (std::uint32_t top = 0; top < height; top += kRows) {
        std::string strip;
        for (std::uint32_t y = top; y < std::min(height, top + kRows); ++y)
            strip += row;
        if (deflate && !strips.empty() && strip.size() == std::size_t{kRows} * row.size()) {
            strips.push_back(strips.back());  // the same rows pack the same
            continue;
        }
        if (deflate) {
            uLongf packed = compressBound(static_cast<uLong>(strip.size()));
            std::string out(packed, '\0');
            compress(reinterpret_cast<Bytef*>(out.data()), &packed, reinterpret_cast<const Bytef*>(strip.data()),
                     static_cast<uLong>(strip.size()));
            out.resize(packed);
            strip = std::move(out);
        }
        strips.push_back(std::move(strip));
    }
    const auto count = static_cast<std::uint32_t>(strips.size());
    const std::uint32_t entries = samples == 4 ? 11 : 10;
    const std::uint32_t ifdBytes = 2 + 12 * entries + 4;
    const std::uint32_t depths = 8 + ifdBytes;  // where the arrays start
    const std::uint32_t offsets = depths + 2 * samples;
    const std::uint32_t counts = offsets + 4 * count;
    std::uint32_t at = counts + 4 * count;
    std::string arrays;
    for (std::uint32_t i = 0; i < samples; ++i)
        arrays += Little16(8);
    for (const std::string& strip : strips) {
        arrays += Little32(at);
        at += static_cast<std::uint32_t>(strip.size());
    }
    for (const std::string& strip : strips)
        arrays += Little32(static_cast<std::uint32_t>(strip.size()));
    const auto entry = [](unsigned tag, unsigned type, std::uint32_t n, std::uint32_t value) {
        return Little16(tag) + Little16(type) + Little32(n) +
               (type == 3 && n == 1 ? Little16(value) + Little16(0) : Little32(value));
    };
    std::string tiff = "II*" + std::string(1, '\0') + Little32(8) + Little16(entries) + entry(256, 4, 1, width) +
                       entry(257, 4, 1, height) + entry(258, 3, samples, depths) + entry(259, 3, 1, deflate ? 8 : 1) +
                       entry(262, 3, 1, 2) + entry(273, 4, count, offsets) + entry(277, 3, 1, samples) +
                       entry(278, 4, 1, kRows) + entry(279, 4, count, counts) + entry(284, 3, 1, 1);
    if (samples == 4)
        tiff += entry(338, 3, 1, 0);
    tiff += Little32(0) + arrays;
    for (const std::string& strip : strips)
        tiff += strip;
    return tiff;
}

// A 32-bit BMP of width x height pixels (no colour table, no compression).
std::string Bmp32(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t pixels = width * height * 4;
    std::string bmp = "BM" + Little32(54 + pixels) + Little32(0) + Little32(54) + Little32(40) + Little32(width) +
                      Little32(height) + Little16(1) + Little16(32) + Little32(0) + Little32(pixels) +
                      std::string(16, '\0');
    std::string row(std::size_t{width} * 4, '\0');
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<char>(i * 7 % 251);
    bmp.reserve(bmp.size() + pixels);
    for (std::uint32_t y = 0; y < height; ++y)
        bmp += row;
    return bmp;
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

// A progressive grey JPEG of noise in a hundred scans whose end-of-image
// marker is zeroed, as a cut transfer leaves it: the JPEG decoder declines
// it as damaged once it has read it all, and the full decoder, which
// measures the damage by decoding it three times more, runs out of
// processor time.
std::string CutProgressiveJpeg(const fs::path&) {
    constexpr int kSide = 8000;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* packed = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &packed, &size);
    info.image_width = info.image_height = kSide;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // The DC in two scans, each AC coefficient's first bits in a scan of
    // its own, their last bits in 35 bands.
    std::vector<jpeg_scan_info> scans{{1, {0}, 0, 0, 0, 1}, {1, {0}, 0, 0, 1, 0}};
    for (int k = 1; k < 64; ++k)
        scans.push_back({1, {0}, k, k, 0, 1});
    for (int band = 0; band < 35; ++band)
        scans.push_back({1, {0}, 1 + 63 * band / 35, 63 * (band + 1) / 35, 1, 0});
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
    jpeg_start_compress(&info, TRUE);
    std::mt19937 random(40);
    std::vector<JSAMPLE> row(kSide);
    while (info.next_scanline < info.image_height) {
        for (JSAMPLE& sample : row)
            sample = static_cast<JSAMPLE>(random());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(packed), size);
    std::free(packed);
    jpeg_destroy_compress(&info);
    bytes[bytes.size() - 2] = bytes[bytes.size() - 1] = '\0';
    return bytes;
}

// SVG elements nested `depth` deep around a rectangle.
std::string NestedSvg(int depth) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="58">)";
    for (int i = 0; i < depth; ++i)
        svg += "<g>";
    svg += R"(<rect width="50" height="58"/>)";
    for (int i = 0; i < depth; ++i)
        svg += "</g>";
    return svg + "</svg>";
}

// A BMP of 51 bytes whose old 12-byte core header declares 10000 x 10000
// pixels of 24 bits.
std::string CoreHeaderBmp(const fs::path&) {
    const std::string core =
        Little16(12) + std::string(2, '\0') + Little16(10000) + Little16(10000) + Little16(1) + Little16(24);
    return ("BM" + Little16(51) + std::string(6, '\0') + Little16(26) + std::string(2, '\0') + core)
        .append(51 - 26, '\0');
}

// A TGA header declaring 8192 x 8192 pixels of 24 bits, and nothing else.
std::string HeaderOnlyTga(const fs::path&) {
    return std::string{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0} + Little16(8192) + Little16(8192) + std::string{24, 0};
}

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
            // The full decoder's ending, not the JPEG decoder's "declined"
            // (a fast machine measures the damage in time).
            {"cut-progressive.jpg", CutProgressiveJpeg, "too complex to draw", true, "The picture is damaged"},
            // Deeper than Qt draws, and as deep as it does.
            {"deep.svg", [](const fs::path&) { return NestedSvg(5000); },
             "the SVG picture nests its elements more than 2048 deep"},
            {"deepest.svg", [](const fs::path&) { return NestedSvg(2046); }, ""},
            // Headers declaring far more than their files hold.
            {"core-header.bmp", CoreHeaderBmp, "The picture is damaged: only the bottom 0 % could be read."},
            {"header-only.tga", HeaderOnlyTga, "The picture is damaged: only the bottom 0 % could be read."},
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
        // At the cap for pictures decoded whole (100 million pixels, 400
        // MB), with alpha: no copy of it for its colours.
        table.push_back({"cap-rgba.tif", [](const fs::path&) { return Tiff(10000, 10000, 4, true); }, ""});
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

// `convert IN OUT` started with standard input from `input` (a pipe's end,
// or /dev/null when -1) and standard error into `err`.
pid_t StartConvert(const std::string& in, const fs::path& out, int input, const fs::path& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT, 0600);
    std::string cli = ZEDOVUDE_CLI, convert = "convert", picture = in, logo = out.string();
    char* argv[] = {cli.data(), convert.data(), picture.data(), logo.data(), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

#if !defined(__SANITIZE_ADDRESS__)  // a sanitizer's allocator and shadow memory are no budget
// The names in a folder of /proc, which may go while they are read.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// What the tree of processes under `root` holds in memory now, as a memory
// cgroup around it would count: each process's own memory and its share of
// what it shares with others (Pss), shared memory aside, and each memory
// file any of them holds open, once and whole (the sealed file the picture
// goes to the decoder in, whether a decoder maps it or not).
long long TreeBytes(pid_t root) {
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const fs::path tasks = "/proc/" + std::to_string(tree[i]) + "/task";
        for (const std::string& task : Entries(tasks)) {
            std::ifstream children(tasks / task / "children");
            for (pid_t child = 0; children >> child;)
                tree.push_back(child);
        }
    }
    long long bytes = 0;
    std::set<ino_t> files;
    for (const pid_t pid : tree) {
        const fs::path proc = "/proc/" + std::to_string(pid);
        std::ifstream rollup(proc / "smaps_rollup");
        for (std::string line; std::getline(rollup, line);)
            if (line.starts_with("Pss_Anon:") || line.starts_with("Pss_File:"))
                bytes += std::atoll(line.c_str() + line.find(':') + 1) * 1024;
        for (const std::string& fd : Entries(proc / "fd")) {
            char target[256] = {};
            struct stat status {};
            if (::readlink((proc / "fd" / fd).c_str(), target, sizeof target - 1) > 0 &&
                std::string_view(target).starts_with("/memfd:") && ::stat((proc / "fd" / fd).c_str(), &status) == 0 &&
                files.insert(status.st_ino).second)
                bytes += static_cast<long long>(status.st_blocks) * 512;
        }
    }
    return bytes;
}

// The largest pictures the reader accepts, by path and on standard input
// (a pipe: the parent cannot hand the file itself on). The picture is held
// once, in the memory file the decoder maps, and the decoder's limit bounds
// the rest: the whole tree stays under 1 GB.
struct Largest {
    const char* name;
    std::string (*bytes)();
    bool onStandardInput;
};

class HostileMemory : public testing::TestWithParam<Largest> {};

TEST_P(HostileMemory, TheWholeTreeStaysUnderOneGigabyte) {
    const TempDir dir;
    const fs::path picture = dir / GetParam().name;
    {
        const std::string bytes = GetParam().bytes();
        ASSERT_LE(bytes.size(), 256u << 20) << "within the reader's cap";
        std::ofstream(picture, std::ios::binary) << bytes;
    }
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const bool piped = GetParam().onStandardInput;
    const pid_t pid = StartConvert(piped ? "-" : picture.string(), dir / "logo.bmp", piped ? ends[0] : -1, dir / "err");
    ::close(ends[0]);
    // The picture goes into the pipe as a program would send it, a piece at a time.
    std::thread feed([&] {
        if (GetParam().onStandardInput) {
            std::ifstream file(picture, std::ios::binary);
            std::vector<char> piece(1 << 20);
            while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())) || file.gcount() > 0)
                if (::write(ends[1], piece.data(), static_cast<std::size_t>(file.gcount())) < 0)
                    break;
        }
        ::close(ends[1]);
    });
    long long peak = 0;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        peak = std::max(peak, TreeBytes(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    feed.join();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(dir / "err");
    std::printf("%s %s: the tree's peak was %lld MB\n", GetParam().name,
                GetParam().onStandardInput ? "on standard input" : "by path", peak >> 20);
    RecordProperty("peak_megabytes", static_cast<int>(peak >> 20));
    EXPECT_LT(peak, 1000LL << 20);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostileMemory,
                         testing::Values(
                             // 256 MB, the most a file may hold, of pixels BMP keeps as they are decoded.
                             Largest{"largest.bmp", [] { return Bmp32(8192, 8191); }, false},
                             Largest{"largest.bmp", [] { return Bmp32(8192, 8191); }, true},
                             // Raw RGB, decoded to 4 bytes a pixel: more memory than the file.
                             Largest{"raw.tif", [] { return Tiff(9000, 9000, 3, false); }, false},
                             Largest{"raw.tif", [] { return Tiff(9000, 9000, 3, false); }, true}),
                         [](const auto& info) {
                             return std::string(info.param.name[0] == 'l' ? "Bmp" : "Tiff") +
                                    (info.param.onStandardInput ? "OnStandardInput" : "ByPath");
                         });
#endif

// Standard input that stays open and sends nothing is given up after 10 s,
// with a message, and no logo is written.
TEST(HostileInput, StalledPipeIsGivenUp) {
    const TempDir dir;
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = StartConvert("-", dir / "logo.bmp", ends[0], dir / "err");
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(40))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(ends[1]);
    ::waitpid(pid, &status, 0);
    EXPECT_LT(seconds, 20.0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    EXPECT_EQ(Slurp(dir / "err"), "zedovude-cli: standard input: nothing came for 10 s, so reading it was given up\n");
    EXPECT_FALSE(fs::exists(dir / "logo.bmp"));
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
