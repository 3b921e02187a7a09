// The windows under a real window manager (openbox on Xvfb, started by
// tests/support/run-with-wm): the main window and the About window are
// placed by their frames, the decoration included, at the first show and at
// every later one; the guidelines window takes real key presses (xdotool),
// routed by the X server to the window that has the keyboard.
#include "tests/app/app_test_support.hpp"

#include "forms/about.hpp"
#include "forms/guideLines.hpp"

#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

// Where a frame of this size stands centred on the area; each half an
// integer division, as the window rules say.
QPoint Centred(const QRect& area, const QSize& frame) {
    return {area.x() + area.width() / 2 - frame.width() / 2, area.y() + area.height() / 2 - frame.height() / 2};
}

bool Framed(const QWidget& window) {
    return window.frameGeometry().size() != window.geometry().size();
}

// The window that has the keyboard as the X server sees it.
QString XActiveWindow() {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    xdotool.waitForFinished();
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
}

bool XActive(const QWidget& window) {
    return XActiveWindow() == QString::number(window.winId()) && window.isActiveWindow();
}

bool ActivateAndWait(const QWidget& window) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window.winId())});
    return QTest::qWaitFor([&] { return XActive(window); });
}

// Presses keys as the user does, on the window that has the keyboard.
bool PressKeys(const QString& keys) {
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}) == 0;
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
    void placeKeptOnAnotherScreenIsCentredAgain_data();
    void placeKeptOnAnotherScreenIsCentredAgain();
    void guidelinesTakeTheKeysAndLendTheMainWindowsKeys();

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

void WindowManagerTest::placeKeptOnAnotherScreenIsCentredAgain_data() {
    QTest::addColumn<bool>("sameScreen");
    QTest::newRow("kept on this screen") << true;
    QTest::newRow("kept on a 4K screen") << false;
}

// A place kept on this screen is where the window comes back; one kept on a
// screen of another size, even when it lies on this one (in its bottom
// right corner, where a 4K screen's centre would be), is no place to look:
// the window is centred again.
void WindowManagerTest::placeKeptOnAnotherScreenIsCentredAgain() {
    QFETCH(bool, sameScreen);
    TForm1& first = *windows->form;
    QTRY_VERIFY_WITH_TIMEOUT(Framed(first), 10000);
    const QRect screen = first.screen()->geometry();
    const QRect area = first.screen()->availableGeometry();
    const QSize outer = first.frameGeometry().size();
    const QSize client = first.size();
    const QPoint corner(area.right() + 1 - outer.width(), area.bottom() + 1 - outer.height());
    windows.reset();
    {
        QSettings settings;
        settings.setValue("windows/main/frame", QRect(corner, outer));
        settings.setValue("windows/main/size", client);
        settings.setValue("windows/main/screen", sameScreen ? screen : QRect(0, 0, 3840, 2160));
    }
    windows = std::make_unique<TestWindows>(TestWindows::KeepSettings);
    TForm1& form = *windows->form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY_WITH_TIMEOUT(Framed(form), 10000);
    if (sameScreen) {
        // Back in its corner, give or take the decoration's size (the
        // window manager may take the place for the client's).
        const QSize decoration = outer - client;
        const auto nearCorner = [&] {
            const QPoint off = form.frameGeometry().topLeft() - corner;
            return std::abs(off.x()) <= decoration.width() && std::abs(off.y()) <= decoration.height();
        };
        QVERIFY2(QTest::qWaitFor(nearCorner, 10000), qPrintable(QStringLiteral("%1,%2 for %3,%4")
                                                                    .arg(form.frameGeometry().x())
                                                                    .arg(form.frameGeometry().y())
                                                                    .arg(corner.x())
                                                                    .arg(corner.y())));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(form.frameGeometry().topLeft(), Centred(area, form.frameGeometry().size()), 10000);
    }
    // Closed there, it keeps this screen's geometry with its place.
    form.close();
    QCOMPARE(QSettings().value("windows/main/screen").toRect(), screen);
}

// F1 shows the guidelines with the keyboard in their text: the keys that
// read it scroll it, Escape and Ctrl+W close it, and the main window's keys
// (a menu's access key, Ctrl+O) work from it as from the main window.
void WindowManagerTest::guidelinesTakeTheKeysAndLendTheMainWindowsKeys() {
    TForm1& form = *windows->form;
    TQLGuidelines& guide = *windows->guidelines;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The window manager gives the main window the keyboard, as a click on
    // it would; F1 then gives it to the guidelines, as far as the X server
    // knows, not only the toolkit.
    const auto showByF1 = [&] {
        return ActivateAndWait(form) && PressKeys("F1") && QTest::qWaitFor([&] { return XActive(guide); });
    };
    QVERIFY(showByF1());
    auto& memo = *guide.findChild<QPlainTextEdit*>(QStringLiteral("mmoGuideText"));
    QTRY_COMPARE(QApplication::focusWidget(), &memo);
    QScrollBar& bar = *memo.verticalScrollBar();
    QVERIFY(PressKeys("Next"));
    QTRY_VERIFY(bar.value() > 0);
    QVERIFY(PressKeys("End"));
    QTRY_COMPARE(bar.value(), bar.maximum());
    QVERIFY(PressKeys("Up"));
    QTRY_VERIFY(bar.value() < bar.maximum());
    QVERIFY(PressKeys("Home"));
    QTRY_COMPARE(bar.value(), 0);

    for (const char* close : {"Escape", "ctrl+w"}) {
        QVERIFY(showByF1());
        QVERIFY(PressKeys(close));
        QTRY_VERIFY2(guide.isHidden(), close);
    }

    // Ctrl+O asks for a logo, as in the main window.
    QVERIFY(showByF1());
    const FileDialogAnswer cancel(std::nullopt);
    QVERIFY(PressKeys("ctrl+o"));
    QTRY_COMPARE(cancel.seen.size(), std::size_t{1});

    // Alt+H opens the main window's Help menu.
    QVERIFY(PressKeys("alt+h"));
    QTRY_COMPARE(QApplication::activePopupWidget(), form.mniHelp);
    QVERIFY(PressKeys("Escape"));
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

ZEDOVUDE_TEST_MAIN(WindowManagerTest)
#include "test_window_manager.moc"
