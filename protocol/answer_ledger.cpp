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
    ++command;
    olderRead = false;
    olderAnswerLag.reset();
}

void AnswerLedger::Sent(Clock::time_point at) {
    Copy copy;
    copy.sent = at;
    copy.command = command;
    owed.push_back(copy);
}

std::size_t AnswerLedger::OwnOwed() const {
    return static_cast<std::size_t>(
        std::count_if(owed.begin(), owed.end(), [this](const Copy& copy) { return copy.command == command; }));
}

bool AnswerLedger::Answered(Clock::time_point at, bool arrivedWhileReading) {
    // Too early to be the front copy's answer: the phone never heard it.
    while (!owed.empty() && owed.front().notBefore && *owed.front().notBefore > at)
        DropLost();
    answeredHere = true;
    stalled = false;
    if (owed.empty()) {
        lastAnswer = at;
        return false;  // nothing owed: an answer nobody asked for decides nothing older
    }
    const Copy front = owed.front();
    if (front.reading)
        readings[*front.reading].took = front.readingIfHeard;  // the copy was heard after all
    const bool sure = owed.size() == 1;
    const std::optional<Clock::time_point> previous = lastAnswer;
    // The phone took this copy up once it had answered the one before.
    const auto StartOf = [&previous](const Copy& copy) {
        return previous ? std::max(copy.sent, *previous) : copy.sent;
    };
    const Clock::duration took = at - StartOf(front);
    lastTook = took;
    // After an older command's answer, an unclear reading may span a wait
    // of the engine's own (the older answer was this command's): it would
    // teach the ledger its own time-outs.
    std::optional<std::size_t> reading;
    if (learning && (sure || !olderRead)) {
        readings.push_back({took, sure});
        reading = readings.size() - 1;
    }
    Pop(at);

    // More copies of the same command owed, and the answer right after the
    // latest of them: either a copy was lost, or the phone now works on the
    // next one, which takes it about as long again.
    const auto same =
        std::find_if(owed.begin(), owed.end(), [&front](const Copy& copy) { return copy.command != front.command; });
    if (learning && arrivedWhileReading && same != owed.begin()) {
        const Clock::time_point latest = std::prev(same)->sent;
        const milliseconds quick = std::max(kShortestWait, OneAndAHalf(Slowest(true).value_or(Clock::duration{})));
        if (at - latest <= quick) {
            int place = 0;
            for (auto copy = owed.begin(); copy != same; ++copy) {
                copy->notBefore = at + took * 2 / 3;
                copy->notAfter = at + took * 3 / 2 * ++place;
                if (reading) {
                    copy->reading = reading;
                    copy->readingIfHeard = took;
                    copy->readingIfLost = at - StartOf(*copy);
                }
            }
            // Until the copy left owed is heard from, the phone most likely missed one.
            if (reading)
                readings[*reading].took = owed.front().readingIfLost;
        }
    }

    if (front.command == command)
        return false;
    olderRead = true;
    // Had it been this command's own answer (to its latest copy, the earlier
    // ones lost), the phone would have taken this long.
    olderAnswerLag.reset();
    if (!owed.empty() && owed.back().command == command)
        olderAnswerLag = at - owed.back().sent;
    return true;
}

void AnswerLedger::Dropped(std::size_t count, Clock::time_point at) {
    if (count == 0)
        return;
    answeredHere = true;
    stalled = false;
    for (; count > 0 && !owed.empty(); --count) {
        if (owed.front().reading)
            readings[*owed.front().reading].took = owed.front().readingIfHeard;
        Pop(at);
    }
}

void AnswerLedger::Unheard() {
    if (!owed.empty() && owed.back().command == command)
        owed.pop_back();
}

void AnswerLedger::Quiet(Clock::time_point at) {
    while (!owed.empty() && owed.front().notAfter && *owed.front().notAfter <= at)
        DropLost();
}

void AnswerLedger::Stalled() {
    stalled = true;
    owed.clear();
}

void AnswerLedger::Forget() {
    owed.clear();
    lastAnswer.reset();
    answeredHere = false;
    stalled = false;
}

void AnswerLedger::Pop(Clock::time_point at) {
    owed.pop_front();
    lastAnswer = at;
}

void AnswerLedger::DropLost() {
    owed.pop_front();  // its reading already counts the copy as lost
}

std::optional<AnswerLedger::Clock::duration> AnswerLedger::Slowest(bool sureOnly) const {
    std::optional<Clock::duration> slowest;
    for (const Reading& reading : readings)
        if (reading.sure || !sureOnly)
            slowest = std::max(slowest.value_or(reading.took), reading.took);
    return slowest;
}

milliseconds AnswerLedger::AnswerWait(milliseconds readTimeout, bool lastCopySent) const {
    if (!learning)
        return readTimeout;
    const auto slowest = Slowest(false);
    const milliseconds one =
        slowest ? std::max(readTimeout, std::min(OneAndAHalf(*slowest), kLongestWait)) : readTimeout;
    return lastCopySent ? one * static_cast<int>(std::max<std::size_t>(OwnOwed(), 1)) : one;
}

milliseconds AnswerLedger::WaitAfterOlderAnswer(milliseconds readTimeout) const {
    if (!learning)
        return readTimeout;
    // Without a sure reading, the older answer's own timing is the guess.
    const auto known = Slowest(true) ? Slowest(true) : olderAnswerLag;
    if (!known)
        return AnswerWait(readTimeout);
    return std::clamp(OneAndAHalf(*known), kShortestWait, AnswerWait(readTimeout));
}

milliseconds AnswerLedger::UntilOlderCopiesShown(Clock::time_point now) const {
    Clock::duration until{};
    for (const Copy& copy : owed)
        if (copy.command != command && copy.notAfter)
            until = std::max(until, *copy.notAfter - now);
    return std::min(std::chrono::ceil<milliseconds>(until), kLongestWait);
}

milliseconds AnswerLedger::SettleWait(Clock::time_point now) const {
    if (!owed.empty() && owed.front().notAfter)
        return std::max(std::chrono::ceil<milliseconds>(*owed.front().notAfter - now), milliseconds{0});
    const Clock::duration longest = std::max(Slowest(false).value_or(Clock::duration{}), lastTook);
    return std::min(std::max(OneAndAHalf(longest), milliseconds{1000}), PatientWait(now));
}

milliseconds AnswerLedger::PatientWait(Clock::time_point now) const {
    if (owed.empty())
        return kLongestWait;
    if (owed.front().notAfter)  // a copy that may be lost is shown so sooner
        return std::max(std::chrono::ceil<milliseconds>(*owed.front().notAfter - now), milliseconds{0});
    // Whichever copy the phone heard first, it took it up by the latest
    // copy's sending or the last answer, whichever came later.
    const Clock::time_point start = lastAnswer ? std::max(owed.back().sent, *lastAnswer) : owed.back().sent;
    const auto left = std::chrono::ceil<milliseconds>(start + kLongestWait - now);
    return std::max(left, milliseconds{0});
}
