#include "logo/bmp_reader.hpp"

#include "logo/bmp_header.hpp"
#include "system/byte_order.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

// Every refusal, one plain sentence each.
constexpr const char* kNotBmp = QT_TRANSLATE_NOOP("BmpReader", "Not a BMP file.");
constexpr const char* kTruncated = QT_TRANSLATE_NOOP("BmpReader", "The BMP file is truncated.");
constexpr const char* kBadHeaderSize = QT_TRANSLATE_NOOP("BmpReader", "The BMP file has an unsupported header size.");
constexpr const char* kBadWidth = QT_TRANSLATE_NOOP("BmpReader", "The BMP image has a zero or negative width.");
constexpr const char* kBadHeight = QT_TRANSLATE_NOOP("BmpReader", "The BMP image has a zero height.");
constexpr const char* kBadPlanes = QT_TRANSLATE_NOOP("BmpReader", "The BMP file has a bad number of colour planes.");
constexpr const char* kBadBitCount =
    QT_TRANSLATE_NOOP("BmpReader", "The BMP file has an unsupported number of bits per pixel.");
constexpr const char* kBadCompression =
    QT_TRANSLATE_NOOP("BmpReader", "The BMP file uses an unsupported compression method.");
constexpr const char* kCompressionMismatch =
    QT_TRANSLATE_NOOP("BmpReader", "The BMP compression method does not suit its bits per pixel.");
constexpr const char* kCompressedTopDown =
    QT_TRANSLATE_NOOP("BmpReader", "The BMP file is compressed but stored top-down.");
constexpr const char* kBadDensity = QT_TRANSLATE_NOOP("BmpReader", "The BMP file gives an impossible resolution.");
constexpr const char* kTooLarge = QT_TRANSLATE_NOOP("BmpReader", "The BMP image is too large.");
constexpr const char* kTooLargeForRle =
    QT_TRANSLATE_NOOP("BmpReader", "The BMP image is too large for its compressed data.");
constexpr const char* kBadMasks = QT_TRANSLATE_NOOP("BmpReader", "The BMP colour masks are invalid.");
constexpr const char* kBadOffset = QT_TRANSLATE_NOOP("BmpReader", "The BMP pixel data offset is impossible.");
constexpr const char* kTableTooLarge = QT_TRANSLATE_NOOP("BmpReader", "The BMP colour table is too large.");
constexpr const char* kTableOverlaps = QT_TRANSLATE_NOOP("BmpReader", "The BMP colour table overlaps the pixel data.");
constexpr const char* kBadImageSize =
    QT_TRANSLATE_NOOP("BmpReader", "The BMP pixel data size does not fit in the file.");
constexpr const char* kRleOutside = QT_TRANSLATE_NOOP("BmpReader", "The BMP run-length data goes outside the image.");
constexpr const char* kBadIndex =
    QT_TRANSLATE_NOOP("BmpReader", "The BMP pixel data refers to a colour that is not in the colour table.");
constexpr const char* kFileTooLarge = QT_TRANSLATE_NOOP("BmpReader", "The BMP file is too large.");

// 64 Mi pixels of 4 bytes each: 256 MiB, far beyond any picture this
// program shows, yet still an allocation the machine can make.
constexpr std::uint64_t kMaxPixels = std::uint64_t{64} << 20;

// Pixels per metre; 1 000 000 is about 25 400 dots per inch. Anything
// beyond is a damaged header rather than a real device.
constexpr std::uint32_t kMaxDensity = 1'000'000;

// A run-length file can leave pixels unset (end of line, delta, end of
// bitmap), so its data may be far smaller than its image; but a handful of
// bytes must not make us allocate millions of pixels.
constexpr std::uint64_t kMaxPixelsPerRleByte = 4096;

constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

[[noreturn]] void Fail(const char* message) {
    throw BmpError({"BmpReader", message, {}});
}

// One colour channel given by a bit mask, scaled to 8 bits.
struct Channel {
    unsigned shift = 0;
    unsigned bits = 0;

    // Rounds raw * 255 / max, so that a channel of any width maps its
    // largest value to 255 and its steps evenly between.
    std::uint32_t Extract(std::uint32_t value) const {
        const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
        const std::uint64_t raw = (value >> shift) & max;
        return static_cast<std::uint32_t>((raw * 255 + max / 2) / max);
    }
};

// The headers and what decoding works out from them.
struct Header : BmpHeader {
    std::array<Channel, 3> channels{};  // red, green, blue of 16 and 32-bit pixels
    std::size_t tableStart = 0;         // first byte after the headers and masks
    std::size_t tableEntrySize = 4;
};

// The headers, once the file holds them whole and their kind is known.
Header ReadHeaders(std::span<const std::uint8_t> file) {
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
        Fail(kNotBmp);
    if (file.size() < kBmpFileHeaderSize + 4)
        Fail(kTruncated);
    Header h;
    static_cast<BmpHeader&>(h) = ReadBmpHeader(file);
    if (!KnownBmpHeaderSize(h.headerSize))
        Fail(kBadHeaderSize);
    if (file.size() < kBmpFileHeaderSize + h.headerSize)
        Fail(kTruncated);
    if (h.headerSize == kBmpCoreHeaderSize)
        h.tableEntrySize = 3;
    return h;
}

// Checks the info header before anything is allocated for the image.
void CheckInfoHeader(const Header& h) {
    if (h.width <= 0)
        Fail(kBadWidth);
    if (h.height == 0)
        Fail(kBadHeight);
    if (h.planes != 1)
        Fail(kBadPlanes);
    // OS/2 2.x headers use 3 and 4 for Huffman and 24-bit run-length
    // coding; only Windows headers mean bit masks by them.
    const bool os2 = h.headerSize == 16 || h.headerSize == 64;
    const bool bitfields = h.compression == kBmpBitfields || h.compression == kBmpAlphaBitfields;
    if (h.compression != kBmpRgb && !h.Rle() && (!bitfields || os2))
        Fail(kBadCompression);
    switch (h.bitsPerPixel) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: Fail(kBadBitCount);
    }
    if ((h.compression == kBmpRle8 && h.bitsPerPixel != 8) || (h.compression == kBmpRle4 && h.bitsPerPixel != 4) ||
        (bitfields && h.bitsPerPixel != 16 && h.bitsPerPixel != 32))
        Fail(kCompressionMismatch);
    if (h.Rle() && h.topDown)
        Fail(kCompressedTopDown);
    if (h.xDensity > kMaxDensity || h.yDensity > kMaxDensity)
        Fail(kBadDensity);
    if (h.PixelCount() > kMaxPixels)
        Fail(kTooLarge);
}

// The size the file gives for itself: when it claims more than we hold, the
// end is missing. Some writers put a smaller number or zero there.
void CheckFileSize(std::span<const std::uint8_t> file, const Header& h) {
    if (h.fileSize > file.size())
        Fail(kTruncated);
}

// A valid mask is one run of set bits inside the pixel's own bits.
Channel ChannelOf(std::uint32_t mask, unsigned bitsPerPixel) {
    if (mask == 0)
        Fail(kBadMasks);
    if (bitsPerPixel < 32 && mask >> bitsPerPixel != 0)
        Fail(kBadMasks);
    const auto shift = static_cast<unsigned>(std::countr_zero(mask));
    const auto bits = static_cast<unsigned>(std::popcount(mask));
    if (std::countr_one(mask >> shift) != static_cast<int>(bits))
        Fail(kBadMasks);
    return {shift, bits};
}

void ReadMasks(std::span<const std::uint8_t> file, Header& h) {
    h.tableStart = kBmpFileHeaderSize + h.headerSize;
    if (h.bitsPerPixel != 16 && h.bitsPerPixel != 32)
        return;
    // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels 8-8-8.
    std::array<std::uint32_t, 3> masks = h.bitsPerPixel == 16
                                             ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                             : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
    if (h.compression == kBmpBitfields || h.compression == kBmpAlphaBitfields) {
        // A 40-byte header leaves the masks to follow it; longer Windows
        // headers hold them.
        const std::size_t maskAt = h.headerSize == kBmpInfoHeaderSize ? h.tableStart : kBmpFileHeaderSize + 40;
        if (h.headerSize == kBmpInfoHeaderSize) {
            h.tableStart += h.compression == kBmpAlphaBitfields ? 16 : 12;
            if (file.size() < h.tableStart)
                Fail(kTruncated);
        }
        const std::uint8_t* const at = file.data() + maskAt;
        masks = {ReadLittleEndian<std::uint32_t>(at), ReadLittleEndian<std::uint32_t>(at + 4),
                 ReadLittleEndian<std::uint32_t>(at + 8)};
    }
    const auto [r, g, b] = masks;
    if ((r & g) != 0 || (r & b) != 0 || (g & b) != 0)
        Fail(kBadMasks);
    for (std::size_t i = 0; i < 3; ++i)
        h.channels[i] = ChannelOf(masks[i], h.bitsPerPixel);
}

// The colour table as 0xRRGGBB values: the entries that index the pixels.
std::vector<std::uint32_t> ReadColourTable(std::span<const std::uint8_t> file, const Header& h) {
    if (h.dataOffset < h.tableStart)
        Fail(kBadOffset);
    // Past the end: a file whose own size field says it is all there has an
    // offset that cannot be right; otherwise its end is missing.
    if (h.dataOffset > file.size())
        Fail(h.fileSize == file.size() ? kBadOffset : kTruncated);
    const std::size_t room = (h.dataOffset - h.tableStart) / h.tableEntrySize;
    const std::size_t fullTable = h.Indexed() ? std::size_t{1} << h.bitsPerPixel : 0;
    std::size_t count = 0;
    if (h.coloursUsed == 0) {
        // The count is implied; some writers store fewer entries and say so
        // only through the pixel data offset.
        count = std::min(fullTable, room);
    } else {
        const std::uint64_t bytes = std::uint64_t{h.coloursUsed} * h.tableEntrySize;
        if (h.coloursUsed > 256 && h.tableStart + bytes > h.dataOffset)
            Fail(kTableTooLarge);
        if (h.tableStart + bytes > file.size())
            Fail(kTruncated);
        if (h.tableStart + bytes > h.dataOffset)
            Fail(kTableOverlaps);
        // Entries past the largest index are never used.
        count = std::min<std::size_t>(h.coloursUsed, fullTable);
    }
    std::vector<std::uint32_t> table(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = h.tableStart + i * h.tableEntrySize;
        table[i] = std::uint32_t{file[at + 2]} << 16 | std::uint32_t{file[at + 1]} << 8 | file[at];
    }
    return table;
}

// Where the pixel data lies. Rows that are missing make the file truncated;
// an image size field that claims more than the file holds is refused too.
std::span<const std::uint8_t> PixelData(std::span<const std::uint8_t> file, const Header& h) {
    auto data = file.subspan(h.dataOffset);
    if (!h.Rle()) {
        // The last row needs its pixels but not its padding.
        const std::uint64_t lastRow = (static_cast<std::uint64_t>(h.width) * h.bitsPerPixel + 7) / 8;
        if (h.Stride() * static_cast<std::uint64_t>(h.height - 1) + lastRow > data.size())
            Fail(kTruncated);
    }
    if (h.imageSize > data.size())
        Fail(kBadImageSize);
    if (h.Rle() && h.imageSize != 0)
        data = data.first(h.imageSize);
    return data;
}

class Canvas {
public:
    Canvas(const Header& h, std::vector<std::uint32_t> table)
        : header(h), table(std::move(table)), pixels(h.PixelCount()) {}

    // Stored row y (0 = first row in the file) as an image row.
    std::size_t ImageRow(std::int64_t y) const {
        return static_cast<std::size_t>(header.topDown ? y : header.height - 1 - y);
    }
    std::uint32_t Colour(unsigned index) const {
        if (index >= table.size())
            Fail(kBadIndex);
        return table[index];
    }
    void Put(std::int64_t x, std::int64_t y, std::uint32_t rgb) { Row(y)[x] = rgb; }
    // The image row that stored row y fills.
    std::uint32_t* Row(std::int64_t y) { return pixels.data() + ImageRow(y) * static_cast<std::size_t>(header.width); }
    // Fills the image with colour-table entry 0, or black when the table is empty.
    void Clear() { std::fill(pixels.begin(), pixels.end(), table.empty() ? 0u : table[0]); }

    LogoImage Finish() && {
        return LogoImage(static_cast<int>(header.width), static_cast<int>(header.height),
                         static_cast<int>(header.bitsPerPixel), std::move(pixels));
    }

private:
    const Header& header;
    std::vector<std::uint32_t> table;
    std::vector<std::uint32_t> pixels;
};

// One row of 1, 2, 4 or 8-bit colour-table indices; the leftmost pixel sits
// in the high bits of its byte. Bits is fixed per call so that the shifts and
// divisions fold into constants: this loop is the whole cost of a logo file.
template <unsigned Bits>
void DecodeIndexedRow(const std::uint8_t* row, std::uint32_t* out, std::size_t width, const Canvas& canvas) {
    constexpr unsigned perByte = 8 / Bits;
    constexpr unsigned mask = (1u << Bits) - 1;
    for (std::size_t x = 0; x < width; ++x) {
        const unsigned shift = 8 - Bits * (1 + static_cast<unsigned>(x % perByte));
        out[x] = canvas.Colour((row[x / perByte] >> shift) & mask);
    }
}

void DecodeRow(const std::uint8_t* row, std::uint32_t* out, const Header& h, const Canvas& canvas) {
    const auto width = static_cast<std::size_t>(h.width);
    switch (h.bitsPerPixel) {
    case 1: return DecodeIndexedRow<1>(row, out, width, canvas);
    case 2: return DecodeIndexedRow<2>(row, out, width, canvas);
    case 4: return DecodeIndexedRow<4>(row, out, width, canvas);
    case 8: return DecodeIndexedRow<8>(row, out, width, canvas);
    case 24:
        for (std::size_t x = 0; x < width; ++x)
            out[x] = std::uint32_t{row[3 * x + 2]} << 16 | std::uint32_t{row[3 * x + 1]} << 8 | row[3 * x];
        return;
    default:
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t value = h.bitsPerPixel == 16 ? ReadLittleEndian<std::uint16_t>(row + 2 * x)
                                                             : ReadLittleEndian<std::uint32_t>(row + 4 * x);
            out[x] =
                h.channels[0].Extract(value) << 16 | h.channels[1].Extract(value) << 8 | h.channels[2].Extract(value);
        }
    }
}

// Uncompressed and bit-field rows; PixelData has checked that they all fit.
void DecodeRows(std::span<const std::uint8_t> data, const Header& h, Canvas& canvas) {
    const std::uint64_t stride = h.Stride();
    for (std::int64_t y = 0; y < h.height; ++y)
        DecodeRow(data.data() + stride * static_cast<std::uint64_t>(y), canvas.Row(y), h, canvas);
}

// Run-length data: pairs of (count, colour) or an escape (0, code). Every
// step consumes input, so the loop ends with the data at the latest.
void DecodeRle(std::span<const std::uint8_t> data, const Header& h, Canvas& canvas) {
    const bool rle4 = h.compression == kBmpRle4;
    // Some encoders (ImageMagick among them) also code the padding at the
    // end of each row; pixels that fall there are dropped. Beyond it the
    // data is broken.
    const auto paddedWidth = static_cast<std::int64_t>(h.Stride() * 8 / h.bitsPerPixel);
    std::int64_t x = 0, y = 0;
    std::size_t pos = 0;
    auto put = [&](unsigned index) {
        if (x >= paddedWidth || y >= h.height)
            Fail(kRleOutside);
        const std::uint32_t rgb = canvas.Colour(index);
        if (x < h.width)
            canvas.Put(x, y, rgb);
        ++x;
    };

    canvas.Clear();
    while (true) {
        if (data.size() - pos < 2) {
            // Data that stops after the last row without its end marker
            // is complete; anything shorter is cut off.
            if (y >= h.height)
                return;
            Fail(kTruncated);
        }
        const unsigned count = data[pos], code = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(rle4 ? (i % 2 == 0 ? code >> 4 : code & 0x0F) : code);
            continue;
        }
        switch (code) {
        case 0:  // end of line
            if (y >= h.height)
                Fail(kRleOutside);
            x = 0;
            ++y;
            break;
        case 1:  // end of bitmap
            return;
        case 2:  // delta: skip right and up
            if (data.size() - pos < 2)
                Fail(kTruncated);
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
            if (x > paddedWidth || y > h.height)
                Fail(kRleOutside);
            break;
        default: {  // a literal run of `code` pixels, padded to a 16-bit boundary
            const std::size_t bytes = rle4 ? (code + 1) / 2 : code;
            if (data.size() - pos < bytes)
                Fail(kTruncated);
            for (unsigned i = 0; i < code; ++i)
                put(rle4 ? (data[pos + i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0x0F : data[pos + i]);
            pos += std::min(bytes + bytes % 2, data.size() - pos);
        }
        }
    }
}

// The checks that need only the headers, on the first part of a file.
void CheckHeaders(std::span<const std::uint8_t> start) {
    CheckInfoHeader(ReadHeaders(start));
}

}  // namespace

LogoImage DecodeBmp(std::span<const std::uint8_t> file) {
    Header h = ReadHeaders(file);
    CheckInfoHeader(h);
    CheckFileSize(file, h);
    ReadMasks(file, h);
    auto table = ReadColourTable(file, h);
    const auto data = PixelData(file, h);

    if (h.Rle() && h.PixelCount() > kMaxPixelsPerRleByte * data.size())
        Fail(kTooLargeForRle);
    Canvas canvas(h, std::move(table));
    if (h.Rle())
        DecodeRle(data, h, canvas);
    else
        DecodeRows(data, h, canvas);
    return std::move(canvas).Finish();
}

LogoImage LoadBmpFile(const std::filesystem::path& path) {
    auto cannotRead = [&](int error) {
        return BmpReadError({"BmpReader",
                             QT_TRANSLATE_NOOP("BmpReader", "Cannot read file '%1': %2."),
                             {path.string(), std::generic_category().message(error)}});
    };

    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    if (!sizeError && size > kMaxFileBytes)
        Fail(kFileTooLarge);

    errno = 0;
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw cannotRead(errno != 0 ? errno : ENOENT);

    // Read in pieces rather than trusting the size: the file may be a pipe
    // or change while we read it. The headers are checked as soon as the
    // first piece is in, so a file that is no BMP, or a picture too large to
    // decode, is refused before the rest is read.
    std::vector<std::uint8_t> bytes;
    std::array<char, 64 * 1024> buffer{};
    while (stream) {
        errno = 0;
        stream.read(buffer.data(), buffer.size());
        if (stream.bad())
            throw cannotRead(errno != 0 ? errno : EIO);
        const auto got = static_cast<std::size_t>(stream.gcount());
        if (bytes.size() + got > kMaxFileBytes)
            Fail(kFileTooLarge);
        const bool first = bytes.empty();
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
        if (first && stream)
            CheckHeaders(bytes);
    }
    return DecodeBmp(bytes);
}
