// check, packets and preview: the file through the reader, the rule and the packer.
#include "logo/bmp_reader.hpp"
#include "logo/logo.hpp"
#include "logo/logo_codes.hpp"
#include "logo/preview.hpp"
#include "tools/cli/cli.hpp"

#include <unistd.h>

#include <iostream>
#include <optional>

namespace {

struct CommandHelp {
    const char* usage;
    const char* text;
};

constexpr CommandHelp kCheckHelp = {"Usage: zedovude-cli check [--] FILE\n",
                                    "Reads FILE and tells whether the phone can take it as a logo: 100 x 58\n"
                                    "pixels from a 16-colour (4 bits per pixel) BMP file, drawn in black,\n"
                                    "dark grey, light grey and white. Other colours are allowed but turn white.\n"};
constexpr CommandHelp kPacketsHelp = {"Usage: zedovude-cli packets [--] FILE\n",
                                      "Prints the ten commands the upload sends for FILE, one a line, without\n"
                                      "the line end.\n"};
constexpr CommandHelp kPreviewHelp = {"Usage: zedovude-cli preview [--] FILE\n",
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
    // "--" ends the options, so that a file named "-x.bmp" can be given.
    if (args.size() == 2 && args[0] == "--")
        return args[1];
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
    } catch (const BmpReadError& error) {
        PrintError(error.what());  // it names the file already
    } catch (const BmpError& error) {
        PrintError(path + ": " + error.what());
    }
    status = kExitUnreadable;
    return std::nullopt;
}

std::string BitsPerPixel(int bits) {
    return std::to_string(bits) + (bits == 1 ? " bit" : " bits") + " per pixel";
}

void PrintRefusal(const std::string& path, const LogoVerdict& verdict) {
    PrintError(path + ": Invalid logo file. " + verdict.reason);
}

int CountForeignPixels(const LogoImage& image) {
    int count = 0;
    for (const auto rgb : image.Pixels())
        count += IsLogoColour(rgb) ? 0 : 1;
    return count;
}

}  // namespace

std::optional<AcceptedLogo> LoadAcceptedLogo(const std::string& path, int& status) {
    auto image = Load(path, status);
    if (!image)
        return std::nullopt;
    if (const LogoVerdict verdict = CheckLogoImage(*image); !verdict.Accepted()) {
        PrintRefusal(path, verdict);
        status = kExitInvalidLogo;
        return std::nullopt;
    }
    ForceLogoColours(*image);
    AcceptedLogo logo{std::move(*image), {}};
    logo.texts = PacketTextsOf(PackImage(logo.image));
    return logo;
}

int CheckCommand(const Arguments& args) {
    int status = kExitOk;
    const auto path = FileArgument(args, kCheckHelp, status);
    if (!path)
        return status;
    const auto image = Load(*path, status);
    if (!image)
        return status;
    std::cout << *path << ": " << image->Width() << " x " << image->Height() << " pixels, "
              << BitsPerPixel(image->BitsPerPixel()) << '\n'
              << "Pixels that would turn white: " << CountForeignPixels(*image) << '\n';
    if (const LogoVerdict verdict = CheckLogoImage(*image); !verdict.Accepted()) {
        PrintRefusal(*path, verdict);
        return kExitInvalidLogo;
    }
    std::cout << "Valid logo file.\n";
    return kExitOk;
}

int PacketsCommand(const Arguments& args) {
    int status = kExitOk;
    const auto path = FileArgument(args, kPacketsHelp, status);
    if (!path)
        return status;
    const auto logo = LoadAcceptedLogo(*path, status);
    if (!logo)
        return status;
    for (const auto& text : logo->texts)
        std::cout << LogoCommand(text) << '\n';
    return kExitOk;
}

int PreviewCommand(const Arguments& args) {
    int status = kExitOk;
    const auto path = FileArgument(args, kPreviewHelp, status);
    if (!path)
        return status;
    const auto logo = LoadAcceptedLogo(*path, status);
    if (!logo)
        return status;
    std::cout << PreviewText(CodesOf(logo->image), isatty(STDOUT_FILENO) != 0);
    return kExitOk;
}
