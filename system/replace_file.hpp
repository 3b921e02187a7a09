// Writing a file whole or not at all.
//
// How it works: WriteFileReplacing puts bytes into a file so that a reader
// sees either the old file or the whole new one, never a part: a fresh
// temporary file (".zedovude-XXXXXX", short, so any name that fits the
// folder still works) beside the target, written, flushed to disk, given
// the old file's mode and, where permitted, its owner, then renamed over
// it. A symbolic link is followed and its target replaced in the target's
// folder; a pipe, a device or anything else that is no regular file is
// written directly, never replaced (a pipe nobody reads is given up after
// 2 s, not waited on for ever); a file with other hard links is overwritten
// in place once the new bytes are safely in the temporary, so every name
// keeps seeing it. A file the user may not write is kept, as cp keeps it,
// with the system's reason ("Permission denied"): the system judges it, by
// its mode, its access list, a read-only mount or its immutable flag, for
// the user the program runs as, so root may replace any file, as with cp.
// The system's calls for it are in replace_file_<platform>.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

// Writes bytes to path atomically (see above). Returns the reason, naming
// the path, when it could not: nothing is then left behind, and an older
// file at path is untouched.
[[nodiscard]] std::optional<std::string> WriteFileReplacing(const std::filesystem::path& path,
                                                            std::span<const std::uint8_t> bytes);

// Writes bytes to an open file (standard output); the reason names `name`.
[[nodiscard]] std::optional<std::string> WriteToStream(int fd, const std::string& name,
                                                       std::span<const std::uint8_t> bytes);
