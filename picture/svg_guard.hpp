// Making an SVG picture safe to hand to Qt's SVG reader.
//
// How it works: Qt's reader follows an <image> that names another file and
// decodes it by content, so a picture naming itself (or two naming each
// other) recurses until the stack breaks, and one naming a pipe waits
// forever; it also unpacks a compressed SVG with no limit. CheckSvg therefore
// unpacks a gzip-compressed SVG itself, stopping at a cap, and walks the XML
// once: every reference (href, with or without a namespace) must point inside
// the document ("#id") or be a data: URI, whose contents are checked the same
// way when they are an SVG again. Anything else refuses the picture with the
// reference named. The caller then decodes the unpacked text as plain SVG.
// The reason is a sentence of the context "Picture" naming the picture as %1.
#pragma once

#include "wording/core_text.hpp"

#include <QByteArray>
#include <QString>

// The most SVG text one picture may unpack to, nested pictures included.
inline constexpr qsizetype kMaxSvgTextBytes = 32 * 1024 * 1024;

struct CheckedSvg {
    QByteArray text;  // the SVG text, unpacked, when error is empty
    CoreText error;   // why it cannot be drawn
};

// `name` names the picture in the reason.
CheckedSvg CheckSvg(const QByteArray& bytes, const QString& name);

// Whether the bytes start as gzip data does.
bool IsGzip(const QByteArray& bytes);
