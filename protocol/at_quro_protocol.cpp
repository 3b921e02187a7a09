#include "protocol/at_quro_protocol.hpp"

#include "port/port_rs232.hpp"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kStoredMessageMarker = "*SMS*";
constexpr std::string_view kPromptMarker = "*SMS:SEND*";
constexpr std::string_view kConfirmationMarker = "*SMS:ENDSEND*";

void SetFrame(cFrame& frame, std::string_view bytes) {
    frame.Set(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

}  // namespace

cATQuroProtocol::cATQuroProtocol(cPortRS232* port) : cATProtocol(port) {}

cATQuroProtocol::~cATQuroProtocol() {
    busy = false;
}

void cATQuroProtocol::ScanPendingInput() {
    if (busy)
        return;
    auto* const serial = dynamic_cast<cPortRS232*>(port);
    if (serial == nullptr)
        return;
    busy = true;
    const int waiting = serial->InQueueCount();
    if (waiting > 0) {
        std::optional<std::string_view> fault;
        std::string bytes;
        try {
            bytes.resize(static_cast<std::size_t>(waiting));
            std::uint32_t got = 0;
            if (serial->Read(bytes.data(), waiting, got, 50)) {
                fault = PendingInputFault(bytes);
                FinishLine(bytes);
            } else {
                fault = "Read error! Can not read.";
            }
        } catch (...) {
            fault = "out of memory";  // the buffer could not be had
        }
        // Answers among the bytes thrown away still answer earlier commands.
        AnswersDropped(bytes);
        // The reason goes nowhere: the scan never fails towards its caller.
        if (fault)
            serial->Purge();
    }
    busy = false;
}

void cATQuroProtocol::FinishLine(std::string& bytes) {
    // An answer caught half-way would leave its tail to be misread as the
    // start of the next one: the rest of its line is read too, for a moment.
    const auto deadline = std::chrono::steady_clock::now() + kFinishLineLimit;
    std::uint8_t byte = 0;
    while (!bytes.ends_with('\n') && std::chrono::steady_clock::now() < deadline && ReadByte(byte, 150))
        bytes.push_back(static_cast<char>(byte));
}

void cATQuroProtocol::NoteModes(std::string command) {
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto has = [&command](const char* text) { return command.find(text) != std::string::npos; };
    if (has("AT+CMGF=0"))
        textMode = false;
    if (has("AT+CMGF=1"))
        textMode = true;
    if (has("AT+CSDH=0"))
        showTextParams = false;
    if (has("AT+CSDH=1"))
        showTextParams = true;
}

bool cATQuroProtocol::Transact(cIOFrame& frame) {
    ScanPendingInput();
    // Copied first: a record flagged iofDeleteWhenDone is gone after the engine's Transact.
    std::string command(FrameView(frame.command));
    busy = true;
    const bool result = cATProtocol::Transact(frame);
    NoteModes(std::move(command));
    busy = false;
    return result;
}

bool cATQuroProtocol::MatchAnswer(cFrame& answer, cFrame& expected, int timeoutMs) {
    const std::string_view marker = FrameView(expected);
    if (marker != kStoredMessageMarker && marker != kPromptMarker && marker != kConfirmationMarker)
        return cATProtocol::MatchAnswer(answer, expected, timeoutMs);
    const bool prompt = marker == kPromptMarker;
    const bool confirmation = marker == kConfirmationMarker;
    expected.Clear();  // the caller's frame: a marker is used up by its first match
    if (!prompt && !confirmation && !(textMode && showTextParams)) {
        cFrame anyText;
        anyText.SetText("?");
        return cATProtocol::MatchAnswer(answer, anyText, timeoutMs);
    }
    const auto startTimeout = std::min<long long>(5LL * timeoutMs, INT_MAX);
    if (!WaitLineStart(static_cast<int>(startTimeout)))
        return false;
    if (prompt)
        return ReadPrompt(answer, timeoutMs);
    if (confirmation)
        return ReadConfirmation(answer, timeoutMs);
    return ReadStoredMessage(answer, timeoutMs);
}

bool cATQuroProtocol::ReadPrompt(cFrame& answer, int timeoutMs) {
    char prompt[2] = {};
    std::uint32_t got = 0;
    if (!port->Read(prompt, 2, got, timeoutMs) || std::string_view(prompt, 2) != "> ")
        return false;
    answer.SetText("> ");
    return true;
}

bool cATQuroProtocol::ReadConfirmation(cFrame& answer, int timeoutMs) {
    char start[3] = {};
    std::uint32_t got = 0;
    if (!port->Read(start, 3, got, timeoutMs) || std::string_view(start, 3) != "+CM")
        return false;
    std::string line(start, 3);
    std::uint8_t byte = 0;
    for (;;) {
        // The line and the LF that replaces its CR must fit the answer buffer.
        if (line.size() + 1 >= kMarkerAnswerSize || !ReadByte(byte, timeoutMs))
            return false;
        if (byte == '\r')
            break;
        line.push_back(static_cast<char>(byte));
    }
    if (!ReadByte(byte, timeoutMs) || byte != '\n')
        return false;
    line.push_back('\n');
    SetFrame(answer, line);
    return true;
}

bool cATQuroProtocol::ReadStoredMessage(cFrame& answer, int timeoutMs) {
    // The header line, up to its CR LF or the first failed read.
    std::string message;
    std::uint8_t byte = 0;
    while (!message.ends_with("\r\n")) {
        if (message.size() >= kMarkerAnswerSize)
            return false;
        if (!ReadByte(byte, timeoutMs))
            break;
        message.push_back(static_cast<char>(byte));
    }
    if (message == "OK\r\n")
        return true;  // no message stored: the answer frame stays as it was
    if (message == "ERROR\r\n")
        return false;
    const auto bodyLength = BodyLength(message);
    if (!bodyLength || message.size() + *bodyLength > kMarkerAnswerSize)
        return false;
    for (std::size_t i = 0; i < *bodyLength; ++i) {
        if (!ReadByte(byte, timeoutMs))
            return false;
        message.push_back(static_cast<char>(byte));
    }
    SetFrame(answer, message);
    char ok[2] = {};
    std::uint32_t got = 0;
    return WaitLineStart(timeoutMs) && WaitLineStart(timeoutMs) && port->Read(ok, 2, got, timeoutMs) &&
           std::string_view(ok, 2) == "OK" && WaitLineStart(timeoutMs);
}
