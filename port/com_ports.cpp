/*
 * Decides which serial device stands behind each numbered COM port and turns names such as "com2"
 * into device paths. The environment's settings, the caller's choices and the detected ports meet
 * in AssignComPorts, whose table the listing and summary functions then describe or filter.
 * CurrentComPorts builds that table afresh on each call, so nothing is remembered between calls
 * and a changed variable or a newly plugged adapter counts the next time.
 */
#include "port/com_ports.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string EnvironmentVariable(int number) {
    return "ZEDOVUDE_COM" + std::to_string(number);
}

// COM numbers start at 1 and ttyS numbers at 0, so COM1 falls back to /dev/ttyS0.
std::string FallbackDevice(int number) {
    return "/dev/ttyS" + std::to_string(number - 1);
}

// The check for an empty stable name matters: unset COMs are compared here as empty strings, and
// without it they would match every port that has no stable name.
bool Names(const SerialPortInfo& port, const std::string& path) {
    return path == port.device || (!port.stableName.empty() && path == port.stableName);
}

// The result points into the vector passed in, so it must not outlive it; null means no detected
// port has that path.
const SerialPortInfo* FindPort(const std::vector<SerialPortInfo>& detected, const std::string& path) {
    const auto found = std::ranges::find_if(detected, [&](const SerialPortInfo& port) { return Names(port, path); });
    return found == detected.end() ? nullptr : &*found;
}

// The built-in UART ttyS(number-1), if it was detected.
const SerialPortInfo* FindUart(const std::vector<SerialPortInfo>& detected, int number) {
    const std::string name = "ttyS" + std::to_string(number - 1);
    const auto found = std::ranges::find_if(detected, [&](const SerialPortInfo& port) {
        return port.kind == SerialPortKind::BuiltInUart && port.name == name;
    });
    return found == detected.end() ? nullptr : &*found;
}

}  // namespace

const char* PortOriginText(PortOrigin origin) {
    switch (origin) {
    case PortOrigin::Environment: return "environment";
    case PortOrigin::Chosen: return "chosen";
    case PortOrigin::BuiltInUart: return "built-in UART";
    case PortOrigin::UsbAdapter: return "USB adapter";
    case PortOrigin::Fallback: break;
    }
    return "fallback";
}

// Works in two passes, so that adapters only get the numbers nothing else claims. With COM1 set to
// /dev/ttyUSB0 by the environment, and ttyS1, ttyUSB0 and ttyUSB1 detected, COM1 keeps ttyUSB0,
// COM2 becomes ttyS1, COM3 gets ttyUSB1 and a COM4 falls back to /dev/ttyS3.
ComPorts AssignComPorts(const ComEnvironment& environment, const std::vector<SerialPortInfo>& detected,
                        const ComChoices& chosen) {
    ComPorts coms;
    std::array<bool, kComPortCount> assigned{};
    for (int n = 1; n <= kComPortCount; ++n) {
        ComPort& com = coms[n - 1];
        com.number = n;
        if (const std::string& value = environment[n - 1]; !value.empty()) {
            // The value is kept even when no detected port matches it; the COM then simply has no
            // port details.
            com = {n, value, PortOrigin::Environment, std::nullopt};
            if (const SerialPortInfo* port = FindPort(detected, value))
                com.port = *port;
        } else if (const std::string& device = chosen[n - 1]; !device.empty()) {
            com = {n, device, PortOrigin::Chosen, std::nullopt};
            if (const SerialPortInfo* port = FindPort(detected, device))
                com.port = *port;
        } else if (const SerialPortInfo* uart = FindUart(detected, n)) {
            com = {n, uart->device, PortOrigin::BuiltInUart, *uart};
        } else {
            continue;
        }
        assigned[n - 1] = true;
    }

    // The adapters an environment variable or a choice does not already
    // name, in order.
    std::vector<const SerialPortInfo*> adapters;
    const auto namedIn = [](const auto& values, const SerialPortInfo& port) {
        return std::ranges::any_of(values, [&](const std::string& value) { return Names(port, value); });
    };
    // An adapter already named by path or stable name is left out, or it would turn up again under
    // a second COM.
    for (const SerialPortInfo& port : detected) {
        const bool named = namedIn(environment, port) || namedIn(chosen, port);
        if (port.kind == SerialPortKind::UsbAdapter && !named)
            adapters.push_back(&port);
    }
    auto next = adapters.begin();
    for (int n = 1; n <= kComPortCount; ++n) {
        if (assigned[n - 1])
            continue;
        if (next != adapters.end()) {
            coms[n - 1] = {n, (*next)->device, PortOrigin::UsbAdapter, **next};
            ++next;
        } else {
            coms[n - 1] = {n, FallbackDevice(n), PortOrigin::Fallback, std::nullopt};
        }
    }
    return coms;
}

// An unset variable leaves its entry empty, which AssignComPorts takes as no setting, just like a
// variable set to nothing.
ComEnvironment ReadComEnvironment() {
    ComEnvironment environment;
    for (int n = 1; n <= kComPortCount; ++n)
        if (const char* value = std::getenv(EnvironmentVariable(n).c_str()); value != nullptr)
            environment[n - 1] = value;
    return environment;
}

ComPorts CurrentComPorts(const SystemRoots& roots) {
    return AssignComPorts(ReadComEnvironment(), ListSerialPorts(roots));
}

// Returns 0 for anything but "com" in any case and one digit in range: "COM1" gives 1, "com0" and
// "com10" give 0. Callers can therefore index with the result minus one once it is not 0.
int ComNumber(std::string_view name) {
    if (name.size() != 4)
        return 0;
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    if (lower(name[0]) != 'c' || lower(name[1]) != 'o' || lower(name[2]) != 'm')
        return 0;
    return name[3] >= '1' && name[3] <= '0' + kComPortCount ? name[3] - '0' : 0;
}

std::string ResolvePortName(std::string_view name, const SystemRoots& roots) {
    if (const int number = ComNumber(name); number != 0) {
        // The environment alone decides a COM it names: no sysfs reads.
        if (const char* value = std::getenv(EnvironmentVariable(number).c_str()); value != nullptr && *value != '\0')
            return value;
        return CurrentComPorts(roots)[number - 1].device;
    }
    // A bare name is tried as an entry of by-id. Names with a slash are paths already, and an
    // empty name, "." or ".." would find a folder rather than an entry.
    if (!name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos) {
        const fs::path link = roots.dev / "serial" / "by-id" / name;
        if (std::error_code error; fs::exists(link, error))
            return link.string();
    }
    return std::string(name);
}

// The order sets which fact wins: a missing device first, then the detected hardware, and only
// then where the setting came from.
CoreText ComPortSummary(const ComPort& com, bool deviceExists) {
    if (!deviceExists)
        return {"Ports", QT_TRANSLATE_NOOP("Ports", "no device"), {}};
    if (com.port)
        return PortDescription(*com.port);
    if (com.origin == PortOrigin::Environment)
        return {"Ports", QT_TRANSLATE_NOOP("Ports", "set by %1"), {EnvironmentVariable(com.number)}};
    if (com.origin == PortOrigin::Chosen)
        return {"Ports", QT_TRANSLATE_NOOP("Ports", "chosen device"), {}};
    return {"Ports", QT_TRANSLATE_NOOP("Ports", "no serial hardware found"), {}};
}

CoreText ComPortSummary(const ComPort& com) {
    // With the error code, a check that fails counts as no device instead of throwing.
    std::error_code error;
    return ComPortSummary(com, fs::exists(com.device, error));
}

std::string ComPortShortName(const ComPort& com) {
    const std::string_view device = com.device;
    return std::string(device.starts_with("/dev/") ? device.substr(5) : device);
}

// Returns 0 when the device can be both read and written, else an errno value; a failed existence
// check also gives ENOENT.
int DeviceAccessError(const std::string& device) {
    if (std::error_code error; !fs::exists(device, error))
        return ENOENT;
    return ::access(device.c_str(), R_OK | W_OK) == 0 ? 0 : errno;
}

std::vector<ListedPort> ListedPorts(const ComPorts& coms, const std::vector<SerialPortInfo>& detected) {
    std::vector<ListedPort> listed;
    // Also the detected device of a COM the environment names by its stable name.
    std::vector<std::string> devices;
    const auto seen = [&](const std::string& device) { return std::ranges::find(devices, device) != devices.end(); };
    for (const ComPort& com : coms) {
        // Fallback COMs have no detected or named device behind them, and of two COMs on one
        // device the lower number keeps it.
        if (com.origin == PortOrigin::Fallback || seen(com.device))
            continue;
        devices.push_back(com.device);
        if (com.port)
            devices.push_back(com.port->device);
        listed.push_back({com.device, com.number, com.port});
    }
    for (const SerialPortInfo& port : detected) {
        if (seen(port.device))
            continue;
        devices.push_back(port.device);
        // Number 0 marks a port without a COM, which UsablePortNames then gives by its device
        // path.
        listed.push_back({port.device, 0, port});
    }
    return listed;
}

std::vector<std::string> UsablePortNames(const ComPorts& coms, const std::vector<SerialPortInfo>& detected) {
    std::vector<std::string> names;
    for (const ListedPort& listed : ListedPorts(coms, detected))
        if (DeviceAccessError(listed.device) == 0)
            names.push_back(listed.comNumber != 0 ? "com" + std::to_string(listed.comNumber) : listed.device);
    return names;
}
