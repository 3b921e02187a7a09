// Deadlines for the tests' poll() waits.
#pragma once

#include <chrono>

// Milliseconds left until the deadline, rounded up so a wait never ends early.
inline int MsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}
