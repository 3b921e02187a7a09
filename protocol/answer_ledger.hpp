// AnswerLedger: which answers the phone still owes, whose they are, and how
// long to wait for them. No port, no clock of its own: the engine tells it
// what it sent and read, and when.
//
// How it works: every copy of a command that reached the line may have been
// heard, so it owes one final result; the phone works on one command at a
// time and answers strictly in order. The ledger keeps the owed copies,
// oldest first, across transactions. A transaction that starts while answers
// are still owed reads those first: the first Owed() answers it reads are the
// earlier commands' (Answered() says so), and only the answers after them are
// its own. So an answer is only ever taken as a command's own when every copy
// sent before that command has been answered or shown lost.
//
// A copy lost on the line leaves an answer owed that never comes. A lost copy
// is shown by time: when a learning command's answer comes right after its
// latest copy (and not before it: nothing was waiting when the engine began to
// read) while an earlier copy of it is still owed, the phone either missed a
// copy or is working on the next one, and a copy it works on takes it
// between two-thirds and one and a half times the time it has just taken.
// An answer read before that window, or a line found without an answer once
// it has closed (Quiet()), shows that the copy was never heard; until it has
// closed, the next command sends no repeat of its own, which could be taken
// for that copy. A packet that a phone known to echo did not send back while
// nothing else was owed (Unheard()) was lost too. A phone that answers
// nothing for kLongestWait (Stalled()) has heard none of the copies still
// owed. Where nothing shows a copy lost, it stays owed, and taking one of the
// next command's answers for it costs that command a repeat, never the
// truth. Final results read and thrown away (the vendor's scan, a drain) are
// counted too. Only a change of line speed forgets what is owed: an answer
// sent at the old speed cannot be read as one at the new.
//
// Waits, all in one place: a learning transaction (the logo packets) times
// each answer, the time the phone spent on a copy being from the later of
// its sending and the previous answer. When it is unclear which copy an
// answer belongs to, the longer reading is kept as a bound, as a
// retransmission timer backs off (but not after an older command's answer,
// when the reading may span the engine's own wait), unless the answer came
// right after the latest copy: then the shorter one counts until the copy
// left owed is answered. Readings with exactly one copy owed are sure. A
// command waits max(read time-out, 1.5 x the slowest time seen), at most
// kLongestWait, before it sends another copy, so a slow phone is waited for
// and a prompt one pays nothing. Right after an older command's answer, the
// own answer is expected within 1.5 x the slowest sure time (while nothing is
// sure, 1.5 x the time from this command's latest copy to that older answer;
// kShortestWait at least): when it does not come, the answer just taken for an
// older one was most likely this command's, and a quick repeat is cheaper than
// a long wait (but while older copies are still owed, the phone is given the
// usual wait for each of them). Once a command's last copy has gone, a phone
// that has answered on this line speed is given kLongestWait for each answer
// it still owes, counted from the later of the last answer and the latest
// copy: whichever copy it heard first, it had taken it up by then, so only a
// phone silent that long has stopped answering, and heard none of them. A
// phone that let such a wait run out, or that has not answered yet, gets the
// short waits again. When nothing more is to be sent, the answers still owed
// are awaited as long as the phone has ever taken (SettleWait()).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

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
    // arrivedWhileReading: nothing was waiting when the read began, so the
    // answer came after every copy already sent.
    bool Answered(Clock::time_point at, bool arrivedWhileReading = true);
    // Final results read and discarded outside an answer read.
    void Dropped(std::size_t count, Clock::time_point at);
    // The line speed changed: nothing sent before can still be answered.
    void Forget();
    // The copy just sent never reached the phone (it did not come back as
    // an echo): it owes nothing.
    void Unheard();
    // A read that ended without an answer at this time: nothing came before.
    void Quiet(Clock::time_point at);
    // A wait of kLongestWait for an owed answer ran out in silence: nothing
    // still owed was heard.
    void Stalled();

    std::size_t Owed() const { return owed.size(); }
    // Copies of this command whose answer has not been read yet.
    std::size_t OwnOwed() const;
    // Whether the phone has answered on this line speed and not stalled since.
    bool Patient() const { return answeredHere && !stalled; }

    // How long to wait for the next answer of a command with this read
    // time-out before another copy may go. Once the last copy has gone, a
    // learning command waits that long for each of its copies still owed:
    // the phone works through them one by one.
    std::chrono::milliseconds AnswerWait(std::chrono::milliseconds readTimeout, bool lastCopySent = false) const;
    // The same, right after an older command's answer was read.
    std::chrono::milliseconds WaitAfterOlderAnswer(std::chrono::milliseconds readTimeout) const;
    // How long a patient wait for the next answer owed may still last at
    // `now`: kLongestWait from the later of the last answer and the latest
    // copy, or until the next copy owed is shown lost, when it may be.
    std::chrono::milliseconds PatientWait(Clock::time_point now) const;
    // Until an older command's copy that may be lost is shown heard or lost.
    std::chrono::milliseconds UntilOlderCopiesShown(Clock::time_point now) const;
    // How long to wait for the next answer owed once nothing more is sent:
    // until a copy that may be lost is shown so, else as long as the phone
    // has taken at most (at least a second), within the patient wait.
    std::chrono::milliseconds SettleWait(Clock::time_point now) const;

private:
    struct Copy {
        Clock::time_point sent;
        std::uint64_t command = 0;
        // Before this, an answer is not this copy's: it would take the phone
        // longer. Set on a repeat whose earlier copy was just answered.
        std::optional<Clock::time_point> notBefore;
        std::optional<Clock::time_point> notAfter;
        // The reading that assumed this copy heard, and its value had the
        // answer been this copy's instead (the copy before it lost).
        std::optional<std::size_t> reading;
        Clock::duration readingIfLost{};
        Clock::duration readingIfHeard{};
    };
    struct Reading {
        Clock::duration took;
        bool sure;
    };

    void Pop(Clock::time_point at);
    // The front copy was never heard: it owes nothing.
    void DropLost();
    std::optional<Clock::duration> Slowest(bool sureOnly) const;

    std::deque<Copy> owed;  // oldest first
    std::uint64_t command = 0;
    bool olderRead = false;  // this command has read an older one's answer
    // From this command's latest copy to that older answer.
    std::optional<Clock::duration> olderAnswerLag;
    bool learning = false;
    bool answeredHere = false;  // a final result came since the last Forget
    bool stalled = false;
    std::optional<Clock::time_point> lastAnswer;
    Clock::duration lastTook{};  // what the last answer took the phone, any command's
    std::vector<Reading> readings;
};
