// The headers of a Windows BMP file, read in one place for every reader of
// BMPs: the logo's own decoder (bmp_reader.hpp) and the picture decoder's
// checks before a BMP is handed to Qt (picture/picture_file.cpp).
//
// How it works: a BMP starts with a file header of 14 bytes ("BM", the
// file's size, where the pixels start) and an info header whose own size
// tells its kind: the OS/2 1.x core header of 12 bytes (unsigned 16-bit
// sides) or any longer one (signed 32-bit sides, a negative height meaning
// rows stored top-down), of which those of 40 bytes and more go on with the
// compression, the image size, the resolution and the colours used.
// ReadBmpHeader reads each field where the header's kind keeps it and
// judges nothing: a field the bytes do not reach reads as 0, and each reader
// refuses what it must (DecodeBmp a file whose headers are not whole, or
// not of a known size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::uint32_t kBmpCoreHeaderSize = 12;
inline constexpr std::uint32_t kBmpInfoHeaderSize = 40;

enum BmpCompression : std::uint32_t {
    kBmpRgb = 0,
    kBmpRle8 = 1,
    kBmpRle4 = 2,
    kBmpBitfields = 3,
    kBmpAlphaBitfields = 6,
};

struct BmpHeader {
    std::uint32_t fileSize = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t headerSize = 0;  // the info header's
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive; topDown tells the row order
    bool topDown = false;
    unsigned planes = 0;
    unsigned bitsPerPixel = 0;
    std::uint32_t compression = kBmpRgb;
    std::uint32_t imageSize = 0;
    std::uint32_t xDensity = 0;  // pixels per metre
    std::uint32_t yDensity = 0;
    std::uint32_t coloursUsed = 0;

    [[nodiscard]] bool Indexed() const { return bitsPerPixel <= 8; }
    [[nodiscard]] bool Rle() const { return compression == kBmpRle8 || compression == kBmpRle4; }
    [[nodiscard]] std::uint64_t PixelCount() const {
        return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    }
    // Bytes of one stored row, padded to a multiple of four.
    [[nodiscard]] std::uint64_t Stride() const {
        return (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    }
};

// The fields of the file header and the info header at the start of `file`
// (see above: nothing is checked).
[[nodiscard]] BmpHeader ReadBmpHeader(std::span<const std::uint8_t> file);

// An info header size some writer of BMPs uses (OS/2 1.x and 2.x, Windows 3
// with or without its masks, versions 4 and 5).
[[nodiscard]] bool KnownBmpHeaderSize(std::uint32_t size);
