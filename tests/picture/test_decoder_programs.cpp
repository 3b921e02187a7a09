// The decoder programs started as the reader starts them, a picture on
// standard input, and the frame they answer read back: it says which kernel
// layers the decoder had in force. The installed decoders hold Landlock and
// seccomp whatever their environment says (the switches to leave them out
// exist only in the decoders' test builds); the test builds hold neither and
// read the picture alike. The pictures come from ImageMagick.
#include "picture/decoder_frame.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// What this machine's kernel offers, asked of the kernel itself.
bool KernelOffersLandlock() {
    return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) > 0;
}

bool KernelOffersSeccomp() {
    return ::prctl(PR_GET_SECCOMP, 0, 0, 0, 0) >= 0;
}

struct Program {
    const char* name;
    const char* picture;   // written by ImageMagick
    const char* argument;  // what the reader tells it
};

class DecoderProgram : public testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        picture_ = dir_ / GetParam().picture;
        ASSERT_EQ(
            RunCommand({"/usr/bin/convert", "-size", "6x4", "gradient:white-black", picture_.string()}).exitStatus, 0);
    }

    // The frame the program in folder answers, run with these variables set.
    DecoderFrame Answer(const std::string& folder, const std::vector<std::string>& environment) const {
        const CommandResult r = RunCommand({"/bin/sh", "-c", R"(exec "$0" "$1" < "$2")", folder + "/" + GetParam().name,
                                            GetParam().argument, picture_.string()},
                                           environment);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return DecodeDecoderFrame(Samples<std::uint8_t>(r.out.begin(), r.out.end()), GetParam().picture);
    }

    TempDir dir_;
    std::filesystem::path picture_;
};

TEST_P(DecoderProgram, OnlyItsTestBuildLeavesTheKernelLayersOut) {
    const DecoderFrame unlocked = Answer(ZEDOVUDE_UNLOCKED_DECODERS, {});
    ASSERT_TRUE(unlocked.valid);
    EXPECT_FALSE(unlocked.lockdown.landlock);
    EXPECT_FALSE(unlocked.lockdown.seccomp);
    ASSERT_TRUE(unlocked.read.grey.has_value()) << unlocked.read.error.source;

    if (!KernelOffersLandlock() || !KernelOffersSeccomp())
        GTEST_SKIP() << "this kernel lacks Landlock or seccomp";
    const DecoderFrame installed =
        Answer(ZEDOVUDE_DECODERS, {"ZEDOVUDE_DECODER_NO_LANDLOCK=1", "ZEDOVUDE_DECODER_NO_SECCOMP=1"});
    ASSERT_TRUE(installed.valid);
    EXPECT_TRUE(installed.lockdown.landlock);
    EXPECT_TRUE(installed.lockdown.seccomp);
    ASSERT_TRUE(installed.read.grey.has_value()) << installed.read.error.source;
    EXPECT_TRUE(installed.read.grey->grey == unlocked.read.grey->grey);
}

INSTANTIATE_TEST_SUITE_P(Decoders, DecoderProgram,
                         testing::Values(Program{"zedovude-decode", "gradient.png", "--format=png"},
                                         Program{"zedovude-decode-jpeg", "gradient.jpg", "--format=jpeg"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
