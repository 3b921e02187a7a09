// The cancel signal: a raise from another thread, or from a signal handler,
// ends a wait at once, makes its descriptor readable for waits of their
// own, and stays raised; unraised, a sleep lasts its length.
#include "system/cancel_signal.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <poll.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool Readable(const CancelSignal& signal, int timeoutMs) {
    pollfd entry{signal.Fd(), POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) == 1 && (entry.revents & POLLIN) != 0;
}

TEST(CancelSignal, UnraisedASleepLastsItsLength) {
    const CancelSignal signal;
    ASSERT_GE(signal.Fd(), 0);
    const auto start = Clock::now();
    EXPECT_TRUE(signal.Sleep(50ms));
    EXPECT_GE(Clock::now() - start, 50ms);
    EXPECT_FALSE(signal.Raised());
    EXPECT_FALSE(Readable(signal, 0));
}

TEST(CancelSignal, ARaiseFromAnotherThreadEndsTheSleepAtOnce) {
    CancelSignal signal;
    const auto start = Clock::now();
    std::thread raiser([&] {
        std::this_thread::sleep_for(50ms);
        signal.Raise();
    });
    EXPECT_FALSE(signal.Sleep(60s));
    raiser.join();
    EXPECT_LT(Clock::now() - start, 30s) << "the sleep ended with the raise, not its length";
    EXPECT_TRUE(signal.Raised());
    EXPECT_TRUE(Readable(signal, 0));
    // It stays raised: every later wait ends at once.
    EXPECT_FALSE(signal.Sleep(60s));
    EXPECT_TRUE(Readable(signal, 0));
}

TEST(CancelSignal, ARaiseBeforeTheWaitEndsItAtOnce) {
    CancelSignal signal;
    signal.Raise();
    signal.Raise();  // a second raise changes nothing
    EXPECT_FALSE(signal.Sleep(60s));
    EXPECT_TRUE(Readable(signal, 0));
}

CancelSignal* handled = nullptr;

extern "C" void RaiseHandled(int) {
    handled->Raise();
}

// As the command-line tool's stop signals do: the handler raises, a thread's
// poll on the descriptor wakes.
TEST(CancelSignal, ARaiseInASignalHandlerWakesAWaitOnItsDescriptor) {
    CancelSignal signal;
    handled = &signal;
    struct sigaction action {};
    action.sa_handler = RaiseHandled;
    sigemptyset(&action.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);
    bool woke = false;
    std::thread waiter([&] { woke = Readable(signal, 60'000); });
    std::this_thread::sleep_for(50ms);
    ASSERT_EQ(::raise(SIGUSR1), 0);
    waiter.join();
    ::sigaction(SIGUSR1, &before, nullptr);
    handled = nullptr;
    EXPECT_TRUE(woke);
    EXPECT_TRUE(signal.Raised());
}

}  // namespace
