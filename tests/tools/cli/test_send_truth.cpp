// "Ready." means the phone holds the logo. One property over phones of every
// timing, run as a user runs them (zedovude-cli send against ulo-sim): the
// upload exits 0 and says "Ready." exactly when the phone stored all ten
// packets with the right bytes. The simulator's own parser is the oracle: it
// writes the logo (--save) only once it holds all ten packets.
#include "logo/bmp_reader.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"
#include "tests/support/sim_process.hpp"

#include <gtest/gtest.h>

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
    };
    for (const unsigned seed : {1u, 2u, 3u, 4u})
        phones.push_back(RandomPhone(seed));
    return phones;
}

INSTANTIATE_TEST_SUITE_P(Phones, TruthfulReady, testing::ValuesIn(Phones()),
                         [](const testing::TestParamInfo<Phone>& info) { return info.param.name; });

}  // namespace
