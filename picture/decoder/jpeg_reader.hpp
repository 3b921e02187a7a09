// Reading an ordinary JPEG with libjpeg alone, for the decoder that starts
// without Qt.
//
// How it works: the header is read first; a picture this reader would not
// decode exactly as the Qt decoder does (CMYK or YCCK, an embedded colour
// profile, a progressive picture beyond the decoding budget, one that
// decodes to more than 16 million pixels, or any error or warning of
// libjpeg, which is how a damaged file shows) is declined, and the parent
// hands it to the Qt decoder. Otherwise it is decoded at the same DCT
// reduction as there (the smallest that keeps twice the logo box on the
// shorter side), with the same IDCT and upsampling, to RGB; the EXIF
// orientation is applied; the grey and the colour copy are capped at
// kMaxReadSide pixels a side.
#pragma once

#include "picture/picture_read.hpp"

#include <optional>
#include <string_view>

// Nothing when the picture is declined. When the grey is the colour
// picture's own, it holds no samples (see decoder_frame.hpp).
[[nodiscard]] std::optional<PictureRead> ReadPlainJpeg(std::string_view bytes);
