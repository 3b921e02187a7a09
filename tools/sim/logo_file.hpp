// The logo as the phone receives it, and what the simulator makes of it.
//
// How it works: LogoAssembly collects the 150-byte pieces of the ten packets;
// packet 1 starts a new logo, and once all ten are in, the 1500 packed bytes
// are unpacked into one two-bit code per pixel (bands of four rows, one byte a
// column, the top row of a band in the two lowest bits). EncodeLogoBmp turns
// the codes into an uncompressed 16-colour BMP: bottom-up rows padded to four
// bytes, the four greys first in the colour table. PreviewText draws them as
// text.
#pragma once

#include "logo/logo.hpp"
#include "tools/sim/packet_check.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One code a pixel, row-major, top row first: 0 white, 1 light grey,
// 2 dark grey, 3 black.
using LogoCodes = std::array<std::uint8_t, kLogoWidth * kLogoHeight>;

class LogoAssembly {
public:
    // Stores the piece of packet `sequence` (1 to 10), replacing an earlier
    // one. Packet 1 starts a new logo: the pieces held so far are dropped.
    void Take(int sequence, const LogoPiece& piece);
    bool Complete() const;
    // The pixel codes; only meaningful when Complete().
    LogoCodes Codes() const;
    void Clear();

private:
    std::array<std::optional<LogoPiece>, kPacketCount> pieces;
};

// Unpacks the phone's 2-bit layout.
LogoCodes UnpackLogo(std::span<const std::uint8_t, kLogoPixelBytes> packed);

// A complete 4-bit BMP file of the logo.
std::vector<std::uint8_t> EncodeLogoBmp(const LogoCodes& codes);

// Writes the bytes to a temporary file beside path and renames it over path,
// so a reader never sees half a file. Returns the reason on failure.
std::optional<std::string> WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The logo as text, one line per text row: with colour, two pixel rows a line
// in upper half blocks with true-colour escapes; without, one character a
// pixel ('#' black, '+' dark grey, '.' light grey, ' ' white).
std::string PreviewText(const LogoCodes& codes, bool colour);
