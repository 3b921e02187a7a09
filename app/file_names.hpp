// A file's name as the windows hold it: the bytes the file system knows it
// by, in a QString that keeps every one of them.
//
// How it works: Qt reads a name's bytes as UTF-8 and turns those that are
// none into U+FFFD (QFile::decodeName), so a file whose name is no UTF-8 (made
// on another system, or in another code page) could not be opened by the
// name Qt gives it. FileNameString reads valid UTF-8 as Qt does and each byte
// that is none as a lone low surrogate, U+DC80 to U+DCFF, which no decoded
// text holds; FileNameBytes gives the bytes back, and for any name without
// such a surrogate gives what QFile::encodeName gives. Qt's own file classes
// (QFileInfo, QFile) still read such a name their own way, so what opens or
// looks at the file goes through its bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

[[nodiscard]] QString FileNameString(QByteArrayView bytes);
[[nodiscard]] QByteArray FileNameBytes(QStringView name);
