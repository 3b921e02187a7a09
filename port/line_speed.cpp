/*
 * The setters read the tty's current settings, change only the fields they are about and write the
 * result back, so the rest of the line's state survives. No state is kept between calls.
 */
#include "port/line_speed.hpp"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetLineSpeed(int fd, std::uint32_t baud) {
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return false;
    // CIBAUD cleared: the input speed follows the output speed.
    settings.c_cflag &= ~(CBAUD | CIBAUD);
    // BOTHER shares its bits with the Bxxx codes, so a code left over would turn it into a fixed
    // speed. With it set, the kernel takes the number in c_ospeed.
    settings.c_cflag |= BOTHER;
    settings.c_ospeed = baud;
    settings.c_ispeed = baud;
    return ioctl(fd, TCSETS2, &settings) == 0;
}

bool GetLineSpeed(int fd, std::uint32_t& output, std::uint32_t& input) {
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return false;
    output = settings.c_ospeed;
    input = settings.c_ispeed;
    return true;
}

bool SetRawLine(int fd, std::uint32_t baud) {
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return false;
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CBAUD | CIBAUD);
    settings.c_cflag |= CS8 | CREAD | CLOCAL | BOTHER;
    settings.c_ispeed = baud;
    settings.c_ospeed = baud;
    // A blocking read waits for one byte at least, without a time limit.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETS2, &settings) == 0;
}
