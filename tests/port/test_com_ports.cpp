// What COM 1..4 stand for: the precedence as a table, the menu texts, and
// port names resolved against a fake tree.
#include "port/com_ports.hpp"
#include "port/port_rs232.hpp"
#include "tests/port/fake_sysfs.hpp"
#include "tests/support/env_guard.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A built-in port as detection would report it, with no stable name and no product text.
SerialPortInfo Uart(const std::string& name) {
    return {.name = name, .device = "/dev/" + name, .kind = SerialPortKind::BuiltInUart};
}

// An adapter whose product text comes from its name, so that ttyUSB0 reads "ttyUSB0 adapter" in
// the menu test. Without byId the stable name stays empty, as for a device udev made no link for.
SerialPortInfo Usb(const std::string& name, const std::string& byId = "") {
    return {.name = name,
            .device = "/dev/" + name,
            .stableName = byId.empty() ? "" : "/dev/serial/by-id/" + byId,
            .kind = SerialPortKind::UsbAdapter,
            .product = name + " adapter"};
}

// "device [origin]" for each COM.
std::array<std::string, kComPortCount> Summary(const ComPorts& coms) {
    // One string per COM lets a whole assignment be compared at once, and a failure prints all the
    // ports with their origins.
    std::array<std::string, kComPortCount> lines;
    for (std::size_t i = 0; i < coms.size(); ++i)
        lines[i] = coms[i].device + " [" + PortOriginText(coms[i].origin) + "]";
    return lines;
}

TEST(ComPorts, PrecedenceEnvironmentThenChoiceThenUartThenAdaptersThenFallback) {
    const struct {
        const char* what;
        ComEnvironment environment{};
        std::vector<SerialPortInfo> detected{};  // in ListSerialPorts order
        ComChoices chosen{};                     // in the window's COM ports menu
        std::array<std::string, kComPortCount> expected;
    } cases[] = {
        {.what = "nothing found",
         .expected = {"/dev/ttyS0 [fallback]", "/dev/ttyS1 [fallback]", "/dev/ttyS2 [fallback]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "environment only",
         .environment = {"", "/dev/pts/7", "", ""},
         .expected = {"/dev/ttyS0 [fallback]", "/dev/pts/7 [environment]", "/dev/ttyS2 [fallback]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "two UARTs",
         .detected = {Uart("ttyS0"), Uart("ttyS1")},
         .expected = {"/dev/ttyS0 [built-in UART]", "/dev/ttyS1 [built-in UART]", "/dev/ttyS2 [fallback]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "one adapter, no UART",
         .detected = {Usb("ttyUSB0")},
         .expected = {"/dev/ttyUSB0 [USB adapter]", "/dev/ttyS1 [fallback]", "/dev/ttyS2 [fallback]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "adapters fill the numbers after the UART",
         .detected = {Uart("ttyS0"), Usb("ttyACM0", "usb-A"), Usb("ttyUSB0", "usb-B")},
         .expected = {"/dev/ttyS0 [built-in UART]", "/dev/ttyACM0 [USB adapter]", "/dev/ttyUSB0 [USB adapter]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "adapters fill the gaps around a UART at COM 3",
         .detected = {Uart("ttyS2"), Usb("ttyUSB0"), Usb("ttyUSB1"), Usb("ttyUSB2")},
         .expected = {"/dev/ttyUSB0 [USB adapter]", "/dev/ttyUSB1 [USB adapter]", "/dev/ttyS2 [built-in UART]",
                      "/dev/ttyUSB2 [USB adapter]"}},
        {.what = "a UART beyond COM 4 takes no number",
         .detected = {Uart("ttyS4"), Usb("ttyUSB0")},
         .expected = {"/dev/ttyUSB0 [USB adapter]", "/dev/ttyS1 [fallback]", "/dev/ttyS2 [fallback]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "the environment wins over a UART",
         .environment = {"/dev/pts/3", "", "", ""},
         .detected = {Uart("ttyS0"), Usb("ttyUSB0")},
         .expected = {"/dev/pts/3 [environment]", "/dev/ttyUSB0 [USB adapter]", "/dev/ttyS2 [fallback]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "an adapter the environment names is not handed out twice",
         .environment = {"", "", "/dev/ttyUSB0", ""},
         .detected = {Usb("ttyUSB0"), Usb("ttyUSB1")},
         .expected = {"/dev/ttyUSB1 [USB adapter]", "/dev/ttyS1 [fallback]", "/dev/ttyUSB0 [environment]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "nor when the environment gives its stable name",
         .environment = {"/dev/serial/by-id/usb-B", "", "", ""},
         .detected = {Usb("ttyUSB1", "usb-A"), Usb("ttyUSB0", "usb-B")},
         .expected = {"/dev/serial/by-id/usb-B [environment]", "/dev/ttyUSB1 [USB adapter]", "/dev/ttyS2 [fallback]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "more adapters than numbers",
         .detected = {Usb("ttyUSB0"), Usb("ttyUSB1"), Usb("ttyUSB2"), Usb("ttyUSB3"), Usb("ttyUSB4")},
         .expected = {"/dev/ttyUSB0 [USB adapter]", "/dev/ttyUSB1 [USB adapter]", "/dev/ttyUSB2 [USB adapter]",
                      "/dev/ttyUSB3 [USB adapter]"}},
        {.what = "a choice wins over a UART and the adapters",
         .detected = {Uart("ttyS0"), Usb("ttyUSB0")},
         .chosen = {"/dev/pts/4", "", "", ""},
         .expected = {"/dev/pts/4 [chosen]", "/dev/ttyUSB0 [USB adapter]", "/dev/ttyS2 [fallback]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "the environment wins over a choice",
         .environment = {"", "/dev/pts/3", "", ""},
         .chosen = {"", "/dev/pts/4", "/dev/pts/5", ""},
         .expected = {"/dev/ttyS0 [fallback]", "/dev/pts/3 [environment]", "/dev/pts/5 [chosen]",
                      "/dev/ttyS3 [fallback]"}},
        {.what = "an adapter chosen for a COM is not handed out to another",
         .detected = {Usb("ttyUSB0"), Usb("ttyUSB1")},
         .chosen = {"", "", "", "/dev/ttyUSB0"},
         .expected = {"/dev/ttyUSB1 [USB adapter]", "/dev/ttyS1 [fallback]", "/dev/ttyS2 [fallback]",
                      "/dev/ttyUSB0 [chosen]"}},
        {.what = "every number from the environment",
         .environment = {"/a", "/b", "/c", "/d"},
         .detected = {Uart("ttyS0"), Usb("ttyUSB0")},
         .expected = {"/a [environment]", "/b [environment]", "/c [environment]", "/d [environment]"}},
    };
    for (const auto& c : cases) {
        const ComPorts coms = AssignComPorts(c.environment, c.detected, c.chosen);
        EXPECT_EQ(Summary(coms), c.expected) << c.what;
        for (int n = 1; n <= kComPortCount; ++n)
            EXPECT_EQ(coms[n - 1].number, n) << c.what;
    }
}

TEST(ComPorts, EachComKeepsThePortItStandsFor) {
    const std::vector<SerialPortInfo> detected{Uart("ttyS0"), Usb("ttyUSB0"), Usb("ttyUSB1")};
    // The environment takes ttyUSB1 for COM 4 first. ttyS0 gets COM 1 and ttyUSB0 gets COM 2,
    // which leaves no adapter for COM 3.
    const ComPorts coms = AssignComPorts({"", "", "", "/dev/ttyUSB1"}, detected);
    // An assertion that ends the test here, because the lines below read through these optional
    // ports.
    ASSERT_TRUE(coms[0].port && coms[1].port && coms[3].port);
    EXPECT_EQ(coms[0].port->name, "ttyS0");
    EXPECT_EQ(coms[1].port->name, "ttyUSB0");
    EXPECT_FALSE(coms[2].port) << "a fallback is nothing that was found";
    EXPECT_EQ(coms[3].port->name, "ttyUSB1") << "the environment named a detected adapter";
}

// What 'send --all' writes to: the COMs with a port behind them, then the
// other ports, each device once and only when it is there.
TEST(ComPorts, UsablePortNamesAreThePortsThereEachOnce) {
    TempDir dir;
    // Makes an adapter whose device path lies in the temporary folder. Only a present one gets a
    // file there, so an adapter can be in the detected list and yet have no node, as when it was
    // unplugged after the search.
    const auto adapter = [&](const std::string& name, bool present) {
        SerialPortInfo port = Usb(name);
        port.device = (dir / name).string();
        if (present)
            std::ofstream(port.device).flush();
        return port;
    };
    const std::vector<SerialPortInfo> detected{adapter("ttyUSB0", true), adapter("ttyUSB1", true),
                                               adapter("ttyUSB2", false), adapter("ttyUSB3", true),
                                               adapter("ttyUSB4", true)};
    // COM 2 is ttyUSB1 by the environment; COM 1, 3 and 4 are ttyUSB0, 2 and 3.
    const ComPorts coms = AssignComPorts({"", detected[1].device, "", ""}, detected);
    // com3 is missing because the file of ttyUSB2 was not made. ttyUSB4 found no free number and
    // is listed by its path. ttyUSB1 is already there as com2 and is not repeated.
    EXPECT_EQ(UsablePortNames(coms, detected), (std::vector<std::string>{"com1", "com2", "com4", detected[4].device}));
    // Nothing detected: the fallback UART nodes are no hardware.
    EXPECT_EQ(UsablePortNames(AssignComPorts({}, {}), {}), std::vector<std::string>{});
}

TEST(ComPorts, MenuDescriptions) {
    // The caller says whether the device exists, so the table needs no real nodes. A missing
    // device gives "no device" whatever its origin. For one that exists, a detected port's
    // description comes before the note about the variable, as the last row shows. The short name
    // drops a leading "/dev/" but keeps the folders after it, so "/dev/pts/3" becomes "pts/3" and
    // "/tmp/phone" stays whole.
    const struct {
        ComPort com;
        bool exists;
        const char* text;
    } cases[] = {
        {{1, "/dev/ttyUSB0", PortOrigin::UsbAdapter, Usb("ttyUSB0")}, true, "ttyUSB0 — ttyUSB0 adapter"},
        {{1, "/dev/ttyUSB0", PortOrigin::UsbAdapter, Usb("ttyUSB0")}, false, "ttyUSB0 — no device"},
        {{2, "/dev/ttyS1", PortOrigin::BuiltInUart, Uart("ttyS1")}, true, "ttyS1 — built-in serial port"},
        {{3, "/dev/ttyS2", PortOrigin::Fallback, std::nullopt}, false, "ttyS2 — no device"},
        {{3, "/dev/ttyS2", PortOrigin::Fallback, std::nullopt}, true, "ttyS2 — no serial hardware found"},
        {{1, "/dev/pts/3", PortOrigin::Environment, std::nullopt}, true, "pts/3 — set by ZEDOVUDE_COM1"},
        {{4, "/tmp/phone", PortOrigin::Environment, std::nullopt}, true, "/tmp/phone — set by ZEDOVUDE_COM4"},
        {{2, "/dev/ttyUSB1", PortOrigin::Environment, Usb("ttyUSB1")}, true, "ttyUSB1 — ttyUSB1 adapter"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComPortShortName(c.com) + " — " + English(ComPortSummary(c.com, c.exists)), c.text) << c.com.device;
}

TEST(ComPorts, ComNumbers) {
    // 0 means the text is no COM name. Upper and lower case count the same, the number must lie
    // between 1 and 4, and nothing may follow it, or "com11" would pass for COM 1.
    const struct {
        const char* name;
        int number;
    } cases[] = {{"com1", 1}, {"COM4", 4},  {"cOm3", 3}, {"com0", 0}, {"com5", 0},
                 {"com", 0},  {"com11", 0}, {"con1", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ComNumber(c.name), c.number) << c.name;
}

// Port names against a fake machine with one UART, a USB adapter with a
// stable name and an ACM device without one; the environment sets COM 4.
class ResolvePortNameTest : public testing::Test {
protected:
    // ttyS0 has type 0, so it must not claim COM 1 although its node exists. ttyS1 has a UART and
    // takes COM 2. The adapters then fill COM 1 and COM 3 around it, since COM 4 belongs to the
    // environment.
    ResolvePortNameTest() {
        fake.AddUart("ttyS0", 0);
        fake.AddUart("ttyS1", 4);
        fake.AddUsbSerial("ttyUSB0", "1-2", {.product = "FT232R USB UART"});
        fake.AddAcm("ttyACM0", "1-3", {.product = "Uno R3"});
        fake.AddById(kById, "ttyUSB0");
    }

    static constexpr const char* kById = "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
    FakeSysfs fake;
    // The expected paths for COM 1 to 3 hold only while these variables are unset or empty,
    // because a value in the environment would win over the fake tree's ports.
    EnvGuard com1{"ZEDOVUDE_COM1"};
    EnvGuard com2{"ZEDOVUDE_COM2"};
    EnvGuard com3{"ZEDOVUDE_COM3", ""};  // set but empty counts as not set
    EnvGuard com4{"ZEDOVUDE_COM4", "/dev/pts/9"};
};

TEST_F(ResolvePortNameTest, ComNamesByNumberAndOtherNames) {
    // The table is built at run time because the paths depend on where the temporary folder lies.
    // Apart from COM names, only a bare by-id name that exists in the tree is turned into a path.
    // Other text comes back as it was given, such as "com5", "..", the empty name, or a by-id name
    // of a device not plugged in. A name with a slash is not looked up either, even where the tree
    // holds that link.
    const struct {
        std::string name;
        std::string path;
    } cases[] = {
        // the adapter with a stable name sorts before the one without
        {.name = "com1", .path = fake.Dev("ttyUSB0")},
        {.name = "COM2", .path = fake.Dev("ttyS1")},
        {.name = "com3", .path = fake.Dev("ttyACM0")},
        {.name = "Com4", .path = "/dev/pts/9"},
        {.name = kById, .path = fake.ById(kById)},
        {.name = "usb-Not_plugged_in-if00-port0", .path = "usb-Not_plugged_in-if00-port0"},
        {.name = "/dev/ttyUSB5", .path = "/dev/ttyUSB5"},
        {.name = "serial/by-id/" + std::string(kById), .path = "serial/by-id/" + std::string(kById)},
        {.name = "..", .path = ".."},
        {.name = "com5", .path = "com5"},
        {.name = "", .path = ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePortName(c.name, fake.Roots()), c.path) << c.name;
}

TEST_F(ResolvePortNameTest, EveryComNameFromTheEnvironmentReadsNoTree) {
    // Hides the fixture's com1 and sets the variable for this test alone.
    const EnvGuard com1{"ZEDOVUDE_COM1", "/dev/pts/1"};
    // A tree that cannot be read would give fallbacks; the environment wins.
    EXPECT_EQ(ResolvePortName("com1", {"/nonexistent/sys", "/nonexistent/dev"}), "/dev/pts/1");
    // DevicePath takes no roots, so the test gives it just names whose answer does not depend on
    // the ports of the real machine: a COM set by the environment, a full path and a null name,
    // which gives an empty path.
    EXPECT_EQ(cPortRS232::DevicePath("COM1"), "/dev/pts/1");
    EXPECT_EQ(cPortRS232::DevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(cPortRS232::DevicePath(nullptr), "");
}

TEST_F(ResolvePortNameTest, NothingFoundFallsBackToTheUartNodes) {
    // These roots replace the fixture's tree, so its adapters are not seen. COM n then falls back
    // to ttyS with n - 1, here COM 1 to ttyS0 and COM 3 to ttyS2, whose variable is set but empty.
    EXPECT_EQ(ResolvePortName("com1", {"/nonexistent/sys", "/nonexistent/dev"}), "/dev/ttyS0");
    EXPECT_EQ(ResolvePortName("com3", {"/nonexistent/sys", "/nonexistent/dev"}), "/dev/ttyS2");
}

}  // namespace
