// The simulator's command line.
#include "tools/sim/options.hpp"

#include <gtest/gtest.h>

namespace {

using Action = ParsedCommandLine::Action;

// A value may follow as the next word or after "=", and both spellings must end in the same field.
// --refuse is given once each way, so the set {3, 5} also shows that a repeated switch adds to the
// earlier one instead of replacing it.
TEST(CommandLine, TakesEveryOptionInBothSpellings) {
    const ParsedCommandLine parsed = ParseCommandLine(
        {"--link", "/tmp/phone", "--speed=57600", "--save", "out.bmp", "--preview", "--once", "--silent", "--refuse",
         "3", "--refuse=5", "--refuse-once", "7", "--hangup-after", "9", "--unsolicited", "--delay=250"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const SimOptions& o = parsed.options;
    EXPECT_EQ(o.link, "/tmp/phone");
    EXPECT_EQ(o.speed, 57600u);
    EXPECT_EQ(o.save, "out.bmp");
    EXPECT_TRUE(o.preview && o.once && o.faults.silent && o.faults.unsolicited);
    EXPECT_EQ(o.faults.refuse, (std::set<int>{3, 5}));
    EXPECT_EQ(o.faults.refuseOnce, (std::set<int>{7}));
    EXPECT_EQ(o.faults.hangupAfter, 9);
    EXPECT_EQ(o.delayMs, 250);
}

// Repeats count here, unlike in the refusal sets: each --lose 3 costs packet 3 one more copy, so
// the multiset must hold 3 twice for two copies to be lost.
TEST(CommandLine, LosesTheFirstCopiesOfTheNamedPackets) {
    const ParsedCommandLine parsed = ParseCommandLine({"--lose", "3", "--lose=10", "--lose", "3"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_EQ(parsed.options.faults.lose, (std::multiset<int>{3, 3, 10}));
}

// A bare time is the delay for all packets, and a time with ":packet" is kept apart for that
// packet alone. The entry {10, 0} must be stored although it is zero, since it takes packet 10 out
// of the general 1100 ms.
TEST(CommandLine, StoreDelaysForEveryPacketOrOne) {
    const ParsedCommandLine parsed = ParseCommandLine(
        {"--store-delay", "1100", "--store-delay=2500:3", "--store-delay", "0:10", "--unsolicited-after", "4"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const PhoneFaults& f = parsed.options.faults;
    EXPECT_EQ(f.storeDelayMs, 1100);
    EXPECT_EQ(f.packetStoreDelayMs, (std::map<int, int>{{3, 2500}, {10, 0}}));
    EXPECT_EQ(f.unsolicitedAfter, (std::set<int>{4}));
}

// Command names are folded to upper case, so "1500:ate0" lands under ATE0. A delay of 0 still
// makes an entry of its own.
TEST(CommandLine, SlowAnswersEchoNoiseAndMuteness) {
    const ParsedCommandLine parsed = ParseCommandLine({"--command-delay", "2500:ATZ", "--command-delay=1500:ate0",
                                                       "--command-delay", "0:AT", "--echo-stays-on", "--noise-after",
                                                       "2", "--noise-after=9", "--echo-only", "--mute-after", "6"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const PhoneFaults& f = parsed.options.faults;
    EXPECT_EQ(f.commandDelayMs, (std::map<std::string, int>{{"ATZ", 2500}, {"ATE0", 1500}, {"AT", 0}}));
    EXPECT_TRUE(f.echoStaysOn);
    EXPECT_EQ(f.noiseAfter, (std::set<int>{2, 9}));
    EXPECT_TRUE(f.echoOnly);
    EXPECT_EQ(f.muteAfter, 6);
}

// An empty command line is valid use and must run, not ask for help. An empty link or save path
// means the option was not given.
TEST(CommandLine, DefaultsToAPlainPhoneAt19200) {
    const ParsedCommandLine parsed = ParseCommandLine({});
    ASSERT_EQ(parsed.action, Action::Run);
    EXPECT_EQ(parsed.options.speed, 19200u);
    EXPECT_EQ(parsed.options.delayMs, 0);
    EXPECT_TRUE(parsed.options.link.empty() && parsed.options.save.empty());
    EXPECT_FALSE(parsed.options.once || parsed.options.faults.silent || parsed.options.faults.hangupAfter);
}

// The rows probe the edges of each value: a number must be the whole word ("19200x" and "1.5"
// fail), packets run from 1 to 10, so 0 and 11 fail, and 600001 ms is over the longest delay. Both
// halves of a "time:name" pair are required, and in that order.
TEST(CommandLine, RefusesBadUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"--speed"},
        {"--speed", "fast"},
        {"--speed", "0"},
        {"--speed", "19200x"},
        {"--speed=-1"},
        {"--refuse", "0"},
        {"--refuse", "11"},
        {"--refuse-once", ""},
        {"--hangup-after", "1.5"},
        {"--lose", "0"},
        {"--lose", "11"},
        {"--store-delay", "fast"},
        {"--store-delay", "100:"},
        {"--store-delay", "100:11"},
        {"--store-delay", ":3"},
        {"--store-delay", "600001"},
        {"--store-delay", "-1:3"},
        {"--unsolicited-after", "0"},
        {"--command-delay", "100"},
        {"--command-delay", "100:ATX"},
        {"--command-delay", ":AT"},
        {"--command-delay", "600001:AT"},
        {"--command-delay", "AT:100"},
        {"--noise-after", "11"},
        {"--echo-stays-on=1"},
        {"--mute-after", "0"},
        {"--delay", "-5"},
        {"--link"},
        {"--link="},
        {"--once=yes"},
        {"--bogus"},
        {"-s"},
        {"extra"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.front());
        const ParsedCommandLine parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.action, Action::UsageError);
        // A usage error must carry a text, so that the user can be told what was wrong.
        EXPECT_FALSE(parsed.error.empty());
    }
}

// --help stands last in both rows, so the parser cannot settle on an action before it has read the
// remaining words.
TEST(CommandLine, HelpWinsOverOtherOptions) {
    EXPECT_EQ(ParseCommandLine({"--speed", "9600", "--help"}).action, Action::Help);
    EXPECT_EQ(ParseCommandLine({"--version", "--help"}).action, Action::Help);
}

TEST(CommandLine, VersionWinsOverRunOptions) {
    EXPECT_EQ(ParseCommandLine({"--version"}).action, Action::Version);
    EXPECT_EQ(ParseCommandLine({"--once", "--version", "--speed=9600"}).action, Action::Version);
    // --version takes no value, so giving it one is bad use and not a request for the version.
    EXPECT_EQ(ParseCommandLine({"--version=2"}).action, Action::UsageError);
}

}  // namespace
