// Line speed in plain baud through termios2.
//
// How it works: TCGETS2/TCSETS2 with BOTHER carry the speed as a number, so
// speeds without a Bxxx constant (14400, 56000) can be set. This lives in its
// own file because <asm/termbits.h>, which defines termios2, clashes with
// <termios.h>. Input speed follows output speed. The phone simulator uses
// the same calls on its side of the line.
#pragma once

#include <cstdint>

// Sets both directions of the tty on fd to baud. False with errno set when
// the device refuses.
bool SetLineSpeed(int fd, std::uint32_t baud);

// Reads the output and input speed of the tty on fd. False with errno set.
// On a pseudo-terminal's master this is the speed its slave was set to.
bool GetLineSpeed(int fd, std::uint32_t& output, std::uint32_t& input);

// Raw 8N1 at the given speed, receiver on, modem lines ignored: the state a
// plain serial port is in after its own set-up. False with errno set.
bool SetRawLine(int fd, std::uint32_t baud);
