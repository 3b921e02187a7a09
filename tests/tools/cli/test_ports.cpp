// zedovude-cli ports, run as a user runs it.
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <grp.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the command-line tool's ports command as a child process and checks its exit status and the
// exact text it prints. The tests steer it through the ZEDOVUDE_COMn settings handed to
// RunCommand, through files that play devices, or by becoming another user. Where the machine
// lacks what a test needs, such as root or a dialout group, the test skips itself.
const std::vector<std::string> kNoCom = {"ZEDOVUDE_COM1=", "ZEDOVUDE_COM2=", "ZEDOVUDE_COM3=", "ZEDOVUDE_COM4="};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Ports, ComLinesFromTheEnvironment) {
    TempDir dir;
    const std::string phone = (dir / "phone").string();
    // An empty regular file plays the device. The temporary stream closes at the end of the
    // statement, so the file exists before the tool runs.
    std::ofstream(phone).flush();
    const std::string missing = (dir / "unplugged").string();

    const auto r = RunCommand({ZEDOVUDE_CLI, "ports"}, {"ZEDOVUDE_COM1=" + phone, "ZEDOVUDE_COM2=" + missing,
                                                        "ZEDOVUDE_COM3=" + phone, "ZEDOVUDE_COM4=" + missing});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("COM 1  " + phone + "  set by ZEDOVUDE_COM1  [environment]\n")) << r.out;
    // The leading newline ties the match to the start of a line, while COM 1 must open the output.
    // A missing device is a plain entry: the status stays 0 and standard error empty.
    EXPECT_TRUE(Contains(r.out, "\nCOM 2  " + missing + "  no device  [environment]\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "\nCOM 3  " + phone + "  set by ZEDOVUDE_COM3  [environment]\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "\nCOM 4  " + missing + "  no device  [environment]\n")) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(Ports, OnThisMachineEveryComHasADeviceAndAnOrigin) {
    // Whatever this machine has: four COM lines in order, each with one of
    // the four origins, and no complaint.
    const auto r = RunCommand({ZEDOVUDE_CLI, "ports"}, kNoCom);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::regex comLine(R"(COM ([1-4])  /dev/\S+  .+  \[(built-in UART|USB adapter|fallback)\])");
    int expected = 1;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        // Lines of another shape are passed over, and the counter moves only on a match. With COM
        // 3 missing, COM 4 would be compared with 3 and the count would end at 4 instead of 5.
        if (std::smatch m; std::regex_match(line, m, comLine)) {
            EXPECT_EQ(std::stoi(m[1]), expected++) << line;
        }
    }
    EXPECT_EQ(expected, 5) << r.out;
}

TEST(Ports, MarksAPortTheUserMayNotOpen) {
    if (geteuid() != 0)
        GTEST_SKIP() << "playing another user needs root";
    const group* dialout = getgrnam("dialout");
    if (dialout == nullptr)
        GTEST_SKIP() << "no dialout group here";
    TempDir dir;
    // Others need search permission on the folder, or the lookup would fail there and not at the
    // device's own mode 0660.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const std::string device = (dir / "ttyUSB9").string();
    std::ofstream(device).flush();
    ASSERT_EQ(chown(device.c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(chmod(device.c_str(), 0660), 0);

    // As nobody, in no group, the way a freshly made user account is.
    const auto r =
        RunCommand({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", ZEDOVUDE_CLI, "ports"},
                   {"ZEDOVUDE_COM2=" + device});
    // Only standard error is searched: the denial under test is expected on standard output and
    // must not cause a skip.
    if (r.exitStatus == 127 || Contains(r.err, "Permission denied"))
        GTEST_SKIP() << "nobody cannot run the build's programs here: " << r.err;
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "COM 2  " + device +
                                    "  set by ZEDOVUDE_COM2  [environment]\n"
                                    "       cannot be opened by you: " +
                                    device +
                                    ": Permission denied; it belongs to the group 'dialout', which you are not a "
                                    "member of\n"
                                    "       Add yourself to the group with 'sudo usermod -aG dialout $USER', then "
                                    "log out and in again.\n"))
        << r.out;
}

TEST(Ports, HelpAndUsage) {
    const auto help = RunCommand({ZEDOVUDE_CLI, "ports", "--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: zedovude-cli ports\n")) << help.out;
    EXPECT_TRUE(Contains(help.out, "USB adapter")) << help.out;

    const auto extra = RunCommand({ZEDOVUDE_CLI, "ports", "com1"});
    EXPECT_EQ(extra.exitStatus, 64);
    EXPECT_TRUE(Contains(extra.err, "unexpected argument 'com1'")) << extra.err;

    // The general help must list the command too, at the start of a line.
    const auto usage = RunCommand({ZEDOVUDE_CLI, "--help"});
    EXPECT_TRUE(Contains(usage.out, "\n  ports  ")) << usage.out;
    EXPECT_TRUE(Contains(usage.out, "  list the serial ports and what COM 1 .. 4 stand for\n")) << usage.out;
}

}  // namespace
