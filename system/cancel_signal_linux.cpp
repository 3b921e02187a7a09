#include "system/cancel_signal.hpp"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

CancelSignal::CancelSignal() : fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void CancelSignal::Raise() noexcept {
    raised.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(fd.Get(), &one, sizeof one);
}

bool CancelSignal::Sleep(std::chrono::milliseconds length) const {
    const auto deadline = std::chrono::steady_clock::now() + length;
    while (!Raised()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return true;
        pollfd entry{fd.Get(), POLLIN, 0};
        const timespec wait{static_cast<time_t>(left.count() / 1000),
                            static_cast<long>(left.count() % 1000) * 1'000'000};
        if (::ppoll(&entry, 1, &wait, nullptr) < 0 && errno != EINTR)
            return !Raised();
    }
    return false;
}
