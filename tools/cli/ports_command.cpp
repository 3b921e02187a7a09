// ports: what COM 1..4 stand for here, the other serial ports, and which of
// them the user may not open.
#include "port/com_ports.hpp"
#include "port/open_advice.hpp"
#include "tools/cli/cli.hpp"

#include <cerrno>
#include <filesystem>
#include <iostream>

namespace {

// Seven spaces, the width of "COM 1  ", so details line up under the device name.
constexpr const char* kIndent = "       ";

// "FTDI, 0403:6001, serial A1B2C3": what the USB device says of itself.
std::string UsbDetails(const SerialPortInfo& port) {
    // Absent parts leave no stray comma: without a manufacturer the text starts at "0403:6001".
    // The product id is shown only along with a vendor id, and the result is empty when nothing is
    // known.
    std::string details = port.manufacturer;
    const auto add = [&](const std::string& part) {
        if (!part.empty())
            details += (details.empty() ? "" : ", ") + part;
    };
    if (!port.vendorId.empty())
        add(port.vendorId + ":" + port.productId);
    if (!port.serialNumber.empty())
        add("serial " + port.serialNumber);
    return details;
}

// The indented lines under a port: stable name, USB details, and the
// reason the user may not open it.
void PrintDetails(const std::string& device, const SerialPortInfo* port) {
    // A null port means no detected port stands behind the device; the access check below still
    // runs on its path.
    if (port != nullptr && !port->stableName.empty())
        std::cout << kIndent << port->stableName << '\n';
    if (port != nullptr && port->kind == SerialPortKind::UsbAdapter)
        if (const std::string details = UsbDetails(*port); !details.empty())
            std::cout << kIndent << details << '\n';
    const int error = DeviceAccessError(device);
    // A device that does not exist gets no advice on access; PrintCom's summary is already told
    // whether it exists.
    if (error == 0 || error == ENOENT)
        return;
    const OpenAdvice advice = AdviseOnOpenFailure(device, error, FrontEnd::CommandLine);
    std::cout << kIndent << "cannot be opened by you: " << English(advice.cause) << '\n';
    if (!advice.remedy.Empty())
        std::cout << kIndent << English(advice.remedy) << '\n';
}

void PrintCom(const ComPort& com) {
    // With the error code given, a failed lookup counts as not existing instead of throwing.
    std::error_code error;
    const bool exists = std::filesystem::exists(com.device, error);
    std::cout << "COM " << com.number << "  " << com.device << "  " << English(ComPortSummary(com, exists)) << "  ["
              << PortOriginText(com.origin) << "]\n";
    PrintDetails(com.device, com.port ? &*com.port : nullptr);
}

// Matches by device path and keeps a port already shown as a COM out of the second list. A COM
// without a detected port matches nothing.
bool IsCom(const ComPorts& coms, const SerialPortInfo& port) {
    for (const ComPort& com : coms)
        if (com.port && com.port->device == port.device)
            return true;
    return false;
}

}  // namespace

int PortsCommand(const Arguments&) {
    const auto detected = ListSerialPorts();
    const ComPorts coms = AssignComPorts(ReadComEnvironment(), detected);
    for (const ComPort& com : coms)
        PrintCom(com);

    // The heading waits for the first port that is not a COM, so it never stands over an empty
    // list.
    bool headed = false;
    for (const SerialPortInfo& port : detected) {
        if (IsCom(coms, port))
            continue;
        if (!headed)
            std::cout << "\nOther serial ports:\n";
        headed = true;
        std::cout << kIndent << port.device << "  " << English(PortDescription(port)) << "  ["
                  << (port.kind == SerialPortKind::UsbAdapter ? "USB adapter" : "built-in UART") << "]\n";
        PrintDetails(port.device, &port);
    }
    // Tests the detected ports, not the heading: when all of them serve as COMs, neither the
    // heading nor this message appears.
    if (detected.empty())
        std::cout << "\nNo serial ports found. A USB serial adapter shows up here once it is plugged in.\n";
    return kExitOk;
}
