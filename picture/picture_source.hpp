// The bytes of a picture, taken only from where a picture can safely come.
//
// How it works: a file is opened without waiting (O_NONBLOCK), so a pipe or
// a device named as a picture cannot hang the reader, and is refused unless
// it is a regular file; then its bytes are read whole, up to a cap. A stream
// (standard input) is read the same way up to the same cap, and given up
// when nothing comes for kStreamStall. The readers copy either straight
// into the file that holds them for the decoder (a sealed memory file),
// within the kernel where they can, never through a copy of the whole. Decoders then
// work from memory, where every format can seek, and a file that changes
// while it is decoded cannot surprise them. A refusal is a sentence of the
// context "Picture" whose first value, %1, names the file. SniffedFormat
// tells the format from the first bytes' signature alone, without decoding.
// No Qt here: the command-line tool reads pictures without loading it.
#pragma once

#include "wording/core_text.hpp"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// More than any picture the reader accepts takes as a file.
inline constexpr std::int64_t kMaxPictureFileBytes = 256LL * 1024 * 1024;

struct PictureBytes {
    std::string bytes;  // the whole file, when error is empty
    CoreText error;     // why not, naming the file ("photo.png: Permission denied")
};

// A regular file's bytes; anything else (a folder, a pipe, a device, an
// empty file, one above the cap) gives the reason.
[[nodiscard]] PictureBytes LoadPictureFile(const std::string& path);

// Copies a regular file's bytes, up to the cap, into the file open as `to`
// within the kernel; the reason as LoadPictureFile gives it, or nothing.
[[nodiscard]] CoreText CopyPictureFile(const std::string& path, int to);

// A stream that sends nothing for this long is given up.
inline constexpr std::chrono::seconds kStreamStall{10};

// All of an open stream's bytes up to the cap; `name` stands for it in the
// reason.
[[nodiscard]] PictureBytes LoadPictureStream(int fd, const std::string& name);

// Copies all of an open stream's bytes (standard input: a pipe, a terminal,
// a file), up to the cap, into the file open as `to`, waiting at most
// kStreamStall for each piece; the reason, naming the stream as `name`, or
// nothing.
[[nodiscard]] CoreText CopyPictureStream(int fd, int to, const std::string& name);

// The format the bytes' signature shows ("jpeg", "png", "gif", "webp",
// "tiff", "bmp", "ico", "cur", "svg", "svgz"...; a TGA, which has none, by
// its header's fields), empty when none does.
[[nodiscard]] std::string SniffedFormat(std::string_view bytes);
// The same for the first bytes of a regular file; empty for anything else
// or a file that cannot be read.
[[nodiscard]] std::string SniffedFileFormat(const std::string& path);
