#include "upload/line_log.hpp"

#include "upload/transfer_words.hpp"

#include <nettle/sha2.h>

#include <array>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

constexpr std::string_view kRecordEnd = "\r\n";

CoreText LogText(const char* source, std::vector<std::string> values) {
    return {"Line", source, std::move(values)};
}

CoreText SystemFailure(const std::filesystem::path& path, int error) {
    return LogText(QT_TRANSLATE_NOOP("Line", "cannot write the log %1: %2"), {path.string(), std::strerror(error)});
}

std::string CsvField(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

std::string CsvRecord(std::span<const std::string> fields) {
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i)
        record += (i == 0 ? "" : ",") + CsvField(fields[i]);
    return record += kRecordEnd;
}

std::string PacketsSha256(std::span<const std::string, kPacketCount> texts) {
    sha256_ctx context{};
    sha256_init(&context);
    for (const std::string& text : texts) {
        const std::string line = LogoCommand(text) + "\n";
        sha256_update(&context, line.size(), reinterpret_cast<const std::uint8_t*>(line.data()));
    }
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    return hex;
}

std::string LocalIsoTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string iso(text.data(), length);
    // strftime gives the offset as +0200; ISO 8601's extended form beside
    // the time's colons is +02:00.
    if (iso.size() >= 5)
        iso.insert(iso.size() - 2, ":");
    return iso;
}

LineRecord RecordOf(const LinePhone& phone, const std::optional<TransferError>& result,
                    std::chrono::system_clock::time_point ended, const std::string& logo,
                    const std::string& packetsSha256) {
    const TransferEndWords words = WordTransferEnd(result, FrontEnd::CommandLine);
    return {ended, phone.adapter, phone.device, logo, packetsSha256, English(words.status), English(words.cause)};
}

CoreText LineLog::Open(const std::filesystem::path& logPath) {
    path = logPath;
    if (const int error = file.Open(path); error != 0)
        return SystemFailure(path, error);
    std::string start;
    if (file.Size() > 0) {
        const std::string header = std::string(kLineLogHeader) + std::string(kRecordEnd);
        if (file.Head(header.size()) != header) {
            file = {};
            return LogText(QT_TRANSLATE_NOOP("Line", "%1 is no log of a production line: it does not start with "
                                                     "\"%2\", and it is left as it is"),
                           {path.string(), kLineLogHeader});
        }
        // A record cut short (a full disk) keeps to its own line.
        if (file.LastByte() != '\n')
            start = kRecordEnd;
    } else {
        start = std::string(kLineLogHeader) + std::string(kRecordEnd);
    }
    if (start.empty())
        return {};
    if (const int error = file.Append(start); error != 0) {
        file = {};
        return SystemFailure(path, error);
    }
    return {};
}

CoreText LineLog::Append(const LineRecord& record) {
    if (!file.IsOpen())
        return SystemFailure(path, EBADF);
    const std::string fields[] = {LocalIsoTime(record.time), record.adapter, record.device, record.logo,
                                  record.packetsSha256,      record.result,  record.cause};
    if (const int error = file.Append(CsvRecord(fields)); error != 0)
        return SystemFailure(path, error);
    return {};
}
