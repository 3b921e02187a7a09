// convert: any picture to a logo file, through the same reader and
// conversion as the Import window.
#include "logo/convert.hpp"
#include "logo/logo_file.hpp"
#include "picture/picture_file.hpp"
#include "picture/picture_source.hpp"
#include "tools/cli/cli.hpp"

#include <QGuiApplication>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <optional>
#include <string>
#include <variant>
#include <iostream>

namespace {

constexpr const char* kConvertUsage = "Usage: zedovude-cli convert PICTURE OUT.bmp [--fit contain|cover|stretch]\n"
                                      "         [--dither auto|none|floyd-steinberg|atkinson|ordered]\n"
                                      "         [--brightness N] [--contrast N] [--invert]\n";
constexpr const char* kConvertText = "Turns PICTURE (PNG, JPEG, GIF, BMP, WebP, TIFF, SVG...) into a logo file the\n"
                                     "phone takes: 100 x 58 pixels, 16 colours, drawn in the four greys.\n"
                                     "\n"
                                     "  --fit contain     the whole picture, centred on white (default)\n"
                                     "  --fit cover       fill the display, cropping the picture's edges\n"
                                     "  --fit stretch     fill the display, changing the picture's shape\n"
                                     "  --dither auto     drawings exact, photographs dithered (default)\n"
                                     "  --dither none|floyd-steinberg|atkinson|ordered\n"
                                     "  --brightness N    -100..100, 0 leaves the picture as it is\n"
                                     "  --contrast N      -100..100\n"
                                     "  --invert          white for black, light grey for dark grey\n"
                                     "\n"
                                     "OUT is replaced only once the whole file is written.\n";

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

struct ConvertArguments {
    std::string picture;
    std::string out;
    ConvertSettings settings;
};

std::optional<int> Percent(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < -100 || value > 100)
        return std::nullopt;
    return value;
}

// Applies one option with its value; returns the complaint when it is wrong.
std::optional<std::string> ApplyOption(const std::string& name, const std::string& value, ConvertSettings& settings) {
    if (name == "--fit") {
        const auto fit = FitNamed(value);
        if (!fit)
            return "unknown fit '" + value + "'";
        settings.fit = *fit;
    } else if (name == "--dither") {
        const auto dither = DitherNamed(value);
        if (!dither)
            return "unknown dither '" + value + "'";
        settings.dither = *dither;
    } else {
        const auto percent = Percent(value);
        if (!percent)
            return name + " takes a whole number from -100 to 100, not '" + value + "'";
        (name == "--brightness" ? settings.brightness : settings.contrast) = *percent;
    }
    return std::nullopt;
}

bool TakesValue(const std::string& name) {
    return name == "--fit" || name == "--dither" || name == "--brightness" || name == "--contrast";
}

// The parsed arguments, or the complaint.
std::variant<ConvertArguments, std::string> Parse(const Arguments& args) {
    ConvertArguments parsed;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "--invert") {
            parsed.settings.invert = true;
            continue;
        }
        if (!name.starts_with("--")) {
            files.push_back(name);
            continue;
        }
        std::string value;
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else if (TakesValue(name) && i + 1 < args.size()) {
            value = args[++i];
        } else if (TakesValue(name)) {
            return name + " needs a value";
        }
        if (!TakesValue(name))
            return "unknown option '" + name + "'";
        if (auto complaint = ApplyOption(name, value, parsed.settings))
            return *complaint;
    }
    if (files.size() != 2)
        return files.size() < 2 ? "expected PICTURE and OUT.bmp" : "unexpected argument '" + files[2] + "'";
    parsed.picture = files[0];
    parsed.out = files[1];
    return parsed;
}

}  // namespace

int ConvertCommand(const Arguments& args) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kConvertUsage << '\n' << kConvertText;
        return kExitOk;
    }
    const auto parsed = Parse(args);
    if (const auto* complaint = std::get_if<std::string>(&parsed)) {
        PrintError(*complaint);
        std::cerr << kConvertUsage;
        return kExitUsage;
    }
    const auto& [picture, out, settings] = std::get<ConvertArguments>(parsed);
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
