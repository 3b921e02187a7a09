// Reading a picture for a front end: the file opened here, the decoding
// done in a locked-down child process, so that no picture, however made,
// can hang, exhaust or reach out of the program.
//
// How it works: the file's bytes come from picture_source.hpp (a regular
// file only, read whole up to its cap; standard input likewise, given up
// when it stalls). They go straight into a sealed memory file, never
// through a copy here, and that file is the child's standard input, which
// the child maps: the picture is held once in the whole tree of processes.
// Its standard output is a pipe, its standard error /dev/null, and it holds
// no other descriptor of this program's. The child is started with posix_spawn and no
// shell, from the nearest libexec/zedovude/ at or above the running
// program's folder (<prefix>/bin/../libexec/zedovude when installed,
// <build>/libexec/zedovude in a build tree), or the folder
// ZEDOVUDE_DECODER_DIR names. A JPEG goes first to zedovude-decode-jpeg,
// which links libjpeg alone and starts in a few milliseconds; it declines
// what it does not read exactly as Qt would (CMYK, a colour profile, damage),
// and everything else goes to zedovude-decode, which decodes with Qt
// (picture/decoder/). The child is told the format the bytes' signature
// shows, so it loads only that image plugin before it locks itself down. The parent reads one frame
// (decoder_frame.hpp) within a wall-clock bound, watching the read's cancel
// signal too; on the bound or a raise it kills the child. The last decoder
// run gives the read's ending, so a JPEG declined and then refused by the
// Qt decoder ends with the Qt decoder's reason. Every ending maps to a kind
// (picture_problem.hpp) and a sentence of the context "Picture" naming the
// picture as %1: the child's own refusal, its exit for want of memory, its
// CPU limit (SIGXCPU), the wall-clock bound, a forbidden system call
// (SIGSYS), a crash, or no decoder at all.
//
// A window keeps a Qt decoder started ahead (KeepDecoderReady): it waits on
// a socket, and the read hands it the format and the memory file
// (SCM_RIGHTS) instead of starting one; it answers a byte when it took them,
// so one that died while it waited is reaped and a fresh one started. The
// decoders start with an environment made for them, not this program's: the
// few variables that say where libraries, plugins and fonts are, and glibc's
// allocator set for huge pages; the large buffers on both sides are huge
// pages too (system/sample_memory.hpp).
//
// Blocking: the command-line tool calls it directly; a window calls it on a
// worker thread and keeps a CancelSignal to stop it (system/cancel_signal.hpp:
// the child is killed at once and the read ends as Cancelled; one signal per
// read, which may be raised before the read starts). No Qt: the
// command-line tool reads pictures without loading it.
#pragma once

#include "picture/decoder_frame.hpp"
#include "picture/picture_read.hpp"
#include "system/cancel_signal.hpp"

#include <chrono>
#include <optional>
#include <string>

// The bounds of one read.
struct PictureReadLimits {
    std::chrono::milliseconds wall{10'000};
};

// How the last read ended beside its result, for the benchmarks and the
// notice about missing kernel layers.
struct PictureReadReport {
    DecoderLockdown lockdown;
    bool frameRead = false;     // the child answered (else lockdown says nothing)
    long peakKilobytes = 0;     // the children's largest resident size
    double seconds = 0;         // wall time from the first spawn to the last child's end
    int children = 0;           // 2 when the JPEG decoder declined
    bool startedAhead = false;  // the Qt decoder was one started ahead (KeepDecoderReady)
};

// The picture file at `path`, decoded in the child.
[[nodiscard]] PictureRead ReadPicture(const std::string& path, const CancelSignal* cancel = nullptr,
                                      PictureReadReport* report = nullptr, PictureReadLimits limits = {});

// The picture on an open stream (standard input), read straight into the
// memory file as ReadPicture reads a file, given up when it stalls
// (picture_source.hpp); `name` names it in the reasons.
[[nodiscard]] PictureRead ReadPictureStream(int fd, const std::string& name, const CancelSignal* cancel = nullptr,
                                            PictureReadReport* report = nullptr, PictureReadLimits limits = {});

// Bytes already in memory (the clipboard's raw data); `name` names them in
// the reasons.
[[nodiscard]] PictureRead ReadPictureBytes(const std::string& bytes, const std::string& name,
                                           const CancelSignal* cancel = nullptr, PictureReadReport* report = nullptr,
                                           PictureReadLimits limits = {});

// For windows, which read pictures seconds apart: starts a Qt decoder ahead
// unless one waits already. It loads its libraries and waits for its
// picture, and the next read that needs it skips the decoder's start (tens
// of milliseconds). A window calls it when a picture may come (a picture
// dialog opens) and after each read; the command-line tool, which reads
// once, never does.
void KeepDecoderReady();

// The sentence to show, once in the program's life, when the kernel lacks a
// layer of the lockdown; nothing when every layer held (or it was said).
[[nodiscard]] std::optional<CoreText> LockdownNotice(const PictureReadReport& report);
