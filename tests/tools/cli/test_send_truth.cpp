// "Ready." means the phone holds the logo, and a phone that holds it is never
// turned away. One property over phones of every timing, run as a user runs
// them (zedovude-cli send against ulo-sim): the upload exits 0 and says
// "Ready." exactly when the phone stored all ten packets with the right
// bytes, and a phone that answers every command (slowly, with its echo on,
// with copies lost on the line) is told "Ready.". The simulator's own parser
// is the oracle: it writes the logo (--save) only once it holds all ten
// packets; its log tells whether an answer came after the uploader had let go
// of the line. A failure's cause line says what the phone did.
#include "logo/bmp_reader.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"
#include "tests/support/sim_process.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string kSample = std::string(ZEDOVUDE_SOURCE_DIR) + "/assets/sample-logo.bmp";

struct Phone {
    std::string name;
    std::vector<std::string> sim;  // ulo-sim's switches
    // Whether the phone can end up with the logo; nullopt when its timing
    // decides (the property alone is checked then).
    std::optional<bool> stores;
};

void PrintTo(const Phone& phone, std::ostream* out) {
    *out << phone.name;
}

// Phones made from a seed: per packet a store time, lost copies, a refusal
// the first time, sometimes a packet always refused.
Phone RandomPhone(unsigned seed) {
    std::mt19937 random(seed);
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
    };
    const int storeTimes[] = {0, 300, 1200, 2200, 3000};
    Phone phone{"Random" + std::to_string(seed), {}, std::nullopt};
    for (int n = 1; n <= 10; ++n) {
        const std::string packet = std::to_string(n);
        if (chance(30))
            phone.sim.insert(
                phone.sim.end(),
                {"--store-delay", std::to_string(storeTimes[random() % std::size(storeTimes)]) + ":" + packet});
        if (chance(15))
            phone.sim.insert(phone.sim.end(), {"--lose", packet});
        if (chance(10))
            phone.sim.insert(phone.sim.end(), {"--refuse-once", packet});
        if (chance(5)) {
            phone.sim.insert(phone.sim.end(), {"--refuse", packet});
            phone.stores = false;
        }
    }
    return phone;
}

// Phones made from a seed that mix what a working phone may do: slow answers
// to the connection's commands, an echo that ATE0 leaves on, slow stores
// (one of them up to 8 s), a copy lost on the line, a refusal the first time
// and noise after an answer. Each stores the logo when it is sent each
// packet twice, unless a packet's first copy is lost and its second refused.
Phone MixedPhone(unsigned seed) {
    std::mt19937 random(seed);
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
    };
    const auto pick = [&random](const auto& values) { return values[random() % std::size(values)]; };
    Phone phone{"Mixed" + std::to_string(seed), {}, true};
    const auto add = [&phone](std::initializer_list<std::string> words) { phone.sim.insert(phone.sim.end(), words); };
    if (chance(30))
        add({"--echo-stays-on"});
    const std::pair<const char*, int> commands[] = {{"ATZ", 2500}, {"ATE0", 1500}, {"AT", 1200}};
    for (const auto& [command, slowest] : commands)
        if (chance(25))
            add({"--command-delay", std::to_string(pick(std::array{300, slowest})) + ":" + command});
    // The stores together stay within a few seconds, so that a row ends in
    // well under a minute.
    int storeBudgetMs = 12000;
    const int storeTimes[] = {300, 1200, 2200, 4000, 8000};
    for (int n = 1; n <= 10; ++n) {
        const std::string packet = std::to_string(n);
        if (const int ms = pick(storeTimes); chance(30) && ms <= storeBudgetMs) {
            storeBudgetMs -= ms;
            add({"--store-delay", std::to_string(ms) + ":" + packet});
        }
        const bool lost = chance(15);
        if (lost)
            add({"--lose", packet});
        if (chance(10)) {
            add({"--refuse-once", packet});
            if (lost)
                phone.stores = std::nullopt;  // the only copy it heard was refused
        }
        if (chance(10))
            add({"--noise-after", packet});
    }
    return phone;
}

class TruthfulReady : public testing::TestWithParam<Phone> {};

TEST_P(TruthfulReady, ExactlyWhenThePhoneStoredEveryPacket) {
    const Phone& phone = GetParam();
    TempDir dir;
    const auto saved = dir / "received.bmp";
    std::vector<std::string> options = phone.sim;
    options.insert(options.end(), {"--save", saved.string()});
    SimProcess sim(ULO_SIM, options);
    ASSERT_FALSE(sim.Device().empty());
    const CommandResult r = RunCommand({ZEDOVUDE_CLI, "send", kSample, "--port", sim.Device()});
    sim.Stop();

    const bool stored = std::filesystem::exists(saved) && LoadBmpFile(saved).Pixels() == LoadBmpFile(kSample).Pixels();
    EXPECT_EQ(r.exitStatus == 0, stored) << r.err << sim.Log();
    EXPECT_EQ(r.out == "Ready.\n", stored) << r.out << r.err;
    if (phone.stores) {
        EXPECT_EQ(stored, *phone.stores) << r.err << sim.Log();
    }
    if (!stored) {
        EXPECT_EQ(r.exitStatus, 5) << r.err;  // a packet refused or the line failed, never "no phone"
    }
    // Every answer the phone sent, the final ATZ's included, was read before
    // the port was released, and none was sent past a speed already given up.
    EXPECT_EQ(sim.Log().find("bytes lost"), std::string::npos) << sim.Log();
}

std::vector<Phone> Phones() {
    std::vector<Phone> phones = {
        {"Prompt", {}, true},
        {"FirstCopyOfPacket1Lost", {"--lose", "1"}, true},
        {"FirstCopyOfPacket5Lost", {"--lose", "5"}, true},
        {"FirstCopyOfPacket10Lost", {"--lose", "10"}, true},
        {"BothCopiesOfPacket4Lost", {"--lose", "4", "--lose", "4"}, false},
        {"Packet3In1500msThenPacket4Refused", {"--store-delay", "1500:3", "--refuse", "4"}, false},
        {"Packet3In2200msThenPacket4Refused", {"--store-delay", "2200:3", "--refuse", "4"}, false},
        {"Packet3In3500msThenPacket4Refused", {"--store-delay", "3500:3", "--refuse", "4"}, false},
        {"Packet6In2500msThenPacket7Refused", {"--store-delay", "2500:6", "--refuse", "7"}, false},
        {"Packet9In2500msThenPacket10Refused", {"--store-delay", "2500:9", "--refuse", "10"}, false},
        {"EveryPacketIn2200ms", {"--store-delay", "2200"}, true},
        {"EveryPacketIn2200msPacket10Refused", {"--store-delay", "2200", "--refuse", "10"}, false},
        {"SlowPacketsAndALostCopy",
         {"--store-delay", "2200:2", "--lose", "3", "--store-delay", "1500:5", "--refuse-once", "6"},
         true},
        {"LostCopyThenUnsolicitedLines", {"--lose", "3", "--unsolicited-after", "3"}, true},
        // Working phones: each answers every command within 10 s.
        {"EveryPacketIn4s", {"--store-delay", "4000"}, true},
        {"OnlyTheLastPacketIn4s", {"--store-delay", "4000:10"}, true},
        {"OnePacketIn8s", {"--store-delay", "8000:6"}, true},
        {"EchoStaysOn", {"--echo-stays-on"}, true},
        {"EchoStaysOnACopyLost", {"--echo-stays-on", "--lose", "4"}, true},
        {"EchoStaysOnASlowPacket", {"--echo-stays-on", "--store-delay", "3000:5"}, true},
        {"EchoStaysOnACopyLostAndASlowPacket", {"--echo-stays-on", "--lose", "2", "--store-delay", "2500:7"}, true},
        {"AtIn1200ms", {"--command-delay", "1200:AT"}, true},
        {"AtzIn2500ms", {"--command-delay", "2500:ATZ"}, true},
        {"Ate0In1500ms", {"--command-delay", "1500:ATE0"}, true},
        {"TwoLostCopies", {"--lose", "7", "--lose", "8"}, true},
        {"ThreeLostCopies", {"--lose", "3", "--lose", "6", "--lose", "9"}, true},
        {"RefusedOnceWithNoiseThenStored", {"--refuse-once", "2", "--noise-after", "2"}, true},
    };
    for (const unsigned seed : {1u, 2u, 3u, 4u})
        phones.push_back(RandomPhone(seed));
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        phones.push_back(MixedPhone(seed));
    return phones;
}

INSTANTIATE_TEST_SUITE_P(Phones, TruthfulReady, testing::ValuesIn(Phones()),
                         [](const testing::TestParamInfo<Phone>& info) { return info.param.name; });

// Phones that really refuse, stop answering or go away: the failure's cause
// line says which, and no more than that.
struct Failure {
    std::string name;
    std::vector<std::string> sim;
    int exitStatus;
    std::string cause;  // the whole "Cause: " line; "%1" stands for the device
};

void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.name;
}

class TrueCause : public testing::TestWithParam<Failure> {};

TEST_P(TrueCause, SaysWhatThePhoneDid) {
    const Failure& row = GetParam();
    SimProcess sim(ULO_SIM, row.sim);
    ASSERT_FALSE(sim.Device().empty());
    const CommandResult r = RunCommand({ZEDOVUDE_CLI, "send", kSample, "--port", sim.Device()});
    sim.Stop();
    EXPECT_EQ(r.exitStatus, row.exitStatus) << r.err;
    std::string cause = row.cause;
    if (const auto at = cause.find("%1"); at != std::string::npos)
        cause.replace(at, 2, sim.Device());
    EXPECT_NE(r.err.find("\nCause: " + cause + "\n"), std::string::npos) << r.err << sim.Log();
}

INSTANTIATE_TEST_SUITE_P(
    Phones, TrueCause,
    testing::Values(
        Failure{"RefusesBothCopies", {"--refuse", "4"}, 5, "packet 4: the phone answered \"ERROR\" to both copies"},
        Failure{"ExtendedErrorToBothCopies",
                {"--cme-error", "3"},
                5,
                "packet 3: the phone answered \"+CME ERROR: 100\" to both copies"},
        Failure{"FirstCopyLostSecondRefused",
                {"--lose", "3", "--refuse-once", "3"},
                5,
                "packet 3: the phone answered \"ERROR\" to one copy and did not answer the other"},
        Failure{"BothCopiesLost", {"--lose", "4", "--lose", "4"}, 5, "packet 4: the phone did not answer"},
        Failure{"StopsAnswering", {"--mute-after", "3"}, 5, "packet 4: the phone did not answer"},
        Failure{"StopsAnsweringButEchoes",
                {"--echo-stays-on", "--mute-after", "3"},
                5,
                "packet 4: the phone sent the command back but did not answer it"},
        Failure{"CablePulledAfterAPacket",
                {"--hangup-after", "3"},
                5,
                "packet 4: the adapter or cable went away (Input/output error)"},
        Failure{"CablePulledInTheMiddleOfAPacket",
                {"--hangup-during", "4"},
                5,
                "packet 4: the adapter or cable went away (Input/output error)"},
        Failure{"LoopedBackLine", {"--echo-only"}, 4, "%1: the phone sends the commands back but never answers them"}),
    [](const testing::TestParamInfo<Failure>& info) { return info.param.name; });

}  // namespace
