/*
 * Keeps received logo pieces in slots chosen by packet number, so arrival order after packet 1
 * does not matter, and joins the slots in order for unpacking.
 */
#include "tools/sim/logo_assembly.hpp"

#include <algorithm>

void LogoAssembly::Take(int sequence, const LogoPiece& piece) {
    if (sequence == 1)
        Clear();
    // Packet 10 goes to index 9; at() throws for numbers outside the slots.
    pieces.at(static_cast<std::size_t>(sequence - 1)) = piece;
}

bool LogoAssembly::Complete() const {
    return std::all_of(pieces.begin(), pieces.end(), [](const auto& piece) { return piece.has_value(); });
}

LogoCodes LogoAssembly::Codes() const {
    std::array<std::uint8_t, kLogoPixelBytes> packed{};
    auto out = packed.begin();
    for (const auto& piece : pieces) {
        if (piece)
            std::copy(piece->begin(), piece->end(), out);
        out += kPacketPixelBytes;
    }
    return UnpackLogo(packed);
}

void LogoAssembly::Clear() {
    pieces.fill(std::nullopt);
}
