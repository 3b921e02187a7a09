// Decoding any picture Qt can decode, in this process, ready for the logo
// conversion. Only the decoder program (picture/decoder/) and the fuzzer
// call it: the front ends read through picture_reader.hpp, which runs it in
// that locked-down process.
//
// How it works: an SVG is first made safe by svg_guard.hpp (no references
// out of the file, unpacked with a cap, its declared size checked) and
// rendered at four times the logo box, its longer side at most 2048 pixels.
// Other pictures are decoded no larger than the logo can use: a JPEG at the
// smallest DCT reduction that keeps twice the box, a large PNG or WebP
// (8 bits a sample) reduced by its decoder to about 2048 pixels a side; up
// to 16 million pixels a picture is decoded whole, because Qt reduces in
// gamma space. Pictures that cannot be decoded reduced keep a sanity cap
// on their header's size: 100 million pixels and 400 MB decoded (a GIF's
// screen counts, since Qt fills it for every frame); a progressive JPEG
// holds all its coefficients while it decodes, so one that would need more
// than 512 MB is refused from its header. Qt's allocation limit guards the
// rest.
//
// A damaged picture (a truncated BMP, JPEG or GIF) decodes without an error
// in Qt, its missing part uninitialised or filled. The decoder reads from a
// buffer that notices a read past the end of the data; when one happens the
// picture is decoded twice more, padded with two different fillers, and the
// rows that come out the same were really read. The rest is made white and
// the result says how much was read. An uncompressed BMP (of any header
// kind) or TGA says in its header how many rows its file must hold: one that
// holds less than 1 % of them is refused before it is decoded, and a TGA's
// rows read are known from it alone.
//
// A TGA has no signature; Qt's reader wants the footer that only TGA 2.0
// writers add, so a TGA without one is read with it after its bytes (no
// copy of them), through a buffered device, as that reader takes a byte at
// a time. The kinds it does not read are refused in words that say so.
//
// EXIF orientation is applied and an embedded colour profile converted to
// sRGB; the rows then become linear grey in bands, 16-bit samples kept at
// 16 bits, averaged straight into the grey of at most 2048 pixels a side,
// so no full-size grey is ever held, and the colours for showing are
// averaged into the same size band by band, so no scaled copy of the whole
// picture is made either.
#pragma once

#include "picture/picture_read.hpp"

#include <QByteArray>
#include <QString>

// Decodes a picture in memory; `name` names it in errors and its suffix is a
// hint to the format (a TGA has no signature). An SVG needs a
// QGuiApplication (its text needs the font database).
[[nodiscard]] PictureRead DecodePicture(const QByteArray& bytes, const QString& name);
