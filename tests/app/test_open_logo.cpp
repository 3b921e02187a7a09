// The Open command on the real window: the dialog's settings, accepted,
// refused, cancelled, missing and undecodable files, and one Open replacing
// another, each checked by what the phone (ulo-sim) receives on Send; and the
// records only an accepted Open fills.
#include "tests/app/app_test_support.hpp"

#include "logo/bmp_reader.hpp"
#include "logo/logo.hpp"
#include "app/import/import_dialog.hpp"
#include "app/open/open_picture_dialog.hpp"
#include "logo/logo_codes.hpp"
#include "logo/logo_globals.hpp"
#include "logo/packets.hpp"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <utility>

namespace {

// The preview pane's parts of an Open or Import dialog.
const QLabel& PreviewCaption(const QFileDialog& dialog) {
    return Named<QLabel>(dialog, "previewCaption");
}
const QLabel& PreviewImage(const QFileDialog& dialog) {
    return Named<QLabel>(dialog, "previewImage");
}

// The four greys in bands, plus (optionally) foreign colours at fixed spots.
QStringList GreyDrawing(bool withForeignColours, int variant = 0) {
    QStringList draw{"-fill", "#000000", "-draw", QString("rectangle %1,0 %2,20").arg(variant).arg(variant + 30),
                     "-fill", "#808080", "-draw", "rectangle 40,10 69,40",
                     "-fill", "#C0C0C0", "-draw", "rectangle 70,30 99,57"};
    if (withForeignColours)
        draw += {"-fill", "#FF0000", "-draw", "point 5,50", "-fill", "#A0A0A0", "-draw", "point 99,0"};
    return draw;
}

// What the window state a test compares before and after a command.
struct WindowState {
    bool logoShown;
    bool nameShown;
    QString name;
    QString status;
    std::vector<std::uint32_t> picture;

    explicit WindowState(const TForm1& form)
        : logoShown(!form.LogoBMP->isHidden()), nameShown(!form.LogoName->isHidden()), name(form.LogoName->text()),
          status(StatusOf(form)), picture(form.LogoBMP->Picture().Pixels()) {}
    bool operator==(const WindowState&) const = default;
};

// The logo of a file as the phone should hold it: its codes, foreign colours
// white.
LogoCodes FileCodes(const QString& path) {
    return CodesOf(LoadBmpFile(path.toStdString()));
}

// Whether the records hold the logo of this file, and nothing of another.
bool RecordsHold(const QString& path) {
    const LogoCodes codes = FileCodes(path);
    const LogoPacketTexts texts = PacketTextsFor(codes);
    for (int n = 0; n < kPacketCount; ++n)
        if (texts[n] != LogoPacketText[n].data())
            return false;
    return UnpackLogo(PackedLogo.pixels) == codes;
}

}  // namespace

class OpenLogoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() {
        windows = std::make_unique<TestWindows>();
        QVERIFY(QTest::qWaitForWindowActive(windows->form.get()));
    }
    void cleanup() { windows.reset(); }

    void dialogHasItsSettings();
    void slowPreviewNeverHoldsTheDialog();
    void importAsksWithAPreview();
    void openRunsTheRealDialog();
    void acceptedLogoIsShownPackedAndNamed();
    void foreignColoursTurnWhiteOnScreen();
    void refusedLogoLeavesNothingToSend_data();
    void refusedLogoLeavesNothingToSend();
    void cancelledOrMissingFileChangesNothing();
    void undecodableFileGoesToTheExceptionDisplay();
    void secondOpenReplacesTheFirst();
    void fileFromOutsideOpensOrImports();
    void refusedPictureSaysWhyInPlainSight_data();
    void refusedPictureSaysWhyInPlainSight();
    void onlyAnAcceptedOpenFillsTheRecords();
    void openWhileAnotherWindowSendsKeepsTheLogo_data();
    void openWhileAnotherWindowSendsKeepsTheLogo();

private:
    TForm1& Form() { return *windows->form; }
    // The Open command, the path typed into its dialog; cancelled without one.
    void OpenWith(const std::optional<QString>& path) {
        const FileDialogAnswer answer(path);
        Form().OpenLogo();
        QCOMPARE(answer.seen.size(), std::size_t{1});
    }
    std::optional<LogoCodes> SentLogo();

    QTemporaryDir dir;
    QString greys, foreign, greysVariant, broken;
    std::unique_ptr<TestWindows> windows;
};

// What the phone holds after Send is pressed now: the logo ulo-sim received
// and saved, or nothing when it received none or a box came up.
std::optional<LogoCodes> OpenLogoTest::SentLogo() {
    const QString received = dir.filePath("received.bmp");
    QFile::remove(received);
    PhoneSim phone({"--save", received});
    if (!phone.Started())
        return std::nullopt;
    BoxWatcher boxes(&Form());
    Form().SendLogo();
    if (!QTest::qWaitFor([this] { return !TransferRunning(Form()); }, 60000) || !boxes.seen.empty())
        return std::nullopt;
    if (!QTest::qWaitFor([&phone] { return phone.Log().contains("logo complete"); }, 5000))
        return std::nullopt;
    return FileCodes(received);
}

void OpenLogoTest::initTestCase() {
    QVERIFY(dir.isValid());
    greys = dir.filePath("greys.bmp");
    foreign = dir.filePath("foreign colours.bmp");
    greysVariant = dir.filePath("variant.bmp");
    broken = dir.filePath("broken.bmp");
    QVERIFY(MakeBmp(greys, 100, 58, 4, GreyDrawing(false)));
    QVERIFY(MakeBmp(foreign, 100, 58, 4, GreyDrawing(true)));
    QVERIFY(MakeBmp(greysVariant, 100, 58, 4, GreyDrawing(false, 50)));
    QVERIFY(MakeBrokenBmp(broken));
}

void OpenLogoTest::dialogHasItsSettings() {
    TOpenPictureDialog dialog(&Form());
    QCOMPARE(dialog.windowTitle(), QString("Open"));
    QCOMPARE(dialog.nameFilters(), QStringList{"Bitmaps (*.bmp)"});
    QCOMPARE(dialog.defaultSuffix(), QString("bmp"));
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(dialog.isSizeGripEnabled());
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(buttons != nullptr && buttons->button(QDialogButtonBox::Help) != nullptr);

    // The preview is read in the decoder process; the dialog shows it when it comes.
    emit dialog.currentChanged(greys);
    QTRY_COMPARE_WITH_TIMEOUT(PreviewCaption(dialog).text(), QString("(100 x 58)"), 10000);
    QVERIFY(!PreviewImage(dialog).pixmap().isNull());
    emit dialog.currentChanged(broken);
    QTRY_COMPARE_WITH_TIMEOUT(PreviewCaption(dialog).text(), QString("(None)"), 10000);
    QVERIFY(PreviewImage(dialog).pixmap().isNull());
}

// A picture that takes seconds to draw never holds the dialog: it answers at
// once, and moving on to another file stops that read and shows the next.
void OpenLogoTest::slowPreviewNeverHoldsTheDialog() {
    const QString slow = dir.filePath("slow.svg");
    {
        QFile file(slow);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray points;
        for (int i = 0; i < 300000; ++i)
            points += QByteArray::number(i % 100) + ',' + QByteArray::number((i * 7) % 58) + ' ';
        file.write(
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="58"><polyline stroke="black" points=")" +
            points + R"("/></svg>)");
    }
    TOpenPictureDialog dialog(&Form());
    dialog.show();
    const QProgressBar& busy = Named<QProgressBar>(dialog, "previewBusy");
    QPushButton& stop = Named<QPushButton>(dialog, "previewStop");
    QElapsedTimer answered;
    answered.start();
    emit dialog.currentChanged(slow);
    QCOMPARE(PreviewCaption(dialog).text(), QString("(Reading...)"));
    // After a moment the pane says it is busy and offers to stop.
    QVERIFY(!busy.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(busy.isVisible() && stop.isVisible(), 2000);
    QTest::mouseClick(&stop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(PreviewCaption(dialog).text(), QString("(Stopped)"), 2000);
    QVERIFY(!busy.isVisible() && !stop.isVisible());
    QVERIFY2(answered.elapsed() < 5000, "Stop ended the read, not its own end");
    // Moving on from a slow picture stops its read too.
    answered.restart();
    emit dialog.currentChanged(slow);
    emit dialog.currentChanged(greys);
    QTRY_COMPARE_WITH_TIMEOUT(PreviewCaption(dialog).text(), QString("(100 x 58)"), 10000);
    QVERIFY2(answered.elapsed() < 5000, "the slow picture's read was stopped, not waited for");
}

// Import picture asks in the same dialog, with the same preview of the
// picture under the cursor, for any picture the Import window reads.
void OpenLogoTest::importAsksWithAPreview() {
    TForm1& form = Form();
    BoxWatcher watcher(&form);
    QString title;
    QString caption;
    bool withPicture = false;
    bool looked = false;
    watcher.onOtherModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<TOpenPictureDialog*>(modal);
        if (dialog == nullptr || dialog->objectName() != "ImportPictureDialog" || std::exchange(looked, true))
            return;  // once, not again from the wait's own loop
        title = dialog->windowTitle();
        emit dialog->currentChanged(greys);
        (void)QTest::qWaitFor([&] { return PreviewCaption(*dialog).text() == "(100 x 58)"; }, 10000);
        caption = PreviewCaption(*dialog).text();
        withPicture = !PreviewImage(*dialog).pixmap().isNull();
        dialog->reject();
    };
    Named(form, "mniImport").trigger();
    QCOMPARE(title, QString("Import picture"));
    QCOMPARE(caption, QString("(100 x 58)"));
    QVERIFY(withPicture);
    QVERIFY(form.findChild<TOpenPictureDialog*>() == nullptr);  // gone with the command
    QVERIFY(form.LogoBMP->isHidden());                          // cancelled: nothing imported
}

void OpenLogoTest::openRunsTheRealDialog() {
    TForm1& form = Form();
    BoxWatcher watcher(&form);
    bool accept = true;
    QString dialogName;
    watcher.onOtherModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr)
            return;
        dialogName = dialog->objectName();
        if (accept) {
            // As a user types the path into the file name box and presses
            // Enter, which brings up the box's completion list first.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            name->setFocus();
            QTest::keyClicks(name, greys);
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            dialog->reject();
        }
    };
    form.mniOpen->trigger();
    QCOMPARE(dialogName, QString("OpenPictureDialog"));
    QVERIFY(!form.LogoBMP->isHidden());
    QCOMPARE(form.LogoName->text(), QString("greys.bmp"));
    // Nothing of the dialog is left on screen to catch the next click.
    QVERIFY(form.findChild<TOpenPictureDialog*>() == nullptr);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible() || window == &form, qPrintable(window->metaObject()->className()));
    // The click reaches Send, which uploads the file chosen to the phone.
    const QString received = dir.filePath("clicked.bmp");
    PhoneSim phone({"--save", received});
    QVERIFY(phone.Started());
    int sends = 0;
    connect(form.UploadBtn, &QAbstractButton::clicked, &form, [&] { ++sends; });
    QTest::mouseClick(form.UploadBtn, Qt::LeftButton);
    QCOMPARE(sends, 1);
    WaitForTransfer(form);
    QVERIFY(watcher.seen.empty());
    QTRY_VERIFY_WITH_TIMEOUT(phone.Log().contains("logo complete"), 5000);
    QVERIFY(FileCodes(received) == FileCodes(greys));

    accept = false;
    form.BrowseBtn->click();
    QVERIFY(!form.LogoBMP->isHidden());
    QVERIFY(watcher.seen.empty());
}

void OpenLogoTest::acceptedLogoIsShownPackedAndNamed() {
    TForm1& form = Form();
    BoxWatcher watcher(&form);
    OpenWith(greys);
    QVERIFY(watcher.seen.empty());
    QVERIFY(!form.LogoBMP->isHidden());
    QVERIFY(!form.LogoName->isHidden());
    QCOMPARE(form.LogoName->text(), QString("greys.bmp"));
    QCOMPARE(form.LogoName->geometry().left() + form.LogoName->width(), 392);
    QCOMPARE(StatusOf(form), QString("Ready."));
    // Four greys only: packing leaves the picture as the file has it.
    QCOMPARE(form.LogoBMP->Picture().Pixels(), LoadBmpFile(greys.toStdString()).Pixels());
    // Send uploads exactly the file's logo.
    QVERIFY(SentLogo() == FileCodes(greys));

    // A name too long for its room is shortened in the middle, whole in its tip.
    const QString endless = dir.filePath(QString(80, 'n') + ".bmp");
    QVERIFY(QFile::copy(greys, endless));
    OpenWith(endless);
    QVERIFY(form.LogoName->text().contains(QChar(0x2026)));
    QVERIFY(form.LogoName->geometry().left() >= 160);
    QCOMPARE(form.LogoName->toolTip(), QFileInfo(endless).fileName());

    // A longer name grows to the left.
    const QString longName = dir.filePath("a much longer logo name.bmp");
    QVERIFY(QFile::copy(greys, longName));
    OpenWith(longName);
    QCOMPARE(form.LogoName->text(), QString("a much longer logo name.bmp"));
    QCOMPARE(form.LogoName->geometry().left() + form.LogoName->width(), 392);
}

void OpenLogoTest::foreignColoursTurnWhiteOnScreen() {
    TForm1& form = Form();
    OpenWith(foreign);
    QVERIFY(!form.LogoBMP->isHidden());
    QCOMPARE(form.LogoBMP->Picture().Pixel(5, 50), kWhite);
    QCOMPARE(form.LogoBMP->Picture().Pixel(99, 0), kWhite);
    const QImage shown = form.LogoBMP->grab().toImage();
    QCOMPARE(shown.pixel(5, 50) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(shown.pixel(99, 0) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(shown.pixel(45, 20) & 0xFFFFFF, 0x808080u);
}

void OpenLogoTest::refusedLogoLeavesNothingToSend_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<QString>("reason");  // under Show Details
    QTest::newRow("99 columns") << 99 << 58 << 4 << "The picture is 99 pixels wide; a logo is 100.";
    QTest::newRow("101 columns") << 101 << 58 << 4 << "The picture is 101 pixels wide; a logo is 100.";
    QTest::newRow("57 rows") << 100 << 57 << 4 << "The picture is 57 pixels high; a logo is 58.";
    QTest::newRow("59 rows") << 100 << 59 << 4 << "The picture is 59 pixels high; a logo is 58.";
    QTest::newRow("1 bit") << 100 << 58 << 1 << "The file has 1 bit per pixel; a logo file has 4 (16 colours).";
    QTest::newRow("8 bits") << 100 << 58 << 8 << "The file has 8 bits per pixel; a logo file has 4 (16 colours).";
    QTest::newRow("24 bits") << 100 << 58 << 24 << "The file has 24 bits per pixel; a logo file has 4 (16 colours).";
}

void OpenLogoTest::refusedLogoLeavesNothingToSend() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bitsPerPixel);
    QFETCH(QString, reason);
    const QString path = dir.filePath(QString("refused-%1x%2x%3.bmp").arg(width).arg(height).arg(bitsPerPixel));
    QVERIFY(MakeBmp(path, width, height, bitsPerPixel, {"-fill", "#000000", "-draw", "rectangle 0,0 9,9"}));

    TForm1& form = Form();
    OpenWith(greys);
    BoxWatcher watcher(&form);
    OpenWith(path);
    QCOMPARE(watcher.seen.size(), size_t(1));
    QCOMPARE(watcher.seen[0].title, QString("Error"));
    QCOMPARE(watcher.seen[0].text, QString("Invalid logo file."));
    QCOMPARE(watcher.seen[0].details, reason);
    QCOMPARE(watcher.seen[0].icon, QMessageBox::Warning);
    QCOMPARE(watcher.seen[0].statusText, QString("No logo file."));
    QVERIFY(form.LogoBMP->isHidden());
    QVERIFY(form.LogoName->isHidden());
    QCOMPARE(form.LogoName->text(), QString("No logo file."));
    QCOMPARE(StatusOf(form), QString("No logo file."));
    // The picture holds the refused file.
    QCOMPARE(form.LogoBMP->Picture().Width(), width);

    // Nothing can be sent now, although a logo was accepted before.
    PhoneSim phone({});
    QVERIFY(phone.Started());
    form.SendLogo();
    QCOMPARE(watcher.seen.size(), size_t(2));
    QCOMPARE(watcher.seen[1].title, QString("Error"));
    QCOMPARE(watcher.seen[1].text, QString("No logo file open."));
    QCOMPARE(watcher.seen[1].icon, QMessageBox::Warning);
    QCOMPARE(StatusOf(form), QString("No logo file open."));
    QVERIFY(form.ProgressBar->isHidden());
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!phone.StopAndLog().contains("AT"));
}

void OpenLogoTest::cancelledOrMissingFileChangesNothing() {
    TForm1& form = Form();
    OpenWith(greys);
    const WindowState before(form);
    BoxWatcher watcher(&form);
    OpenWith(std::nullopt);
    QVERIFY(WindowState(form) == before);
    // The dialog takes only a file that is there; a path from outside may
    // name none.
    form.OpenOrImport(dir.filePath("no such file.bmp"));
    QVERIFY(WindowState(form) == before);
    form.OpenOrImport(dir.path());  // a folder is no file
    QVERIFY(WindowState(form) == before);
    QVERIFY(watcher.seen.empty());
    // The logo opened first is still the one Send uploads.
    QVERIFY(SentLogo() == FileCodes(greys));
}

void OpenLogoTest::undecodableFileGoesToTheExceptionDisplay() {
    QString decoderMessage;
    try {
        (void)LoadBmpFile(broken.toStdString());
    } catch (const BmpError& error) {
        decoderMessage = QString::fromLocal8Bit(error.what());
    }
    QVERIFY(!decoderMessage.isEmpty());

    TForm1& form = Form();
    OpenWith(foreign);
    const WindowState before(form);
    BoxWatcher watcher(&form);
    {
        const FileDialogAnswer answer(broken);
        // A real click: the error leaves the handler and the application shows it.
        QTest::mouseClick(form.BrowseBtn, Qt::LeftButton);
        QCOMPARE(answer.seen.size(), std::size_t{1});
    }
    QCOMPARE(watcher.seen.size(), size_t(1));
    QCOMPARE(watcher.seen[0].title, QString("Zedovude"));
    QCOMPARE(watcher.seen[0].text, decoderMessage);
    QCOMPARE(watcher.seen[0].icon, QMessageBox::Critical);
    QVERIFY(WindowState(form) == before);
    QVERIFY(SentLogo() == FileCodes(foreign));

    // The program goes on: the next command works.
    OpenWith(greys);
    QCOMPARE(form.LogoName->text(), QString("greys.bmp"));
}

void OpenLogoTest::secondOpenReplacesTheFirst() {
    TForm1& form = Form();
    OpenWith(foreign);
    OpenWith(greysVariant);
    QCOMPARE(form.LogoName->text(), QString("variant.bmp"));

    // The phone gets exactly the second logo, nothing of the first.
    QVERIFY(FileCodes(greysVariant) != FileCodes(foreign));
    QVERIFY(SentLogo() == FileCodes(greysVariant));
}

// A file named on the command line or dropped: a BMP goes the Open way with
// the same boxes; another picture opens the Import window.
void OpenLogoTest::fileFromOutsideOpensOrImports() {
    TForm1& form = Form();
    BoxWatcher watcher(&form);
    QString otherModal;
    watcher.onOtherModal = [&](QWidget* modal) {
        otherModal = modal->metaObject()->className();
        static_cast<QDialog*>(modal)->reject();
    };
    form.OpenOrImport(greys);
    QCOMPARE(form.LogoName->text(), QString("greys.bmp"));
    QVERIFY(watcher.seen.empty());

    form.OpenOrImport(broken);
    QCOMPARE(watcher.seen.size(), size_t(1));
    QCOMPARE(watcher.seen[0].title, QString("Zedovude"));

    const QString wide = dir.filePath("wide.bmp");
    QVERIFY(MakeBmp(wide, 101, 58, 4));
    form.OpenOrImport(wide);
    QCOMPARE(watcher.seen.size(), size_t(2));
    QCOMPARE(watcher.seen[1].text, QString("Invalid logo file."));

    const QString png = dir.filePath("picture.png");
    QVERIFY(QProcess::execute("convert", {"-size", "60x40", "xc:gray", png}) == 0);
    form.OpenOrImport(png);
    QCOMPARE(otherModal, QString("TImportDialog"));
    QCOMPARE(watcher.seen.size(), size_t(2));
}

void OpenLogoTest::refusedPictureSaysWhyInPlainSight_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    const QByteArray sheet = QFile::encodeName(dir.filePath("sheet.css"));
    QTest::newRow("style sheet") << "sheet.svg"
                                 << "<?xml-stylesheet type=\"text/css\" href=\"" + sheet +
                                        "\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"58\"/>"
                                 << "refers to a style sheet";
    QTest::newRow("overflowing size") << "wide.svg"
                                      << QByteArray(
                                             R"(<svg xmlns="http://www.w3.org/2000/svg" width="2e9" height="1"/>)")
                                      << "declares a width of 2e+09 pixels";
}

// A picture that cannot be imported says why below the words "Cannot import
// the picture.", where the user reads it, not behind Show Details.
void OpenLogoTest::refusedPictureSaysWhyInPlainSight() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    TForm1& form = Form();
    BoxWatcher watcher(&form);
    form.OpenOrImport(path);
    QCOMPARE(watcher.seen.size(), size_t(1));
    QCOMPARE(watcher.seen[0].text, QString("Cannot import the picture."));
    QVERIFY2(watcher.seen[0].reason.contains(name), qPrintable(watcher.seen[0].reason));
    QVERIFY2(watcher.seen[0].reason.contains(says), qPrintable(watcher.seen[0].reason));
    QVERIFY(watcher.seen[0].details.isEmpty());
}

// The program's records of the logo opened last change with an accepted Open
// only: not with a logo from Import, a refused or cancelled Open, nor an
// edit.
void OpenLogoTest::onlyAnAcceptedOpenFillsTheRecords() {
    TForm1& form = Form();
    OpenWith(foreign);
    QVERIFY(RecordsHold(foreign));

    const QString wide = dir.filePath("records-wide.bmp");
    QVERIFY(MakeBmp(wide, 101, 58, 4));
    BoxWatcher watcher(&form);
    OpenWith(wide);
    QCOMPARE(watcher.seen.size(), size_t(1));
    QCOMPARE(watcher.seen[0].text, QString("Invalid logo file."));
    OpenWith(std::nullopt);
    QVERIFY(RecordsHold(foreign));

    OpenWith(greysVariant);
    QVERIFY(RecordsHold(greysVariant));
    // A logo from the Import window, used as the user uses it.
    const QString picture = dir.filePath("records.png");
    QVERIFY(QProcess::execute("convert", {"-size", "60x40", "xc:gray", picture}) == 0);
    LogoCodes imported{};
    watcher.onOtherModal = [&imported](QWidget* modal) {
        if (auto* import = qobject_cast<TImportDialog*>(modal); import && !import->property("pressed").toBool()) {
            import->setProperty("pressed", true);
            imported = import->Codes();
            QTimer::singleShot(0, import, [import] { Named<QPushButton>(*import, "use").click(); });
        }
    };
    form.OpenOrImport(picture);
    QCOMPARE(form.LogoName->text(), QString("records.bmp"));
    TLogoDocumentModel& document = DocumentOf(form);
    QVERIFY(document.Codes() == imported);
    QVERIFY(document.Edit(FileCodes(greys)) == DocumentRefusal::None);
    QVERIFY(document.Codes() == FileCodes(greys));
    QVERIFY(RecordsHold(greysVariant));
    QCOMPARE(watcher.seen.size(), size_t(1));
}

void OpenLogoTest::openWhileAnotherWindowSendsKeepsTheLogo_data() {
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("duringTheQuestion");  // else already when Open begins
    QTest::newRow("a valid logo, sent already") << true << false;
    QTest::newRow("a refused file, sent already") << false << false;
    QTest::newRow("a valid logo, sent from the question on") << true << true;
    QTest::newRow("a refused file, sent from the question on") << false << true;
}

// A transfer of another window's (this one's commands wait for its own) that
// holds the logo when Open would take it, or takes it while Open asks about
// unsaved changes, leaves the logo as it is and the records too; the window
// says why nothing opened.
void OpenLogoTest::openWhileAnotherWindowSendsKeepsTheLogo() {
    QFETCH(bool, valid);
    QFETCH(bool, duringTheQuestion);
    const QString wide = dir.filePath("question-wide.bmp");
    QVERIFY(MakeBmp(wide, 101, 58, 4));
    TForm1& form = Form();
    OpenWith(foreign);
    TLogoDocumentModel& document = DocumentOf(form);
    LogoCodes drawn = FileCodes(foreign);
    drawn[0] = 3 - drawn[0];
    QVERIFY(document.Edit(drawn) == DocumentRefusal::None);
    const QImage shown = form.LogoBMP->grab().toImage();
    BoxWatcher watcher(&form);
    watcher.whileBoxIsUp = [&](QMessageBox& box) {
        QVERIFY(document.BeginTransfer().has_value());
        box.button(QMessageBox::Discard)->click();
    };
    if (!duringTheQuestion)
        QVERIFY(document.BeginTransfer().has_value());
    form.OpenOrImport(valid ? greys : wide);
    // The question only when nothing held the logo yet, and no box after it.
    QCOMPARE(watcher.seen.size(), size_t(duringTheQuestion ? 1 : 0));
    QCOMPARE(StatusOf(form), QString("Not while the logo is being sent to the phone."));
    QVERIFY(document.Codes() == drawn);
    QVERIFY(!form.LogoBMP->isHidden());
    QCOMPARE(form.LogoBMP->grab().toImage(), shown);
    QCOMPARE(form.LogoName->text(), QString("foreign colours.bmp"));
    QVERIFY(RecordsHold(foreign));
    document.EndTransfer();
}

ZEDOVUDE_TEST_MAIN(OpenLogoTest)
#include "test_open_logo.moc"
