// The BMP reader against real encoders, the public BMP corpus, and files
// broken by hand one field at a time.
#include "tests/support/bmp_encoders.hpp"
#include "logo/bmp_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Checks DecodeBmp and LoadBmpFile from four sides: files from real encoders, a corpus of good,
// questionable and bad files, files assembled byte by byte, and randomly damaged ones. Accepted
// files are compared pixel by pixel through SamePixels, and refused ones go through RefusedWith,
// which wants a BmpError with a one-sentence message. The hand-made files start from a HandBmp,
// whose Build lays out the bytes; Edit changes its fields before that step and Patch changes bytes
// after it. Expected pictures list their rows top first, while BMP data is stored bottom row first
// unless the height is negative.
constexpr std::uint32_t kBlack = 0x000000, kDarkGrey = 0x808080, kLightGrey = 0xC0C0C0, kWhite = 0xFFFFFF;

// The four logo greys first, then colours a user might leave in by mistake.
const std::vector<std::uint32_t> kLogoColours = {kBlack,   kDarkGrey, kLightGrey, kWhite,   0xFF0000,
                                                 0x00FF00, 0x0000FF,  0x7F7F7F,   0x123456, 0xFEFEFE};

// Compares a decoded image with a picture pixel by pixel (only where
// `opaque` says so, if given) and names the first difference.
testing::AssertionResult SamePixels(const LogoImage& image, const RgbPicture& expected,
                                    const std::vector<bool>* opaque = nullptr) {
    // Has to come first: the loops below use the expected sides to index the image too.
    if (image.Width() != expected.width || image.Height() != expected.height)
        return testing::AssertionFailure() << "size " << image.Width() << "x" << image.Height() << ", expected "
                                           << expected.width << "x" << expected.height;
    int wrong = 0;
    std::string first;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            // The mask is row-major with the picture's own width, so it needs width times height
            // entries.
            if (opaque && !(*opaque)[static_cast<std::size_t>(y * expected.width + x)])
                continue;
            // The counter is reached only when the pixels differ, so every difference is counted
            // while only the first is formatted.
            if (image.Pixel(x, y) != expected.At(x, y) && wrong++ == 0) {
                char text[80];
                std::snprintf(text, sizeof text, "(%d, %d) is %06X, expected %06X", x, y, image.Pixel(x, y),
                              expected.At(x, y));
                first = text;
            }
        }
    }
    if (wrong != 0)
        return testing::AssertionFailure() << wrong << " pixels differ; first " << first;
    return testing::AssertionSuccess();
}

// Pixels go row by row from the top, and there must be width times height of them; nothing here
// checks the count.
RgbPicture Picture(int width, int height, std::vector<std::uint32_t> pixels) {
    return RgbPicture{width, height, std::move(pixels)};
}

// Large single-colour blocks, as a drawn logo has: RLE encoders make long runs of them.
RgbPicture BlocksPicture(int width, int height, std::span<const std::uint32_t> colours) {
    // Blocks are 9 pixels wide and 5 high, and the index grows along both axes: (9, 0) and (0, 5)
    // both take colour 1, so neighbouring blocks differ if the colours do. The list must not be
    // empty, because its size is the divisor.
    RgbPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(colours[static_cast<std::size_t>(x / 9 + y / 5) % colours.size()]);
    return picture;
}

// ---------------------------------------------------------------------------
// Files made by the real encoders decode to the very pixels they were given.

struct EncoderCase {
    // Used as the test's name, so it must be unique and hold only letters, digits and underscores.
    const char* name;
    // A function rather than a picture, so the pixels are made when the case runs and not while
    // the table is being set up.
    std::function<RgbPicture()> picture;
    std::function<Bytes(const RgbPicture&)> encode;
    // What the decoded image must report; the two fields after it are checked against the file
    // itself before decoding.
    int bitsPerPixel;
    std::uint32_t headerSize;
    std::uint32_t compression;
};

RgbPicture LogoPicture() {
    // Ten colours, so a 4-bit colour table of 16 entries can hold them without loss.
    return PatternPicture(100, 58, kLogoColours);
}
RgbPicture LogoBlocks() {
    return BlocksPicture(100, 58, kLogoColours);
}
RgbPicture OddPicture() {
    // Needs padding at each depth it is used with: 13 pixels take 7 bytes at 4 bits, 13 at 8 and
    // 39 at 24, which pad to 8, 16 and 40.
    return PatternPicture(13, 7, kLogoColours);
}
RgbPicture TwoGreys() {
    // Neither colour is black or white, so a 1-bit reader that ignored the colour table would
    // fail.
    const std::uint32_t greys[] = {kDarkGrey, kLightGrey};
    return PatternPicture(37, 11, greys);
}
RgbPicture ManyColours() {
    std::vector<std::uint32_t> colours;
    // 200 colours are too many for 4 bits but fit an 8-bit table. The largest product, 199 times
    // 0x010307, is below 2^24, so the mask drops nothing and the colours are all different.
    for (std::uint32_t i = 0; i < 200; ++i)
        colours.push_back((i * 0x010307u) & 0xFFFFFFu);
    return PatternPicture(61, 29, colours);
}
// Channels of only 0 and 255 survive the 5- and 6-bit channels of 16-bit files exactly.
RgbPicture Primaries() {
    // Full channels come back exact because the highest value of a channel, such as 31 of 31 in 5
    // bits, scales to 255.
    const std::uint32_t colours[] = {kBlack, kWhite, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    return PatternPicture(100, 58, colours);
}

// Returns the encoder call as a function object. It captures by copy because the arguments are
// gone by the time the test calls it.
auto Netpbm(int bpp, BmpDialect dialect = BmpDialect::Windows) {
    return [=](const RgbPicture& p) { return EncodeWithPpmtobmp(p, bpp, dialect); };
}
// As Netpbm, but with extra command arguments, which are copied into the function object as well.
auto Magick(MagickWriter writer, int bpp, std::vector<std::string> extra = {}) {
    return [=](const RgbPicture& p) { return EncodeWithImageMagick(p, writer, bpp, extra); };
}
// Must stay above the case table: objects in one source file are initialised in order, and the
// table copies this vector while it is built.
const std::vector<std::string> kRle = {"-compress", "RLE"};

// The numbers closing each row are bits per pixel, header size and compression. Compression 0 is
// plain rows, 1 is 8-bit run-length coding and 3 is channel masks. The two 16-bit rows expect the
// same three numbers, so it is their pixels that show whether the masks were followed.
const EncoderCase kEncoderCases[] = {
    // The logo's own case: 100 x 58, 16 colours.
    {"netpbm_4bit_logo", LogoPicture, Netpbm(4), 4, 40, 0},
    {"netpbm_4bit_os2_logo", LogoPicture, Netpbm(4, BmpDialect::Os2), 4, 12, 0},
    {"magick_bmp3_4bit_logo", LogoPicture, Magick(MagickWriter::Bmp3, 4), 4, 40, 0},
    {"magick_bmp_4bit_logo", LogoPicture, Magick(MagickWriter::Bmp, 4), 4, 124, 0},
    {"magick_bmp2_4bit_logo", LogoPicture, Magick(MagickWriter::Bmp2, 4), 4, 12, 0},
    {"netpbm_4bit_blocks", LogoBlocks, Netpbm(4), 4, 40, 0},
    // Row padding for widths that do not fill whole bytes or words.
    {"netpbm_4bit_odd", OddPicture, Netpbm(4), 4, 40, 0},
    {"netpbm_1bit", TwoGreys, Netpbm(1), 1, 40, 0},
    {"netpbm_1bit_os2", TwoGreys, Netpbm(1, BmpDialect::Os2), 1, 12, 0},
    {"magick_bmp3_1bit", TwoGreys, Magick(MagickWriter::Bmp3, 1), 1, 40, 0},
    {"netpbm_8bit_logo", LogoPicture, Netpbm(8), 8, 40, 0},
    {"netpbm_8bit_os2_odd", OddPicture, Netpbm(8, BmpDialect::Os2), 8, 12, 0},
    {"magick_bmp3_8bit", ManyColours, Magick(MagickWriter::Bmp3, 8), 8, 40, 0},
    {"magick_bmp3_rle8_blocks", LogoBlocks, Magick(MagickWriter::Bmp3, 8, kRle), 8, 40, 1},
    {"magick_bmp3_rle8_logo", LogoPicture, Magick(MagickWriter::Bmp3, 8, kRle), 8, 40, 1},
    {"magick_bmp_rle8_many", ManyColours, Magick(MagickWriter::Bmp, 8, kRle), 8, 124, 1},
    {"netpbm_24bit_logo", LogoPicture, Netpbm(24), 24, 40, 0},
    {"netpbm_24bit_odd", OddPicture, Netpbm(24), 24, 40, 0},
    {"netpbm_24bit_os2_many", ManyColours, Netpbm(24, BmpDialect::Os2), 24, 12, 0},
    {"magick_bmp3_24bit", ManyColours, Magick(MagickWriter::Bmp3, 24), 24, 40, 0},
    {"magick_bmp_24bit_odd", OddPicture, Magick(MagickWriter::Bmp, 24), 24, 124, 0},
    {"magick_bmp_32bit", ManyColours, Magick(MagickWriter::Bmp, 32), 32, 124, 3},
    {"magick_bmp_16bit_565", Primaries, Magick(MagickWriter::Bmp, 16), 16, 124, 3},
    {"magick_bmp_16bit_555", Primaries, Magick(MagickWriter::Bmp, 16, {"-define", "bmp:subtype=RGB555"}), 16, 124, 3},
};

class EncodedBmp : public testing::TestWithParam<EncoderCase> {};

// Encodes a picture, checks which kind of BMP came out, then decodes it and compares the pixels.
TEST_P(EncodedBmp, DecodesToThePixelsItWasGiven) {
    const auto& c = GetParam();
    const RgbPicture picture = c.picture();
    const Bytes bmp = c.encode(picture);
    const BmpLayout layout = InspectBmp(bmp);
    // Stops if the encoder wrote another variant than the case names; otherwise a passing test
    // could leave the intended path untried.
    ASSERT_EQ(layout.headerSize, c.headerSize);
    ASSERT_EQ(layout.compression, c.compression);

    const LogoImage image = DecodeBmp(bmp);
    EXPECT_EQ(image.BitsPerPixel(), c.bitsPerPixel);
    EXPECT_TRUE(SamePixels(image, picture));
}

INSTANTIATE_TEST_SUITE_P(Encoders, EncodedBmp, testing::ValuesIn(kEncoderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The public corpus: good files decode to their reference pictures, bad files
// are refused, questionable ones go the way decided here.

const fs::path kSuite = ZEDOVUDE_BMPSUITE;

// Files without a reference picture of their own that store the same picture
// as another file (other header, compression, row order or channel layout).
const std::map<std::string, std::string> kSamePictureAs = {
    {"pal1wb", "pal1"},          {"pal4rle", "pal4"},         {"pal8-0", "pal8"},
    {"pal8os2", "pal8"},         {"pal8rle", "pal8"},         {"pal8topdown", "pal8"},
    {"pal8v4", "pal8"},          {"pal8v5", "pal8"},          {"rgb16-565pal", "rgb16-565"},
    {"rgb16bfdef", "rgb16"},     {"rgb24pal", "rgb24"},       {"rgb32", "rgb24"},
    {"rgb32bf", "rgb24"},        {"rgb32bfdef", "rgb24"},     {"pal8offs", "pal8"},
    {"pal8os2-hs", "pal8"},      {"pal8os2-sz", "pal8"},      {"pal8os2sp", "pal8"},
    {"pal8os2v2", "pal8"},       {"pal8os2v2-16", "pal8"},    {"pal8os2v2-40sz", "pal8"},
    {"pal8os2v2-sz", "pal8"},    {"pal8oversizepal", "pal8"}, {"rgb24largepal", "rgb24"},
    {"rgb24lprof", "rgb24"},     {"rgb24prof", "rgb24"},      {"rgb32-xbgr", "rgb24"},
    {"rgb32fakealpha", "rgb24"}, {"rgb32h52", "rgb24"},       {"rgba32-1", "rgba32"},
    {"rgba32-2", "rgba32"},      {"rgba32abf", "rgba32"},     {"rgba32h56", "rgba32"},
};

// The reference for a file: "-0" (undefined pixels drawn as colour-table
// entry 0, as this reader does), the plain name, "-e" (stored aspect), or
// the picture it shares with another file.
std::optional<fs::path> ReferenceFor(const std::string& stem) {
    const fs::path dir = kSuite / "reference";
    // The order matters: a "-0" picture wins over the plain one because it shows undefined pixels
    // the way this reader fills them.
    for (const char* suffix : {"-0", "", "-e"})
        if (fs::exists(dir / (stem + suffix + ".png")))
            return dir / (stem + suffix + ".png");
    // Reached only when the file has no picture of its own: pal8topdown, for example, is then
    // compared with pal8.png.
    if (const auto same = kSamePictureAs.find(stem); same != kSamePictureAs.end())
        return dir / (same->second + ".png");
    return std::nullopt;
}

// Questionable files this reader refuses, and why; every other one decodes.
const std::map<std::string, std::string> kRefusedQuestionable = {
    {"pal1huffmsb", "The BMP file uses an unsupported compression method."},  // OS/2 Huffman 1D
    {"rgb24jpeg", "The BMP file uses an unsupported compression method."},    // embedded JPEG
    {"rgb24png", "The BMP file uses an unsupported compression method."},     // embedded PNG
    {"rgb24rle24", "The BMP file uses an unsupported compression method."},   // OS/2 RLE24
    {"rgba64", "The BMP file has an unsupported number of bits per pixel."},
};

// What each bad file is refused for.
const std::map<std::string, std::string> kBadFileMessages = {
    {"badbitcount", "The BMP file has an unsupported number of bits per pixel."},
    {"badbitssize", "The BMP pixel data size does not fit in the file."},
    {"baddens1", "The BMP file gives an impossible resolution."},
    {"baddens2", "The BMP file gives an impossible resolution."},
    {"badfilesize", "The BMP file is truncated."},
    {"badheadersize", "The BMP file has an unsupported header size."},
    {"badpalettesize", "The BMP colour table is too large."},
    {"badplanes", "The BMP file has a bad number of colour planes."},
    {"badrle", "The BMP run-length data goes outside the image."},
    {"badrle4", "The BMP run-length data goes outside the image."},
    {"badrle4bis", "The BMP run-length data goes outside the image."},
    {"badrle4ter", "The BMP run-length data goes outside the image."},
    {"badrlebis", "The BMP run-length data goes outside the image."},
    {"badrleter", "The BMP run-length data goes outside the image."},
    {"badwidth", "The BMP image has a zero or negative width."},
    {"pal8badindex", "The BMP pixel data refers to a colour that is not in the colour table."},
    {"reallybig", "The BMP image is too large."},
    {"rgb16-880", "The BMP colour masks are invalid."},
    {"rletopdown", "The BMP file is compressed but stored top-down."},
    {"shortfile", "The BMP file is truncated."},
};

std::vector<std::string> CorpusFiles(const char* folder) {
    std::vector<std::string> names;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception while the tests are being registered. BmpCorpus.IsThere turns that empty list into
    // a failure.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(kSuite / folder, error))
        if (entry.path().extension() == ".bmp")
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the order of the tests stable between runs and
    // machines.
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, so pal8-0 becomes
// pal8_0. Stems that differ only in punctuation would collide.
std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// A refusal is a BmpError whose message is one plain sentence.
testing::AssertionResult RefusedWith(const Bytes& bmp, const std::string& expected = {}) {
    // Only BmpError is caught. An exception of any other type leaves this function and fails the
    // calling test, which is intended.
    try {
        (void)DecodeBmp(bmp);
    } catch (const BmpError& e) {
        const std::string message = e.what();
        // The test for emptiness comes first because back() on an empty string is undefined.
        if (message.empty() || message.back() != '.')
            return testing::AssertionFailure() << "message \"" << message << "\" is not a sentence";
        // An empty expected text accepts any sentence, for callers that only need to know that the
        // file was refused.
        if (!expected.empty() && message != expected)
            return testing::AssertionFailure() << "message \"" << message << "\", expected \"" << expected << "\"";
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "decoded without complaint";
}

// The corpus tests take their cases from these folders, so an absent corpus would leave them
// nothing to run; this test makes that a failure.
TEST(BmpCorpus, IsThere) {
    EXPECT_FALSE(CorpusFiles("g").empty()) << kSuite;
    EXPECT_FALSE(CorpusFiles("q").empty()) << kSuite;
    EXPECT_FALSE(CorpusFiles("b").empty()) << kSuite;
}

class GoodCorpusFile : public testing::TestWithParam<std::string> {};

TEST_P(GoodCorpusFile, DecodesToItsReferencePicture) {
    const Bytes bmp = ReadBytes(kSuite / "g" / (GetParam() + ".bmp"));
    const LogoImage image = DecodeBmp(bmp);
    // The expected depth comes from the file's own header through InspectBmp, so corpus files need
    // no table of depths.
    EXPECT_EQ(image.BitsPerPixel(), InspectBmp(bmp).bitsPerPixel);
    const auto reference = ReferenceFor(GetParam());
    // A good file must have something to be compared with: a picture of its own or an entry in
    // kSamePictureAs.
    ASSERT_TRUE(reference) << "no reference picture";
    const ReferencePicture ref = ReadReferencePicture(*reference);
    // The comparison below passes no mask, so each reference pixel must be opaque and have a
    // definite colour.
    ASSERT_EQ(std::count(ref.opaque.begin(), ref.opaque.end(), false), 0) << "reference has transparent pixels";
    EXPECT_TRUE(SamePixels(image, ref.picture));
}

INSTANTIATE_TEST_SUITE_P(Corpus, GoodCorpusFile, testing::ValuesIn(CorpusFiles("g")), TestName);

class BadCorpusFile : public testing::TestWithParam<std::string> {};

TEST_P(BadCorpusFile, IsRefusedWithAPlainMessage) {
    // A bad file missing from the table must still be refused, but any one-sentence message will
    // do.
    const auto known = kBadFileMessages.find(GetParam());
    EXPECT_TRUE(RefusedWith(ReadBytes(kSuite / "b" / (GetParam() + ".bmp")),
                            known != kBadFileMessages.end() ? known->second : std::string{}));
}

INSTANTIATE_TEST_SUITE_P(Corpus, BadCorpusFile, testing::ValuesIn(CorpusFiles("b")), TestName);

class QuestionableCorpusFile : public testing::TestWithParam<std::string> {};

TEST_P(QuestionableCorpusFile, DecodesOrIsRefusedAsDecided) {
    const Bytes bmp = ReadBytes(kSuite / "q" / (GetParam() + ".bmp"));
    // Refusals must be listed: a questionable file that is not in this table has to decode, and a
    // BmpError from it fails the test.
    if (const auto refused = kRefusedQuestionable.find(GetParam()); refused != kRefusedQuestionable.end()) {
        EXPECT_TRUE(RefusedWith(bmp, refused->second));
        return;
    }
    const LogoImage image = DecodeBmp(bmp);
    EXPECT_EQ(image.BitsPerPixel(), InspectBmp(bmp).bitsPerPixel);
    // The alpha channel is dropped, so only the reference's opaque pixels can be compared.
    if (const auto reference = ReferenceFor(GetParam())) {
        const ReferencePicture ref = ReadReferencePicture(*reference);
        EXPECT_TRUE(SamePixels(image, ref.picture, &ref.opaque));
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, QuestionableCorpusFile, testing::ValuesIn(CorpusFiles("q")), TestName);

// ---------------------------------------------------------------------------
// Files built by hand, field by field, so that each test breaks one thing.

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    // Low byte first, as BMP stores its numbers. Bits above the low 16 are dropped, which Put32
    // relies on. The buffer must already reach past the last byte written.
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    // The low half goes first: 0x11223344 is stored as 44 33 22 11.
    Put16(b, at, v);
    Put16(b, at + 2, v >> 16);
}

// Describes a BMP by its fields, with defaults that form a small 4-bit image once pixels are
// added. Nothing is checked for consistency, so a test can set one contradictory value and Build
// writes it as given.
struct HandBmp {
    // Also picks the layout in Build: 12 gives 16-bit sides and 3-byte colours, and sizes from 40
    // up get the fields from compression onwards.
    std::uint32_t headerSize = 40;
    std::int32_t width = 3;
    std::int32_t height = 2;  // negative: top-down
    std::uint32_t planes = 1;
    std::uint32_t bitsPerPixel = 4;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t xDensity = 2835, yDensity = 2835;
    std::optional<std::uint32_t> coloursUsed;  // default: the table's length
    std::vector<std::uint32_t> masks;          // after a 40-byte header, inside longer ones
    // Entry 0 is dark grey rather than black, so a pixel filled from the table can be told from
    // one left as zero.
    std::vector<std::uint32_t> colourTable = {kDarkGrey, kBlack, kLightGrey, kWhite};
    Bytes pixels;                             // as stored, bottom row first unless top-down
    std::optional<std::uint32_t> dataOffset;  // default: right after the colour table
    std::optional<std::uint32_t> fileSize;    // default: the real size

    // Places file header, info header, masks, colour table and pixels, and derives the values that
    // were not set. For FourBit the table starts at 14 + 40 = 54, its four entries of 4 bytes end
    // at 70, and the 8 pixel bytes bring the file to 78.
    Bytes Build() const {
        const bool core = headerSize == 12;
        const std::size_t entry = core ? 3 : 4;
        // Only a 40-byte header has masks after it that push the table back: three masks move it
        // from 54 to 66. Longer headers already count them in their own size.
        const std::size_t maskBytes = headerSize == 40 ? 4 * masks.size() : 0;
        const std::size_t tableAt = 14 + headerSize + maskBytes;
        const std::size_t offset =
            dataOffset.value_or(static_cast<std::uint32_t>(tableAt + entry * colourTable.size()));
        // Sized for whichever ends later, table or pixels, so a data offset set by hand cannot
        // make the writes below run past the buffer.
        Bytes b(std::max(tableAt + entry * colourTable.size(), offset + pixels.size()));
        b[0] = 'B';
        b[1] = 'M';
        Put32(b, 2, fileSize.value_or(static_cast<std::uint32_t>(b.size())));
        Put32(b, 10, static_cast<std::uint32_t>(offset));
        Put32(b, 14, headerSize);
        if (core) {
            // Only 16 bits are kept here, so the sides of a 12-byte header cannot exceed 65535.
            Put16(b, 18, static_cast<std::uint32_t>(width));
            Put16(b, 20, static_cast<std::uint32_t>(height));
            Put16(b, 22, planes);
            Put16(b, 24, bitsPerPixel);
        } else {
            Put32(b, 18, static_cast<std::uint32_t>(width));
            // The cast keeps the two's complement pattern: -2 is written as 0xFFFFFFFE, which
            // marks top-down rows.
            Put32(b, 22, static_cast<std::uint32_t>(height));
            Put16(b, 26, planes);
            Put16(b, 28, bitsPerPixel);
        }
        if (headerSize >= 40) {
            Put32(b, 30, compression);
            Put32(b, 34, imageSize);
            Put32(b, 38, xDensity);
            Put32(b, 42, yDensity);
            Put32(b, 46, coloursUsed.value_or(static_cast<std::uint32_t>(colourTable.size())));
            // Masks start at 14 + 40 = 54 in both layouts. In a longer header, those that would
            // begin past its end are left out, since the colour table starts there.
            for (std::size_t i = 0; i < masks.size() && (headerSize == 40 || 40 + 4 * i < headerSize); ++i)
                Put32(b, 54 + 4 * i, masks[i]);
        }
        // Takes the low byte first, so 0x123456 is stored as 56 34 12: blue, green, red. In 4-byte
        // entries the last byte stays zero.
        for (std::size_t i = 0; i < colourTable.size(); ++i)
            for (std::size_t c = 0; c < 3; ++c)
                b[tableAt + entry * i + c] = static_cast<std::uint8_t>(colourTable[i] >> (8 * c));
        // Copied last, so an offset that points into an earlier part overwrites it.
        std::copy(pixels.begin(), pixels.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
        return b;
    }
};

// 3 x 2 at 4 bits: stored bottom row 1 2 3, top row 3 0 1, each padded to 4 bytes.
HandBmp FourBit() {
    HandBmp h;
    h.pixels = {0x12, 0x30, 0, 0, 0x30, 0x10, 0, 0};
    return h;
}
// The picture that FourBit, Core8 and Version5 share, top row first: indices 3 0 1, then 1 2 3,
// looked up in the default colour table.
const std::vector<std::uint32_t> kFourBitPixels = {kWhite, kDarkGrey, kBlack, kBlack, kLightGrey, kWhite};

// The FourBit picture at one byte per index under a 12-byte header; each row of three is padded to
// 4 bytes.
HandBmp Core8() {
    HandBmp h;
    h.headerSize = 12;
    h.bitsPerPixel = 8;
    h.pixels = {1, 2, 3, 0, 3, 0, 1, 0};
    return h;
}

// 2 x 2 with 5-6-5 masks after a 40-byte header.
HandBmp Bitfields16() {
    HandBmp h;
    h.width = 2;
    h.bitsPerPixel = 16;
    h.compression = 3;
    h.masks = {0xF800, 0x07E0, 0x001F};
    // Colours come straight from the pixels, and an empty table also makes the colour count zero.
    h.colourTable.clear();
    // Little-endian words, bottom row first: 0xF800 and 0x07E0 are red and green, then 0x001F and
    // 0xFFFF are blue and white. Two words fill 4 bytes, so there is no padding.
    h.pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
    return h;
}

// The FourBit picture under a 124-byte header, which moves the colour table to 14 + 124 = 138.
HandBmp Version5() {
    HandBmp h = FourBit();
    h.headerSize = 124;
    return h;
}

// Wraps a run-length stream in a file. The data is written as given, so a stream may be broken on
// purpose while the headers stay sound.
HandBmp Rle8(int width, int height, Bytes data) {
    HandBmp h;
    h.width = width;
    h.height = height;
    h.bitsPerPixel = 8;
    h.compression = 1;
    // Must be read before the data is moved away on the next line.
    h.imageSize = static_cast<std::uint32_t>(data.size());
    h.pixels = std::move(data);
    return h;
}

HandBmp Rle4(int width, int height, Bytes data) {
    HandBmp h = Rle8(width, height, std::move(data));
    h.bitsPerPixel = 4;
    // Compression 2 is the 4-bit form of the run-length coding and 1 the 8-bit form; each is valid
    // only at its own depth.
    h.compression = 2;
    return h;
}

TEST(BmpHandBuilt, FourBitRowsAreFlippedToTopFirst) {
    const LogoImage image = DecodeBmp(FourBit().Build());
    EXPECT_EQ(image.BitsPerPixel(), 4);
    EXPECT_TRUE(SamePixels(image, Picture(3, 2, kFourBitPixels)));
}

TEST(BmpHandBuilt, TopDownRowsStayInOrder) {
    HandBmp h = FourBit();
    h.height = -2;
    // The stored bytes are unchanged, so the row 1 2 3 that was at the bottom now comes out on
    // top.
    const std::vector<std::uint32_t> topFirst = {kBlack, kLightGrey, kWhite, kWhite, kDarkGrey, kBlack};
    EXPECT_TRUE(SamePixels(DecodeBmp(h.Build()), Picture(3, 2, topFirst)));
}

TEST(BmpHandBuilt, CoreAndVersion5HeadersReadTheSamePixels) {
    EXPECT_TRUE(SamePixels(DecodeBmp(Core8().Build()), Picture(3, 2, kFourBitPixels)));
    EXPECT_TRUE(SamePixels(DecodeBmp(Version5().Build()), Picture(3, 2, kFourBitPixels)));
}

TEST(BmpHandBuilt, BitfieldChannelsAreScaledToEightBits) {
    // The rows are flipped as usual: blue and white were stored last and come out first.
    const std::vector<std::uint32_t> expected = {0x0000FF, kWhite, 0xFF0000, 0x00FF00};
    EXPECT_TRUE(SamePixels(DecodeBmp(Bitfields16().Build()), Picture(2, 2, expected)));

    // 2-3-1 bits: value 1 of 2 bits is 85, 3 of 7 in 3 bits rounds to 109, 1 of 1 bit is 255.
    HandBmp h = Bitfields16();
    h.width = 1;
    h.height = 1;
    h.masks = {0x30, 0x0E, 0x01};
    // The word is 0x0017, in binary 01 011 1: red is 1, green is 3 and blue is 1. The two bytes
    // after it pad the row to 4.
    h.pixels = {0x17, 0x00, 0, 0};
    EXPECT_TRUE(SamePixels(DecodeBmp(h.Build()), Picture(1, 1, {0x556DFF})));
}

TEST(BmpHandBuilt, Rle8RunsLiteralsDeltaAndEarlyEndLeaveEntryZero) {
    const Bytes data = {
        3, 1, 0, 3, 2, 3, 0, 0, 0, 0,  // row 0: run of three 1s, literal 2 3 0 (padded), end of line
        0, 2, 2, 0, 2, 3, 0, 0,        // row 1: skip two, run of two 3s, end of line
        1, 2, 0, 1,                    // row 2: one 2, end of bitmap
    };
    const std::uint32_t o = kDarkGrey;  // colour-table entry 0
    // Top row first, so the data's row 2 leads. The pixels its early end leaves out and the two
    // the delta skips are entry 0, while the last pixel of the bottom row is a literal 0.
    const std::vector<std::uint32_t> expected = {
        kLightGrey, o,      o,      o,          o,      o,  //
        o,          o,      kWhite, kWhite,     o,      o,  //
        kBlack,     kBlack, kBlack, kLightGrey, kWhite, o,
    };
    EXPECT_TRUE(SamePixels(DecodeBmp(Rle8(6, 3, data).Build()), Picture(6, 3, expected)));
}

// The data may end without a marker here because the last row was closed by an end of line. Data
// that stops within a row is refused, as rle_data_stops_early shows.
TEST(BmpHandBuilt, Rle4AlternatesNibblesAndMayOmitTheEndMarker) {
    const Bytes data = {
        5, 0x12, 0,    0,                    // row 0: 1 2 1 2 1
        0, 5,    0x31, 0x20, 0x30, 0, 0, 0,  // row 1: literal 3 1 2 0 3, padded to a word; end of line
    };
    // Row 1 of the data comes first. Its literal has 5 pixels in 3 bytes, so the low half of 0x30
    // is unused and a fourth byte fills the word.
    const std::vector<std::uint32_t> expected = {kWhite, kBlack,     kLightGrey, kDarkGrey,  kWhite,
                                                 kBlack, kLightGrey, kBlack,     kLightGrey, kBlack};
    EXPECT_TRUE(SamePixels(DecodeBmp(Rle4(5, 2, data).Build()), Picture(5, 2, expected)));
}

// ImageMagick codes the row padding too: what falls there is dropped.
TEST(BmpHandBuilt, RleRunsIntoTheRowPaddingAreDropped) {
    // Rows of 6 are stored as 8, so column 8 is the furthest a run or delta may reach; the
    // malformed cases use 9 and are refused.
    const Bytes data = {8, 1, 0, 0, 0, 2, 8, 0, 0, 0};  // run of 8 over 6 pixels; delta to the padding's end
    const std::vector<std::uint32_t> expected = {kDarkGrey, kDarkGrey, kDarkGrey, kDarkGrey, kDarkGrey, kDarkGrey,
                                                 kBlack,    kBlack,    kBlack,    kBlack,    kBlack,    kBlack};
    EXPECT_TRUE(SamePixels(DecodeBmp(Rle8(6, 2, data).Build()), Picture(6, 2, expected)));
}

TEST(BmpHandBuilt, SmallRleImageOfOnlyAnEndMarkerIsEntryZero) {
    // The same two bytes under a 1000 x 1000 header are refused in rle_huge_image_from_two_bytes,
    // so acceptance depends on the size claimed.
    const LogoImage image = DecodeBmp(Rle8(16, 16, {0, 1}).Build());
    EXPECT_TRUE(std::all_of(image.Pixels().begin(), image.Pixels().end(), [](auto p) { return p == kDarkGrey; }));
}

struct MalformedCase {
    const char* name;
    // Builds the broken file when the case runs, so the table itself holds no file data.
    std::function<Bytes()> bytes;
    // Compared with the whole message, so a refusal for another reason than the intended one also
    // fails.
    const char* message;
};

// Changes the description before it is built, so derived values follow the change: cutting the
// colour table to two entries also moves the pixel offset and lowers the stored colour count. The
// base function gives each call a fresh HandBmp.
template <typename F>
std::function<Bytes()> Edit(HandBmp (*base)(), F edit) {
    return [=] {
        HandBmp h = base();
        edit(h);
        return h.Build();
    };
}

// Overwrites `size` bytes at `at` of the built file with `value`, little-endian.
std::function<Bytes()> Patch(HandBmp (*base)(), std::size_t at, std::uint32_t value, std::size_t size) {
    // Works on finished bytes, so nothing else in the file adapts. That suits values Build could
    // not use directly: a header size of 0xFFFFFFF0 would make it allocate about 4 GB, and a data
    // offset of 20 would make it copy the pixels over the header.
    return [=] {
        Bytes b = base().Build();
        for (std::size_t i = 0; i < size; ++i)
            b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return b;
    };
}

std::function<Bytes()> Rle8Data(int width, int height, Bytes data) {
    // The data is passed as a copy, so the function object can be called more than once.
    return [=] { return Rle8(width, height, data).Build(); };
}

std::function<Bytes()> Rle4Data(int width, int height, Bytes data) {
    return [=] { return Rle4(width, height, data).Build(); };
}

const char* const kNotBmp = "Not a BMP file.";
const char* const kTruncated = "The BMP file is truncated.";
const char* const kHeaderSize = "The BMP file has an unsupported header size.";
const char* const kWidth = "The BMP image has a zero or negative width.";
const char* const kPlanes = "The BMP file has a bad number of colour planes.";
const char* const kBitCount = "The BMP file has an unsupported number of bits per pixel.";
const char* const kCompression = "The BMP file uses an unsupported compression method.";
const char* const kMismatch = "The BMP compression method does not suit its bits per pixel.";
const char* const kResolution = "The BMP file gives an impossible resolution.";
const char* const kTooLarge = "The BMP image is too large.";
const char* const kMasks = "The BMP colour masks are invalid.";
const char* const kOutside = "The BMP run-length data goes outside the image.";
const char* const kBadOffset = "The BMP pixel data offset is impossible.";

// Each row pairs a broken file with the one message it must give, so some rows also fix which
// check wins. Six colours would end at 54 + 24 = 78, past the pixels at 70, and so count as an
// overlap. A green mask of 0x0FE0 shares bit 0x0800 with red, and 0x0015 has gaps between its
// bits.
const MalformedCase kMalformedCases[] = {
    {"empty", [] { return Bytes{}; }, kNotBmp},
    {"wrong_magic", Patch(FourBit, 1, 'A', 1), kNotBmp},
    {"os2_array_magic", Patch(FourBit, 0, 'B' | 'A' << 8, 2), kNotBmp},
    {"header_size_41", Edit(FourBit, [](HandBmp& h) { h.headerSize = 41; }), kHeaderSize},
    {"header_size_0", Edit(FourBit, [](HandBmp& h) { h.headerSize = 0; }), kHeaderSize},
    {"header_size_huge", Patch(FourBit, 14, 0xFFFFFFF0, 4), kHeaderSize},
    {"zero_width", Edit(FourBit, [](HandBmp& h) { h.width = 0; }), kWidth},
    {"negative_width", Edit(FourBit, [](HandBmp& h) { h.width = -3; }), kWidth},
    {"zero_height", Edit(FourBit, [](HandBmp& h) { h.height = 0; }), "The BMP image has a zero height."},
    {"core_zero_width", Edit(Core8, [](HandBmp& h) { h.width = 0; }), kWidth},
    {"zero_planes", Edit(FourBit, [](HandBmp& h) { h.planes = 0; }), kPlanes},
    {"two_planes", Edit(FourBit, [](HandBmp& h) { h.planes = 2; }), kPlanes},
    {"zero_bits", Edit(FourBit, [](HandBmp& h) { h.bitsPerPixel = 0; }), kBitCount},
    {"three_bits", Edit(FourBit, [](HandBmp& h) { h.bitsPerPixel = 3; }), kBitCount},
    {"sixty_four_bits", Edit(FourBit, [](HandBmp& h) { h.bitsPerPixel = 64; }), kBitCount},
    {"jpeg_compression", Edit(FourBit, [](HandBmp& h) { h.compression = 4; }), kCompression},
    {"png_compression", Edit(FourBit, [](HandBmp& h) { h.compression = 5; }), kCompression},
    {"unknown_compression", Edit(FourBit, [](HandBmp& h) { h.compression = 0xFFFFFFFF; }), kCompression},
    {"os2_huffman",
     Edit(FourBit,
          [](HandBmp& h) {
              // With this header size, compression 3 means Huffman coding and not channel masks,
              // so the file is refused for its method rather than for a mismatch with its depth.
              h.headerSize = 64;
              h.bitsPerPixel = 1;
              h.compression = 3;
          }),
     kCompression},
    {"rle8_at_4_bits", Edit(FourBit, [](HandBmp& h) { h.compression = 1; }), kMismatch},
    {"rle4_at_8_bits",
     Edit(Core8,
          [](HandBmp& h) {
              // A 12-byte header has no compression field, so Build writes the value below only
              // with the larger header.
              h.headerSize = 40;
              h.compression = 2;
          }),
     kMismatch},
    {"bitfields_at_24_bits", Edit(Bitfields16, [](HandBmp& h) { h.bitsPerPixel = 24; }), kMismatch},
    {"rle_top_down",
     [] {
         // The stream is a valid end marker, so the row order is the only thing wrong.
         auto h = Rle8(2, 2, {0, 1});
         h.height = -2;
         return h.Build();
     },
     "The BMP file is compressed but stored top-down."},
    {"density_too_high", Edit(FourBit, [](HandBmp& h) { h.xDensity = 2'000'000; }), kResolution},
    {"density_negative", Edit(FourBit, [](HandBmp& h) { h.yDensity = 0xFFFFFFFF; }), kResolution},
    {"hundred_thousand_squared", Edit(FourBit, [](HandBmp& h) { h.width = h.height = 100000; }), kTooLarge},
    {"just_over_64_mi_pixels",
     Edit(FourBit,
          [](HandBmp& h) {
              h.width = 8192;
              // One row over the limit: 8192 x 8193 is 67,117,056 pixels against 67,108,864. The
              // 8192 x 8192 case below passes this check and is refused only for its missing data.
              h.height = 8193;
          }),
     kTooLarge},
    {"top_down_most_negative", Edit(FourBit, [](HandBmp& h) { h.height = INT32_MIN; }), kTooLarge},
    {"at_64_mi_pixels_without_data", Edit(FourBit, [](HandBmp& h) { h.width = h.height = 8192; }), kTruncated},
    {"file_size_beyond_end", Edit(FourBit, [](HandBmp& h) { h.fileSize = 1000; }), kTruncated},
    {"offset_into_header", Patch(FourBit, 10, 20, 4), "The BMP pixel data offset is impossible."},
    {"offset_beyond_end", Patch(FourBit, 10, 0xFFFFFF00, 4), kBadOffset},
    {"rows_missing", Edit(FourBit, [](HandBmp& h) { h.pixels.resize(5); }), kTruncated},
    {"colour_table_too_large", Edit(FourBit, [](HandBmp& h) { h.coloursUsed = 100000; }),
     "The BMP colour table is too large."},
    {"colour_table_over_pixels", Edit(FourBit, [](HandBmp& h) { h.coloursUsed = 6; }),
     "The BMP colour table overlaps the pixel data."},
    {"image_size_beyond_end", Edit(FourBit, [](HandBmp& h) { h.imageSize = 1'000'000'000; }),
     "The BMP pixel data size does not fit in the file."},
    {"index_past_colour_table", Edit(FourBit, [](HandBmp& h) { h.colourTable.resize(2); }),
     "The BMP pixel data refers to a colour that is not in the colour table."},
    {"core_without_colour_table", Edit(Core8, [](HandBmp& h) { h.colourTable.clear(); }),
     "The BMP pixel data refers to a colour that is not in the colour table."},
    {"zero_mask", Edit(Bitfields16, [](HandBmp& h) { h.masks[2] = 0; }), kMasks},
    {"overlapping_masks", Edit(Bitfields16, [](HandBmp& h) { h.masks[1] = 0x0FE0; }), kMasks},
    {"split_mask", Edit(Bitfields16, [](HandBmp& h) { h.masks[2] = 0x0015; }), kMasks},
    {"mask_beyond_16_bits", Edit(Bitfields16, [](HandBmp& h) { h.masks[0] = 0x1F0000; }), kMasks},
    // Rows of 6 pixels at 8 bits are padded to 8, of 2 pixels to 4, and of
    // 3 pixels at 4 bits to 8: runs may reach into the padding, not past it.
    {"rle_run_past_row_padding", Rle8Data(6, 2, {9, 1, 0, 1}), kOutside},
    {"rle_literal_past_row_padding", Rle8Data(2, 2, {0, 5, 1, 1, 1, 1, 1, 0, 0, 1}), kOutside},
    {"rle_delta_right_of_padding", Rle8Data(6, 2, {0, 2, 9, 0, 0, 1}), kOutside},
    {"rle_delta_above_image", Rle8Data(6, 2, {0, 2, 0, 3, 0, 1}), kOutside},
    {"rle_pixels_after_last_row", Rle8Data(2, 1, {0, 0, 1, 1, 0, 1}), kOutside},
    {"rle_line_end_after_last_row", Rle8Data(2, 1, {0, 0, 0, 0, 0, 1}), kOutside},
    {"rle4_run_past_row_padding", Rle4Data(3, 1, {9, 0x11, 0, 1}), kOutside},
    {"rle_data_stops_early", Rle8Data(6, 2, {3, 1}), kTruncated},
    {"rle_half_a_command", Rle8Data(6, 2, {3, 1, 0}), kTruncated},
    {"rle_literal_cut", Rle8Data(6, 2, {0, 5, 1, 2}), kTruncated},
    {"rle_delta_cut", Rle8Data(6, 2, {0, 2, 1}), kTruncated},
    {"rle_index_past_colour_table", Rle8Data(6, 2, {2, 9, 0, 1}),
     "The BMP pixel data refers to a colour that is not in the colour table."},
    {"rle_huge_image_from_two_bytes", Rle8Data(1000, 1000, {0, 1}),
     "The BMP image is too large for its compressed data."},
};

class MalformedBmp : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedBmp, IsRefusedWithItsMessage) {
    const auto& c = GetParam();
    EXPECT_TRUE(RefusedWith(c.bytes(), c.message));
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedBmp, testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every prefix of a valid file is refused as truncated (the first byte alone
// is not even a BMP). When the file's size field is zero, a prefix that
// lacks only the last row's padding still holds every pixel and may decode,
// but then to the full picture.
TEST(BmpHandBuilt, EveryPrefixIsTruncated) {
    for (HandBmp (*make)() : {FourBit, Core8, Bitfields16, Version5}) {
        // With the true size in the header, a cut shows from that field alone. With zero there,
        // the reader has to notice the shortage from the tables and rows it cannot find.
        for (const bool sizeKnown : {true, false}) {
            HandBmp h = make();
            if (!sizeKnown)
                h.fileSize = 0;
            const Bytes full = h.Build();
            // Also proves that the uncut file decodes, with a zero size field too.
            const LogoImage whole = DecodeBmp(full);
            for (std::size_t n = 0; n < full.size(); ++n) {
                const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
                // True when at most 3 bytes are missing. For FourBit's 78 bytes that is 75 to 77;
                // at 75 the cut already takes a pixel byte, so this flag allows decoding but does
                // not demand it.
                const bool onlyPaddingCut = !sizeKnown && n + 4 > full.size();
                // A prefix that is refused although only its end is cut falls to the other branch,
                // where its message is still checked.
                if (onlyPaddingCut && !RefusedWith(prefix))
                    EXPECT_EQ(DecodeBmp(prefix).Pixels(), whole.Pixels()) << n;
                else
                    ASSERT_TRUE(RefusedWith(prefix, n < 2 ? kNotBmp : kTruncated))
                        << "header " << h.headerSize << ", first " << n << " of " << full.size() << " bytes";
            }
        }
    }
    // Uses runs, a line end, a delta and the end marker, so the cuts fall between and inside
    // different commands.
    const Bytes rle = Rle8(6, 3, {3, 1, 0, 0, 0, 2, 0, 1, 2, 2, 0, 0, 1, 1, 0, 1}).Build();
    // Starts at 2 because a shorter prefix lacks the whole signature and would be refused as not a
    // BMP.
    for (std::size_t n = 2; n < rle.size(); ++n)
        ASSERT_TRUE(RefusedWith(Bytes(rle.begin(), rle.begin() + static_cast<std::ptrdiff_t>(n)), kTruncated)) << n;
}

// Random damage to real files is either decoded or refused with BmpError;
// the sanitizer build turns any read past the data into a failure here.
TEST(BmpRobustness, DamagedFilesNeverEscapeAsOtherErrors) {
    // Seeds cover plain, masked and run-length data, so damage reaches the different decoding
    // paths and not just the header checks.
    std::vector<Bytes> seeds = {FourBit().Build(), Core8().Build(), Bitfields16().Build(),
                                Rle4(5, 2, {5, 0x12, 0, 0, 0, 5, 0x31, 0x20, 0x30, 0, 0, 1}).Build()};
    for (const char* name : {"g/pal8rle.bmp", "g/pal4rle.bmp", "g/rgb16-565.bmp", "g/pal8os2.bmp", "g/pal1.bmp"})
        seeds.push_back(ReadBytes(kSuite / name));

    // A fixed seed makes each run damage the files in the same way, so a failure can be repeated.
    std::mt19937 random(20240601);
    for (const Bytes& seed : seeds) {
        for (int round = 0; round < 400; ++round) {
            Bytes damaged = seed;
            // One to four bytes are changed; with few edits, many files stay sound enough to get
            // past the first checks.
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                // Mostly the headers and colour table, where one byte changes the most.
                const std::size_t span = random() % 2 ? std::min<std::size_t>(damaged.size(), 80) : damaged.size();
                // The file must not be empty, since its length can be the divisor; that is why
                // cutting comes after the edits.
                damaged[random() % span] = static_cast<std::uint8_t>(random());
            }
            // About one file in four is also cut to a shorter length, possibly to nothing.
            if (random() % 4 == 0)
                damaged.resize(random() % damaged.size());
            // Any exception other than BmpError passes through and fails the test.
            try {
                const LogoImage image = DecodeBmp(damaged);
                // Holds for any accepted image, however damaged its file: code that indexes by row
                // and column relies on this count.
                ASSERT_EQ(image.Pixels().size(), static_cast<std::size_t>(image.Width()) * image.Height());
            } catch (const BmpError& e) {
                ASSERT_STRNE(e.what(), "");
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Reading from disk.

TEST(LoadBmpFile, ReadsWhatDecodeBmpDecodes) {
    const TempDir dir;
    const RgbPicture picture = LogoPicture();
    WriteBytes(dir / "logo.bmp", EncodeWithPpmtobmp(picture, 4));
    const LogoImage image = LoadBmpFile(dir / "logo.bmp");
    EXPECT_EQ(image.BitsPerPixel(), 4);
    EXPECT_TRUE(SamePixels(image, picture));
}

TEST(LoadBmpFile, NamesTheSystemsReasonWhenItCannotRead) {
    const TempDir dir;
    // Turns the outcome into a string, so that a load which wrongly succeeds shows up as a plain
    // mismatch.
    const auto message = [](const fs::path& path) {
        try {
            (void)LoadBmpFile(path);
        } catch (const BmpError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const fs::path missing = dir / "missing.bmp";
    // The ending is the system's own text for the error, so this expects English wording as on
    // Linux.
    EXPECT_EQ(message(missing), "Cannot read file '" + missing.string() + "': No such file or directory.");
    EXPECT_EQ(message(dir.Path()), "Cannot read file '" + dir.Path().string() + "': Is a directory.");
}

// Endless or huge inputs are refused from their first bytes: a device that
// never ends, and a picture whose header alone makes it too large.
TEST(LoadBmpFile, RefusesFromTheHeadersWithoutReadingOn) {
    // Skipped where the device does not exist. Its bytes are all zero, so the signature check must
    // refuse it.
    if (fs::exists("/dev/zero")) {
        try {
            (void)LoadBmpFile("/dev/zero");
            FAIL() << "accepted";
        } catch (const BmpError& e) {
            EXPECT_STREQ(e.what(), "Not a BMP file.");
        }
    }
    const TempDir dir;
    const fs::path fifo = dir / "huge.bmp";
    std::signal(SIGPIPE, SIG_IGN);  // the writer learns of the early stop from a failed write
    // Checked before the thread starts: leaving the test with a thread not yet joined would end
    // the whole program.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A 9000 x 9000 header on a pipe that then gives endless pixel data: the
    // reader must stop after its first piece.
    std::thread writer([&] {
        HandBmp huge = FourBit();
        // 81,000,000 pixels, over the limit of 67,108,864, so the header alone is reason enough to
        // refuse.
        huge.width = huge.height = 9000;
        const auto header = huge.Build();
        std::FILE* out = std::fopen(fifo.c_str(), "wb");
        if (out == nullptr)
            return;
        std::fwrite(header.data(), 1, header.size(), out);
        const std::vector<char> zeros(1 << 20, 0);
        // Stops at the first short write, which is how it learns that the reader has closed the
        // pipe. The bound of 400 MiB ends the thread even if the reader takes everything.
        for (int i = 0; i < 400 && std::fwrite(zeros.data(), 1, zeros.size(), out) == zeros.size(); ++i) {
        }
        std::fclose(out);
    });
    try {
        (void)LoadBmpFile(fifo);
        // Records the failure without returning, unlike FAIL, so that the join below is still
        // reached.
        ADD_FAILURE() << "accepted";
    } catch (const BmpError& e) {
        EXPECT_STREQ(e.what(), "The BMP image is too large.");
    }
    // Closing the read end makes the writer's next write fail.
    writer.join();
}

TEST(LoadBmpFile, RefusesFilesOverTheSizeCapWithoutReadingThem) {
    const TempDir dir;
    const fs::path big = dir / "big.bmp";
    // A valid image at the start means that only the size of the file can be the reason for
    // refusal.
    WriteBytes(big, FourBit().Build());
    // One byte over 256 MiB, or 268,435,457 bytes, so the cap is tested right above its edge.
    fs::resize_file(big, (std::uintmax_t{256} << 20) + 1);  // sparse: costs no disk
    try {
        (void)LoadBmpFile(big);
        FAIL() << "accepted";
    } catch (const BmpError& e) {
        EXPECT_STREQ(e.what(), "The BMP file is too large.");
    }
}

}  // namespace
