// zedovude-cli send against the phone simulator on a pseudo-terminal.
#include "tests/support/bmp_encoders.hpp"
#include "logo/bmp_reader.hpp"
#include "port/port_rs232.hpp"
#include "tests/support/run_command.hpp"
#include "tests/support/sim_process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Uploads the sample logo with the real command-line tool to a simulated phone, each in its own
// process, joined by the simulator's device. A test starts the simulator with switches for the
// fault it wants, runs the tool, and compares up to four accounts: exit status, printed text, the
// simulator's log and the image it saved. The simulator is stopped or waited for before its list
// of packets is compared, so the list can no longer grow. The statuses tell failures apart: 3 for
// a port that does not open, 4 for a phone that does not answer, 5 for a broken upload.
const std::string kSample = std::string(ZEDOVUDE_SOURCE_DIR) + "/assets/sample-logo.bmp";

// Returns only once the tool has ended, with its two output streams kept apart. A test that has to
// act in the middle of an upload starts the tool itself, as StopSignalCancelsAtOnce does.
CommandResult Send(const std::string& port, const std::vector<std::string>& env = {}) {
    return RunCommand({ZEDOVUDE_CLI, "send", kSample, "--port", port}, env);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The packet numbers the simulator heard, in order.
std::vector<int> PacketsHeard(const std::string& log) {
    std::vector<int> packets;
    // Repeats are kept on purpose: a packet heard twice gives 4, 4, which is how the tests count
    // attempts.
    const std::regex packet(R"(\(packet (\d+)\))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), packet); it != std::sregex_iterator(); ++it)
        packets.push_back(std::stoi((*it)[1]));
    return packets;
}

TEST(Send, UploadsTheLogoThroughCom1) {
    TempDir dir;
    const auto saved = (dir / "received.bmp").string();
    // With --once the simulator is expected to end by itself after the logo, so this test waits
    // for its status 0 and does not stop it.
    SimProcess sim(ULO_SIM, {"--once", "--save", saved});
    ASSERT_FALSE(sim.Device().empty());

    const auto r = Send("com1", {"ZEDOVUDE_COM1=" + sim.Device()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "Connecting...\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "Saving to phone.\n"));
    EXPECT_TRUE(Contains(r.err, "100%"));
    // The result on standard output, the progress on standard error.
    EXPECT_EQ(r.out, "Ready.\n") << r.err;
    EXPECT_FALSE(Contains(r.err, "Ready.")) << r.err;
    EXPECT_EQ(sim.Wait(5s), 0) << sim.Log();
    EXPECT_EQ(PacketsHeard(sim.Log()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Pixels are compared, not file bytes, so the two files may differ in how they are encoded.
    EXPECT_EQ(LoadBmpFile(saved).Pixels(), LoadBmpFile(kSample).Pixels());
}

TEST(Send, FindsAPhoneAtAnotherSpeed) {
    SimProcess sim(ULO_SIM, {"--speed", "57600"});
    const auto r = Send(sim.Device());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    sim.Stop();
    // The search for the speed must leave no trace in the upload: ten packets, each heard once.
    EXPECT_EQ(PacketsHeard(sim.Log()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << sim.Log();
}

// The speeds the host tried while the phone did not hear it, in order and
// without repeats, from the simulator's log.
std::vector<int> SpeedsMissed(const std::string& log) {
    std::vector<int> speeds;
    const std::regex mismatch(R"(sent at (\d+) baud)");
    // Only neighbouring repeats are dropped. A log with 19200, 19200, 57600, 19200 gives 19200,
    // 57600, 19200, so a return to an earlier speed stays visible.
    for (auto it = std::sregex_iterator(log.begin(), log.end(), mismatch); it != std::sregex_iterator(); ++it)
        if (const int speed = std::stoi((*it)[1]); speeds.empty() || speeds.back() != speed)
            speeds.push_back(speed);
    return speeds;
}

TEST(Send, PhoneThatNeverAnswersIsSearchedAtEverySpeed) {
    // Deaf at 19200 (the profile speed) and at every speed but 300, which
    // the list does not hold.
    SimProcess sim(ULO_SIM, {"--speed", "300"});
    const auto r = Send(sim.Device());
    EXPECT_EQ(r.exitStatus, 4) << r.err;
    EXPECT_TRUE(Contains(r.err, "Connection error.\nMobile phone does not respond.\n"
                                "Please check cable and communication port.\n"))
        << r.err;
    sim.Stop();
    EXPECT_TRUE(Contains(r.err, "Cause: " + sim.Device() + ": no answer to AT at any line speed")) << r.err;
    // Eleven entries: 19200 at the start, again after 57600 and once more at the end, with seven
    // other speeds in rising order before that last return. A change to the tool's search order
    // has to be made here too.
    EXPECT_EQ(SpeedsMissed(sim.Log()),
              (std::vector<int>{19200, 57600, 19200, 1200, 2400, 4800, 9600, 14400, 38400, 56000, 19200}))
        << sim.Log();
}

TEST(Send, PortThatCannotBeOpened) {
    SimProcess sim(ULO_SIM, {});
    // The test's own process opens the port first and keeps it for the whole test, so the tool
    // meets a busy device in the first case. The second case names a path that does not exist.
    cPortRS232 holder;
    ASSERT_TRUE(holder.Open(sim.Device().c_str()));

    struct Case {
        std::string port;
        std::string cause;
        std::string remedy;
    } cases[] = {
        {sim.Device(), sim.Device() + ": Device or resource busy; another program holds the port",
         "Remedy: Close the other program."},
        {"/dev/zedovude-no-such-port",
         "/dev/zedovude-no-such-port: No such file or directory; the cable is not plugged in",
         "Remedy: Plug the cable in, or run 'zedovude-cli ports'"},
    };
    for (const auto& c : cases) {
        const auto r = Send(c.port);
        // Both cases share the status and the headline. Only the cause and the remedy tell the
        // user which of the two happened, and the remedy must start a line of its own.
        EXPECT_EQ(r.exitStatus, 3) << r.err;
        EXPECT_TRUE(Contains(r.err, "Connection error.\nCannot open communication port.\n"
                                    "Please check cable and communication port.\n"))
            << r.err;
        EXPECT_TRUE(Contains(r.err, "Cause: " + c.cause)) << r.err;
        EXPECT_TRUE(Contains(r.err, "\n" + c.remedy)) << r.err;
    }
}

TEST(Send, RefusedPacketEndsTheUpload) {
    SimProcess sim(ULO_SIM, {"--refuse", "4"});
    const auto r = Send(sim.Device());
    EXPECT_EQ(r.exitStatus, 5) << r.err;
    EXPECT_TRUE(Contains(r.err, "Saving error.\nTransmission error. Please try again.\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "Cause: packet 4"));
    // Progress counts packets the phone has accepted: three of ten make 30%. Packet 4 is never
    // accepted, so 40% must not appear.
    EXPECT_TRUE(Contains(r.err, "30%"));
    EXPECT_FALSE(Contains(r.err, "40%"));
    sim.Stop();
    // Two attempts at packet 4, and nothing after it.
    EXPECT_EQ(PacketsHeard(sim.Log()), (std::vector<int>{1, 2, 3, 4, 4})) << sim.Log();
}

TEST(Send, PacketRefusedOnceIsTakenOnTheSecondAttempt) {
    SimProcess sim(ULO_SIM, {"--refuse-once", "4"});
    const auto r = Send(sim.Device());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    sim.Stop();
    // Packet 4 is heard twice, refused and then taken, and the upload goes on from 5 without
    // starting over.
    EXPECT_EQ(PacketsHeard(sim.Log()), (std::vector<int>{1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10}));
}

// Phones that are not perfect: slow, chatty, split, erring, cut off. Every
// row checks the exit status, what the user is told, and which packets the
// phone heard, so a failure can never pass for success.
struct PhoneRow {
    // Becomes the last part of the test's name, so it has to be unique among the rows and made of
    // letters and digits, as GoogleTest requires.
    const char* name;
    std::vector<std::string> sim;  // ulo-sim's switches
    int exitStatus;
    // Exactly "Ready." is looked for on standard output, any other text on standard error.
    std::string says;        // in what zedovude-cli prints
    std::vector<int> heard;  // packets the phone heard, in order
    // False leaves the saved file unchecked; it does not claim that the phone saved nothing.
    bool received = false;   // the phone saved exactly the sample
};

const std::vector<int> kAllPackets = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// A phone slower than the read time-out gets packet 1 twice: its first
// answer comes after the repeat, and from then on it is waited for.
const std::vector<int> kAllPacketsFirstRepeated = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

class ImperfectPhone : public testing::TestWithParam<PhoneRow> {};

TEST_P(ImperfectPhone, NeverPassesAFailureForSuccess) {
    const PhoneRow& row = GetParam();
    TempDir dir;
    const auto saved = (dir / "received.bmp").string();
    std::vector<std::string> options = row.sim;
    // The saving switch is added to every row, after the row's own switches.
    options.insert(options.end(), {"--save", saved});
    SimProcess sim(ULO_SIM, options);
    ASSERT_FALSE(sim.Device().empty());
    const auto r = Send(sim.Device());
    EXPECT_EQ(r.exitStatus, row.exitStatus) << r.err;
    EXPECT_TRUE(Contains(row.says == "Ready." ? r.out : r.err, row.says)) << r.err;
    // Compares two truths: status 0 and "Ready." must come together or not at all. A failure that
    // prints "Ready." fails here, and so does a success that does not.
    EXPECT_EQ(r.exitStatus == 0, r.out == "Ready.\n") << r.out << r.err;
    sim.Stop();
    EXPECT_EQ(PacketsHeard(sim.Log()), row.heard) << sim.Log();
    if (row.received) {
        EXPECT_EQ(LoadBmpFile(saved).Pixels(), LoadBmpFile(kSample).Pixels());
    }
}

// The heard lists follow from two attempts per packet. With a slow store packet 1 comes twice, so
// a refusal of packet 5 gives 1, 1, 2, 3, 4, 5, 5. A lost copy does not reach the log: with packet
// 3 lost once and then refused, both attempts are used up though the log shows a single 3. A cable
// pulled during packet 4 leaves that packet out as well. Rows that do not set received keep its
// default, false.
INSTANTIATE_TEST_SUITE_P(
    Rows, ImperfectPhone,
    testing::Values(PhoneRow{.name = "SlowStoreTakesTheLogo",
                             .sim = {"--store-delay", "1100"},
                             .exitStatus = 0,
                             .says = "100%",
                             .heard = kAllPacketsFirstRepeated,
                             .received = true},
                    PhoneRow{.name = "SlowStoreRefusesTheLastPacket",
                             .sim = {"--store-delay", "1100", "--refuse", "10"},
                             .exitStatus = 5,
                             .says = "Cause: packet 10: the phone answered \"ERROR\"",
                             .heard = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}},
                    PhoneRow{.name = "SlowStoreRefusesPacket5",
                             .sim = {"--store-delay", "1100", "--refuse", "5"},
                             .exitStatus = 5,
                             .says = "Cause: packet 5: the phone answered \"ERROR\"",
                             .heard = {1, 1, 2, 3, 4, 5, 5}},
                    PhoneRow{.name = "ExtendedErrorIsQuoted",
                             .sim = {"--cme-error", "3"},
                             .exitStatus = 5,
                             .says = "Cause: packet 3: the phone answered \"+CME ERROR: 100\"",
                             .heard = {1, 2, 3, 3}},
                    // The copy lost is repeated after the read time-out;
                    // the next packet's prompt answer shows that it was
                    // lost, so no later packet is sent twice.
                    PhoneRow{.name = "FirstCopyLostOnTheLine",
                             .sim = {"--lose", "3"},
                             .exitStatus = 0,
                             .says = "Ready.",
                             .heard = kAllPackets,
                             .received = true},
                    PhoneRow{.name = "FirstCopyLostSecondRefused",
                             .sim = {"--lose", "3", "--refuse-once", "3"},
                             .exitStatus = 5,
                             .says = "Cause: packet 3: the phone answered \"ERROR\"",
                             .heard = {1, 2, 3}},
                    PhoneRow{.name = "AnswersInPieces",
                             .sim = {"--split", "60"},
                             .exitStatus = 0,
                             .says = "Ready.",
                             .heard = kAllPackets,
                             .received = true},
                    PhoneRow{.name = "UnsolicitedLinesJustBeforeAnswers",
                             .sim = {"--unsolicited-before"},
                             .exitStatus = 0,
                             .says = "Ready.",
                             .heard = kAllPackets,
                             .received = true},
                    PhoneRow{.name = "CablePulledInTheMiddleOfAPacket",
                             .sim = {"--hangup-during", "4"},
                             .exitStatus = 5,
                             .says = "Cause: packet 4: the adapter or cable went away (Input/output error)",
                             .heard = {1, 2, 3}}),
    [](const testing::TestParamInfo<PhoneRow>& info) { return std::string(info.param.name); });

TEST(Send, NoiseAtEveryWrongSpeedIsToldApartFromSilence) {
    SimProcess sim(ULO_SIM, {"--speed", "300", "--garbage"});
    const auto r = Send(sim.Device());
    EXPECT_EQ(r.exitStatus, 4) << r.err;
    // The status is 4, as for a silent phone. Only the cause differs, so the wording is what this
    // test guards.
    EXPECT_TRUE(Contains(r.err, "Cause: " + sim.Device() + ": only unreadable bytes came back at every line speed"))
        << r.err;
}

// SIGINT or SIGTERM while connecting: the tool stops at once,
// says so, and leaves the port free.
TEST(Send, StopSignalCancelsAtOnce) {
    // Each signal gets a fresh simulator, so the second round does not depend on the state the
    // first one left.
    for (const int signal : {SIGINT, SIGTERM}) {
        SimProcess sim(ULO_SIM, {"--silent"});
        TempDir dir;
        const auto errPath = dir / "err.txt";
        // Started by hand and not through Send, because the test needs the process number to
        // signal the tool while it is still running.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, STDERR_FILENO);
            execl(ZEDOVUDE_CLI, ZEDOVUDE_CLI, "send", kSample.c_str(), "--port", sim.Device().c_str(), nullptr);
            // Reached only if execl fails. _exit ends the copy of the test program without running
            // its exit handlers, and 127 cannot be mistaken for the 130 or 143 expected below.
            _exit(127);
        }
        // While the tool waits for an answer to "ATE0" that never comes.
        const auto asked = std::chrono::steady_clock::now() + 30s;
        // The signal must land while the tool waits for an answer, so the simulator's log is
        // polled until the question shows up. The loop also ends after 30 seconds, which is why
        // the log is checked once more below.
        while (!Contains(sim.Log(), "heard ATE0") && std::chrono::steady_clock::now() < asked)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(Contains(sim.Log(), "heard ATE0")) << sim.Log();
        const auto sent = std::chrono::steady_clock::now();
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const auto took = std::chrono::steady_clock::now() - sent;
        EXPECT_LT(took, 2000ms);  // a loose bound against a freeze; make bench prints the real time
        // The tool has to catch the signal and exit by itself. A process killed by the signal
        // would not count as exited and would fail here.
        ASSERT_TRUE(WIFEXITED(status));
        // SIGINT is 2 and SIGTERM is 15, which gives 130 and 143.
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        std::ifstream errFile(errPath);
        const std::string err((std::istreambuf_iterator<char>(errFile)), {});
        EXPECT_TRUE(err.ends_with("Cancelled.\n")) << err;
        // Opened only after waitpid has seen the tool end, while the simulator still runs, so a
        // failure to open means the port was not given back.
        cPortRS232 next;
        EXPECT_TRUE(next.Open(sim.Device().c_str())) << "the port is free";
    }
}

TEST(Send, CablePulledMidUpload) {
    SimProcess sim(ULO_SIM, {"--hangup-after", "3"});
    const auto start = std::chrono::steady_clock::now();
    const auto r = Send(sim.Device());
    EXPECT_EQ(r.exitStatus, 5) << r.err;
    EXPECT_TRUE(Contains(r.err, "Transmission error. Please try again.\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "Cause: packet 4: the adapter or cable went away (Input/output error)")) << r.err;
    // A dead line fails at once: no waiting out the packet's time-outs.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    // Checks only that the simulator ended within the time; its status does not matter here.
    EXPECT_TRUE(sim.Wait(5s).has_value());
}

}  // namespace
