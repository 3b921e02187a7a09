#include "picture/picture_file.hpp"

#include "logo/bmp_header.hpp"
#include "picture/picture_source.hpp"
#include "picture/svg_guard.hpp"
#include "system/byte_order.hpp"

#include <QBuffer>
#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <variant>

namespace {

// Enough for the largest picture decoded whole, at 16 bits a sample; it
// also bounds the pictures an SVG embeds, which Qt decodes itself.
constexpr int kAllocationLimitMb = 512;
constexpr long long kMaxSvgSide = 1'000'000;  // pixels; far beyond any drawing, well within Qt's integers
constexpr int kDecodedBox = 2;                // a reduced JPEG keeps at least twice the box
constexpr int kSvgBox = 4;                    // an SVG is rendered at four times the box
constexpr long long kWholeDecodePixels = 16'000'000;
constexpr long long kMaxDecodedBytes = 400'000'000;
constexpr int kReducedSide = 2048;  // a large PNG or WebP is decoded to about this
constexpr int kBandRows = 64;
constexpr qsizetype kPadBytes = 1 << 20;  // fillers for a damaged picture's missing part

constexpr long long kDecodeBudgetBytes = 512LL << 20;  // what one decoder may hold, within the process's limit

// A reason of the context "Picture": its source names the picture as %1 and
// its values follow from %2.
struct Reason {
    const char* source;
    std::vector<std::string> values;
    PictureProblem problem = PictureProblem::Damaged;
};

PictureRead Failure(const QString& name, Reason reason) {
    return PictureRefusal(reason.problem, name.toStdString(), reason.source, std::move(reason.values));
}

PictureRead Failure(CoreText error, PictureProblem problem) {
    PictureRead read;
    read.error = std::move(error);
    read.problem = problem;
    return read;
}

// The bytes as the format readers of the core take them.
std::span<const std::uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// A JPEG's frame header: progressive or not, and its components. A
// progressive JPEG keeps every DCT coefficient of the whole picture while it
// decodes, however small it is shown.
struct JpegFrame {
    bool progressive = false;
    int components = 0;
};

std::optional<JpegFrame> JpegFrameOf(const QByteArray& bytes) {
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[at]) != 0xff)
            return std::nullopt;
        const auto marker = static_cast<std::uint8_t>(bytes[at + 1]);
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        const qsizetype length = ReadBigEndian<std::uint16_t>(bytes.constData() + at + 2);
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame && at + 10 <= bytes.size())
            return JpegFrame{marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce,
                             static_cast<std::uint8_t>(bytes[at + 9])};
        at += 2 + length;
    }
    return std::nullopt;
}

// The size a GIF's logical screen declares: Qt makes every frame that large.
QSize GifScreen(const QByteArray& bytes) {
    if (bytes.size() < 10)
        return {};
    return {ReadLittleEndian<std::uint16_t>(bytes.constData() + 6),
            ReadLittleEndian<std::uint16_t>(bytes.constData() + 8)};
}

bool IsSvg(const QByteArray& format) {
    return format == "svg" || format == "svgz";
}

// The picture's bytes as a device that notes when a decoder asks for more
// than is left: a complete picture ends where its decoder stops, a
// truncated one leaves it wanting. (Not a QBuffer: Qt's JPEG reader takes a
// QBuffer's bytes directly, past any watch.) A tail may follow the bytes
// without a copy of them (the footer Qt's TGA reader wants).
class WatchedBytes : public QIODevice {
public:
    WatchedBytes(const QByteArray& bytes, QByteArrayView tail, bool buffered = false) : bytes(bytes), tail(tail) {
        open(buffered ? QIODevice::ReadOnly : QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return bytes.size() + tail.size(); }
    // The device's own place, which a buffered device's pos() is not: Qt
    // seeks here whenever the two part.
    bool seek(qint64 at) override {
        position = at;
        return QIODevice::seek(at);
    }
    void Watch(bool on) { watching = on; }
    bool ShortRead() const { return shortRead; }
    bool ReadAtEnd() const { return readAtEnd; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 left = std::max<qint64>(0, size() - position);
        if (watching) {
            shortRead = shortRead || maxSize > left;
            readAtEnd = readAtEnd || (maxSize > 0 && left == 0);
        }
        const qint64 count = std::min(maxSize, left);
        const qint64 fromBytes = std::clamp<qint64>(bytes.size() - position, 0, count);
        if (fromBytes > 0)
            std::memcpy(data, bytes.constData() + position, static_cast<std::size_t>(fromBytes));
        if (count > fromBytes)
            std::memcpy(data + fromBytes, tail.data() + (position + fromBytes - bytes.size()),
                        static_cast<std::size_t>(count - fromBytes));
        position += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& bytes;
    QByteArrayView tail;
    qint64 position = 0;
    bool watching = false;
    bool shortRead = false;
    bool readAtEnd = false;
};

// What Qt's TGA reader needs at the end of a TGA, which only TGA 2.0
// writers put there: no extension area, no developer area, the signature.
constexpr char kTgaFooter[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";  // and its closing NUL
constexpr QByteArrayView kTgaFooterBytes(kTgaFooter, sizeof kTgaFooter);

// The TGA footer to read after the bytes, when they are a TGA without one
// (the name's suffix says the format, as the reader gave it).
QByteArrayView TgaTail(const QByteArray& bytes, const QString& name) {
    const bool tga = QFileInfo(name).suffix().compare(QLatin1String("tga"), Qt::CaseInsensitive) == 0;
    return tga && !bytes.endsWith(kTgaFooterBytes.sliced(8)) ? kTgaFooterBytes : QByteArrayView();
}

// The format by content, the name's suffix a hint as QImageReader gives it
// for a file (a TGA has no signature).
QByteArray FormatOf(const QByteArray& bytes, const QString& name, QByteArrayView tail) {
    WatchedBytes device(bytes, tail);
    QImageReader reader(&device, QFileInfo(name).suffix().toLower().toLatin1());
    return reader.canRead() ? reader.format() : QByteArray();
}

// The largest JPEG reduction (1/1, 1/2, 1/4, 1/8) that keeps twice the box.
QSize ReducedJpegSize(QSize size) {
    for (int denominator = 8; denominator > 1; denominator /= 2) {
        const QSize reduced((size.width() + denominator - 1) / denominator,
                            (size.height() + denominator - 1) / denominator);
        // Either side may end up as the width once the EXIF orientation is applied.
        if (std::min(reduced.width(), reduced.height()) >= kDecodedBox * kLogoWidth)
            return reduced;
    }
    return size;
}

// A large picture's size reduced to about kReducedSide on its longer side,
// its shorter side kept at twice the box where it can be.
QSize ReducedSize(QSize size) {
    const double longer = std::max(size.width(), size.height());
    const double shorter = std::min(size.width(), size.height());
    const double scale = std::min(1.0, std::max(kReducedSide / longer, kDecodedBox * kLogoWidth / shorter));
    return {std::max(1, int(size.width() * scale + 0.5)), std::max(1, int(size.height() * scale + 0.5))};
}

long long Pixels(QSize size) {
    return static_cast<long long>(size.width()) * size.height();
}

Reason TooLargeToDecode(const char* source, std::vector<std::string> values) {
    return {source, std::move(values), PictureProblem::TooLarge};
}

// The size to decode at, or the reason the picture is refused. Qt reduces
// a PNG as it reads only at 8 bits a sample; a deeper one is decoded whole.
std::variant<QSize, Reason> DecodedSize(const QByteArray& bytes, const QByteArray& format, QSize size,
                                        QImage::Format decodedFormat) {
    if (format == "jpeg" || format == "jpg") {
        // Two bytes a coefficient, every component at full size at worst.
        const auto frame = JpegFrameOf(bytes);
        const long long needs = frame ? Pixels(size) * frame->components * 2 : 0;
        if (frame && frame->progressive && needs > kDecodeBudgetBytes)
            return TooLargeToDecode(
                QT_TRANSLATE_NOOP("Picture", "%1: the picture is a progressive JPEG of %2 x %3 pixels; decoding one "
                                             "holds all of it, about %4 MB, however small it is shown, and at most "
                                             "%5 MB are"),
                {std::to_string(size.width()), std::to_string(size.height()), std::to_string(needs >> 20),
                 std::to_string(kDecodeBudgetBytes >> 20)});
        return ReducedJpegSize(size);
    }
    const int depth = QImage::toPixelFormat(decodedFormat).bitsPerPixel();
    const bool reducible = format == "webp" || (format == "png" && depth <= 32);
    // Reduced or not, every row goes through the decoder: past the cap that
    // takes longer, and Qt more memory, than a picture may.
    if (reducible && Pixels(size) > kMaxPicturePixels)
        return TooLargeToDecode(QT_TRANSLATE_NOOP("Picture", "%1: the picture declares %2 x %3 pixels; at most 100 "
                                                             "million pixels are decoded, even reduced"),
                                {std::to_string(size.width()), std::to_string(size.height())});
    if (reducible && Pixels(size) > kWholeDecodePixels)
        return ReducedSize(size);
    if (Pixels(size) > kMaxPicturePixels || Pixels(size) * std::max(depth, 32) / 8 > kMaxDecodedBytes)
        return TooLargeToDecode(
            depth > 32 ? QT_TRANSLATE_NOOP("Picture", "%1: the picture declares %2 x %3 pixels at 16 bits a sample; "
                                                      "this format is decoded whole, and at most 100 million pixels "
                                                      "(400 MB) are")
                       : QT_TRANSLATE_NOOP("Picture", "%1: the picture declares %2 x %3 pixels; this format is decoded "
                                                      "whole, and at most 100 million pixels (400 MB) are"),
            {std::to_string(size.width()), std::to_string(size.height())});
    return size;
}

// Four times the box, the longer side at most kMaxReadSide.
QSizeF SvgSize(QSizeF size) {
    const double scale =
        std::min(std::max(double(kSvgBox * kLogoWidth) / size.width(), double(kSvgBox * kLogoHeight) / size.height()),
                 kMaxReadSide / std::max(size.width(), size.height()));
    return size * scale;
}

// Why an SVG's declared size cannot be drawn: a side so large that Qt's
// integers overflow, or a shape so thin that one side rounds to nothing.
std::optional<Reason> SvgSizeRefusal(QSizeF size) {
    const auto side = [](double pixels) { return QString::number(pixels, 'g', 6).toStdString(); };
    for (const auto& [pixels, which] : {std::pair{size.width(), "width"}, std::pair{size.height(), "height"}})
        if (!std::isfinite(pixels) || pixels > static_cast<double>(kMaxSvgSide))
            return TooLargeToDecode(which == std::string_view("width")
                                        ? QT_TRANSLATE_NOOP("Picture", "%1: the SVG picture declares a width of %2 "
                                                                       "pixels, more than the %3 an SVG may have")
                                        : QT_TRANSLATE_NOOP("Picture", "%1: the SVG picture declares a height of %2 "
                                                                       "pixels, more than the %3 an SVG may have"),
                                    {side(pixels), std::to_string(kMaxSvgSide)});
    if (!(size.width() > 0 && size.height() > 0))
        return std::nullopt;  // Qt's own size check words it
    const QSizeF drawn = SvgSize(size);
    if (drawn.width() < 1 || drawn.height() < 1)
        return TooLargeToDecode(QT_TRANSLATE_NOOP("Picture", "%1: the SVG picture is %2 x %3 pixels, too thin to "
                                                             "draw: its %4 side would be less than a pixel"),
                                {side(size.width()), side(size.height()),
                                 drawn.width() < 1 ? std::string("shorter (width)") : std::string("shorter (height)")});
    return std::nullopt;
}

// sRGB itself, or what a PNG writer says with a bare gamma of 1/2.2 and its
// own primaries (Qt names no standard for them): converting that would move a
// drawing's exact greys. Named wide gamuts (Display P3, Adobe RGB...) and
// other curves are converted.
bool NearlySrgb(const QColorSpace& space) {
    if (!space.isValid())
        return true;
    const auto primaries = space.primaries();
    if (primaries != QColorSpace::Primaries::SRgb && primaries != QColorSpace::Primaries::Custom)
        return false;
    const auto transfer = space.transferFunction();
    return transfer == QColorSpace::TransferFunction::SRgb ||
           (transfer == QColorSpace::TransferFunction::Gamma && std::abs(space.gamma() - 2.2f) < 0.05f);
}

// The sides capped at kMaxReadSide, the shape kept.
QSize Capped(QSize size) {
    const int longer = std::max(size.width(), size.height());
    if (longer <= kMaxReadSide)
        return size;
    const double scale = double(kMaxReadSide) / longer;
    return {std::max(1, int(size.width() * scale + 0.5)), std::max(1, int(size.height() * scale + 0.5))};
}

// Where each source pixel along one axis falls when `from` pixels are
// averaged into `to` (at most `from`): its first output pixel and its share
// there, and the share of the next one when it straddles two.
struct Shares {
    std::vector<int> first;
    std::vector<float> share;
    std::vector<float> next;
};

Shares SharesOf(int from, int to) {
    Shares shares;
    const double step = double(from) / to;  // source pixels an output pixel covers
    for (int x = 0; x < from; ++x) {
        const int first = std::min(to - 1, static_cast<int>(x / step));
        const double end = std::min<double>(x + 1, (first + 1) * step);
        const double next = first + 1 < to ? x + 1 - end : 0.0;
        shares.first.push_back(first);
        shares.share.push_back(static_cast<float>((end - x) / step));
        shares.next.push_back(static_cast<float>(std::max(next, 0.0) / step));
    }
    return shares;
}

// The picture's linear grey averaged into `size`, a band of rows at a time,
// so that no full-size grey copy is ever made.
GreyPicture GreyOf(const QImage& image, QSize size) {
    GreyPicture grey{size.width(), size.height(),
                     Samples<float>(static_cast<std::size_t>(size.width()) * size.height())};
    const bool deep = image.depth() >= 64 || image.format() == QImage::Format_Grayscale16;
    const auto width = static_cast<std::size_t>(image.width());
    const bool whole = size == image.size();
    const Shares xs = SharesOf(image.width(), size.width());
    const Shares ys = SharesOf(image.height(), size.height());
    std::vector<float> row(width);
    std::vector<float> reduced(static_cast<std::size_t>(size.width()));
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - top);
        const QImage band = image.copy(0, top, image.width(), rows)
                                .convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
        for (int y = 0; y < rows; ++y) {
            const int sy = top + y;
            float* const out = &grey.grey[static_cast<std::size_t>(ys.first[sy]) * size.width()];
            const std::span<float> target = whole ? std::span<float>(out, width) : std::span<float>(row);
            if (deep)
                GreyRowFromRgba16({reinterpret_cast<const std::uint16_t*>(band.constScanLine(y)), 4 * width}, target);
            else
                GreyRowFromRgba8({band.constScanLine(y), 4 * width}, target);
            if (whole)
                continue;
            std::fill(reduced.begin(), reduced.end(), 0.0f);
            for (std::size_t x = 0; x < width; ++x) {
                reduced[static_cast<std::size_t>(xs.first[x])] += xs.share[x] * row[x];
                if (xs.next[x] > 0)
                    reduced[static_cast<std::size_t>(xs.first[x]) + 1] += xs.next[x] * row[x];
            }
            for (int x = 0; x < size.width(); ++x) {
                out[x] += ys.share[sy] * reduced[static_cast<std::size_t>(x)];
                if (ys.next[sy] > 0)
                    out[x + size.width()] += ys.next[sy] * reduced[static_cast<std::size_t>(x)];
            }
        }
    }
    return grey;
}

RgbaPicture RgbaOf(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    RgbaPicture picture{rgba.width(), rgba.height(),
                        Samples<std::uint8_t>(static_cast<std::size_t>(rgba.width()) * rgba.height() * 4)};
    const auto row = static_cast<std::size_t>(rgba.width()) * 4;
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(&picture.rgba[static_cast<std::size_t>(y) * row], rgba.constScanLine(y), row);
    return picture;
}

// The picture's colours averaged into `size` (at most its own) as Qt scales
// them, in gamma space and weighted by their alpha, a band of rows at a
// time: a picture decoded whole near its cap leaves no room for a scaled
// copy of it, which Qt makes in one piece (and converted first, for most
// formats with alpha).
RgbaPicture ColoursOf(const QImage& image, QSize size) {
    if (size == image.size())
        return RgbaOf(image);
    RgbaPicture picture{size.width(), size.height(),
                        Samples<std::uint8_t>(static_cast<std::size_t>(size.width()) * size.height() * 4)};
    const auto width = static_cast<std::size_t>(image.width());
    const auto out = static_cast<std::size_t>(size.width()) * 4;  // samples of an output row
    const Shares xs = SharesOf(image.width(), size.width());
    const Shares ys = SharesOf(image.height(), size.height());
    // The premultiplied sums of the output row under way and of the next.
    std::vector<float> sums(2 * out, 0.0f);
    std::vector<float> reduced(out);
    int finished = 0;
    const auto finish = [&] {
        std::uint8_t* const row = &picture.rgba[static_cast<std::size_t>(finished) * out];
        for (std::size_t x = 0; x < out; x += 4) {
            const float alpha = std::clamp(sums[x + 3], 0.0f, 1.0f);
            for (std::size_t c = 0; c < 3; ++c)
                row[x + c] =
                    alpha > 0
                        ? static_cast<std::uint8_t>(std::lround(std::clamp(sums[x + c] / alpha, 0.0f, 1.0f) * 255.0f))
                        : 0;
            row[x + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
        std::copy(sums.begin() + static_cast<std::ptrdiff_t>(out), sums.end(), sums.begin());
        std::fill(sums.begin() + static_cast<std::ptrdiff_t>(out), sums.end(), 0.0f);
        ++finished;
    };
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - top);
        const QImage band =
            image.copy(0, top, image.width(), rows).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < rows; ++y) {
            const int sy = top + y;
            // A source row adds to its output row and the next: those above are done.
            while (finished < ys.first[static_cast<std::size_t>(sy)])
                finish();
            std::fill(reduced.begin(), reduced.end(), 0.0f);
            const std::uint8_t* const in = band.constScanLine(y);
            for (std::size_t x = 0; x < width; ++x) {
                float* const first = &reduced[static_cast<std::size_t>(xs.first[x]) * 4];
                for (std::size_t c = 0; c < 4; ++c) {
                    const float sample = in[4 * x + c] / 255.0f;
                    first[c] += xs.share[x] * sample;
                    if (xs.next[x] > 0)
                        first[4 + c] += xs.next[x] * sample;
                }
            }
            const float share = ys.share[static_cast<std::size_t>(sy)];
            const float next = ys.next[static_cast<std::size_t>(sy)];
            for (std::size_t i = 0; i < out; ++i) {
                sums[i] += share * reduced[i];
                sums[out + i] += next * reduced[i];
            }
        }
    }
    while (finished < size.height())
        finish();
    return picture;
}

struct Decoded {
    QImage image;
    QSize size;           // the picture's own
    bool ranOut = false;  // the decoder asked for more than the data holds
    std::optional<Reason> error;
};

Decoded Decode(const QByteArray& bytes, const QByteArray& format, bool svg, QByteArrayView tail = {},
               bool buffered = false) {
    WatchedBytes device(bytes, tail, buffered);
    QImageReader reader(&device, format);
    reader.setAutoTransform(true);
    Decoded decoded;
    decoded.size = reader.size();
    if (svg) {
        if (decoded.size.isEmpty())
            return {{},
                    decoded.size,
                    false,
                    Reason{QT_TRANSLATE_NOOP("Picture",
                                             "%1: the SVG picture has no usable size (its width or height is zero, "
                                             "negative or too small)"),
                           {}}};
        const QSizeF drawn = SvgSize(QSizeF(decoded.size));
        reader.setScaledSize(QSize(std::max(1, int(drawn.width() + 0.5)), std::max(1, int(drawn.height() + 0.5))));
    } else if (decoded.size.isValid()) {
        const auto size = DecodedSize(bytes, format, decoded.size, reader.imageFormat());
        if (const auto* reason = std::get_if<Reason>(&size))
            return {{}, decoded.size, false, *reason};
        if (const QSize wanted = std::get<QSize>(size); wanted != decoded.size)
            reader.setScaledSize(wanted);
    }
    device.Watch(true);
    decoded.image = reader.read();
    device.Watch(false);
    // A JPEG reader asks for whole pieces, the last one short, so only
    // asking again at the end tells; the others ask for what they need.
    decoded.ranOut = format == "jpeg" || format == "jpg" ? device.ReadAtEnd() : device.ShortRead();
    if (decoded.image.isNull())  // Qt's own words, in the language Qt speaks
        decoded.error = Reason{QT_TRANSLATE_NOOP("Picture", "%1: %2"), {reader.errorString().toStdString()}};
    return decoded;
}

// Rows of `a` that agree with `b`, counted from one end.
int AgreeingRows(const QImage& a, const QImage& b, bool fromBottom) {
    const auto bytes = static_cast<std::size_t>(a.bytesPerLine());
    int rows = 0;
    for (; rows < a.height(); ++rows) {
        const int y = fromBottom ? a.height() - 1 - rows : rows;
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0)
            break;
    }
    return rows;
}

// A BMP keeps its bottom row first unless its height is negative (the old
// 12-byte header has no sign), a TGA unless its descriptor puts the origin
// at the top; every other format starts at the top.
bool StoredBottomUp(const QByteArray& bytes, const QByteArray& format) {
    if ((format == "bmp" || format == "dib") && bytes.size() >= 26)
        return !ReadBmpHeader(Bytes(bytes)).topDown;
    if (format == "tga" && bytes.size() >= 18)
        return (static_cast<std::uint8_t>(bytes[17]) & 0x20) == 0;
    return false;
}

// Where an uncompressed picture's rows start, how long each is and how many
// its header declares.
struct StoredRows {
    long long start = 0;
    long long rowBytes = 0;
    long long rows = 0;
};

// A BMP's, of any header kind (the old 12-byte core header too);
// nothing when it is packed (run-length) or its header makes no sense.
std::optional<StoredRows> BmpRows(const QByteArray& bytes) {
    // The file header and the shortest info header.
    if (bytes.size() < static_cast<qsizetype>(kBmpFileHeaderSize + kBmpCoreHeaderSize))
        return std::nullopt;
    const BmpHeader h = ReadBmpHeader(Bytes(bytes));
    if (!KnownBmpHeaderSize(h.headerSize) || h.width <= 0 || h.height == 0 || h.height > INT32_MAX ||
        h.bitsPerPixel == 0 || h.bitsPerPixel > 32)
        return std::nullopt;
    // Pixels said to start past the end of the file are none, however packed.
    if (h.dataOffset >= static_cast<std::uint32_t>(bytes.size()))
        return StoredRows{h.dataOffset, 1, h.height};
    if (h.compression != kBmpRgb && h.compression != kBmpBitfields)
        return std::nullopt;
    return StoredRows{h.dataOffset, static_cast<long long>(h.Stride()), h.height};
}

// An uncompressed true-colour TGA's (the only kind read).
std::optional<StoredRows> TgaRows(const QByteArray& bytes) {
    if (bytes.size() < 18 || bytes[2] != 2)
        return std::nullopt;
    const auto byte = [&](int at) { return static_cast<long long>(static_cast<std::uint8_t>(bytes[at])); };
    const long long map = byte(1) == 1 ? (byte(5) | byte(6) << 8) * ((byte(7) + 7) / 8) : 0;
    const long long width = byte(12) | byte(13) << 8;
    const long long height = byte(14) | byte(15) << 8;
    if (width == 0 || height == 0 || byte(16) == 0)
        return std::nullopt;
    return StoredRows{18 + byte(0) + map, width * ((byte(16) + 7) / 8), height};
}

// The rows an uncompressed BMP's or TGA's data holds, and how many its
// header declares, when it holds fewer: known before decoding, so that a
// tiny file declaring millions of rows is not decoded for nothing.
struct PresentRows {
    long long present = 0;
    long long declared = 0;
    [[nodiscard]] int Percent() const { return static_cast<int>(present * 100 / declared); }
};

std::optional<PresentRows> RowsPresent(const QByteArray& bytes, const QByteArray& format) {
    const auto stored = format == "bmp" ? BmpRows(bytes) : format == "tga" ? TgaRows(bytes) : std::nullopt;
    if (!stored)
        return std::nullopt;
    const long long present = std::max(0LL, bytes.size() - stored->start) / stored->rowBytes;
    if (present >= stored->rows)
        return std::nullopt;
    return PresentRows{present, stored->rows};
}

// Whether a PNG's chunks run past the end of its file: cut short, or a
// length field corrupted. libpng would first ask for as much memory as a
// text chunk declares (up to 2 GB), so the file is refused as damaged, in
// its own words, before it is decoded.
bool PngChunksOverrun(const QByteArray& bytes) {
    qsizetype at = 8;  // past the signature
    while (at + 8 <= bytes.size()) {
        const auto length = ReadBigEndian<std::uint32_t>(bytes.constData() + at);
        if (length > 0x7fffffffu || static_cast<qsizetype>(length) + 12 > bytes.size() - at)
            return true;
        if (QByteArrayView(bytes).sliced(at + 4, 4) == "IEND")
            return false;
        at += 12 + static_cast<qsizetype>(length);
    }
    return false;
}

// The damage of a picture of which `read` rows were read, from the top or
// from the bottom; the rows not read are made white.
PictureDamage Whitened(QImage& image, int read, bool fromBottom) {
    const PictureDamage damage{static_cast<int>(read * 100LL / image.height()), fromBottom};
    const bool deep = image.depth() >= 64 || image.format() == QImage::Format_Grayscale16;
    image = image.convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    for (int row = 0; row < image.height() - read; ++row) {
        const int y = fromBottom ? row : read + row;
        std::memset(image.scanLine(y), 0xff, static_cast<std::size_t>(image.bytesPerLine()));  // opaque white
    }
    return damage;
}

// How much of a picture whose decoder ran out of data was really read: it
// is decoded again with fillers after its data, each a different kind of
// nonsense to its decoder (zeros, 0xff, ones); the rows that come out the
// same every time were read. The rest of `image` is made white. Nothing when
// no filler changes anything (the decoder only looked past the end of a
// complete picture); a null image when no filler gives a picture to compare.
std::optional<PictureDamage> MeasureDamage(const QByteArray& bytes, const QByteArray& format, QImage& image,
                                           QByteArrayView tail) {
    const bool fromBottom = StoredBottomUp(bytes, format);
    int read = image.height();
    bool compared = false;
    for (const char filler : {'\0', '\xff', '\x01'}) {
        const QImage padded = Decode(bytes + QByteArray(kPadBytes, filler), format, false, tail).image;
        if (padded.size() != image.size() || padded.format() != image.format())
            continue;
        compared = true;
        read = std::min(read, AgreeingRows(image, padded, fromBottom));
    }
    if (!compared) {
        image = QImage();
        return PictureDamage{};
    }
    if (read == image.height())
        return std::nullopt;
    return Whitened(image, read, fromBottom);
}

// Why Qt's TGA reader does not read a TGA it knows the header of: it reads
// only uncompressed true colour of 16, 24 or 32 bits, up to 8192 x 8192.
std::optional<Reason> TgaRefusal(const QByteArray& bytes) {
    if (bytes.size() < 18 || SniffedFormat({bytes.constData(), static_cast<std::size_t>(bytes.size())}) != "tga")
        return std::nullopt;
    const auto type = static_cast<std::uint8_t>(bytes[2]);
    const auto depth = static_cast<std::uint8_t>(bytes[16]);
    const QSize size(ReadLittleEndian<std::uint16_t>(bytes.constData() + 12),
                     ReadLittleEndian<std::uint16_t>(bytes.constData() + 14));
    if (type != 2 || (depth != 16 && depth != 24 && depth != 32))
        return Reason{QT_TRANSLATE_NOOP("Picture", "%1: the TGA picture is run-length coded, colour-mapped or grey; "
                                                   "only uncompressed true-colour TGA pictures are read"),
                      {},
                      PictureProblem::NotAPicture};
    if (Pixels(size) > 8192LL * 8192)
        return TooLargeToDecode(QT_TRANSLATE_NOOP("Picture", "%1: the picture declares %2 x %3 pixels; a TGA "
                                                             "picture is read up to 8192 x 8192"),
                                {std::to_string(size.width()), std::to_string(size.height())});
    return std::nullopt;
}

// Formats whose readers report a truncated file as an error themselves.
bool ReportsTruncation(const QByteArray& format) {
    return format == "png" || format == "tif" || format == "tiff" || format == "webp";
}

}  // namespace

PictureRead DecodePicture(const QByteArray& bytes, const QString& name) {
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    const QByteArrayView tail = TgaTail(bytes, name);
    const QByteArray format = FormatOf(bytes, name, tail);
    if (format.isEmpty())
        return Failure(
            name, TgaRefusal(bytes).value_or(Reason{
                      QT_TRANSLATE_NOOP("Picture", "%1: Unsupported image format"), {}, PictureProblem::NotAPicture}));
    const bool svg = IsSvg(format);
    QByteArray svgText;
    if (svg) {
        CheckedSvg checked = CheckSvg(bytes, name);
        if (!checked.error.Empty())
            return Failure(std::move(checked.error), checked.problem);
        if (const auto refusal = checked.size ? SvgSizeRefusal(*checked.size) : std::nullopt)
            return Failure(name, *refusal);
        svgText = std::move(checked.text);
    }
    // Qt fills a GIF's whole screen for every frame, even when the header
    // that declares it is all the file holds.
    if (const QSize screen = GifScreen(bytes); format == "gif" && Pixels(screen) > kMaxPicturePixels)
        return Failure(name, TooLargeToDecode(QT_TRANSLATE_NOOP("Picture", "%1: the picture declares %2 x %3 pixels; "
                                                                           "this format is decoded whole, and at most "
                                                                           "100 million pixels (400 MB) are"),
                                              {std::to_string(screen.width()), std::to_string(screen.height())}));
    if (format == "png" && PngChunksOverrun(bytes))
        return Failure(name,
                       {QT_TRANSLATE_NOOP("Picture", "%1: The picture is damaged: the file ends before the "
                                                     "picture does (it was cut short, or its data is corrupted)."),
                        {}});
    const auto present = RowsPresent(bytes, format);
    if (present && present->Percent() == 0)
        return Failure(name, StoredBottomUp(bytes, format)
                                 ? Reason{QT_TRANSLATE_NOOP("Picture", "%1: The picture is damaged: only the "
                                                                       "bottom 0 % could be read."),
                                          {}}
                                 : Reason{QT_TRANSLATE_NOOP("Picture", "%1: The picture is damaged: only the "
                                                                       "top 0 % could be read."),
                                          {}});
    // Qt's TGA reader takes a byte at a time, which only a buffered device
    // serves fast enough; what a TGA holds follows from its header instead.
    const bool tga = format == "tga";
    Decoded decoded = Decode(svg ? svgText : bytes, svg ? QByteArray("svg") : format, svg, tail, tga);
    if (decoded.error)
        return Failure(name, std::move(*decoded.error));
    PictureRead read;
    read.size = {decoded.size.width(), decoded.size.height()};
    if (tga && present && decoded.image.height() == present->declared) {
        read.damage = Whitened(decoded.image, static_cast<int>(present->present), StoredBottomUp(bytes, format));
    } else if (decoded.ranOut && !svg && !tga && !ReportsTruncation(format)) {
        read.damage = MeasureDamage(bytes, format, decoded.image, tail);
        if (decoded.image.isNull())
            return Failure(
                name, {QT_TRANSLATE_NOOP("Picture", "%1: the picture is damaged and none of it could be read"), {}});
    }
    if (!NearlySrgb(decoded.image.colorSpace()))
        decoded.image.convertToColorSpace(QColorSpace::SRgb);
    const QSize kept = Capped(decoded.image.size());
    read.grey = GreyOf(decoded.image, kept);
    read.picture = ColoursOf(decoded.image, kept);
    return read;
}
