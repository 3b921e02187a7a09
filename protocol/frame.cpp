/*
 * Copies, grows and empties the protocol's byte strings. Assign and the text forms funnel into
 * Set, while Append builds its own joined array, and both leave data null exactly when length is
 * 0. A transaction record is copied field by field, through the Assign of its frames.
 */
#include "protocol/frame.hpp"

#include <cstring>

cFrame& cFrame::Assign(const cFrame& other) {
    if (&other != this)
        Set(other.data.get(), other.length);
    return *this;
}

cFrame& cFrame::AssignText(const char* text) {
    SetText(text);
    return *this;
}

void cFrame::Set(const void* bytes, std::uint32_t count) {
    // Copy before the old array goes, so the source may be this frame's own bytes.
    std::unique_ptr<std::uint8_t[]> fresh;
    // With a count of 0 fresh stays null and bytes is never read, so assigning an empty frame,
    // whose data is null, works.
    if (count != 0) {
        fresh = std::make_unique_for_overwrite<std::uint8_t[]>(count);
        std::memcpy(fresh.get(), bytes, count);
    }
    data = std::move(fresh);
    length = count;
}

void cFrame::SetText(const char* text) {
    // The text must not be null; its closing NUL is not stored.
    Set(text, static_cast<std::uint32_t>(std::strlen(text)));
}

void cFrame::Append(const void* bytes, std::int32_t count) {
    if (count <= 0)
        return;
    const auto added = static_cast<std::uint32_t>(count);
    auto fresh = std::make_unique_for_overwrite<std::uint8_t[]>(length + added);
    if (length != 0)
        std::memcpy(fresh.get(), data.get(), length);
    // The old array still exists here, so bytes may lie inside it: "AB" appended to itself gives
    // "ABAB".
    std::memcpy(fresh.get() + length, bytes, added);
    data = std::move(fresh);
    length += added;
}

std::uint8_t cFrame::LastByte() const {
    return length == 0 ? 0 : data[length - 1];
}

void cFrame::Clear() {
    data.reset();
    length = 0;
}

cIOFrame& cIOFrame::Assign(const cIOFrame& other) {
    if (&other == this)
        return *this;
    command.Assign(other.command);
    answer.Assign(other.answer);
    expectedResult.Assign(other.expectedResult);
    expectedAnswer.Assign(other.expectedAnswer);
    spareFrame.Assign(other.spareFrame);
    errorText.Assign(other.errorText);
    readTimeout = other.readTimeout;
    writeTimeout = other.writeTimeout;
    spare1 = other.spare1;
    attempts = other.attempts;
    // The copy takes iofDeleteWhenDone along, a bit that only a heap record may carry.
    flags = other.flags;
    spare2 = other.spare2;
    status = other.status;
    callback = other.callback;
    spare3 = other.spare3;
    return *this;
}
