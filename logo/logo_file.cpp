/*
 * Builds a whole BMP file in memory by appending to one vector: file header, info header, colour
 * table, then pixel rows. Nothing is patched afterwards, so the sizes and the pixel offset are
 * compile-time constants that must agree with what is appended.
 */
#include "logo/logo_file.hpp"

#include "logo/bmp_header.hpp"
#include "system/byte_order.hpp"

// kCodeIndex refers to the greys by position, so moving entry 0, 7, 8 or 15 means changing it too.
const std::array<std::uint32_t, 16> kLogoFilePalette = {
    kBlack,    0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, kLightGrey,
    kDarkGrey, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, kWhite,
};

namespace {

constexpr int kPaletteSize = 16;
// A BMP row fills whole 32-bit words: 400 bits round up to 13 words.
constexpr int kRowBytes = (kLogoWidth * 4 + 31) / 32 * 4;  // 52: 50 bytes of pixels, padded
constexpr std::uint32_t kPixelOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize + kPaletteSize * 4;
constexpr int kPixelsPerMetre = 2835;  // 72 dpi

// Palette index of each code: white, light grey, dark grey, black.
constexpr std::array<std::uint8_t, 4> kCodeIndex = {15, 7, 8, 0};

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    AppendLittleEndian(out, value);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    AppendLittleEndian(out, value);
}

// The mask keeps the lookup inside the four entries for a code above 3.
std::uint8_t IndexAt(const LogoCodes& codes, int x, int y) {
    return kCodeIndex[CodeAt(codes, x, y) & 3];
}

}  // namespace

std::vector<std::uint8_t> EncodeLogoBmp(const LogoCodes& codes) {
    constexpr std::uint32_t imageSize = kRowBytes * kLogoHeight;
    std::vector<std::uint8_t> file;
    file.reserve(kPixelOffset + imageSize);
    file.push_back('B');
    file.push_back('M');
    Put32(file, kPixelOffset + imageSize);
    Put32(file, 0);  // reserved
    Put32(file, kPixelOffset);

    Put32(file, kBmpInfoHeaderSize);
    Put32(file, kLogoWidth);
    Put32(file, kLogoHeight);  // positive: bottom-up rows
    Put16(file, 1);            // planes
    Put16(file, 4);            // bits per pixel
    Put32(file, 0);            // no compression
    Put32(file, imageSize);
    Put32(file, kPixelsPerMetre);
    Put32(file, kPixelsPerMetre);
    Put32(file, kPaletteSize);
    Put32(file, 0);  // all colours important

    // A table entry is stored blue first with a zero fourth byte, so 0x800000 becomes 00 00 80 00.
    for (const std::uint32_t rgb : kLogoFilePalette) {
        file.push_back(static_cast<std::uint8_t>(rgb));        // blue
        file.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
        file.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
        file.push_back(0);
    }

    // Two pixels share a byte, the left one in the high half: black then white gives 0x0F. The
    // even width keeps x + 1 inside the row.
    for (int y = kLogoHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kLogoWidth; x += 2)
            file.push_back(static_cast<std::uint8_t>(IndexAt(codes, x, y) << 4 | IndexAt(codes, x + 1, y)));
        file.insert(file.end(), kRowBytes - kLogoWidth / 2, 0);
    }
    return file;
}
