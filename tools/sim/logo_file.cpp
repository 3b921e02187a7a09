/*
 * Gathers the packed pixel bytes of a logo, unpacks them into one code per pixel, and turns those
 * codes into a BMP image in memory or a terminal preview. The code array is the common form:
 * unpacking produces it, and both the encoder and the preview read it. Saving is a separate step
 * that takes finished bytes and goes through a temporary file and a rename.
 */
#include "tools/sim/logo_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kBandRows = 4;
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kPaletteSize = 16;
// Rows are rounded up to whole 32-bit words: 100 pixels of 4 bits are 400 bits, (400 + 31) / 32 =
// 13 words, or 52 bytes.
constexpr int kRowBytes = (kLogoWidth * 4 + 31) / 32 * 4;  // 52: 50 bytes of pixels, padded
// 14 + 40 + 64 = 118 bytes stand before the first pixel row.
constexpr int kPixelOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize * 4;
constexpr int kPixelsPerMetre = 2835;  // 72 dpi

// The four greys first, so a pixel's index is 3 - code; the other twelve
// colours of the usual 16-colour table fill the rest.
constexpr std::array<std::uint32_t, kPaletteSize> kPalette = {
    kBlack,   kDarkGrey, kLightGrey, kWhite,   0x800000, 0x008000, 0x808000, 0x000080,
    0x800080, 0x008080,  0xFF0000,   0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF,
};

// Indexed directly by code, so the order is the reverse of the first four palette entries.
constexpr std::array<std::uint32_t, 4> kCodeColours = {kWhite, kLightGrey, kDarkGrey, kBlack};

// BMP numbers are little-endian, so the low byte goes first: 0x1234 is stored as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// White, code 0, becomes index 3 and black, code 3, index 0. The code must be 0 to 3, or the
// subtraction wraps to an index outside the palette.
std::uint8_t PaletteIndex(std::uint8_t code) {
    return static_cast<std::uint8_t>(3 - code);
}

std::uint8_t CodeAt(const LogoCodes& codes, int x, int y) {
    return codes[y * kLogoWidth + x];
}

std::string Reason(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

// write() may accept only part of the buffer, so the span shrinks by the accepted count until it
// is empty. On false, errno still holds the cause for the caller.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal that arrives before a byte is written is no failure; the same bytes are
            // tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Layer 38 sets the foreground and 48 the background; rgb is split as 0xRRGGBB into decimal parts.
std::string TrueColour(int layer, std::uint32_t rgb) {
    return "\x1b[" + std::to_string(layer) + ";2;" + std::to_string(rgb >> 16) + ';' +
           std::to_string((rgb >> 8) & 0xFF) + ';' + std::to_string(rgb & 0xFF) + 'm';
}

}  // namespace

void LogoAssembly::Take(int sequence, const LogoPiece& piece) {
    if (sequence == 1)
        Clear();
    pieces.at(static_cast<std::size_t>(sequence - 1)) = piece;
}

bool LogoAssembly::Complete() const {
    return std::all_of(pieces.begin(), pieces.end(), [](const auto& piece) { return piece.has_value(); });
}

LogoCodes LogoAssembly::Codes() const {
    std::array<std::uint8_t, kLogoPixelBytes> packed{};
    auto out = packed.begin();
    for (const auto& piece : pieces) {
        if (piece)
            std::copy(piece->begin(), piece->end(), out);
        // Moves on even for an empty slot, so later pieces keep their place and the gap stays
        // zero, which unpacks as white.
        out += kPacketPixelBytes;
    }
    return UnpackLogo(packed);
}

void LogoAssembly::Clear() {
    pieces.fill(std::nullopt);
}

LogoCodes UnpackLogo(std::span<const std::uint8_t, kLogoPixelBytes> packed) {
    LogoCodes codes{};
    for (int y = 0; y < kLogoHeight; ++y) {
        // Row 5 is the second row of band 1, so its code sits in bits 2 and 3 of that band's
        // bytes: shift 2.
        const int shift = 2 * (y % kBandRows);
        for (int x = 0; x < kLogoWidth; ++x)
            codes[y * kLogoWidth + x] = (packed[(y / kBandRows) * kLogoWidth + x] >> shift) & 3;
    }
    return codes;
}

std::vector<std::uint8_t> EncodeLogoBmp(const LogoCodes& codes) {
    constexpr std::uint32_t imageSize = kRowBytes * kLogoHeight;
    std::vector<std::uint8_t> file;
    file.reserve(kPixelOffset + imageSize);
    file.push_back('B');
    file.push_back('M');
    // The size of the whole file: 118 + 52 * 58 = 3134 bytes.
    Put32(file, kPixelOffset + imageSize);
    Put32(file, 0);  // reserved
    Put32(file, kPixelOffset);

    Put32(file, kInfoHeaderSize);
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

    for (const std::uint32_t rgb : kPalette) {
        file.push_back(static_cast<std::uint8_t>(rgb));        // blue
        file.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
        file.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
        file.push_back(0);
    }

    for (int y = kLogoHeight - 1; y >= 0; --y) {
        // Two pixels share a byte, the left one in the high four bits. Reading x + 1 relies on the
        // even logo width.
        for (int x = 0; x < kLogoWidth; x += 2)
            file.push_back(static_cast<std::uint8_t>(PaletteIndex(CodeAt(codes, x, y)) << 4 |
                                                     PaletteIndex(CodeAt(codes, x + 1, y))));
        file.insert(file.end(), kRowBytes - kLogoWidth / 2, 0);
    }
    return file;
}

std::optional<std::string> WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    temporary += ".part-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Reason(temporary, errno);
    const bool written = WriteAll(fd, bytes);
    // Saved before close(), which may overwrite errno.
    const int writeError = errno;
    // close() comes first in the condition so that it runs after a failed write too; its own
    // failure also counts, as it can report a late write error.
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        return Reason(temporary, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Reason(path, error);
    }
    return std::nullopt;
}

std::string PreviewText(const LogoCodes& codes, bool colour) {
    std::string text;
    if (!colour) {
        constexpr std::array<char, 4> kCharacters = {' ', '.', '+', '#'};
        for (int y = 0; y < kLogoHeight; ++y) {
            for (int x = 0; x < kLogoWidth; ++x)
                text += kCharacters[CodeAt(codes, x, y)];
            text += '\n';
        }
        return text;
    }
    // The upper half block shows the top pixel as foreground, the one below
    // as background; 58 rows make exactly 29 lines.
    for (int y = 0; y < kLogoHeight; y += 2) {
        // The even height keeps row y + 1 inside the logo.
        for (int x = 0; x < kLogoWidth; ++x)
            text += TrueColour(38, kCodeColours[CodeAt(codes, x, y)]) +
                    TrueColour(48, kCodeColours[CodeAt(codes, x, y + 1)]) + "\u2580";
        // Resets the colours before the line break, so the last background does not spill into the
        // rest of the terminal line.
        text += "\x1b[0m\n";
    }
    return text;
}
