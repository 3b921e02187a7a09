// The logo BMP writer, read back by real decoders; the text preview.
#include "logo/bmp_reader.hpp"
#include "logo/logo_file.hpp"
#include "logo/preview.hpp"
#include "system/replace_file.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// All four greys, different in every band and slot.
LogoCodes Pattern() {
    LogoCodes codes{};
    // The sum is taken modulo 4, so each code can index the table in Grey. At x = 10, y = 4 it is
    // 1 + 1 + 0 = 2, stored at index 410.
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            codes[static_cast<std::size_t>(y * kLogoWidth + x)] =
                static_cast<std::uint8_t>((x / 7 + y / 3 + (x * y) % 5) % 4);
    return codes;
}

// Codes run from light to dark, 0 for white up to 3 for black. The code indexes the table
// directly, so it must be below 4.
std::uint32_t Grey(std::uint8_t code) {
    constexpr std::uint32_t kGreys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};
    return kGreys[code];
}

// The pixels a decoder made of the file, as RGB bytes, via raw P6 output.
std::string DecodedRgb(const std::string& command) {
    // A shell runs the command because it may hold quotes, a redirection and a pipe. For a pipe,
    // the status checked below is that of its last program.
    const CommandResult result = RunCommand({"/bin/sh", "-c", command});
    EXPECT_EQ(result.exitStatus, 0) << command << ": " << result.err;
    std::istringstream in(result.out);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // One whitespace byte ends the P6 header. Once it is taken, tellg() stands on the first pixel
    // byte; with one separator between the fields that is offset 14.
    in.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(width, kLogoWidth);
    EXPECT_EQ(height, kLogoHeight);
    EXPECT_EQ(maxValue, 255);
    return result.out.substr(static_cast<std::size_t>(in.tellg()));
}

TEST(LogoBmp, StandardDecodersReadTheSamePixels) {
    TempDir dir;
    const std::filesystem::path file = dir / "decoders.bmp";
    const LogoCodes codes = Pattern();
    ASSERT_FALSE(WriteFileReplacing(file, EncodeLogoBmp(codes)));

    std::string expected;
    // Each code adds three bytes, red first. The cast to char keeps only the low eight bits, so
    // 0xC0C0C0 >> 8 still gives 0xC0.
    for (const std::uint8_t code : codes)
        expected +=
            {static_cast<char>(Grey(code) >> 16), static_cast<char>(Grey(code) >> 8), static_cast<char>(Grey(code))};
    // ppmtoppm turns whatever Netpbm format it is handed into P6, the one DecodedRgb accepts, even
    // if bmptopnm chose a greyscale one for this grey picture.
    for (const std::string& decoder : {"convert '" + file.string() + "' -depth 8 ppm:-",
                                       "bmptopnm '" + file.string() + "' 2>/dev/null | ppmtoppm"}) {
        SCOPED_TRACE(decoder);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two strings of 17,400 raw
        // bytes.
        EXPECT_TRUE(DecodedRgb(decoder) == expected);
    }
    // %k counts the distinct colours, so the final 4 holds only while Pattern uses every code.
    const CommandResult identify =
        RunCommand({"/bin/sh", "-c", "identify -format '%w %h %z %k' '" + file.string() + "'"});
    EXPECT_EQ(identify.out, "100 58 4 4") << "100 x 58, 4 bits, the four greys in use";

    const LogoImage read = LoadBmpFile(file);
    EXPECT_TRUE(CheckLogoImage(read).Accepted());
    EXPECT_EQ(CodesOf(read), codes);
}

TEST(LogoBmp, TheGreysStandInThePaintProgramsSlots) {
    const auto bmp = EncodeLogoBmp(Pattern());
    const BmpLayout layout = InspectBmp(bmp);
    EXPECT_EQ(layout.headerSize, 40u);
    EXPECT_EQ(layout.bitsPerPixel, 4);
    EXPECT_EQ(layout.compression, 0u);
    // The palette follows the 14-byte file header and the 40-byte info header checked above.
    // Entries take four bytes, blue first: entry 7 starts at 54 + 28 = 82.
    const auto entry = [&](int index) {
        const std::size_t at = 54 + 4 * static_cast<std::size_t>(index);
        return std::uint32_t{bmp[at + 2]} << 16 | std::uint32_t{bmp[at + 1]} << 8 | bmp[at];
    };
    EXPECT_EQ(entry(0), 0x000000u);
    EXPECT_EQ(entry(7), 0xC0C0C0u);
    EXPECT_EQ(entry(8), 0x808080u);
    EXPECT_EQ(entry(15), 0xFFFFFFu);
}

TEST(LogoPreview, PlainTextShowsEveryPixel) {
    const LogoCodes codes = Pattern();
    std::istringstream text(PreviewText(codes, false));
    std::string line;
    int y = 0;
    for (; std::getline(text, line); ++y) {
        // The length is asserted first because the loop below indexes the line up to column 99.
        ASSERT_EQ(line.size(), static_cast<std::size_t>(kLogoWidth)) << "row " << y;
        for (int x = 0; x < kLogoWidth; ++x)
            ASSERT_EQ(line[x], " .+#"[codes[static_cast<std::size_t>(y * kLogoWidth + x)]]) << x << "," << y;
    }
    EXPECT_EQ(y, kLogoHeight);
}

TEST(LogoPreview, ColourTextTakesTwoRowsALine) {
    std::istringstream text(PreviewText(Pattern(), true));
    std::string line;
    int lines = 0;
    // Each line must end in the half block and then the reset, so no colour runs on into the next
    // line. The 58 rows make 29 lines.
    for (; std::getline(text, line); ++lines)
        EXPECT_TRUE(line.ends_with("\u2580\x1b[0m")) << "line " << lines << " resets the colours";
    EXPECT_EQ(lines, kLogoHeight / 2);
}

}  // namespace
