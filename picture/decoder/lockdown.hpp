// Locking the picture decoder process down before it reads a byte of the
// picture.
//
// How it works: first the resource limits, which every Linux kernel
// enforces: address space (what is mapped now plus the decoding budget), CPU
// time (SIGXCPU at the soft limit, SIGKILL a second later), file size 0 (no
// file can be written) and open files. Then Landlock with a ruleset that
// handles every file system right the kernel knows (and TCP, and the scopes
// where it can) but grants none, so no path can be opened, listed or made:
// an SVG, a style sheet or a nested reference that names a file is refused
// by the kernel. Then a seccomp filter (libseccomp) that lets through only
// what decoding needs: reading and writing open descriptors, memory, time,
// threads (clone with CLONE_THREAD only), signals to itself; opening a path
// fails with EACCES (so it holds without Landlock too), and anything else
// (sockets, exec, ptrace, fork...) kills the process with SIGSYS. A kernel
// without Landlock or seccomp leaves that layer out; the result says which
// layers hold, and the parent says so once. Nothing in the environment
// changes any of it: only the decoders' test builds leave the kernel layers
// out (ProgramLimits).
#pragma once

#include "picture/decoder_frame.hpp"
#include "wording/core_text.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct DecoderLimits {
    std::uint64_t memoryBytes = 0;  // beyond what is mapped when locking down
    unsigned cpuSeconds = 0;
    unsigned openFiles = 0;
    bool useLandlock = true;  // off in the tests, to see the limits alone hold
    bool useSeccomp = true;
};

// What every decoder process holds to: 768 MB, 5 s of CPU, 32 open files,
// Landlock and seccomp.
[[nodiscard]] DecoderLimits StandardLimits();

// The limits of the decoder program this is built into: the standard ones.
// Its test builds (ZEDOVUDE_DECODER_WITHOUT_KERNEL_LAYERS, made for the tests
// and installed nowhere) leave Landlock and seccomp out, as a kernel without
// them would, so that the tests see the guards and the limits hold alone.
[[nodiscard]] inline DecoderLimits ProgramLimits() {
    DecoderLimits limits = StandardLimits();
#if defined(ZEDOVUDE_DECODER_WITHOUT_KERNEL_LAYERS)
    limits.useLandlock = false;
    limits.useSeccomp = false;
#endif
    return limits;
}

// Exit status of a decoder whose memory ran out (operator new failed).
inline constexpr int kDecoderOutOfMemory = 3;

// Irreversible. Returns which kernel layers are in force.
[[nodiscard]] DecoderLockdown LockDown(const DecoderLimits& limits);

// The picture on standard input, whole up to the file cap: the parent's
// sealed memory file mapped, not copied, so that its pages are held once in
// the whole tree of processes and within this process's memory limit (a
// stream is read).
struct InputUnmap {
    std::size_t size = 0;
    void operator()(const char* mapped) const noexcept;
};
struct DecoderInput {
    std::string_view bytes;
    std::unique_ptr<const char, InputUnmap> mapped;  // holds the bytes of a file
    std::string read;                                // holds the bytes read from a stream
    CoreText error;                                  // naming the picture as %1
};
[[nodiscard]] DecoderInput ReadInput();

// The frame's pieces to the parent, on standard output.
[[nodiscard]] bool WriteToParent(std::vector<std::string_view> pieces);

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer builds the leak check at exit would stop the decoder's
// threads with ptrace, which the lock-down forbids; the decoders are short
// lived processes, so they skip it.
#define ZEDOVUDE_DECODER_SANITIZER_OPTIONS                                                                             \
    extern "C" const char* __asan_default_options() {                                                                  \
        return "detect_leaks=0";                                                                                       \
    }
#else
#define ZEDOVUDE_DECODER_SANITIZER_OPTIONS
#endif
