// FakePhone and NoiseSource: the far end of a pseudo-terminal, played in a
// thread while the protocol under test blocks the test's own thread.
//
// How it works: FakePhone reads the master side line by line (every command
// the engine sends ends in LF), notes each line with the slave's line speed
// (read through termios2) and its arrival time, and writes the reply that its
// responder picks, in timed chunks. Stop() ends the thread and hands back
// everything heard. NoiseSource writes a pattern to the master again and
// again: a line that never falls silent.
#pragma once

#include "tests/support/pty_pair.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using TestClock = std::chrono::steady_clock;

// Bytes the phone writes after waiting `delay` (counted from the previous chunk).
struct Chunk {
    std::chrono::milliseconds delay{0};
    std::string bytes;
};
using Reply = std::vector<Chunk>;

struct Heard {
    std::string line;     // as received, its LF included
    std::uint32_t speed;  // the slave's output speed when it came
    TestClock::time_point at;
};

using Responder = std::function<Reply(const std::string& line, std::uint32_t speed)>;

// The i-th line heard gets the i-th reply; later lines get none.
Responder Script(std::vector<Reply> replies);
// A reply of one chunk sent at once.
Reply Say(std::string bytes);

class FakePhone {
public:
    FakePhone(PtyPair& line, Responder responder);
    ~FakePhone() { Stop(); }
    FakePhone(const FakePhone&) = delete;
    FakePhone& operator=(const FakePhone&) = delete;

    // Ends the thread; everything heard, a last unterminated line included.
    const std::vector<Heard>& Stop();
    // Just the lines of Stop().
    std::vector<std::string> Lines();

private:
    void Run(const std::stop_token& stop);

    PtyPair& line;
    Responder responder;
    std::vector<Heard> heard;
    std::jthread thread;
};

class NoiseSource {
public:
    NoiseSource(PtyPair& line, std::string pattern);

private:
    std::jthread thread;
};
