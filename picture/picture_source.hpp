// The bytes of a picture, taken only from where a picture can safely come.
//
// How it works: a file is opened without waiting (O_NONBLOCK), so a pipe or
// a device named as a picture cannot hang the reader, and is refused unless
// it is a regular file; then its bytes are read whole, up to a cap. A stream
// (standard input) is read the same way up to the same cap. Decoders then
// work from memory, where every format can seek, and a file that changes
// while it is decoded cannot surprise them. A refusal is a sentence of the
// context "Picture" whose first value, %1, names the file. SniffedFormat
// tells the format from the first bytes' signature alone, without decoding.
// No Qt here: the command-line tool reads pictures without loading it.
#pragma once

#include "wording/core_text.hpp"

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
PictureBytes LoadPictureFile(const std::string& path);

// Copies a regular file's bytes, up to the cap, into the file open as `to`
// within the kernel; the reason as LoadPictureFile gives it, or nothing.
CoreText CopyPictureFile(const std::string& path, int to);

// All of an open stream's bytes up to the cap; `name` stands for it in the
// reason.
PictureBytes LoadPictureStream(int fd, const std::string& name);

// The format the bytes' signature shows ("jpeg", "png", "gif", "webp",
// "tiff", "bmp", "ico", "svg", "svgz"...), empty when none does.
std::string SniffedFormat(std::string_view bytes);
// The same for the first bytes of a regular file; empty for anything else
// or a file that cannot be read.
std::string SniffedFileFormat(const std::string& path);
