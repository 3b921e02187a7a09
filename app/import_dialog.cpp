/*
 * Turns one picture into logo codes in a dialog and lets the user take them or write them to a BMP
 * file. ForPicture builds the dialog only when the read gave grey pixels. From then on each
 * changed control calls Render, which reads all the settings anew, replaces codes and redraws the
 * preview from them. Use, Codes and SaveAs hand out that same codes member, so what leaves the
 * dialog is what the preview last showed.
 */
#include "app/import_dialog.hpp"

#include "logo/logo_file.hpp"
#include "picture/picture_file.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr QSize kPictureBox{400, 255};  // the picture is shown as large as the artwork

// The position is the value: Settings casts the chosen index to Fit, so these rows must stay in
// the enum's order.
const char* const kFitLabels[] = {"Contain: the whole picture", "Cover: fill, cropping the edges",
                                  "Stretch: fill, changing the shape"};
// Tied to the order of Dither in the same way.
const char* const kDitherLabels[] = {"Automatic", "None", "Floyd-Steinberg", "Atkinson", "Ordered"};

// The labels are translated here, as the box is filled, because the arrays hold plain source text.
// Adding the first item to an empty box selects it, so index 0 is the starting choice.
QComboBox* ComboOf(const char* const* labels, int count, const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (int i = 0; i < count; ++i)
        box->addItem(QObject::tr(labels[i]));
    return box;
}

// No value is set, so the slider starts at Qt's default 0, the middle of the range. The ticks fall
// at -100, -50, 0, 50 and 100.
QSlider* PercentSlider(const char* name) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(name);
    slider->setRange(-100, 100);
    slider->setPageStep(10);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(50);
    return slider;
}

// The slider with its value beside it.
QWidget* WithValue(QSlider* slider) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    row->setFocusProxy(slider);  // the label's shortcut reaches the slider
    // The first text is read from the slider, since valueChanged reports only later changes.
    auto* value = new QLabel(QString::number(slider->value()));
    value->setObjectName(slider->objectName() + "Value");
    // Room for the widest value, so the slider does not change length as digits come and go.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance("-100"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(slider, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
    layout->addWidget(slider);
    layout->addWidget(value);
    return row;
}

}  // namespace

std::unique_ptr<TImportDialog> TImportDialog::ForPicture(const QString& path, QString& error, QWidget* parent) {
    PictureRead read = ReadPicture(path);
    if (!read.grey) {
        error = QString::fromStdString(read.error);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TImportDialog>(new TImportDialog(path, std::move(*read.grey), read.image, parent));
}

// For /pictures/cat.v2.png the suggested file is /pictures/cat.v2-logo.bmp: completeBaseName drops
// only the last suffix.
TImportDialog::TImportDialog(const QString& path, GreyPicture grey, const QImage& picture, QWidget* parent)
    : QDialog(parent), converter(std::move(grey)), logoName(tr("%1 (converted)").arg(QFileInfo(path).fileName())),
      suggestedSave(QFileInfo(path).absolutePath() + "/" + QFileInfo(path).completeBaseName() + "-logo.bmp"),
      artwork(QImage(":/artwork/background.bmp").convertToFormat(QImage::Format_RGB32)) {
    setWindowTitle(tr("Import %1").arg(QFileInfo(path).fileName()));

    auto* shown = new QLabel;
    shown->setObjectName("picture");
    shown->setAlignment(Qt::AlignCenter);
    shown->setMinimumSize(kPictureBox);
    // The picture keeps its shape and touches the box on at least one side: 800x400 becomes
    // 400x200. A picture smaller than the box is enlarged.
    shown->setPixmap(QPixmap::fromImage(picture.scaled(kPictureBox, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    preview = new QLabel;
    preview->setObjectName("preview");
    preview->setFixedSize(artwork.size());

    auto* pictures = new QHBoxLayout;
    pictures->addWidget(shown);
    pictures->addWidget(preview);

    auto* buttons = new QDialogButtonBox;
    auto* use = buttons->addButton(tr("Use"), QDialogButtonBox::AcceptRole);
    use->setObjectName("use");
    // ActionRole neither accepts nor rejects, so the dialog stays open after a save.
    auto* save = buttons->addButton(tr("Save as BMP..."), QDialogButtonBox::ActionRole);
    save->setObjectName("saveAsBmp");
    buttons->addButton(QDialogButtonBox::Cancel);
    // Used goes out before accept, so a directly connected receiver gets the codes while the
    // dialog is still open.
    connect(use, &QPushButton::clicked, this, [this] {
        emit Used(codes, logoName);
        accept();
    });
    connect(save, &QPushButton::clicked, this, &TImportDialog::AskAndSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addWidget(MakeControls());
    layout->addWidget(buttons);
    // Must come last: it reads the controls that MakeControls creates and draws into preview.
    Render();
}

QWidget* TImportDialog::MakeControls() {
    fitBox = ComboOf(kFitLabels, std::size(kFitLabels), "fit");
    ditherBox = ComboOf(kDitherLabels, std::size(kDitherLabels), "dither");
    brightnessSlider = PercentSlider("brightness");
    contrastSlider = PercentSlider("contrast");
    invertBox = new QCheckBox(tr("Invert: white for black, light grey for dark grey"));
    invertBox->setObjectName("invert");

    // Connected only once the boxes are filled and all five controls exist. Selecting a first item
    // earlier would call Settings while some pointers were still null.
    const auto render = [this] { Render(); };
    connect(fitBox, &QComboBox::currentIndexChanged, this, render);
    connect(ditherBox, &QComboBox::currentIndexChanged, this, render);
    connect(brightnessSlider, &QSlider::valueChanged, this, render);
    connect(contrastSlider, &QSlider::valueChanged, this, render);
    connect(invertBox, &QCheckBox::toggled, this, render);

    auto* controls = new QWidget;
    auto* form = new QFormLayout(controls);
    form->addRow(tr("&Fit:"), fitBox);
    form->addRow(tr("&Dither:"), ditherBox);
    // The form makes the row the label's buddy, and the row's focus proxy passes the shortcut on
    // to the slider.
    form->addRow(tr("&Brightness:"), WithValue(brightnessSlider));
    form->addRow(tr("C&ontrast:"), WithValue(contrastSlider));
    form->addRow(QString(), invertBox);
    return controls;
}

ConvertSettings TImportDialog::Settings() const {
    return {static_cast<Fit>(fitBox->currentIndex()), static_cast<Dither>(ditherBox->currentIndex()),
            brightnessSlider->value(), contrastSlider->value(), invertBox->isChecked()};
}

QImage TImportDialog::PhonePreview() const {
    // The copy shares its pixels until the first setPixel, which detaches it, so artwork itself
    // stays without a logo.
    QImage image = artwork;
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            image.setPixel(kDisplayOrigin + QPoint(x, y), 0xFF000000u | CodeColour(CodeAt(codes, x, y)));
    return image;
}

void TImportDialog::Render() {
    // The codes come first, because PhonePreview reads them from the member.
    codes = converter.Render(Settings());
    preview->setPixmap(QPixmap::fromImage(PhonePreview()));
}

bool TImportDialog::SaveAs(const QString& path) {
    // The result holds the reason for a failure and is empty on success.
    const auto failure = WriteFileReplacing(path.toStdString(), EncodeLogoBmp(codes));
    if (!failure)
        return true;
    // Not modal to the caller: the box stays until read, the window goes on.
    auto* box =
        new QMessageBox(QMessageBox::Warning, tr("Save as BMP"),
                        tr("The logo was not saved.\n%1").arg(QString::fromStdString(*failure)), QMessageBox::Ok, this);
    // open returns at once, so the box lives on the heap and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
}

void TImportDialog::AskAndSave() {
    // The path is empty when the user cancels, and nothing is written then.
    const QString path = QFileDialog::getSaveFileName(this, tr("Save as BMP"), suggestedSave, tr("BMP files (*.bmp)"));
    if (!path.isEmpty())
        SaveAs(path);
}
