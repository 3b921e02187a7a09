// What the crop needs of a picture besides its grey: its own size and a
// small colour copy.
//
// How it works: the size is the one the file's header declares, turned when
// the EXIF orientation turned the decoded picture (which may be reduced;
// crops are given in the picture's own pixels). The colour sample is the
// decoded picture (or a part of it) laid on white, the way the grey
// conversion treats transparency, and averaged down to at most 256 pixels a
// side, for the attention crop. No Qt: the command-line tool uses it too.
#pragma once

#include "convert/attention.hpp"
#include "picture/picture_read.hpp"

// The picture's size as shown: declared by its header (before orientation),
// decoded after it; the decoded size when the header tells none.
PictureSize OrientedPictureSize(PictureSize declared, PictureSize decoded);

// The whole picture, or the part of it at (x, y) of width x height pixels
// of the decoded picture (clipped to it).
ColourSample AttentionSample(const RgbaPicture& picture);
ColourSample AttentionSample(const RgbaPicture& picture, int x, int y, int width, int height);
