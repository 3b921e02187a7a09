/*
 * Builds a small /sys and /dev tree under the temporary folder dir_, on which port detection can
 * run without real hardware. The serial ports first get their parent device's folder, then go
 * through AddTty, which makes the tty's folder, the class link and an empty file as the /dev node.
 * The links are relative, so they resolve inside the tree and not on the real machine. Adding the
 * same tty name twice throws, because its class link already exists.
 */
#include "tests/port/fake_sysfs.hpp"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The USB host controller's folder, relative to sys/devices; the root hub
// (usb1) carries an idVendor of its own, as on a real machine.
const std::string kHub = "pci0000:00/0000:00:14.0/usb1";

void WriteAttribute(const fs::path& file, const std::string& value) {
    if (value.empty())
        return;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << value << '\n';
}

}  // namespace

void FakeSysfs::AddUsbDevice(const std::string& busPath, const FakeUsbDevice& usb) {
    const fs::path hub = dir_ / "sys" / "devices" / kHub;
    // Written again for each USB device, with the same values, so several devices can share the
    // hub.
    WriteAttribute(hub / "idVendor", "1d6b");
    WriteAttribute(hub / "idProduct", "0002");
    WriteAttribute(hub / "product", "xHCI Host Controller");
    const fs::path device = hub / busPath;
    fs::create_directories(device / (busPath + ":1.0"));
    WriteAttribute(device / "idVendor", usb.vendorId);
    WriteAttribute(device / "idProduct", usb.productId);
    WriteAttribute(device / "manufacturer", usb.manufacturer);
    WriteAttribute(device / "product", usb.product);
    WriteAttribute(device / "serial", usb.serial);
}

void FakeSysfs::AddTty(const std::string& name, const std::string& ttyFolder, const std::string& deviceLink) {
    const fs::path folder = dir_ / "sys" / "devices" / ttyFolder;
    fs::create_directories(folder);
    WriteAttribute(folder / "dev", "188:0");
    if (!deviceLink.empty())
        fs::create_directory_symlink(deviceLink, folder / "device");
    fs::create_directories(dir_ / "sys" / "class" / "tty");
    fs::create_directory_symlink("../../devices/" + ttyFolder, dir_ / "sys" / "class" / "tty" / name);
    fs::create_directories(dir_ / "dev");
    std::ofstream(dir_ / "dev" / name).flush();
}

void FakeSysfs::AddUsbSerial(const std::string& name, const std::string& busPath, const FakeUsbDevice& usb) {
    AddUsbDevice(busPath, usb);
    // The tty sits two folders below its port, as in 1-2:1.0/ttyUSB0/tty/ttyUSB0. From there
    // "../../../ttyUSB0" leads back to the port's folder.
    const std::string port = kHub + "/" + busPath + "/" + busPath + ":1.0/" + name;
    AddTty(name, port + "/tty/" + name, "../../../" + name);
}

void FakeSysfs::AddAcm(const std::string& name, const std::string& busPath, const FakeUsbDevice& usb) {
    AddUsbDevice(busPath, usb);
    const std::string interface = busPath + ":1.0";
    // With no port folder between, the same three steps up end at the USB device, so the link
    // names the interface, such as 1-3:1.0.
    AddTty(name, kHub + "/" + busPath + "/" + interface + "/tty/" + name, "../../../" + interface);
}

void FakeSysfs::AddUart(const std::string& name, int type) {
    // Ports with a UART sit on the bus that found them; the rest on the
    // legacy platform device.
    const std::string parent = type != 0 ? "pnp0/00:0" + name.substr(4) : "platform/serial8250";
    // ttyS1 with a type other than 0 gives "pnp0/00:01".
    fs::create_directories(dir_ / "sys" / "devices" / parent);
    AddTty(name, parent + "/tty/" + name, "../../../" + fs::path(parent).filename().string());
    // Type 0 is written as well, since "0" is not an empty value.
    WriteAttribute(dir_ / "sys" / "devices" / parent / "tty" / name / "type", std::to_string(type));
}

void FakeSysfs::AddVirtualTty(const std::string& name) {
    AddTty(name, "virtual/tty/" + name, "");
}

void FakeSysfs::AddById(const std::string& link, const std::string& target) {
    const fs::path byId = dir_ / "dev" / "serial" / "by-id";
    fs::create_directories(byId);
    fs::create_symlink("../../" + target, byId / link);
}
