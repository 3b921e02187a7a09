#include "protocol/answer_ledger.hpp"

#include <algorithm>

namespace {

using std::chrono::milliseconds;

milliseconds OneAndAHalf(AnswerLedger::Clock::duration time) {
    return std::chrono::ceil<milliseconds>(time * 3 / 2);
}

}  // namespace

void AnswerLedger::Begin(bool learn) {
    learning = learn;
    olderOwed = owed.size();
    olderRead = false;
    olderAnswerLag.reset();
}

void AnswerLedger::Sent(Clock::time_point at) {
    owed.push_back(at);
}

bool AnswerLedger::Answered(Clock::time_point at) {
    if (owed.empty()) {
        lastAnswer = at;
        return false;  // nothing owed: an answer nobody asked for decides nothing older
    }
    const bool sure = owed.size() == 1;
    // After an older command's answer, an unclear reading may span a wait
    // of the engine's own (the older answer was this command's): it would
    // teach the ledger its own time-outs.
    if (learning && (sure || !olderRead)) {
        // The phone took this copy up once it had answered the one before.
        const Clock::time_point started = lastAnswer ? std::max(owed.front(), *lastAnswer) : owed.front();
        const Clock::duration took = at - started;
        slowest = std::max(slowest.value_or(took), took);
        if (sure)
            slowestSure = std::max(slowestSure.value_or(took), took);
    }
    Pop(at);
    if (olderOwed == 0)
        return false;
    --olderOwed;
    olderRead = true;
    // Had it been this command's own answer, the phone would have taken this long.
    olderAnswerLag.reset();
    if (owed.size() > olderOwed)
        olderAnswerLag = at - owed[olderOwed];
    return true;
}

void AnswerLedger::Dropped(std::size_t count, Clock::time_point at) {
    for (; count > 0 && !owed.empty(); --count) {
        Pop(at);
        olderOwed -= olderOwed > 0 ? 1 : 0;
    }
}

void AnswerLedger::Forget() {
    owed.clear();
    olderOwed = 0;
    lastAnswer.reset();
}

void AnswerLedger::Pop(Clock::time_point at) {
    owed.pop_front();
    lastAnswer = at;
}

milliseconds AnswerLedger::AnswerWait(milliseconds readTimeout, bool lastCopySent) const {
    if (!learning)
        return readTimeout;
    const milliseconds one =
        slowest ? std::max(readTimeout, std::min(OneAndAHalf(*slowest), kLongestWait)) : readTimeout;
    return lastCopySent ? one * static_cast<int>(std::max<std::size_t>(OwnOwed(), 1)) : one;
}

milliseconds AnswerLedger::WaitAfterOlderAnswer(milliseconds readTimeout) const {
    if (!learning)
        return readTimeout;
    // Without a sure reading, the older answer's own timing is the guess.
    const auto known = slowestSure ? slowestSure : olderAnswerLag;
    if (!known)
        return AnswerWait(readTimeout);
    return std::clamp(OneAndAHalf(*known), kShortestWait, AnswerWait(readTimeout));
}
