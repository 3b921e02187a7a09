// port_timing: how long cPortRS232::Read really takes when its time-outs end
// it, on a pseudo-terminal pair.
//
// How it works: each case is run N times (first argument, default 20); the
// program prints the nominal duration next to the measured minimum, median
// and maximum. A read must never end before its nominal time; the aim is a
// median within 2 ms of it. Exits with 1 when any run ended early.
#include "port/port_rs232.hpp"
#include "tests/support/pty_pair.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

struct Case {
    std::string label;
    int length;    // bytes asked
    int arriving;  // bytes waiting before the read starts
    int constant;  // the caller's time-out constant, ms
    double nominal;
};

// Nominal end: 5 ms per byte plus the constant, or 100 ms after the last
// byte when bytes came and that gap ends the read sooner.
double Nominal(int length, int arriving, int constant) {
    const double total = 5.0 * length + constant;
    return arriving > 0 ? std::min(total, 100.0) : total;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One timed read; the waiting bytes are queued before the clock starts.
double TimeRead(cPortRS232& port, PtyPair& pty, const Case& c) {
    port.Purge();
    if (c.arriving > 0) {
        pty.Send(std::string(static_cast<std::size_t>(c.arriving), 'x'));
        while (port.InQueueCount() < c.arriving)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::vector<char> buffer(static_cast<std::size_t>(c.length));
    std::uint32_t got = 0;
    const auto start = Clock::now();
    port.Read(buffer.data(), c.length, got, c.constant);
    return Ms(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    PtyPair pty;
    cPortRS232 port;
    if (!port.Open(pty.SlavePath().c_str())) {
        std::fprintf(stderr, "cannot open %s\n", pty.SlavePath().c_str());
        return 2;
    }

    std::vector<Case> cases;
    for (const int constant : {0, 10, 50, 500, 1000})
        cases.push_back({"silence, 1 byte", 1, 0, constant, Nominal(1, 0, constant)});
    for (const int constant : {50, 500})
        cases.push_back({"3 of 5 bytes", 5, 3, constant, Nominal(5, 3, constant)});

    std::printf("cPortRS232::Read on a pseudo-terminal, %d runs per case (ms)\n", runs);
    std::printf("%-16s %8s %9s %9s %9s %9s %6s\n", "case", "constant", "nominal", "min", "median", "max", "early");
    int early = 0;
    for (const Case& c : cases) {
        std::vector<double> took;
        for (int i = 0; i < runs; ++i)
            took.push_back(TimeRead(port, pty, c));
        const auto caseEarly = std::count_if(took.begin(), took.end(), [&](double t) { return t < c.nominal; });
        early += static_cast<int>(caseEarly);
        std::printf("%-16s %8d %9.2f %9.2f %9.2f %9.2f %6ld\n", c.label.c_str(), c.constant, c.nominal,
                    *std::min_element(took.begin(), took.end()), Median(took),
                    *std::max_element(took.begin(), took.end()), static_cast<long>(caseEarly));
    }
    return early == 0 ? 0 : 1;
}
