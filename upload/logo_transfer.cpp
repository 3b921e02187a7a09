#include "upload/logo_transfer.hpp"

#include "port/port_rs232.hpp"
#include "protocol/at_quro_protocol.hpp"
#include "protocol/frame.hpp"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kPacketWriteTimeoutMs = 500;
constexpr std::uint32_t kPacketReadTimeoutMs = 1000;
constexpr std::uint8_t kPacketAttempts = 2;
// What the phone's logo command starts with; the packet text follows in
// double quotes.
constexpr std::string_view kLogoCommandPrefix = "AT+LOGO=";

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

CoreText Cause(const char* source, std::vector<std::string> values) {
    return {"TransferCause", source, std::move(values)};
}

// The errors a line gives once its adapter is unplugged or its cable pulled:
// the device node is gone or no longer leads anywhere.
bool LineWentAway(int systemError) {
    return systemError == EIO || systemError == ENXIO || systemError == ENODEV;
}

// Values: the device, then the speed or the system's error text.
CoreText NoResponseCause(const TransferError& error, const std::string& system) {
    const std::string& device = error.device;
    if (error.connectFault == ConnectFault::SpeedNotSet) {
        const std::string speed = std::to_string(error.faultSpeed);
        if (system.empty())
            return Cause(QT_TRANSLATE_NOOP("TransferCause", "%1: the line speed %2 baud cannot be set"),
                         {device, speed});
        return Cause(QT_TRANSLATE_NOOP("TransferCause", "%1: the line speed %2 baud cannot be set (%3)"),
                     {device, speed, system});
    }
    if (LineWentAway(error.systemError))
        return Cause(QT_TRANSLATE_NOOP("TransferCause", "%1: the adapter or cable went away (%2)"), {device, system});
    if (!system.empty())
        return Cause(QT_TRANSLATE_NOOP("TransferCause", "%1: the line failed: %2"), {device, system});
    switch (error.connectFault) {
    case ConnectFault::Echoing:
        return Cause(QT_TRANSLATE_NOOP("TransferCause", "%1: the phone sends the commands back but never answers them"),
                     {device});
    case ConnectFault::Garbled:
        return Cause(QT_TRANSLATE_NOOP("TransferCause", "%1: only unreadable bytes came back at every line speed"),
                     {device});
    default: break;
    }
    return Cause(QT_TRANSLATE_NOOP("TransferCause", "%1: no answer to AT at any line speed"), {device});
}

// Values: the packet's number, then the phone's answer and the counts of
// copies it refused and was sent.
CoreText RefusedCopiesCause(const TransferError& error) {
    const std::string packet = std::to_string(error.packet);
    if (error.refusals >= error.copies) {
        if (error.copies <= 1)
            return Cause(QT_TRANSLATE_NOOP("TransferCause", "packet %1: the phone answered \"%2\""),
                         {packet, error.phoneText});
        if (error.copies == 2)
            return Cause(QT_TRANSLATE_NOOP("TransferCause", "packet %1: the phone answered \"%2\" to both copies"),
                         {packet, error.phoneText});
        return Cause(QT_TRANSLATE_NOOP("TransferCause", "packet %1: the phone answered \"%2\" to all %3 copies"),
                     {packet, error.phoneText, std::to_string(error.copies)});
    }
    if (error.refusals == 1 && error.copies == 2)
        return Cause(QT_TRANSLATE_NOOP("TransferCause",
                                       "packet %1: the phone answered \"%2\" to one copy and did not answer the other"),
                     {packet, error.phoneText});
    return Cause(
        QT_TRANSLATE_NOOP("TransferCause",
                          "packet %1: the phone answered \"%2\" to %3 of %4 copies and did not answer the others"),
        {packet, error.phoneText, std::to_string(error.refusals), std::to_string(error.copies)});
}

// Values: the packet's number, then what is known of the refusal.
CoreText RefusalCause(const TransferError& error, const std::string& system) {
    const std::string packet = std::to_string(error.packet);
    if (LineWentAway(error.systemError))
        return Cause(QT_TRANSLATE_NOOP("TransferCause", "packet %1: the adapter or cable went away (%2)"),
                     {packet, system});
    if (!system.empty())
        return Cause(QT_TRANSLATE_NOOP("TransferCause", "packet %1: %2"), {packet, system});
    if (!error.phoneText.empty())
        return RefusedCopiesCause(error);
    if (error.echoed)
        return Cause(
            QT_TRANSLATE_NOOP("TransferCause", "packet %1: the phone sent the command back but did not answer it"),
            {packet});
    if (!error.detail.empty())
        return Cause(QT_TRANSLATE_NOOP("TransferCause", "packet %1: %2"), {packet, error.detail});
    return Cause(QT_TRANSLATE_NOOP("TransferCause", "packet %1: the phone did not answer"), {packet});
}

}  // namespace

std::string LogoCommand(std::string_view packetText) {
    std::string command(kLogoCommandPrefix);
    command += '"';
    command += packetText;
    command += '"';
    return command;
}

OpenAdvice ExplainTransferFailure(const TransferError& error, FrontEnd frontEnd) {
    const std::string system = error.systemError != 0 ? std::strerror(error.systemError) : "";
    switch (error.failure) {
    case TransferFailure::PortNotOpened:
        if (error.systemError != 0)
            return AdviseOnOpenFailure(error.device, error.systemError, frontEnd);
        return {Cause(QT_TRANSLATE_NOOP("TransferCause", "%1: %2"), {error.device, system}), {}};
    case TransferFailure::NoResponse: return {NoResponseCause(error, system), {}};
    case TransferFailure::Cancelled:
        return {Cause(QT_TRANSLATE_NOOP("TransferCause", "cancelled by the user"), {}), {}};
    case TransferFailure::PacketRefused: break;
    }
    return {RefusalCause(error, system), {}};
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
    protocol->SetSpeedListener([&observer](int baud) { observer.TryingSpeed(baud); });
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
            const CommandReport& report = protocol->LastCommand();
            error.packet = n;
            error.copies = report.copies;
            error.refusals = report.refusals;
            error.echoed = report.echoed;
            if (report.refusals > 0)
                error.phoneText = report.refusal;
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
