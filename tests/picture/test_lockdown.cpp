// The decoders' lockdown as the kernel enforces it: after LockDown a path
// cannot be opened (Landlock, and seccomp's EACCES) and a socket ends the
// process with SIGSYS; with both layers switched off, as on a kernel
// without them, only the resource limits remain. Each case runs in a child
// of its own, since a lockdown cannot be undone.
#include "picture/decoder/lockdown.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's status after it locks down (with the kernel layers or without)
// and runs `attempt`, whose result becomes its exit code.
int StatusAfter(bool kernelLayers, int (*attempt)()) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        DecoderLimits limits = StandardLimits();
        limits.useLandlock = limits.useSeccomp = kernelLayers;
        const DecoderLockdown lockdown = LockDown(limits);
        if (lockdown.landlock != kernelLayers || lockdown.seccomp != kernelLayers)
            std::_Exit(100);
        std::_Exit(attempt());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

int OpenAFile() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    return fd >= 0 ? 0 : errno == EACCES ? 13 : 1;
}

int MakeASocket() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    return fd >= 0 ? 0 : 1;
}

int WriteAFile() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    return limit.rlim_cur == 0 ? 0 : 1;
}

TEST(Lockdown, KernelLayersRefuseFilesAndSockets) {
    const int opened = StatusAfter(true, OpenAFile);
    ASSERT_TRUE(WIFEXITED(opened)) << opened;
    EXPECT_EQ(WEXITSTATUS(opened), 13) << "opening a path fails with EACCES";
    const int socket = StatusAfter(true, MakeASocket);
    ASSERT_TRUE(WIFSIGNALED(socket)) << socket;
    EXPECT_EQ(WTERMSIG(socket), SIGSYS);
}

TEST(Lockdown, WithoutKernelLayersTheLimitsStillHold) {
    const int opened = StatusAfter(false, OpenAFile);
    ASSERT_TRUE(WIFEXITED(opened));
    EXPECT_EQ(WEXITSTATUS(opened), 0) << "nothing but the limits";
    const int limits = StatusAfter(false, WriteAFile);
    ASSERT_TRUE(WIFEXITED(limits));
    EXPECT_EQ(WEXITSTATUS(limits), 0) << "no file can grow";
}

}  // namespace
