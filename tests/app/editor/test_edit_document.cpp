// The editor as a view of the program's logo document, on a real window:
// only a change of the drawing reaches the document. Opened on nothing, the
// editor makes no logo while the user looks around (tools, greys, zoom,
// grid, the keyboard cursor, selections, a stroke in white on white) and
// closes without one; the first real stroke makes it. What the document
// takes from elsewhere (an Open, a refused Open, an Import) is shown, never
// handed back as an edit. Opened on a logo being sent, it draws nothing until
// the transfer ends.
#include "tests/app/app_test_support.hpp"

#include "app/editor/edit_window.hpp"
#include "app/document/logo_document_model.hpp"
#include "app/document/logo_files.hpp"
#include "tests/support/code_picture.hpp"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

LogoCodes Blank() {
    LogoCodes codes;
    codes.fill(0);
    return codes;
}

// Steps as the user takes them: a key sequence typed where the keyboard
// focus is, or "drag X Y X Y" with the
// left button ("right-drag" with the right one) on the canvas.
void Take(TEditWindow& window, const QStringList& steps) {
    for (const QString& step : steps) {
        const QStringList words = step.split(' ');
        if (words.front() != "drag" && words.front() != "right-drag") {
            QWidget* focus = QApplication::focusWidget();
            QTest::keySequence(focus ? focus : &window, QKeySequence(step));
            continue;
        }
        const Qt::MouseButton button = words.front() == "drag" ? Qt::LeftButton : Qt::RightButton;
        TCanvasView& canvas = Named<TCanvasView>(window, "canvas");
        const QPoint from = canvas.CentreOf({words[1].toInt(), words[2].toInt()});
        const QPoint to = canvas.CentreOf({words[3].toInt(), words[4].toInt()});
        QTest::mousePress(&canvas, button, {}, from);
        QTest::mouseMove(&canvas, to);
        QTest::mouseRelease(&canvas, button, {}, to);
    }
}

// Every way of looking around that changes no pixel (X twice: the right
// button's grey stays white).
// clang-format off
const QStringList kLookingAround{
    "L", "R", "E", "F", "I", "Escape", "P", "2", "4", "X", "X", "Ctrl++", "Ctrl+-", "G", "Right", "Down",
    "S", "drag 5 5 20 20", "drag 10 10 10 10", "Ctrl+A", "Ctrl+Shift+A", "Return", "P", "right-drag 0 0 30 0"};
// clang-format on

}  // namespace

class EditDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        model = std::make_unique<TLogoDocumentModel>();
        files = std::make_unique<TLogoFiles>(*model);
        window = std::make_unique<TEditWindow>(*model, *files);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        Named<TCanvasView>(*window, "canvas").setFocus();
    }
    void cleanup() {
        window.reset();
        files.reset();
        model.reset();
    }

    void lookingAroundMakesNoLogo_data();
    void lookingAroundMakesNoLogo();
    void firstStrokeMakesTheLogo();
    void whatTheDocumentTakesIsNoEdit_data();
    void whatTheDocumentTakesIsNoEdit();
    void openedDuringATransferWaitsForItsEnd();

private:
    std::unique_ptr<TLogoDocumentModel> model;
    std::unique_ptr<TLogoFiles> files;
    std::unique_ptr<TEditWindow> window;
};

void EditDocumentTest::lookingAroundMakesNoLogo_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("opened and closed") << QStringList{};
    QTest::newRow("tools") << QStringList{"L", "R", "E", "F", "T", "Escape", "S", "I", "P"};
    QTest::newRow("greys") << QStringList{"1", "3", "X", "4"};
    QTest::newRow("zoom and grid") << QStringList{"Ctrl++", "Ctrl++", "Ctrl+-", "G", "G"};
    QTest::newRow("keyboard cursor") << QStringList{"Right", "Right", "Down", "Shift+Down", "R", "Space", "Escape"};
    QTest::newRow("selecting") << QStringList{"S", "drag 5 5 20 20", "Ctrl+A", "Ctrl+Shift+A"};
    QTest::newRow("a selection picked up and put back")
        << QStringList{"S", "drag 5 5 20 20", "drag 10 10 10 10", "Return", "Escape"};
    QTest::newRow("white on white") << QStringList{"right-drag 0 0 30 0", "F", "right-drag 50 20 50 20"};
    QTest::newRow("all of it") << kLookingAround;
}

void EditDocumentTest::lookingAroundMakesNoLogo() {
    QFETCH(QStringList, steps);
    Take(*window, steps);
    QVERIFY(window->close());
    QVERIFY(!model->Loaded());
    QVERIFY(!model->Modified());
    QCOMPARE(int(model->Origin()), int(DocumentOrigin::None));
}

void EditDocumentTest::firstStrokeMakesTheLogo() {
    Take(*window, kLookingAround);
    QVERIFY(!model->Loaded());
    Take(*window, {"drag 0 0 3 0"});
    QVERIFY(model->Loaded());
    QCOMPARE(int(model->Origin()), int(DocumentOrigin::Edited));
    QVERIFY(SameCodes(model->Codes(), WithPicture(Blank(), 0, 0, {"####"})));
}

void EditDocumentTest::whatTheDocumentTakesIsNoEdit_data() {
    QTest::addColumn<QString>("taken");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("origin");
    QTest::newRow("an Open") << "open" << true << int(DocumentOrigin::Opened);
    QTest::newRow("a refused Open") << "refused" << false << int(DocumentOrigin::None);
    QTest::newRow("an Import") << "import" << true << int(DocumentOrigin::Imported);
}

void EditDocumentTest::whatTheDocumentTakesIsNoEdit() {
    QFETCH(QString, taken);
    QFETCH(bool, loaded);
    QFETCH(int, origin);
    // Something drawn first, so the editor holds a drawing of its own.
    Take(*window, {"drag 0 0 3 0"});
    const LogoCodes file = WithPicture(Blank(), 40, 20, {"+.+", ".#."});
    if (taken == "import") {
        model->Import(file, "photo.png");
    } else {
        model->Open(file, "/logos/shop.bmp");
        if (taken == "refused")
            model->Reject();
    }
    if (loaded)
        QVERIFY(SameCodes(CanvasCodes(Named<TCanvasView>(*window, "canvas")), file));
    QSignalSpy changes(model.get(), &TLogoDocumentModel::Changed);
    Take(*window, kLookingAround);
    QVERIFY(window->close());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(model->Loaded(), loaded);
    QCOMPARE(int(model->Origin()), origin);
}

void EditDocumentTest::openedDuringATransferWaitsForItsEnd() {
    const LogoCodes file = WithPicture(Blank(), 40, 20, {"+.+", ".#."});
    window.reset();
    model->Open(file, "/logos/shop.bmp");
    QVERIFY(model->BeginTransfer());
    window = std::make_unique<TEditWindow>(*model, *files);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    TCanvasView& canvas = Named<TCanvasView>(*window, "canvas");
    QAction& clear = Named(*window, "clear");
    QVERIFY(SameCodes(CanvasCodes(canvas), file));
    QVERIFY(!canvas.isEnabled());
    QVERIFY(!clear.isEnabled());
    clear.trigger();
    QVERIFY(SameCodes(model->Codes(), file));
    model->EndTransfer();
    QVERIFY(canvas.isEnabled());
    clear.trigger();
    QVERIFY(SameCodes(model->Codes(), Blank()));
    QCOMPARE(int(model->Origin()), int(DocumentOrigin::Edited));
}

ZEDOVUDE_TEST_MAIN(EditDocumentTest)

#include "test_edit_document.moc"
