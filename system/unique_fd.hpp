// UniqueFd: one owned file descriptor, closed when the owner goes.
//
// How it works: the owner holds the descriptor's number and closes it in its
// destructor, on Reset, or on Close, which alone says whether the close
// itself failed (a file written through it may not be on the disk). Moving
// hands the descriptor on; Release gives it up to a caller that closes it
// some other way (a child's standard input, say). The closing call is the
// platform's own and lives in unique_fd_<platform>.cpp, so this header
// names no system header.
#pragma once

#include <utility>

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) noexcept : fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    [[nodiscard]] int Get() const noexcept { return fd; }
    explicit operator bool() const noexcept { return fd >= 0; }
    // Gives the descriptor up without closing it.
    [[nodiscard]] int Release() noexcept { return std::exchange(fd, -1); }
    // Closes the descriptor held (the close's own result is not looked at)
    // and takes `other` instead.
    void Reset(int other = -1) noexcept;
    // Closes now; false, with errno set, when the close reports an error.
    // Nothing held counts as closed.
    [[nodiscard]] bool Close() noexcept;

private:
    int fd;
};
