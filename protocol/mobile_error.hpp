// EMobileError: the protocol's exception.
//
// How it works: raised where the phone fails to start an answer in time
// (cATProtocol::ExpectText) and caught by Transact and SendFrame, which turn
// it into a failed attempt; its message ends up in the record's errorText.
// It is deliberately not a std::exception, so that Transact can tell it from
// every other fault of an attempt.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class EMobileError {
public:
    EMobileError(std::string message, std::uint8_t code) : code(code), message(std::move(message)) {}

    const char* Message() const noexcept { return message.c_str(); }
    std::uint8_t Code() const noexcept { return code; }

private:
    std::uint8_t code;  // carried without meaning; every raise site uses 0
    std::string message;
};
