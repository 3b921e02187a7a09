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
    PrintError(path + ": Invalid logo file. " + English(verdict.reason));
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
    logo.texts = PacketTextsFor(CodesOf(logo.image));
    return logo;
}

int CheckCommand(const Arguments& args) {
    int status = kExitOk;
    const std::string& path = args.operands.front();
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
    std::cout << PreviewText(CodesOf(logo->image), isatty(STDOUT_FILENO) != 0);
    return kExitOk;
}
