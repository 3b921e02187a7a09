// The real ulo-sim program, driven over its pseudo-terminal the way the
// uploader drives the phone: open the printed path, set the line, talk.
#include "tests/support/deadline.hpp"
#include "tools/sim/options.hpp"
#include "tests/support/run_command.hpp"
#include "tests/support/sim_process.hpp"
#include "tests/tools/sim/sample_upload.hpp"
#include "logo/logo_file.hpp"
#include "logo/packets.hpp"
#include "system/unique_fd.hpp"
#include "upload/logo_transfer.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// These tests run the simulator as a child process and play the host at the other end of its
// pseudo-terminal. SimProcess starts it and yields its device path, log and exit status, while
// HostLine opens that path or a link to it, sets the speed, sends commands and collects replies
// until an expected ending or a time-out. Replies are compared whole, so stray or missing bytes
// fail a test. Two tests need only the program's output and go through RunCommand instead.
// Temporary names carry the process id, so test processes running side by side do not share files.
std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::path(testing::TempDir()) / ("ulo_sim_e2e_" + std::to_string(::getpid()) + "_" + name);
}

// The host's end: the device opened like a serial port, raw 8N1.
class HostLine {
public:
    // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps open and read from waiting on the line.
    HostLine(const std::string& path, speed_t speed) : fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        // A throw, not an ASSERT, because gtest's fatal assertions return from a void function and
        // cannot be used in a constructor.
        if (!fd)
            throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
        SetSpeed(speed);
    }
    int Fd() const { return fd.Get(); }

    // Starts from the current settings and changes only raw mode and speed. Raw mode turns off the
    // terminal's own echo and newline translation, so an echo the tests see comes from the
    // simulator. A failed ASSERT leaves this method only, and the calling test goes on.
    void SetSpeed(speed_t speed) {
        termios settings{};
        ASSERT_EQ(::tcgetattr(fd.Get(), &settings), 0);
        ::cfmakeraw(&settings);
        ::cfsetspeed(&settings, speed);
        ASSERT_EQ(::tcsetattr(fd.Get(), TCSANOW, &settings), 0);
    }

    void Send(std::string_view bytes) {
        // A short write counts as a failure too, since half a command would make the later replies
        // misleading.
        ASSERT_EQ(::write(fd.Get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Everything read until it ends with `end`, or until the time-out.
    std::string ReceiveUntil(std::string_view end, std::chrono::milliseconds timeout = 3s) {
        // One deadline covers all rounds of the loop, so bytes that trickle in do not extend the
        // wait.
        const auto deadline = Clock::now() + timeout;
        std::string got;
        // If a read brings bytes beyond `end`, the test stays false and reading goes on to the
        // deadline; the surplus is then returned and shows up in the caller's comparison.
        while (!got.ends_with(end)) {
            pollfd p = {fd.Get(), POLLIN, 0};
            if (::poll(&p, 1, MsLeft(deadline)) <= 0)
                break;
            char buffer[256];
            const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
            // End of file or an error ends the wait early; like a time-out, it returns what came
            // so far.
            if (n <= 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Everything that arrives within the window.
    std::string ReceiveFor(std::chrono::milliseconds window) { return ReceiveUntil("\x01never", window); }

    void Close() { fd.Reset(); }

private:
    UniqueFd fd;
};

// The command line the uploader sends for packet `sequence`.
std::string PacketLine(const SampleUpload& upload, int sequence) {
    // Packets count from 1 and the array from 0: packet 1 is texts[0].
    return LogoCommand(upload.texts[sequence - 1]) + "\r\n";
}

TEST(UloSim, EchoesAndAnswersThenRemovesItsLinkOnSignal) {
    const std::filesystem::path link = TempPath("link");
    SimProcess sim(ULO_SIM, {"--link", link.string()});
    ASSERT_TRUE(sim.Device().starts_with("/dev/pts/")) << sim.Log();
    ASSERT_EQ(std::filesystem::read_symlink(link), sim.Device());
    {
        // The inner scope closes the host's line before the simulator is stopped.
        HostLine host(link.string(), B19200);
        host.Send("AT\r\n");
        // Of the "AT\r\n" sent, "AT\r" is echoed; the answer "\r\nOK\r\n" follows directly, hence
        // the two carriage returns in a row.
        EXPECT_EQ(host.ReceiveUntil("\r\nOK\r\n"), "AT\r\r\nOK\r\n");
        host.Send("ATE0\r\n");
        // ATE0 is itself still echoed; from the next command on only the answer comes back.
        EXPECT_EQ(host.ReceiveUntil("\r\nOK\r\n"), "ATE0\r\r\nOK\r\n");
        host.Send("at\r\n");
        EXPECT_EQ(host.ReceiveUntil("\r\nOK\r\n"), "\r\nOK\r\n");
        host.Send("ATD123\r\n");
        EXPECT_EQ(host.ReceiveUntil("\r\nERROR\r\n"), "\r\nERROR\r\n");
    }
    EXPECT_EQ(sim.Stop(), kExitOk);
    // is_symlink looks at the link itself. exists would follow it and also be false for a link
    // left dangling.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    const std::string log = sim.Log();
    EXPECT_NE(log.find("ulo-sim: heard AT -> OK\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ulo-sim: heard ATD123 -> ERROR\n"), std::string::npos) << log;
}

TEST(UloSim, HearsNothingSentAtAnotherSpeed) {
    SimProcess sim(ULO_SIM, {"--speed", "57600"});
    HostLine host(sim.Device(), B19200);
    host.Send("AT\r\n");
    // Silence can only be shown by waiting out the whole window.
    EXPECT_EQ(host.ReceiveFor(300ms), "") << "a phone at 57600 cannot make out 19200";
    host.SetSpeed(B57600);
    host.Send("AT\r\n");
    EXPECT_EQ(host.ReceiveUntil("\r\nOK\r\n"), "AT\r\r\nOK\r\n") << "the dropped bytes left nothing behind";
    // The four bytes are A, T, carriage return and line feed.
    EXPECT_NE(sim.Log().find("speed mismatch: dropped 4 bytes sent at 19200 baud (phone at 57600 baud)"),
              std::string::npos)
        << sim.Log();
}

TEST(UloSim, DelaysEachAnswerByAtLeastItsPause) {
    SimProcess sim(ULO_SIM, {"--delay", "200"});
    HostLine host(sim.Device(), B19200);
    // The clock starts before the send, so the pause lies wholly inside the measured time. Only a
    // lower bound is checked, as a loaded machine may take longer.
    const auto start = Clock::now();
    host.Send("AT\r\n");
    EXPECT_EQ(host.ReceiveUntil("\r\nOK\r\n"), "AT\r\r\nOK\r\n");
    EXPECT_GE(Clock::now() - start, 200ms);
}

TEST(UloSim, UploadWithOneRetrySavesTheLogoAndEndsWhenTheHostLetsGo) {
    const SampleUpload upload = MakeSampleUpload();
    const std::filesystem::path saved = TempPath("saved.bmp");
    // A leftover file must go first, or the check at the end could pass without this run saving
    // anything.
    std::filesystem::remove(saved);
    SimProcess sim(ULO_SIM, {"--once", "--save", saved.string(), "--refuse-once", "3"});
    HostLine host(sim.Device(), B19200);
    host.Send("ATE0\r\n");
    ASSERT_EQ(host.ReceiveUntil("\r\nOK\r\n"), "ATE0\r\r\nOK\r\n");
    for (int n = 1; n <= kPacketCount; ++n) {
        host.Send(PacketLine(upload, n));
        // Packet 3 is answered with ERROR once and sent again unchanged; the OK expected below
        // then belongs to the second try.
        if (n == 3) {
            ASSERT_EQ(host.ReceiveUntil("\r\nERROR\r\n"), "\r\nERROR\r\n");
            host.Send(PacketLine(upload, n));
        }
        ASSERT_EQ(host.ReceiveUntil("\r\nOK\r\n"), "\r\nOK\r\n") << "packet " << n << "\n" << sim.Log();
    }
    host.Send("ATZ\r\n");
    EXPECT_EQ(host.ReceiveUntil("\r\nOK\r\n"), "\r\nOK\r\n") << "still serving after the upload";
    // The upload is complete here, yet the process must still run, because it is the closed line
    // that ends it.
    EXPECT_FALSE(sim.Wait(100ms)) << "--once waits for the host to close the line";
    host.Close();
    EXPECT_EQ(sim.Wait(5s), kExitOk) << sim.Log();

    std::ifstream file(saved, std::ios::binary);
    // The braces still pick the iterator-range constructor, because a stream iterator does not
    // convert to a byte.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(bytes, EncodeLogoBmp(upload.codes));
    const std::string log = sim.Log();
    EXPECT_NE(log.find("(packet 3) -> ERROR (refused once: --refuse-once 3)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ulo-sim: logo complete, saved to " + saved.string() + "\n"), std::string::npos) << log;
    std::filesystem::remove(saved);
}

TEST(UloSim, PullsTheCableAfterItsPacketAndLeavesTheLinkDangling) {
    const SampleUpload upload = MakeSampleUpload();
    const std::filesystem::path link = TempPath("dangling");
    SimProcess sim(ULO_SIM, {"--hangup-after", "1", "--link", link.string()});
    HostLine host(link.string(), B19200);
    host.Send("ATE0\r\n");
    ASSERT_EQ(host.ReceiveUntil("\r\nOK\r\n"), "ATE0\r\r\nOK\r\n");
    host.Send(PacketLine(upload, 1));
    EXPECT_EQ(host.ReceiveUntil("\r\nOK\r\n"), "\r\nOK\r\n") << "the answer comes before the hang-up";

    pollfd p = {host.Fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    // poll reports POLLHUP even though only POLLIN was asked for.
    EXPECT_TRUE(p.revents & POLLHUP);
    char byte = 0;
    // Both end of file (0) and an error (-1) are accepted.
    EXPECT_LE(::read(host.Fd(), &byte, 1), 0) << "nothing more comes from a pulled cable";
    EXPECT_EQ(::write(host.Fd(), "AT\r\n", 4), -1);
    // Checked straight after the write, before another call can change errno.
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(sim.Wait(5s), kExitOk);

    host.Close();
    // The pair tells a dangling link from a removed one: is_symlink sees the link, exists follows
    // it to a missing target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(std::filesystem::exists(link)) << "the link points at a device that is gone";
    EXPECT_NE(sim.Log().find("ulo-sim: pulled the cable after packet 1"), std::string::npos) << sim.Log();
    std::filesystem::remove(link);
}

// As on a real port, a close ends exclusive use and loses what was unread.
TEST(UloSim, HostsCloseAsOnARealPort) {
    SimProcess sim(ULO_SIM, {});
    {
        HostLine host(sim.Device(), B19200);
        // TIOCEXCL makes further opens fail with EBUSY, except for a privileged process. This host
        // also leaves without reading its answer, which the next one must not receive.
        ASSERT_EQ(::ioctl(host.Fd(), TIOCEXCL), 0);
        host.Send("AT\r\n");
    }
    HostLine next(sim.Device(), B19200);  // root may open it anyway; the flag itself must go
    // Starts at 1 so that a failing ioctl, which ends the loop, cannot pass for a cleared flag.
    int exclusive = 1;
    const auto deadline = Clock::now() + 3s;
    // The flag need not be gone the moment the first host closes, so it is read every 10 ms for up
    // to 3 seconds.
    while (Clock::now() < deadline && ::ioctl(next.Fd(), TIOCGEXCL, &exclusive) == 0 && exclusive != 0)
        ::usleep(10000);
    EXPECT_EQ(exclusive, 0);
    EXPECT_EQ(next.ReceiveFor(200ms), "") << "nothing left over from the host before";
    next.Send("AT\r\n");
    EXPECT_EQ(next.ReceiveUntil("\r\nOK\r\n"), "AT\r\r\nOK\r\n");
}

TEST(UloSim, NeverReplacesAFileWithItsLink) {
    const std::filesystem::path file = TempPath("precious.txt");
    std::ofstream(file) << "keep me";
    // A path already taken ends the run with the failure status, not the usage status, since the
    // command line itself is well formed.
    const CommandResult result = RunCommand({ULO_SIM, "--link", file.string()});
    EXPECT_EQ(result.exitStatus, kExitFailure);
    EXPECT_TRUE(result.out.empty()) << "no device path for a phone that is not there";
    EXPECT_NE(result.err.find("exists and is not a symbolic link"), std::string::npos) << result.err;
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    std::filesystem::remove(file);
}

TEST(UloSim, HelpAndUsageErrors) {
    const CommandResult help = RunCommand({ULO_SIM, "--help"});
    EXPECT_EQ(help.exitStatus, kExitOk);
    EXPECT_EQ(help.out, SimHelp());
    // 12 lies just outside the accepted range of 1 to 10; the message must quote it and the usage
    // text must follow, all on the error stream.
    const CommandResult bad = RunCommand({ULO_SIM, "--refuse", "12"});
    EXPECT_EQ(bad.exitStatus, kExitUsage);
    EXPECT_TRUE(bad.out.empty());
    EXPECT_TRUE(bad.err.starts_with("ulo-sim: --refuse needs a number from 1 to 10, not '12'\nUsage: ulo-sim"))
        << bad.err;
}

}  // namespace
