// Making an SVG picture safe to hand to Qt's SVG reader.
//
// How it works: Qt's reader follows an <image> that names another file and
// decodes it by content, so a picture naming itself (or two naming each
// other) recurses until the stack breaks, and one naming a pipe waits
// forever; it also unpacks a compressed SVG with no limit. CheckSvg therefore
// unpacks a gzip-compressed SVG itself, stopping at a cap, and walks the XML
// once: every reference (href, with or without a namespace) must point inside
// the document ("#id", but not for an <image>, where Qt takes it as a file
// name) or be data as Qt reads it: starting with "data" in that case, the
// picture being the base64 after its last "base64," (so "data:x,base64,..."
// holds one and "DATA:x" is a file name). The data is checked the same way
// when it is an SVG again. An xml-stylesheet instruction is refused too:
// Qt's reader loads the file it names. Anything else refuses the picture
// with the reference named. Elements nested deeper than Qt's reader draws
// refuse it too, for its depth (Qt would give up as if it had no size). The outermost picture's declared size (width
// and height, or the view box) comes back in pixels, as doubles, so a size
// that overflows Qt's integers can be told apart from one that is small. The caller then decodes the unpacked text as
// plain SVG. The reason is a sentence of the context "Picture" naming the picture as %1.
#pragma once

#include "picture/picture_read.hpp"
#include "wording/core_text.hpp"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <optional>

// The most SVG text one picture may unpack to, nested pictures included.
inline constexpr qsizetype kMaxSvgTextBytes = 32 * 1024 * 1024;

struct CheckedSvg {
    QByteArray text;             // the SVG text, unpacked, when error is empty
    CoreText error;              // why it cannot be drawn
    PictureProblem problem{};    // the reason's kind
    std::optional<QSizeF> size;  // the declared size in pixels, when it says one
};

// `name` names the picture in the reason.
[[nodiscard]] CheckedSvg CheckSvg(const QByteArray& bytes, const QString& name);

// Whether the bytes start as gzip data does.
[[nodiscard]] bool IsGzip(const QByteArray& bytes);
