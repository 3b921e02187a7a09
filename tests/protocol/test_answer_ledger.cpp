// The answer ledger on its own: whose answer each one is, and the waits it
// learns, with made-up times and no port.
#include "protocol/answer_ledger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = AnswerLedger::Clock;

const Clock::time_point t0{};

// Whose answers are read, for a sequence of commands: each step sends copies
// or reads answers, and every answer read says whether it was an older command's.
struct Step {
    enum Kind { Begin, Send, Answer, Drop, Forget } kind;
    int count = 1;
};

struct AttributionCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> older;  // for each answer read, in order
    std::size_t owedAfter;
};

class Attribution : public testing::TestWithParam<AttributionCase> {};

TEST_P(Attribution, OlderAnswersComeFirst) {
    AnswerLedger ledger;
    std::vector<bool> older;
    for (const Step& step : GetParam().steps) {
        for (int i = 0; i < step.count; ++i) {
            switch (step.kind) {
            case Step::Begin: ledger.Begin(false); break;
            case Step::Send: ledger.Sent(t0); break;
            case Step::Answer: older.push_back(ledger.Answered(t0)); break;
            case Step::Drop: ledger.Dropped(1, t0); break;
            case Step::Forget: ledger.Forget(); break;
            }
        }
    }
    EXPECT_EQ(older, GetParam().older);
    EXPECT_EQ(ledger.Owed(), GetParam().owedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Attribution,
    testing::Values(
        AttributionCase{"OneCopyOneAnswer", {{Step::Begin}, {Step::Send}, {Step::Answer}}, {false}, 0},
        // A repeat whose first copy was answered: the second copy's answer is
        // the next command's first one to read.
        AttributionCase{
            "RepeatLeavesAnAnswerOwed",
            {{Step::Begin}, {Step::Send, 2}, {Step::Answer}, {Step::Begin}, {Step::Send}, {Step::Answer, 2}},
            {false, true, false},
            0},
        // A lost copy: the next command takes its own answer for the older
        // one, and its repeat's answer for its own.
        AttributionCase{
            "LostCopyCostsTheNextCommandARepeat",
            {{Step::Begin}, {Step::Send, 2}, {Step::Answer}, {Step::Begin}, {Step::Send, 2}, {Step::Answer, 2}},
            {false, true, false},
            1},
        AttributionCase{"DroppedAnswersSettleOlderOnesFirst",
                        {{Step::Begin},
                         {Step::Send, 3},
                         {Step::Answer},
                         {Step::Begin},
                         {Step::Drop},
                         {Step::Send},
                         {Step::Answer, 2}},
                        {false, true, false},
                        0},
        AttributionCase{"DroppingMoreThanOwedIsHarmless",
                        {{Step::Begin}, {Step::Send}, {Step::Drop, 3}, {Step::Begin}, {Step::Send}, {Step::Answer}},
                        {false},
                        0},
        AttributionCase{"AnAnswerNobodyOwedIsNoOlderOne", {{Step::Begin}, {Step::Answer}}, {false}, 0},
        AttributionCase{"ALineSpeedChangeForgets",
                        {{Step::Begin}, {Step::Send, 2}, {Step::Forget}, {Step::Begin}, {Step::Send}, {Step::Answer}},
                        {false},
                        0}),
    [](const testing::TestParamInfo<AttributionCase>& info) { return std::string(info.param.name); });

TEST(Waits, APromptPhoneWaitsTheReadTimeOut) {
    AnswerLedger ledger;
    ledger.Begin(true);
    EXPECT_EQ(ledger.AnswerWait(1000ms), 1000ms);
    ledger.Sent(t0);
    ledger.Answered(t0 + 20ms);
    ledger.Begin(true);
    EXPECT_EQ(ledger.AnswerWait(1000ms), 1000ms);
    EXPECT_EQ(ledger.WaitAfterOlderAnswer(1000ms), AnswerLedger::kShortestWait);
}

TEST(Waits, ASlowAnswerToARepeatedCopyIsWaitedForNextTime) {
    AnswerLedger ledger;
    ledger.Begin(true);
    ledger.Sent(t0);
    ledger.Sent(t0 + 1050ms);  // repeated after a second of silence
    EXPECT_FALSE(ledger.Answered(t0 + 2200ms));
    ledger.Begin(true);
    // Unclear whose: the longer reading (2.2 s) counts.
    EXPECT_EQ(ledger.AnswerWait(1000ms), 3300ms);
    // Nothing is sure yet: after the older answer, the time it took from this command's copy.
    ledger.Sent(t0 + 2350ms);
    EXPECT_TRUE(ledger.Answered(t0 + 4400ms));
    EXPECT_EQ(ledger.WaitAfterOlderAnswer(1000ms), 3075ms);
    // One copy owed: a sure reading.
    EXPECT_FALSE(ledger.Answered(t0 + 6600ms));
    ledger.Begin(true);
    EXPECT_EQ(ledger.WaitAfterOlderAnswer(1000ms), 3300ms);
}

TEST(Waits, AreCappedAndOnlyLearntWhereAsked) {
    AnswerLedger ledger;
    ledger.Begin(true);
    ledger.Sent(t0);
    ledger.Answered(t0 + 60s);
    ledger.Begin(true);
    EXPECT_EQ(ledger.AnswerWait(1000ms), AnswerLedger::kLongestWait);
    EXPECT_EQ(ledger.AnswerWait(20s), 20s);
    ledger.Begin(false);
    ledger.Sent(t0);
    ledger.Sent(t0);
    EXPECT_EQ(ledger.AnswerWait(500ms), 500ms);
    EXPECT_EQ(ledger.AnswerWait(500ms, true), 500ms);
    EXPECT_EQ(ledger.WaitAfterOlderAnswer(500ms), 500ms);
}

// After its last copy, a packet waits for each copy the phone still has to
// work through.
TEST(Waits, TheLastCopyWaitsForEveryCopyOwed) {
    AnswerLedger ledger;
    ledger.Begin(true);
    ledger.Sent(t0);
    EXPECT_EQ(ledger.AnswerWait(1000ms, true), 1000ms);
    ledger.Sent(t0 + 1050ms);
    EXPECT_EQ(ledger.AnswerWait(1000ms), 1000ms);
    EXPECT_EQ(ledger.AnswerWait(1000ms, true), 2000ms);
}

// A lost copy leaves an answer owed for good; each later command reads its
// own answer as the older one and repeats. Those readings span the engine's
// own waits and must not teach the ledger to wait ever longer.
TEST(Waits, ALostCopyDoesNotTeachEverLongerWaits) {
    AnswerLedger ledger;
    Clock::time_point now = t0;
    ledger.Begin(true);
    ledger.Sent(now);  // lost
    now += 1050ms;
    ledger.Sent(now);
    now += 10ms;
    ledger.Answered(now);
    const auto firstWait = ledger.AnswerWait(1000ms);
    for (int packet = 2; packet <= 10; ++packet) {
        ledger.Begin(true);
        ledger.Sent(now += 150ms);
        EXPECT_TRUE(ledger.Answered(now += 10ms));
        const auto quick = ledger.WaitAfterOlderAnswer(1000ms);
        EXPECT_EQ(quick, AnswerLedger::kShortestWait) << "packet " << packet;
        ledger.Sent(now += quick + 50ms);
        EXPECT_FALSE(ledger.Answered(now += 10ms));
        EXPECT_EQ(ledger.AnswerWait(1000ms), firstWait) << "packet " << packet;
    }
}

}  // namespace
