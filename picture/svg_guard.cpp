#include "picture/svg_guard.hpp"

#include <QXmlStreamReader>

#include <zlib.h>

#include <optional>

namespace {

constexpr int kMaxNesting = 4;  // an SVG inside an SVG inside ...

struct Budget {
    qsizetype left = kMaxSvgTextBytes;
};

std::string TooLarge() {
    return "the picture unpacks to more than " + std::to_string(kMaxSvgTextBytes >> 20) +
           " MB of SVG text, more than any logo needs";
}

// Inflates a gzip stream, stopping as soon as the budget is spent.
std::optional<QByteArray> Gunzip(const QByteArray& packed, Budget& budget, std::string& error) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        error = "the compressed picture cannot be unpacked";
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    QByteArray text;
    constexpr qsizetype kPiece = 256 * 1024;
    int status = Z_OK;
    while (status == Z_OK) {
        if (text.size() >= budget.left) {
            inflateEnd(&stream);
            error = TooLarge();
            return std::nullopt;
        }
        const qsizetype had = text.size();
        const qsizetype piece = std::min(kPiece, budget.left - had);
        text.resize(had + piece);
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + had);
        stream.avail_out = static_cast<uInt>(piece);
        status = inflate(&stream, Z_NO_FLUSH);
        text.resize(had + piece - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in != 0)
            status = Z_OK;  // only the output was full
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        error = "the compressed picture is damaged";
        return std::nullopt;
    }
    budget.left -= text.size();
    return text;
}

std::string Check(const QByteArray& bytes, int depth, Budget& budget, QByteArray* text);

// The contents of a data: URI, or nothing when it is malformed.
std::optional<QByteArray> DataUriContents(QStringView uri) {
    const qsizetype comma = uri.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray payload = uri.mid(comma + 1).toLatin1();
    if (uri.left(comma).contains(u";base64", Qt::CaseInsensitive))
        return QByteArray::fromBase64(payload);
    return QByteArray::fromPercentEncoding(payload);
}

bool LooksLikeXml(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (c == '<')
            return true;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\xef' && c != '\xbb' && c != '\xbf')
            return false;
    }
    return false;
}

// Why the reference cannot be followed; empty when it can.
std::string CheckReference(QStringView value, int depth, Budget& budget) {
    const QStringView trimmed = value.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return {};
    if (!trimmed.startsWith(u"data:", Qt::CaseInsensitive))
        return "the picture refers to another file (\"" + trimmed.left(200).toString().toStdString() +
               "\"); only what it holds itself can be drawn";
    const auto contents = DataUriContents(trimmed);
    if (!contents)
        return {};
    if (IsGzip(*contents) || LooksLikeXml(*contents))
        return Check(*contents, depth + 1, budget, nullptr);
    return {};
}

std::string Check(const QByteArray& bytes, int depth, Budget& budget, QByteArray* text) {
    if (depth > kMaxNesting)
        return "the picture nests SVG pictures more than " + std::to_string(kMaxNesting) + " deep";
    QByteArray unpacked;
    if (IsGzip(bytes)) {
        std::string error;
        auto inflated = Gunzip(bytes, budget, error);
        if (!inflated)
            return error;
        unpacked = std::move(*inflated);
    } else {
        if (bytes.size() > budget.left)
            return TooLarge();
        budget.left -= bytes.size();
        unpacked = bytes;
    }
    QXmlStreamReader xml(unpacked);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.name() != u"href" && !attribute.qualifiedName().endsWith(u":href"))
                continue;
            if (std::string reason = CheckReference(attribute.value(), depth, budget); !reason.empty())
                return reason;
        }
    }
    if (xml.hasError())
        return "the SVG text is not well-formed: " + xml.errorString().toStdString() + " (line " +
               std::to_string(xml.lineNumber()) + ")";
    if (text)
        *text = std::move(unpacked);
    return {};
}

}  // namespace

bool IsGzip(const QByteArray& bytes) {
    return bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
}

CheckedSvg CheckSvg(const QByteArray& bytes) {
    Budget budget;
    CheckedSvg checked;
    checked.error = Check(bytes, 0, budget, &checked.text);
    if (!checked.error.empty())
        checked.text.clear();
    return checked;
}
