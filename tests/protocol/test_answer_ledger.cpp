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

// Before the phone has answered anything, a packet's last copy waits for
// each copy the phone may still have to work through.
TEST(Waits, TheLastCopyWaitsForEveryCopyOwed) {
    AnswerLedger ledger;
    ledger.Begin(true);
    ledger.Sent(t0);
    EXPECT_EQ(ledger.AnswerWait(1000ms, true), 1000ms);
    ledger.Sent(t0 + 1050ms);
    EXPECT_EQ(ledger.AnswerWait(1000ms), 1000ms);
    EXPECT_EQ(ledger.AnswerWait(1000ms, true), 2000ms);
}

// After a command's last copy, a phone that has answered on this line speed
// is given the longest wait for each answer it owes, from when it could have
// started on it; a silent phone, or one that let that wait run out, is not.
TEST(Waits, APhoneThatAnsweredIsWaitedForAfterTheLastCopy) {
    AnswerLedger ledger;
    ledger.Begin(false);
    ledger.Sent(t0);
    EXPECT_FALSE(ledger.Patient());
    ledger.Answered(t0 + 20ms);
    EXPECT_TRUE(ledger.Patient());
    ledger.Begin(false);
    ledger.Sent(t0 + 1s);
    EXPECT_EQ(ledger.PatientWait(t0 + 1s), AnswerLedger::kLongestWait);
    EXPECT_EQ(ledger.PatientWait(t0 + 4s), AnswerLedger::kLongestWait - 3s);
    EXPECT_EQ(ledger.PatientWait(t0 + 12s), 0ms);
    ledger.Sent(t0 + 2s);
    EXPECT_FALSE(ledger.Answered(t0 + 5s));
    EXPECT_EQ(ledger.PatientWait(t0 + 6s), AnswerLedger::kLongestWait - 1s) << "counted from the answer before";
    ledger.Stalled();
    EXPECT_FALSE(ledger.Patient());
    ledger.Dropped(1, t0 + 7s);
    EXPECT_TRUE(ledger.Patient()) << "answering again";
    ledger.Forget();
    EXPECT_FALSE(ledger.Patient()) << "nothing heard at a new line speed yet";
}

// A copy lost on the line: its repeat is answered at once, and the next
// command's answer comes sooner than the phone could have answered the
// repeat too. The loss is settled there: no repeat for the next commands, and
// no longer waits.
TEST(Waits, ALostCopyIsSettledByTheNextPromptAnswer) {
    AnswerLedger ledger;
    Clock::time_point now = t0;
    ledger.Begin(true);
    ledger.Sent(now);  // lost
    now += 1050ms;
    ledger.Sent(now);
    now += 10ms;
    EXPECT_FALSE(ledger.Answered(now));
    EXPECT_EQ(ledger.Owed(), 1u);
    EXPECT_EQ(ledger.AnswerWait(1000ms), 1000ms);
    for (int packet = 2; packet <= 10; ++packet) {
        ledger.Begin(true);
        ledger.Sent(now += 150ms);
        EXPECT_FALSE(ledger.Answered(now += 10ms)) << "packet " << packet;
        EXPECT_EQ(ledger.Owed(), 0u) << "packet " << packet;
        EXPECT_EQ(ledger.AnswerWait(1000ms), 1000ms) << "packet " << packet;
    }
}

// The same timing from a phone that heard both copies and took a little
// longer than the read time-out over the first: the repeat's answer comes
// late enough to be the repeat's, and is taken for it.
TEST(Waits, ARepeatThePhoneWorksOnStaysOwed) {
    AnswerLedger ledger;
    ledger.Begin(true);
    ledger.Sent(t0);
    ledger.Sent(t0 + 1050ms);
    EXPECT_FALSE(ledger.Answered(t0 + 1080ms));
    ledger.Begin(true);
    ledger.Sent(t0 + 1230ms);
    EXPECT_TRUE(ledger.Answered(t0 + 2160ms)) << "the repeat's";
    EXPECT_EQ(ledger.AnswerWait(1000ms), 1620ms) << "the phone took 1080 ms over the first copy";
    EXPECT_FALSE(ledger.Answered(t0 + 2170ms));
    EXPECT_EQ(ledger.Owed(), 0u);
}

// The next packet's first copy lost too: no repeat of it goes until the
// first packet's repeat would have been answered, had the phone heard it; the
// line quiet by then shows it lost, so the repeat's answer is the packet's.
TEST(Waits, TwoCopiesLostInARowAreSettledOnceTheRepeatWouldHaveBeenAnswered) {
    AnswerLedger ledger;
    ledger.Begin(true);
    ledger.Sent(t0);  // lost
    ledger.Sent(t0 + 1050ms);
    EXPECT_FALSE(ledger.Answered(t0 + 1060ms));
    ledger.Begin(true);
    ledger.Sent(t0 + 1210ms);  // lost
    // The repeat would take the phone at most 1.5 x the 1060 ms it took.
    EXPECT_EQ(ledger.UntilOlderCopiesShown(t0 + 1210ms), 1440ms);
    ledger.Quiet(t0 + 2200ms);
    EXPECT_EQ(ledger.Owed(), 2u) << "not yet";
    ledger.Quiet(t0 + 2660ms);
    EXPECT_EQ(ledger.Owed(), 1u);
    EXPECT_EQ(ledger.UntilOlderCopiesShown(t0 + 2660ms), 0ms);
    ledger.Sent(t0 + 2710ms);
    EXPECT_FALSE(ledger.Answered(t0 + 2715ms));
    ledger.Begin(true);
    ledger.Sent(t0 + 2865ms);
    EXPECT_FALSE(ledger.Answered(t0 + 2870ms));
    EXPECT_EQ(ledger.Owed(), 0u);
}

// Only the packets' timing shows a copy lost, and only an answer that came
// after the repeat: one already waiting may be the first copy's.
TEST(Waits, NoCopyIsShownLostByAnAnswerThatMayBeOlder) {
    for (const bool learn : {false, true}) {
        AnswerLedger ledger;
        ledger.Begin(learn);
        ledger.Sent(t0);
        ledger.Sent(t0 + 1050ms);
        EXPECT_FALSE(ledger.Answered(t0 + 1060ms, /*arrivedWhileReading=*/!learn));
        ledger.Begin(learn);
        ledger.Sent(t0 + 1210ms);
        EXPECT_TRUE(ledger.Answered(t0 + 1215ms)) << "learning " << learn;
        EXPECT_EQ(ledger.UntilOlderCopiesShown(t0 + 1215ms), 0ms);
    }
}

// A phone silent for the longest wait has heard nothing still owed; at the
// end, the answers owed are awaited as long as the phone has ever taken.
TEST(Waits, StallingSettlesEverythingOwed) {
    AnswerLedger ledger;
    ledger.Begin(true);
    ledger.Sent(t0);
    ledger.Answered(t0 + 2s);
    ledger.Begin(false);
    ledger.Sent(t0 + 3s);
    ledger.Sent(t0 + 3010ms);
    EXPECT_FALSE(ledger.Answered(t0 + 3020ms));
    EXPECT_EQ(ledger.SettleWait(t0 + 3020ms), 3000ms) << "1.5 x the slowest 2 s";
    ledger.Stalled();
    EXPECT_EQ(ledger.Owed(), 0u);
    EXPECT_FALSE(ledger.Patient());
}

// An answer long after the repeat went is no sign of a lost copy: the
// repeat stays owed however soon the next answer comes.
TEST(Waits, AnAnswerLongAfterTheRepeatKeepsItOwed) {
    AnswerLedger ledger;
    ledger.Begin(true);
    ledger.Sent(t0);
    ledger.Sent(t0 + 1050ms);
    EXPECT_FALSE(ledger.Answered(t0 + 4000ms));
    ledger.Begin(true);
    ledger.Sent(t0 + 4150ms);
    EXPECT_TRUE(ledger.Answered(t0 + 4160ms));
    EXPECT_EQ(ledger.OwnOwed(), 1u);
}

}  // namespace
