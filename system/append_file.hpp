// A file that grows by whole records, each on the disk before it is told
// written: a crash or a power cut loses no record that was.
//
// How it works: the file is opened for appending (made when it is not
// there, with the umask's mode), so records go at its end whoever else
// writes to it; each Append is one write, then flushed to the disk
// (fdatasync) where the file is a regular one. A pipe with no reader is
// refused at Open instead of waited on. The system's calls for it are in
// append_file_<platform>.cpp.
#pragma once

#include "system/unique_fd.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class AppendFile {
public:
    // 0 once open, else the errno of the failure.
    [[nodiscard]] int Open(const std::filesystem::path& path);
    [[nodiscard]] bool IsOpen() const { return static_cast<bool>(fd); }

    // Whether it is a regular file: only those have a size and a start to
    // read back; a pipe or a terminal is neither.
    [[nodiscard]] bool Regular() const { return regular; }
    [[nodiscard]] std::uint64_t Size() const;
    // Up to count bytes from the start of a regular file the user may read.
    [[nodiscard]] std::string Head(std::size_t count) const;
    // The last byte of a non-empty regular file the user may read; '\0'
    // otherwise.
    [[nodiscard]] char LastByte() const;

    // Writes the bytes at the end and flushes them to the disk; 0, else the
    // errno of the failure (ENOSPC, EIO...).
    [[nodiscard]] int Append(std::string_view bytes);

private:
    UniqueFd fd;
    UniqueFd reader;
    bool regular = false;
};
