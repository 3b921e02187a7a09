// Writing a logo as a BMP file that the logo rule accepts by construction.
//
// How it works: EncodeLogoBmp makes an uncompressed 16-colour BMP of 100 x 58
// pixels with the 40-byte Windows header, bottom-up rows padded to four
// bytes, and the usual 16-colour table of paint programs, so the four greys
// stand where their users expect them: black 0, light grey 7, dark grey 8,
// white 15. Writing the bytes to a file is system/replace_file.hpp's job.
#pragma once

#include "logo/logo_codes.hpp"

#include <array>
#include <cstdint>
#include <vector>

// The colour table of the files EncodeLogoBmp writes.
extern const std::array<std::uint32_t, 16> kLogoFilePalette;

// A complete 4-bit BMP file of the logo.
[[nodiscard]] std::vector<std::uint8_t> EncodeLogoBmp(const LogoCodes& codes);
