#include "picture/picture_for_logo.hpp"

namespace {

// The picture's size as shown: declared by its header (before orientation),
// decoded after it; the decoded size when the header tells none.
PictureSize OrientedPictureSize(PictureSize declared, PictureSize decoded) {
    if (declared.width <= 0 || declared.height <= 0)
        return decoded;
    // A quarter turn shows whichever side was the longer as the other one.
    const bool turned = declared.width != declared.height && decoded.width != decoded.height &&
                        (declared.width > declared.height) != (decoded.width > decoded.height);
    return turned ? PictureSize{declared.height, declared.width} : declared;
}

}  // namespace

PictureForLogo ForLogo(PictureRead read) {
    PictureForLogo forLogo;
    forLogo.damage = read.damage;
    forLogo.error = std::move(read.error);
    forLogo.problem = read.problem;
    if (read.grey) {
        const PictureSize size = OrientedPictureSize(read.size, {read.picture.width, read.picture.height});
        forLogo.picture.emplace(std::move(*read.grey), std::move(read.picture), size.width, size.height);
    }
    return forLogo;
}

PictureForLogo ReadPictureForLogo(const std::string& path, const CancelSignal* cancel, PictureReadReport* report,
                                  PictureReadLimits limits) {
    return ForLogo(ReadPicture(path, cancel, report, limits));
}

PictureForLogo ReadPictureStreamForLogo(int fd, const std::string& name, const CancelSignal* cancel,
                                        PictureReadReport* report, PictureReadLimits limits) {
    return ForLogo(ReadPictureStream(fd, name, cancel, report, limits));
}
