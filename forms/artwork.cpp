/*
 * Loads pictures by path and shows them at their design size on any screen, taking detail from an
 * "@2x" file beside the original where the screen is denser. A picture that cannot be read comes
 * back as a null image rather than an error, and callers rely on that to fall back on the
 * design-size file. TArtwork keeps the design-size pixmap in its label and reads the larger one
 * only when a paint first needs it.
 */
#include "forms/artwork.hpp"

#include "logo/bmp_reader.hpp"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStyle>

namespace {

// "dir/name@2x.ext" for "dir/name.ext".
QString TwiceSizeFile(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last slash belongs to a directory: "a.b/logo" becomes "a.b/logo@2x". With
    // neither dot nor slash both searches give -1, which also lands here.
    if (dot <= path.lastIndexOf(u'/'))
        return path + QStringLiteral("@2x");
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

}  // namespace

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
        QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
        auto* pixels = reinterpret_cast<QRgb*>(image.bits());
        // One running pointer can cross rows because 32-bit rows carry no padding.
        for (const std::uint32_t rgb : picture.Pixels())
            *pixels++ = 0xff000000u | rgb;  // the reader's 0xRRGGBB, opaque
        return image;
    } catch (const BmpError&) {
        return {};
    }
}

QImage ReadArtwork(const QString& path) {
    if (QFileInfo(path).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
        return ReadBmpArtwork(path);
    // The suffix alone picks the decoder; content of another format fails to a null image.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage ArtworkForScale(const QString& path, qreal devicePixelRatio) {
    if (devicePixelRatio > 1) {
        QImage twice = ReadArtwork(TwiceSizeFile(path));
        if (!twice.isNull()) {
            twice.setDevicePixelRatio(2);
            return twice;
        }
    }
    return ReadArtwork(path);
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

TArtwork::TArtwork(QWidget* parent) : QLabel(parent) {}

void TArtwork::SetArtwork(const QString& path) {
    file = path;
    setPixmap(QPixmap::fromImage(ReadArtwork(path)));
    // Makes the next dense paint read the new file's larger picture.
    twice.reset();
    update();
}

void TArtwork::paintEvent(QPaintEvent* event) {
    if (devicePixelRatioF() > 1 && !twice) {
        twice = QPixmap::fromImage(ReadArtwork(TwiceSizeFile(file)));
        // Its pixels are half a pixel each: it covers the design size.
        twice->setDevicePixelRatio(2);
    }
    // A missing "@2x" file leaves a null pixmap in the engaged optional, so it is not looked for
    // again at each paint.
    if (devicePixelRatioF() <= 1 || twice->isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize designSize = pixmap().deviceIndependentSize().toSize();
    painter.drawPixmap(QStyle::alignedRect(layoutDirection(), alignment(), designSize, contentsRect()), *twice);
}
