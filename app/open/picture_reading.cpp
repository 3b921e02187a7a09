/*
 * Turns a picture file, or bytes in memory, into a decoded result while the GUI thread stays free,
 * and turns decoded samples into images. Both constructors pack their input into a closure for
 * Start, which runs it on the worker thread and posts the result back as Finished.
 * ReadPictureWithProgress builds such a reading on the stack, spins a local event loop until
 * Finished comes, and passes the result through ForLogo.
 */
#include "app/open/picture_reading.hpp"

#include "app/file_names.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Reads that end sooner show no window at all.
constexpr int kShowAfterMs = 300;

}  // namespace

TPictureReading::TPictureReading(const QString& path, QObject* parent) : QObject(parent) {
    // The name is captured as a std::string of its own, so the worker shares no QString with the
    // caller.
    Start([file = FileNameBytes(path).toStdString()](const CancelSignal* cancel) { return ReadPicture(file, cancel); });
}

TPictureReading::TPictureReading(const QByteArray& bytes, const QString& name, QObject* parent) : QObject(parent) {
    Start([bytes = bytes.toStdString(), name = name.toStdString()](const CancelSignal* cancel) {
        return ReadPictureBytes(bytes, name, cancel);
    });
}

void TPictureReading::Start(std::function<PictureRead(const CancelSignal*)> read) {
    // The worker uses cancel and this, so both must outlive it; the join in the destructor sees to
    // that.
    worker = std::thread([this, read = std::move(read)] {
        PictureRead result = read(&cancel);
        // Finished is emitted from the event loop of this object's thread, so a caller that
        // connects right after constructing, before returning to that loop, misses nothing.
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)] { emit Finished(result); }, Qt::QueuedConnection);
        KeepDecoderReady();  // for the next picture, once this one is on its way
    });
}

TPictureReading::~TPictureReading() {
    // The signal must come before the join, or closing a window would wait for the whole read.
    Cancel();
    worker.join();
}

void TPictureReading::Cancel() {
    cancel.Raise();
}

namespace {

// Stopping does not leave the loop directly: rejecting the window raises the cancel signal, and
// the loop ends when the read reports back through Finished. So result is filled on that path too.
PictureRead WaitWithProgress(TPictureReading& reading, const QString& name, QWidget* parent) {
    PictureRead result;
    QEventLoop loop;
    QObject::connect(&reading, &TPictureReading::Finished, &loop, [&](const PictureRead& read) {
        result = read;
        loop.quit();
    });
    QDialog busy(parent);
    busy.setObjectName("pictureReading");
    busy.setWindowTitle(QObject::tr("Reading the picture"));
    auto* layout = new QVBoxLayout(&busy);
    layout->addWidget(new QLabel(QObject::tr("Reading %1...").arg(name)));
    auto* bar = new QProgressBar;
    bar->setRange(0, 0);  // busy: no share to show
    layout->addWidget(bar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &busy, &QDialog::reject);
    QObject::connect(&busy, &QDialog::rejected, &reading, &TPictureReading::Cancel);
    busy.setModal(true);
    // With busy as its context, the timer dies with the window when the read ends within the 300
    // ms.
    QTimer::singleShot(kShowAfterMs, &busy, [&busy] { busy.show(); });
    loop.exec();
    return result;
}

}  // namespace

PictureForLogo ReadPictureWithProgress(const QString& path, QWidget* parent) {
    TPictureReading reading(path);
    return ForLogo(WaitWithProgress(reading, QFileInfo(path).fileName(), parent));
}

PictureForLogo ReadPictureWithProgress(const QByteArray& bytes, const QString& name, QWidget* parent) {
    TPictureReading reading(bytes, name);
    return ForLogo(WaitWithProgress(reading, name, parent));
}

QImage ImageOf(const RgbaPicture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGBA8888);
    // Four bytes a pixel: at width 160 a row is 640 bytes, and row 2 starts at byte 1280. The
    // caller must supply width * height * 4 bytes, as no size is checked here.
    const auto row = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), &picture.rgba[static_cast<std::size_t>(y) * row], row);
    return image;
}

QImage ImageOf(std::shared_ptr<const RgbaPicture> picture) {
    // A picture of 100 x 50 needs 20000 bytes; with fewer, the result is a null image. The cast
    // comes first so that the product is not computed in int.
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0 ||
        picture->rgba.size() < static_cast<std::size_t>(picture->width) * picture->height * 4)
        return {};
    // Taken before the move below, which leaves picture empty.
    const auto* samples = picture->rgba.data();
    const int width = picture->width;
    const int height = picture->height;
    // The image holds a reference to the picture, let go when its last copy goes.
    auto* kept = new std::shared_ptr<const RgbaPicture>(std::move(picture));
    return QImage(
        samples, width, height, static_cast<qsizetype>(width) * 4, QImage::Format_RGBA8888,
        [](void* held) { delete static_cast<std::shared_ptr<const RgbaPicture>*>(held); }, kept);
}
