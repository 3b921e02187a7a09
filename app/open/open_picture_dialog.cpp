#include "app/open/open_picture_dialog.hpp"

#include "app/open/picture_reading.hpp"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewSide = 160;
constexpr int kBusyDelayMs = 300;  // as the Import window's busy window

// The folder of the sample logo installed with the program,
// <prefix>/share/zedovude beside <prefix>/bin; empty when there is none, as
// in a build tree.
QString InstalledSampleFolder() {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zedovude"));
    return folder.exists(QStringLiteral("sample-logo.bmp")) ? folder.canonicalPath() : QString();
}

}  // namespace

TOpenPictureDialog::TOpenPictureDialog(QWidget* parent, Purpose purpose) : QFileDialog(parent) {
    KeepDecoderReady();  // the previews and the picture chosen skip the decoder's start
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setSizeGripEnabled(true);
    if (purpose == Purpose::ImportPicture) {
        setWindowTitle(tr("Import picture"));
        // Every format the installed image readers know.
        setNameFilters({tr("Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.svg *.svgz *.tga *.ico "
                           "*.cur *.icns *.mng *.pbm *.pgm *.ppm *.xbm *.xpm *.wbmp)"),
                        tr("All files (*)")});
    } else {
        setWindowTitle(tr("Open"));
        setNameFilter(tr("Bitmaps (*.bmp)"));
        setDefaultSuffix("bmp");
        // Until the user picks another folder, Open starts at the sample logo.
        if (const QString samples = InstalledSampleFolder(); !samples.isEmpty())
            setDirectory(samples);
        AddHelpButton();
    }
    AddPreviewPane();
    connect(this, &QFileDialog::currentChanged, this, &TOpenPictureDialog::ShowPreview);
}

void TOpenPictureDialog::AddHelpButton() {
    // The button is there, but no help is attached to it.
    if (auto* buttons = findChild<QDialogButtonBox*>("buttonBox"))
        buttons->addButton(QDialogButtonBox::Help);
}

void TOpenPictureDialog::AddPreviewPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName("previewPane");
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    previewCaption = new QLabel(tr("(None)"), pane);
    previewCaption->setObjectName("previewCaption");
    previewCaption->setAlignment(Qt::AlignHCenter);
    previewImage = new QLabel(pane);
    previewImage->setObjectName("previewImage");
    previewImage->setFixedSize(kPreviewSide, kPreviewSide);
    previewImage->setAlignment(Qt::AlignCenter);
    previewImage->setFrameShape(QFrame::StyledPanel);
    previewBusy = new QProgressBar(pane);
    previewBusy->setObjectName("previewBusy");
    previewBusy->setRange(0, 0);  // busy: how long a decoder takes is not known
    previewBusy->setTextVisible(false);
    previewBusy->setMaximumWidth(kPreviewSide);
    previewBusy->setAccessibleName(tr("Reading the picture"));
    previewStop = new QPushButton(tr("Stop"), pane);
    previewStop->setObjectName("previewStop");
    previewStop->setToolTip(tr("Stop reading this picture"));
    connect(previewStop, &QPushButton::clicked, this, [this] {
        if (reading)
            reading->Cancel();
    });
    busyDelay = new QTimer(this);
    busyDelay->setSingleShot(true);
    busyDelay->setInterval(kBusyDelayMs);
    connect(busyDelay, &QTimer::timeout, this, [this] { ShowBusy(true); });
    ShowBusy(false);
    column->addWidget(previewCaption);
    column->addWidget(previewImage);
    column->addWidget(previewBusy);
    column->addWidget(previewStop, 0, Qt::AlignHCenter);
    column->addStretch();
    // The non-native dialog lays itself out on a grid whose row 1 holds the
    // file list; the pane takes a new column beside it.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(pane, 1, grid->columnCount());
}

TOpenPictureDialog::~TOpenPictureDialog() = default;

void TOpenPictureDialog::ShowPreview(const QString& path) {
    // The safe reader, in the decoder process: a highlighted file may be a
    // pipe, an SVG naming itself or a bomb. The previous file's read stops.
    reading.reset();
    ShowBusy(false);
    previewImage->clear();
    if (!QFileInfo(path).isFile()) {
        previewCaption->setText(tr("(None)"));
        return;
    }
    previewCaption->setText(tr("(Reading...)"));
    reading = std::make_unique<TPictureReading>(path);
    connect(reading.get(), &TPictureReading::Finished, this, &TOpenPictureDialog::ShowRead);
    busyDelay->start();
}

void TOpenPictureDialog::ShowBusy(bool busy) {
    if (!busy)
        busyDelay->stop();
    previewBusy->setVisible(busy);
    previewStop->setVisible(busy);
}

void TOpenPictureDialog::ShowRead(const PictureRead& read) {
    ShowBusy(false);
    if (read.problem == PictureProblem::Cancelled) {
        previewCaption->setText(tr("(Stopped)"));
        previewImage->clear();
        return;
    }
    if (!read.grey || read.picture.width <= 0) {
        previewCaption->setText(tr("(None)"));
        previewImage->clear();
        return;
    }
    previewCaption->setText(tr("(%1 x %2)").arg(read.size.width).arg(read.size.height));
    QPixmap picture = QPixmap::fromImage(ImageOf(read.picture));
    if (picture.width() > kPreviewSide || picture.height() > kPreviewSide)
        picture = picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    previewImage->setPixmap(picture);
}
