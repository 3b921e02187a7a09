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
    const std::string device = Device(group, 0660);
    const OpenAdvice advice = AdviseOnOpenFailure(device, EACCES, FrontEnd::CommandLine);
    EXPECT_EQ(English(advice.cause),
              device + ": Permission denied; it belongs to the group '" + group + "', which you are not a member of");
    EXPECT_EQ(English(advice.remedy),
              "Add yourself to the group with 'sudo usermod -aG " + group + " $USER', then log out and in again.");
}

TEST_F(OpenAdviceTest, PermissionDeniedOnADeviceNoGroupMayOpen) {
    const std::string device = Device(group, 0600);
    const OpenAdvice advice = AdviseOnOpenFailure(device, EACCES, FrontEnd::CommandLine);
    EXPECT_EQ(English(advice.cause), device + ": Permission denied; only its owner 'root' may open it");
    EXPECT_EQ(English(advice.remedy), "Ask the administrator to give a group read and write access to it "
                                      "(a udev rule with GROUP=\"dialout\", MODE=\"0660\").");
}

TEST_F(OpenAdviceTest, PermissionDeniedInAGroupWeAreInNeedsTheAdministrator) {
    const std::string device = Device("root", 0660);
    EXPECT_EQ(English(AdviseOnOpenFailure(device, EACCES, FrontEnd::CommandLine).remedy),
              "Ask the administrator of this computer for read and write access to " + device + ".");
}

// The cause is the same for both front ends; the remedy points a window's
// user to the COM ports menu and a terminal's user to 'zedovude-cli ports'.
TEST(OpenAdvice, CausesAndRemedies) {
    const std::string device = "/dev/zedovude-no-such-port";
    const std::string permission =
        "Ask the administrator of this computer for read and write access to " + device + ".";
    const std::string busy = "Close the other program. On desktops ModemManager probes new serial devices for a few "
                             "seconds after they are plugged in: wait and try again, or stop it with 'sudo systemctl "
                             "stop ModemManager'.";
    const struct {
        int error;
        std::string cause;
        std::string remedy;        // on a terminal
        std::string windowRemedy;  // in a window
    } cases[] = {
        {.error = EACCES, .cause = device + ": Permission denied", .remedy = permission, .windowRemedy = permission},
        {.error = EBUSY,
         .cause = device + ": Device or resource busy; another program holds the port",
         .remedy = busy,
         .windowRemedy = busy},
        {.error = ENOENT,
         .cause = device + ": No such file or directory; the cable is not plugged in, or the device has another name",
         .remedy = "Plug the cable in, or run 'zedovude-cli ports' to see the serial ports this machine has.",
         .windowRemedy = "Plug the cable in, or choose another device for the port in the COM ports menu, which "
                         "lists the serial ports this machine has."},
        {.error = EIO,
         .cause = device + ": Input/output error; no serial hardware answers behind this device",
         .remedy = "Choose another port: run 'zedovude-cli ports' to see the serial ports this machine has.",
         .windowRemedy = "Choose another port in the COM ports menu, which lists the serial ports this machine has."},
        {.error = EINVAL, .cause = device + ": Invalid argument", .remedy = "", .windowRemedy = ""},
    };
    for (const auto& c : cases) {
        const OpenAdvice terminal = AdviseOnOpenFailure(device, c.error, FrontEnd::CommandLine);
        EXPECT_EQ(English(terminal.cause), c.cause);
        EXPECT_EQ(English(terminal.remedy), c.remedy);
        const OpenAdvice window = AdviseOnOpenFailure(device, c.error, FrontEnd::Window);
        EXPECT_EQ(English(window.cause), c.cause);
        EXPECT_EQ(English(window.remedy), c.windowRemedy);
        EXPECT_EQ(English(window.remedy).find("zedovude-cli"), std::string::npos) << c.error;
    }
    const OpenAdvice unknown = AdviseOnOpenFailure(device, EINVAL, FrontEnd::CommandLine);
    EXPECT_EQ(English(unknown.cause), device + ": Invalid argument");
    EXPECT_TRUE(unknown.remedy.Empty()) << "no remedy";
}

}  // namespace
