#include "picture/svg_guard.hpp"

#include <QXmlStreamReader>

#include <zlib.h>

#include <cmath>
#include <optional>

namespace {

constexpr int kMaxNesting = 4;  // an SVG inside an SVG inside ...
// Qt's SVG reader draws elements nested at most this deep, the outermost
// counted, and gives up on a deeper picture without a word.
constexpr int kMaxElementDepth = 2048;

// What one check carries down the nested pictures: the text it may still
// unpack, and the picture's name for the reason.
struct Walk {
    qsizetype left = kMaxSvgTextBytes;
    std::string name;
    PictureProblem problem = PictureProblem::None;  // of the last reason
    std::optional<QSizeF> size;                     // the outermost picture's

    CoreText Reason(PictureProblem kind, const char* source, std::vector<std::string> more = {}) {
        problem = kind;
        more.insert(more.begin(), name);
        return {"Picture", source, std::move(more)};
    }
};

CoreText TooLarge(Walk& walk) {
    return walk.Reason(
        PictureProblem::TooLarge,
        QT_TRANSLATE_NOOP("Picture",
                          "%1: the picture unpacks to more than %2 MB of SVG text, more than any logo needs"),
        {std::to_string(kMaxSvgTextBytes >> 20)});
}

// Inflates a gzip stream, stopping as soon as the budget is spent.
std::optional<QByteArray> Gunzip(const QByteArray& packed, Walk& walk, CoreText& error) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        error = walk.Reason(PictureProblem::Damaged,
                            QT_TRANSLATE_NOOP("Picture", "%1: the compressed picture cannot be unpacked"));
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
        error =
            walk.Reason(PictureProblem::Damaged, QT_TRANSLATE_NOOP("Picture", "%1: the compressed picture is damaged"));
        return std::nullopt;
    }
    walk.left -= text.size();
    return text;
}

CoreText Check(const QByteArray& bytes, int depth, Walk& walk, QByteArray* text);

// The picture a data reference holds, read as Qt's SVG reader reads it: a
// reference starting with "data" (in that case) is decoded from base64
// after its last "base64,", wherever that stands; any other is a file name
// to Qt, "DATA:..." included. Nothing when Qt would draw nothing.
std::optional<QByteArray> DataContents(QStringView reference) {
    const qsizetype marker = reference.lastIndexOf(u"base64,");
    if (marker < 0)
        return std::nullopt;
    return QByteArray::fromBase64(reference.mid(marker + 7).toLatin1());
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

CoreText RefersElsewhere(Walk& walk, QStringView reference) {
    return walk.Reason(
        PictureProblem::RefusedReference,
        QT_TRANSLATE_NOOP("Picture",
                          "%1: the picture refers to another file (\"%2\"); only what it holds itself can be drawn"),
        {reference.left(200).toString().toStdString()});
}

// Why the reference cannot be followed; empty when it can. An <image>
// takes "#id" as a file name too.
CoreText CheckReference(QStringView value, bool image, int depth, Walk& walk) {
    const QStringView trimmed = value.trimmed();
    if (trimmed.isEmpty() || (!image && trimmed.startsWith(u'#')))
        return {};
    if (!trimmed.startsWith(u"data"))
        return RefersElsewhere(walk, trimmed);
    const auto contents = DataContents(trimmed);
    if (contents && (IsGzip(*contents) || LooksLikeXml(*contents)))
        return Check(*contents, depth + 1, walk, nullptr);
    return {};
}

// A length as Qt's SVG reader turns it into pixels (90 per inch); nothing
// for a percentage or no number.
std::optional<double> Pixels(QStringView length) {
    length = length.trimmed();
    static constexpr std::pair<const char16_t*, double> kUnits[] = {{u"px", 1.0},      {u"pt", 1.25},     {u"pc", 15.0},
                                                                    {u"mm", 3.543307}, {u"cm", 35.43307}, {u"in", 90.0},
                                                                    {u"em", 16.0},     {u"ex", 8.0}};
    double factor = 1.0;
    for (const auto& [unit, perUnit] : kUnits)
        if (length.endsWith(QStringView(unit))) {
            factor = perUnit;
            length.chop(2);
            break;
        }
    bool ok = false;
    const double value = length.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value * factor;
}

// The outermost picture's size as Qt takes it: width and height, or the
// view box's where they are missing or percentages.
std::optional<QSizeF> RootSize(const QXmlStreamAttributes& attributes) {
    const QStringList box =
        attributes.value(QLatin1String("viewBox")).toString().simplified().replace(u',', u' ').split(u' ');
    const auto boxSide = [&](qsizetype index) -> std::optional<double> {
        bool ok = false;
        const double side = box.size() == 4 ? box[index].toDouble(&ok) : 0.0;
        return ok ? std::optional(side) : std::nullopt;
    };
    const auto width = attributes.hasAttribute(QLatin1String("width"))
                           ? Pixels(attributes.value(QLatin1String("width")))
                           : std::nullopt;
    const auto height = attributes.hasAttribute(QLatin1String("height"))
                            ? Pixels(attributes.value(QLatin1String("height")))
                            : std::nullopt;
    const auto w = width ? width : boxSide(2);
    const auto h = height ? height : boxSide(3);
    if (!w || !h)
        return std::nullopt;
    return QSizeF(*w, *h);
}

CoreText Check(const QByteArray& bytes, int depth, Walk& walk, QByteArray* text) {
    if (depth > kMaxNesting)
        return walk.Reason(PictureProblem::TooLarge,
                           QT_TRANSLATE_NOOP("Picture", "%1: the picture nests SVG pictures more than %2 deep"),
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
    bool root = depth == 0;
    int elements = 0;  // open around the reader
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            --elements;
        // Qt's reader loads the file a style sheet instruction names.
        if (token == QXmlStreamReader::ProcessingInstruction &&
            xml.processingInstructionTarget().compare(u"xml-stylesheet", Qt::CaseInsensitive) == 0)
            return walk.Reason(PictureProblem::RefusedReference,
                               QT_TRANSLATE_NOOP("Picture", "%1: the picture refers to a style sheet (\"%2\"); only "
                                                            "what it holds itself can be drawn"),
                               {xml.processingInstructionData().left(200).toString().toStdString()});
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++elements > kMaxElementDepth)
            return walk.Reason(PictureProblem::TooLarge,
                               QT_TRANSLATE_NOOP("Picture", "%1: the SVG picture nests its elements more than %2 "
                                                            "deep, deeper than it can be drawn"),
                               {std::to_string(kMaxElementDepth)});
        if (root) {
            walk.size = RootSize(xml.attributes());
            root = false;
        }
        const bool image = xml.name() == u"image";
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.name() != u"href" && !attribute.qualifiedName().endsWith(u":href"))
                continue;
            if (CoreText reason = CheckReference(attribute.value(), image, depth, walk); !reason.Empty())
                return reason;
        }
    }
    if (xml.hasError())
        return walk.Reason(PictureProblem::Damaged,
                           QT_TRANSLATE_NOOP("Picture", "%1: the SVG text is not well-formed: %2 (line %3)"),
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
    Walk walk;
    walk.name = name.toStdString();
    CheckedSvg checked;
    checked.error = Check(bytes, 0, walk, &checked.text);
    checked.problem = walk.problem;
    checked.size = walk.size;
    if (!checked.error.Empty())
        checked.text.clear();
    return checked;
}
