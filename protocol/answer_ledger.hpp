// AnswerLedger: which answers the phone still owes, whose they are, and how
// long to wait for them. No port, no clock of its own: the engine tells it
// what it sent and read, and when.
//
// How it works: every copy of a command that reached the line may have been
// heard, so it owes one final result; the phone answers strictly in order.
// The ledger keeps the owed copies, oldest first, across transactions. A
// transaction that starts while answers are still owed reads those first:
// the first Owed() answers it reads are the earlier commands' (Answered()
// says so), and only the answers after them are its own. A copy lost on the
// line leaves one answer owed that never comes; the ledger then takes one of
// the next command's answers for an older one, which costs that command a
// repeat, never the truth: an answer is only ever taken as a command's own
// when every copy sent before that command has been answered or outnumbered.
// Final results read and thrown away (the vendor's scan, a drain) are
// counted too; results lost in a purge are not, which again errs toward a
// repeat. Only a change of line speed forgets what is owed: an answer sent at
// the old speed cannot be read as one at the new.
//
// Waits, all in one place: a learning transaction (the logo packets) times
// each answer, the time the phone spent on a copy being from the later of
// its sending and the previous answer (the phone works on one command at a
// time). When it is unclear which copy an answer belongs to, the longer
// reading is kept as a bound, as a retransmission timer backs off (but not
// after an older command's answer, when the reading may span the engine's
// own wait); readings with exactly one copy owed are sure. A command then waits for an answer
// max(read time-out, 1.5 x the slowest time seen), at most kLongestWait, so a
// slow phone is waited for and a prompt one pays nothing. Right after an
// older command's answer, the own answer is expected within 1.5 x the slowest
// sure time (while nothing is sure, 1.5 x the time from this command's copy
// to that older answer; kShortestWait at least):
// when it does not come, the answer just taken for an older one was most
// likely this command's, and a quick repeat is cheaper than a long wait.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

class AnswerLedger {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLongestWait{10000};
    static constexpr std::chrono::milliseconds kShortestWait{50};

    // A command starts: the answers owed now are older ones'. Learning
    // transactions time their answers and wait as the phone has shown.
    void Begin(bool learn);
    // A copy of the command was written.
    void Sent(Clock::time_point at);
    // A final result was read. True when it belongs to an earlier command.
    bool Answered(Clock::time_point at);
    // Final results read and discarded outside an answer read.
    void Dropped(std::size_t count, Clock::time_point at);
    // The line speed changed: nothing sent before can still be answered.
    void Forget();

    std::size_t Owed() const { return owed.size(); }
    // Copies of this command whose answer has not been read yet.
    std::size_t OwnOwed() const { return owed.size() - olderOwed; }

    // How long to wait for the next answer of a command with this read
    // time-out. Once the last copy has gone, a learning command waits that
    // long for each of its copies still owed: the phone works through them
    // one by one.
    std::chrono::milliseconds AnswerWait(std::chrono::milliseconds readTimeout, bool lastCopySent = false) const;
    // The same, right after an older command's answer was read.
    std::chrono::milliseconds WaitAfterOlderAnswer(std::chrono::milliseconds readTimeout) const;

private:
    void Pop(Clock::time_point at);

    std::deque<Clock::time_point> owed;  // when each owed copy was sent, oldest first
    std::size_t olderOwed = 0;
    bool olderRead = false;  // this command has read an older one's answer
    // From this command's oldest unanswered copy to that older answer.
    std::optional<Clock::duration> olderAnswerLag;
    bool learning = false;
    std::optional<Clock::time_point> lastAnswer;
    std::optional<Clock::duration> slowest;      // any reading, the longer one where unclear
    std::optional<Clock::duration> slowestSure;  // readings with one copy owed
};
