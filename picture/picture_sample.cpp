#include "picture/picture_sample.hpp"

// Only which side is longer is compared, so a reduced decode works too: declared 4000x3000 with
// decoded 750x1000 gives 3000x4000. When either size is square no turn can be told, and the
// declared size stands.
PictureSize OrientedPictureSize(PictureSize declared, PictureSize decoded) {
    if (declared.width <= 0 || declared.height <= 0)
        return decoded;
    // A quarter turn shows whichever side was the longer as the other one.
    const bool turned = declared.width != declared.height && decoded.width != decoded.height &&
                        (declared.width > declared.height) != (decoded.width > decoded.height);
    return turned ? PictureSize{declared.height, declared.width} : declared;
}
