// Opens COM1 as a Windows program does, sends "AT" at 115200 8N1 and prints
// the line that comes back, then opens and closes COM2 to COM9 as a port
// search would (nothing is set or sent there): for the check that the Wine
// runner maps COM1 to the pseudo-terminal it was given and every other port
// to nothing real.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int Fail(const char* step) {
    std::printf("COM1: %s failed, error %lu\n", step, GetLastError());
    return 1;
}

}  // namespace

int main() {
    HANDLE port = CreateFileA("\\\\.\\COM1", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        return Fail("CreateFileA");
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = CBR_115200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    if (!SetCommState(port, &dcb))
        return Fail("SetCommState");
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = 10000;
    timeouts.WriteTotalTimeoutConstant = 2000;
    if (!SetCommTimeouts(port, &timeouts))
        return Fail("SetCommTimeouts");
    static constexpr char kCommand[] = "AT\r\n";
    DWORD written = 0;
    if (!WriteFile(port, kCommand, sizeof kCommand - 1, &written, nullptr) || written != sizeof kCommand - 1)
        return Fail("WriteFile");
    std::string line;
    char byte = 0;
    DWORD got = 0;
    while (line.size() < 80 && ReadFile(port, &byte, 1, &got, nullptr) && got == 1 && byte != '\n')
        if (byte != '\r')
            line += byte;
    CloseHandle(port);
    std::printf("COM1 answered: %s\n", line.c_str());
    for (int number = 2; number <= 9; ++number) {
        const std::string name = "\\\\.\\COM" + std::to_string(number);
        HANDLE other = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (other != INVALID_HANDLE_VALUE) {
            std::printf("COM%d opens\n", number);
            CloseHandle(other);
        }
    }
    return 0;
}
