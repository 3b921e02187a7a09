// Cost of finding out what COM 1..4 stand for: once per transfer and once per
// menu text. On this machine's real /sys, and on a fake tree shaped like a
// desktop PC (ttyS0..31 of which one has a UART, 64 virtual consoles, four
// USB adapters with stable names).
#include "port/com_ports.hpp"
#include "tests/port/fake_sysfs.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<FakeSysfs> DesktopTree() {
    auto fake = std::make_unique<FakeSysfs>();
    for (int n = 0; n < 32; ++n)
        fake->AddUart("ttyS" + std::to_string(n), n == 0 ? 4 : 0);
    for (int n = 0; n < 64; ++n)
        fake->AddVirtualTty("tty" + std::to_string(n));
    for (int n = 0; n < 4; ++n) {
        const std::string name = "ttyUSB" + std::to_string(n);
        fake->AddUsbSerial(name, "1-" + std::to_string(n + 1),
                           {.vendorId = "0403", .productId = "6001", .manufacturer = "FTDI", .product = "FT232R"});
        fake->AddById("usb-FTDI_FT232R_" + std::to_string(n) + "-if00-port0", name);
    }
    return fake;
}

void BM_CurrentComPortsRealTree(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(CurrentComPorts());
}

void BM_CurrentComPortsDesktopTree(benchmark::State& state) {
    const auto fake = DesktopTree();
    if (CurrentComPorts(fake->Roots())[1].origin != PortOrigin::UsbAdapter)
        state.SkipWithError("the fake tree's adapters were not found");
    for (auto _ : state)
        benchmark::DoNotOptimize(CurrentComPorts(fake->Roots()));
}

void BM_ResolveComNameFromEnvironment(benchmark::State& state) {
    setenv("ZEDOVUDE_COM1", "/dev/pts/1", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ResolvePortName("com1"));
    unsetenv("ZEDOVUDE_COM1");
}

}  // namespace

BENCHMARK(BM_CurrentComPortsRealTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurrentComPortsDesktopTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveComNameFromEnvironment)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
