// The single-instance guard: one running copy of the program per user.
//
// How it works: the guard takes an exclusive, non-blocking flock() on a lock
// file named after the guard ("Mon application.lock") in $XDG_RUNTIME_DIR, or
// when that is unset in the user's own cache folder ($XDG_CACHE_HOME or
// ~/.cache, under zedovude/), never in a folder other users can write. The
// file is opened without following links and must be the user's own. The
// kernel drops the lock
// when the holder ends in any way, SIGKILL included, so a copy that died never
// blocks the next start. The descriptor is close-on-exec: programs started
// from the window (a web browser) do not inherit the lock.
#pragma once

#include <string>

inline constexpr char kInstanceGuardName[] = "Mon application";

class InstanceGuard {
public:
    // Tries to take the guard; Held() tells whether this copy got it.
    explicit InstanceGuard(const std::string& name = kInstanceGuardName);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // False when another copy holds the guard, or when the lock file cannot
    // be made at all; the program then ends at once.
    bool Held() const { return fd >= 0; }

    // Where the lock file for a guard name lives.
    static std::string LockPath(const std::string& name);

private:
    int fd = -1;
};
