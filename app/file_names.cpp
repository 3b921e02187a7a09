/*
 * Converts between a file name's bytes and a QString, with bytes that are no UTF-8 standing as low
 * surrogates. Decoding asks SequenceAt at each position and escapes one byte where it finds no
 * sequence; encoding cuts the text at those escapes and encodes the runs between them. Both
 * directions share kEscape.
 */
#include "app/file_names.hpp"

namespace {

// Byte 0x80 becomes U+DC80 and byte 0xFF U+DCFF.
constexpr char16_t kEscape = 0xDC00;  // plus the byte, from 0x80

// The length of the well-formed UTF-8 sequence at `at`, or 0: no overlong
// form, no surrogate, nothing past U+10FFFF.
qsizetype SequenceAt(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    const qsizetype length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    const unsigned second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

}  // namespace

QString FileNameString(QByteArrayView bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        if (const qsizetype length = SequenceAt(bytes, at); length > 0) {
            name += QString::fromUtf8(bytes.sliced(at, length));
            at += length;
        } else {
            // One byte at a time, so that a valid sequence right after a bad byte is still found:
            // a name cut off after E2 82 ends in U+DCE2 U+DC82.
            name += QChar(char16_t(kEscape + static_cast<unsigned char>(bytes[at])));
            ++at;
        }
    }
    return name;
}

QByteArray FileNameBytes(QStringView name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype from = 0;  // the start of the text not yet encoded
    // The extra turn at the end writes the text after the last escape.
    for (qsizetype at = 0; at <= name.size(); ++at) {
        // A low surrogate behind a high one is half of a character: U+1F480 is D83D DC80, and its
        // DC80 is no escape.
        const bool escaped = at < name.size() && name[at].unicode() >= kEscape + 0x80 &&
                             name[at].unicode() <= kEscape + 0xFF && (at == 0 || !name[at - 1].isHighSurrogate());
        if (at < name.size() && !escaped)
            continue;
        bytes += name.sliced(from, at - from).toUtf8();
        if (escaped)
            bytes += static_cast<char>(name[at].unicode() - kEscape);
        from = at + 1;
    }
    return bytes;
}
