#include "port/serial_ports.hpp"

#include "system/unique_fd.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>
#include <system_error>
#include <tuple>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// How far above the tty's `device` the USB device may sit: two levels for
// ttyUSB (port, interface, device), one for ttyACM (interface, device), and
// one to spare.
constexpr int kUsbSearchDepth = 3;

// The first line of a sysfs attribute, "" when it cannot be read. Plain
// read(2): a listing reads dozens of these, and a stream costs several
// times as much to set up.
std::string ReadAttribute(const fs::path& file) {
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return {};
    std::array<char, 256> buffer{};
    const ssize_t got = ::read(fd.Get(), buffer.data(), buffer.size());
    std::string_view text(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0)
        text.remove_suffix(1);
    return std::string(text);
}

// The prefix followed by one or more digits and nothing else.
bool IsNumbered(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return false;
    name.remove_prefix(prefix.size());
    return std::ranges::all_of(name, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The name split into its text and its trailing number, so that ttyUSB2
// sorts before ttyUSB10.
std::pair<std::string_view, unsigned long> NaturalKey(std::string_view name) {
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])) != 0)
        --digits;
    const std::string_view number = name.substr(digits);
    // Nine digits at most keep the value in range; no tty has more.
    return {name.substr(0, digits), number.empty() || number.size() > 9 ? 0UL : std::stoul(std::string(number))};
}

// Kernel name -> by-id link, from <dev>/serial/by-id. Where a device has
// several links the first by name wins, so the choice does not change.
std::map<std::string, std::string> StableNames(const fs::path& dev) {
    std::map<std::string, std::string> names;
    const fs::path byId = dev / "serial" / "by-id";
    std::error_code error;
    for (fs::directory_iterator it(byId, error), end; !error && it != end; it.increment(error)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(it->path(), linkError);
        if (linkError)
            continue;
        const std::string kernelName = (byId / target).lexically_normal().filename().string();
        const std::string link = it->path().string();
        if (auto [found, added] = names.try_emplace(kernelName, link); !added && link < found->second)
            found->second = link;
    }
    return names;
}

// Fills the USB parts from the first directory at or above the tty's
// device that has an idVendor; leaves them empty when there is none.
void ReadUsbDevice(const fs::path& ttyEntry, SerialPortInfo& port) {
    std::error_code error;
    fs::path dir = fs::canonical(ttyEntry / "device", error);
    if (error)
        return;
    for (int level = 0; level <= kUsbSearchDepth && dir.has_relative_path(); ++level, dir = dir.parent_path()) {
        if (!fs::exists(dir / "idVendor", error))
            continue;
        port.vendorId = ReadAttribute(dir / "idVendor");
        port.productId = ReadAttribute(dir / "idProduct");
        port.manufacturer = ReadAttribute(dir / "manufacturer");
        port.product = ReadAttribute(dir / "product");
        port.serialNumber = ReadAttribute(dir / "serial");
        return;
    }
}

}  // namespace

CoreText PortDescription(const SerialPortInfo& port) {
    if (port.kind == SerialPortKind::BuiltInUart)
        return {"Ports", QT_TRANSLATE_NOOP("Ports", "built-in serial port"), {}};
    if (port.product.empty())
        return {"Ports", QT_TRANSLATE_NOOP("Ports", "USB serial adapter"), {}};
    return {"Ports", "%1", {port.product}};  // the adapter's own name, as it gives it
}

bool SerialPortOrder(const SerialPortInfo& a, const SerialPortInfo& b) {
    const auto key = [](const SerialPortInfo& port) {
        return std::tuple(port.kind != SerialPortKind::BuiltInUart, port.stableName.empty(),
                          std::string_view(port.stableName), NaturalKey(port.name));
    };
    return key(a) < key(b);
}

std::optional<SerialPortKind> SerialPortKindOf(std::string_view kernelName) {
    if (IsNumbered(kernelName, "ttyUSB") || IsNumbered(kernelName, "ttyACM"))
        return SerialPortKind::UsbAdapter;
    if (IsNumbered(kernelName, "ttyS"))
        return SerialPortKind::BuiltInUart;
    return std::nullopt;
}

std::optional<SerialPortInfo> FindSerialPort(const std::string& device, const SystemRoots& roots) {
    for (SerialPortInfo& port : ListSerialPorts(roots))
        if (port.device == device || (!port.stableName.empty() && port.stableName == device))
            return std::move(port);
    return std::nullopt;
}

std::vector<SerialPortInfo> ListSerialPorts(const SystemRoots& roots) {
    std::vector<SerialPortInfo> ports;
    const auto stableNames = StableNames(roots.dev);
    std::error_code error;
    for (fs::directory_iterator it(roots.sys / "class" / "tty", error), end; !error && it != end; it.increment(error)) {
        SerialPortInfo port;
        port.name = it->path().filename().string();
        const auto kind = SerialPortKindOf(port.name);
        if (!kind)
            continue;
        port.kind = *kind;
        if (port.kind == SerialPortKind::UsbAdapter) {
            ReadUsbDevice(it->path(), port);  // an adapter whose strings cannot be read still counts
        } else {
            // "0" is PORT_UNKNOWN: the kernel found no UART at this address.
            const std::string type = ReadAttribute(it->path() / "type");
            if (type.empty() || type == "0")
                continue;
        }
        port.device = (roots.dev / port.name).string();
        if (const auto found = stableNames.find(port.name); found != stableNames.end())
            port.stableName = found->second;
        ports.push_back(std::move(port));
    }
    std::ranges::sort(ports, SerialPortOrder);
    return ports;
}
