#include "upload/logo_transfer.hpp"

#include "protocol/at_quro_protocol.hpp"
#include "protocol/frame.hpp"
#include "logo/packets.hpp"
#include "port/port_rs232.hpp"

#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kPacketWriteTimeoutMs = 500;
constexpr std::uint32_t kPacketReadTimeoutMs = 1000;
constexpr std::uint8_t kPacketAttempts = 2;

std::string PortErrorText(const cPortRS232& port) {
    int code = 0;
    std::string text;
    port.LastError(code, text);
    return code != 0 ? text : std::string();
}

std::string PacketCommand(int sequence) {
    return "AT+LOGO=\"" + std::string(LogoPacketText[sequence - 1].data()) + "\"";
}

// Why a packet was not taken, as far as the port and the record tell.
std::string RefusalCause(const cPortRS232& port, const cIOFrame& frame, int sequence) {
    std::string cause = "packet " + std::to_string(sequence) + ": ";
    if (const auto portError = PortErrorText(port); !portError.empty())
        return cause + portError;
    if (frame.errorText.Length() != 0)
        return cause + std::string(reinterpret_cast<const char*>(frame.errorText.Data()), frame.errorText.Length());
    return cause + "the phone did not answer OK";
}

}  // namespace

const char* TransferStatusText(TransferFailure failure) {
    return failure == TransferFailure::PacketRefused ? "Saving error." : "Connection error.";
}

const char* TransferMessageText(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::PortNotOpened:
        return "Cannot open communication port.\nPlease check cable and communication port.";
    case TransferFailure::NoResponse:
        return "Mobile phone does not respond.\nPlease check cable and communication port.";
    case TransferFailure::PacketRefused: break;
    }
    return "Transmission error. Please try again.";
}

bool TransferLogo(const char* portName, TransferObserver& observer) {
    const std::string device = cPortRS232::DevicePath(portName);
    auto port = std::make_unique<cPortRS232>();
    std::unique_ptr<cATQuroProtocol> protocol;

    // Failing sees the objects alive; they go, protocol first, before Failed.
    const auto fail = [&](TransferFailure failure, int packet, std::string cause) {
        const TransferError error{failure, packet, std::move(cause)};
        observer.Failing(error);
        protocol.reset();
        port.reset();
        observer.Failed(error);
        return false;
    };

    if (!port->Open(portName))
        return fail(TransferFailure::PortNotOpened, 0, device + ": " + PortErrorText(*port));

    protocol = std::make_unique<cATQuroProtocol>(port.get());
    protocol->Connect();
    if (!protocol->IsAlive())
        return fail(TransferFailure::NoResponse, 0, device + ": no answer to AT at any line speed");

    observer.Saving();
    for (int n = 1; n <= kPacketCount; ++n) {
        cIOFrame frame;
        frame.Command().SetText(PacketCommand(n).c_str());
        frame.ExpectedResult().SetText("OK");
        frame.writeTimeout = kPacketWriteTimeoutMs;
        frame.readTimeout = kPacketReadTimeoutMs;
        frame.attempts = kPacketAttempts;
        if (!protocol->Transact(frame))
            return fail(TransferFailure::PacketRefused, n, RefusalCause(*port, frame, n));
        observer.PacketTaken(n);
    }

    protocol.reset();
    port.reset();
    observer.Finished();
    return true;
}
