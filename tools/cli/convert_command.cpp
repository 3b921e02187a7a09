// convert: any picture to a logo file, through the same reader and
// conversion as the Import window.
#include "logo/attention.hpp"
#include "logo/auto_tone.hpp"
#include "logo/convert.hpp"
#include "logo/crop.hpp"
#include "logo/logo_file.hpp"
#include "picture/picture_file.hpp"
#include "picture/picture_sample.hpp"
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
                                      "         [--brightness N] [--contrast N] [--invert]\n"
                                      "         [--crop WxH+X+Y] [--gravity center|attention] [--auto-tone]\n";
constexpr const char* kConvertText = "Turns PICTURE (PNG, JPEG, GIF, BMP, WebP, TIFF, SVG...) into a logo file the\n"
                                     "phone takes: 100 x 58 pixels, 16 colours, drawn in the four greys.\n"
                                     "\n"
                                     "  --fit contain     the whole picture, centred on white (default)\n"
                                     "  --fit cover       fill the display, cropping the picture's edges where\n"
                                     "                    --gravity says: attention (default) keeps the part\n"
                                     "                    that draws the eye (a face, a subject), center the middle\n"
                                     "  --fit stretch     fill the display, changing the picture's shape\n"
                                     "  --dither auto     drawings exact, photographs dithered (default)\n"
                                     "  --dither none|floyd-steinberg|atkinson|ordered\n"
                                     "  --brightness N    -100..100, 0 leaves the picture as it is\n"
                                     "  --contrast N      -100..100\n"
                                     "  --invert          white for black, light grey for dark grey\n"
                                     "  --auto-tone       stretch the picture's levels to black and white first\n"
                                     "  --crop WxH+X+Y    use only this part of the picture (its pixels as shown,\n"
                                     "                    after EXIF orientation); the fit then applies to it\n"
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
    Gravity gravity = Gravity::Attention;
    bool autoTone = false;
    std::optional<CropRect> crop;
    std::string cropText;
};

// "WxH+X+Y" (offsets may be left out, or negative), W and H above 0.
std::optional<CropRect> CropGeometry(const std::string& text) {
    long numbers[4] = {0, 0, 0, 0};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < 4 && at != end; ++i) {
        if (i == 1 && *at++ != 'x')
            return std::nullopt;
        const bool offset = i >= 2;
        if (offset && *at != '+' && *at != '-')
            return std::nullopt;
        const bool negative = offset && *at == '-';
        at += offset ? 1 : 0;
        if (at == end || *at < '0' || *at > '9')
            return std::nullopt;
        const auto [next, error] = std::from_chars(at, end, numbers[i]);
        if (error != std::errc())
            return std::nullopt;
        numbers[i] = negative ? -numbers[i] : numbers[i];
        at = next;
        if (i == 1 && at == end)
            break;
    }
    if (at != end || numbers[0] <= 0 || numbers[1] <= 0)
        return std::nullopt;
    return CropRect{static_cast<double>(numbers[2]), static_cast<double>(numbers[3]), static_cast<double>(numbers[0]),
                    static_cast<double>(numbers[1])};
}

// The frame the fit takes of `area` (the whole picture or the crop); Cover's
// is placed by gravity on a colour sample of just that part.
CropRect FrameOf(const ConvertArguments& arguments, const CropRect& area, const QImage& image, QSize size) {
    const int width = static_cast<int>(area.width);
    const int height = static_cast<int>(area.height);
    CropRect frame = area;
    if (arguments.settings.fit == Fit::Contain) {
        frame = FitFrame(width, height, Fit::Contain);
    } else if (arguments.settings.fit == Fit::Cover) {
        const double perPixel = static_cast<double>(image.width()) / size.width();
        const QRect part(static_cast<int>(area.x * perPixel), static_cast<int>(area.y * perPixel),
                         std::max(1, static_cast<int>(area.width * perPixel)),
                         std::max(1, static_cast<int>(area.height * perPixel)));
        frame = CoverFrame(arguments.gravity, AttentionSample(image.copy(part)), width, height);
    } else {
        return frame;
    }
    frame.x += area.x;
    frame.y += area.y;
    return frame;
}

std::optional<int> Percent(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < -100 || value > 100)
        return std::nullopt;
    return value;
}

// Applies one option with its value; returns the complaint when it is wrong.
std::optional<std::string> ApplyOption(const std::string& name, const std::string& value, ConvertArguments& parsed) {
    ConvertSettings& settings = parsed.settings;
    if (name == "--crop") {
        parsed.crop = CropGeometry(value);
        parsed.cropText = value;
        if (!parsed.crop)
            return "--crop takes WIDTHxHEIGHT+X+Y in the picture's pixels, such as 400x232+100+50, not '" + value + "'";
    } else if (name == "--gravity") {
        const auto gravity = GravityNamed(value);
        if (!gravity)
            return "unknown gravity '" + value + "' (center or attention)";
        parsed.gravity = *gravity;
    } else if (name == "--fit") {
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
    return name == "--fit" || name == "--dither" || name == "--brightness" || name == "--contrast" ||
           name == "--crop" || name == "--gravity";
}

// The parsed arguments, or the complaint.
std::variant<ConvertArguments, std::string> Parse(const Arguments& args) {
    ConvertArguments parsed;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "--invert" || name == "--auto-tone") {
            (name == "--invert" ? parsed.settings.invert : parsed.autoTone) = true;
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
        if (auto complaint = ApplyOption(name, value, parsed))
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
    const ConvertArguments& arguments = std::get<ConvertArguments>(parsed);
    const auto& [picture, out, settings, gravity, autoTone, crop, cropText] = arguments;
    // An SVG's text needs the font database, which a Gui application owns;
    // the offscreen platform needs no display. Qt's own chatter (decoder
    // warnings, the platform's set-up) is not for the user: the reason a
    // picture fails comes back from the reader.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int argc = 3;
    char name[] = "zedovude-cli";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {name, platformOption, platform, nullptr};
    const QGuiApplication application(argc, argv);
    const PictureRead read = [&] {
        const QuietStderr quiet;
        return ReadPicture(QString::fromStdString(picture));
    }();
    if (!read.grey) {
        PrintError(read.error);
        return kExitUnreadable;
    }
    const QSize size = OrientedPictureSize(QString::fromStdString(picture), read.image.size());
    const CropRect whole{0, 0, static_cast<double>(size.width()), static_cast<double>(size.height())};
    if (crop && (crop->x < 0 || crop->y < 0 || crop->Right() > whole.width || crop->Bottom() > whole.height)) {
        PrintError("--crop " + cropText + " reaches outside the picture, which is " + std::to_string(size.width()) +
                   " x " + std::to_string(size.height()) + " pixels");
        return kExitUsage;
    }
    const CropRect area = crop.value_or(whole);
    GreyPicture scaled =
        ScaleFrameToLogo(*read.grey, FrameOf(arguments, area, read.image, size), size.width(), size.height(), area);
    if (autoTone)
        StretchLevels(scaled, AutoToneLevels(*read.grey));
    const LogoCodes codes = RenderLogo(scaled, settings);
    if (const auto failure = WriteFileReplacing(out, EncodeLogoBmp(codes))) {
        PrintError(*failure);
        return kExitNotWritten;
    }
    return kExitOk;
}
