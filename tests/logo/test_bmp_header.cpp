// The BMP headers read once for every reader: files from real encoders give
// the sides, depth, compression and sizes they were written with, whatever
// the header's kind; a negative height means rows stored top-down; and a
// file cut short reads as zero exactly the fields it no longer reaches.
#include "logo/bmp_header.hpp"
#include "tests/support/bmp_encoders.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

// Feeds ReadBmpHeader files from two real encoders, then one file with a patched height, then a
// counted byte pattern cut at each length. The encoder cases share one picture and one test body,
// and a table row supplies the expected fields. The later tests rely on fixed byte offsets from
// the start of the file, where a 14-byte file header comes before the header that states its own
// size. The odd sides of 37 by 21 make the uncompressed rows at 4, 8 and 24 bits need padding, so
// a wrong stride shows.
constexpr int kWidth = 37;
constexpr int kHeight = 21;

const std::array<std::uint32_t, 4> kGreys = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF};

// One row of the table: how to make the file, and the header values the encoder is expected to
// write for it.
struct Encoded {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::uint8_t> (*encode)(const RgbPicture&);
    std::uint32_t headerSize;
    unsigned bitsPerPixel;
    std::uint32_t compression;
    // At 4 bits, 37 pixels take 148 bits, so 19 bytes, which pad to 20; at 24 bits, 111 bytes pad
    // to 112.
    std::uint32_t rowBytes;  // padded; 0 when compressed
};

const Encoded kEncoded[] = {
    {"ppmtobmp_4", [](const RgbPicture& p) { return EncodeWithPpmtobmp(p, 4); }, 40, 4, 0, 20},
    {"ppmtobmp_os2_8", [](const RgbPicture& p) { return EncodeWithPpmtobmp(p, 8, BmpDialect::Os2); }, 12, 8, 0, 40},
    {"magick_bmp3_24", [](const RgbPicture& p) { return EncodeWithImageMagick(p, MagickWriter::Bmp3, 24); }, 40, 24, 0,
     112},
    {"magick_bmp3_rle8",
     [](const RgbPicture& p) {
         return EncodeWithImageMagick(p, MagickWriter::Bmp3, 8, {"-compress", "RLE"});
     },
     40, 8, 1, 0},
    {"magick_bmp_32", [](const RgbPicture& p) { return EncodeWithImageMagick(p, MagickWriter::Bmp, 32); }, 124, 32, 3,
     148},
};

class EncodedHeader : public testing::TestWithParam<Encoded> {};

TEST_P(EncodedHeader, GivesWhatTheFileWasWrittenWith) {
    const Encoded& encoded = GetParam();
    const std::vector<std::uint8_t> file = encoded.encode(PatternPicture(kWidth, kHeight, kGreys));
    const BmpHeader h = ReadBmpHeader(file);
    EXPECT_EQ(h.headerSize, encoded.headerSize);
    EXPECT_EQ(h.width, kWidth);
    EXPECT_EQ(h.height, kHeight);
    EXPECT_FALSE(h.topDown);
    EXPECT_EQ(h.planes, 1u);
    EXPECT_EQ(h.bitsPerPixel, encoded.bitsPerPixel);
    EXPECT_EQ(h.compression, encoded.compression);
    EXPECT_EQ(h.fileSize, file.size());
    EXPECT_LT(h.dataOffset, file.size());
    if (encoded.rowBytes != 0) {
        // The pixel data must run exactly to the end of the file, so a wrong offset shows here: 20
        // bytes by 21 rows is 420 for the 4-bit file.
        EXPECT_EQ(file.size() - h.dataOffset, std::size_t{encoded.rowBytes} * kHeight);
        EXPECT_EQ(h.Stride(), encoded.rowBytes);
    }
    EXPECT_TRUE(KnownBmpHeaderSize(h.headerSize));
}

INSTANTIATE_TEST_SUITE_P(Encoders, EncodedHeader, testing::ValuesIn(kEncoded),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpHeader, ANegativeHeightIsRowsStoredTopDown) {
    std::vector<std::uint8_t> file = EncodeWithPpmtobmp(PatternPicture(kWidth, kHeight, kGreys), 4);
    // Little-endian two's complement of -21: the low byte is 0x100 - 21 = 0xEB and the rest are
    // 0xFF.
    const std::array<std::uint8_t, 4> minusHeight = {0x100 - kHeight, 0xFF, 0xFF, 0xFF};
    // The height starts at byte 22: 14 bytes of file header, then 4 of header size and 4 of width.
    std::copy(minusHeight.begin(), minusHeight.end(), file.begin() + 22);
    const BmpHeader h = ReadBmpHeader(file);
    EXPECT_TRUE(h.topDown);
    EXPECT_EQ(h.height, kHeight);
    // The lowest 32-bit height is still a height, not a negative number.
    std::fill(file.begin() + 22, file.begin() + 25, 0x00);
    file[25] = 0x80;
    // The bytes now spell 0x80000000, which is -2^31. Its magnitude does not fit a signed 32-bit
    // integer, so the height has to be negated in a wider type.
    EXPECT_EQ(ReadBmpHeader(file).height, std::int64_t{1} << 31);
}

// Every field of a 40-byte header set, none to zero; where each ends is
// counted from the file's start.
TEST(BmpHeader, AFileCutShortReadsAsZeroTheFieldsItDoesNotReach) {
    std::vector<std::uint8_t> file(54);
    // Counting from 1 keeps each byte non-zero, and the largest, 54, leaves the sign bits clear,
    // so width and height stay positive.
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(i + 1);
    const std::array<std::uint8_t, 4> infoHeaderSize = {40, 0, 0, 0};
    std::copy(infoHeaderSize.begin(), infoHeaderSize.end(), file.begin() + 14);
    const BmpHeader whole = ReadBmpHeader(file);
    ASSERT_EQ(whole.headerSize, 40u);
    ASSERT_EQ(whole.coloursUsed, 0x3231302Fu);  // bytes 46 to 49 hold 47 to 50
    struct Field {
        const char* name;
        // Offset just past the field's last byte, which is also the shortest file that holds the
        // field whole.
        std::size_t end;
        // Widens the field to one common type so that a single loop can compare them; the lambdas
        // capture nothing and so convert to plain function pointers.
        std::uint64_t (*of)(const BmpHeader&);
    };
    const Field fields[] = {
        {"fileSize", 6, [](const BmpHeader& h) -> std::uint64_t { return h.fileSize; }},
        {"dataOffset", 14, [](const BmpHeader& h) -> std::uint64_t { return h.dataOffset; }},
        {"headerSize", 18, [](const BmpHeader& h) -> std::uint64_t { return h.headerSize; }},
        {"width", 22, [](const BmpHeader& h) -> std::uint64_t { return static_cast<std::uint64_t>(h.width); }},
        {"height", 26, [](const BmpHeader& h) -> std::uint64_t { return static_cast<std::uint64_t>(h.height); }},
        {"planes", 28, [](const BmpHeader& h) -> std::uint64_t { return h.planes; }},
        {"bitsPerPixel", 30, [](const BmpHeader& h) -> std::uint64_t { return h.bitsPerPixel; }},
        {"compression", 34, [](const BmpHeader& h) -> std::uint64_t { return h.compression; }},
        {"imageSize", 38, [](const BmpHeader& h) -> std::uint64_t { return h.imageSize; }},
        {"xDensity", 42, [](const BmpHeader& h) -> std::uint64_t { return h.xDensity; }},
        {"yDensity", 46, [](const BmpHeader& h) -> std::uint64_t { return h.yDensity; }},
        {"coloursUsed", 50, [](const BmpHeader& h) -> std::uint64_t { return h.coloursUsed; }},
    };
    // Includes cuts inside a field: with 21 bytes, three of the width's four are there, and it
    // must still read as zero rather than as a partial number.
    for (std::size_t size = 0; size <= 54; ++size) {
        const BmpHeader cut = ReadBmpHeader(std::span(file).first(size));
        for (const Field& field : fields)
            EXPECT_EQ(field.of(cut), size >= field.end ? field.of(whole) : 0u)
                << field.name << ", " << size << " bytes";
    }
}

}  // namespace
