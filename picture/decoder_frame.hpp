// What the picture decoder process hands back on its standard output: a
// small framed format of our own, with a version.
//
// How it works: the frame starts with the magic "ZDVF" and a version; a
// reader refuses any other (a helper from another build). Then comes what
// the kernel enforced in the helper (Landlock, seccomp) and either a refusal
// or the picture. A refusal carries the problem's kind and the sentence's
// source and values but for the first, %1, which names the picture: the
// parent puts in its own name, so a helper never decides what the user's
// file is called. A picture carries its declared size, the damage, the
// reduced colour picture (8-bit RGBA, straight alpha) and the linear grey
// the conversion takes. Numbers are little-endian; every length is checked
// against what the frame holds and against the helper's own caps, so a
// misbehaving helper gives a refusal, never an overrun.
//
// Refusal sources come back as strings; InternedSource keeps one copy of
// each for the life of the program, since a sentence's source is a
// `const char*` that outlives the read (the windows look it up in the
// translation).
#pragma once

#include "picture/picture_read.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the helper could lock down beside its resource limits.
struct DecoderLockdown {
    bool landlock = false;  // no file system access at all
    bool seccomp = false;   // only the system calls decoding needs
};

// The frame in pieces for one writev: the pixels are pointed at in `read`,
// the rest is kept in `small`. A read whose grey holds no samples (but its
// size) stands for the grey of its colour picture, worked out by the parent.
[[nodiscard]] std::vector<std::string_view> DecoderFramePieces(const PictureRead& read, DecoderLockdown lockdown,
                                                               std::string& small);
[[nodiscard]] std::vector<std::string_view> DeclinedFramePieces(DecoderLockdown lockdown, std::string& small);
// The same, whole.
[[nodiscard]] Samples<std::uint8_t> EncodeDecoderFrame(const PictureRead& read, DecoderLockdown lockdown);

struct DecoderFrame {
    PictureRead read;  // a refusal of kind NoDecoder when the frame is malformed
    DecoderLockdown lockdown;
    bool valid = false;
    bool declined = false;  // the JPEG decoder leaves this picture to the full one
};

// `name` becomes the refusal's %1. The picture's pixels keep the frame's
// own buffer.
[[nodiscard]] DecoderFrame DecodeDecoderFrame(Samples<std::uint8_t> bytes, const std::string& name);

// The same text, kept for good.
[[nodiscard]] const char* InternedSource(std::string_view source);
