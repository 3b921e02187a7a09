// Any bytes may come in as a "BMP file": the reader must refuse them cleanly
// or hand on an image that the rule, the packer and the packets take safely,
// and the texts an upload makes of it are those an Open keeps.
#include "logo/bmp_reader.hpp"
#include "logo/logo.hpp"
#include "logo/logo_codes.hpp"
#include "logo/logo_globals.hpp"
#include "logo/packets.hpp"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LogoImage image;
    try {
        image = DecodeBmp({data, size});
    } catch (const BmpError&) {
        return 0;
    }
    if (image.Pixels().size() != static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()))
        __builtin_trap();
    if (!AcceptLogoImage(image))
        return 0;
    const LogoPacketTexts sent = PacketTextsFor(CodesOf(image));
    PackLogo(image);
    BuildLogoPackets();
    for (int n = 0; n < kPacketCount; ++n)
        if (sent[n].size() != kPacketTextLength || std::strlen(LogoPacketText[n].data()) != kPacketTextLength ||
            sent[n] != LogoPacketText[n].data())
            __builtin_trap();
    return 0;
}
