// The single-instance guard: one running copy of the program per user.
//
// How it works: the guard takes an exclusive, non-blocking flock() on a lock
// file named after the guard ("Mon application.lock") in $XDG_RUNTIME_DIR when
// that is a private folder of the user's own, else in the user's own cache
// folder ($XDG_CACHE_HOME or ~/.cache, under zedovude/), else in a private
// /tmp/zedovude-UID folder made for it: never in a folder other users can
// write. The file is opened without following links and must be the user's
// own; a lock that cannot be had that way is unavailable, and the program
// says so and starts anyway rather than end without a word. The kernel drops
// the lock
// when the holder ends in any way, SIGKILL included, so a copy that died never
// blocks the next start. The descriptor is close-on-exec: programs started
// from the window (a web browser) do not inherit the lock.
#pragma once

#include "system/unique_fd.hpp"

#include <string>

inline constexpr char kInstanceGuardName[] = "Mon application";

class InstanceGuard {
public:
    // Tries to take the guard; Held() tells whether this copy got it.
    explicit InstanceGuard(const std::string& name = kInstanceGuardName);
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // Held: this copy is the one. HeldElsewhere: another copy runs.
    // Unavailable: no lock can be made (Problem() says why).
    enum class State { Held, HeldElsewhere, Unavailable };
    State Status() const { return state; }
    bool Held() const { return state == State::Held; }
    const std::string& Problem() const { return problem; }

    // Where the lock file for a guard name lives.
    static std::string LockPath(const std::string& name);

private:
    UniqueFd fd;
    State state = State::Unavailable;
    std::string problem;
};
