// One logo for every window: Send uploads a snapshot and the logo holds
// still meanwhile; Escape cancels from wherever the focus is; closing asks
// once for unsaved changes and ends the whole program; a second copy hands
// its file to the running one; the folders, the recent files and the
// window's place are remembered.
#include "tests/app/app_test_support.hpp"

#include "app/start/instance_channel.hpp"
#include "app/start/instance_guard.hpp"
#include "app/remembered.hpp"
#include "app/editor/edit_window.hpp"
#include "app/open/open_picture_dialog.hpp"
#include "logo/bmp_reader.hpp"
#include "logo/logo_codes.hpp"

#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

LogoCodes Filled(std::uint8_t code) {
    LogoCodes codes;
    codes.fill(code);
    return codes;
}

}  // namespace

class DocumentWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        windows = std::make_unique<TestWindows>();
        QVERIFY(QTest::qWaitForWindowActive(windows->form.get()));
    }
    void cleanup() { windows.reset(); }

    void sendUploadsTheLogoAsItWasWhenSendWasPressed();
    void editorDrawsSavesAndSendsTheOneLogo();
    void escapeCancelsWhereverTheFocusIs_data();
    void escapeCancelsWhereverTheFocusIs();
    void closingAsksOnceAndEndsEveryWindow();
    void secondCopyHandsItsFileToTheRunningOne();
    void openedFilesAndFoldersAreRemembered();

private:
    TForm1& Form() { return *windows->form; }
    void OpenSample() { OpenSampleLogo(Form()); }

    std::unique_ptr<TestWindows> windows;
};

void DocumentWindowsTest::sendUploadsTheLogoAsItWasWhenSendWasPressed() {
    QTemporaryDir dir;
    const QString received = dir.filePath("received.bmp");
    PhoneSim phone({"--save", received, "--store-delay", "300"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    OpenSample();
    TLogoDocumentModel& document = DocumentOf(form);
    const LogoCodes sample = document.Codes();
    QAction& mniCancelUpload = Named(form, "mniCancelUpload");
    form.SendLogo();
    QVERIFY(mniCancelUpload.isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(StatusOf(form) == "Saving to phone.", 20000);
    // A logo handed over meanwhile (Import's Use, the editor) is refused.
    QVERIFY(document.Import(Filled(3), "black.png") == DocumentRefusal::Locked);
    QCOMPARE(form.LogoName->text(), QString("sample-logo.bmp"));
    QVERIFY(!form.mniOpen->isEnabled());
    QVERIFY(!form.UploadBtn->toolTip().isEmpty());  // says why
    WaitForTransfer(form);
    QCOMPARE(StatusOf(form), QString("Ready."));
    QVERIFY(!mniCancelUpload.isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(received).size() > 0, 5000);
    QVERIFY(CodesOf(LoadBmpFile(received.toStdString())) == sample);
    // What the window shows is what the phone received.
    QVERIFY(CodesOf(form.LogoBMP->Picture()) == sample);
    QCOMPARE(form.LogoName->text(), QString("sample-logo.bmp"));
    // Afterwards changes are taken again.
    QVERIFY(document.Import(Filled(3), "black.png") == DocumentRefusal::None);
    QCOMPARE(form.LogoName->text(), QString("black.bmp"));
}

void DocumentWindowsTest::editorDrawsSavesAndSendsTheOneLogo() {
    QTemporaryDir dir;
    const QString shop = dir.filePath("shop.bmp");
    const QString received = dir.filePath("received.bmp");
    QVERIFY(QFile::copy(kSampleLogo, shop));
    QFile::setPermissions(shop, QFile::ReadOwner | QFile::WriteOwner);
    PhoneSim phone({"--save", received, "--store-delay", "200"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    TLogoDocumentModel& document = DocumentOf(form);
    form.OpenOrImport(shop);
    Named(form, "mniEdit").trigger();
    auto* editor = form.findChild<TEditWindow*>();
    QVERIFY(editor != nullptr);
    TCanvasView& canvas = Named<TCanvasView>(*editor, "canvas");

    // Draw with the keyboard: clear, then a black dot at the cursor.
    Named(*editor, "clear").trigger();
    canvas.setFocus();
    QTest::keyClick(&canvas, Qt::Key_Right);
    QTest::keyClick(&canvas, Qt::Key_Space);
    const LogoCodes drawn = CanvasCodes(canvas);
    QVERIFY(std::count(drawn.begin(), drawn.end(), 3) == 1);
    // The main window's phone shows it at once, as not yet saved.
    QVERIFY(CodesOf(form.LogoBMP->Picture()) == drawn);
    QVERIFY(document.Modified());

    // Save writes the document's own file, without asking where.
    const FileDialogAnswer answer(std::nullopt);
    Named(*editor, "save").trigger();  // Ctrl+S in the editor
    QVERIFY(answer.seen.empty());
    QVERIFY(!document.Modified());
    QVERIFY(CodesOf(LoadBmpFile(shop.toStdString())) == drawn);
    QCOMPARE(form.LogoName->text(), QString("shop.bmp"));

    // While it is sent nothing can be drawn; the phone gets the drawing.
    form.SendLogo();
    QVERIFY(!canvas.isEnabled());
    QVERIFY(!Named(*editor, "clear").isEnabled());
    WaitForTransfer(form);
    QVERIFY(canvas.isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(received).size() > 0, 5000);
    QVERIFY(CodesOf(LoadBmpFile(received.toStdString())) == drawn);

    // A file opened in the main window meanwhile is what the editor shows.
    form.OpenOrImport(kSampleLogo);
    QVERIFY(CanvasCodes(canvas) == document.Codes());
}

void DocumentWindowsTest::escapeCancelsWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("menu bar after Alt+F, Escape, Escape") << "menu bar";
    QTest::newRow("guidelines window") << "guidelines";
    QTest::newRow("File > Cancel upload") << "menu item";
}

void DocumentWindowsTest::escapeCancelsWhereverTheFocusIs() {
    QFETCH(QString, where);
    PhoneSim phone({"--store-delay", "800"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    OpenSample();
    QWidget* target = &form;
    if (where == "menu bar") {
        QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &form, Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Escape);
        target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
    } else if (where == "guidelines") {
        form.HelpBtn->click();
        windows->guidelines->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(windows->guidelines.get()));
        target = windows->guidelines.get();
    }
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(TransferRunning(form));
    QTRY_VERIFY_WITH_TIMEOUT(StatusOf(form) == "Saving to phone.", 20000);
    if (where == "menu item")
        Named(form, "mniCancelUpload").trigger();
    else
        QTest::keyClick(target, Qt::Key_Escape);
    WaitForTransfer(form);
    QCOMPARE(StatusOf(form), QString("Cancelled."));
}

void DocumentWindowsTest::closingAsksOnceAndEndsEveryWindow() {
    TForm1& form = Form();
    TLogoDocumentModel& document = DocumentOf(form);
    QVERIFY(document.Import(Filled(2), "/pictures/cat.jpg") == DocumentRefusal::None);  // not saved anywhere yet
    QVERIFY(document.Modified());
    Named(form, "mniEdit").trigger();
    QCOMPARE(form.findChildren<TEditWindow*>().size(), qsizetype(1));
    QVERIFY2(form.findChild<TEditWindow*>()->windowTitle().startsWith("cat.bmp[*]"),
             qPrintable(form.findChild<TEditWindow*>()->windowTitle()));
    QVERIFY(form.findChild<TEditWindow*>()->isVisible());
    // A second Ctrl+E raises the same editor, never a second one.
    Named(form, "mniEdit").trigger();
    QCOMPARE(form.findChildren<TEditWindow*>().size(), qsizetype(1));

    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Discard}) {
        int questions = 0;
        BoxWatcher watcher(&form);
        watcher.whileBoxIsUp = [&](QMessageBox& box) {
            ++questions;
            QVERIFY(box.text().contains("cat.bmp"));
            box.button(answer)->click();
        };
        // The watcher answers the box itself; its own OK press finds none.
        const bool closed = form.close();
        QCOMPARE(questions, 1);
        QCOMPARE(closed, answer == QMessageBox::Discard);
        QCOMPARE(form.isVisible(), answer != QMessageBox::Discard);
    }
    // Nothing of the program stays behind.
    const auto anyShown = [] {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::any_of(all.begin(), all.end(), [](const QWidget* w) { return w->isVisible(); });
    };
    QTRY_VERIFY(!anyShown());
}

void DocumentWindowsTest::secondCopyHandsItsFileToTheRunningOne() {
    // This test is the running copy: it holds the guard in a private folder
    // of its own and listens where a second copy looks.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const InstanceGuard guard;
    QVERIFY(guard.Held());
    TInstanceServer server(InstanceSocketPath(kInstanceGuardName));
    QVERIFY(server.Listening());
    TForm1& form = Form();
    connect(&server, &TInstanceServer::FileGiven, &form, &TForm1::OpenGivenFile);

    QProcess second;
    second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    second.start(ZEDOVUDE_EXE, {kSampleLogo});
    // The second copy still ends quietly, with nothing on screen of its own.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(form.LogoName->text(), QString("sample-logo.bmp"), 5000);
    QCOMPARE(StatusOf(form), QString("Ready."));

    // During an upload the file waits, and the window says so.
    QTemporaryDir dir;
    const QString shop = dir.filePath("shop.bmp");
    QVERIFY(QFile::copy(kSampleLogo, shop));
    PhoneSim phone({"--store-delay", "300"});
    QVERIFY(phone.Started());
    form.SendLogo();
    QTRY_VERIFY_WITH_TIMEOUT(StatusOf(form) == "Saving to phone.", 20000);
    QProcess third;
    third.start(ZEDOVUDE_EXE, {shop});
    QTRY_VERIFY_WITH_TIMEOUT(third.state() == QProcess::NotRunning, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(StatusOf(form), QString("shop.bmp will open when the upload has ended."), 5000);
    QCOMPARE(form.LogoName->text(), QString("sample-logo.bmp"));
    WaitForTransfer(form);
    QCOMPARE(form.LogoName->text(), QString("shop.bmp"));
    qunsetenv("XDG_RUNTIME_DIR");
}

void DocumentWindowsTest::openedFilesAndFoldersAreRemembered() {
    QTemporaryDir dir;
    const QString copy = dir.filePath("shop.bmp");
    QVERIFY(QFile::copy(kSampleLogo, copy));
    TForm1& form = Form();
    form.OpenOrImport(kSampleLogo);
    form.OpenOrImport(copy);
    QCOMPARE(remembered::RecentFiles(), QStringList({copy, QFileInfo(kSampleLogo).absoluteFilePath()}));
    QVERIFY(QFile::remove(copy));
    QMenu& recent = Named<QMenu>(form, "mniRecent");
    emit recent.aboutToShow();
    const QList<QAction*> items = recent.actions();
    QCOMPARE(items[0]->text(), QString("shop.bmp"));
    QVERIFY(!items[0]->isEnabled());  // gone since: greyed
    QVERIFY(items[1]->isEnabled());

    // The Open dialog starts in the folder of the last file opened through it.
    remembered::RememberFolderOf(remembered::Folder::OpenLogo, dir.filePath("any.bmp"));
    {
        const FileDialogAnswer cancel(std::nullopt);
        form.BrowseBtn->click();
        QCOMPARE(cancel.seen.size(), std::size_t{1});
        QCOMPARE(cancel.seen[0].name, QString("OpenPictureDialog"));
        QCOMPARE(cancel.seen[0].folder, QDir(dir.path()).absolutePath());
    }

    // The editor opens again at the size and place it was left at.
    Named(form, "mniEdit").trigger();
    QPointer<TEditWindow> editor = form.findChild<TEditWindow*>();
    const QSize size = editor->size() + QSize(40, 30);
    editor->resize(size);
    editor->move(50, 60);
    const QPoint place = editor->frameGeometry().topLeft();
    editor->close();
    QTRY_VERIFY(editor.isNull());
    Named(form, "mniEdit").trigger();
    editor = form.findChild<TEditWindow*>();
    QCOMPARE(editor->size(), size);
    QCOMPARE(editor->frameGeometry().topLeft(), place);
}

ZEDOVUDE_TEST_MAIN(DocumentWindowsTest)
#include "test_document_windows.moc"
