// What the crop needs of a picture besides its grey: its own size, which
// crops are given in (the attention crop's colour sample is made in
// convert/attention.hpp).
//
// How it works: the size is the one the file's header declares, turned when
// the EXIF orientation turned the decoded picture (which may be reduced;
// crops are given in the picture's own pixels). No Qt: the command-line tool
// uses it too.
#pragma once

#include "picture/picture_read.hpp"

// The picture's size as shown: declared by its header (before orientation),
// decoded after it; the decoded size when the header tells none.
PictureSize OrientedPictureSize(PictureSize declared, PictureSize decoded);
