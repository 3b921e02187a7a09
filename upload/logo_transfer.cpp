#include "upload/logo_transfer.hpp"

#include "port/port_rs232.hpp"
#include "protocol/at_quro_protocol.hpp"
#include "protocol/frame.hpp"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kPacketWriteTimeoutMs = 500;
constexpr std::uint32_t kPacketReadTimeoutMs = 1000;
constexpr std::uint8_t kPacketAttempts = 2;

// The packet on its way and who hears of it: a record's callback carries no
// context, and the transfer runs on one thread, so the thread holds it.
struct PacketInFlight {
    TransferObserver* observer;
    int sequence;
};
thread_local const PacketInFlight* packetInFlight = nullptr;

// Called by Transact the moment the phone's OK is read, before the closing
// pause: from then on the phone has the packet, whatever comes after.
void PacketConfirmed(cIOFrame*) {
    if (packetInFlight != nullptr)
        packetInFlight->observer->PacketTaken(packetInFlight->sequence);
}

// Sends one packet; true when the phone took it, else detail holds what
// the engine knows of the failure.
bool SendPacket(cATQuroProtocol& protocol, const std::string& text, TransferObserver& observer, int sequence,
                std::string& detail) {
    cIOFrame frame;
    frame.Command().SetText(LogoCommand(text).c_str());
    frame.ExpectedResult().SetText("OK");
    frame.writeTimeout = kPacketWriteTimeoutMs;
    frame.readTimeout = kPacketReadTimeoutMs;
    frame.attempts = kPacketAttempts;
    // Storing a packet may take the phone longer than the read time-out.
    frame.flags = iofAwaitLateAnswer | iofOnSuccess;
    frame.callback = PacketConfirmed;
    const PacketInFlight packet{&observer, sequence};
    packetInFlight = &packet;
    const bool taken = protocol.Transact(frame);
    packetInFlight = nullptr;
    detail = FrameView(frame.errorText);
    return taken;
}

int PortErrorCode(const cPortRS232& port) {
    int code = 0;
    std::string text;
    port.LastError(code, text);
    return code;
}

}  // namespace

const char* TransferStatusText(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::PacketRefused: return "Saving error.";
    case TransferFailure::Cancelled: return "Cancelled.";
    default: return "Connection error.";
    }
}

const char* TransferMessageText(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::PortNotOpened:
        return "Cannot open communication port.\nPlease check cable and communication port.";
    case TransferFailure::NoResponse:
        return "Mobile phone does not respond.\nPlease check cable and communication port.";
    case TransferFailure::Cancelled: return "";
    case TransferFailure::PacketRefused: break;
    }
    return "Transmission error. Please try again.";
}

namespace {

std::string NoResponseCause(const TransferError& error, const std::string& system) {
    if (error.connectFault == ConnectFault::SpeedNotSet)
        return "the line speed " + std::to_string(error.faultSpeed) + " baud cannot be set" +
               (system.empty() ? "" : " (" + system + ")");
    if (!system.empty())
        return "the line failed: " + system;
    switch (error.connectFault) {
    case ConnectFault::Echoing: return "the phone sends the commands back but never answers them";
    case ConnectFault::Garbled: return "only unreadable bytes came back at every line speed";
    default: return "no answer to AT at any line speed";
    }
}

}  // namespace

std::string TransferCauseText(const TransferError& error) {
    const std::string system = error.systemError != 0 ? std::strerror(error.systemError) : "";
    switch (error.failure) {
    case TransferFailure::PortNotOpened: return error.device + ": " + system;
    case TransferFailure::NoResponse: return error.device + ": " + NoResponseCause(error, system);
    case TransferFailure::Cancelled: return "cancelled by the user";
    case TransferFailure::PacketRefused: break;
    }
    const std::string cause = "packet " + std::to_string(error.packet) + ": ";
    if (!system.empty())
        return cause + system;
    if (!error.phoneText.empty())
        return cause + "the phone answered \"" + error.phoneText + "\"";
    if (!error.detail.empty())
        return cause + error.detail;
    return cause + "the phone did not answer";
}

OpenAdvice TransferAdvice(const TransferError& error) {
    if (error.failure == TransferFailure::PortNotOpened && error.systemError != 0)
        return AdviseOnOpenFailure(error.device, error.systemError);
    return {TransferCauseText(error), ""};
}

std::optional<TransferError> TransferLogo(const char* portName, std::span<const std::string, kPacketCount> texts,
                                          TransferObserver& observer, const CancelSignal* cancel) {
    auto port = std::make_unique<cPortRS232>();
    std::unique_ptr<cATQuroProtocol> protocol;
    TransferError error;
    error.device = cPortRS232::DevicePath(portName);

    // Failing sees the objects alive; they go, protocol first, before Failed.
    const auto cancelled = [cancel] { return cancel != nullptr && cancel->Raised(); };
    const auto fail = [&](TransferFailure failure) {
        error.failure = cancelled() ? TransferFailure::Cancelled : failure;
        error.systemError = PortErrorCode(*port);
        observer.Failing(error);
        protocol.reset();
        port.reset();
        observer.Failed(error);
        return error;
    };

    port->SetCancelSignal(cancel);
    if (cancelled() || !port->Open(portName))
        return fail(TransferFailure::PortNotOpened);

    protocol = std::make_unique<cATQuroProtocol>(port.get());
    protocol->SetCancelSignal(cancel);
    protocol->Connect();
    if (!protocol->IsAlive()) {
        error.connectFault = protocol->LastConnectFault();
        error.faultSpeed = protocol->FaultSpeed();
        return fail(TransferFailure::NoResponse);
    }

    observer.Saving();
    for (int n = 1; n <= kPacketCount; ++n) {
        // A cancel is heeded before each packet, never after the last one was
        // confirmed: the phone then holds the whole logo, and a cancel in the
        // closing pause or the reset that follows changes nothing.
        if (cancelled())
            return fail(TransferFailure::Cancelled);
        std::string detail;
        if (!SendPacket(*protocol, texts[static_cast<std::size_t>(n - 1)], observer, n, detail)) {
            error.packet = n;
            if (protocol->LastOutcome() == AnswerOutcome::Refused)
                error.phoneText = protocol->LastFinalLine();
            else
                error.detail = detail;
            return fail(TransferFailure::PacketRefused);
        }
    }

    protocol.reset();
    port.reset();
    observer.Finished();
    return std::nullopt;
}
