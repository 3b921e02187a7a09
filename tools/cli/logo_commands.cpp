// check, packets and preview: the file through the reader, the rule and the packer.
#include "logo/bmp_reader.hpp"
#include "logo/logo.hpp"
#include "logo/logo_codes.hpp"
#include "logo/preview.hpp"
#include "picture/picture_source.hpp"
#include "tools/cli/cli.hpp"
#include "upload/logo_transfer.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

// The word as a shell takes it back: quoted when it holds anything but
// letters, digits and ._-+/,:=@%.
std::string ShellWord(const std::string& word) {
    // An empty word is not plain: it must come out as '' or the shell would drop it. The cast is
    // needed because isalnum is undefined for negative char values.
    const bool plain = !word.empty() && std::ranges::all_of(word, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view("._-+/,:=@%").find(c) != std::string_view::npos;
    });
    if (plain)
        return word;
    // Inside single quotes only the quote itself needs care: it's.bmp becomes 'it'\''s.bmp', which
    // closes the quotes, adds an escaped one and opens them again.
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The command that turns the picture into a logo file, ending the refusal
// with what to do: "zedovude-cli convert photo.jpg logo.bmp makes one."
void PrintConvertHint(const std::string& path, const char* makes) {
    // A picture itself named logo.bmp gets another output name, so the suggested command does not
    // write over its own input in the current folder.
    const std::string out = std::filesystem::path(path).filename() == "logo.bmp" ? "new-logo.bmp" : "logo.bmp";
    // The "--" keeps a path that begins with a dash from being read as an option.
    std::cerr << "zedovude-cli convert " << (path.starts_with('-') ? "-- " : "") << ShellWord(path) << ' ' << out << ' '
              << makes << '\n';
}

// On failure the message is already printed and status set; on success status is left as the
// caller had it.
std::optional<LogoImage> Load(const std::string& path, int& status) {
    try {
        return LoadBmpFile(path);
    } catch (const BmpReadError& error) {
        PrintError(error.what());  // it names the file already
    } catch (const BmpError& error) {
        PrintError(path + ": " + error.what());
        // A picture of another format can be made a logo; a text file cannot.
        if (std::string_view(error.Text().source) == "Not a BMP file." && !SniffedFileFormat(path).empty())
            PrintConvertHint(path, "makes one.");
    }
    status = kExitUnreadable;
    return std::nullopt;
}

std::string BitsPerPixel(int bits) {
    return std::to_string(bits) + (bits == 1 ? " bit" : " bits") + " per pixel";
}

void PrintRefusal(const std::string& path, const LogoVerdict& verdict) {
    PrintError(path + ": Invalid logo file. " + English(verdict.reason));
    PrintConvertHint(path, "makes a logo of it.");
}

int CountForeignPixels(const LogoImage& image) {
    int count = 0;
    for (const auto rgb : image.Pixels())
        count += IsLogoColour(rgb) ? 0 : 1;
    return count;
}

}  // namespace

// An empty result means the error is printed and status holds 2 for an unreadable file or 1 for a
// refused one, so callers just return it.
std::optional<AcceptedLogo> LoadAcceptedLogo(const std::string& path, int& status) {
    auto image = Load(path, status);
    if (!image)
        return std::nullopt;
    if (const LogoVerdict verdict = CheckLogoImage(*image); !verdict.Accepted()) {
        PrintRefusal(path, verdict);
        status = kExitInvalidLogo;
        return std::nullopt;
    }
    // Forcing comes after the check, which must see the file's own colours, and before the
    // packing, which must not.
    ForceLogoColours(*image);
    AcceptedLogo logo{std::move(*image), {}};
    // Read from logo.image, since the image was moved there on the line above.
    logo.texts = PacketTextsFor(CodesOf(logo.image));
    return logo;
}

int CheckCommand(const Arguments& args) {
    int status = kExitOk;
    const std::string& path = args.operands.front();
    // Uses Load rather than LoadAcceptedLogo: the count below needs the pixels before their
    // colours are forced, and a refused logo still gets its size and count printed.
    const auto image = Load(path, status);
    if (!image)
        return status;
    std::cout << path << ": " << image->Width() << " x " << image->Height() << " pixels, "
              << BitsPerPixel(image->BitsPerPixel()) << '\n'
              << "Pixels that would turn white: " << CountForeignPixels(*image) << '\n';
    if (const LogoVerdict verdict = CheckLogoImage(*image); !verdict.Accepted()) {
        PrintRefusal(path, verdict);
        return kExitInvalidLogo;
    }
    std::cout << "Valid logo file.\n";
    return kExitOk;
}

int PacketsCommand(const Arguments& args) {
    int status = kExitOk;
    const std::string& path = args.operands.front();
    const auto logo = LoadAcceptedLogo(path, status);
    if (!logo)
        return status;
    for (const auto& text : logo->texts)
        std::cout << LogoCommand(text) << '\n';
    return kExitOk;
}

int PreviewCommand(const Arguments& args) {
    int status = kExitOk;
    const std::string& path = args.operands.front();
    const auto logo = LoadAcceptedLogo(path, status);
    if (!logo)
        return status;
    // Tells the preview whether stdout is a terminal, so piped output can differ from what the
    // screen shows.
    std::cout << PreviewText(CodesOf(logo->image), isatty(STDOUT_FILENO) != 0);
    return kExitOk;
}
