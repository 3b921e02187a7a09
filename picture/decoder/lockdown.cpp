#include "picture/decoder/lockdown.hpp"

#include "picture/picture_source.hpp"
#include "system/unique_fd.hpp"

#include <linux/landlock.h>
#include <seccomp.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The address space in use now, from /proc (read before Landlock shuts it).
std::uint64_t MappedBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "re");
    if (file == nullptr)
        return 0;
    // The first number in statm is the total mapped size in pages: 5000 pages of 4096 bytes make
    // 20,480,000 bytes. If it cannot be read the result is 0, and the limit is then the decoding
    // budget alone.
    unsigned long long pages = 0;
    const int read = std::fscanf(file, "%llu", &pages);
    std::fclose(file);
    return read == 1 ? pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

void Limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    ::setrlimit(resource, &limit);
}

// The ruleset attribute as newer kernels know it; older ones read a prefix.
struct RulesetAttributes {
    // The fields follow the order and widths of the kernel's own structure, since the system call
    // receives them as raw memory.
    std::uint64_t handledFs = 0;
    std::uint64_t handledNet = 0;
    std::uint64_t scoped = 0;
};

// Every file system right of each Landlock version (1: 13 rights, 2: refer,
// 3: truncate, 5: device ioctl).
std::uint64_t FsRights(long abi) {
    // Bits 0 to 12 are the first version's rights. Version 3 gives 0x7FFF, and so does version 4,
    // which added only network rights. Naming a right the running kernel does not know would make
    // it refuse the ruleset.
    std::uint64_t rights = (1ULL << 13) - 1;
    if (abi >= 2)
        rights |= 1ULL << 13;
    if (abi >= 3)
        rights |= 1ULL << 14;
    if (abi >= 5)
        rights |= 1ULL << 15;
    return rights;
}

bool Landlock() {
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return false;
    RulesetAttributes attributes{FsRights(abi), 0, 0};
    std::size_t size = sizeof attributes.handledFs;
    if (abi >= 4) {  // TCP bind and connect
        attributes.handledNet = 3;
        size = offsetof(RulesetAttributes, scoped);
    }
    if (abi >= 6) {  // abstract UNIX sockets and signals outside the domain
        attributes.scoped = 3;
        size = sizeof attributes;
    }
    const UniqueFd ruleset(static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0)));
    if (!ruleset)
        return false;
    return ::syscall(SYS_landlock_restrict_self, ruleset.Get(), 0) == 0;
}

// Adds a rule for a call whatever its arguments. The action may also be an error code, in which
// case the call is refused but the process lives on.
bool Allow(scmp_filter_ctx filter, int call, std::uint32_t action = SCMP_ACT_ALLOW) {
    return seccomp_rule_add(filter, action, call, 0) == 0;
}

bool Seccomp() {
    // The default for a call without a matching rule is to kill the whole process, so a library
    // update that brings in a new system call shows up as SIGSYS.
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (filter == nullptr)
        return false;
    // The first rule that cannot be added turns this false and skips all the later steps, the load
    // included, so the filter is installed whole or not at all.
    bool ok = true;
    for (const int call : {SCMP_SYS(read),
                           SCMP_SYS(readv),
                           SCMP_SYS(pread64),
                           SCMP_SYS(write),
                           SCMP_SYS(writev),
                           SCMP_SYS(lseek),
                           SCMP_SYS(close),
                           SCMP_SYS(fstat),
                           SCMP_SYS(fcntl),
                           SCMP_SYS(poll),
                           SCMP_SYS(ppoll),
                           SCMP_SYS(mmap),
                           SCMP_SYS(munmap),
                           SCMP_SYS(mremap),
                           SCMP_SYS(mprotect),
                           SCMP_SYS(brk),
                           SCMP_SYS(madvise),
                           SCMP_SYS(futex),
                           SCMP_SYS(clock_gettime),
                           SCMP_SYS(clock_getres),
                           SCMP_SYS(gettimeofday),
                           SCMP_SYS(nanosleep),
                           SCMP_SYS(clock_nanosleep),
                           SCMP_SYS(exit),
                           SCMP_SYS(exit_group),
                           SCMP_SYS(rt_sigreturn),
                           SCMP_SYS(rt_sigprocmask),
                           SCMP_SYS(rt_sigaction),
                           SCMP_SYS(sigaltstack),
                           SCMP_SYS(getpid),
                           SCMP_SYS(gettid),
                           SCMP_SYS(getuid),
                           SCMP_SYS(geteuid),
                           SCMP_SYS(getgid),
                           SCMP_SYS(getegid),
                           SCMP_SYS(sched_yield),
                           SCMP_SYS(sched_getaffinity),
                           SCMP_SYS(set_robust_list),
                           SCMP_SYS(rseq),
                           SCMP_SYS(getrandom),
                           SCMP_SYS(getrlimit),
                           SCMP_SYS(uname),
                           SCMP_SYS(sysinfo),
                           SCMP_SYS(membarrier),
                           SCMP_SYS(eventfd2)})
        ok = ok && Allow(filter, call);
    // Signals only to itself (abort raises SIGABRT so).
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                                SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(::getpid()))) == 0;
    // Reading limits, never setting them.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 1, SCMP_A2(SCMP_CMP_EQ, 0)) == 0;
    // Threads, not processes; clone3's flags lie behind a pointer, so the
    // C library is told it is missing and falls back to clone.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                                SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) == 0;
    ok = ok && Allow(filter, SCMP_SYS(clone3), SCMP_ACT_ERRNO(ENOSYS));
    // The status of an open descriptor, never of a path.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(newfstatat), 1,
                                SCMP_A3(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH)) == 0;
    // Together with the rule above, this covers both states of the AT_EMPTY_PATH bit, so a lookup
    // by path gets an error instead of ending the process. The flags are argument 3 here and
    // argument 2 in statx, counted from 0.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(newfstatat), 1,
                                SCMP_A3(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, 0)) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(statx), 1,
                                SCMP_A2(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH)) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(statx), 1,
                                SCMP_A2(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, 0)) == 0;
    // A path a decoder tries fails as a missing permission would.
    for (const int call : {SCMP_SYS(open), SCMP_SYS(openat), SCMP_SYS(stat), SCMP_SYS(lstat), SCMP_SYS(access),
                           SCMP_SYS(faccessat), SCMP_SYS(faccessat2), SCMP_SYS(readlink), SCMP_SYS(readlinkat)})
        ok = ok && Allow(filter, call, SCMP_ACT_ERRNO(EACCES));
    // ENOSYS reads as a kernel without this call, so a caller can fall back to openat, which is
    // answered with EACCES.
    ok = ok && Allow(filter, SCMP_SYS(openat2), SCMP_ACT_ERRNO(ENOSYS));
    // ENOTTY is the usual answer for something that is not a terminal, so a terminal check on a
    // descriptor simply comes out negative.
    ok = ok && Allow(filter, SCMP_SYS(ioctl), SCMP_ACT_ERRNO(ENOTTY));
    ok = ok && Allow(filter, SCMP_SYS(prctl), SCMP_ACT_ERRNO(EPERM));  // thread names
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's runtime (in the test builds) checks whether
    // memory can be read by writing it into a pipe.
    for (const int call : {SCMP_SYS(pipe), SCMP_SYS(pipe2)})
        ok = ok && Allow(filter, call);
#endif
    ok = ok && seccomp_load(filter) == 0;
    // Frees only the library's copy of the rules; the loaded filter stays with the process.
    seccomp_release(filter);
    return ok;
}

}  // namespace

DecoderLimits StandardLimits() {
    return {.memoryBytes = 768ULL << 20, .cpuSeconds = 5, .openFiles = 32};
}

void InputUnmap::operator()(const char* mapped) const noexcept {
    ::munmap(const_cast<char*>(mapped), size);
}

DecoderInput ReadInput() {
    DecoderInput input;
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        status.st_size <= kMaxPictureFileBytes) {
        // Populated at once: a mapping that comes in a small page at a time
        // costs a trap a page.
        const auto size = static_cast<std::size_t>(status.st_size);
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, STDIN_FILENO, 0);
        if (mapped != MAP_FAILED) {
            input.mapped = {static_cast<const char*>(mapped), InputUnmap{size}};
            input.bytes = {input.mapped.get(), size};
            return input;
        }
    }
    PictureBytes bytes = LoadPictureStream(STDIN_FILENO, "");
    input.read = std::move(bytes.bytes);
    input.bytes = input.read;
    input.error = std::move(bytes.error);
    return input;
}

bool WriteToParent(std::vector<std::string_view> pieces) {
    constexpr std::size_t kAtOnce = 64;
    std::size_t next = 0;
    while (next < pieces.size()) {
        // Skipping empty pieces ensures that each writev has something to write, so a result of 0
        // can be treated as failure.
        if (pieces[next].empty()) {
            ++next;
            continue;
        }
        std::vector<iovec> vectors;
        for (std::size_t i = next; i < pieces.size() && vectors.size() < kAtOnce; ++i)
            vectors.push_back({const_cast<char*>(pieces[i].data()), pieces[i].size()});
        const ssize_t wrote = ::writev(STDOUT_FILENO, vectors.data(), static_cast<int>(vectors.size()));
        // Interrupted before any byte went out; the same pieces are offered again.
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        // Drops what was written, which may end inside a piece. With pieces of 10 and 20 bytes and
        // 15 written, the first is finished and the second keeps its last 15 bytes for the next
        // round. Only the views in this function's own vector are trimmed.
        for (auto left = static_cast<std::size_t>(wrote); left > 0;) {
            const std::size_t taken = std::min(left, pieces[next].size());
            pieces[next].remove_prefix(taken);
            left -= taken;
            if (pieces[next].empty())
                ++next;
        }
    }
    return true;
}

DecoderLockdown LockDown(const DecoderLimits& limits) {
    // The limit counts address space, so the input that ReadInput maps later comes out of the same
    // budget as the decoder's buffers.
    Limit(RLIMIT_AS, MappedBytes() + limits.memoryBytes, MappedBytes() + limits.memoryBytes);
    Limit(RLIMIT_CPU, limits.cpuSeconds, limits.cpuSeconds + 1);
    // This limit concerns regular files, not pipes or sockets, so WriteToParent can still answer
    // over one of those.
    Limit(RLIMIT_FSIZE, 0, 0);
    Limit(RLIMIT_NOFILE, limits.openFiles, limits.openFiles);
    Limit(RLIMIT_CORE, 0, 0);  // a crash leaves nothing behind
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    DecoderLockdown lockdown;
    // Landlock comes before the filter, which has no rule for its system calls and would kill the
    // process on them. The limits and the prctl above must also come first: the filter lets limits
    // be read but not set, and answers prctl with EPERM.
    lockdown.landlock = limits.useLandlock && Landlock();
    lockdown.seccomp = limits.useSeccomp && Seccomp();
    return lockdown;
}

// In a sanitizer build the leak check at exit stops the process's threads
// with ptrace, which the filter forbids: the decoders do without it.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
