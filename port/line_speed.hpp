// Line speed in plain baud through termios2.
//
// How it works: TCGETS2/TCSETS2 with BOTHER carry the speed as a number, so
// speeds without a Bxxx constant (14400, 56000) can be set. This lives in its
// own file because <asm/termbits.h>, which defines termios2, clashes with
// <termios.h>. Input speed follows output speed.
#pragma once

#include <cstdint>

// Sets both directions of the tty on fd to baud. False with errno set when
// the device refuses.
bool SetLineSpeed(int fd, std::uint32_t baud);

// Reads the output and input speed of the tty on fd. False with errno set.
bool GetLineSpeed(int fd, std::uint32_t& output, std::uint32_t& input);
