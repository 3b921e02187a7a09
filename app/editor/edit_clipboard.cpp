/*
 * Moves parts of the logo to and from the system clipboard. Put offers one grid in two forms; Take
 * tries them from the most exact to the least and returns either a grid or a message. HoldsPicture
 * looks only at what is on offer and decodes nothing, so Take can still fail after it said yes.
 */
#include "app/editor/edit_clipboard.hpp"

#include "app/worded.hpp"
#include "editor/clip.hpp"
#include "widgets/code_image.hpp"
#include "app/open/picture_reading.hpp"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

#include <algorithm>

namespace {

const QString kPng = QStringLiteral("image/png");

// The first picture type on offer that Qt reads, PNG before the others.
QString EncodedPictureType(const QMimeData& data) {
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    QStringList offered = data.formats();
    // Stable, so the other types keep the source's order: bmp, png, jpeg becomes png, bmp, jpeg.
    std::stable_partition(offered.begin(), offered.end(), [](const QString& type) { return type == kPng; });
    const auto found = std::find_if(offered.begin(), offered.end(),
                                    [&](const QString& type) { return readable.contains(type.toLatin1()); });
    return found == offered.end() ? QString() : *found;
}

}  // namespace

void TEditClipboard::Put(const CodeGrid& grid) {
    auto* data = new QMimeData;
    data->setImageData(CodeImage(grid.cells, grid.width, grid.height));
    const std::vector<std::uint8_t> bytes = EncodeGrid(grid);
    data->setData(QString::fromLatin1(kGridMimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

bool TEditClipboard::HoldsPicture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasFormat(QString::fromLatin1(kGridMimeType)) || data->hasImage() ||
                    !EncodedPictureType(*data).isEmpty());
}

std::variant<CodeGrid, QString> TEditClipboard::Take(QWidget* window) {
    const QString nothing = tr("The clipboard holds no picture to paste.");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return nothing;
    // Bytes that DecodeGrid turns down are no error: the code goes on to the picture forms.
    const QByteArray ours = data->data(QString::fromLatin1(kGridMimeType));
    if (std::optional<CodeGrid> grid = DecodeGrid(
            {reinterpret_cast<const std::uint8_t*>(ours.constData()), static_cast<std::size_t>(ours.size())}))
        return std::move(*grid);
    QByteArray bytes;
    // Encoded bytes are passed on untouched; only an already decoded image is written out as PNG.
    if (const QString type = EncodedPictureType(*data); !type.isEmpty()) {
        bytes = data->data(type);
    } else if (const QImage picture = qvariant_cast<QImage>(data->imageData()); !picture.isNull()) {
        QBuffer png(&bytes);
        png.open(QIODevice::WriteOnly);
        picture.save(&png, "PNG");
    }
    if (bytes.isEmpty())
        return nothing;
    PictureForLogo read = ReadPictureWithProgress(bytes, tr("The pasted picture"), window);
    // An empty string means the user cancelled, so there is no message to show.
    if (!read.picture)
        return read.problem == PictureProblem::Cancelled ? QString() : Worded(read.error);
    CodeGrid grid = PartGrid(read.picture->Convert({.part = true}));
    if (grid.cells.empty())
        return nothing;
    return grid;
}
