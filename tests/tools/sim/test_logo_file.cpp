// Reassembly of the ten packets and the BMP file the simulator writes, read
// back by real decoders.
#include "tools/sim/logo_file.hpp"
#include "tests/support/run_command.hpp"
#include "tests/tools/sim/sample_upload.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Puts back the quotes that a packet's text lacks, then has the phone's own check unpack it.
// Sequence 1 is texts[0].
LogoPiece PieceOf(const SampleUpload& upload, int sequence) {
    const PacketCheck check = CheckLogoArgument('"' + upload.texts[sequence - 1] + '"');
    EXPECT_EQ(check.fault, PacketFault::None);
    return check.piece;
}

// The process number in the name keeps test runs that share a temporary directory from touching
// each other's files.
std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::path(testing::TempDir()) / ("ulo_sim_" + std::to_string(::getpid()) + "_" + name);
}

// The pixels a decoder made of the file, as RGB bytes, via raw P6 output.
std::string DecodedRgb(const std::string& command) {
    const CommandResult result = RunCommand({"/bin/sh", "-c", command});
    EXPECT_EQ(result.exitStatus, 0) << command << ": " << result.err;
    std::istringstream in(result.out);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Takes exactly the one whitespace byte that ends the P6 header. Another formatted read would
    // also skip pixel bytes that happen to look like spaces.
    in.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(width, kLogoWidth);
    EXPECT_EQ(height, kLogoHeight);
    EXPECT_EQ(maxValue, 255);
    // The header's length depends on how the decoder lays it out, so the pixels are cut from where
    // reading stopped.
    return result.out.substr(static_cast<std::size_t>(in.tellg()));
}

// Each cast keeps only the low byte, so a colour of 0x123456 becomes the bytes 12, 34, 56, in the
// red, green, blue order of P6.
std::string ExpectedRgb(const LogoCodes& codes) {
    std::string rgb;
    for (const std::uint8_t code : codes) {
        const std::uint32_t colour = CodeColour(code);
        rgb += static_cast<char>(colour >> 16);
        rgb += static_cast<char>(colour >> 8);
        rgb += static_cast<char>(colour);
    }
    return rgb;
}

// Complete() is checked before every packet, the tenth included, so an assembly that reports
// success one packet early fails here.
TEST(LogoAssembly, TenPacketsGiveBackTheLogo) {
    const SampleUpload upload = MakeSampleUpload();
    LogoAssembly assembly;
    for (int n = 1; n <= kPacketCount; ++n) {
        EXPECT_FALSE(assembly.Complete()) << "before packet " << n;
        assembly.Take(n, PieceOf(upload, n));
    }
    ASSERT_TRUE(assembly.Complete());
    EXPECT_EQ(assembly.Codes(), upload.codes);
}

// With 1 to 9 taken, packet 10 alone would finish the logo. Sending packet 1 again in between must
// throw away what came after it.
TEST(LogoAssembly, PacketOneStartsAgain) {
    const SampleUpload upload = MakeSampleUpload();
    LogoAssembly assembly;
    for (int n = 1; n < kPacketCount; ++n)
        assembly.Take(n, PieceOf(upload, n));
    assembly.Take(1, PieceOf(upload, 1));
    assembly.Take(10, PieceOf(upload, 10));
    EXPECT_FALSE(assembly.Complete()) << "packets 2 to 9 belong to the abandoned upload";
}

// Two independent programs decode the file, so a mistake shared by the simulator's writer and a
// reader of its own could not hide.
TEST(LogoBmp, StandardDecodersReadTheSamePixels) {
    const SampleUpload upload = MakeSampleUpload();
    const std::filesystem::path file = TempPath("decoders.bmp");
    const auto error = WriteFileReplacing(file, EncodeLogoBmp(upload.codes));
    ASSERT_FALSE(error) << *error;

    const std::string expected = ExpectedRgb(upload.codes);
    // bmptopnm may pick a grey format for an all-grey picture; ppmtoppm turns that into the P6
    // that DecodedRgb expects. The shell reports the exit status of the last command in the pipe.
    for (const std::string& decoder : {"convert '" + file.string() + "' -depth 8 ppm:-",
                                       "bmptopnm '" + file.string() + "' 2>/dev/null | ppmtoppm"}) {
        SCOPED_TRACE(decoder);
        // Compared as a plain truth value, so a mismatch does not print 100 * 58 * 3 = 17400 raw
        // bytes.
        EXPECT_TRUE(DecodedRgb(decoder) == expected);
    }
    const CommandResult identify =
        RunCommand({"/bin/sh", "-c", "identify -format '%w %h %z %k' '" + file.string() + "'"});
    EXPECT_EQ(identify.out, "100 58 4 4") << "100 x 58, 4 bits, the four greys in use";
    std::filesystem::remove(file);
}

// The directory is removed first so that the parent is sure to be missing. The writer must report
// that and not create the directory itself.
TEST(LogoBmp, AnUnwritablePathIsReportedAndLeavesNothing) {
    const std::filesystem::path directory = TempPath("missing_dir");
    std::filesystem::remove_all(directory);
    const auto error = WriteFileReplacing(directory / "logo.bmp", EncodeLogoBmp(LogoCodes{}));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("No such file or directory"), std::string::npos) << *error;
    EXPECT_FALSE(std::filesystem::exists(directory));
}

// At 4 bits a pixel the 5800 pixels take about 2900 bytes, so the old 10000 bytes are longer.
// Writing over them without cutting the file would leave its old size.
TEST(LogoBmp, ReplacesAnOlderFileWhole) {
    const std::filesystem::path file = TempPath("replace.bmp");
    // The unnamed stream closes at the end of this statement, so the old content is on disk before
    // it is replaced.
    std::ofstream(file) << std::string(10000, 'x');
    ASSERT_FALSE(WriteFileReplacing(file, EncodeLogoBmp(LogoCodes{})));
    EXPECT_EQ(std::filesystem::file_size(file), EncodeLogoBmp(LogoCodes{}).size());
    std::filesystem::remove(file);
}

// The code picks its character from the four in the string, 0 being the space and 3 the hash.
// Pixel x = 8, y = 4 is entry 408 with code (1 + 1 + 2) % 4 = 0, a space.
TEST(LogoPreview, PlainTextShowsEveryPixel) {
    const SampleUpload upload = MakeSampleUpload();
    std::istringstream text(PreviewText(upload.codes, false));
    std::string line;
    int y = 0;
    for (; std::getline(text, line); ++y) {
        ASSERT_EQ(line.size(), static_cast<std::size_t>(kLogoWidth)) << "row " << y;
        for (int x = 0; x < kLogoWidth; ++x)
            ASSERT_EQ(line[x], " .+#"[upload.codes[y * kLogoWidth + x]]) << x << "," << y;
    }
    EXPECT_EQ(y, kLogoHeight);
}

// A half block shows two pixel rows in one line of text, so 58 rows give 29 lines. The reset at
// each line's end keeps its colours from running on.
TEST(LogoPreview, ColourTextTakesTwoRowsALine) {
    std::istringstream text(PreviewText(MakeSampleUpload().codes, true));
    std::string line;
    int lines = 0;
    for (; std::getline(text, line); ++lines)
        EXPECT_TRUE(line.ends_with("\u2580\x1b[0m")) << "line " << lines << " resets the colours";
    EXPECT_EQ(lines, kLogoHeight / 2);
}

}  // namespace
