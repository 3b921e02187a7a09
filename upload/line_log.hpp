// The record a production line keeps: a line per phone in a CSV file.
//
// How it works: the file is CSV as RFC 4180 has it, a header and then a
// record per phone, each ended by CR LF, a field in double quotes where it
// holds a comma, a double quote or a line end (a quote inside doubled). Its
// columns:
//   time            when the phone's upload ended, ISO 8601 local time with
//                   its offset from UTC: 2024-05-01T14:03:22+02:00
//   adapter         the entry's name, as udev names the adapter (with its
//                   serial number where it has one)
//   device          the device it led to
//   logo            the logo file
//   packets_sha256  SHA-256 of the logo's ten AT+LOGO commands, one a line,
//                   as 'zedovude-cli packets FILE | sha256sum' gives it: the
//                   logo the phone got, whatever file it came from
//   result          "Ready." or the failure's status line
//   cause           what is known of why it failed; empty for "Ready."
// Open appends to a log of earlier runs, writes the header into a new or
// empty file, and refuses a file that starts with anything else (a file
// that is no log, the logo itself): nothing of it is changed. A record is
// on the disk before Append returns (system/append_file.hpp), so a crash
// loses none.
#pragma once

#include "logo/packets.hpp"
#include "system/append_file.hpp"
#include "upload/production_line.hpp"
#include "wording/core_text.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

inline constexpr char kLineLogHeader[] = "time,adapter,device,logo,packets_sha256,result,cause";

struct LineRecord {
    std::chrono::system_clock::time_point time;
    std::string adapter;
    std::string device;
    std::string logo;
    std::string packetsSha256;
    std::string result;
    std::string cause;
};

// The fields as one CSV record, quoted where they need it, with its CR LF.
[[nodiscard]] std::string CsvRecord(std::span<const std::string> fields);
// The SHA-256, in hex, of the ten commands the upload sends, each followed
// by a line feed.
[[nodiscard]] std::string PacketsSha256(std::span<const std::string, kPacketCount> texts);
// "2024-05-01T14:03:22+02:00", in the machine's time zone.
[[nodiscard]] std::string LocalIsoTime(std::chrono::system_clock::time_point time);

// A phone's record, its result and cause in English (the log reads the
// same whichever front end wrote it).
[[nodiscard]] LineRecord RecordOf(const LinePhone& phone, const std::optional<TransferError>& result,
                                  std::chrono::system_clock::time_point ended, const std::string& logo,
                                  const std::string& packetsSha256);

class LineLog {
public:
    // Opens the log; empty when it is ready for records, else why it cannot
    // be written.
    [[nodiscard]] CoreText Open(const std::filesystem::path& path);
    // Writes the record; empty once it is on the disk, else why not.
    [[nodiscard]] CoreText Append(const LineRecord& record);

private:
    std::filesystem::path path;
    AppendFile file;
};
