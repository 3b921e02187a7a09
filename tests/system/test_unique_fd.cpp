// The descriptor owner: whatever it holds is closed exactly once, when the
// owner goes or is given another, and never once it was handed on.
#include "system/unique_fd.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int OpenNull() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(UniqueFd, ClosesWhatItHoldsOnceAndOnlyThat) {
    int first = -1, second = -1;
    {
        UniqueFd owner(OpenNull());
        first = owner.Get();
        ASSERT_TRUE(owner);
        ASSERT_TRUE(IsOpen(first));
        owner.Reset(OpenNull());  // the first is closed, the second held
        second = owner.Get();
        EXPECT_TRUE(IsOpen(second));
        if (second != first) {
            EXPECT_FALSE(IsOpen(first));
        }

        UniqueFd moved(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_EQ(moved.Get(), second);
        UniqueFd assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.Get(), second);
        EXPECT_TRUE(IsOpen(second)) << "moving hands on, never closes";
    }
    EXPECT_FALSE(IsOpen(second)) << "the last owner closed it";

    const int kept = [] {
        UniqueFd owner(OpenNull());
        return owner.Release();
    }();
    EXPECT_TRUE(IsOpen(kept)) << "a released descriptor is the caller's";
    ::close(kept);
}

TEST(UniqueFd, CloseSaysWhetherTheCloseWorked) {
    UniqueFd none;
    EXPECT_TRUE(none.Close()) << "nothing held counts as closed";

    UniqueFd owner(OpenNull());
    const int fd = owner.Get();
    EXPECT_TRUE(owner.Close());
    EXPECT_FALSE(owner);
    EXPECT_FALSE(IsOpen(fd));

    // A descriptor closed behind the owner's back: its close fails, and says why.
    UniqueFd stale(OpenNull());
    ASSERT_EQ(::close(stale.Get()), 0);
    errno = 0;
    EXPECT_FALSE(stale.Close());
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(stale);
}

}  // namespace
