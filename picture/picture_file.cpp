#include "picture/picture_file.hpp"

#include <QColorSpace>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// Enough for the largest picture accepted, decoded at 16 bits a sample.
constexpr int kAllocationLimitMb = 1024;
constexpr int kDecodedBox = 2;  // a reduced JPEG keeps at least twice the box
constexpr int kSvgBox = 4;      // an SVG is rendered at four times the box
constexpr int kBandRows = 64;

PictureRead Failure(const QString& path, const std::string& reason) {
    return {std::nullopt, {}, path.toStdString() + ": " + reason};
}

// The reason a path cannot be a picture, before a decoder is tried.
std::optional<std::string> NotAPictureFile(const QString& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file = path.toStdString();
    const fs::file_status status = fs::status(file, error);
    if (error)
        return error.message();
    if (fs::is_directory(status))
        return "is a folder, not a picture";
    if (fs::is_regular_file(status) && fs::file_size(file, error) == 0 && !error)
        return "the file is empty";
    return std::nullopt;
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

void ChooseDecodedSize(QImageReader& reader, QSize size) {
    const QByteArray format = reader.format();
    if (format == "jpeg" || format == "jpg") {
        if (const QSize reduced = ReducedJpegSize(size); reduced != size)
            reader.setScaledSize(reduced);
    } else if ((format == "svg" || format == "svgz") && !size.isEmpty()) {
        const double scale =
            std::max(double(kSvgBox * kLogoWidth) / size.width(), double(kSvgBox * kLogoHeight) / size.height());
        reader.setScaledSize(
            QSize(std::max(1, int(size.width() * scale + 0.5)), std::max(1, int(size.height() * scale + 0.5))));
    }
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

GreyPicture GreyOf(const QImage& image) {
    GreyPicture grey{image.width(), image.height(),
                     std::vector<float>(static_cast<std::size_t>(image.width()) * image.height())};
    const bool deep = image.depth() >= 64 || image.format() == QImage::Format_Grayscale16;
    const auto width = static_cast<std::size_t>(image.width());
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - top);
        const QImage band = image.copy(0, top, image.width(), rows)
                                .convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
        for (int y = 0; y < rows; ++y) {
            const std::span<float> out(&grey.grey[static_cast<std::size_t>(top + y) * width], width);
            if (deep)
                GreyRowFromRgba16({reinterpret_cast<const std::uint16_t*>(band.constScanLine(y)), 4 * width}, out);
            else
                GreyRowFromRgba8({band.constScanLine(y), 4 * width}, out);
        }
    }
    return grey;
}

}  // namespace

PictureRead ReadPicture(const QString& path) {
    if (const auto reason = NotAPictureFile(path))
        return Failure(path, *reason);
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return Failure(path, reader.errorString().toStdString());
    const QSize size = reader.size();
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > kMaxPicturePixels)
        return Failure(path, "the picture declares " + std::to_string(size.width()) + " x " +
                                 std::to_string(size.height()) + " pixels; at most 100 million are accepted");
    ChooseDecodedSize(reader, size);
    QImage image = reader.read();
    if (image.isNull())
        return Failure(path, reader.errorString().toStdString());
    if (!NearlySrgb(image.colorSpace()))
        image.convertToColorSpace(QColorSpace::SRgb);
    GreyPicture grey = GreyOf(image);
    return {std::move(grey), std::move(image), {}};
}
