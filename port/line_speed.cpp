#include "port/line_speed.hpp"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetLineSpeed(int fd, std::uint32_t baud) {
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return false;
    // CIBAUD cleared: the input speed follows the output speed.
    settings.c_cflag &= ~(CBAUD | CIBAUD);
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
