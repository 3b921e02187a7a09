// Any bytes may come in as a picture file: the decoder process's own path
// (the JPEG reader without Qt, then the Qt reader, then the frame to the
// parent and the parent's reading of it) must refuse them with a reason or
// hand on a grey picture that the conversion takes, in bounded time and
// memory, whatever the format (SVG text above all: the dictionary feeds it
// elements and references).
#include "picture/decoder/jpeg_reader.hpp"
#include "picture/decoder_frame.hpp"
#include "picture/picture_file.hpp"
#include "picture/picture_for_logo.hpp"
#include "picture/picture_source.hpp"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <string>

// The decoder process runs with its address space capped 768 MB above what
// it had mapped, so an allocation past that fails there rather than
// succeeding untouched (libpng asks for a text chunk's declared length, up
// to 2 GB, before reading it). Here too it fails, and the path must cope.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=768";
}

// fontconfig drops a block of its configuration when the font database
// first loads, for the first SVG with text: once a process, no input's leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // An SVG's text needs the font database; the offscreen platform needs
    // no display. Qt's warnings about bad input are expected here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<PictureRead> decoded = ReadPlainJpeg(bytes);
    if (!decoded)
        // Named as the reader names it to the decoder: by the format its
        // signature shows (a TGA's header fields, too).
        decoded = DecodePicture(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(size)),
                                QString::fromStdString("picture." + SniffedFormat(bytes)));
    const DecoderFrame frame = DecodeDecoderFrame(EncodeDecoderFrame(*decoded, {}), "picture");
    if (!frame.valid || frame.declined)
        __builtin_trap();
    const PictureRead& read = frame.read;
    if (read.grey.has_value() == !read.error.Empty())
        __builtin_trap();
    if (!read.grey)
        return 0;
    if (read.grey->grey.size() != static_cast<std::size_t>(read.grey->width) * read.grey->height ||
        read.grey->width > kMaxReadSide || read.grey->height > kMaxReadSide)
        __builtin_trap();
    if (read.damage && (read.damage->percentRead < 0 || read.damage->percentRead > 99))
        __builtin_trap();
    PictureForLogo forLogo = ForLogo(frame.read);
    (void)forLogo.picture->Convert({});
    return 0;
}
