// The logo as the phone receives it.
//
// How it works: LogoAssembly collects the 150-byte pieces of the ten packets;
// packet 1 starts a new logo, and once all ten are in, the 1500 packed bytes
// are unpacked into one two-bit code per pixel.
#pragma once

#include "logo/logo_codes.hpp"
#include "tools/sim/packet_check.hpp"

#include <array>
#include <optional>

class LogoAssembly {
public:
    // Stores the piece of packet `sequence` (1 to 10), replacing an earlier
    // one. Packet 1 starts a new logo: the pieces held so far are dropped.
    void Take(int sequence, const LogoPiece& piece);
    bool Complete() const;
    // The pixel codes; only meaningful when Complete().
    LogoCodes Codes() const;
    void Clear();

private:
    std::array<std::optional<LogoPiece>, kPacketCount> pieces;
};
