// Reading any picture file Qt can decode, ready for the logo conversion.
//
// How it works: the picture's bytes come from picture_source.hpp (regular
// files only, read whole up to a cap), so every decoder works from memory.
// An SVG is first made safe by svg_guard.hpp (no references out of the
// file, unpacked with a cap) and rendered at four times the logo box. Other
// pictures are decoded no larger than the logo can use: a JPEG at the
// smallest DCT reduction that keeps twice the box, a large PNG or WebP
// (8 bits a sample) reduced by its decoder to about 2048 pixels a side; up
// to 16 million pixels a picture is decoded whole, because Qt reduces in
// gamma space. Pictures that cannot be decoded reduced keep a sanity cap
// on their header's size: 100 million pixels and 400 MB decoded. Qt's
// allocation limit guards the rest.
//
// A damaged picture (a truncated BMP, JPEG or GIF) decodes without an error
// in Qt, its missing part uninitialised or filled. The decoder reads from a
// buffer that notices a read past the end of the data; when one happens the
// picture is decoded twice more, padded with two different fillers, and the
// rows that come out the same were really read. The rest is made white and
// the result says how much was read.
//
// EXIF orientation is applied and an embedded colour profile converted to
// sRGB; the rows then become linear grey in bands, 16-bit samples kept at
// 16 bits.
//
// What it says to the user are sentences of the context "Picture"
// (wording/core_text.hpp); a refusal names the picture as %1.
#pragma once

#include "logo/convert.hpp"
#include "wording/core_text.hpp"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <string>

// The header cap for formats that are always decoded whole.
inline constexpr long long kMaxPicturePixels = 100'000'000;

// How much of a damaged picture could be read: the rows from the top down
// (or, for a picture stored bottom row first, from the bottom up).
struct PictureDamage {
    int percentRead = 0;  // 0..99, rounded down
    bool fromBottom = false;
};

struct PictureRead {
    std::optional<GreyPicture> grey;      // set when the picture was read (perhaps only in part, see damage)
    QImage image;                         // the decoded picture in sRGB, for showing it; maybe reduced
    QSize size;                           // the picture's own size, before any reduction
    std::optional<PictureDamage> damage;  // set with grey when the picture is damaged; unread rows are white
    CoreText error;                       // why not, naming the file, when grey is empty
};

// "The picture is damaged: only the top 40 % could be read."
CoreText DamageText(const PictureDamage& damage);

// Reads the picture file at path.
PictureRead ReadPicture(const QString& path);

// Decodes a picture already in memory; `name` names it in errors. A caller
// that must prepare for the kind of picture (see NeedsGuiApplication) loads
// the bytes first with picture_source.hpp.
PictureRead DecodePicture(const QByteArray& bytes, const QString& name);

// The grey the logo conversion takes of a decoded picture, as DecodePicture
// makes it: an embedded colour profile converted to sRGB (in place, so the
// picture shows as it is read), then linear grey, 16-bit samples kept at
// 16 bits. For a picture another part of the program decoded (a pasted one).
GreyPicture GreyOfPicture(QImage& image);

// Whether decoding these bytes needs a QGuiApplication (an SVG's text needs
// the font database); other pictures decode without one.
bool NeedsGuiApplication(const QByteArray& bytes, const QString& name);
