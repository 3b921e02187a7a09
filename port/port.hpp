// cPort: the abstract byte pipe to the phone.
//
// How it works: a port is opened by name, then written and read with a
// time-out given for each call; every call blocks until it is done or its
// time runs out, reports success as a boolean and never throws. The protocol
// layer holds a port through this interface and never owns it.
#pragma once

#include <cstdint>
#include <memory>

class cPort {
public:
    cPort() = default;
    cPort(const cPort&) = delete;
    cPort& operator=(const cPort&) = delete;
    virtual ~cPort() = default;

    // Opens the named device; an open port is closed first.
    virtual bool Open(const char* deviceName) = 0;
    virtual bool Close() = 0;
    // Switches the open line to one of the fixed line profiles (LineProfile).
    virtual bool SetProfile(std::uint8_t profile) = 0;
    // Writes length bytes; ends after 5 ms per byte plus timeoutMs. True only
    // when all went out; written always tells how many did.
    virtual bool Write(const void* data, int length, std::uint32_t& written, int timeoutMs) = 0;
    // Reads length bytes; true only when all came. got always tells how many
    // came, and they are in the buffer.
    virtual bool Read(void* buffer, int length, std::uint32_t& got, int timeoutMs) = 0;
    // Drops what waits in both directions.
    virtual bool Purge() = 0;
    virtual bool SetBreak(bool on) = 0;

    // The name the open port was opened by; null until a device was opened.
    const char* Name() const { return name.get(); }

protected:
    std::unique_ptr<char[]> name;
};
