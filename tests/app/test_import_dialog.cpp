// The Import window on the offscreen platform: what it shows, its controls,
// Use, Save as BMP and Cancel, on pictures that ImageMagick writes.
#include "app/import_dialog.hpp"

#include "logo/bmp_reader.hpp"
#include "logo/logo.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(LogoCodes)

namespace {

bool Magick(const QStringList& args) {
    return QProcess::execute("/usr/bin/convert", args) == 0;
}

// The codes drawn in the phone's display of a preview picture.
LogoCodes CodesShown(const QImage& preview) {
    LogoCodes codes{};
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            codes[static_cast<std::size_t>(y * kLogoWidth + x)] =
                LogoColourCode(preview.pixel(TImportDialog::kDisplayOrigin + QPoint(x, y)) & 0xFFFFFFu);
    return codes;
}

QImage PreviewOf(const TImportDialog& dialog) {
    return dialog.findChild<QLabel*>("preview")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class ImportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheLogoInThePhone();
    void everyControlChangesThePreview();
    void useHandsOverTheCodesShown();
    void saveAsBmpWritesALogoFile();
    void saveFailureIsExplained();
    void cancelHandsOverNothing();
    void unreadablePictureIsRefused();

private:
    std::unique_ptr<TImportDialog> Open(const QString& name);

    QTemporaryDir dir;
    QString photo;    // a wide ramp with a disc: every setting shows
    QString drawing;  // four greys, enlarged three times
    LogoCodes drawingCodes{};
};

void ImportDialogTest::initTestCase() {
    qRegisterMetaType<LogoCodes>();
    QVERIFY(dir.isValid());
    photo = dir.filePath("photo.png");
    QVERIFY(Magick(
        {"-size", "400x174", "gradient:black-white", "-fill", "#404040", "-draw", "circle 200,87 200,40", photo}));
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
    if (dialog)
        dialog->show();
    return dialog;
}

void ImportDialogTest::showsTheLogoInThePhone() {
    const auto dialog = Open(drawing);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QImage preview = PreviewOf(*dialog);
    // The phone's artwork around the display, the drawing inside it.
    const QImage artwork = QImage(":/artwork/background.bmp").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(preview.size(), artwork.size());
    QCOMPARE(preview.pixel(0, 0), artwork.pixel(0, 0));
    QCOMPARE(preview.pixel(32, 130), artwork.pixel(32, 130));
    QCOMPARE(preview.pixel(133, 189), artwork.pixel(133, 189));
    QCOMPARE(CodesShown(preview), drawingCodes);
    QCOMPARE(dialog->Codes(), drawingCodes);
    QCOMPARE(dialog->LogoName(), QString("drawing.png (converted)"));
}

void ImportDialogTest::everyControlChangesThePreview() {
    const auto dialog = Open(photo);
    QVERIFY(dialog);
    const std::pair<const char*, std::function<void(TImportDialog&)>> steps[] = {
        {"fit cover", [](TImportDialog& d) { d.findChild<QComboBox*>("fit")->setCurrentIndex(1); }},
        {"fit stretch", [](TImportDialog& d) { d.findChild<QComboBox*>("fit")->setCurrentIndex(2); }},
        {"dither ordered", [](TImportDialog& d) { d.findChild<QComboBox*>("dither")->setCurrentIndex(4); }},
        {"dither atkinson", [](TImportDialog& d) { d.findChild<QComboBox*>("dither")->setCurrentIndex(3); }},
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
}

void ImportDialogTest::useHandsOverTheCodesShown() {
    const auto dialog = Open(photo);
    QVERIFY(dialog);
    dialog->findChild<QComboBox*>("dither")->setCurrentIndex(4);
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
    const QString path = dir.filePath("saved.bmp");
    QVERIFY(dialog->SaveAs(path));
    const LogoImage saved = LoadBmpFile(path.toStdString());
    QVERIFY(CheckLogoImage(saved).Accepted());
    QCOMPARE(CodesOf(saved), drawingCodes);
}

void ImportDialogTest::saveFailureIsExplained() {
    const auto dialog = Open(drawing);
    QVERIFY(dialog);
    const QString path = dir.filePath("no-such-folder/saved.bmp");
    QVERIFY(!dialog->SaveAs(path));
    QVERIFY(!QFile::exists(path));
    auto* box = dialog->findChild<QMessageBox*>();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY2(box->text().contains(path), qPrintable(box->text()));
    box->accept();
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

QTEST_MAIN(ImportDialogTest)
#include "test_import_dialog.moc"
