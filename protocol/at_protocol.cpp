#include "protocol/at_protocol.hpp"

#include "protocol/mobile_error.hpp"
#include "system/cancel_signal.hpp"
#include "port/port.hpp"
#include "port/port_rs232.hpp"

#include <algorithm>
#include <array>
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
    port = nullptr;
}

bool cATProtocol::ReadByte(std::uint8_t& byte, int timeoutMs) {
    std::uint32_t got = 0;
    return port != nullptr && port->Read(&byte, 1, got, timeoutMs);
}

bool cATProtocol::WaitLineStart(int timeoutMs) {
    if (port == nullptr)
        return false;
    std::uint8_t start[2] = {};
    std::uint32_t got = 0;
    const bool read = port->Read(start, 2, got, timeoutMs);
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
    port->Purge();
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
        return port->Purge();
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
    bool olderAnswerRead = false;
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
            if (written == frame.command.Length())
                ledger.Sent(Clock::now());
            if (!sent) {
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
            if (AwaitOwnAnswer(frame, attempts - counter - 1, olderAnswerRead, attempts)) {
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
    if ((frame.flags & iofDeleteWhenDone) != 0)
        delete &frame;
    Pause(100);
    return result;
}

bool cATProtocol::AwaitOwnAnswer(cIOFrame& frame, int copiesLeft, bool& olderAnswerRead, int& attempts) {
    const std::chrono::milliseconds readTimeout(ClampTimeout(frame.readTimeout));
    std::optional<std::string> ownRefusal;
    bool afterOlder = false;
    for (;;) {
        const auto wait =
            afterOlder ? ledger.WaitAfterOlderAnswer(readTimeout) : ledger.AnswerWait(readTimeout, copiesLeft == 0);
        // Cleared first: a matcher that reads no AT answer (the vendor's markers) sets neither.
        lastOutcome = AnswerOutcome::Silent;
        lastAnswerOlder = false;
        const bool matched = MatchAnswer(frame.answer, frame.expectedAnswer, ClampTimeout(wait.count()));
        const bool answered = lastOutcome == AnswerOutcome::Ok || lastOutcome == AnswerOutcome::Refused;
        afterOlder = answered && lastAnswerOlder;
        if (afterOlder) {
            // The answer taken for an older command's may have been this
            // one's, when a copy before it was lost: one more copy makes up for it.
            if (!olderAnswerRead) {
                ++attempts;
                ++copiesLeft;
            }
            olderAnswerRead = true;
            continue;
        }
        if (matched)
            return true;
        if (lastOutcome == AnswerOutcome::Refused) {
            ownRefusal = lastFinalLine;
            frame.errorText.AssignText(lastFinalLine.c_str());
            if (ledger.OwnOwed() > 0)
                continue;  // a later copy of this command may still be taken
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

AtAnswerParser::Status cATProtocol::ReadAnswer(AtAnswerParser& parser, int timeoutMs, Clock::time_point deadline) {
    auto status = AtAnswerParser::Status::NeedMore;
    while (status == AtAnswerParser::Status::NeedMore) {
        std::uint8_t byte = 0;
        status = Clock::now() < deadline && ReadByte(byte, timeoutMs) ? parser.Feed(byte) : parser.Cut();
    }
    return status;
}

bool cATProtocol::MatchAnswer(cFrame& answer, cFrame& expected, int timeoutMs) {
    lastFinalLine.clear();
    lastOutcome = AnswerOutcome::Silent;
    if (!WaitLineStart(timeoutMs))
        return false;
    const auto deadline = Clock::now() + AnswerTimeLimit();
    // Text that lacks the expectation goes to the handler and the next answer
    // is read the same way; a loop rather than a call of the virtual slot,
    // which in the vendor variant would hand the same arguments straight back.
    for (;;) {
        AtAnswerParser parser;
        const auto status = ReadAnswer(parser, timeoutMs, deadline);
        answer.Clear();
        if (status == AtAnswerParser::Status::Broken) {
            lastOutcome = AnswerOutcome::Broken;
            return false;
        }
        const AtAnswer& got = parser.Answer();
        lastAnswerOlder = ledger.Answered(Clock::now());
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
        if (Clock::now() >= deadline || !WaitLineStart(timeoutMs)) {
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
