// convert: any picture to a logo file, through the same reader and
// conversion as the Import window.
#include "logo/convert.hpp"
#include "logo/logo_file.hpp"
#include "picture/picture_file.hpp"
#include "picture/picture_source.hpp"
#include "tools/cli/cli.hpp"
#include "tools/cli/convert_options.hpp"

#include <QGuiApplication>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Keeps standard error quiet while it lives: some decoder libraries print
// their complaints there themselves, and the reader returns the reason anyway.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

int ConvertCommand(const Arguments& args) {
    const std::string& picture = args.operands[0];
    const std::string& out = args.operands[1];
    const ConvertSettings settings = ConvertSettingsOf(args);
    // "-" reads standard input whole (up to the cap), so formats that seek
    // (TIFF, WebP) read from a pipe too.
    const QString name = picture == "-" ? QStringLiteral("standard input") : QString::fromStdString(picture);
    const PictureBytes source =
        picture == "-" ? LoadPictureStream(STDIN_FILENO, name) : LoadPictureFile(QString::fromStdString(picture));
    if (!source.error.empty()) {
        PrintError(source.error);
        return kExitUnreadable;
    }
    // Qt's own chatter (decoder warnings, the platform's set-up) is not for
    // the user: the reason a picture fails comes back from the reader.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Only an SVG's text needs the font database, which a Gui application
    // owns (the offscreen platform needs no display); starting one costs
    // more than decoding a photograph reduced.
    std::optional<QGuiApplication> application;
    int argc = 3;
    char applicationName[] = "zedovude-cli";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {applicationName, platformOption, platform, nullptr};
    if (NeedsGuiApplication(source.bytes, name))
        application.emplace(argc, argv);
    const PictureRead read = [&] {
        const QuietStderr quiet;
        return DecodePicture(source.bytes, name);
    }();
    if (!read.grey) {
        PrintError(read.error);
        return kExitUnreadable;
    }
    if (read.damage) {
        PrintError(name.toStdString() + ": " + DamageText(*read.damage));
        return kExitUnreadable;
    }
    const std::vector<std::uint8_t> bmp = EncodeLogoBmp(ConvertToLogo(*read.grey, settings));
    // OUT "-" is standard output.
    if (const auto failure =
            out == "-" ? WriteToStream(STDOUT_FILENO, "standard output", bmp) : WriteFileReplacing(out, bmp)) {
        PrintError(*failure);
        return kExitNotWritten;
    }
    return kExitOk;
}
