// zedovude-decode-jpeg: the JPEG decoder that starts without Qt. It locks
// itself down (lockdown.hpp) before it reads a byte, reads the picture on
// standard input and answers one frame (picture/decoder_frame.hpp): the
// picture, or "declined" for what only the Qt decoder reads as it should
// (jpeg_reader.hpp). Started by picture/picture_reader.hpp only.
#include "picture/decoder/jpeg_reader.hpp"
#include "picture/decoder/lockdown.hpp"

#include <malloc.h>

#include <cstdlib>
#include <new>

ZEDOVUDE_DECODER_SANITIZER_OPTIONS

int main() {
    ::mallopt(M_ARENA_MAX, 1);
    std::set_new_handler([] { std::_Exit(kDecoderOutOfMemory); });
    const DecoderLockdown lockdown = LockDown(ProgramLimits());
    const DecoderInput input = ReadInput();
    const std::optional<PictureRead> read = input.error.Empty() ? ReadPlainJpeg(input.bytes) : std::nullopt;
    std::string small;
    return WriteToParent(read ? DecoderFramePieces(*read, lockdown, small) : DeclinedFramePieces(lockdown, small)) ? 0
                                                                                                                   : 1;
}
