// Any bytes may come in as a picture file: the reader must refuse them with
// a reason or hand on a grey picture that the conversion takes, in bounded
// time and memory, whatever the format (SVG text above all: the dictionary
// feeds it elements and references).
#include "logo/convert.hpp"
#include "picture/picture_file.hpp"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // An SVG's text needs the font database; the offscreen platform needs
    // no display. Qt's warnings about bad input are expected here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    path = "/tmp/fuzz_picture-" + std::to_string(::getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Through a file, as the programs read them.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const PictureRead read = ReadPicture(QString::fromStdString(path));
    if (read.grey.has_value() == !read.error.Empty())
        __builtin_trap();
    if (!read.grey)
        return 0;
    if (read.grey->grey.size() != static_cast<std::size_t>(read.grey->width) * read.grey->height)
        __builtin_trap();
    if (read.damage && (read.damage->percentRead < 0 || read.damage->percentRead > 99))
        __builtin_trap();
    ConvertToLogo(*read.grey, ConvertSettings{});
    return 0;
}
