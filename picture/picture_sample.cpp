#include "picture/picture_sample.hpp"

#include <QImageReader>
#include <QPainter>

#include <cstring>

namespace {

constexpr int kSampleSide = 256;

}  // namespace

QSize OrientedPictureSize(const QString& path, QSize fallback) {
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return fallback;
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
}

ColourSample AttentionSample(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage small = image.width() > kSampleSide || image.height() > kSampleSide
                             ? image.scaled(kSampleSide, kSampleSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : image;
    QImage onWhite(small.size(), QImage::Format_RGB888);
    onWhite.fill(Qt::white);
    {
        QPainter painter(&onWhite);
        painter.drawImage(0, 0, small);
    }
    ColourSample sample{onWhite.width(), onWhite.height(),
                        std::vector<std::uint8_t>(static_cast<std::size_t>(onWhite.width()) * onWhite.height() * 3)};
    const auto row = static_cast<std::size_t>(onWhite.width()) * 3;
    for (int y = 0; y < onWhite.height(); ++y)
        std::memcpy(&sample.rgb[static_cast<std::size_t>(y) * row], onWhite.constScanLine(y), row);
    return sample;
}
