// Reading a picture to make a logo of it, as the command-line tool's
// convert, the Import window and the editor's Paste do.
//
// How it works: the picture is read as picture_reader.hpp reads any picture,
// in the locked-down decoder process, and a read that succeeds becomes the
// SourcePicture the conversion works on (convert/source_picture.hpp): its
// grey, its colours and its size as shown. That size is the one the file's
// header declares, turned when the EXIF orientation turned the decoded
// picture (which may be reduced; crops and frames are in the picture's own
// pixels), or the decoded size when the header tells none. A damaged
// picture, read only in part, comes with how much of it was read; a read
// that fails, with the reader's sentence and its kind.
#pragma once

#include "convert/source_picture.hpp"
#include "picture/picture_reader.hpp"

#include <optional>
#include <string>

struct PictureForLogo {
    std::optional<SourcePicture> picture;           // set when it was read (perhaps only in part, see damage)
    std::optional<PictureDamage> damage;            // set with picture when it is damaged; unread rows are white
    CoreText error;                                 // why not, naming the picture, when picture is empty
    PictureProblem problem = PictureProblem::None;  // its kind
};

// A read made elsewhere, as a window makes it on a thread of its own.
[[nodiscard]] PictureForLogo ForLogo(PictureRead read);

[[nodiscard]] PictureForLogo ReadPictureForLogo(const std::string& path, const CancelSignal* cancel = nullptr,
                                                PictureReadReport* report = nullptr, PictureReadLimits limits = {});
[[nodiscard]] PictureForLogo ReadPictureStreamForLogo(int fd, const std::string& name,
                                                      const CancelSignal* cancel = nullptr,
                                                      PictureReadReport* report = nullptr,
                                                      PictureReadLimits limits = {});
