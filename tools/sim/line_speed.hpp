// The line settings of the pseudo-terminal, read and written as numbers.
//
// How it works: the kernel's termios2 carries the speed in baud (c_ospeed),
// however the host set it: a Bnnnn constant or BOTHER with any number. On
// Linux the master of a pty pair reports the settings of its slave, so the
// phone's side sees the speed the host chose without touching the host's
// descriptor. This sits apart from <termios.h>, whose struct termios clashes
// with the kernel header that defines termios2.
#pragma once

#include <cstdint>
#include <optional>

// The output speed set on the terminal behind fd; nullopt when it cannot be read.
std::optional<std::uint32_t> ReadLineSpeed(int fd);

// Raw 8N1 at the given speed, so a host that opens the line finds it in the
// state a plain serial port would be in after its own set-up.
bool SetRawLine(int fd, std::uint32_t baud);
