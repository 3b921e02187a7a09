// Reassembly of the ten packets into the logo.
#include "tools/sim/logo_assembly.hpp"
#include "tests/tools/sim/sample_upload.hpp"

#include <gtest/gtest.h>

namespace {

// Sequences count from 1 but the texts from 0, so packet 10 is texts[9]. A fault marks the test as
// failed, yet the piece is still returned.
LogoPiece PieceOf(const SampleUpload& upload, int sequence) {
    const PacketCheck check = CheckLogoArgument('"' + upload.texts[sequence - 1] + '"');
    EXPECT_EQ(check.fault, PacketFault::None);
    return check.piece;
}

TEST(LogoAssembly, TenPacketsGiveBackTheLogo) {
    const SampleUpload upload = MakeSampleUpload();
    LogoAssembly assembly;
    for (int n = 1; n <= kPacketCount; ++n) {
        EXPECT_FALSE(assembly.Complete()) << "before packet " << n;
        assembly.Take(n, PieceOf(upload, n));
    }
    ASSERT_TRUE(assembly.Complete());
    EXPECT_EQ(assembly.Codes(), upload.codes);
}

// Packets 1 to 9 leave only packet 10 missing. The second packet 1 must discard 2 to 9, or packet
// 10 would complete the logo.
TEST(LogoAssembly, PacketOneStartsAgain) {
    const SampleUpload upload = MakeSampleUpload();
    LogoAssembly assembly;
    for (int n = 1; n < kPacketCount; ++n)
        assembly.Take(n, PieceOf(upload, n));
    assembly.Take(1, PieceOf(upload, 1));
    assembly.Take(10, PieceOf(upload, 10));
    EXPECT_FALSE(assembly.Complete()) << "packets 2 to 9 belong to the abandoned upload";
}

}  // namespace
