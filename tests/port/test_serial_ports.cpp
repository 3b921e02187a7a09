// ListSerialPorts on fake /sys and /dev trees.
#include "port/serial_ports.hpp"
#include "tests/port/fake_sysfs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a fake device tree for each test, passes its roots to ListSerialPorts and compares the
// entries that come back. Devices and by-id links go into the tree before the call, since the list
// is checked against what was added by then. The cases cover which ttys count as ports, the USB
// strings an entry carries, the text PortDescription derives from them, and the order of the list.
const FakeUsbDevice kFtdi{
    .vendorId = "0403", .productId = "6001", .manufacturer = "FTDI", .product = "FT232R USB UART", .serial = "A1B2C3"};
const std::string kFtdiById = "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";

// Keeps the list's order, so one comparison checks both which ports are present and how they are
// sorted.
std::vector<std::string> Names(const std::vector<SerialPortInfo>& ports) {
    std::vector<std::string> names;
    for (const auto& port : ports)
        names.push_back(port.name);
    return names;
}

TEST(SerialPorts, NothingWhereThereAreNoSerialDevices) {
    FakeSysfs fake;
    EXPECT_TRUE(ListSerialPorts(fake.Roots()).empty()) << "no /sys at all";

    // Now there are entries to look at, so an empty result has to come from turning each of them
    // down.
    fake.AddVirtualTty("tty0");
    fake.AddVirtualTty("console");
    fake.AddVirtualTty("ttyprintk");
    fake.AddVirtualTty("ttyUSB");  // no number: not a port the kernel would name so
    EXPECT_TRUE(ListSerialPorts(fake.Roots()).empty());
}

TEST(SerialPorts, UsbSerialAdapterWithItsStringsAndStableName) {
    FakeSysfs fake;
    fake.AddUsbSerial("ttyUSB0", "1-2", kFtdi);
    fake.AddById(kFtdiById, "ttyUSB0");

    const auto ports = ListSerialPorts(fake.Roots());
    // Asserted, not just expected: ports[0] below would be out of range on an empty list.
    ASSERT_EQ(ports.size(), 1u);
    const SerialPortInfo& port = ports[0];
    EXPECT_EQ(port.name, "ttyUSB0");
    EXPECT_EQ(port.device, fake.Dev("ttyUSB0"));
    EXPECT_EQ(port.stableName, fake.ById(kFtdiById));
    EXPECT_EQ(port.kind, SerialPortKind::UsbAdapter);
    EXPECT_EQ(port.vendorId, "0403");
    EXPECT_EQ(port.productId, "6001");
    EXPECT_EQ(port.manufacturer, "FTDI");
    EXPECT_EQ(port.product, "FT232R USB UART");
    EXPECT_EQ(port.serialNumber, "A1B2C3");
    // The product string is used alone, without the manufacturer in front.
    EXPECT_EQ(English(PortDescription(port)), "FT232R USB UART");
}

TEST(SerialPorts, AcmDeviceWithoutSerialNumberOrStableName) {
    FakeSysfs fake;
    // The fields left out here must come back as empty strings and must not keep the device off
    // the list.
    fake.AddAcm("ttyACM0", "3-1", {.vendorId = "2341", .productId = "0043", .product = "Uno R3"});

    const auto ports = ListSerialPorts(fake.Roots());
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].kind, SerialPortKind::UsbAdapter);
    EXPECT_EQ(ports[0].vendorId, "2341");  // its own device, not the root hub above it
    EXPECT_EQ(ports[0].productId, "0043");
    EXPECT_EQ(ports[0].manufacturer, "");
    EXPECT_EQ(ports[0].product, "Uno R3");
    EXPECT_EQ(ports[0].serialNumber, "");
    EXPECT_EQ(ports[0].stableName, "");
}

TEST(SerialPorts, AdapterThatNamesNothingIsStillListed) {
    FakeSysfs fake;
    fake.AddUsbSerial("ttyUSB3", "1-4", {.vendorId = "067b", .productId = "2303"});
    const auto ports = ListSerialPorts(fake.Roots());
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].vendorId, "067b");
    // With no product string to show, the text falls back on the kind of port; built-in UARTs get
    // a different one.
    EXPECT_EQ(English(PortDescription(ports[0])), "USB serial adapter");
}

TEST(SerialPorts, UartsOnlyWhereTheHardwareExists) {
    FakeSysfs fake;
    fake.AddUart("ttyS0", 4);  // 16550A
    fake.AddUart("ttyS1", 0);
    fake.AddUart("ttyS2", 0);
    fake.AddUart("ttyS3", 0);
    // Comes after a run of absent UARTs, so a search that ended at the first gap would miss it.
    fake.AddUart("ttyS10", 4);

    const auto ports = ListSerialPorts(fake.Roots());
    EXPECT_EQ(Names(ports), (std::vector<std::string>{"ttyS0", "ttyS10"}));
    for (const auto& port : ports) {
        EXPECT_EQ(port.kind, SerialPortKind::BuiltInUart);
        EXPECT_EQ(port.vendorId, "");
        EXPECT_EQ(English(PortDescription(port)), "built-in serial port");
    }
    EXPECT_EQ(ports[0].device, fake.Dev("ttyS0"));
}

TEST(SerialPorts, UartsFirstThenAdaptersByStableNameThenByNumber) {
    FakeSysfs fake;
    // Added out of order, so the expected order can't simply be that of creation. As plain text
    // ttyUSB10 would sort before ttyUSB2; comparing the numbers puts 2 before 10.
    fake.AddUsbSerial("ttyUSB10", "1-5", {.product = "ten"});
    fake.AddUsbSerial("ttyUSB2", "1-3", {.product = "two"});
    fake.AddUsbSerial("ttyUSB1", "1-2", kFtdi);
    fake.AddAcm("ttyACM0", "1-6", {.product = "Uno R3"});
    fake.AddUart("ttyS1", 4);
    fake.AddUart("ttyS0", 0);
    fake.AddById(kFtdiById, "ttyUSB1");
    fake.AddById("usb-Arduino_Uno_R3_7543-if00", "ttyACM0");

    // ttyS0 is left out and ttyS1 leads as the only UART. The two linked adapters follow by link
    // name, usb-Arduino before usb-FTDI, and then the two without links by number.
    EXPECT_EQ(Names(ListSerialPorts(fake.Roots())),
              (std::vector<std::string>{"ttyS1", "ttyACM0", "ttyUSB1", "ttyUSB2", "ttyUSB10"}));
}

TEST(SerialPorts, StableNamesFromByIdLinks) {
    FakeSysfs fake;
    fake.AddUsbSerial("ttyUSB0", "1-2", kFtdi);
    fake.AddUsbSerial("ttyUSB1", "1-3", {});
    // Two links to one device: the first by name is kept, whatever order
    // the folder lists them in.
    fake.AddById("usb-B_second-if00-port0", "ttyUSB0");
    fake.AddById("usb-A_first-if00-port0", "ttyUSB0");
    // A link to something that is no serial port changes nothing.
    fake.AddById("usb-Stale_link-if00-port0", "ttyUSB7");

    const auto ports = ListSerialPorts(fake.Roots());
    ASSERT_EQ(Names(ports), (std::vector<std::string>{"ttyUSB0", "ttyUSB1"}));
    EXPECT_EQ(ports[0].stableName, fake.ById("usb-A_first-if00-port0"));
    // The stale link neither adds a ttyUSB7 entry nor lends its name to a port without a link.
    EXPECT_EQ(ports[1].stableName, "");
}

// The port a device path or a stable name stands for, as the listing has it.
TEST(SerialPorts, FindsAPortByItsDeviceOrItsStableName) {
    FakeSysfs fake;
    fake.AddUsbSerial("ttyUSB0", "1-2", kFtdi);
    fake.AddUart("ttyS1", 4);
    fake.AddById(kFtdiById, "ttyUSB0");
    for (const std::string& path : {fake.Dev("ttyUSB0"), fake.ById(kFtdiById)}) {
        const auto port = FindSerialPort(path, fake.Roots());
        ASSERT_TRUE(port) << path;
        EXPECT_EQ(port->serialNumber, "A1B2C3");
    }
    EXPECT_EQ(FindSerialPort(fake.Dev("ttyS1"), fake.Roots())->kind, SerialPortKind::BuiltInUart);
    EXPECT_FALSE(FindSerialPort("/dev/pts/3", fake.Roots()));
    EXPECT_FALSE(FindSerialPort(fake.Dev("ttyUSB1"), fake.Roots()));
}

}  // namespace
