// cFrame and cIOFrame: the byte strings and transaction records of the
// phone protocol.
//
// How it works: a cFrame owns an exact-size byte array (no NUL, no spare
// capacity); every change allocates the new array, copies, and only then
// drops the old one, so a frame may be set from its own bytes. A cIOFrame is
// one command/answer transaction: the caller fills the command, the expected
// answer, time-outs, attempts, flags and callback, and hands it to
// cProtocol::Transact, which writes back answer, errorText and status.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class cFrame {
public:
    cFrame() = default;
    cFrame(const cFrame& other) { Assign(other); }
    cFrame& operator=(const cFrame& other) { return Assign(other); }
    // Not virtual: frames are values, never deleted through a base pointer.
    ~cFrame() = default;

    virtual cFrame& Assign(const cFrame& other);
    virtual cFrame& AssignText(const char* text);

    void Set(const void* bytes, std::uint32_t count);
    void SetText(const char* text);
    // A count of 0 (or less) changes nothing.
    void Append(const void* bytes, std::int32_t count);
    // The last byte, 0 when empty.
    std::uint8_t LastByte() const;
    void Clear();
    // Null exactly when the frame is empty.
    const std::uint8_t* Data() const { return data.get(); }
    std::uint32_t Length() const { return length; }

private:
    std::unique_ptr<std::uint8_t[]> data;
    std::uint32_t length = 0;
};

// The frame's bytes as a view, valid until the frame changes.
inline std::string_view FrameView(const cFrame& frame) {
    return {reinterpret_cast<const char*>(frame.Data()), frame.Length()};
}

enum IOFrameStatus : std::uint8_t {
    iosIdle = 0,     // constructed
    iosSending = 1,  // an attempt started, command not yet written
    iosSent = 2,     // command written (also after a match or a mismatch)
    iosFailed = 3,   // write failed or an error was raised
};

enum IOFrameFlags : std::uint8_t {
    iofBeforeSend = 0x01,      // call back as every attempt starts
    iofAfterSend = 0x02,       // call back after a successful write
    iofOnSuccess = 0x04,       // call back when the answer matched
    iofOnFailure = 0x08,       // call back after any failed step
    iofDeleteWhenDone = 0x80,  // Transact deletes the (heap) record
};

class cIOFrame;
using IOFrameCallback = void (*)(cIOFrame* frame);

// Final so that Transact may delete a record flagged iofDeleteWhenDone
// through its own type although the destructor is not virtual.
class cIOFrame final {
public:
    cIOFrame() = default;
    cIOFrame(const cIOFrame& other) { Assign(other); }
    cIOFrame& operator=(const cIOFrame& other) { return Assign(other); }
    ~cIOFrame() = default;

    virtual cIOFrame& Assign(const cIOFrame& other);

    cFrame& Command() { return command; }
    cFrame& ExpectedResult() { return expectedResult; }
    cFrame& ErrorText() { return errorText; }
    IOFrameStatus& Status() { return status; }

    cFrame command;
    cFrame answer;
    cFrame expectedResult;  // kept for the caller; the AT engine always wants "OK"
    cFrame expectedAnswer;  // empty: not tested; '?': copied; else must be contained
    cFrame spareFrame;
    cFrame errorText;
    IOFrameStatus status = iosIdle;
    IOFrameCallback callback = nullptr;
    std::uint32_t writeTimeout = 0;
    std::uint32_t readTimeout = 0;
    std::uint8_t spare1 = 0;
    std::uint8_t attempts = 1;
    std::uint8_t flags = 0;  // IOFrameFlags bits
    std::uint8_t spare2 = 0;
    std::uint8_t spare3 = 0;
};
