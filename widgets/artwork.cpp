#include "widgets/artwork.hpp"

#include "widgets/accessible_role.hpp"
#include "logo/bmp_reader.hpp"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStyle>

#include <unordered_map>

namespace {

// "dir/name@2x.ext" for "dir/name.ext".
QString TwiceSizeFile(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= path.lastIndexOf(u'/'))
        return path + QStringLiteral("@2x");
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

// An 8-bit picture keeps its colour table: a quarter of the memory a 32-bit
// copy takes, and Qt paints it as it is.
QImage IndexedImage(const LogoImage& picture) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_Indexed8);
    QList<QRgb> table;
    std::unordered_map<std::uint32_t, uchar> index;
    std::uint32_t last = 0;
    uchar lastIndex = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        uchar* const row = image.scanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t rgb = picture.Pixel(x, y);
            if (table.isEmpty() || rgb != last) {
                const auto [at, added] = index.try_emplace(rgb, static_cast<uchar>(table.size()));
                if (added)
                    table.append(0xff000000u | rgb);  // the reader's 0xRRGGBB, opaque
                last = rgb;
                lastIndex = at->second;
            }
            row[x] = lastIndex;
        }
    }
    image.setColorTable(table);
    return image;
}

QImage TrueColourImage(const LogoImage& picture) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    for (const std::uint32_t rgb : picture.Pixels())
        *pixels++ = 0xff000000u | rgb;
    return image;
}

// Our BMP artwork, through the logo's own BMP reader: Qt's reader would
// first list every image plugin installed, which the first frame has no
// use for.
QImage ReadBmpArtwork(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    try {
        const LogoImage picture = DecodeBmp(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
        return picture.BitsPerPixel() <= 8 ? IndexedImage(picture) : TrueColourImage(picture);
    } catch (const BmpError&) {
        return {};
    }
}

}  // namespace

QImage ReadArtwork(const QString& path) {
    if (QFileInfo(path).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
        return ReadBmpArtwork(path);
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon ArtworkIcon(const QString& path) {
    QIcon icon(QPixmap::fromImage(ReadArtwork(path)));
    QImage twice = ReadArtwork(TwiceSizeFile(path));
    if (!twice.isNull()) {
        twice.setDevicePixelRatio(2);
        icon.addPixmap(QPixmap::fromImage(twice));
    }
    return icon;
}

TArtwork::TArtwork(QWidget* parent) : QLabel(parent) {
    // Without a pixmap a label would reach screen readers as text; the
    // artwork is a picture.
    static const bool accessible = (QAccessible::installFactory(AccessibleAs<TArtwork, QAccessible::Graphic>), true);
    Q_UNUSED(accessible);
}

void TArtwork::SetArtwork(const QString& path) {
    file = path;
    design = ReadArtwork(path);
    twice.reset();
    updateGeometry();
    update();
}

QSize TArtwork::sizeHint() const {
    return design.size().grownBy(contentsMargins());
}

QSize TArtwork::minimumSizeHint() const {
    return sizeHint();
}

void TArtwork::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect place = QStyle::alignedRect(layoutDirection(), QStyle::visualAlignment(layoutDirection(), alignment()),
                                            design.size(), contentsRect());
    DrawPart(painter, place, design.rect());
}

void TArtwork::DrawPart(QPainter& painter, const QRectF& place, const QRect& part) {
    const bool sharp = devicePixelRatioF() > 1;
    if (sharp && !twice) {
        twice = ReadArtwork(TwiceSizeFile(file));
        // Its pixels are half a pixel each: it covers the design size.
        twice->setDevicePixelRatio(2);
    }
    if (!sharp || twice->isNull()) {
        painter.drawImage(place, design, part);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, *twice, QRectF(part.topLeft() * 2, part.size() * 2));
    painter.restore();
}
