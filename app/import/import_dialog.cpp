/*
 * Lets the user frame and tune a picture and converts it to logo codes while they watch.
 * ForPicture reads the file and builds the dialog, whose controls start from the choices
 * remembered for the picture's kind. Each change of a control or of the frame ends in Render,
 * which converts the source and stores the result in codes; both previews, Use and the two ways of
 * saving take the logo from there. A new frame must be set before Render, since setting it
 * triggers no conversion. Hiding the dialog stores the choices.
 */
#include "app/import/import_dialog.hpp"

#include "app/import/crop_view.hpp"
#include "app/document/logo_files.hpp"
#include "app/remembered.hpp"
#include "widgets/logo_zoom.hpp"
#include "app/worded.hpp"
#include "widgets/phone_display.hpp"
#include "widgets/window_placement.hpp"
#include "convert/convert_modes.hpp"
#include "app/open/picture_reading.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Room for the picture beside the phone and the enlarged logo.
constexpr QSize kFirstSize{1180, 640};
// Long enough to set a value by the pixel, short enough to take in at a glance.
constexpr int kSliderWidth = 260;

// What a picture of no kind known yet starts with: framed on its subject,
// for a picture of another shape than the logo's.
const remembered::ImportChoices kNewPictureChoices{
    {}, static_cast<int>(Fit::Cover), static_cast<int>(Dither::Auto), false, 0, 0, false};

// A caption above a picture, naming it for the eye and for the screen reader.
QLayout* Captioned(const QString& caption, QWidget* picture, Qt::Alignment alignment = {}) {
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(caption);
    // The buddy takes the focus for the caption's key: the & in a caption such as "&Picture" makes
    // Alt+P reach the crop view.
    label->setBuddy(picture);
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addWidget(picture, 1, alignment);
    return column;
}

// Each item shows its mode's label in the user's language and carries its
// value, so the order of the items is free.
template <typename Value, std::size_t N>
QComboBox* ComboOf(const std::array<ConvertMode<Value>, N>& modes, const char* name) {
    // Settings casts this number back to the enum and ApplyChoices looks items up by it, so both
    // depend on the value being stored as an int.
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const ConvertMode<Value>& mode : modes)
        box->addItem(QCoreApplication::translate("ConvertMode", mode.label), static_cast<int>(mode.value));
    return box;
}

QSlider* PercentSlider(const char* name) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(name);
    slider->setMinimumWidth(kSliderWidth);
    // Zero, in the middle, is where a new picture starts; the ticks fall at -100, -50, 0, 50 and
    // 100.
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
    auto* value = new QLabel(QString::number(slider->value()));
    value->setObjectName(slider->objectName() + "Value");
    // As wide as the longest value, so the row does not shift while the slider moves from 5 to
    // -100.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance("-100"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(slider, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
    layout->addWidget(slider);
    layout->addWidget(value);
    return row;
}

}  // namespace

// Returns null when there is no picture to show. After a cancelled reading error stays as it was
// passed in, so a caller can tell that from a failure, which fills it.
std::unique_ptr<TImportDialog> TImportDialog::ForPicture(const QString& path, QString& error, QWidget* parent) {
    PictureForLogo read = ReadPictureWithProgress(path, parent);
    if (!read.picture) {
        if (read.problem != PictureProblem::Cancelled)
            error = Worded(read.error);
        return nullptr;
    }
    auto dialog = std::unique_ptr<TImportDialog>(new TImportDialog(path, std::move(*read.picture), parent));
    // A damaged file that still gave a picture is opened, with the damage told above it, rather
    // than refused.
    if (read.damage)
        dialog->ShowWarning(Worded(DamageText(*read.damage)));
    return dialog;
}

// The kind is taken from source because picture has been moved from by then; source must therefore
// be declared before kind. For "holiday.2.jpg" the suggested file is "holiday.2-logo.bmp" in the
// same folder, as completeBaseName drops just the last suffix.
TImportDialog::TImportDialog(const QString& path, SourcePicture picture, QWidget* parent)
    : QDialog(parent), source(std::move(picture)), kind(source.Kind()),
      logoName(tr("%1 (converted)").arg(QFileInfo(path).fileName())),
      suggestedSave(QFileInfo(path).absolutePath() + "/" + QFileInfo(path).completeBaseName() + "-logo.bmp") {
    setWindowTitle(tr("Import %1").arg(QFileInfo(path).fileName()));
    setSizeGripEnabled(true);

    cropView = new TCropView(ImageOf(source.Colours()), QSize(source.Width(), source.Height()));
    cropView->setObjectName("picture");
    preview = new TPhoneDisplay(nullptr, TPhoneDisplay::Shown::PhoneAlone);
    preview->setObjectName("preview");
    zoom = new TLogoZoom;
    // What a screen reader says for the pictures.
    cropView->setAccessibleName(tr("Picture with the part kept for the logo"));
    cropView->setAccessibleDescription(
        tr("Arrows move the frame, Shift for larger steps; plus and minus size it; double-click resets it"));
    preview->setAccessibleName(tr("Logo as the phone shows it"));
    zoom->setAccessibleName(tr("Logo enlarged, pixel for pixel"));

    auto* buttons = new QDialogButtonBox;
    auto* use = buttons->addButton(tr("&Use"), QDialogButtonBox::AcceptRole);
    use->setObjectName("use");
    auto* save = buttons->addButton(tr("&Save as BMP..."), QDialogButtonBox::ActionRole);
    save->setObjectName("saveAsBmp");
    auto* reset = buttons->addButton(tr("&Reset"), QDialogButtonBox::ResetRole);
    reset->setObjectName("reset");
    reset->setToolTip(tr("Back to the settings a new picture starts with"));
    connect(reset, &QPushButton::clicked, this, &TImportDialog::Reset);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(use, &QPushButton::clicked, this, [this] {
        // A logo with unsaved changes is replaced only when the user says
        // so; Cancel leaves this window open as it is.
        if (files != nullptr && !files->MaybeSave(this))
            return;
        // Emitted before the dialog closes, with the codes of the last Render, so the logo used is
        // the one in the previews.
        emit Used(codes, logoName);
        accept();
    });
    connect(save, &QPushButton::clicked, this, &TImportDialog::AskAndSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    warning = new QLabel;
    warning->setObjectName("warning");
    warning->setWordWrap(true);
    warning->setStyleSheet("QLabel { color: #8a4b00; background: #fff4d6; padding: 4px; }");
    // Takes no room in the layout until ShowWarning shows it.
    warning->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    // The three picture widgets must exist by now. The pictures get the stretch, so a taller
    // window enlarges them and not the controls.
    layout->addLayout(MakePictures(), 1);
    layout->addWidget(MakeControls());
    layout->addWidget(buttons);

    connect(cropView, &TCropView::FrameChanged, this, &TImportDialog::Render);
    // A double-click brings back the frame alone; the Reset button also restores the settings.
    connect(cropView, &TCropView::ResetAsked, this, [this] {
        StartFrame();
        Render();
    });
    // Needs both the crop view and the fit box, so it follows MakeControls. SetFrame emits no
    // FrameChanged, hence the explicit Render.
    StartFrame();
    Render();
    // A size is remembered for each kind of picture; without a valid one the first size applies.
    // Either is fitted to the screen, as it may have been kept from a larger one.
    const QSize kept = remembered::LastImportChoices(kind).size;
    resize(FittedToScreen(*this, kept.isValid() ? kept : kFirstSize));
    KeepOnScreen(*this);
    // The arrows and + and - work on the frame from the start, without a click.
    cropView->setFocus();
}

QWidget* TImportDialog::MakeControls() {
    fitBox = ComboOf(kFitModes, "fit");
    ditherBox = ComboOf(kDitherModes, "dither");
    brightnessSlider = PercentSlider("brightness");
    contrastSlider = PercentSlider("contrast");
    autoTone = new QPushButton(tr("&Auto"));
    autoTone->setObjectName("autoTone");
    autoTone->setCheckable(true);
    autoTone->setToolTip(tr("Stretch the picture's levels to black and white, for dull or backlit photographs"));
    invertBox = new QCheckBox(tr("&Invert: white for black, light grey for dark grey"));
    invertBox->setObjectName("invert");
    // The controls carry their own names, without the labels' colons and keys.
    fitBox->setAccessibleName(tr("Fit"));
    ditherBox->setAccessibleName(tr("Dither"));
    brightnessSlider->setAccessibleName(tr("Brightness"));
    contrastSlider->setAccessibleName(tr("Contrast"));
    autoTone->setAccessibleName(tr("Auto tone"));

    const remembered::ImportChoices last = remembered::LastImportChoices(kind);
    // Set before the signals are connected: a Render at this point would convert with a crop view
    // that has no frame yet. A valid fit marks choices that were really remembered.
    ApplyChoices(last.fit.isValid() ? last : kNewPictureChoices);
    const auto render = [this] { Render(); };
    // The order matters: Render takes the frame from the crop view, and would otherwise convert
    // with the frame of the fit just left. Changing the fit thus discards a frame moved by hand.
    connect(fitBox, &QComboBox::currentIndexChanged, this, [this] {
        StartFrame();
        Render();
    });
    connect(ditherBox, &QComboBox::currentIndexChanged, this, render);
    connect(brightnessSlider, &QSlider::valueChanged, this, render);
    connect(contrastSlider, &QSlider::valueChanged, this, render);
    connect(autoTone, &QPushButton::toggled, this, render);
    connect(invertBox, &QCheckBox::toggled, this, render);

    auto* controls = new QWidget;
    auto* form = new QFormLayout(controls);
    // Each control as wide as it needs, not as the window.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Each label's key reaches the control itself, not the row around it.
    const auto row = [form](const QString& label, QWidget* field, QWidget* buddy) {
        auto* text = new QLabel(label);
        text->setBuddy(buddy);
        form->addRow(text, field);
    };
    row(tr("&Fit:"), fitBox, fitBox);
    row(tr("&Dither:"), ditherBox, ditherBox);
    row(tr("Tone:"), autoTone, autoTone);
    // The field in the row is a plain container that takes no focus, so the slider is passed
    // separately as the label's buddy.
    row(tr("&Brightness:"), WithValue(brightnessSlider), brightnessSlider);
    row(tr("C&ontrast:"), WithValue(contrastSlider), contrastSlider);
    form->addRow(QString(), invertBox);
    return controls;
}

QLayout* TImportDialog::MakePictures() {
    auto* pictures = new QHBoxLayout;
    // Width is shared 3 to 2 between the picture and the enlarged logo; the phone, at 0, keeps to
    // what it needs.
    pictures->addLayout(Captioned(tr("&Picture"), cropView), 3);
    pictures->addLayout(Captioned(tr("On the phone"), preview, Qt::AlignHCenter | Qt::AlignTop), 0);
    pictures->addLayout(Captioned(tr("Logo, enlarged"), zoom), 2);
    return pictures;
}

// Auto tone and the frame are not part of these settings; Render adds them to the request itself.
ConvertSettings TImportDialog::Settings() const {
    return {static_cast<Fit>(fitBox->currentData().toInt()), static_cast<Dither>(ditherBox->currentData().toInt()),
            brightnessSlider->value(), contrastSlider->value(), invertBox->isChecked()};
}

void TImportDialog::ShowWarning(const QString& text) {
    warning->setText(text);
    warning->show();
}

bool TImportDialog::AutoTone() const {
    return autoTone->isChecked();
}

CropRect TImportDialog::Frame() const {
    return cropView->Frame();
}

void TImportDialog::StartFrame() {
    const Fit fit = Settings().fit;
    // The frame and its limits must come from the same fit, as SetFrame clamps the one to the
    // other. Only the fit is filled in; the remaining settings keep their defaults.
    cropView->SetFrame(source.Frame({.settings = {.fit = fit}}), LimitsFor(source.Width(), source.Height(), fit));
}

void TImportDialog::Render() {
    // Quick: the conversion follows every move of the frame and the sliders.
    const ConvertRequest request{
        .settings = Settings(), .frame = cropView->Frame(), .autoTone = autoTone->isChecked(), .quick = true};
    // Kept for Use and for saving, which write these codes without converting again.
    codes = source.Convert(request).codes;
    preview->SetCodes(codes);
    zoom->SetCodes(codes);
}

// Use and Cancel both hide the dialog, so the choices are kept even when the picture is not used.
void TImportDialog::hideEvent(QHideEvent* event) {
    // The next picture of this kind starts from the settings the user last chose.
    remembered::RememberImportChoices(kind,
                                      {size(), fitBox->currentData(), ditherBox->currentData(), autoTone->isChecked(),
                                       brightnessSlider->value(), contrastSlider->value(), invertBox->isChecked()});
    QDialog::hideEvent(event);
}

void TImportDialog::ApplyChoices(const remembered::ImportChoices& choices) {
    const auto choose = [](QComboBox* box, const QVariant& value) {
        // findData gives -1 for a value no item carries. Such a value, or an unset one, leaves the
        // box on its present item instead of clearing it.
        if (const int index = box->findData(value); value.isValid() && index >= 0)
            box->setCurrentIndex(index);
    };
    choose(fitBox, choices.fit);
    choose(ditherBox, choices.dither);
    autoTone->setChecked(choices.autoTone);
    // The slider holds the number to -100 to 100, so a remembered 150 would become 100.
    brightnessSlider->setValue(choices.brightness);
    contrastSlider->setValue(choices.contrast);
    invertBox->setChecked(choices.invert);
}

void TImportDialog::Reset() {
    // By now the controls are connected, so each one that changes here renders by itself; the
    // Render at the end is for the frame, which signals nothing.
    ApplyChoices(kNewPictureChoices);
    StartFrame();  // even when the fit was Cover already: the frame was moved
    Render();
}

// Files may be null: then saving is disabled and Use asks about no unsaved changes.
void TImportDialog::SetFiles(TLogoFiles* logoFiles) {
    files = logoFiles;
    // Found by the object name given in the constructor. The two strings must stay the same, or
    // findChild returns null and this line crashes.
    findChild<QPushButton*>(QStringLiteral("saveAsBmp"))->setEnabled(files != nullptr);
}

// Writes to the given path without asking for a name. False means that there are no files to write
// through or that writing did not succeed.
bool TImportDialog::SaveAs(const QString& path) {
    return files != nullptr && files->WriteLogo(this, path, codes);
}

// Offers the name made from the picture's own. The dialog stays open afterwards, so several
// versions can be saved from one picture.
void TImportDialog::AskAndSave() {
    if (files != nullptr)
        files->SaveCopyAs(this, codes, suggestedSave);
}
