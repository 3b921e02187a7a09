// What the crop needs of a picture besides its grey: its own size and a
// small colour copy.
//
// How it works: the size is the one the file's header declares, turned when
// the EXIF orientation turned the decoded picture (which may be reduced;
// crops are given in the picture's own pixels). The colour sample is the
// decoded picture shrunk to at most 256 pixels a side and laid on white, the
// way the grey conversion treats transparency, for the attention crop.
#pragma once

#include "logo/attention.hpp"

#include <QImage>
#include <QSize>

// The picture's size as shown: declared by its header (before orientation),
// decoded after it; the decoded size when the header tells none.
QSize OrientedPictureSize(QSize declared, QSize decoded);

ColourSample AttentionSample(const QImage& image);
