// cProtocol and cATProtocol: command/answer transactions with the phone in
// the AT command set.
//
// How it works: cProtocol is the abstract phone protocol on a cPort it does
// not own. cATProtocol writes a cIOFrame's command (CR LF appended), reads
// the echo back while the phone echoes, then reads the answer one byte per
// Read: it opens with CR LF, every line ends in CR (then LF), and it ends
// with one of the eight result codes, of which only "OK" succeeds. Whatever
// comes before the opening CR LF (an echo the phone sends although ATE0 was
// answered, noise) is passed over, and an echo of the command is noted. RING
// and +CMTI lines are skipped; information lines are collected and tested
// against the record's expectedAnswer. Transact paces the phone with fixed
// pauses and retries up to the record's attempts. Every copy sent owes an
// answer, also to the commands after it: an AnswerLedger carries what is owed
// from one command to the next, so an answer is only ever taken for the
// command it belongs to, and times the phone so that a slow one is waited
// for: after a command's last copy, a phone that has answered before is
// given up to AnswerLedger::kLongestWait for each answer it owes. Before the
// port goes, the destructor's "ATZ" and every answer still owed are read, for
// as long as the phone keeps answering. A read that fails for another reason
// than time (a hang-up, a cancel) ends every wait at once. Everything blocks
// the calling thread. Every loop that reads "until the phone stops" is
// bounded (kDrainTimeLimit, kAnswerTimeLimit, the buffer sizes), so a line
// that never falls silent fails like a silent phone instead of hanging.
#pragma once

#include "protocol/answer_ledger.hpp"
#include "protocol/at_answer_parser.hpp"
#include "protocol/at_result.hpp"
#include "protocol/frame.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CancelSignal;
class cPort;
class cPortRS232;

// The speeds SearchLineSpeed tries, in order, up to the terminating 0.
inline constexpr std::int32_t LineSpeedList[11] = {
    57600, 19200, 1200, 2400, 4800, 9600, 14400, 38400, 56000, 19200, 0,
};

// Receives information text that did not contain the expected answer: the
// text (NUL-terminated as well), its length and a value that is always 0.
using UnsolicitedTextHandler = int (*)(const char* text, std::int32_t length, std::int32_t reserved);

// A record flag of the engine's own (a bit the record leaves free): the
// phone may take longer than the read time-out to answer this command. The
// engine learns how long the phone takes and waits for that before it sends
// another copy (AnswerLedger).
inline constexpr std::uint8_t iofAwaitLateAnswer = 0x10;

// How the last answer the engine read ended.
enum class AnswerOutcome { Silent, Ok, Refused, Broken };

// What the phone made of the copies of the last command sent.
struct CommandReport {
    int copies = 0;       // copies that reached the line whole
    int refusals = 0;     // of the command's own answers, those that were not OK
    std::string refusal;  // the last refusal's final line, e.g. "ERROR"
    bool echoed = false;  // a copy came back before any answer
};

// Why the last line-speed search found no phone.
enum class ConnectFault {
    None,
    SpeedNotSet,  // the port refused a speed of the list (FaultSpeed())
    Echoing,      // the phone sent the commands back but never answered OK
    Garbled,      // bytes came back, none of them an answer
    NoAnswer,     // silence at every speed
};

class cProtocol {
public:
    cProtocol() = default;
    cProtocol(const cProtocol&) = delete;
    cProtocol& operator=(const cProtocol&) = delete;
    virtual ~cProtocol() = default;

    virtual void PollUnsolicited() = 0;
    virtual bool Connect() = 0;
    virtual bool Transact(cIOFrame& frame) = 0;
    virtual bool SendFrame(const cFrame& frame) = 0;
    virtual bool IsAlive() = 0;

    void SetPort(cPort* newPort) { port = newPort; }

    UnsolicitedTextHandler unsolicitedHandler = nullptr;

protected:
    cPort* port = nullptr;  // not owned
};

class cATProtocol : public cProtocol {
public:
    // Sizes of the engine's buffers and bounds of its loops.
    static constexpr std::uint32_t kEchoBufferSize = 1024;
    static constexpr std::size_t kExpectLineSize = 256;  // one ExpectText line, its CR and LF included
    // A drain in Connect stops after this long even if the line never falls silent.
    static constexpr std::chrono::milliseconds kDrainTimeLimit{3000};
    // MatchAnswer reads nothing more once this long has passed since the
    // answer's opening CR LF, RING lines and further answers included, plus
    // the time kAnswerBytesAllowance bytes take at the line's speed, so that
    // a slow line can still bring a long answer.
    static constexpr std::chrono::milliseconds kAnswerTimeLimit{5000};
    static constexpr int kAnswerBytesAllowance = 2048;
    // Once an answer (or what comes before it) has begun, each further byte
    // is awaited at least this long, the line's own gap between bytes.
    static constexpr int kByteGapMs = 100;

    explicit cATProtocol(cPort* port);
    // Sends "ATZ" (through this class's own Transact); the port stays open.
    ~cATProtocol() override;

    void PollUnsolicited() override;
    bool Connect() override;
    bool Transact(cIOFrame& frame) override;
    bool SendFrame(const cFrame& frame) override;
    bool IsAlive() override;
    // Waits for one line holding expected; raises EMobileError when no line starts.
    virtual bool ExpectText(const cFrame& expected, int timeoutMs);
    // Reads one complete answer and tests it against expected.
    virtual bool MatchAnswer(cFrame& answer, cFrame& expected, int timeoutMs);

    bool Reset();
    bool SetEcho(bool on);
    bool SearchLineSpeed();
    bool WaitLineStart(int timeoutMs);
    bool SendLineEnd();

    // Once the signal is raised, the engine's pauses end at once (the port
    // needs the same signal for its waits). Null for none.
    void SetCancelSignal(const CancelSignal* signal) { cancel = signal; }
    // Told each line speed Connect is about to try (19200 first, then the
    // search's list), so a front end can show that a silent phone is being
    // looked for. Called on the engine's thread; must not throw.
    void SetSpeedListener(std::function<void(int baud)> listener) { speedListener = std::move(listener); }

    // How the last answer read ended, and its final result line ("ERROR",
    // "+CME ERROR: 10"; empty when none came).
    AnswerOutcome LastOutcome() const { return lastOutcome; }
    const std::string& LastFinalLine() const { return lastFinalLine; }
    // Copies written whose final result has not been read yet, this and
    // earlier commands' alike.
    std::size_t AnswersOwed() const { return ledger.Owed(); }
    const CommandReport& LastCommand() const { return report; }
    // Why the last Connect's search failed; None after a found phone.
    ConnectFault LastConnectFault() const { return connectFault; }
    int FaultSpeed() const { return faultSpeed; }

protected:
    // One byte; a read that fails for another reason than time marks the line failed.
    bool ReadByte(std::uint8_t& byte, int timeoutMs);
    // Final results read and thrown away outside an answer read still
    // settle what is owed.
    void AnswersDropped(std::string_view bytes);
    // The pacing pauses; cut short by the cancel signal.
    void Pause(int ms) const;

    bool echoOff = false;  // while false, Transact reads the command's echo back

private:
    // Reads bytes while they come, for at most kDrainTimeLimit.
    void Drain();
    // Counts the answers among the bytes waiting, then purges the port.
    bool PurgeInput();
    // Reads up to an answer's opening CR LF, passing over what comes before
    // it; first is the answer's first byte after it.
    bool FindLineStart(int timeoutMs, std::uint8_t& first);
    // Reads the answers still owed while the phone keeps answering.
    void AwaitOwedAnswers();
    // Notes a failed Read or Write whose cause was not time.
    void NoteFailure();
    // After a failed "AT" at a speed where the phone talked back.
    bool AliveOnceEchoIsOff(cPortRS232& serial);
    bool RunCommand(const char* text, std::uint32_t writeTimeout, std::uint32_t readTimeout, std::uint8_t attempts);
    bool SwallowEcho(std::uint32_t written);
    // Reads the rest of one answer after its opening CR LF.
    AtAnswerParser::Status ReadAnswer(AtAnswerParser& parser, std::uint8_t first, int timeoutMs,
                                      std::chrono::steady_clock::time_point deadline);
    std::chrono::steady_clock::duration AnswerTimeLimit() const;
    // Reads answers after a copy was sent: older commands' first, then this
    // command's own, until one of its own is OK (true), or its own answers
    // are all refusals or the phone falls silent (false). copiesLeft: how
    // many more copies the transaction may send; every older answer read
    // grants one more (attempts), since it may have been this command's.
    bool AwaitOwnAnswer(cIOFrame& frame, int copiesLeft, int& attempts);
    AnswerOutcome lastOutcome = AnswerOutcome::Silent;
    std::string lastFinalLine;
    AnswerLedger ledger;
    bool lastAnswerOlder = false;  // the last answer read was an earlier command's
    CommandReport report;
    std::string command;       // the command being sent, without its line end: its echo is known
    bool copyEchoed = false;   // the copy last sent has come back as an echo
    bool phoneEchoes = false;  // the last command answered (not ATZ, ATE0, ATE1) came back first
    bool lineFailed = false;   // the port failed for another reason than time: nothing more will come
    const CancelSignal* cancel = nullptr;
    std::function<void(int)> speedListener;
    ConnectFault connectFault = ConnectFault::None;
    int faultSpeed = 0;
    bool heardBytes = false;  // during a connect: bytes that opened no answer
    bool heardEcho = false;   // ... and among them the phone's echo of "AT"
};
