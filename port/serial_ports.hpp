// The serial ports this machine really has, read from sysfs.
//
// How it works: every entry of <sys>/class/tty is a tty the kernel knows.
// USB adapters (ttyUSB*, ttyACM*) are always listed; their `device` link
// leads to the USB interface, and one or two levels up sits the USB device
// with idVendor, idProduct and the manufacturer, product and serial strings.
// The kernel creates ttyS0..ttyS31 whether or not a UART is there; a port
// whose `type` reads 0 has none and is left out. The stable names come from
// the links udev puts in <dev>/serial/by-id. Both roots are parameters so
// that tests can hand in a fake tree.
#pragma once

#include "wording/core_text.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the kernel's device tree and the device nodes live.
struct SystemRoots {
    std::filesystem::path sys = "/sys";
    std::filesystem::path dev = "/dev";
};

enum class SerialPortKind : std::uint8_t { BuiltInUart, UsbAdapter };

struct SerialPortInfo {
    std::string name{};        // the kernel's name, "ttyUSB0"
    std::string device{};      // the device node, "/dev/ttyUSB0"
    std::string stableName{};  // "/dev/serial/by-id/usb-...", "" when there is none
    SerialPortKind kind = SerialPortKind::BuiltInUart;
    // What the USB device says of itself; "" when unknown or not USB.
    std::string vendorId{};  // four hex digits, "0403"
    std::string productId{};
    std::string manufacturer{};
    std::string product{};
    std::string serialNumber{};
};

// What the port is, in a few words: the USB product name ("FT232R USB
// UART"), "USB serial adapter" when it has none, or "built-in serial port".
CoreText PortDescription(const SerialPortInfo& port);

// The serial ports under the roots: built-in UARTs by number, then USB
// adapters in the order COM numbers are handed out to them (by stable name,
// then by device name with numbers compared as numbers). An unreadable or
// missing tree gives an empty list.
std::vector<SerialPortInfo> ListSerialPorts(const SystemRoots& roots = {});

// Whether port a comes before port b in that order.
bool SerialPortOrder(const SerialPortInfo& a, const SerialPortInfo& b);

// The kind of serial port a kernel name stands for ("ttyUSB3", "ttyS0");
// nullopt for a name that is no serial port's (tty0, pts/3, console).
std::optional<SerialPortKind> SerialPortKindOf(std::string_view kernelName);

// The port of ListSerialPorts whose device node or stable name is the path
// given; nullopt when the listing has none (a pseudo-terminal).
std::optional<SerialPortInfo> FindSerialPort(const std::string& device, const SystemRoots& roots = {});
