// Reading any picture file Qt can decode, ready for the logo conversion.
//
// How it works: ReadPicture first rules out what is no picture at all (a
// missing file, a folder, an empty file) with the system's reason, then asks
// QImageReader. The picture's size is read from its header and refused above
// 100 million pixels before anything is decoded, and Qt's own allocation
// limit guards the decoders. A JPEG is decoded at the smallest power-of-two
// reduction (libjpeg's DCT scaling, nearly free) that is still at least twice
// the logo box in both directions; an SVG is rendered at four times the box;
// other formats are decoded whole, because Qt would otherwise shrink them in
// gamma space. EXIF orientation is applied and an embedded colour profile is
// converted to sRGB; the rows then become linear grey in bands, 16-bit
// samples kept at 16 bits.
#pragma once

#include "logo/convert.hpp"

#include <QImage>
#include <QString>

#include <optional>
#include <string>

inline constexpr long long kMaxPicturePixels = 100'000'000;

struct PictureRead {
    std::optional<GreyPicture> grey;  // set when the picture was read
    QImage image;                     // the decoded picture in sRGB, for showing it
    std::string error;                // why not, naming the file, when grey is empty
};

PictureRead ReadPicture(const QString& path);
