// The Import window on the offscreen platform: what it shows, its controls,
// the crop frame moved by mouse, wheel and keys, the enlarged logo, Use,
// Save as BMP and Cancel, on pictures that ImageMagick writes.
#include "app/import/crop_view.hpp"
#include "app/import/import_dialog.hpp"
#include "app/document/logo_files.hpp"
#include "app/remembered.hpp"
#include "widgets/logo_zoom.hpp"

#include "logo/bmp_reader.hpp"
#include "convert/convert_modes.hpp"
#include "logo/logo.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>

Q_DECLARE_METATYPE(LogoCodes)

namespace {

bool Magick(const QStringList& args) {
    return QProcess::execute("/usr/bin/convert", args) == 0;
}

// The phone shown: the artwork from three pixels in, its black left out.
constexpr QRect kPhoneArea{3, 0, 161, 255};
// Where the display lies in it: at 33, 131 in the artwork.
constexpr QPoint kDisplayOrigin = QPoint(33, 131) - kPhoneArea.topLeft();

// The codes drawn in the phone's display of a preview picture.
LogoCodes CodesShown(const QImage& preview) {
    LogoCodes codes{};
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            codes[static_cast<std::size_t>(y * kLogoWidth + x)] =
                LogoColourCode(preview.pixel(kDisplayOrigin + QPoint(x, y)) & 0xFFFFFFu);
    return codes;
}

// At its design size: on a scaled screen the preview is drawn at twice the size.
QImage PreviewOf(const TImportDialog& dialog) {
    const QPixmap shown = dialog.findChild<QWidget*>("preview")->grab();
    return shown.toImage().scaled(shown.deviceIndependentSize().toSize()).convertToFormat(QImage::Format_RGB32);
}

void Choose(TImportDialog& dialog, const char* combo, int value) {
    auto* box = dialog.findChild<QComboBox*>(combo);
    box->setCurrentIndex(box->findData(value));
}

// The settings as one comparable value.
std::tuple<int, int, int, int, bool> Fields(const ConvertSettings& settings) {
    return {static_cast<int>(settings.fit), static_cast<int>(settings.dither), settings.brightness, settings.contrast,
            settings.invert};
}

// What a picture of no kind known yet starts with.
const auto kNewPicture = Fields({Fit::Cover, Dither::Auto, 0, 0, false});

bool AllCodes(const LogoCodes& codes, int code) {
    return std::all_of(codes.begin(), codes.end(), [code](std::uint8_t c) { return c == code; });
}

// The view point of a picture point, as a whole pixel.
QPoint At(const TCropView& view, double x, double y) {
    return view.ToView(x, y).toPoint();
}

// A translation that marks every text of the window's contexts: a text
// without the marks was not looked up under the context lupdate gives it.
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        static const std::set<QByteArray> ours{"TImportDialog", "TCropView", "ConvertMode", "Picture"};
        return ours.contains(context) ? QStringLiteral("<%1>").arg(QString::fromUtf8(source)) : QString();
    }
};

// The combo shows each mode's label translated and keeps its value.
template <typename Value, std::size_t N>
void CheckModes(const QComboBox& box, const std::array<ConvertMode<Value>, N>& modes) {
    QCOMPARE(box.count(), int(N));
    for (const ConvertMode<Value>& mode : modes) {
        const int index = box.findData(static_cast<int>(mode.value));
        QVERIFY2(index >= 0, mode.label);
        QCOMPARE(box.itemText(index), QStringLiteral("<%1>").arg(mode.label));
    }
}

}  // namespace

class ImportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QSettings().clear(); }  // each test starts as on a first run
    void showsTheLogoInThePhone();
    void everyControlChangesThePreview();
    void theFrameFollowsTheMouse();
    void theFrameFollowsTheWheelAndKeys();
    void theZoomShowsTheLogoPixelsSquare();
    void theWindowRemembersItsSize();
    void theSettingsAreKeptForTheNextPicture();
    void eachKindOfPictureKeepsItsOwnSettings();
    void resetBringsBackTheNewPictureSettings();
    void labelKeysReachTheirControls_data();
    void labelKeysReachTheirControls();
    void theLayoutReadsAtAGlance();
    void useHandsOverTheCodesShown();
    void saveAsBmpWritesALogoFile();
    void saveFailureIsExplained();
    void cancelHandsOverNothing();
    void unreadablePictureIsRefused();
    void damagedPictureOpensWithAWarning();
    void textsGoThroughTheTranslation();

private:
    std::unique_ptr<TImportDialog> Open(const QString& name);

    TLogoDocumentModel document;
    TLogoFiles files{document};
    QTemporaryDir dir;
    QString photo;       // a dull wide ramp with a disc: every setting shows
    QString otherPhoto;  // a noisy portrait, of many colours too
    QString bands;       // a 200 x 600 portrait: black, light grey and white thirds
    QString drawing;     // four greys, enlarged three times
    LogoCodes drawingCodes{};
};

void ImportDialogTest::initTestCase() {
    qRegisterMetaType<LogoCodes>();
    QStandardPaths::setTestModeEnabled(true);  // settings go to a test place
    QVERIFY(dir.isValid());
    // ... of this run's own: the scaled run goes on beside this one.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
    QCoreApplication::setOrganizationName("zedovude-tests");
    QSettings().clear();
    bands = dir.filePath("bands.png");
    QVERIFY(Magick({"-size", "200x200", "xc:black", "xc:#C0C0C0", "xc:white", "-append", bands}));
    photo = dir.filePath("photo.png");
    QVERIFY(Magick(
        {"-size", "400x174", "gradient:#303030-#A0A0A0", "-fill", "#404040", "-draw", "circle 200,87 200,40", photo}));
    otherPhoto = dir.filePath("other-photo.png");
    QVERIFY(Magick({"-size", "120x160", "-seed", "7", "plasma:", otherPhoto}));
    const QString small = dir.filePath("small.png");
    QVERIFY(
        Magick({"-size", "100x58", "xc:white", "+antialias", "-fill", "black", "-draw", "rectangle 4,4 30,53", "-fill",
                "#808080", "-draw", "circle 55,29 55,8", "-fill", "#C0C0C0", "-draw", "rectangle 72,6 95,30", small}));
    drawing = dir.filePath("drawing.png");
    QVERIFY(Magick({small, "-scale", "300%", drawing}));
    // The drawing's codes as ImageMagick reads the 100 x 58 original.
    QProcess reader;
    reader.start("/usr/bin/convert", {small, "-depth", "8", "rgb:-"});
    QVERIFY(reader.waitForFinished());
    const QByteArray rgb = reader.readAllStandardOutput();
    QCOMPARE(rgb.size(), kLogoWidth * kLogoHeight * 3);
    for (std::size_t i = 0; i < drawingCodes.size(); ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(rgb.constData()) + 3 * i;
        drawingCodes[i] = LogoColourCode(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
}

std::unique_ptr<TImportDialog> ImportDialogTest::Open(const QString& name) {
    QString error;
    auto dialog = TImportDialog::ForPicture(name, error);
    if (dialog) {
        dialog->SetFiles(&files);
        dialog->show();
    }
    return dialog;
}

void ImportDialogTest::theSettingsAreKeptForTheNextPicture() {
    {
        const auto first = Open(photo);
        QVERIFY(first);
        auto* dither = first->findChild<QComboBox*>("dither");
        dither->setCurrentIndex(dither->findData(static_cast<int>(Dither::Atkinson)));
        first->findChild<QSlider*>("brightness")->setValue(20);
        first->findChild<QCheckBox*>("invert")->setChecked(true);
        first->findChild<QPushButton*>("autoTone")->setChecked(true);
        first->hide();
    }
    // Another photograph starts from them...
    const auto next = Open(otherPhoto);
    QVERIFY(next);
    QCOMPARE(next->Kind(), remembered::PictureKind::Photograph);
    QCOMPARE(next->findChild<QComboBox*>("dither")->currentData().toInt(), static_cast<int>(Dither::Atkinson));
    QCOMPARE(next->findChild<QSlider*>("brightness")->value(), 20);
    QVERIFY(next->findChild<QCheckBox*>("invert")->isChecked());
    QVERIFY(next->findChild<QPushButton*>("autoTone")->isChecked());
    QCOMPARE(next->Settings().brightness, 20);
    next->hide();
}

// Photographs and drawings keep their settings apart: a drawing after a
// photograph starts as a new picture does, and the next drawing from what
// the last drawing was left with.
void ImportDialogTest::eachKindOfPictureKeepsItsOwnSettings() {
    {
        const auto first = Open(photo);
        QVERIFY(first);
        Choose(*first, "dither", int(Dither::None));
        first->findChild<QPushButton*>("autoTone")->setChecked(true);
        first->findChild<QSlider*>("contrast")->setValue(35);
        first->hide();
    }
    {
        const auto drawn = Open(drawing);
        QVERIFY(drawn);
        QCOMPARE(drawn->Kind(), remembered::PictureKind::Drawing);
        QCOMPARE(Fields(drawn->Settings()), kNewPicture);
        QVERIFY(!drawn->AutoTone());
        Choose(*drawn, "fit", int(Fit::Contain));
        drawn->findChild<QCheckBox*>("invert")->setChecked(true);
        drawn->hide();
    }
    const auto bandsDialog = Open(bands);
    QVERIFY(bandsDialog);
    QCOMPARE(bandsDialog->Kind(), remembered::PictureKind::Drawing);
    QCOMPARE(Fields(bandsDialog->Settings()), Fields({Fit::Contain, Dither::Auto, 0, 0, true}));
    bandsDialog->hide();
    const auto photoAgain = Open(otherPhoto);
    QVERIFY(photoAgain);
    QCOMPARE(Fields(photoAgain->Settings()), Fields({Fit::Cover, Dither::None, 0, 35, false}));
    QVERIFY(photoAgain->AutoTone());
}

// Reset brings back what a new picture starts with, the frame included,
// whatever was kept from the last picture or changed since.
void ImportDialogTest::resetBringsBackTheNewPictureSettings() {
    CropRect newFrame;
    {
        const auto fresh = Open(photo);
        QVERIFY(fresh);
        newFrame = fresh->Frame();
        Choose(*fresh, "fit", int(Fit::Stretch));
        Choose(*fresh, "dither", int(Dither::Ordered));
        fresh->findChild<QSlider*>("brightness")->setValue(-40);
        fresh->findChild<QPushButton*>("autoTone")->setChecked(true);
        fresh->hide();
    }
    const auto dialog = Open(photo);
    QVERIFY(dialog);
    QCOMPARE(dialog->Settings().fit, Fit::Stretch);  // kept, as the user left it
    dialog->findChild<QCheckBox*>("invert")->setChecked(true);
    const LogoCodes changed = dialog->Codes();
    auto* reset = dialog->findChild<QPushButton*>("reset");
    QVERIFY(reset != nullptr);
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(Fields(dialog->Settings()), kNewPicture);
    QVERIFY(!dialog->AutoTone());
    QCOMPARE(dialog->Frame(), newFrame);
    QVERIFY(dialog->Codes() != changed);
    QCOMPARE(CodesShown(PreviewOf(*dialog)), dialog->Codes());
}

// Alt and a label's underlined letter put the focus on that label's control
// itself, so the arrows change that one and no other.
void ImportDialogTest::labelKeysReachTheirControls_data() {
    QTest::addColumn<char>("key");
    QTest::addColumn<QString>("control");
    QTest::newRow("Fit") << 'F' << "fit";
    QTest::newRow("Dither") << 'D' << "dither";
    QTest::newRow("Brightness") << 'B' << "brightness";
    QTest::newRow("Contrast") << 'O' << "contrast";
    QTest::newRow("Picture") << 'P' << "picture";
}

void ImportDialogTest::labelKeysReachTheirControls() {
    QFETCH(char, key);
    QFETCH(QString, control);
    const auto dialog = Open(photo);
    QVERIFY(dialog);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    dialog->findChild<QPushButton*>("use")->setFocus();  // away from every control named
    QTest::keyClick(dialog.get(), Qt::Key(key), Qt::AltModifier);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused != nullptr && focused->objectName() == control,
             qPrintable(focused != nullptr ? focused->objectName() : QString("nothing")));
    auto* brightness = dialog->findChild<QSlider*>("brightness");
    auto* contrast = dialog->findChild<QSlider*>("contrast");
    QTest::keyClick(focused, Qt::Key_Right);
    QCOMPARE(brightness->value(), control == "brightness" ? 1 : 0);
    QCOMPARE(contrast->value(), control == "contrast" ? 1 : 0);
}

// The controls keep the width they need in a wide window; each picture has
// a caption; the phone is shown without the black beside it.
void ImportDialogTest::theLayoutReadsAtAGlance() {
    const auto dialog = Open(photo);
    QVERIFY(dialog);
    dialog->resize(1180, 640);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    for (const char* name : {"fit", "dither", "brightness", "contrast"}) {
        const QWidget* control = dialog->findChild<QWidget*>(name);
        QVERIFY2(control->width() < 500, name);
    }
    QStringList captions;
    for (const char* name : {"picture", "preview", "zoom"}) {
        const QWidget* picture =
            name == QByteArray("zoom") ? dialog->findChild<TLogoZoom*>() : dialog->findChild<QWidget*>(name);
        QVERIFY(picture != nullptr);
        const auto labels = dialog->findChildren<QLabel*>();
        const auto caption = std::find_if(labels.begin(), labels.end(),
                                          [picture](const QLabel* label) { return label->buddy() == picture; });
        QVERIFY2(caption != labels.end(), name);
        QVERIFY((*caption)->isVisible() && (*caption)->geometry().bottom() <= picture->geometry().top());
        captions << (*caption)->text();
    }
    QCOMPARE(captions, QStringList({"&Picture", "On the phone", "Logo, enlarged"}));
    const QImage phone = PreviewOf(*dialog);
    const auto black = std::count_if(reinterpret_cast<const QRgb*>(phone.constBits()),
                                     reinterpret_cast<const QRgb*>(phone.constBits()) + phone.width() * phone.height(),
                                     [](QRgb pixel) { return qGray(pixel) < 16; });
    QVERIFY2(black < phone.width() * phone.height() / 3, qPrintable(QString::number(black)));
}

void ImportDialogTest::showsTheLogoInThePhone() {
    const auto dialog = Open(drawing);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QImage preview = PreviewOf(*dialog);
    // The phone's artwork around the display, the drawing inside it; on a
    // scaled screen the twice-size artwork, taken at design size as the
    // preview is.
    const QImage drawn(dialog->devicePixelRatioF() > 1 ? ":/artwork/background@2x.bmp" : ":/artwork/background.bmp");
    // Only the phone: the black beside it is left out.
    const QImage artwork = drawn.scaled(QSize(400, 255)).convertToFormat(QImage::Format_RGB32).copy(kPhoneArea);
    QCOMPARE(preview.size(), artwork.size());
    const QPoint display = kDisplayOrigin;
    for (const QPoint at : {QPoint(0, 0), display - QPoint(1, 1), display + QPoint(kLogoWidth, kLogoHeight),
                            QPoint(artwork.width() - 1, artwork.height() - 1)})
        QCOMPARE(preview.pixel(at), artwork.pixel(at));
    QCOMPARE(CodesShown(preview), drawingCodes);
    QCOMPARE(dialog->Codes(), drawingCodes);
    QCOMPARE(dialog->LogoName(), QString("drawing.png (converted)"));
}

void ImportDialogTest::everyControlChangesThePreview() {
    const auto dialog = Open(photo);
    QVERIFY(dialog);
    QCOMPARE(dialog->Settings().fit, Fit::Cover);  // the frame starts on the subject
    const std::pair<const char*, std::function<void(TImportDialog&)>> steps[] = {
        {"fit contain", [](TImportDialog& d) { Choose(d, "fit", int(Fit::Contain)); }},
        {"fit stretch", [](TImportDialog& d) { Choose(d, "fit", int(Fit::Stretch)); }},
        {"dither ordered", [](TImportDialog& d) { Choose(d, "dither", int(Dither::Ordered)); }},
        {"dither atkinson", [](TImportDialog& d) { Choose(d, "dither", int(Dither::Atkinson)); }},
        {"auto tone",
         [](TImportDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("autoTone"), Qt::LeftButton); }},
        {"brightness", [](TImportDialog& d) { d.findChild<QSlider*>("brightness")->setValue(40); }},
        {"contrast", [](TImportDialog& d) { d.findChild<QSlider*>("contrast")->setValue(-30); }},
        // On the box itself: the control is wider than its text.
        {"invert",
         [](TImportDialog& d) {
             auto* box = d.findChild<QCheckBox*>("invert");
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
         }},
    };
    QImage before = PreviewOf(*dialog);
    for (const auto& [name, change] : steps) {
        change(*dialog);
        const QImage after = PreviewOf(*dialog);
        QVERIFY2(after != before, name);
        QVERIFY2(CodesShown(after) == dialog->Codes(), name);
        before = after;
    }
    const ConvertSettings settings = dialog->Settings();
    QCOMPARE(settings.fit, Fit::Stretch);
    QCOMPARE(settings.dither, Dither::Atkinson);
    QCOMPARE(settings.brightness, 40);
    QCOMPARE(settings.contrast, -30);
    QCOMPARE(dialog->findChild<QLabel*>("brightnessValue")->text(), QString("40"));
    QCOMPARE(dialog->findChild<QLabel*>("contrastValue")->text(), QString("-30"));
    QVERIFY(settings.invert);
    QVERIFY(dialog->AutoTone());
}

void ImportDialogTest::theFrameFollowsTheMouse() {
    const auto dialog = Open(bands);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    Choose(*dialog, "dither", int(Dither::None));
    auto* view = dialog->findChild<TCropView*>("picture");
    // Cover: the full width, 116 rows.
    CropRect frame = dialog->Frame();
    QCOMPARE(frame.width, 200.0);
    QVERIFY(std::abs(frame.height - 116) < 0.01);

    // Dragged inside to the bottom third: all white; then to the top: all black.
    QTest::mousePress(view, Qt::LeftButton, {}, At(*view, 100, frame.y + 58));
    QTest::mouseMove(view, At(*view, 100, 580));
    QTest::mouseRelease(view, Qt::LeftButton, {}, At(*view, 100, 580));
    QVERIFY(std::abs(dialog->Frame().Bottom() - 600) < 0.01);
    QVERIFY(AllCodes(dialog->Codes(), 0));
    QCOMPARE(CodesShown(PreviewOf(*dialog)), dialog->Codes());
    QTest::mousePress(view, Qt::LeftButton, {}, At(*view, 100, 542));
    QTest::mouseMove(view, At(*view, 100, 10));
    QTest::mouseRelease(view, Qt::LeftButton, {}, At(*view, 100, 10));
    QVERIFY(std::abs(dialog->Frame().y) < 0.01);
    QVERIFY(AllCodes(dialog->Codes(), 3));

    // The bottom right corner taken up and left: the top left one stays.
    QTest::mousePress(view, Qt::LeftButton, {}, At(*view, 200, 116));
    QTest::mouseMove(view, At(*view, 100, 40));
    QTest::mouseRelease(view, Qt::LeftButton, {}, At(*view, 100, 40));
    frame = dialog->Frame();
    QVERIFY2(frame.x < 0.5 && frame.y < 0.5 && std::abs(frame.width - 100) < 8,
             qPrintable(QString::number(frame.width)));
    QVERIFY(std::abs(frame.width / frame.height - 100.0 / 58) < 1e-6);

    // A press outside the frame moves nothing; a double-click starts again.
    QTest::mousePress(view, Qt::LeftButton, {}, At(*view, 150, 500));
    QTest::mouseMove(view, At(*view, 150, 300));
    QTest::mouseRelease(view, Qt::LeftButton, {}, At(*view, 150, 300));
    QCOMPARE(dialog->Frame(), frame);
    QTest::mouseDClick(view, Qt::LeftButton, {}, At(*view, 50, 20));
    QCOMPARE(dialog->Frame().width, 200.0);

    QSignalSpy used(dialog.get(), &TImportDialog::Used);
    QTest::mouseClick(dialog->findChild<QPushButton*>("use"), Qt::LeftButton);
    QCOMPARE(used.size(), 1);
    QCOMPARE(used[0][0].value<LogoCodes>(), CodesShown(PreviewOf(*dialog)));
}

void ImportDialogTest::theFrameFollowsTheWheelAndKeys() {
    const auto dialog = Open(bands);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    Choose(*dialog, "dither", int(Dither::None));
    auto* view = dialog->findChild<TCropView*>("picture");
    QVERIFY(view->hasFocus());
    // Shift+Down to the bottom: white; Up by single steps moves less than Shift+Up.
    for (int i = 0; i < 200; ++i)
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(std::abs(dialog->Frame().Bottom() - 600) < 0.01);
    QVERIFY(AllCodes(dialog->Codes(), 0));
    QTest::keyClick(view, Qt::Key_Up);
    const double single = 600 - dialog->Frame().Bottom();
    QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
    const double shifted = 600 - dialog->Frame().Bottom() - single;
    QVERIFY2(single > 0 && std::abs(shifted - 10 * single) < 0.01,
             qPrintable(QString("%1 %2").arg(single).arg(shifted)));

    // - shrinks the frame, + grows it back, around its centre.
    const CropRect before = dialog->Frame();
    QTest::keyClick(view, Qt::Key_Minus);
    QVERIFY(std::abs(dialog->Frame().width - before.width / 1.1) < 0.01);
    QTest::keyClick(view, Qt::Key_Plus);
    QVERIFY(std::abs(dialog->Frame().width - before.width) < 0.01);

    // The wheel grows it up to the whole picture on white: white columns
    // beside the bands, the black third at the top.
    const QPoint centre = At(*view, 100, 300);
    for (int i = 0; i < 40; ++i) {
        QWheelEvent wheel(centre, view->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    QVERIFY(std::abs(dialog->Frame().height - 600) < 0.01);
    const LogoCodes codes = dialog->Codes();
    QCOMPARE(CodeAt(codes, 0, 2), std::uint8_t{0});
    QCOMPARE(CodeAt(codes, 50, 2), std::uint8_t{3});
    QCOMPARE(CodeAt(codes, 50, 29), std::uint8_t{1});
    QCOMPARE(CodeAt(codes, 99, 29), std::uint8_t{0});
    QCOMPARE(CodesShown(PreviewOf(*dialog)), codes);
}

void ImportDialogTest::theZoomShowsTheLogoPixelsSquare() {
    const auto dialog = Open(photo);
    QVERIFY(dialog);
    dialog->resize(900, 600);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* zoom = dialog->findChild<TLogoZoom*>("zoom");
    const int small = zoom->Zoom();
    dialog->resize(1800, 1100);
    QTRY_VERIFY(zoom->Zoom() > small);
    for (const int z : {small, zoom->Zoom()}) {
        QVERIFY(z >= 2 && z <= 6);
    }
    // Every logo pixel a z x z block of its grey, as the preview shows it.
    const int z = zoom->Zoom();
    const QImage enlarged = zoom->Enlarged();
    QCOMPARE(enlarged.size(), QSize(100 * z, 58 * z));
    const LogoCodes shown = CodesShown(PreviewOf(*dialog));
    for (int y = 0; y < enlarged.height(); ++y)
        for (int x = 0; x < enlarged.width(); ++x)
            QCOMPARE(LogoColourCode(enlarged.pixel(x, y) & 0xFFFFFFu), int(CodeAt(shown, x / z, y / z)));
    // As painted, in device pixels at any desktop scale (this test also runs
    // at QT_SCALE_FACTOR=2): the logo's greys cover exactly that block.
    const QImage painted = zoom->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect logo;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (IsLogoColour(painted.pixel(x, y) & 0xFFFFFFu))
                logo |= QRect(x, y, 1, 1);
    QCOMPARE(logo.size(), enlarged.size());
    QCOMPARE(painted.copy(logo), enlarged.convertToFormat(QImage::Format_RGB32));
}

void ImportDialogTest::theWindowRemembersItsSize() {
    {
        const auto dialog = Open(photo);
        QVERIFY(dialog);
        dialog->resize(1234, 777);
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->reject();
    }
    const auto again = Open(photo);
    QVERIFY(again);
    QCOMPARE(again->size(), QSize(1234, 777));
}

void ImportDialogTest::useHandsOverTheCodesShown() {
    const auto dialog = Open(photo);
    QVERIFY(dialog);
    Choose(*dialog, "dither", int(Dither::Ordered));
    QSignalSpy used(dialog.get(), &TImportDialog::Used);
    QTest::mouseClick(dialog->findChild<QPushButton*>("use"), Qt::LeftButton);
    QCOMPARE(used.size(), 1);
    QCOMPARE(used[0][0].value<LogoCodes>(), CodesShown(PreviewOf(*dialog)));
    QCOMPARE(used[0][1].toString(), QString("photo.png (converted)"));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void ImportDialogTest::saveAsBmpWritesALogoFile() {
    const auto dialog = Open(drawing);
    QVERIFY(dialog);
    // The file service asks from beside the picture and adds the extension
    // to a bare name, as every window's Save does; the name is typed into
    // the real save dialog.
    QString suggested;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (save == nullptr || !suggested.isEmpty())
            return;
        suggested = save->selectedFiles().value(0);
        auto* name = save->findChild<QLineEdit*>("fileNameEdit");
        name->setText(dir.filePath("saved"));
        QMetaObject::invokeMethod(
            name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
    });
    answer.start(10);
    QTest::mouseClick(dialog->findChild<QPushButton*>("saveAsBmp"), Qt::LeftButton);
    answer.stop();
    QCOMPARE(suggested, dir.filePath("drawing-logo.bmp"));
    const QString path = dir.filePath("saved.bmp");
    const LogoImage saved = LoadBmpFile(path.toStdString());
    QVERIFY(CheckLogoImage(saved).Accepted());
    QCOMPARE(CodesOf(saved), drawingCodes);
    QCOMPARE(remembered::RecentFiles().value(0), path);  // like every save
    QVERIFY(!document.Loaded());                         // a copy: the window's logo is not used yet
}

void ImportDialogTest::saveFailureIsExplained() {
    const auto dialog = Open(drawing);
    QVERIFY(dialog);
    const QString path = dir.filePath("no-such-folder/saved.bmp");
    QString explained;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        explained = box->text() + '\n' + box->informativeText();
        box->accept();
    });
    QVERIFY(!dialog->SaveAs(path));
    QVERIFY2(explained.contains(path), qPrintable(explained));
    QVERIFY(!QFile::exists(path));
    QVERIFY(dialog->isVisible());
}

void ImportDialogTest::cancelHandsOverNothing() {
    const auto dialog = Open(drawing);
    QVERIFY(dialog);
    QSignalSpy used(dialog.get(), &TImportDialog::Used);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(used.size(), 0);
}

void ImportDialogTest::unreadablePictureIsRefused() {
    QFile text(dir.filePath("words.png"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("just some words\n");
    text.close();
    const struct {
        QString path;
        QString says;
    } cases[] = {{dir.filePath("missing.png"), "No such file or directory"},
                 {text.fileName(), "Unsupported image format"},
                 {dir.path(), "is a folder"}};
    for (const auto& c : cases) {
        QString error;
        QVERIFY(!TImportDialog::ForPicture(c.path, error));
        QVERIFY2(error.contains(c.path) && error.contains(c.says), qPrintable(error));
    }
}

void ImportDialogTest::damagedPictureOpensWithAWarning() {
    // A BMP cut after half its rows (stored bottom row first): the bottom
    // half is there, the rest comes white; the window says so.
    const QString whole = dir.filePath("whole.bmp");
    QVERIFY(Magick({"-size", "200x116", "xc:black", "-type", "TrueColor", "BMP3:" + whole}));
    QFile file(whole);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString cut = dir.filePath("cut.bmp");
    QFile out(cut);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(54 + 600 * 58));
    out.close();
    for (const QString& path : {whole, cut}) {
        const auto dialog = Open(path);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* warning = dialog->findChild<QLabel*>("warning");
        QVERIFY(warning);
        QCOMPARE(warning->isVisible(), path == cut);
        if (path == cut)
            QVERIFY2(warning->text().contains("damaged") && warning->text().contains("50 %"),
                     qPrintable(warning->text()));
    }
}

void ImportDialogTest::textsGoThroughTheTranslation() {
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);
    const auto dialog = Open(drawing);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("<Import %1>").arg("drawing.png"));
    CheckModes(*dialog->findChild<QComboBox*>("fit"), kFitModes);
    CheckModes(*dialog->findChild<QComboBox*>("dither"), kDitherModes);
    QCOMPARE(dialog->findChild<QCheckBox*>("invert")->text(),
             QString("<&Invert: white for black, light grey for dark grey>"));
    // The reader's refusal, worded in the window with the file's name filled in.
    QString error;
    QVERIFY(!TImportDialog::ForPicture(dir.path(), error));
    QCOMPARE(error, QString("<%1: is a folder, not a picture>").arg(dir.path()));
}

QTEST_MAIN(ImportDialogTest)
#include "test_import_dialog.moc"
