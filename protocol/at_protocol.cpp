#include "protocol/at_protocol.hpp"

#include "protocol/mobile_error.hpp"
#include "system/cancel_signal.hpp"
#include "port/port.hpp"
#include "port/port_rs232.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kCR = 0x0D;
constexpr std::uint8_t kLF = 0x0A;
constexpr std::uint8_t kLineEnd[2] = {kCR, kLF};

constexpr const char* kNoAnswerText = "Mobile phone does not answer.";
constexpr const char* kUndefinedErrorText = "Undefined error occurred in protocol level.";
// An expectation no answer contains: every information text goes to the handler.
constexpr const char* kPollExpectation = "WHAT EVER BUT NOT THIS TEXT";

int ClampTimeout(std::uint32_t ms) {
    return static_cast<int>(std::min<std::uint32_t>(ms, INT_MAX));
}

void CallBack(cIOFrame& frame, IOFrameFlags when) {
    if ((frame.flags & when) != 0 && frame.callback != nullptr)
        frame.callback(&frame);
}

// "ATZ", "ATE0" and "ATE1" change whether the phone echoes.
bool SwitchesEcho(std::string_view command) {
    const auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    return command.size() >= 3 && upper(command[0]) == 'A' && upper(command[1]) == 'T' &&
           (upper(command[2]) == 'Z' || upper(command[2]) == 'E');
}

// The failure report of an attempt that already ended in an error: the error
// is recorded, so a callback that raises again cannot change the outcome.
void CallBackOnFailureQuietly(cIOFrame& frame) {
    try {
        CallBack(frame, iofOnFailure);
    } catch (...) {
    }
}

}  // namespace

void cATProtocol::Pause(int ms) const {
    if (cancel != nullptr)
        cancel->Sleep(std::chrono::milliseconds(ms));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

cATProtocol::cATProtocol(cPort* port) {
    SetPort(port);
}

cATProtocol::~cATProtocol() {
    // Being destroyed, the object is a plain cATProtocol: this Transact runs.
    Reset();
    // The phone may still be working on what it heard (a packet's repeat,
    // the reset): the port is not let go before its answers are in.
    AwaitOwedAnswers();
    port = nullptr;
}

bool cATProtocol::ReadByte(std::uint8_t& byte, int timeoutMs) {
    std::uint32_t got = 0;
    if (port == nullptr)
        return false;
    if (port->Read(&byte, 1, got, timeoutMs))
        return true;
    NoteFailure();
    return false;
}

void cATProtocol::NoteFailure() {
    // A read running out of time records nothing, a write ETIMEDOUT; a
    // hang-up, a cancel or a closed port records why, and then no answer can
    // come any more.
    const auto* serial = dynamic_cast<const cPortRS232*>(port);
    int code = 0;
    std::string text;
    if (serial != nullptr)
        serial->LastError(code, text);
    lineFailed = lineFailed || (code != 0 && code != ETIMEDOUT);
}

bool cATProtocol::WaitLineStart(int timeoutMs) {
    if (port == nullptr)
        return false;
    std::uint8_t start[2] = {};
    std::uint32_t got = 0;
    const bool read = port->Read(start, 2, got, timeoutMs);
    if (!read)
        NoteFailure();
    const bool opened = read && start[0] == kCR && start[1] == kLF;
    if (!opened && got > 0) {
        // Noted for the diagnosis of a connect that finds no phone.
        heardBytes = true;
        heardEcho = heardEcho || (got == 2 && start[0] == 'A' && start[1] == 'T');
    }
    return opened;
}

bool cATProtocol::SendLineEnd() {
    std::uint32_t written = 0;
    return port != nullptr && port->Write(kLineEnd, 2, written, 50);
}

bool cATProtocol::RunCommand(const char* text, std::uint32_t writeTimeout, std::uint32_t readTimeout,
                             std::uint8_t attempts) {
    cIOFrame frame;
    frame.command.SetText(text);
    frame.writeTimeout = writeTimeout;
    frame.readTimeout = readTimeout;
    frame.attempts = attempts;
    return Transact(frame);
}

bool cATProtocol::Reset() {
    if (port == nullptr)
        return false;
    PurgeInput();
    echoOff = true;
    return RunCommand("ATZ", 500, 0, 2);
}

bool cATProtocol::SetEcho(bool on) {
    if (port == nullptr)
        return false;
    // Set first, so the echo of "ATE0" itself is not awaited.
    echoOff = !on;
    return RunCommand(on ? "ATE1" : "ATE0", 1000, 1000, 3);
}

bool cATProtocol::IsAlive() {
    if (port == nullptr)
        return false;
    return RunCommand("AT", 500, 500, 2);
}

void cATProtocol::Drain() {
    const auto deadline = Clock::now() + kDrainTimeLimit;
    std::string drained;
    std::uint8_t byte = 0;
    while (Clock::now() < deadline && ReadByte(byte, 1000))
        drained.push_back(static_cast<char>(byte));
    AnswersDropped(drained);
}

void cATProtocol::AnswersDropped(std::string_view bytes) {
    ledger.Dropped(CountFinalResults(bytes), Clock::now());
}

bool cATProtocol::PurgeInput() {
    // Answers already waiting still answer what was sent.
    if (auto* const serial = dynamic_cast<cPortRS232*>(port)) {
        if (const int waiting = std::min(serial->InQueueCount(), kAnswerBytesAllowance); waiting > 0) {
            std::string bytes(static_cast<std::size_t>(waiting), '\0');
            std::uint32_t got = 0;
            serial->Read(bytes.data(), waiting, got, 50);
            bytes.resize(std::min<std::size_t>(got, bytes.size()));
            AnswersDropped(bytes);
        }
    }
    return port->Purge();
}

void cATProtocol::AwaitOwedAnswers() {
    if (port == nullptr)
        return;
    while (ledger.Owed() > 0 && ledger.Patient() && !lineFailed) {
        cFrame answer;
        cFrame expected;
        const std::size_t owed = ledger.Owed();
        lastOutcome = AnswerOutcome::Silent;
        MatchAnswer(answer, expected,
                    ClampTimeout(static_cast<std::uint32_t>(ledger.SettleWait(Clock::now()).count())));
        if (lastOutcome == AnswerOutcome::Ok || lastOutcome == AnswerOutcome::Refused)
            continue;
        if (lastOutcome == AnswerOutcome::Broken)
            return;
        ledger.Quiet(Clock::now());
        // Silence beyond what the phone ever took: it is done, or its answer
        // is not worth holding the port for.
        if (ledger.Owed() == owed)
            return;
    }
}

bool cATProtocol::Connect() {
    connectFault = ConnectFault::None;
    heardBytes = false;
    heardEcho = false;
    if (port == nullptr)
        return false;
    if (speedListener)
        speedListener(19200);
    if (!port->SetProfile(Phone19200))
        return false;
    ledger.Forget();
    Reset();
    Drain();
    SetEcho(false);
    Drain();
    if (IsAlive())
        return PurgeInput();
    return SearchLineSpeed();
}

bool cATProtocol::SearchLineSpeed() {
    auto* const serial = dynamic_cast<cPortRS232*>(port);
    if (serial == nullptr)
        return false;
    for (const std::int32_t speed : LineSpeedList) {
        if (speed == 0)
            break;
        if (speedListener)
            speedListener(speed);
        if (!serial->SetBaudRate(speed)) {
            connectFault = ConnectFault::SpeedNotSet;
            faultSpeed = speed;
            return false;
        }
        ledger.Forget();  // what was sent at the old speed is never read as an answer
        Reset();
        if (IsAlive() || AliveOnceEchoIsOff(*serial)) {
            SetEcho(false);
            connectFault = ConnectFault::None;
            return true;
        }
        heardBytes = heardBytes || serial->InQueueCount() > 0;
    }
    connectFault = heardEcho ? ConnectFault::Echoing : heardBytes ? ConnectFault::Garbled : ConnectFault::NoAnswer;
    return false;
}

bool cATProtocol::AliveOnceEchoIsOff(cPortRS232& serial) {
    // A phone whose reset turns its echo back on answers "AT" with the echo
    // first, which the answer matcher refuses. Bytes left waiting show that
    // it heard us at this speed: switch its echo off and ask again. A line
    // that stays silent costs nothing more.
    if (serial.InQueueCount() == 0)
        return false;
    SetEcho(false);
    return IsAlive();
}

bool cATProtocol::SwallowEcho(std::uint32_t written) {
    // The phone echoes the command up to its CR; the LF comes back as the
    // answer's opening CR LF.
    const std::uint32_t echoLength = written - 1;
    if (echoLength > kEchoBufferSize)
        return false;
    std::array<std::uint8_t, kEchoBufferSize> scratch;
    std::uint32_t got = 0;
    if (port->Read(scratch.data(), static_cast<int>(echoLength), got, 500))
        return true;
    Pause(1000);
    got = std::min(got, echoLength);
    std::uint32_t rest = 0;
    return port->Read(scratch.data() + got, static_cast<int>(echoLength - got), rest, 3000);
}

bool cATProtocol::Transact(cIOFrame& frame) {
    if (port == nullptr)
        return false;
    bool result = false;
    bool done = false;
    int counter = 0;  // wider than a byte: a raise after a match cannot wrap it back to 0
    int attempts = frame.attempts;
    report = {};
    ledger.Begin((frame.flags & iofAwaitLateAnswer) != 0);
    while (!done && attempts > counter) {
        try {
            Pause(50);
            result = true;
            frame.status = iosSending;
            CallBack(frame, iofBeforeSend);
            if (frame.command.LastByte() != kLF)
                frame.command.Append(kLineEnd, 2);
            std::uint32_t written = 0;
            const bool sent = port->Write(frame.command.Data(), static_cast<int>(frame.command.Length()), written,
                                          ClampTimeout(frame.writeTimeout));
            // A command that reached the line whole may have been heard, and then owes an answer.
            if (written == frame.command.Length()) {
                ledger.Sent(Clock::now());
                ++report.copies;
            }
            if (!sent) {
                NoteFailure();
                ++counter;
                result = false;
                frame.status = iosFailed;
                CallBack(frame, iofOnFailure);
                continue;
            }
            CallBack(frame, iofAfterSend);
            frame.status = iosSent;
            if (!echoOff && written > 2 && !SwallowEcho(written)) {
                port->Purge();
                ++counter;
                result = false;
                continue;
            }
            command.assign(FrameView(frame.command));
            while (!command.empty() && (command.back() == '\n' || command.back() == '\r'))
                command.pop_back();
            copyEchoed = false;
            if (AwaitOwnAnswer(frame, attempts - counter - 1, attempts)) {
                done = true;
                CallBack(frame, iofOnSuccess);
            } else {
                ++counter;
                result = false;
                CallBack(frame, iofOnFailure);
            }
        } catch (const EMobileError& error) {
            ++counter;
            result = false;
            frame.status = iosFailed;
            frame.errorText.AssignText(error.Message());
            CallBackOnFailureQuietly(frame);
        } catch (...) {
            frame.status = iosFailed;
            frame.errorText.AssignText(kUndefinedErrorText);
            CallBackOnFailureQuietly(frame);
            return false;
        }
    }
    // Whether the phone echoes: known from a command that does not switch the
    // echo, once the phone has answered it.
    if (report.copies > 0 && ledger.OwnOwed() < static_cast<std::size_t>(report.copies) && !SwitchesEcho(command))
        phoneEchoes = report.echoed;
    if ((frame.flags & iofDeleteWhenDone) != 0)
        delete &frame;
    Pause(100);
    return result;
}

bool cATProtocol::AwaitOwnAnswer(cIOFrame& frame, int copiesLeft, int& attempts) {
    const std::chrono::milliseconds readTimeout(ClampTimeout(frame.readTimeout));
    std::optional<std::string> ownRefusal;
    bool afterOlder = false;
    for (;;) {
        // After the last copy, a phone that has answered before is given
        // its time for each answer it owes: only a phone silent that long
        // has stopped answering.
        const bool patient = copiesLeft == 0 && !afterOlder && ledger.Patient();
        // Right after an older answer, this command's is due soon, unless
        // the phone still owes older ones: it works through them first.
        const bool olderOwed = ledger.Owed() > ledger.OwnOwed();
        auto wait = afterOlder && !olderOwed ? ledger.WaitAfterOlderAnswer(readTimeout)
                                             : ledger.AnswerWait(readTimeout, copiesLeft == 0 && !patient);
        if (patient)
            wait = std::max(wait, ledger.PatientWait(Clock::now()));
        // No repeat while an older copy may still be answered: the repeat's
        // answer could be taken for that copy's.
        if (copiesLeft > 0)
            wait = std::max(wait, ledger.UntilOlderCopiesShown(Clock::now()));
        // Cleared first: a matcher that reads no AT answer (the vendor's markers) sets neither.
        lastOutcome = AnswerOutcome::Silent;
        lastAnswerOlder = false;
        const bool matched = MatchAnswer(frame.answer, frame.expectedAnswer, ClampTimeout(wait.count()));
        const bool answered = lastOutcome == AnswerOutcome::Ok || lastOutcome == AnswerOutcome::Refused;
        afterOlder = answered && lastAnswerOlder;
        if (afterOlder) {
            // The answer taken for an older command's may have been this
            // one's, when a copy before it was lost: one more copy makes up for it.
            ++attempts;
            ++copiesLeft;
            continue;
        }
        if (matched)
            return true;
        if (lastOutcome == AnswerOutcome::Refused) {
            ownRefusal = lastFinalLine;
            ++report.refusals;
            report.refusal = lastFinalLine;
            frame.errorText.AssignText(lastFinalLine.c_str());
            if (ledger.OwnOwed() > 0)
                continue;  // a later copy of this command may still be taken
        }
        if (lastOutcome == AnswerOutcome::Silent && !lineFailed) {
            // A phone that echoes every command it hears, idle when this
            // packet went, would have sent it back within the read time-out:
            // the line lost it.
            if (copiesLeft > 0 && !afterOlder && phoneEchoes && ledger.Owed() == 1 && !copyEchoed &&
                (frame.flags & iofAwaitLateAnswer) != 0)
                ledger.Unheard();
            const std::size_t owed = ledger.Owed();
            ledger.Quiet(Clock::now());
            if (patient && ledger.Owed() == owed)
                ledger.Stalled();
            else if (patient && ledger.OwnOwed() > 0)
                continue;  // a copy that may have been lost was: wait on for this command's
        }
        if (ownRefusal && !answered) {
            // Silence after a refusal: the refusal is what the phone said.
            lastOutcome = AnswerOutcome::Refused;
            lastFinalLine = *ownRefusal;
        }
        return false;
    }
}

Clock::duration cATProtocol::AnswerTimeLimit() const {
    const auto* serial = dynamic_cast<const cPortRS232*>(port);
    const int baud = serial != nullptr ? serial->LineSpeed() : 0;
    if (baud <= 0)
        return kAnswerTimeLimit;
    // Ten bits a byte on the line: start, eight data bits, stop.
    return kAnswerTimeLimit + std::chrono::microseconds(std::int64_t{kAnswerBytesAllowance} * 10'000'000 / baud);
}

// What is read of an answer once it has begun waits at least the line's gap
// between two bytes: a phone may send its answer in pieces.
AtAnswerParser::Status cATProtocol::ReadAnswer(AtAnswerParser& parser, std::uint8_t first, int timeoutMs,
                                               Clock::time_point deadline) {
    auto status = parser.Feed(first);
    while (status == AtAnswerParser::Status::NeedMore) {
        std::uint8_t byte = 0;
        status = Clock::now() < deadline && ReadByte(byte, std::max(timeoutMs, kByteGapMs)) ? parser.Feed(byte)
                                                                                            : parser.Cut();
    }
    return status;
}

bool cATProtocol::FindLineStart(int timeoutMs, std::uint8_t& first) {
    // An answer opens with CR LF and a byte that starts its first line.
    // Before it may come the command's echo up to its CR (a phone that
    // echoes although "ATE0" was answered OK, or whose reset turned the echo
    // back on) or noise after an answer: passed over. A CR LF that ends what
    // came before is followed by the answer's own CR LF, never by a line.
    std::string skipped;
    bool lineEnd = false;  // the last two bytes were CR LF
    std::uint8_t previous = 0;
    std::uint8_t byte = 0;
    bool found = false;
    bool noise = false;
    // Once bytes come, the rest is not cut short by a zero time-out ("ATZ").
    // Noise from a phone that has not answered on this line speed most
    // likely means a wrong speed, where no answer will come: only what
    // follows it at once is read.
    const auto nextWait = [&] { return noise && !ledger.Patient() ? kByteGapMs : std::max(timeoutMs, kByteGapMs); };
    for (int wait = timeoutMs; skipped.size() < 2 * kEchoBufferSize && ReadByte(byte, wait); wait = nextWait()) {
        if (lineEnd && byte != kCR && byte != kLF) {
            first = byte;
            found = true;
            skipped.resize(skipped.size() - 2);
            break;
        }
        lineEnd = previous == kCR && byte == kLF;
        previous = byte;
        skipped.push_back(static_cast<char>(byte));
        noise = noise || (byte != kCR && byte != kLF && (byte < 0x20 || byte >= 0x7F));
    }
    if (!skipped.empty()) {
        // Noted for the diagnosis of a connect that finds no phone.
        heardBytes = true;
        heardEcho = heardEcho || skipped.starts_with("AT") || skipped.starts_with("at");
        const bool echo = !command.empty() && skipped.find(command) != std::string::npos;
        report.echoed = report.echoed || echo;
        copyEchoed = copyEchoed || echo;
    }
    return found;
}

bool cATProtocol::MatchAnswer(cFrame& answer, cFrame& expected, int timeoutMs) {
    lastFinalLine.clear();
    lastOutcome = AnswerOutcome::Silent;
    // An answer already waiting may have come before the last copy went.
    auto* const serial = dynamic_cast<cPortRS232*>(port);
    bool arrivedWhileReading = serial != nullptr && serial->InQueueCount() == 0;
    std::uint8_t first = 0;
    if (!FindLineStart(timeoutMs, first))
        return false;
    const auto deadline = Clock::now() + AnswerTimeLimit();
    // Text that lacks the expectation goes to the handler and the next answer
    // is read the same way; a loop rather than a call of the virtual slot,
    // which in the vendor variant would hand the same arguments straight back.
    for (;;) {
        AtAnswerParser parser;
        const auto status = ReadAnswer(parser, first, timeoutMs, deadline);
        answer.Clear();
        if (status == AtAnswerParser::Status::Broken) {
            lastOutcome = AnswerOutcome::Broken;
            return false;
        }
        const AtAnswer& got = parser.Answer();
        lastAnswerOlder = ledger.Answered(Clock::now(), arrivedWhileReading);
        arrivedWhileReading = false;
        lastFinalLine = got.finalLine;
        if (!got.Ok()) {
            lastOutcome = AnswerOutcome::Refused;
            return false;
        }
        lastOutcome = AnswerOutcome::Ok;
        const std::string_view wanted = FrameView(expected);
        if (wanted.empty() || got.text.empty())
            return true;
        if (wanted.front() == '?' || got.text.find(wanted) != std::string::npos) {
            answer.Set(got.text.data(), static_cast<std::uint32_t>(got.text.size()));
            return true;
        }
        if (unsolicitedHandler != nullptr)
            unsolicitedHandler(got.text.c_str(), static_cast<std::int32_t>(got.text.size()), 0);
        if (Clock::now() >= deadline || !FindLineStart(timeoutMs, first)) {
            lastOutcome = AnswerOutcome::Silent;
            return false;
        }
    }
}

void cATProtocol::PollUnsolicited() {
    cFrame answer;
    cFrame expected;
    expected.SetText(kPollExpectation);
    MatchAnswer(answer, expected, 50);
}

bool cATProtocol::SendFrame(const cFrame& frame) {
    if (port == nullptr)
        return false;
    bool result = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            result = true;
            std::uint32_t written = 0;
            if (port->Write(frame.Data(), static_cast<int>(frame.Length()), written, 1000)) {
                SendLineEnd();
                return true;
            }
            result = false;
        } catch (const EMobileError&) {
            result = false;
        } catch (...) {
            return false;
        }
    }
    return result;
}

bool cATProtocol::ExpectText(const cFrame& expected, int timeoutMs) {
    if (expected.Length() == 0)
        return true;
    if (port == nullptr)
        return false;  // no port is no phone to blame
    if (!WaitLineStart(timeoutMs))
        throw EMobileError(kNoAnswerText, 0);
    // Bytes up to an LF or a failed read; the line must end in CR.
    std::string line;
    std::uint8_t byte = 0;
    while (line.size() < kExpectLineSize && ReadByte(byte, 50) && byte != kLF)
        line.push_back(static_cast<char>(byte));
    if (line.size() >= kExpectLineSize)
        return false;  // longer than its buffer: fails rather than be cut
    if (line.empty() || line.back() != '\r')
        return false;
    line.pop_back();
    return line.find(FrameView(expected)) != std::string::npos;
}
