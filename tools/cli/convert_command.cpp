// convert: any picture to a logo file, through the same reader and
// conversion as the Import window. The picture is decoded in the locked-down
// decoder process (picture/picture_for_logo.hpp); this process loads no Qt.
#include "convert/source_picture.hpp"
#include "logo/logo_file.hpp"
#include "picture/picture_for_logo.hpp"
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
    const std::optional<std::string> cropText = args.Value("crop");
    const ConvertRequest request{
        .settings = ConvertSettingsOf(args),
        .gravity = GravityNamed(args.Value("gravity").value_or("attention")).value_or(Gravity::Attention),
        .crop = cropText ? CropGeometry(*cropText) : std::nullopt,
        .autoTone = args.Has("auto-tone"),
    };
    if (cropText && !request.crop) {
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
    PictureForLogo read = picture == "-" ? ReadPictureStreamForLogo(STDIN_FILENO, name, nullptr, &report)
                                         : ReadPictureForLogo(picture, nullptr, &report);
    // Said last, after the outcome, so the outcome's line comes first.
    struct Note {
        std::optional<CoreText> text;
        ~Note() {
            if (text)
                PrintError("note: " + English(*text));
        }
    } note{LockdownNotice(report)};
    if (!read.picture) {
        PrintError(English(read.error));
        return kExitUnreadable;
    }
    if (read.damage) {
        PrintError(name + ": " + English(DamageText(*read.damage)));
        return kExitUnreadable;
    }
    SourcePicture& source = *read.picture;
    if (const auto crop = request.crop;
        crop && (crop->x < 0 || crop->y < 0 || crop->Right() > source.Width() || crop->Bottom() > source.Height())) {
        PrintError("--crop " + *cropText + " reaches outside the picture, which is " + std::to_string(source.Width()) +
                   " x " + std::to_string(source.Height()) + " pixels");
        return kExitUsage;
    }
    const std::vector<std::uint8_t> bmp = EncodeLogoBmp(source.Convert(request).codes);
    // OUT "-" is standard output.
    if (const auto failure =
            out == "-" ? WriteToStream(STDOUT_FILENO, "standard output", bmp) : WriteFileReplacing(out, bmp)) {
        PrintError(*failure);
        return kExitNotWritten;
    }
    return kExitOk;
}
