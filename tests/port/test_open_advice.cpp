// The cause and remedy for a device that would not open, for the errors a
// user meets: no permission, port held by another program, no device.
#include "port/open_advice.hpp"
#include "tests/support/bmp_encoders.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A group that Debian-like systems have, other than root's; "" when none.
std::string SomeSystemGroup() {
    // The first name found wins. The tests build their expected text from the result, so it does
    // not matter which of the three the machine has.
    for (const char* name : {"dialout", "uucp", "nogroup"})
        if (getgrnam(name) != nullptr)
            return name;
    return {};
}

// Makes real files with a chosen group and mode, because the advice for EACCES depends on who owns
// the device. The tests pass the error code themselves and do not have to provoke a failed open.
class OpenAdviceTest : public testing::Test {
protected:
    // A file standing in for a device node, owned by root:group (we are
    // root) with the given mode.
    std::string Device(const std::string& group, mode_t mode) {
        const std::string path = (dir / "ttyUSB0").string();
        std::ofstream(path).flush();
        // The group must exist, since the lookup's result is used unchecked. The tests pass either
        // the group SetUp found or "root".
        EXPECT_EQ(chown(path.c_str(), 0, getgrnam(group.c_str())->gr_gid), 0);
        // Set after creation, because the umask would have narrowed the mode the file was created
        // with.
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }

    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so Device is reached only as root and
        // with a group that exists.
        if (geteuid() != 0)
            GTEST_SKIP() << "giving a file to another group needs root";
        group = SomeSystemGroup();
        if (group.empty())
            GTEST_SKIP() << "no dialout, uucp or nogroup group here";
    }

    TempDir dir;
    std::string group;
};

TEST_F(OpenAdviceTest, PermissionDeniedNamesTheGroupToJoin) {
    // Mode 0660 lets the group read and write, so joining it is a remedy that would work.
    const std::string device = Device(group, 0660);
    const OpenAdvice advice = AdviseOnOpenFailure(device, EACCES);
    EXPECT_EQ(English(advice.cause),
              device + ": Permission denied; it belongs to the group '" + group + "', which you are not a member of");
    EXPECT_EQ(English(advice.remedy),
              "Add yourself to the group with 'sudo usermod -aG " + group + " $USER', then log out and in again.");
}

TEST_F(OpenAdviceTest, PermissionDeniedOnADeviceNoGroupMayOpen) {
    // With mode 0600 the group has no access and joining it would change nothing. The rule in the
    // remedy names dialout as an example, whichever group the file has.
    const std::string device = Device(group, 0600);
    const OpenAdvice advice = AdviseOnOpenFailure(device, EACCES);
    EXPECT_EQ(English(advice.cause), device + ": Permission denied; only its owner 'root' may open it");
    EXPECT_EQ(English(advice.remedy), "Ask the administrator to give a group read and write access to it "
                                      "(a udev rule with GROUP=\"dialout\", MODE=\"0660\").");
}

TEST_F(OpenAdviceTest, PermissionDeniedInAGroupWeAreInNeedsTheAdministrator) {
    // The process already belongs to root's group, so the advice must not be to join it.
    const std::string device = Device("root", 0660);
    EXPECT_EQ(English(AdviseOnOpenFailure(device, EACCES).remedy),
              "Ask the administrator of this computer for read and write access to " + device + ".");
}

TEST(OpenAdvice, CausesAndRemedies) {
    // No such device exists, so for EACCES there is no owner or group to name and the advice stays
    // general.
    const std::string device = "/dev/zedovude-no-such-port";
    const struct {
        int error;
        std::string cause;
        std::string remedy;
    } cases[] = {
        {.error = EACCES,
         .cause = device + ": Permission denied",
         .remedy = "Ask the administrator of this computer for read and write access to " + device + "."},
        {.error = EBUSY,
         .cause = device + ": Device or resource busy; another program holds the port",
         .remedy = "Close the other program. On desktops ModemManager probes new serial devices for a few seconds "
                   "after they are plugged in: wait and try again, or stop it with 'sudo systemctl stop "
                   "ModemManager'."},
        {.error = ENOENT,
         .cause = device + ": No such file or directory; the cable is not plugged in, or the device has another name",
         .remedy = "Plug the cable in, or run 'zedovude-cli ports' to see the serial ports this machine has."},
        {.error = EIO,
         .cause = device + ": Input/output error; no serial hardware answers behind this device",
         .remedy = "Choose another port: run 'zedovude-cli ports' to see the serial ports this machine has."},
        {.error = EINVAL, .cause = device + ": Invalid argument", .remedy = ""},
    };
    for (const auto& c : cases) {
        const OpenAdvice advice = AdviseOnOpenFailure(device, c.error);
        EXPECT_EQ(English(advice.cause), c.cause);
        EXPECT_EQ(English(advice.remedy), c.remedy);
    }
    // For an error without special advice the cause is just the path and the system's text.
    const OpenAdvice unknown = AdviseOnOpenFailure(device, EINVAL);
    EXPECT_EQ(English(unknown.cause), device + ": Invalid argument");
    EXPECT_TRUE(unknown.remedy.Empty()) << "no remedy";
}

}  // namespace
