// What the crop needs of a picture besides its grey: its own size and a
// small colour copy.
//
// How it works: the size comes from the file's header with the EXIF
// orientation applied (a JPEG may have been decoded at a reduced size, and
// crops are given in the picture's own pixels). The colour sample is the
// decoded picture shrunk to at most 256 pixels a side and laid on white, the
// way the grey conversion treats transparency, for the attention crop.
#pragma once

#include "logo/attention.hpp"

#include <QImage>
#include <QSize>
#include <QString>

// The picture's size as shown, or fallback when the header does not tell.
QSize OrientedPictureSize(const QString& path, QSize fallback);

ColourSample AttentionSample(const QImage& image);
