// A fake /sys and /dev in a temporary folder, laid out as the kernel and
// udev lay out the real ones: class links into the device tree, relative
// `device` links, USB strings on the USB device above the interface.
#pragma once

#include "port/serial_ports.hpp"
#include "tests/support/bmp_encoders.hpp"

#include <string>

// What a USB device says of itself; an empty string leaves its file out.
struct FakeUsbDevice {
    std::string vendorId{};
    std::string productId{};
    std::string manufacturer{};
    std::string product{};
    std::string serial{};
};

class FakeSysfs {
public:
    SystemRoots Roots() const { return {dir_ / "sys", dir_ / "dev"}; }
    // The device node's path under the fake /dev.
    std::string Dev(const std::string& name) const { return (dir_ / "dev" / name).string(); }

    // A usb-serial port (ttyUSBn) on an interface of the USB device at bus
    // path busPath ("1-2"), and its node in /dev.
    void AddUsbSerial(const std::string& name, const std::string& busPath, const FakeUsbDevice& usb);
    // A CDC ACM port (ttyACMn): the tty hangs straight off the interface.
    void AddAcm(const std::string& name, const std::string& busPath, const FakeUsbDevice& usb);
    // A ttySn with the UART type the kernel reports (0: no UART there).
    void AddUart(const std::string& name, int type);
    // A tty that is no serial port (tty0, console, ptmx).
    void AddVirtualTty(const std::string& name);
    // A link in /dev/serial/by-id to ../../<target>, as udev makes them.
    void AddById(const std::string& link, const std::string& target);
    // The by-id link's path under the fake /dev.
    std::string ById(const std::string& link) const { return (dir_ / "dev" / "serial" / "by-id" / link).string(); }

private:
    // sys/class/tty/<name> -> the tty's folder; the folder gets a `device`
    // link to deviceLink (relative to it) and a dev node.
    void AddTty(const std::string& name, const std::string& ttyFolder, const std::string& deviceLink);
    void AddUsbDevice(const std::string& busPath, const FakeUsbDevice& usb);

    TempDir dir_;
};
