// Windows BMP reader, standard library only.
//
// How it works: the file header and the info header (any of the OS/2 and
// Windows sizes, read by bmp_header.hpp) are checked against the file's own
// length before anything is allocated; the pixel rows (uncompressed, RLE4,
// RLE8 or bitfields, bottom-up or top-down) are then expanded through the
// colour table or the channel masks into a LogoImage of 24-bit RGB pixels
// with row 0 at the top.
// Every fault in the file raises BmpError: its message is a plain English
// sentence, and Text() the same sentence for a front end to translate.
#pragma once

#include "logo/logo_image.hpp"
#include "wording/core_text.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

class BmpError : public std::runtime_error {
public:
    explicit BmpError(CoreText text) : std::runtime_error(English(text)), text(std::move(text)) {}

    [[nodiscard]] const CoreText& Text() const { return text; }

private:
    CoreText text;
};

// The file could not be read at all; the message names the file.
class BmpReadError : public BmpError {
public:
    using BmpError::BmpError;
};

// Decodes the bytes of a whole BMP file. Throws BmpError.
[[nodiscard]] LogoImage DecodeBmp(std::span<const std::uint8_t> file);

// Reads and decodes a BMP file. Throws BmpError; BmpReadError when the file
// cannot be read (the message then names the file and the system's reason).
// A file that is no BMP, or whose headers already refuse it, is refused
// after its first 64 KiB, not read to its end.
[[nodiscard]] LogoImage LoadBmpFile(const std::filesystem::path& path);
