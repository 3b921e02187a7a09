// Where the editor opens under a real window manager (openbox on a large
// Xvfb screen): with its frame centred on the main window's, wherever that
// stands, never in the screen's corner; kept on the screen near its edge.
#include "tests/app/app_test_support.hpp"

#include "app/editor/edit_window.hpp"

#include <QScreen>
#include <QTest>

#include <algorithm>

namespace {

// Where a frame of this size stands centred on the rectangle, each half an
// integer division, moved inside the area where it would stick out.
QPoint CentredInside(const QRect& area, const QRect& on, const QSize& frame) {
    const QPoint centred(on.x() + on.width() / 2 - frame.width() / 2, on.y() + on.height() / 2 - frame.height() / 2);
    return {std::clamp(centred.x(), area.left(), area.right() + 1 - frame.width()),
            std::clamp(centred.y(), area.top(), area.bottom() + 1 - frame.height())};
}

bool Framed(const QWidget& window) {
    return window.frameGeometry().size() != window.geometry().size();
}

}  // namespace

class EditorPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        windows = std::make_unique<TestWindows>();
        QVERIFY(QTest::qWaitForWindowExposed(windows->form.get()));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(*windows->form), 10000);
        // The main window's own placement has settled before it is moved.
        QTRY_VERIFY_WITH_TIMEOUT(
            windows->form->findChild<QTimer*>("placeByFrame", Qt::FindDirectChildrenOnly) == nullptr, 10000);
    }
    void cleanup() { windows.reset(); }

    void opensCentredOnTheMainWindow_data();
    void opensCentredOnTheMainWindow();

private:
    std::unique_ptr<TestWindows> windows;
};

void EditorPlacementTest::opensCentredOnTheMainWindow_data() {
    QTest::addColumn<bool>("moved");  // else where the program put it: centred
    QTest::addColumn<QPoint>("mainAt");
    QTest::newRow("main window centred on the screen") << false << QPoint();
    QTest::newRow("main window moved right and down") << true << QPoint(2400, 1300);
    QTest::newRow("main window at the top-left corner") << true << QPoint(0, 0);
}

void EditorPlacementTest::opensCentredOnTheMainWindow() {
    QFETCH(bool, moved);
    QFETCH(QPoint, mainAt);
    TForm1& form = *windows->form;
    const QRect area = form.screen()->availableGeometry();
    QVERIFY2(area.width() >= 3000, "the test wants a large screen");
    if (moved) {
        form.move(mainAt);
        QTRY_COMPARE_WITH_TIMEOUT(form.frameGeometry().topLeft(), mainAt, 10000);
    }
    const QRect main = form.frameGeometry();
    form.mniEditClick();
    auto* editor = form.findChild<TEditWindow*>();
    QVERIFY(editor);
    QTRY_VERIFY_WITH_TIMEOUT(Framed(*editor), 10000);
    const auto expected = [&] { return CentredInside(area, main, editor->frameGeometry().size()); };
    QTRY_COMPARE_WITH_TIMEOUT(editor->frameGeometry().topLeft(), expected(), 10000);
    QVERIFY(area.contains(editor->frameGeometry()));
    editor->close();
}

ZEDOVUDE_TEST_MAIN(EditorPlacementTest)
#include "test_editor_placement.moc"
