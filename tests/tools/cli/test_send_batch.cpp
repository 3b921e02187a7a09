// zedovude-cli send to several phones at once, each port served by its own
// ulo-sim; what each phone stored is read back from the simulator's --save.
#include "logo/bmp_reader.hpp"
#include "port/port_rs232.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"
#include "tests/support/sim_process.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Sends the sample logo to several simulated phones with one run of the tool and checks that each
// phone's result is its own. Phones starts one simulator per list of switches and builds the
// command line with one --port for each. Afterwards a test compares the phone's summary line on
// standard output, the image the simulator saved, the list of failed ports on standard error and
// the one exit status for the whole batch. Further tests cover --all, a port named twice and an
// interrupt.
const std::string kSample = std::string(ZEDOVUDE_SOURCE_DIR) + "/assets/sample-logo.bmp";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The summary line of the port, from standard output.
std::string SummaryOf(const std::string& out, const std::string& port) {
    std::istringstream lines(out);
    // The two spaces after the name keep /dev/pts/1 from matching the line of /dev/pts/10. Without
    // a matching line the result is empty, which fails the callers' checks.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(port + "  "))
            return line;
    return "";
}

// One ulo-sim per phone, each saving what it stored in its own file.
class Phones {
public:
    explicit Phones(const std::vector<std::vector<std::string>>& switches) {
        // The index ties everything together: switches[i], saved[i] and sims[i] belong to the same
        // phone, and the ports are later passed in this order.
        for (std::size_t i = 0; i < switches.size(); ++i) {
            saved.push_back((dir / ("phone" + std::to_string(i) + ".bmp")).string());
            std::vector<std::string> options = switches[i];
            options.insert(options.end(), {"--save", saved.back()});
            sims.push_back(std::make_unique<SimProcess>(ULO_SIM, options));
        }
    }
    std::size_t Size() const { return sims.size(); }
    SimProcess& Sim(std::size_t i) { return *sims[i]; }
    const std::string& Device(std::size_t i) const { return sims[i]->Device(); }
    // Whether the phone holds exactly the sample logo.
    bool HoldsTheSample(std::size_t i) const {
        // With an error code, exists reports trouble as false and does not throw. A phone that
        // stored nothing therefore counts as not holding the logo, and the missing file is never
        // loaded.
        std::error_code error;
        return std::filesystem::exists(saved[i], error) &&
               LoadBmpFile(saved[i]).Pixels() == LoadBmpFile(kSample).Pixels();
    }
    std::vector<std::string> SendArguments() const {
        std::vector<std::string> argv = {ZEDOVUDE_CLI, "send", kSample};
        for (const auto& sim : sims)
            argv.insert(argv.end(), {"--port", sim->Device()});
        return argv;
    }

private:
    // Declared first and so destroyed last, after the simulators that save into this folder.
    TempDir dir;
    std::vector<std::string> saved;
    // Held through pointers, so a growing vector moves the pointers and leaves the running
    // simulators where they are.
    std::vector<std::unique_ptr<SimProcess>> sims;
};

struct Phone {
    std::vector<std::string> sim;  // ulo-sim's switches
    // Searched for anywhere in the line, so a row may give only the beginning of a cause. Exactly
    // "Ready." also marks the phone as one that must hold the sample.
    std::string says;              // in its summary line: "Ready." or the failure
};

struct BatchRow {
    const char* name;
    std::vector<Phone> phones;
    int exitStatus;
};

class Batch : public testing::TestWithParam<BatchRow> {};

TEST_P(Batch, EveryPhoneAsIfAlone) {
    const BatchRow& row = GetParam();
    std::vector<std::vector<std::string>> switches;
    for (const Phone& phone : row.phones)
        switches.push_back(phone.sim);
    Phones phones(switches);
    for (std::size_t i = 0; i < phones.Size(); ++i)
        ASSERT_FALSE(phones.Device(i).empty());

    // One process serves all ports, so a failing phone has every chance to disturb its neighbours.
    const auto r = RunCommand(phones.SendArguments());
    EXPECT_EQ(r.exitStatus, row.exitStatus) << r.out << r.err;
    std::string failed;
    for (std::size_t i = 0; i < phones.Size(); ++i) {
        const std::string& device = phones.Device(i);
        const bool ready = row.phones[i].says == "Ready.";
        const std::string summary = SummaryOf(r.out, device);
        EXPECT_TRUE(Contains(summary, row.phones[i].says)) << device << "\n" << r.out;
        // A port given as a path is its device: the row names it once,
        // the status follows the name.
        const std::size_t status = summary.find_first_not_of(' ', device.size());
        EXPECT_FALSE(status == std::string::npos || summary.compare(status, device.size(), device) == 0) << summary;
        EXPECT_EQ(summary.ends_with("  Ready."), ready) << summary;
        EXPECT_EQ(phones.HoldsTheSample(i), ready) << device << "\n" << phones.Sim(i).Log();
        // Collects the failed ports in the order they were passed, joined by a comma and a space.
        // The message below must hold exactly this list up to its line end.
        if (!ready)
            failed += (failed.empty() ? "" : ", ") + device;
    }
    if (failed.empty()) {
        EXPECT_FALSE(Contains(r.err, "did not take the logo")) << r.err;
    } else {
        EXPECT_TRUE(Contains(r.err, "phones did not take the logo: " + failed + "\n")) << r.err;
    }
}

const Phone kPrompt{{}, "Ready."};

INSTANTIATE_TEST_SUITE_P(
    Rows, Batch,
    testing::Values(BatchRow{"FourPhonesTakeTheLogo", {kPrompt, kPrompt, kPrompt, kPrompt}, 0},
                    // The lowest status wins: 4 (no answer) before 5 (refused).
                    BatchRow{"RefusingAndSilentPhonesFailAlone",
                             {kPrompt,
                              {{"--refuse", "4"}, "Saving error.  Cause: packet 4: the phone answered \"ERROR\""},
                              {{"--silent"}, "Connection error.  Cause: "},
                              kPrompt},
                             4},
                    BatchRow{"AdapterVanishesMidBatch",
                             {kPrompt, kPrompt, {{"--hangup-after", "3"}, "Saving error.  Cause: packet 4: "}, kPrompt},
                             5}),
    [](const testing::TestParamInfo<BatchRow>& info) { return std::string(info.param.name); });

// argv run where this machine's own serial ports are hidden: in a mount
// namespace of its own with an empty /sys/class/tty, so --all finds only
// what ZEDOVUDE_COMn names. Empty when that cannot be had here.
std::vector<std::string> WithoutMachinePorts(const std::vector<std::string>& argv) {
    const std::string unshare = "/usr/bin/unshare";
    // unshare -r makes the user root in a namespace of its own, which allows the mount, and -m
    // keeps that mount from the rest of the machine. The last "sh" fills $0, so "$@" is exactly
    // the command appended later.
    std::vector<std::string> hidden = {unshare, "-rm", "sh", "-c", "mount -t tmpfs none /sys/class/tty && exec \"$@\"",
                                       "sh"};
    // A trial run without a command: exec with nothing to run succeeds, so status 0 means that the
    // mount worked.
    if (RunCommand({hidden.begin(), hidden.end()}, {}).exitStatus != 0)
        return {};
    hidden.insert(hidden.end(), argv.begin(), argv.end());
    return hidden;
}

TEST(Batch, AllTakesEveryPortTheUserMayOpen) {
    const auto argv = WithoutMachinePorts({ZEDOVUDE_CLI, "send", kSample, "--all"});
    if (argv.empty())
        GTEST_SKIP() << "no mount namespace here to hide this machine's serial ports, which --all would write to";
    // Two empty lists of switches, so two phones that behave normally.
    Phones phones(std::vector<std::vector<std::string>>(2));
    const auto r = RunCommand(argv, {"ZEDOVUDE_COM1=" + phones.Device(0), "ZEDOVUDE_COM3=" + phones.Device(1)});
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    // The device column is as wide as its longest name (/dev/pts/9 beside /dev/pts/10).
    const std::size_t width = std::max(phones.Device(0).size(), phones.Device(1).size());
    // Rebuilds the expected row with its padding. With /dev/pts/9 beside /dev/pts/10 the width is
    // 11, so the shorter name gets one extra space before the two that separate the columns.
    const auto line = [&](const std::string& name, const std::string& device) {
        return name + "  " + device + std::string(width - device.size(), ' ') + "  Ready.\n";
    };
    // The whole output is compared: one row per phone, in COM order, and nothing else.
    EXPECT_EQ(r.out, line("com1", phones.Device(0)) + line("com3", phones.Device(1)));
    EXPECT_TRUE(phones.HoldsTheSample(0));
    EXPECT_TRUE(phones.HoldsTheSample(1));
}

TEST(Batch, SamePhoneTwiceIsAUsageError) {
    Phones phones(std::vector<std::vector<std::string>>(1));
    const auto r = RunCommand({ZEDOVUDE_CLI, "send", kSample, "--port", phones.Device(0), "--port", phones.Device(0)});
    EXPECT_EQ(r.exitStatus, 64) << r.err;
    EXPECT_TRUE(Contains(r.err, "is the device of an earlier port")) << r.err;
    // --all together with --port is refused as well, with the same status as the repeated port.
    const auto both = RunCommand({ZEDOVUDE_CLI, "send", kSample, "--all", "--port", phones.Device(0)});
    EXPECT_EQ(both.exitStatus, 64) << both.err;
}

// SIGINT while every phone is storing its first packet: all stop, all say
// so, and every port is free again.
TEST(Batch, InterruptReleasesEveryPort) {
    // Three phones are held in the middle of a packet and the fourth never answers, so the
    // interrupt meets both kinds of waiting in one process.
    Phones phones({{"--store-delay", "5000"}, {"--store-delay", "5000"}, {"--store-delay", "5000"}, {"--silent"}});
    TempDir dir;
    const auto outPath = dir / "out.txt";
    const auto errPath = dir / "err.txt";
    const auto argv = phones.SendArguments();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // execv wants an array of mutable pointers with a null pointer at its end. The pointers
        // refer to the strings in argv, which stay alive until the program is replaced.
        std::vector<char*> args;
        for (const auto& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    // Each phone has its own sign of being reached: the slow ones have logged packet 1, the silent
    // one has heard the first command.
    const auto waited = [&](std::size_t i) {
        return Contains(phones.Sim(i).Log(), i < 3 ? "(packet 1)" : "heard ATE0");
    };
    // One deadline shared by all four phones, not 60 seconds for each.
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    for (std::size_t i = 0; i < phones.Size(); ++i) {
        while (!waited(i) && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(waited(i)) << phones.Sim(i).Log();
    }
    const auto sent = std::chrono::steady_clock::now();
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 2000ms);  // loose, against a freeze
    ASSERT_TRUE(WIFEXITED(status));
    // 128 plus SIGINT, which is 2. The interrupt decides the status of the whole batch.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    std::ifstream outFile(outPath);
    const std::string out((std::istreambuf_iterator<char>(outFile)), {});
    for (std::size_t i = 0; i < phones.Size(); ++i) {
        // An interrupted phone still gets its summary line, so the user can see which ports were
        // cut short.
        EXPECT_TRUE(SummaryOf(out, phones.Device(i)).ends_with("  Cancelled.")) << out;
        cPortRS232 next;
        EXPECT_TRUE(next.Open(phones.Device(i).c_str())) << phones.Device(i) << " is free";
    }
}

}  // namespace
