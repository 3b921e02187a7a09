// The windows under a real window manager (openbox on Xvfb, started by
// tests/support/run-with-wm): the main window and the About window are
// placed by their frames, the decoration included, at the first show and at
// every later one.
#include "tests/app/app_test_support.hpp"

#include "forms/about.hpp"

#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Where a frame of this size stands centred on the area; each half an
// integer division, as the window rules say.
QPoint Centred(const QRect& area, const QSize& frame) {
    return {area.x() + area.width() / 2 - frame.width() / 2, area.y() + area.height() / 2 - frame.height() / 2};
}

bool Framed(const QWidget& window) {
    return window.frameGeometry().size() != window.geometry().size();
}

}  // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        windows = std::make_unique<TestWindows>();
        QVERIFY(QTest::qWaitForWindowExposed(windows->form.get()));
    }
    void cleanup() { windows.reset(); }

    void mainWindowFrameIsCentredOnTheScreen();
    void aboutFrameIsCentredOnTheMainWindowAtEveryShow();

private:
    // Opens About and returns its frame once the window manager has framed
    // and placed it; then closes it.
    QRect AboutFrameWhenShown() {
        QRect seen;
        QTimer::singleShot(0, [&seen, this] {
            TAboutBox& about = *windows->about;
            const QRect main = windows->form->frameGeometry();
            const bool placed = QTest::qWaitFor(
                [&] {
                    return Framed(about) &&
                           about.frameGeometry().topLeft() == Centred(main, about.frameGeometry().size());
                },
                10000);
            Q_UNUSED(placed);  // the caller compares what was seen
            seen = about.frameGeometry();
            about.reject();
        });
        windows->form->mniAboutClick();
        return seen;
    }

    std::unique_ptr<TestWindows> windows;
};

void WindowManagerTest::mainWindowFrameIsCentredOnTheScreen() {
    TForm1& form = *windows->form;
    QTRY_VERIFY_WITH_TIMEOUT(Framed(form), 10000);  // the window manager is there
    const QRect area = form.screen()->availableGeometry();
    QTRY_COMPARE_WITH_TIMEOUT(form.frameGeometry().topLeft(), Centred(area, form.frameGeometry().size()), 10000);
}

void WindowManagerTest::aboutFrameIsCentredOnTheMainWindowAtEveryShow() {
    TForm1& form = *windows->form;
    QTRY_VERIFY_WITH_TIMEOUT(Framed(form), 10000);
    for (const QPoint mainAt : {QPoint(), QPoint(), QPoint(40, 30)}) {
        if (!mainAt.isNull()) {
            form.move(mainAt);
            QTRY_COMPARE_WITH_TIMEOUT(form.frameGeometry().topLeft(), mainAt, 10000);
        }
        const QRect main = form.frameGeometry();
        const QRect about = AboutFrameWhenShown();
        QVERIFY(about.size() != windows->about->size());
        QCOMPARE(about.topLeft(), Centred(main, about.size()));
    }
}

ZEDOVUDE_TEST_MAIN(WindowManagerTest)
#include "test_window_manager.moc"
