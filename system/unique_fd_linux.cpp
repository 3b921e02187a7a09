/*
 * Closes the descriptor through close(), which both ways skip for a negative number.
 */
#include "system/unique_fd.hpp"

#include <unistd.h>

void UniqueFd::Reset(int other) noexcept {
    if (fd >= 0)
        ::close(fd);
    fd = other;
}

bool UniqueFd::Close() noexcept {
    // Emptied first, so the destructor cannot close the same number again.
    const int closing = Release();
    return closing < 0 || ::close(closing) == 0;
}
