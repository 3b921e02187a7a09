// Nothing a user made is replaced without a question: every way a logo comes
// in (Open, Open Recent, a drop, a file handed over, Import's Use) asks
// before it replaces one with unsaved changes; Cancel keeps it as it was,
// Discard replaces it, Save writes it first. The main window names the logo
// with the desktop's mark while it is unsaved, and saves it.
#include "tests/app/app_test_support.hpp"

#include "app/import/import_dialog.hpp"
#include "app/document/logo_files.hpp"
#include "app/remembered.hpp"
#include "logo/bmp_reader.hpp"
#include "logo/logo_codes.hpp"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

LogoCodes Filled(std::uint8_t code) {
    LogoCodes codes;
    codes.fill(code);
    return codes;
}

enum class Way { Open, Recent, Drop, HandOver, Use };

}  // namespace

Q_DECLARE_METATYPE(Way)

class ReplaceAsksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() {
        windows = std::make_unique<TestWindows>();
        QVERIFY(QTest::qWaitForWindowActive(windows->form.get()));
    }
    void cleanup() { windows.reset(); }

    void everyWayInAsksFirst_data();
    void everyWayInAsksFirst();
    void aSavedLogoIsReplacedWithoutAQuestion();
    void theTitleMarksWhatIsNotSaved();

private:
    TForm1& Form() { return *windows->form; }
    // Starts the way in; the boxes are answered by whoever watches them.
    void Arrive(Way way);
    QString FileFor(Way way) const { return way == Way::Use ? picture : shop; }

    std::unique_ptr<TestWindows> windows;
    QTemporaryDir dir;
    QString shop;     // a logo file
    QString picture;  // a picture, made a logo in the Import window
};

void ReplaceAsksTest::initTestCase() {
    qRegisterMetaType<LogoCodes>();
    QVERIFY(dir.isValid());
    shop = dir.filePath("shop.bmp");
    QVERIFY(QFile::copy(kSampleLogo, shop));
    picture = dir.filePath("garden.png");
    QVERIFY(QProcess::execute("/usr/bin/convert", {"-size", "200x116", "gradient:black-white", picture}) == 0);
}

void ReplaceAsksTest::Arrive(Way way) {
    TForm1& form = Form();
    const QString file = FileFor(way);
    switch (way) {
    case Way::Open: form.mniOpen->trigger(); break;  // the dialog is answered by the test
    case Way::Recent: {
        remembered::AddRecentFile(file);
        QMenu& recent = Named<QMenu>(form, "mniRecent");
        emit recent.aboutToShow();
        const QList<QAction*> items = recent.actions();
        const auto item = std::find_if(items.begin(), items.end(), [](QAction* a) { return a->text() == "shop.bmp"; });
        QVERIFY(item != items.end());
        (*item)->trigger();
        break;
    }
    case Way::Drop: {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        // As a drag does: it enters the window first, then drops there.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        break;
    }
    case Way::HandOver: form.OpenGivenFile(file); break;
    case Way::Use: form.OpenOrImport(file); break;
    }
}

void ReplaceAsksTest::everyWayInAsksFirst_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    const std::pair<const char*, Way> ways[] = {{"open", Way::Open},
                                                {"recent", Way::Recent},
                                                {"drop", Way::Drop},
                                                {"hand-over", Way::HandOver},
                                                {"use", Way::Use}};
    for (const auto& [name, way] : ways) {
        QTest::addRow("%s, cancel", name) << way << QMessageBox::Cancel;
        QTest::addRow("%s, discard", name) << way << QMessageBox::Discard;
    }
    QTest::addRow("open, save") << Way::Open << QMessageBox::Save;
    QTest::addRow("use, save") << Way::Use << QMessageBox::Save;
}

void ReplaceAsksTest::everyWayInAsksFirst() {
    QFETCH(Way, way);
    QFETCH(QMessageBox::StandardButton, answer);
    TForm1& form = Form();
    TLogoDocumentModel& document = DocumentOf(form);
    QVERIFY(document.Import(Filled(2), "/pictures/cat.jpg") == DocumentRefusal::None);  // made here, never saved
    const QString kept = dir.filePath("cat.bmp");
    QFile::remove(kept);
    // The dialogs in their order: Open's (when it is the way in), then
    // Save's, which asks where.
    const FileDialogAnswer dialogs(way == Way::Open ? std::vector<std::optional<QString>>{shop, kept}
                                                    : std::vector<std::optional<QString>>{kept});

    int questions = 0;
    bool importStayedOpen = false;
    BoxWatcher watcher(&form);
    watcher.whileBoxIsUp = [&](QMessageBox& box) {
        ++questions;
        QVERIFY(box.text().contains("cat.bmp"));
        box.button(answer)->click();
    };
    // The Import window: Use once; after a Cancel it is still open, and is
    // closed by hand. Pressed from the event loop, not from inside the
    // watcher, whose timer must go on to answer the question.
    watcher.onOtherModal = [&](QWidget* modal) {
        auto* import = qobject_cast<TImportDialog*>(modal);
        if (import == nullptr || import->property("pressed").toBool())
            return;
        import->setProperty("pressed", true);
        QTimer::singleShot(0, import, [&, import] {
            if (questions == 0) {
                import->findChild<QPushButton*>("use")->click();
                import->setProperty("pressed", false);
            } else {
                importStayedOpen = import->isVisible();
                import->reject();
            }
        });
    };
    Arrive(way);
    QTRY_COMPARE_WITH_TIMEOUT(questions, 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
    QCoreApplication::processEvents();

    const QString arrived = way == Way::Use ? "garden.bmp" : "shop.bmp";
    if (answer == QMessageBox::Cancel) {
        QVERIFY(document.Codes() == Filled(2));
        QCOMPARE(document.Name(), QString("cat.bmp"));
        QVERIFY(document.Modified());
        QCOMPARE(importStayedOpen, way == Way::Use);
    } else {
        QCOMPARE(document.Name(), arrived);
        QCOMPARE(form.LogoName->text(), arrived);
    }
    // Save writes the logo before it goes.
    QCOMPARE(QFile::exists(kept), answer == QMessageBox::Save);
    if (answer == QMessageBox::Save)
        QVERIFY(CodesOf(LoadBmpFile(kept.toStdString())) == Filled(2));
    QCOMPARE(questions, 1);
    // Only Save asks for a file, and Open for one to open.
    const std::size_t asked = (answer == QMessageBox::Save ? 1 : 0) + (way == Way::Open ? 1 : 0);
    QCOMPARE(dialogs.seen.size(), asked);
}

void ReplaceAsksTest::aSavedLogoIsReplacedWithoutAQuestion() {
    TForm1& form = Form();
    OpenSampleLogo(form);
    // Drawn on and drawn back: what the file holds, so nothing to lose.
    TLogoDocumentModel& document = DocumentOf(form);
    const LogoCodes sample = document.Codes();
    QVERIFY(document.Edit(Filled(1)) == DocumentRefusal::None);
    QVERIFY(document.Modified());
    QVERIFY(document.Edit(sample) == DocumentRefusal::None);
    QVERIFY(!document.Modified());
    BoxWatcher watcher(&form);
    form.OpenGivenFile(shop);
    QCOMPARE(document.Name(), QString("shop.bmp"));
    QVERIFY(watcher.seen.empty());
}

void ReplaceAsksTest::theTitleMarksWhatIsNotSaved() {
    TForm1& form = Form();
    TLogoDocumentModel& document = DocumentOf(form);
    QAction& mniSave = Named(form, "mniSave");
    QAction& mniSaveAs = Named(form, "mniSaveAs");
    QCOMPARE(form.windowTitle(), QString("ZedoVude for Ulo!"));
    QVERIFY(!mniSave.isEnabled());  // nothing to save
    QVERIFY(document.Import(Filled(2), "/pictures/Garden.jpg") == DocumentRefusal::None);
    QCOMPARE(form.windowTitle(), QString("Garden.bmp[*] - ZedoVude for Ulo!"));
    QVERIFY(form.isWindowModified());
    QVERIFY(mniSave.isEnabled());

    // Save of a logo without a file asks for one, from the folder saved to
    // last, and adds the extension to a bare name.
    remembered::RememberFolderOf(remembered::Folder::SaveLogo, dir.filePath("x.bmp"));
    {
        const FileDialogAnswer answer(dir.filePath("garden-logo"));
        mniSave.trigger();
        QCOMPARE(answer.seen.size(), std::size_t{1});
        QCOMPARE(answer.seen[0].suggested, dir.filePath("Garden.bmp"));
    }
    const QString saved = dir.filePath("garden-logo.bmp");
    QVERIFY(CodesOf(LoadBmpFile(saved.toStdString())) == Filled(2));
    QCOMPARE(form.windowTitle(), QString("garden-logo.bmp[*] - ZedoVude for Ulo!"));
    QVERIFY(!form.isWindowModified());
    QCOMPARE(remembered::RecentFiles().value(0), saved);

    // Save writes its own file again, without a question.
    QVERIFY(document.Edit(Filled(3)) == DocumentRefusal::None);
    QVERIFY(form.isWindowModified());
    {
        const FileDialogAnswer answer(std::nullopt);
        mniSave.trigger();
        QVERIFY2(answer.seen.empty(), "Save asked for a file");
    }
    QVERIFY(CodesOf(LoadBmpFile(saved.toStdString())) == Filled(3));
    QVERIFY(!form.isWindowModified());
    // While it is being sent, neither Save changes the logo's file.
    PhoneSim phone({"--store-delay", "300"});
    QVERIFY(phone.Started());
    form.SendLogo();
    QVERIFY(!mniSave.isEnabled());
    QVERIFY(!mniSaveAs.isEnabled());
    Named(form, "mniCancelUpload").trigger();
    WaitForTransfer(form);
    QVERIFY(mniSaveAs.isEnabled());
}

ZEDOVUDE_TEST_MAIN(ReplaceAsksTest)
#include "test_replace_asks.moc"
