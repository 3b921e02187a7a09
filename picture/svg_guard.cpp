#include "picture/svg_guard.hpp"

#include <QXmlStreamReader>

#include <zlib.h>

#include <optional>

namespace {

constexpr int kMaxNesting = 4;  // an SVG inside an SVG inside ...

// What one check carries down the nested pictures: the text it may still
// unpack, and the picture's name for the reason.
struct Walk {
    qsizetype left = kMaxSvgTextBytes;
    std::string name;

    CoreText Reason(const char* source, std::vector<std::string> more = {}) const {
        more.insert(more.begin(), name);
        return {"Picture", source, std::move(more)};
    }
};

CoreText TooLarge(const Walk& walk) {
    return walk.Reason(
        QT_TRANSLATE_NOOP("Picture",
                          "%1: the picture unpacks to more than %2 MB of SVG text, more than any logo needs"),
        {std::to_string(kMaxSvgTextBytes >> 20)});
}

// Inflates a gzip stream, stopping as soon as the budget is spent.
std::optional<QByteArray> Gunzip(const QByteArray& packed, Walk& walk, CoreText& error) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        error = walk.Reason(QT_TRANSLATE_NOOP("Picture", "%1: the compressed picture cannot be unpacked"));
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    QByteArray text;
    constexpr qsizetype kPiece = 256 * 1024;
    int status = Z_OK;
    while (status == Z_OK) {
        if (text.size() >= walk.left) {
            inflateEnd(&stream);
            error = TooLarge(walk);
            return std::nullopt;
        }
        const qsizetype had = text.size();
        const qsizetype piece = std::min(kPiece, walk.left - had);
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
        error = walk.Reason(QT_TRANSLATE_NOOP("Picture", "%1: the compressed picture is damaged"));
        return std::nullopt;
    }
    walk.left -= text.size();
    return text;
}

CoreText Check(const QByteArray& bytes, int depth, Walk& walk, QByteArray* text);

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
CoreText CheckReference(QStringView value, int depth, Walk& walk) {
    const QStringView trimmed = value.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return {};
    if (!trimmed.startsWith(u"data:", Qt::CaseInsensitive))
        return walk.Reason(
            QT_TRANSLATE_NOOP(
                "Picture", "%1: the picture refers to another file (\"%2\"); only what it holds itself can be drawn"),
            {trimmed.left(200).toString().toStdString()});
    const auto contents = DataUriContents(trimmed);
    if (!contents)
        return {};
    if (IsGzip(*contents) || LooksLikeXml(*contents))
        return Check(*contents, depth + 1, walk, nullptr);
    return {};
}

CoreText Check(const QByteArray& bytes, int depth, Walk& walk, QByteArray* text) {
    if (depth > kMaxNesting)
        return walk.Reason(QT_TRANSLATE_NOOP("Picture", "%1: the picture nests SVG pictures more than %2 deep"),
                           {std::to_string(kMaxNesting)});
    QByteArray unpacked;
    if (IsGzip(bytes)) {
        CoreText error;
        auto inflated = Gunzip(bytes, walk, error);
        if (!inflated)
            return error;
        unpacked = std::move(*inflated);
    } else {
        if (bytes.size() > walk.left)
            return TooLarge(walk);
        walk.left -= bytes.size();
        unpacked = bytes;
    }
    QXmlStreamReader xml(unpacked);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.name() != u"href" && !attribute.qualifiedName().endsWith(u":href"))
                continue;
            if (CoreText reason = CheckReference(attribute.value(), depth, walk); !reason.Empty())
                return reason;
        }
    }
    if (xml.hasError())
        return walk.Reason(QT_TRANSLATE_NOOP("Picture", "%1: the SVG text is not well-formed: %2 (line %3)"),
                           {xml.errorString().toStdString(), std::to_string(xml.lineNumber())});
    if (text)
        *text = std::move(unpacked);
    return {};
}

}  // namespace

bool IsGzip(const QByteArray& bytes) {
    return bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
}

CheckedSvg CheckSvg(const QByteArray& bytes, const QString& name) {
    Walk walk{.name = name.toStdString()};
    CheckedSvg checked;
    checked.error = Check(bytes, 0, walk, &checked.text);
    if (!checked.error.Empty())
        checked.text.clear();
    return checked;
}
