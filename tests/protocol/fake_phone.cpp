/*
 * Runs the far end of the line on background threads that start in the constructors, so the
 * PtyPair passed in must outlive both classes. The phone's thread fills the list of heard lines
 * without a lock; it is handed out only after Stop() has joined that thread, so asking for the
 * lines also ends the phone.
 */
#include "tests/protocol/fake_phone.hpp"

#include "port/line_speed.hpp"

#include <memory>

#include <poll.h>
#include <unistd.h>

using namespace std::chrono_literals;

Responder Script(std::vector<Reply> replies) {
    // Shared, so that copies of the returned std::function advance one common position instead of
    // each starting again at the first reply.
    auto next = std::make_shared<std::size_t>(0);
    return [replies = std::move(replies), next](const std::string&, std::uint32_t) {
        return *next < replies.size() ? replies[(*next)++] : Reply{};
    };
}

Reply Say(std::string bytes) {
    return {Chunk{0ms, std::move(bytes)}};
}

// The thread member is declared last and so starts last: Run uses the other members at once.
FakePhone::FakePhone(PtyPair& line, Responder responder)
    : line(line), responder(std::move(responder)), thread([this](std::stop_token stop) { Run(stop); }) {}

void FakePhone::Run(const std::stop_token& stop) {
    std::string pending;
    const auto note = [&] {
        std::uint32_t output = 0;
        std::uint32_t input = 0;
        GetLineSpeed(line.SlaveFd(), output, input);
        heard.push_back({pending, output, TestClock::now()});
    };
    // After a stop request, whatever is still on its way is heard out.
    for (;;) {
        const std::string more = line.ReceiveUntil("\n", 20ms);
        if (more.empty() && stop.stop_requested())
            break;
        pending += more;
        if (!pending.ends_with('\n'))
            continue;
        // Noted before replying: the responder gets its speed from this entry, and the time
        // excludes the reply's delays.
        note();
        const Reply reply = responder(pending, heard.back().speed);
        pending.clear();
        for (const Chunk& chunk : reply) {
            std::this_thread::sleep_for(chunk.delay);
            line.Send(chunk.bytes);
        }
    }
    if (!pending.empty())
        note();
}

const std::vector<Heard>& FakePhone::Stop() {
    // Not joinable after the first call, so Lines() and the destructor may call this again.
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
    }
    return heard;
}

std::vector<std::string> FakePhone::Lines() {
    std::vector<std::string> lines;
    for (const Heard& h : Stop())
        lines.push_back(h.line);
    return lines;
}

NoiseSource::NoiseSource(PtyPair& line, std::string pattern)
    : thread([fd = line.MasterFd(), pattern = std::move(pattern)](std::stop_token stop) {
          // Written straight to the (non-blocking) master, keeping the place
          // in the pattern across partial writes so its units stay whole.
          std::size_t offset = 0;
          while (!stop.stop_requested()) {
              pollfd entry{fd, POLLOUT, 0};
              if (::poll(&entry, 1, 20) <= 0)
                  continue;
              const ssize_t n = ::write(fd, pattern.data() + offset, pattern.size() - offset);
              // With a 5-byte pattern, a write of 3 moves the offset to 3 and the remaining 2
              // bring it back to 0.
              if (n > 0)
                  offset = (offset + static_cast<std::size_t>(n)) % pattern.size();
          }
      }) {}
