// Every window on a small screen under a real window manager: run by
// tests/support/run-with-wm on a 1366 x 768 screen at a display scale of
// 1.25 (1093 x 614 logical pixels). Each window's frame, decoration
// included, lies within the screen's available area, wherever the main
// window stands and whatever size or place was remembered, and no window is
// smaller than its layout needs.
#include "tests/app/app_test_support.hpp"

#include "app/editor/edit_window.hpp"
#include "app/import/import_dialog.hpp"

#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTest>

namespace {

// The frame as the user sees it; the client area alone where the toolkit
// reads no sound frame (empty, as it may for a moment while a window
// manager takes the window in).
QRect Outer(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return frame.contains(window.geometry()) ? frame : window.geometry();
}

bool Framed(const QWidget& window) {
    return Outer(window).size() != window.geometry().size();
}

QRect Available(const QWidget& window) {
    return window.screen()->availableGeometry();
}

QString Describe(const QWidget& window) {
    QString text;
    QDebug(&text) << window.metaObject()->className() << "shown" << window.isVisible() << "active"
                  << window.isActiveWindow() << "frame" << window.frameGeometry() << "size" << window.size() << "needs"
                  << window.minimumSizeHint() << "on" << Available(window);
    return text;
}

// Inside the available area, frame and all, and at least as large as its
// layout needs; the window manager and the program may take a while to
// agree. A window manager slowed down by a busy machine may frame a window
// late (or, rarely, not at all): the frame is waited for, not required.
void CheckFits(const QWidget& window) {
    (void)QTest::qWaitFor([&] { return Framed(window); }, 5000);
    const bool inside = QTest::qWaitFor([&] { return Available(window).contains(Outer(window)); }, 5000);
    QVERIFY2(inside, qPrintable(Describe(window)));
    // Still there once the placement has settled.
    QTest::qWait(200);
    QVERIFY2(Available(window).contains(Outer(window)), qPrintable(Describe(window)));
    const QSize needs = window.minimumSizeHint().expandedTo(window.minimumSize());
    QVERIFY2(window.width() >= needs.width() && window.height() >= needs.height(), qPrintable(Describe(window)));
}

}  // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QSettings().clear();
        windows = std::make_unique<TestWindows>();
        QVERIFY(QTest::qWaitForWindowExposed(windows->form.get()));
    }
    void cleanup() {
        if (TEditWindow* editor = Editor()) {
            editor->setWindowModified(false);
            editor->close();
        }
        windows.reset();
    }

    void theScreenIsTheSmallOne();
    void mainWindowFits();
    void editorFitsWithItsCanvasInSight();
    void rememberedEditorPlaceIsBroughtOnScreen_data();
    void rememberedEditorPlaceIsBroughtOnScreen();
    void guidelinesAndAboutStayOnScreenBesideTheMainWindow_data();
    void guidelinesAndAboutStayOnScreenBesideTheMainWindow();
    void importFits();

private:
    TEditWindow* Editor() const {
        return windows ? windows->form->findChild<TEditWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }

    std::unique_ptr<TestWindows> windows;
};

void SmallScreenTest::theScreenIsTheSmallOne() {
    // The other cases prove nothing on a larger screen.
    const QRect screen = windows->form->screen()->geometry();
    QVERIFY2(screen.width() <= 1100 && screen.height() <= 620, qPrintable(Describe(*windows->form)));
}

void SmallScreenTest::mainWindowFits() {
    CheckFits(*windows->form);
}

void SmallScreenTest::editorFitsWithItsCanvasInSight() {
    Named(*windows->form, "mniEdit").trigger();
    TEditWindow* editor = Editor();
    QVERIFY(editor != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    CheckFits(*editor);
    // The canvas shows, at a whole number of screen pixels per logo pixel,
    // in a viewport of a useful size.
    const TCanvasView& canvas = Named<TCanvasView>(*editor, "canvas");
    QVERIFY(!canvas.visibleRegion().isEmpty());
    const auto* scroll = qobject_cast<const QScrollArea*>(canvas.parentWidget()->parentWidget());
    QVERIFY(scroll != nullptr);
    QVERIFY2(scroll->viewport()->width() >= 200 && scroll->viewport()->height() >= 116, qPrintable(Describe(*editor)));
}

void SmallScreenTest::rememberedEditorPlaceIsBroughtOnScreen_data() {
    QTest::addColumn<QRect>("frame");
    // As saved on a larger screen: past the right and bottom edges, too
    // large for this one, and reaching over the top-left corner.
    QTest::newRow("past the bottom right") << QRect(700, 400, 900, 500);
    QTest::newRow("larger than the screen") << QRect(0, 0, 1800, 1000);
    QTest::newRow("over the top left") << QRect(-60, -40, 700, 500);
}

void SmallScreenTest::rememberedEditorPlaceIsBroughtOnScreen() {
    QFETCH(QRect, frame);
    QSettings settings;
    settings.setValue("windows/editor/frame", frame);
    settings.setValue("windows/editor/size", frame.size() - QSize(2, 24));
    settings.sync();
    Named(*windows->form, "mniEdit").trigger();
    TEditWindow* editor = Editor();
    QVERIFY(editor != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    CheckFits(*editor);
}

void SmallScreenTest::guidelinesAndAboutStayOnScreenBesideTheMainWindow_data() {
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("bottom");
    QTest::newRow("top left") << false << false;
    QTest::newRow("top right") << true << false;
    QTest::newRow("bottom right") << true << true;
    QTest::newRow("bottom left") << false << true;
}

void SmallScreenTest::guidelinesAndAboutStayOnScreenBesideTheMainWindow() {
    QFETCH(bool, right);
    QFETCH(bool, bottom);
    TForm1& form = *windows->form;
    (void)QTest::qWaitFor([&] { return Framed(form); }, 5000);
    const QRect area = Available(form);
    const QSize outer = Outer(form).size();
    const QPoint corner(right ? area.right() + 1 - outer.width() : area.left(),
                        bottom ? area.bottom() + 1 - outer.height() : area.top());
    form.move(corner);
    QTRY_COMPARE_WITH_TIMEOUT(Outer(form).topLeft(), corner, 5000);

    form.mniGuidelinesClick();
    CheckFits(*windows->guidelines);
    windows->guidelines->close();

    // About runs modally: it is looked at from inside and always closed.
    bool aboutFits = false;
    QTimer::singleShot(0, [this, &aboutFits] {
        CheckFits(*windows->about);
        aboutFits = !QTest::currentTestFailed();
        windows->about->reject();
    });
    form.mniAboutClick();
    QVERIFY(aboutFits);
}

void SmallScreenTest::importFits() {
    const QTemporaryDir dir;
    const QString picture = dir.filePath("wide.bmp");
    QVERIFY(MakeBmp(picture, 1600, 900, 24, {"-fill", "black", "-draw", "circle 800,450 800,100"}));
    QString error;
    const auto dialog = TImportDialog::ForPicture(picture, error, windows->form.get());
    QVERIFY2(dialog, qPrintable(error));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    CheckFits(*dialog);
}

ZEDOVUDE_TEST_MAIN(SmallScreenTest)
#include "test_small_screen.moc"
