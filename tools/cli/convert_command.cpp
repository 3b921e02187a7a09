// convert: any picture to a logo file, through the same reader and
// conversion as the Import window. The picture is decoded in the locked-down
// decoder process (picture/picture_reader.hpp); this process loads no Qt.
#include "convert/attention.hpp"
#include "convert/auto_tone.hpp"
#include "convert/convert.hpp"
#include "convert/crop.hpp"
#include "logo/logo_file.hpp"
#include "picture/picture_reader.hpp"
#include "picture/picture_sample.hpp"
#include "picture/picture_source.hpp"
#include "system/replace_file.hpp"
#include "tools/cli/cli.hpp"
#include "tools/cli/convert_options.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>

namespace {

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
CropRect FrameOf(Fit fit, Gravity gravity, const CropRect& area, const RgbaPicture& picture, PictureSize size) {
    const int width = static_cast<int>(area.width);
    const int height = static_cast<int>(area.height);
    CropRect frame = area;
    if (fit == Fit::Contain) {
        frame = FitFrame(width, height, Fit::Contain);
    } else if (fit == Fit::Cover) {
        const double perPixel = static_cast<double>(picture.width) / size.width;
        frame = CoverFrame(gravity,
                           AttentionSample(picture, static_cast<int>(area.x * perPixel),
                                           static_cast<int>(area.y * perPixel),
                                           std::max(1, static_cast<int>(area.width * perPixel)),
                                           std::max(1, static_cast<int>(area.height * perPixel))),
                           width, height);
    } else {
        return frame;
    }
    frame.x += area.x;
    frame.y += area.y;
    return frame;
}

// Whether OUT names the picture itself, by any path or link: writing it
// would replace the picture with its logo.
bool SameFile(const std::string& picture, const std::string& out) {
    struct stat in {};
    struct stat target {};
    return picture != "-" && out != "-" && ::stat(picture.c_str(), &in) == 0 && ::stat(out.c_str(), &target) == 0 &&
           in.st_dev == target.st_dev && in.st_ino == target.st_ino;
}

}  // namespace

int ConvertCommand(const Arguments& args) {
    const std::string& picture = args.operands[0];
    const std::string& out = args.operands[1];
    const ConvertSettings settings = ConvertSettingsOf(args);
    const Gravity gravity = GravityNamed(args.Value("gravity").value_or("attention")).value_or(Gravity::Attention);
    const std::optional<std::string> cropText = args.Value("crop");
    const std::optional<CropRect> crop = cropText ? CropGeometry(*cropText) : std::nullopt;
    if (cropText && !crop) {
        PrintError("--crop takes WIDTHxHEIGHT+X+Y in the picture's pixels, such as 400x232+100+50, not '" + *cropText +
                   "'");
        std::cerr << UsageText(ConvertCommandRow().grammar);
        return kExitUsage;
    }
    if (SameFile(picture, out)) {
        PrintError(out + " is the picture being converted; name another file for the logo");
        std::cerr << UsageText(ConvertCommandRow().grammar);
        return kExitUsage;
    }
    // "-" reads standard input whole (up to the cap), so formats that seek
    // (TIFF, WebP) read from a pipe too.
    const std::string name = picture == "-" ? "standard input" : picture;
    PictureReadReport report;
    const PictureRead read = [&] {
        if (picture != "-")
            return ReadPicture(picture, nullptr, &report);
        const PictureBytes source = LoadPictureStream(STDIN_FILENO, name);
        if (!source.error.Empty()) {
            PictureRead unread;
            unread.error = source.error;
            return unread;
        }
        return ReadPictureBytes(source.bytes, name, nullptr, &report);
    }();
    // Said last, after the outcome, so the outcome's line comes first.
    struct Note {
        std::optional<CoreText> text;
        ~Note() {
            if (text)
                PrintError("note: " + English(*text));
        }
    } note{LockdownNotice(report)};
    if (!read.grey) {
        PrintError(English(read.error));
        return kExitUnreadable;
    }
    if (read.damage) {
        PrintError(name + ": " + English(DamageText(*read.damage)));
        return kExitUnreadable;
    }
    const PictureSize size = OrientedPictureSize(read.size, {read.picture.width, read.picture.height});
    const CropRect whole{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
    if (crop && (crop->x < 0 || crop->y < 0 || crop->Right() > whole.width || crop->Bottom() > whole.height)) {
        PrintError("--crop " + *cropText + " reaches outside the picture, which is " + std::to_string(size.width) +
                   " x " + std::to_string(size.height) + " pixels");
        return kExitUsage;
    }
    const CropRect area = crop.value_or(whole);
    GreyPicture scaled = ScaleFrameToLogo(*read.grey, FrameOf(settings.fit, gravity, area, read.picture, size),
                                          size.width, size.height, area);
    if (args.Has("auto-tone"))
        StretchLevels(scaled, AutoToneLevels(*read.grey));
    const std::vector<std::uint8_t> bmp = EncodeLogoBmp(RenderLogo(scaled, settings));
    // OUT "-" is standard output.
    if (const auto failure =
            out == "-" ? WriteToStream(STDOUT_FILENO, "standard output", bmp) : WriteFileReplacing(out, bmp)) {
        PrintError(*failure);
        return kExitNotWritten;
    }
    return kExitOk;
}
