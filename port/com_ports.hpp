// What "COM 1".."COM 4" stand for on this machine, and the device a port
// name given by the user stands for.
//
// How it works: AssignComPorts is pure. For each COM n, in this order: the
// value of ZEDOVUDE_COMn when it is set and not empty; else the device the
// user chose for it in the window's COM ports menu; else the built-in UART
// ttyS(n-1) when it exists; then the detected USB adapters, in the order of
// ListSerialPorts and leaving out those an environment variable or a choice
// already names, fill the numbers still free; a number left over falls back
// to /dev/ttyS(n-1). ResolvePortName reads the environment, and sysfs only
// when a COM name is not set in the environment: a listing costs a few
// hundred system calls, about a millisecond at most (bench/
// port_discovery_benchmark), so callers may ask again each time.
#pragma once

#include "port/serial_ports.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr int kComPortCount = 4;

enum class PortOrigin : std::uint8_t { Environment, Chosen, BuiltInUart, UsbAdapter, Fallback };

struct ComPort {
    int number = 0;      // 1..4
    std::string device;  // the path to open
    PortOrigin origin = PortOrigin::Fallback;
    // The detected port the device is, also for an environment variable that
    // names one (by device node or stable name).
    std::optional<SerialPortInfo> port;
};

using ComPorts = std::array<ComPort, kComPortCount>;
// The values of ZEDOVUDE_COM1..4, "" for those not set.
using ComEnvironment = std::array<std::string, kComPortCount>;
// The devices chosen for COM 1..4 in the window, "" where none was.
using ComChoices = std::array<std::string, kComPortCount>;

// "environment", "chosen", "built-in UART", "USB adapter", "fallback".
const char* PortOriginText(PortOrigin origin);

ComPorts AssignComPorts(const ComEnvironment& environment, const std::vector<SerialPortInfo>& detected,
                        const ComChoices& chosen = {});

// ZEDOVUDE_COM1..4 as set now.
ComEnvironment ReadComEnvironment();
// COM 1..4 from the environment and the ports under the roots.
ComPorts CurrentComPorts(const SystemRoots& roots = {});

// The COM number (1..4) a name such as "com2" or "COM2" stands for; 0 for
// any other name.
int ComNumber(std::string_view name);

// The device a port name stands for: "com1".."com4" (any case) as
// CurrentComPorts gives them; a bare name of a link in <dev>/serial/by-id
// ("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0") that link's path; any
// other name as given.
std::string ResolvePortName(std::string_view name, const SystemRoots& roots = {});

// What the COM's device is, in a few words: "no device" when it does not
// exist, else PortDescription of the detected port, "set by ZEDOVUDE_COMn"
// for a device the environment names and nothing was detected of, "chosen
// device" for one chosen in the window, or "no serial hardware found".
CoreText ComPortSummary(const ComPort& com, bool deviceExists);
// The same, looking at the file system for whether the device exists.
CoreText ComPortSummary(const ComPort& com);
// The device as a menu item names it: without "/dev/" ("ttyUSB0", "pts/3").
std::string ComPortShortName(const ComPort& com);

// Why the user may not open the device: 0 when it exists and may be read and
// written, else the errno of the check (ENOENT when it does not exist).
int DeviceAccessError(const std::string& device);

// A serial port as the lists of ports show it: its device, the COM number it
// stands behind (0 for none) and what was detected of it.
struct ListedPort {
    std::string device;
    int comNumber = 0;
    std::optional<SerialPortInfo> port;
};

// The ports 'zedovude-cli ports' lists, each device once: COM 1 .. COM 4
// where one stands for a detected port or is set in the environment (a
// fallback COM has no hardware behind it), then every other serial port found.
std::vector<ListedPort> ListedPorts(const ComPorts& coms, const std::vector<SerialPortInfo>& detected);

// Of those, the ones the user may open now, by the name to pass on: "com1" ..
// "com4" for a COM, else the device path.
std::vector<std::string> UsablePortNames(const ComPorts& coms, const std::vector<SerialPortInfo>& detected);
