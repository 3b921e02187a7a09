// The bytes of a picture, taken only from where a picture can safely come.
//
// How it works: a file is opened without waiting (O_NONBLOCK), so a pipe or
// a device named as a picture cannot hang the reader, and is refused unless
// it is a regular file; then its bytes are read whole, up to a cap. A stream
// (standard input) is read the same way up to the same cap. Decoders then
// work from memory, where every format can seek, and a file that changes
// while it is decoded cannot surprise them. A refusal is a sentence of the
// context "Picture" whose first value, %1, names the file.
#pragma once

#include "wording/core_text.hpp"

#include <QByteArray>
#include <QString>

// More than any picture the reader accepts takes as a file.
inline constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;

struct PictureBytes {
    QByteArray bytes;  // the whole file, when error is empty
    CoreText error;    // why not, naming the file ("photo.png: Permission denied")
};

// A regular file's bytes; anything else (a folder, a pipe, a device, an
// empty file, one above the cap) gives the reason.
PictureBytes LoadPictureFile(const QString& path);

// All of an open stream's bytes up to the cap; `name` stands for it in the
// reason.
PictureBytes LoadPictureStream(int fd, const QString& name);
