// Serial adapters as they are plugged in and pulled out: the entries of a
// folder of links to serial devices, by default /dev/serial/by-id, where
// udev names every USB serial adapter (and nothing else) after its maker,
// model and serial number.
//
// How it works: on Linux (adapter_watch_linux.cpp) an inotify watch on the
// folder wakes Wait() when an entry is made, removed or renamed; nothing is
// polled. Each wake-up reads the folder again and compares it with what was
// there before, each entry known by its name and where its link leads: an
// entry that went, or was removed and is back (pulled out and plugged in
// again between two looks), or leads elsewhere now, is unplugged; a new one
// is plugged. A link udev puts in place of one to the same device is no
// change. Names starting with '.' are udev's links on their way into
// place and are left out. The folder need not exist: until it does, the
// nearest folder above it that does is watched for it to appear, and so
// again when it goes (udev removes by-id with the last adapter). Windows
// has no such folder; a watch there would take the COM ports from the
// SERIALCOMM registry key, woken by RegisterDeviceNotification.
//
// LookAtEntry says what an entry stands for, from the link and the listing
// of serial ports (serial_ports.hpp), without opening anything: a device
// to send to, or why it is none.
#pragma once

#include "port/serial_ports.hpp"
#include "system/cancel_signal.hpp"
#include "wording/core_text.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// $ZEDOVUDE_WATCH_DIR when it is set and not empty, else /dev/serial/by-id.
std::filesystem::path DefaultAdapterFolder();

struct AdapterChange {
    enum class Kind : std::uint8_t { Plugged, Unplugged };
    Kind kind = Kind::Plugged;
    std::string name;             // the entry's name: "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"
    std::filesystem::path entry;  // the folder and the name
};

class AdapterWatch {
public:
    // Whether the entries there at the start are plugged in now (each is
    // reported by the first Changes()) or were before (only a change of
    // theirs counts).
    enum class AtStart : std::uint8_t { Plugged, Known };

    AdapterWatch(std::filesystem::path folder, AtStart atStart);
    ~AdapterWatch();
    AdapterWatch(const AdapterWatch&) = delete;
    AdapterWatch& operator=(const AdapterWatch&) = delete;

    // 0 when the folder is watched (or waited for), else why not: the errno
    // of the watch (ENOTDIR for a file, EACCES, EMFILE...).
    [[nodiscard]] int Error() const;
    [[nodiscard]] const std::filesystem::path& Folder() const;

    // Blocks until the folder may have changed (at once while the entries
    // at the start are not yet reported) or one of the signals is raised;
    // false when a signal was raised.
    bool Wait(std::span<const CancelSignal* const> wake);
    // What was unplugged and plugged since the last call, never blocking:
    // the unplugged first, then the plugged by name.
    [[nodiscard]] std::vector<AdapterChange> Changes();

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

// What an entry of the folder stands for.
struct PluggedEntry {
    enum class Kind : std::uint8_t {
        SerialDevice,  // a device to send to (or a link to one not there yet)
        NotADevice,    // a file, a folder...: nothing to send to
        BuiltInPort,   // a built-in serial port (ttyS*), which is never plugged in
        Gone,          // the entry went before it could be looked at
    };
    Kind kind = Kind::Gone;
    // The device the link leads to, as a path ("/dev/ttyUSB0"); for a link
    // to nothing yet, where it leads.
    std::string device;
    std::optional<SerialPortInfo> port;  // what the listing of serial ports knows of it
    CoreText refusal;                    // why nothing goes to it; empty for a SerialDevice
};

PluggedEntry LookAtEntry(const std::filesystem::path& entry, const SystemRoots& roots = {});
