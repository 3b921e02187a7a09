// check, packets and preview: the file through the reader, the rule and the packer.
#include "tools/cli/cli.hpp"

#include "logo/bmp_reader.hpp"
#include "logo/logo.hpp"
#include "logo/packets.hpp"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

struct CommandHelp {
    const char* usage;
    const char* text;
};

constexpr CommandHelp kCheckHelp = {"Usage: zedovude-cli check FILE\n",
                                    "Reads FILE and tells whether the phone can take it as a logo: 100 x 58\n"
                                    "pixels from a 16-colour (4 bits per pixel) BMP file, drawn in black,\n"
                                    "dark grey, light grey and white. Other colours are allowed but turn white.\n"};
constexpr CommandHelp kPacketsHelp = {"Usage: zedovude-cli packets FILE\n",
                                      "Prints the ten commands the upload sends for FILE, one a line, without\n"
                                      "the line end.\n"};
constexpr CommandHelp kPreviewHelp = {"Usage: zedovude-cli preview FILE\n",
                                      "Draws the logo as the phone will show it, other colours already white:\n"
                                      "in the four greys on a terminal, as plain characters otherwise.\n"};

// The FILE argument, or nullopt after printing help or a usage error
// (the exit status is then in status).
std::optional<std::string> FileArgument(const Arguments& args, const CommandHelp& help, int& status) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << help.usage << '\n' << help.text;
        status = kExitOk;
        return std::nullopt;
    }
    if (args.size() != 1 || args[0].starts_with("-")) {
        PrintError(args.empty() ? "missing FILE" : "expected one FILE, got '" + args.back() + "'");
        std::cerr << help.usage;
        status = kExitUsage;
        return std::nullopt;
    }
    return args[0];
}

std::optional<LogoImage> Load(const std::string& path, int& status) {
    try {
        return LoadBmpFile(path);
    } catch (const BmpError& error) {
        PrintError(path + ": " + error.what());
        status = kExitUnreadable;
        return std::nullopt;
    }
}

// Why the rule refuses the image, in the rule's own order.
std::string RefusalReason(const LogoImage& image) {
    std::ostringstream reason;
    if (image.Height() != kLogoHeight)
        reason << "The picture is " << image.Height() << " pixels high; a logo is " << kLogoHeight << ".";
    else if (image.Width() != kLogoWidth)
        reason << "The picture is " << image.Width() << " pixels wide; a logo is " << kLogoWidth << ".";
    else
        reason << "The file has " << image.BitsPerPixel() << " bits per pixel; a logo file has 4 (16 colours).";
    return reason.str();
}

int CountForeignPixels(const LogoImage& image) {
    int count = 0;
    for (const auto rgb : image.Pixels())
        count += IsLogoColour(rgb) ? 0 : 1;
    return count;
}

}  // namespace

std::optional<LogoImage> LoadAcceptedLogo(const std::string& path, int& status) {
    auto image = Load(path, status);
    if (!image)
        return std::nullopt;
    if (!AcceptLogoImage(*image)) {
        std::cerr << "Invalid logo file. " << RefusalReason(*image) << '\n';
        status = kExitInvalidLogo;
        return std::nullopt;
    }
    PackLogo(*image);
    BuildLogoPackets();
    return image;
}

namespace {

const char* PreviewCharacter(std::uint32_t rgb) {
    switch (LogoColourCode(rgb)) {
    case 3: return "#";
    case 2: return "+";
    case 1: return ".";
    default: return " ";
    }
}

void PrintPlainPreview(const LogoImage& image) {
    for (int y = 0; y < image.Height(); ++y) {
        std::string line;
        for (int x = 0; x < image.Width(); ++x)
            line += PreviewCharacter(image.Pixel(x, y));
        std::cout << line << '\n';
    }
}

std::string TrueColour(int layer, std::uint32_t rgb) {
    std::ostringstream s;
    s << "\x1b[" << layer << ";2;" << (rgb >> 16) << ';' << ((rgb >> 8) & 0xFF) << ';' << (rgb & 0xFF) << 'm';
    return s.str();
}

// Two pixel rows a text line: the upper half block takes the top pixel as
// foreground and the bottom one as background.
void PrintColourPreview(const LogoImage& image) {
    for (int y = 0; y < image.Height(); y += 2) {
        std::string line;
        for (int x = 0; x < image.Width(); ++x) {
            const auto bottom = y + 1 < image.Height() ? image.Pixel(x, y + 1) : kWhite;
            line += TrueColour(38, image.Pixel(x, y)) + TrueColour(48, bottom) + "\u2580";
        }
        std::cout << line << "\x1b[0m\n";
    }
}

}  // namespace

int CheckCommand(const Arguments& args) {
    int status = kExitOk;
    const auto path = FileArgument(args, kCheckHelp, status);
    if (!path)
        return status;
    const auto image = Load(*path, status);
    if (!image)
        return status;
    std::cout << *path << ": " << image->Width() << " x " << image->Height() << " pixels, " << image->BitsPerPixel()
              << " bits per pixel\n"
              << "Pixels that would turn white: " << CountForeignPixels(*image) << '\n';
    if (!AcceptLogoImage(*image)) {
        std::cout << "Invalid logo file. " << RefusalReason(*image) << '\n';
        return kExitInvalidLogo;
    }
    std::cout << "Valid logo file.\n";
    return kExitOk;
}

int PacketsCommand(const Arguments& args) {
    int status = kExitOk;
    const auto path = FileArgument(args, kPacketsHelp, status);
    if (!path || !LoadAcceptedLogo(*path, status))
        return status;
    for (const auto& text : LogoPacketText)
        std::cout << "AT+LOGO=\"" << text.data() << "\"\n";
    return kExitOk;
}

int PreviewCommand(const Arguments& args) {
    int status = kExitOk;
    const auto path = FileArgument(args, kPreviewHelp, status);
    if (!path)
        return status;
    const auto image = LoadAcceptedLogo(*path, status);
    if (!image)
        return status;
    if (isatty(STDOUT_FILENO))
        PrintColourPreview(*image);
    else
        PrintPlainPreview(*image);
    return kExitOk;
}
