// Writing a logo as a BMP file that the logo rule accepts by construction.
//
// How it works: EncodeLogoBmp makes an uncompressed 16-colour BMP of 100 x 58
// pixels with the 40-byte Windows header, bottom-up rows padded to four
// bytes, and the usual 16-colour table of paint programs, so the four greys
// stand where their users expect them: black 0, light grey 7, dark grey 8,
// white 15.
//
// WriteFileReplacing puts bytes into a file so that a reader sees either the
// old file or the whole new one, never a part: a fresh temporary file
// (".zedovude-XXXXXX", short, so any name that fits the folder still works)
// beside the target, written, flushed to disk, given the old file's mode
// and, where permitted, its owner, then renamed over it. A symbolic link is
// followed and its target replaced in the target's folder; a pipe, a device
// or anything else that is no regular file is written directly, never
// replaced (a pipe nobody reads is given up after 2 s, not waited on for
// ever); a file with other hard links is overwritten in place once the
// new bytes are safely in the temporary, so every name keeps seeing it.
#pragma once

#include "logo/logo_codes.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The colour table of the files EncodeLogoBmp writes.
extern const std::array<std::uint32_t, 16> kLogoFilePalette;

// A complete 4-bit BMP file of the logo.
std::vector<std::uint8_t> EncodeLogoBmp(const LogoCodes& codes);

// Writes bytes to path atomically (see above). Returns the reason, naming
// the path, when it could not: nothing is then left behind, and an older
// file at path is untouched.
std::optional<std::string> WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Writes bytes to an open file (standard output); the reason names `name`.
std::optional<std::string> WriteToStream(int fd, const std::string& name, std::span<const std::uint8_t> bytes);
