#include "picture/picture_reader.hpp"

#include "picture/picture_source.hpp"
#include "system/prefault.hpp"
#include "system/unique_fd.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCpuSeconds = 5;            // the child's own limit (decoder/main.cpp)
constexpr int kChildMemoryMb = 768;       // likewise
constexpr int kExitOutOfMemory = 3;       // likewise
constexpr std::size_t kHeadBytes = 4096;  // what the format is told from
constexpr int kPipeBytes = 1 << 20;       // the unprivileged maximum by default
// Eight bytes a pixel at the largest size, 2048 x 2048, and 64 KB over: 33,619,968 bytes. Collect
// gives up on a child that sends more.
constexpr std::size_t kMaxFrameBytes = 8 * static_cast<std::size_t>(kMaxReadSide) * kMaxReadSide + 65536;

PictureRead Refusal(PictureProblem problem, const std::string& name, const char* source,
                    std::vector<std::string> values = {}) {
    return PictureRefusal(problem, name, source, std::move(values));
}

// The bytes in a sealed memory file, at offset 0: the child's standard input.
int SealedCopy(const std::string& bytes) {
    UniqueFd fd(::memfd_create("zedovude-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (fd.Get() < 0)
        return -1;
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t wrote = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return -1;
        written += static_cast<std::size_t>(wrote);
    }
    ::fcntl(fd.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    if (::lseek(fd.Get(), 0, SEEK_SET) != 0)
        return -1;
    return fd.Release();
}

// A pid of -1 means that no child was started, so there is nothing to collect or reap.
struct Child {
    pid_t pid = -1;
    int error = 0;  // errno of a failed start
};

// What a decoder takes from this program's environment, and nothing more.
constexpr std::string_view kPassedToDecoders[] = {
    // Where the libraries and Qt's image plugins are, when not in the system's folders.
    "LD_LIBRARY_PATH", "QT_PLUGIN_PATH",
    // Fontconfig's set-up, the user's fonts and their caches, and the language
    // fonts are chosen for: an SVG's text is drawn as on the user's desktop.
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
    "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CACHE_HOME", "LANG", "LC_ALL", "LC_CTYPE"};

// The environment a decoder starts with, made here rather than inherited, so
// that nothing the program was started with changes a decoder's lockdown or
// limits: the variables above, and the C library's allocator told to take
// memory in large steps of transparent huge pages. A decoder is a fresh
// process whose every page of heap is new, and the first touch of each small
// page costs a trap (a 400 x 300 GIF took 1,300 of them, a third of its time
// on a virtual machine). Tunables the user set come first, so these decide.
std::vector<std::string> DecoderEnvironment() {
    constexpr std::string_view kTunables = "GLIBC_TUNABLES=";
    constexpr std::string_view kOurs =
        "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432:glibc.malloc.top_pad=8388608";
    std::vector<std::string> variables;
    std::string tunables(kTunables);
    for (char** each = environ; *each != nullptr; ++each) {
        const std::string_view variable(*each);
        const std::string_view name = variable.substr(0, variable.find('='));
        if (variable.starts_with(kTunables))
            tunables.append(variable.substr(kTunables.size())).append(":");
        else if (name.size() < variable.size() &&
                 std::ranges::find(kPassedToDecoders, name) != std::end(kPassedToDecoders))
            variables.emplace_back(variable);
    }
    variables.push_back(tunables.append(kOurs));
    return variables;
}

// The decoder `program` with one argument, `input` its standard input and
// `output` its standard output.
Child Spawn(const std::string& program, std::string argument, int input, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Nothing else of this program's: a descriptor its caller left open
    // without close-on-exec (a shell's 7>>file) would reach the decoder
    // open for writing, and Landlock does not cover what is open already.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGSYS, SIGSEGV, SIGABRT, SIGINT, SIGTERM})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_USEVFORK);
    std::string path = program;
    char* argv[] = {path.data(), argument.data(), nullptr};
    Child child;
    std::vector<std::string> variables = DecoderEnvironment();
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    child.error = ::posix_spawn(&child.pid, path.c_str(), &actions, &attributes, argv, environment.data());
    if (child.error != 0)
        child.pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// How collecting ended. None means the child closed its end or the read failed, so the exit status
// has to tell the rest; the others mean that this side gave up and the child is to be killed.
enum class Stop { None, Wall, Cancel, TooMuch };

// Reads the child's answer until it closes its end, the bound passes or a
// cancel comes.
Stop Collect(int output, const CancelSignal* cancel, Clock::time_point deadline, Samples<std::uint8_t>& frame) {
    // Address space only, so the frame is read in place and never moved:
    // pages are touched as the answer fills them.
    frame.reserve(kMaxFrameBytes + kPipeBytes);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Stop::Wall;
        pollfd fds[2] = {{output, POLLIN, 0}, {cancel ? cancel->Fd() : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            return Stop::Wall;
        if (fds[1].revents != 0)
            return Stop::Cancel;
        if (ready <= 0 || fds[0].revents == 0)
            continue;
        // Grown by what is there, so no page is touched that the answer does
        // not fill (the end shows as nothing there and a read of nothing).
        int waiting = 0;
        if (::ioctl(output, FIONREAD, &waiting) != 0 || waiting <= 0)
            waiting = 1;
        const std::size_t had = frame.size();
        PrefaultForWriting(frame.data() + had, static_cast<std::size_t>(waiting));
        frame.resize(had + static_cast<std::size_t>(waiting));
        const ssize_t got = ::read(output, frame.data() + had, static_cast<std::size_t>(waiting));
        frame.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return Stop::None;
        if (frame.size() > kMaxFrameBytes)
            return Stop::TooMuch;
    }
}

// Waits for the child's end, killing it when it does not come by the
// deadline (it closed its output but went on). A pidfd wakes this process
// the moment the child ends; without one it looks every millisecond.
int Reap(pid_t pid, bool kill, Clock::time_point deadline, rusage& usage) {
    if (kill)
        ::kill(pid, SIGKILL);
    const UniqueFd ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    int status = 0;
    for (;;) {
        const pid_t done = ::wait4(pid, &status, kill ? 0 : WNOHANG, &usage);
        if (done == pid)
            return status;
        if (done < 0 && errno != EINTR)
            return status;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (done == 0 && left <= 0) {
            ::kill(pid, SIGKILL);
            kill = true;
        } else if (done == 0 && ended.Get() >= 0) {
            pollfd end{ended.Get(), POLLIN, 0};
            ::poll(&end, 1, static_cast<int>(std::min<long long>(left, 1000)));
        } else if (done == 0) {
            ::usleep(1000);
        }
    }
}

PictureRead Ending(int status, Stop stop, Samples<std::uint8_t> frame, const std::string& name,
                   PictureReadReport& report, const PictureReadLimits& limits, bool& declined) {
    if (stop == Stop::Cancel)
        return Refusal(PictureProblem::Cancelled, name,
                       QT_TRANSLATE_NOOP("Picture", "%1: reading the picture was stopped"));
    if (stop == Stop::Wall)
        return Refusal(PictureProblem::TooLong, name,
                       QT_TRANSLATE_NOOP("Picture", "%1: decoding the picture took longer than %2 s, so it was "
                                                    "stopped; it is too complex to draw"),
                       {std::to_string(limits.wall.count() / 1000)});
    if (WIFSIGNALED(status)) {
        switch (WTERMSIG(status)) {
        case SIGXCPU:
        case SIGKILL:  // the CPU limit's hard stop
            return Refusal(PictureProblem::TooLong, name,
                           QT_TRANSLATE_NOOP("Picture", "%1: decoding the picture took more than %2 s of processor "
                                                        "time, so it was stopped; it is too complex to draw"),
                           {std::to_string(kCpuSeconds)});
        case SIGSYS:
            return Refusal(PictureProblem::RefusedReference, name,
                           QT_TRANSLATE_NOOP("Picture", "%1: decoding the picture tried to reach outside it (a system "
                                                        "call no picture needs), so it was stopped"));
        default:
            return Refusal(PictureProblem::Damaged, name,
                           QT_TRANSLATE_NOOP("Picture", "%1: the picture's decoder crashed on its data (signal %2); "
                                                        "the picture is damaged or made to harm"),
                           {std::to_string(WTERMSIG(status))});
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExitOutOfMemory)
        return Refusal(PictureProblem::TooMuchMemory, name,
                       QT_TRANSLATE_NOOP("Picture", "%1: decoding the picture needs more than %2 MB of memory, more "
                                                    "than a picture may take"),
                       {std::to_string(kChildMemoryMb)});
    if (stop == Stop::TooMuch || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || frame.empty())
        return Refusal(PictureProblem::NoDecoder, name,
                       QT_TRANSLATE_NOOP("Picture", "%1: the picture decoder ended without an answer (exit status "
                                                    "%2)"),
                       {std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1)});
    DecoderFrame decoded = DecodeDecoderFrame(std::move(frame), name);
    report.frameRead = decoded.valid;
    report.lockdown = decoded.lockdown;
    declined = decoded.declined;
    return std::move(decoded.read);
}

// The format to preload: the signature's, else the name's suffix (a TGA has none).
std::string FormatHint(std::string_view bytes, const std::string& name) {
    // The signature wins over the name. Without one, "photo.TGA" gives ".TGA", then "TGA", then
    // "tga"; a name without a suffix gives an empty format.
    std::string format = SniffedFormat(bytes);
    if (format.empty()) {
        format = std::filesystem::path(name).extension().string();
        format.erase(0, std::min<std::size_t>(1, format.size()));
        std::transform(format.begin(), format.end(), format.begin(), [](unsigned char c) { return std::tolower(c); });
        // The suffix comes from the file's name and becomes part of the child's argument, so one
        // with anything but letters and digits is dropped.
        if (!std::all_of(format.begin(), format.end(), [](unsigned char c) { return std::isalnum(c); }))
            format.clear();
    }
    return format;
}

// A decoder started: its process and the pipe its answer comes on.
struct Started {
    Child child;
    UniqueFd output;
};

// The pipe for an answer: the end to read, the end for the child.
bool AnswerPipe(UniqueFd& output, UniqueFd& childEnd) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    output.Reset(pipeFds[0]);
    childEnd.Reset(pipeFds[1]);
    // Room for a whole ordinary answer, so the child writes it in one go
    // rather than waking this process for every 64 KB (where the system
    // allows; the default size works too).
    ::fcntl(output.Get(), F_SETPIPE_SZ, kPipeBytes);
    return true;
}

Started StartFresh(const std::string& program, const std::string& format, int input) {
    Started started;
    UniqueFd childEnd;
    if (!AnswerPipe(started.output, childEnd)) {
        started.child.error = errno;
        return started;
    }
    started.child = Spawn(program, "--format=" + format, input, childEnd.Get());
    return started;
}

// A Qt decoder started ahead (zedovude-decode --standby): it has loaded its
// libraries and waits on `job`, its standard input and one end of a socket
// pair, for the picture's format with its memory file beside it.
struct Standby {
    Started started;
    UniqueFd job;
};

struct StandbySlot {
    std::mutex mutex;
    std::optional<Standby> ready;

    // The one still waiting when the program ends goes with it.
    ~StandbySlot() {
        if (!ready)
            return;
        rusage usage{};
        Reap(ready->started.child.pid, true, Clock::now() + std::chrono::seconds(1), usage);
    }
};

StandbySlot& Slot() {
    static StandbySlot slot;
    return slot;
}

std::optional<Standby> StartStandby(const std::string& folder) {
    Standby standby;
    int jobFds[2];
    UniqueFd childEnd;
    if (!AnswerPipe(standby.started.output, childEnd) ||
        ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, jobFds) != 0)
        return std::nullopt;
    standby.job.Reset(jobFds[0]);
    const UniqueFd childJob(jobFds[1]);
    standby.started.child = Spawn(folder + "/zedovude-decode", "--standby", childJob.Get(), childEnd.Get());
    if (standby.started.child.pid < 0)
        return std::nullopt;
    return standby;
}

// Hands the format and the picture's memory file to a waiting decoder.
bool SendPicture(int job, const std::string& format, int input) {
    iovec part{const_cast<char*>(format.data()), format.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &input, sizeof input);
    ssize_t sent = -1;
    do
        sent = ::sendmsg(job, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(format.size());
}

// The decoder says it took the picture (one byte back), so that one which
// died while it waited (the out-of-memory killer chooses idle processes)
// is told from one that died decoding.
bool Taken(int job, const CancelSignal* cancel, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd fds[2] = {{job, POLLIN, 0}, {cancel ? cancel->Fd() : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            return false;
        if (fds[1].revents != 0)
            return false;
        if (ready > 0 && fds[0].revents != 0) {
            char taken = 0;
            return ::recv(job, &taken, 1, 0) == 1;
        }
    }
}

// The waiting decoder, given the picture in `input`; nothing when none
// waits or it is gone (then it is reaped here).
std::optional<Started> StartReady(const std::string& format, int input, const CancelSignal* cancel,
                                  Clock::time_point deadline) {
    std::optional<Standby> standby;
    {
        StandbySlot& slot = Slot();
        const std::lock_guard lock(slot.mutex);
        standby.swap(slot.ready);
    }
    if (!standby)
        return std::nullopt;
    if (!SendPicture(standby->job.Get(), format, input) || !Taken(standby->job.Get(), cancel, deadline)) {
        rusage usage{};
        Reap(standby->started.child.pid, true, Clock::now() + std::chrono::seconds(1), usage);
        return std::nullopt;
    }
    return std::move(standby->started);
}

enum class Decoder { Jpeg, Qt };

// One child's run over the bytes in `input`: for the Qt decoder the one
// waiting when there is one, else the program started now.
PictureRead RunDecoder(const std::string& folder, Decoder decoder, const std::string& format, int input,
                       const std::string& name, const CancelSignal* cancel, Clock::time_point deadline,
                       PictureReadReport& report, const PictureReadLimits& limits, bool& declined) {
    // This decoder's ending is the read's, whatever an earlier one said.
    declined = false;
    if (::lseek(input, 0, SEEK_SET) != 0)
        return Refusal(PictureProblem::NoDecoder, name, QT_TRANSLATE_NOOP("Picture", "%1: %2"), {std::strerror(errno)});
    const std::string program = folder + (decoder == Decoder::Qt ? "/zedovude-decode" : "/zedovude-decode-jpeg");
    std::optional<Started> ready = decoder == Decoder::Qt ? StartReady(format, input, cancel, deadline) : std::nullopt;
    report.startedAhead = ready.has_value();
    Started started = ready ? std::move(*ready) : StartFresh(program, format, input);
    if (started.child.pid < 0)
        return Refusal(PictureProblem::NoDecoder, name,
                       QT_TRANSLATE_NOOP("Picture", "%1: the picture decoder %2 could not be started: %3"),
                       {program, std::strerror(started.child.error)});
    ++report.children;
    Samples<std::uint8_t> frame;
    const Stop stop = Collect(started.output.Get(), cancel, deadline, frame);
    started.output.Reset();
    rusage usage{};
    const int status = Reap(started.child.pid, stop != Stop::None, deadline + std::chrono::seconds(1), usage);
    report.peakKilobytes = std::max(report.peakKilobytes, usage.ru_maxrss);
    return Ending(status, stop, std::move(frame), name, report, limits, declined);
}

// The folder of the decoder programs; empty when none is found.
std::string DecoderFolder() {
    namespace fs = std::filesystem;
    // A folder counts only when both decoders are there and executable, since ReadSealed may need
    // either.
    const auto holds = [](const fs::path& folder) {
        return ::access((folder / "zedovude-decode").c_str(), X_OK) == 0 &&
               ::access((folder / "zedovude-decode-jpeg").c_str(), X_OK) == 0;
    };
    // When set and not empty, the variable decides alone: a folder without the decoders gives an
    // empty result, and the search below is not tried.
    if (const char* named = std::getenv("ZEDOVUDE_DECODER_DIR"); named != nullptr && *named != '\0')
        return holds(named) ? named : std::string();
    std::error_code error;
    // If the link cannot be read the path is empty and the loop does not run.
    fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    // Looks in the program's folder and up to three above it: for /opt/app/bin/tool that is
    // /opt/app/bin, /opt/app, /opt and /, each with libexec/zedovude added.
    for (int up = 0; up < 4 && !folder.empty(); ++up, folder = folder.parent_path()) {
        if (holds(folder / "libexec/zedovude"))
            return (folder / "libexec/zedovude").string();
        // The root is its own parent, so without this it would be looked at again.
        if (folder == folder.root_path())
            break;
    }
    return {};
}

// The picture in the sealed memory file `input`, whose first bytes are `head`.
PictureRead ReadSealed(int input, std::string_view head, const std::string& name, const CancelSignal* cancel,
                       PictureReadReport& report, PictureReadLimits limits) {
    const std::string folder = DecoderFolder();
    if (folder.empty())
        return Refusal(PictureProblem::NoDecoder, name,
                       QT_TRANSLATE_NOOP("Picture", "%1: the picture decoder (libexec/zedovude/zedovude-decode) is not "
                                                    "installed beside this program"));
    const auto start = Clock::now();
    const auto deadline = start + limits.wall;
    const std::string format = FormatHint(head, name);
    bool declined = false;
    PictureRead read;
    if (format == "jpeg")
        read = RunDecoder(folder, Decoder::Jpeg, format, input, name, cancel, deadline, report, limits, declined);
    if (format != "jpeg" || declined)
        read = RunDecoder(folder, Decoder::Qt, format, input, name, cancel, deadline, report, limits, declined);
    report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (declined)  // the full decoder never declines
        return Refusal(PictureProblem::NoDecoder, name,
                       QT_TRANSLATE_NOOP("Picture", "%1: the picture decoder declined the picture"));
    return read;
}

PictureRead SystemRefusal(const std::string& name) {
    // Takes its reason from errno, so it has to be called straight after the failure.
    return Refusal(PictureProblem::NoDecoder, name, QT_TRANSLATE_NOOP("Picture", "%1: %2"), {std::strerror(errno)});
}

// The bytes `copy` puts into a fresh memory file, sealed, then read: the
// picture is held once, there, for every decoder of the read.
PictureRead ReadCopied(const std::function<CoreText(int)>& copy, const std::string& name, const CancelSignal* cancel,
                       PictureReadReport* report, PictureReadLimits limits) {
    PictureReadReport own;
    PictureReadReport& said = report ? *report : own;
    said = {};
    const UniqueFd input(::memfd_create("zedovude-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (input.Get() < 0)
        return SystemRefusal(name);
    if (CoreText error = copy(input.Get()); !error.Empty()) {
        PictureRead read;
        read.error = std::move(error);
        read.problem = PictureProblem::Unreadable;
        return read;
    }
    ::fcntl(input.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    std::string head(kHeadBytes, '\0');
    const ssize_t got = ::pread(input.Get(), head.data(), head.size(), 0);
    head.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    return ReadSealed(input.Get(), head, name, cancel, said, limits);
}

}  // namespace

PictureRead ReadPictureBytes(const std::string& bytes, const std::string& name, const CancelSignal* cancel,
                             PictureReadReport* report, PictureReadLimits limits) {
    PictureReadReport own;
    PictureReadReport& said = report ? *report : own;
    said = {};
    const UniqueFd input(SealedCopy(bytes));
    if (input.Get() < 0)
        return SystemRefusal(name);
    return ReadSealed(input.Get(), std::string_view(bytes).substr(0, kHeadBytes), name, cancel, said, limits);
}

PictureRead ReadPicture(const std::string& path, const CancelSignal* cancel, PictureReadReport* report,
                        PictureReadLimits limits) {
    // The file goes into the memory file within the kernel; only its head
    // comes up here, for its signature.
    return ReadCopied([&](int to) { return CopyPictureFile(path, to); }, path, cancel, report, limits);
}

PictureRead ReadPictureStream(int fd, const std::string& name, const CancelSignal* cancel, PictureReadReport* report,
                              PictureReadLimits limits) {
    return ReadCopied([&](int to) { return CopyPictureStream(fd, to, name); }, name, cancel, report, limits);
}

void KeepDecoderReady() {
    StandbySlot& slot = Slot();
    const std::lock_guard lock(slot.mutex);
    if (!slot.ready)
        if (const std::string folder = DecoderFolder(); !folder.empty())
            slot.ready = StartStandby(folder);
}

std::optional<CoreText> LockdownNotice(const PictureReadReport& report) {
    static std::atomic<bool> said{false};
    // The exchange comes last on purpose: a report with nothing to tell must not use up the one
    // notice a process gives. Being atomic, it lets just one of several threads through.
    if (!report.frameRead || (report.lockdown.landlock && report.lockdown.seccomp) || said.exchange(true))
        return std::nullopt;
    if (!report.lockdown.landlock && !report.lockdown.seccomp)
        return CoreText{"Picture",
                        QT_TRANSLATE_NOOP("Picture", "This system's kernel offers neither Landlock nor seccomp: "
                                                     "pictures are decoded within memory and time limits only, "
                                                     "without a bar on opening files or making connections."),
                        {}};
    if (!report.lockdown.landlock)
        return CoreText{"Picture",
                        QT_TRANSLATE_NOOP("Picture", "This system's kernel offers no Landlock: "
                                                     "pictures are decoded without the kernel's bar on "
                                                     "opening files (seccomp and the limits still hold)."),
                        {}};
    // Only seccomp can be absent here, since the cases above have returned.
    return CoreText{"Picture",
                    QT_TRANSLATE_NOOP("Picture", "This system's kernel offers no seccomp: pictures are "
                                                 "decoded without the filter on system calls (Landlock "
                                                 "and the limits still hold)."),
                    {}};
}
