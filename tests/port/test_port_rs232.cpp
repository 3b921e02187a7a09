// cPortRS232 on real pseudo-terminal pairs: the port opens the slave as its
// serial device, the test plays the far end on the master.
#include "port/line_speed.hpp"
#include "port/port_rs232.hpp"
#include "tests/support/env_guard.hpp"
#include "tests/support/pty_pair.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Reads the code and drops the text; ErrorText does the reverse. Tests call one after the other,
// so reading the record must not empty it.
int ErrorCode(const cPortRS232& port) {
    int code = 0;
    std::string text;
    port.LastError(code, text);
    return code;
}

std::string ErrorText(const cPortRS232& port) {
    int code = 0;
    std::string text;
    port.LastError(code, text);
    return text;
}

// Rounds down to whole milliseconds, so 74.9 ms counts as 74 and fails a check for at least 75.
std::chrono::milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// Gives each test a pseudo-terminal pair of its own and a closed port. The port is declared after
// the pair, so it is destroyed first, while the terminal still exists.
class PortTest : public ::testing::Test {
protected:
    bool OpenSlave() { return port.Open(pty.SlavePath().c_str()); }

    // Asks through the pair's own slave descriptor. Line settings belong to the terminal and not
    // to one descriptor, so this shows what the port has set.
    std::uint32_t SlaveSpeed() const {
        std::uint32_t output = 0;
        std::uint32_t input = 0;
        EXPECT_TRUE(GetLineSpeed(pty.SlaveFd(), output, input));
        EXPECT_EQ(output, input);
        return output;
    }

    termios SlaveSettings() const {
        termios settings{};
        EXPECT_EQ(tcgetattr(pty.SlaveFd(), &settings), 0);
        return settings;
    }

    // Waits until the port sees `count` bytes waiting.
    bool AwaitInQueue(int count) {
        // Bytes sent on the master may take a moment to reach the slave's queue, hence the
        // polling, for at most two seconds. The final comparison is for equality, so surplus bytes
        // fail as well.
        const auto deadline = Clock::now() + 2s;
        while (port.InQueueCount() < count && Clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        return port.InQueueCount() == count;
    }

    PtyPair pty;
    cPortRS232 port;
};

}  // namespace

TEST_F(PortTest, OpensComNameThroughEnvironmentAndCarriesBytesBothWays) {
    const EnvGuard com1("ZEDOVUDE_COM1", pty.SlavePath());
    ASSERT_TRUE(port.Open("COM1")) << ErrorText(port);
    // Name gives back the name Open was called with, not the path it was resolved to.
    EXPECT_STREQ(port.Name(), "COM1");

    std::uint32_t written = 0;
    // The time allowed is 5 ms for each byte plus the last argument, here 5 x 4 + 100 = 120 ms.
    ASSERT_TRUE(port.Write("AT\r\n", 4, written, 100));
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(pty.ReceiveUntil("\r\n", 1s), "AT\r\n");

    ASSERT_TRUE(pty.Send("\r\nOK\r\n"));
    char answer[6] = {};
    std::uint32_t got = 0;
    EXPECT_TRUE(port.Read(answer, 6, got, 200));
    EXPECT_EQ(got, 6u);
    EXPECT_EQ(std::string(answer, got), "\r\nOK\r\n");
    EXPECT_EQ(ErrorCode(port), 0);

    EXPECT_TRUE(port.Close());
    EXPECT_EQ(port.Name(), nullptr);
}

TEST_F(PortTest, OpenOnAnOpenPortReopens) {
    ASSERT_TRUE(OpenSlave());
    // The port must let go of its own hold before it opens again, or it would be refused as busy
    // like a second port object.
    ASSERT_TRUE(OpenSlave()) << ErrorText(port);
    EXPECT_STREQ(port.Name(), pty.SlavePath().c_str());
}

// Every call but InQueueCount starts by emptying the error record; on a
// closed port only Read and Write fail with a recorded error.
TEST(PortClosed, CallsFollowTheClosedPortRules) {
    char buffer[4] = {};
    // Starts at a value no call here would give, so the check after the loop shows that it was
    // reset.
    std::uint32_t count = 99;
    // The results are ints so that one table can hold both the calls that return a bool and
    // InQueueCount, which returns a number.
    const struct {
        const char* call;
        std::function<int(cPortRS232&)> run;
        int result;
        int code;
    } cases[] = {
        {"Close", [](cPortRS232& p) { return int{p.Close()}; }, 1, 0},
        {"Purge", [](cPortRS232& p) { return int{p.Purge()}; }, 1, 0},
        {"SetBreak", [](cPortRS232& p) { return int{p.SetBreak(true)}; }, 0, 0},
        {"SetProfile 1", [](cPortRS232& p) { return int{p.SetProfile(Phone19200)}; }, 1, 0},
        {"SetProfile 9", [](cPortRS232& p) { return int{p.SetProfile(9)}; }, 1, 0},
        {"SetBaudRate", [](cPortRS232& p) { return int{p.SetBaudRate(19200)}; }, 1, 0},
        {"Read", [&](cPortRS232& p) { return int{p.Read(buffer, 4, count, 10)}; }, 0, EBADF},
        {"Write", [&](cPortRS232& p) { return int{p.Write("ATZ\r", 4, count, 10)}; }, 0, EBADF},
        {"InQueueCount", [](cPortRS232& p) { return p.InQueueCount(); }, 0, ENOENT},
    };
    for (const auto& c : cases) {
        cPortRS232 port;
        // A failed Open leaves ENOENT in the record for the call to clear.
        ASSERT_FALSE(port.Open("/dev/zedovude-no-such-device"));
        ASSERT_EQ(ErrorCode(port), ENOENT);
        EXPECT_EQ(c.run(port), c.result) << c.call;
        EXPECT_EQ(ErrorCode(port), c.code) << c.call;
        EXPECT_EQ(port.Name(), nullptr) << c.call;
    }
    EXPECT_EQ(count, 0u) << "count must be reset on a closed port";
}

TEST_F(PortTest, BadDevicesFailWithTheSystemsReasonAndLeaveThePortClosed) {
    // /dev/null can be opened but is no terminal, so it fails at the first terminal request.
    // "com5" is no COM name and is tried as a plain path.
    const struct {
        const char* device;
        int code;
        const char* text;
    } cases[] = {
        {"/dev/zedovude-no-such-device", ENOENT, "No such file or directory"},
        {"/dev/null", ENOTTY, "Inappropriate ioctl for device"},
        {"com5", ENOENT, "No such file or directory"},
    };
    for (const auto& c : cases) {
        // Needed in each round, because the failed Open below closes the port again.
        ASSERT_TRUE(OpenSlave());
        // A failed Open on an open port leaves it closed and its device free.
        EXPECT_FALSE(port.Open(c.device)) << c.device;
        EXPECT_EQ(ErrorCode(port), c.code) << c.device;
        EXPECT_EQ(ErrorText(port), c.text) << c.device;
        EXPECT_EQ(port.Name(), nullptr) << c.device;
        std::uint32_t got = 0;
        char byte = 0;
        EXPECT_FALSE(port.Read(&byte, 1, got, 0));
        EXPECT_EQ(ErrorCode(port), EBADF);
        // A second port can open the device only if the first really released it. It is destroyed
        // at the end of the round, which frees the device for the next one.
        cPortRS232 other;
        EXPECT_TRUE(other.Open(pty.SlavePath().c_str())) << ErrorText(other);
    }
}

TEST_F(PortTest, SecondPortObjectIsRefusedUntilTheFirstLetsGo) {
    {
        // Lives in an inner scope, so that its destructor runs before the last check.
        cPortRS232 holder;
        ASSERT_TRUE(holder.Open(pty.SlavePath().c_str()));
        // Both objects are in one process, so the refusal must tell apart two openings and not
        // just two processes.
        EXPECT_FALSE(OpenSlave());
        EXPECT_EQ(ErrorCode(port), EBUSY);
        EXPECT_EQ(ErrorText(port), "Device or resource busy");
        EXPECT_EQ(port.Name(), nullptr);
        EXPECT_EQ(port.InQueueCount(), 0);

        ASSERT_TRUE(holder.Close());
        EXPECT_TRUE(OpenSlave()) << ErrorText(port);
        // The holder is now the one refused; destroying it must not disturb us.
        EXPECT_FALSE(holder.Open(pty.SlavePath().c_str()));
        EXPECT_EQ(ErrorCode(holder), EBUSY);
        ASSERT_TRUE(port.Close());
        // The holder must have the device open when the scope ends, or its destructor would have
        // nothing to release.
        ASSERT_TRUE(holder.Open(pty.SlavePath().c_str()));
    }
    // Destruction released the device.
    EXPECT_TRUE(OpenSlave()) << ErrorText(port);
}

TEST_F(PortTest, DeviceHeldByAnotherProcessIsBusy) {
    // Two pipes keep the processes in step: the child reports on the first that it holds the
    // device, and the parent ends the hold by closing the second.
    int opened[2];
    int release[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cPortRS232 holder;
        const char ok = holder.Open(pty.SlavePath().c_str()) ? '1' : '0';
        char wait = 0;
        const bool told = write(opened[1], &ok, 1) == 1;
        // The child must close its copy of the write end, or its read below would wait for ever: a
        // pipe reports its end only when all write ends are closed.
        close(release[1]);
        // Hold the device until the parent closes its end of the pipe.
        const bool released = read(release[0], &wait, 1) >= 0;
        holder.Close();
        // Leaves without running the test program's exit handlers or the fixture's destructors,
        // which belong to the parent.
        _exit(told && released ? 0 : 1);
    }
    // If the child died before it reported, the read below returns 0 instead of blocking, because
    // no write end is left open.
    close(opened[1]);
    close(release[0]);
    char ok = 0;
    ASSERT_EQ(read(opened[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    EXPECT_FALSE(OpenSlave());
    EXPECT_EQ(ErrorCode(port), EBUSY);
    EXPECT_EQ(ErrorText(port), "Device or resource busy");
    EXPECT_EQ(port.Name(), nullptr);

    // The child's read now returns 0, which it takes as the signal to let go.
    close(release[1]);
    int status = 0;
    // Only once the child has ended is the device certain to be free for the last Open.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(opened[0]);
    EXPECT_TRUE(OpenSlave()) << ErrorText(port);
}

// Root passes the kernel's exclusive-use check, so the port must honour a
// flag another holder set, and must not clear it on its way out.
TEST_F(PortTest, AnotherHoldersExclusiveFlagKeepsEvenRootOut) {
    struct Holder {
        const char* name;
        bool locks;
    };
    // The first holder sets just the exclusive flag and the second takes a lock too, so the port
    // must notice the flag even where no lock stands in its way.
    for (const Holder& holder :
         {Holder{.name = "TIOCEXCL only", .locks = false}, Holder{.name = "flock and TIOCEXCL", .locks = true}}) {
        SCOPED_TRACE(holder.name);
        // O_NOCTTY keeps the terminal from becoming the test's controlling terminal.
        const int fd = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        if (holder.locks) {
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        }
        ASSERT_EQ(ioctl(fd, TIOCEXCL), 0);

        EXPECT_FALSE(OpenSlave());
        EXPECT_EQ(ErrorCode(port), EBUSY);
        int exclusive = 0;
        ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 1) << "the holder's flag is still set";

        // The flag belongs to the terminal, which the fixture's own slave descriptor keeps open,
        // so closing this descriptor would not clear it.
        ioctl(fd, TIOCNXCL);
        close(fd);
        EXPECT_TRUE(OpenSlave()) << "free again once the holder let go";
        port.Close();
    }
}

// A program that opens the device without locking it is kept out too, as
// long as it lacks the privilege to override the exclusive flag; Close lifts
// the flag again.
TEST_F(PortTest, ProgramsThatDoNotLockAreKeptOut) {
    // Opens the slave without flock in a child process that has no privilege
    // to override the exclusive flag; returns the errno of the open, or 0.
    const auto plainOpenError = [&] {
        const pid_t child = fork();
        if (child == 0) {
            // Root could open the device in spite of the flag, so a child running as root first
            // gives up its rights. The exit code 255 marks a failure to do so.
            if (geteuid() == 0 && setuid(65534) != 0)
                _exit(255);
            const int fd = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            // The errno travels as the exit code, which holds only 8 bits; EBUSY fits.
            _exit(fd >= 0 ? 0 : errno);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The child without root rights needs permission on the device file, or the open would fail
    // with EACCES and say nothing about the flag.
    ASSERT_EQ(fchmod(pty.SlaveFd(), 0666), 0);
    // Shows that the plain open works before the port takes the device, so that EBUSY afterwards
    // can only come from the port.
    ASSERT_EQ(plainOpenError(), 0);
    ASSERT_TRUE(OpenSlave());
    EXPECT_EQ(plainOpenError(), EBUSY);
    ASSERT_TRUE(port.Close());
    EXPECT_EQ(plainOpenError(), 0);
}

TEST_F(PortTest, ReadGetsEveryByteAsked) {
    ASSERT_TRUE(OpenSlave());
    ASSERT_TRUE(pty.Send("hello"));
    char buffer[5] = {};
    std::uint32_t got = 0;
    EXPECT_TRUE(port.Read(buffer, 5, got, 500));
    EXPECT_EQ(std::string(buffer, got), "hello");
}

TEST_F(PortTest, ShortReadKeepsWhatCameAndRecordsNothing) {
    ASSERT_TRUE(OpenSlave());
    ASSERT_TRUE(pty.Send("abc"));
    // All three bytes must be waiting before the clock starts, so that the time measured is the
    // wait for the two that do not come.
    ASSERT_TRUE(AwaitInQueue(3));
    char buffer[5] = {};
    std::uint32_t got = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(port.Read(buffer, 5, got, 50));
    // 5 ms x 5 + 50 ms in all, sooner than the 100 ms gap after the bytes.
    EXPECT_GE(Since(start), 75ms);
    // Running out of time is no error: the false result and the count tell the caller what
    // happened, and the bytes that came are kept.
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(std::string(buffer, got), "abc");
    EXPECT_EQ(ErrorCode(port), 0);
    EXPECT_EQ(ErrorText(port), "");
}

TEST_F(PortTest, ZeroLengthReadSucceedsWithNothing) {
    ASSERT_TRUE(OpenSlave());
    ASSERT_TRUE(pty.Send("x"));
    // Starts at 7 to show that the call resets it.
    std::uint32_t got = 7;
    char byte = 0;
    EXPECT_TRUE(port.Read(&byte, 0, got, 1000));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(AwaitInQueue(1)) << "a zero-length read must consume nothing";
}

TEST_F(PortTest, SilenceLastsTheWholeTimeOut) {
    ASSERT_TRUE(OpenSlave());
    // With 5 ms for each byte asked plus the constant, the rows must last at least 5, 35 and 30
    // ms.
    const struct {
        int length;
        int constant;
    } cases[] = {{1, 0}, {1, 30}, {4, 10}};
    for (const auto& c : cases) {
        char buffer[4] = {};
        std::uint32_t got = 9;
        const auto start = Clock::now();
        EXPECT_FALSE(port.Read(buffer, c.length, got, c.constant));
        EXPECT_GE(Since(start), std::chrono::milliseconds(5 * c.length + c.constant)) << c.length << "/" << c.constant;
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(ErrorCode(port), 0);
    }
}

// After the first byte, a gap of more than 100 ms ends the read; shorter gaps
// do not.
TEST_F(PortTest, InterByteGapEndsTheRead) {
    ASSERT_TRUE(OpenSlave());
    // The whole time-out is 5 x 4 + 3000 = 3020 ms, well beyond both gaps. When the 400 ms row
    // stops after "ab", only the gap rule can have ended it.
    const struct {
        std::chrono::milliseconds gap;
        std::uint32_t got;
    } cases[] = {{30ms, 4}, {400ms, 2}};
    for (const auto& c : cases) {
        std::thread farEnd([&] {
            pty.Send("ab");
            std::this_thread::sleep_for(c.gap);
            pty.Send("cd");
        });
        char buffer[4] = {};
        std::uint32_t got = 0;
        const auto start = Clock::now();
        const bool all = port.Read(buffer, 4, got, 3000);
        const auto took = Since(start);
        // Joined before the checks, so "cd" has been sent by now even if the read ended early, and
        // the thread no longer uses this round's variables.
        farEnd.join();
        EXPECT_EQ(got, c.got) << c.gap.count();
        EXPECT_EQ(all, c.got == 4) << c.gap.count();
        EXPECT_EQ(std::string(buffer, got), std::string("abcd", c.got));
        if (c.got == 2) {
            EXPECT_GE(took, 100ms);
        }
        EXPECT_EQ(ErrorCode(port), 0);
        // Drops the late "cd" of a read that ended early, so that nothing is left over for a later
        // read.
        port.Purge();
        pty.Drain(20ms);
    }
}

TEST_F(PortTest, WriteThatRunsOutOfTimeFailsAndCountsHonestly) {
    ASSERT_TRUE(OpenSlave());
    // Nobody reads the far end: the line's buffers fill up.
    const std::string chunk(100, 'w');
    std::uint64_t total = 0;
    std::uint32_t written = 0;
    bool ok = true;
    Clock::time_point start;
    // Bounds the loop at 5000 x 100 = 500000 bytes, so the test ends even if the buffers never
    // fill.
    for (int calls = 0; calls < 5000; ++calls) {
        // Restarted for each call, so that the time checked below is that of the failing call
        // alone.
        start = Clock::now();
        ok = port.Write(chunk.data(), static_cast<int>(chunk.size()), written, 20);
        // Bytes from a call that fails part-way count too, since they are on their way to the far
        // end.
        total += written;
        if (!ok || written < chunk.size())
            break;
    }
    const auto took = Since(start);
    ASSERT_FALSE(ok);
    EXPECT_LT(written, chunk.size());
    // The failing call must use its whole time: 5 x 100 + 20 = 520 ms.
    EXPECT_GE(took, 520ms);
    EXPECT_EQ(ErrorCode(port), ETIMEDOUT);
    EXPECT_EQ(ErrorText(port), "Connection timed out");
    // Everything that was counted as written reaches the far end, and no more.
    EXPECT_EQ(pty.Drain(200ms).size(), total);
}

TEST_F(PortTest, HangUpEndsCallsAtOnceWithAnError) {
    ASSERT_TRUE(OpenSlave());
    std::thread farEnd([&] {
        // Gives the read below time to start waiting, so that the hang-up meets a call in
        // progress.
        std::this_thread::sleep_for(100ms);
        pty.CloseMaster();
    });
    char buffer[8] = {};
    std::uint32_t got = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(port.Read(buffer, 8, got, 30000));
    const auto took = Since(start);
    farEnd.join();
    EXPECT_EQ(ErrorCode(port), EIO);
    EXPECT_EQ(ErrorText(port), "Input/output error");
    // The time-out would be 5 x 8 + 30000 = 30040 ms. Half of that leaves room for a slow machine
    // and still shows that the read did not wait it out.
    EXPECT_LT(took, 15s) << "the read waited for its time-out instead of seeing the hang-up";

    // Later calls see the hang-up too instead of waiting or spinning.
    const auto again = Clock::now();
    EXPECT_FALSE(port.Read(buffer, 8, got, 30000));
    EXPECT_EQ(ErrorCode(port), EIO);
    std::uint32_t written = 0;
    EXPECT_FALSE(port.Write("AT\r", 3, written, 30000));
    EXPECT_EQ(ErrorCode(port), EIO);
    EXPECT_LT(Since(again), 15s);
    // The device is gone, yet closing the port still counts as a success.
    EXPECT_TRUE(port.Close());
}

TEST_F(PortTest, PurgeDropsPendingInput) {
    ASSERT_TRUE(OpenSlave());
    ASSERT_TRUE(pty.Send("junk"));
    // Purge must find the bytes in the queue; any that arrived after it would survive and spoil
    // the next read.
    ASSERT_TRUE(AwaitInQueue(4));
    EXPECT_TRUE(port.Purge());
    EXPECT_EQ(port.InQueueCount(), 0);
    ASSERT_TRUE(pty.Send("OK"));
    char buffer[2] = {};
    std::uint32_t got = 0;
    EXPECT_TRUE(port.Read(buffer, 2, got, 200));
    // Had the old input survived, the two bytes read would be "ju".
    EXPECT_EQ(std::string(buffer, got), "OK");
}

TEST_F(PortTest, BreakCanBeSetAndClearedOnAnOpenPort) {
    ASSERT_TRUE(OpenSlave());
    // Only the return values are checked. On a closed port the same call returns false.
    EXPECT_TRUE(port.SetBreak(true));
    EXPECT_TRUE(port.SetBreak(false));
}

class PortSpeedTest : public PortTest, public ::testing::WithParamInterface<int> {};

// Every speed of the line-speed search, the two without a Bxxx constant
// included, set before Open and on an open port.
TEST_P(PortSpeedTest, SpeedReachesTheDevice) {
    const int speed = GetParam();
    // Set on a closed port, the speed is just remembered and reaches the device with Open.
    ASSERT_TRUE(port.SetBaudRate(speed));
    ASSERT_TRUE(OpenSlave());
    EXPECT_EQ(SlaveSpeed(), static_cast<std::uint32_t>(speed));

    ASSERT_TRUE(port.SetBaudRate(speed == 9600 ? 57600 : 9600));
    ASSERT_TRUE(port.SetBaudRate(speed));
    EXPECT_EQ(SlaveSpeed(), static_cast<std::uint32_t>(speed));

    // The remembered speed outlives Close.
    ASSERT_TRUE(port.Close());
    ASSERT_TRUE(OpenSlave());
    EXPECT_EQ(SlaveSpeed(), static_cast<std::uint32_t>(speed));
}

// 14400 and 56000 are the two without a Bxxx constant.
INSTANTIATE_TEST_SUITE_P(LineSpeeds, PortSpeedTest,
                         ::testing::Values(57600, 19200, 1200, 2400, 4800, 9600, 14400, 38400, 56000));

TEST_F(PortTest, OpenSetsRawEightNoneOneWithoutFlowControl) {
    ASSERT_TRUE(OpenSlave());
    const termios settings = SlaveSettings();
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // CLOCAL makes the line ignore the carrier signal, and without CREAD nothing would be
    // received.
    EXPECT_EQ(settings.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    // ICRNL would turn each received CR into LF, which would corrupt binary data.
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    // ICANON would hold input back until a line ends, and ECHO would send it back to the far end.
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    // The speed of a port on which SetBaudRate was not called.
    EXPECT_EQ(SlaveSpeed(), 9600u);
}

TEST_F(PortTest, SetBaudRateRefusesSpeedsBelowOne) {
    ASSERT_TRUE(port.SetBaudRate(19200));
    EXPECT_FALSE(port.SetBaudRate(0));
    EXPECT_EQ(ErrorCode(port), EINVAL);
    EXPECT_FALSE(port.SetBaudRate(-9600));
    ASSERT_TRUE(OpenSlave());
    // The refused speeds must not replace the one remembered, so Open still uses 19200.
    EXPECT_EQ(SlaveSpeed(), 19200u);
}

// A profile's number with the speed and the CTS flow control it must give the open line.
struct ProfileCase {
    std::uint8_t profile;
    std::uint32_t speed;
    bool ctsFlow;
};

class PortProfileTest : public PortTest, public ::testing::WithParamInterface<ProfileCase> {};

// A profile changes the open line only: data still passes (a pseudo-terminal
// ignores CTS flow control), and a reopen returns to the remembered speed
// without flow control.
TEST_P(PortProfileTest, ProfileChangesTheOpenLineOnly) {
    const ProfileCase c = GetParam();
    // No profile in the table uses 38400, so the check after the reopen cannot pass on a speed the
    // profile left behind.
    ASSERT_TRUE(port.SetBaudRate(38400));
    ASSERT_TRUE(OpenSlave());
    ASSERT_TRUE(port.SetProfile(c.profile)) << ErrorText(port);
    EXPECT_EQ(SlaveSpeed(), c.speed);
    const termios settings = SlaveSettings();
    EXPECT_EQ((settings.c_cflag & CRTSCTS) != 0, c.ctsFlow);
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF), 0u);

    std::uint32_t count = 0;
    ASSERT_TRUE(port.Write("ATE0\r\n", 6, count, 100));
    EXPECT_EQ(pty.ReceiveUntil("\r\n", 1s), "ATE0\r\n");
    ASSERT_TRUE(pty.Send("OK"));
    char answer[2] = {};
    EXPECT_TRUE(port.Read(answer, 2, count, 200));
    EXPECT_EQ(std::string(answer, count), "OK");

    ASSERT_TRUE(port.Close());
    ASSERT_TRUE(OpenSlave());
    EXPECT_EQ(SlaveSpeed(), 38400u);
    // The flag is checked apart from the speed, because a reopen that restored the speed alone
    // would leave flow control on.
    EXPECT_EQ(SlaveSettings().c_cflag & CRTSCTS, 0u);
}

INSTANTIATE_TEST_SUITE_P(LineProfiles, PortProfileTest,
                         ::testing::Values(ProfileCase{Plain9600, 9600, false}, ProfileCase{Phone19200, 19200, true},
                                           ProfileCase{Plain14400, 14400, false}, ProfileCase{RtsCts9600, 9600, true}));

TEST_F(PortTest, UnknownProfileWritesTheSettingsBackUnchanged) {
    // Differs from the 19200 of the profile set below, so the last check can tell the line's
    // present speed from the remembered one.
    ASSERT_TRUE(port.SetBaudRate(56000));
    ASSERT_TRUE(OpenSlave());
    ASSERT_TRUE(port.SetProfile(Phone19200));
    const termios before = SlaveSettings();
    // An unknown number succeeds and changes nothing: the line keeps the speed and flow control of
    // the profile before it, and does not go back to 56000.
    EXPECT_TRUE(port.SetProfile(4));
    EXPECT_TRUE(port.SetProfile(255));
    const termios after = SlaveSettings();
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(SlaveSpeed(), 19200u);
}
