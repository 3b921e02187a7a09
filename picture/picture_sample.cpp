#include "picture/picture_sample.hpp"

#include <QPainter>

#include <cstring>

namespace {

constexpr int kSampleSide = 256;

}  // namespace

QSize OrientedPictureSize(QSize declared, QSize decoded) {
    if (!declared.isValid() || declared.isEmpty())
        return decoded;
    // A quarter turn shows whichever side was the longer as the other one.
    const bool turned = declared.width() != declared.height() && decoded.width() != decoded.height() &&
                        (declared.width() > declared.height()) != (decoded.width() > decoded.height());
    return turned ? declared.transposed() : declared;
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
