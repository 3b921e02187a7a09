// The About window on a real event loop: its layout, the hidden credits as a
// state machine, the link's outcomes (with a stand-in opener and with stub
// xdg-open programs run for real), where it opens and how it closes.
#include "forms/about.hpp"
#include "widgets/artwork.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Mixed is an answer no table row expects, so a window that shows or hides just some of the credit
// labels fails the comparison instead of passing for either clean state.
enum class Credits { Hidden, Shown, Mixed };

// Test data for the credits table, turned into mouse events by Play. ReleaseOnSpot needs a
// PressOnSpot before it; the moves can follow in any order.
enum class Gesture {
    MoveOverSpot,
    PressOnSpot,
    ReleaseOnSpot,
    MoveOverPicture,
    MoveOverVersion,
    MoveOverTitle,
    MoveOverLink,
    MoveOverCopyrightLine,
    MoveOverOk,
    MoveOverBareWindow,
    MoveOutOfWindow,
};

// What a message box showed.
struct BoxSeen {
    // The values are copied out of the box while it is still up, because the checks run after it
    // has been answered.
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Runs `action` while a timer watches for a modal message box, notes what it
// shows and presses its OK button. Waits a little after the action so that
// a box raised later from the event loop is seen too.
std::optional<BoxSeen> RunAndAnswerBox(const std::function<void()>& action) {
    // Stays empty when no box appears, which is how a caller tells silence from an error box.
    std::optional<BoxSeen> seen;
    QTimer watcher;
    watcher.setInterval(10);
    // The timer has to run before the action starts: a modal box blocks inside action() in an
    // event loop of its own, and this tick, served by that loop, is what lets the action return.
    // Just the first box is noted and answered, and it must have an OK button.
    QObject::connect(&watcher, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen)
            return;
        seen = BoxSeen{box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->button(QMessageBox::Ok)->click();
    });
    watcher.start();
    action();
    QTest::qWait(200);
    return seen;
}

}  // namespace

// These sit outside the unnamed namespace because the macro specialises a Qt template and has to
// stand at global scope. With them the test tables can carry the enums in their columns.
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Credits)
Q_DECLARE_METATYPE(LinkOpenResult)

class AboutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TAboutBox> about;
    QStringList openedAddresses;
    LinkOpenResult nextResult = LinkOpenResult::Opened;

    // Finds a control by object name, as T or a class derived from it. A missing one ends the
    // whole run, since callers use the pointer unchecked and QVERIFY, which returns without a
    // value, can't be used here.
    template <typename T>
    T* Child(const char* name) const {
        T* const child = about->findChild<T*>(name);
        if (!child)
            qFatal("no control %s", name);
        return child;
    }

    // Counts the labels that are not hidden: 0 gives Hidden, 3 gives Shown, 1 or 2 gives Mixed.
    // isHidden() looks at the label's own flag, so the state can be read even while the window is
    // closed; isVisible() would be false for all three then.
    Credits CreditState() const {
        int shown = 0;
        for (const char* name : {"AuthorsLbl", "CreditLbl1", "CreditLbl2"})
            shown += !Child<QLabel>(name)->isHidden();
        return shown == 0 ? Credits::Hidden : shown == 3 ? Credits::Shown : Credits::Mixed;
    }

    // Qt drops a move to where the pointer already is, so successive
    // gestures alternate between two points of their control.
    mutable int step = 0;
    // Yields (1, 1), (0, 0), (1, 1) and so on. The counter lives as long as the test object and is
    // not reset between rows; only the change from one call to the next matters.
    QPoint Nudge() const {
        step = (step + 1) % 2;
        return QPoint(step, step);
    }

    void MoveOver(const char* name) const {
        QWidget* const widget = Child<QWidget>(name);
        QTest::mouseMove(widget, widget->rect().center() + Nudge());
    }

    void Play(Gesture gesture) const {
        QWidget* const spot = Child<QWidget>("Panel1");
        switch (gesture) {
        // The nudge serves as the position itself here: the spot is 2 by 2 pixels, so (0, 0) and
        // (1, 1) are both on it, while a larger step would miss it.
        case Gesture::MoveOverSpot: QTest::mouseMove(spot, Nudge()); break;
        case Gesture::PressOnSpot: QTest::mousePress(spot, Qt::LeftButton, {}, Nudge()); break;
        case Gesture::ReleaseOnSpot: QTest::mouseRelease(spot, Qt::LeftButton, {}, Nudge()); break;
        case Gesture::MoveOverPicture: MoveOver("bmpAboutLogo"); break;
        case Gesture::MoveOverVersion: MoveOver("lblVersion"); break;
        case Gesture::MoveOverTitle: MoveOver("lblTitle"); break;
        case Gesture::MoveOverLink: MoveOver("lblCopyright"); break;
        case Gesture::MoveOverCopyrightLine: MoveOver("lblURL"); break;
        case Gesture::MoveOverOk: MoveOver("btnOpen"); break;
        // Clear of the controls: the labels on the right end at x = 320, and the window is 345 by
        // 202, so (335, 195) and (336, 196) are both still inside it.
        case Gesture::MoveOverBareWindow: QTest::mouseMove(about.get(), QPoint(335, 195) + Nudge()); break;
        // Beyond the window's 345 by 202 in both directions.
        case Gesture::MoveOutOfWindow: QTest::mouseMove(about.get(), QPoint(400, 260) + Nudge()); break;
        }
    }

    // Uses show() because ShowCentredOn() returns only once the window has been closed, which
    // would leave a test no chance to play gestures. Waiting for activation makes sure that events
    // sent next reach a window that is really up.
    void ShowModelessly() {
        about->show();
        QVERIFY(QTest::qWaitForWindowActive(about.get()));
    }

private slots:
    void init() {
        openedAddresses.clear();
        about = std::make_unique<TAboutBox>(nullptr, [this](const QString& address, LinkReport report) {
            openedAddresses << address;
            report(nextResult);
        });
    }

    void cleanup() { about.reset(); }

    void controlsSitWhereTheyBelong() {
        QCOMPARE(about->windowTitle(), QString("ZedoVude for Ulo! - About"));
        QCOMPARE(about->size(), QSize(345, 202));
        // Equal limits mean that the user cannot resize the window.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QCOMPARE(about->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(about->font().pixelSize(), 11);

        const QColor white(0xFF, 0xFF, 0xFF);
        const QColor aqua(0x00, 0xFF, 0xFF);
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
        // The right-aligned labels share one right edge: 120 + 200 and 80 + 240 both come to 320.
        const struct {
            const char* name;
            QRect geometry;
            QString text;
            Qt::Alignment alignment;
            bool bold;
            bool underline;
            QColor colour;
        } labels[] = {
            {"lblTitle", {120, 32, 200, 13}, "ZedoVude for Ulo!", right, true, false, white},
            {"lblVersion", {120, 48, 200, 13}, "version " CONFIGURED_VERSION, right, false, false, white},
            {"lblURL", {80, 112, 240, 13}, "Copyright \u00A9 2026 Zedovude team", right, false, false, white},
            {"lblCopyright", {120, 80, 200, 13}, CONFIGURED_WEB_LINK, right, true, true, aqua},
            {"CreditLbl1", {8, 160, 137, 16}, "Zedovude team", left, false, false, white},
            {"CreditLbl2", {8, 176, 137, 16}, "Zedovude contributors", left, false, false, white},
            {"AuthorsLbl", {8, 140, 137, 16}, "Authors :", left, true, false, white},
        };
        for (const auto& expected : labels) {
            QLabel* const label = Child<QLabel>(expected.name);
            QCOMPARE(label->geometry(), expected.geometry);
            QCOMPARE(label->text(), expected.text);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->alignment(), expected.alignment);
            // Checked on each label, since one with its own bold or underlined font no longer
            // simply follows the window's font.
            QCOMPARE(label->font().pixelSize(), 11);
            QCOMPARE(label->font().bold(), expected.bold);
            QCOMPARE(label->font().underline(), expected.underline);
            QCOMPARE(label->palette().color(QPalette::WindowText), expected.colour);
        }
        // Wrapped in QString so that the characters are compared and not two pointers. Together
        // with the label row above, this ties the text shown and the address opened to the same
        // configured link.
        QCOMPARE(QString(WebLinkAddress), QString(CONFIGURED_WEB_LINK));
        QCOMPARE(Child<QLabel>("lblCopyright")->cursor().shape(), Qt::PointingHandCursor);

        QCOMPARE(Child<QLabel>("bmpAboutLogo")->geometry(), QRect(0, 8, 113, 137));
        auto* const ok = Child<QToolButton>("btnOpen");
        QCOMPARE(ok->geometry(), QRect(145, 160, 72, 29));
        QVERIFY(ok->text().isEmpty());
        QVERIFY(ok->autoRaise());
        QCOMPARE(ok->iconSize(), QSize(72, 23));

        QFrame* const spot = Child<QFrame>("Panel1");
        // Covers columns 85 and 86 and rows 60 and 61, well inside the picture's rectangle, which
        // spans 0 to 112 across and 8 to 144 down.
        QCOMPARE(spot->geometry(), QRect(85, 60, 2, 2));
        QCOMPARE(spot->palette().color(QPalette::Window), QColor(0xFF, 0x00, 0x00));
        QCOMPARE(spot->cursor().shape(), Qt::PointingHandCursor);
        // The spot lies above the picture, where the pointer finds it.
        ShowModelessly();
        // childAt() gives the topmost child at a point, so a spot stacked below the picture would
        // fail here. The two points are its opposite corners.
        QCOMPARE(about->childAt(85, 60), spot);
        QCOMPARE(about->childAt(86, 61), spot);
    }

    void artworkHasItsSizesAndTheCrossLiesUnderTheSpot() {
        const QImage picture(":/forms/about-logo.bmp");
        QCOMPARE(picture.size(), QSize(109, 134));
        QCOMPARE(picture.format(), QImage::Format_Indexed8);
        // The spot at (85, 60) in the window is (85, 52) in the picture; the
        // cross runs through it both ways.
        const QRgb red = qRgb(0xFF, 0x00, 0x00);
        // The first two points are the spot's corners. The others lie ten pixels away on each
        // side: 85 - 10 = 75, 86 + 10 = 96, 52 - 10 = 42 and 53 + 10 = 63. pixel() looks the index
        // up in the colour table, so real colours are compared.
        for (const QPoint point :
             {QPoint(85, 52), QPoint(86, 53), QPoint(75, 52), QPoint(96, 53), QPoint(85, 42), QPoint(86, 63)})
            QCOMPARE(picture.pixel(point), red);
        QCOMPARE(Child<TArtwork>("bmpAboutLogo")->DesignSize(), QSize(109, 134));

        const QImage glyph(":/forms/about-ok.bmp");
        QCOMPARE(glyph.size(), QSize(72, 23));
        QVERIFY(glyph.allGray());
        QCOMPARE(glyph.pixel(0, 0), qRgb(0, 0, 0));
        QVERIFY(glyph.colorCount() <= 16);
    }

    void hasNoBorderIcons() {
        const Qt::WindowFlags flags = about->windowFlags();
        // This hint turns off the default title bar decorations, leaving just those asked for by
        // name; without it the platform could add its usual buttons.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType icon :
             {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            QVERIFY(!flags.testFlag(icon));
    }

    // The rules the table spells out: a move or press on the spot shows the credits, a release
    // there or a move over the picture or the version hides them, and any other place leaves them
    // as they are.
    void creditsFollowTheGesture_data() {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<Credits>("before");
        QTest::addColumn<Credits>("after");
        const auto row = [](const char* name, Gesture gesture, Credits before, Credits after) {
            QTest::newRow(name) << gesture << before << after;
        };
        row("hidden, move over spot", Gesture::MoveOverSpot, Credits::Hidden, Credits::Shown);
        row("hidden, press on spot", Gesture::PressOnSpot, Credits::Hidden, Credits::Shown);
        row("shown, move over spot", Gesture::MoveOverSpot, Credits::Shown, Credits::Shown);
        row("shown, press on spot", Gesture::PressOnSpot, Credits::Shown, Credits::Shown);
        // The button can only be released on the spot after going down there.
        row("pressed, release on spot", Gesture::ReleaseOnSpot, Credits::Shown, Credits::Hidden);
        row("shown, move over picture", Gesture::MoveOverPicture, Credits::Shown, Credits::Hidden);
        row("shown, move over version", Gesture::MoveOverVersion, Credits::Shown, Credits::Hidden);
        row("hidden, move over picture", Gesture::MoveOverPicture, Credits::Hidden, Credits::Hidden);
        row("hidden, move over version", Gesture::MoveOverVersion, Credits::Hidden, Credits::Hidden);
        // Each of these gives two rows, one per starting state, with the same state expected
        // before and after.
        const struct {
            const char* name;
            Gesture gesture;
        } neutral[] = {
            {"title", Gesture::MoveOverTitle},
            {"link", Gesture::MoveOverLink},
            {"copyright line", Gesture::MoveOverCopyrightLine},
            {"Ok", Gesture::MoveOverOk},
            {"bare window", Gesture::MoveOverBareWindow},
            {"outside", Gesture::MoveOutOfWindow},
        };
        for (const auto& move : neutral)
            for (const Credits state : {Credits::Hidden, Credits::Shown})
                QTest::addRow("%s, move over %s", state == Credits::Shown ? "shown" : "hidden", move.name)
                    << move.gesture << state << state;
    }

    void creditsFollowTheGesture() {
        QFETCH(Gesture, gesture);
        QFETCH(Credits, before);
        QFETCH(Credits, after);
        ShowModelessly();
        QCOMPARE(CreditState(), Credits::Hidden);

        // Brings the window to the `before` state. The press already shows the credits, which is
        // why the release row starts from Shown. The Hidden case parks the pointer on the picture;
        // a following move over the picture still arrives because Nudge() picks the other point.
        if (gesture == Gesture::ReleaseOnSpot)
            Play(Gesture::PressOnSpot);
        else if (before == Credits::Shown)
            Play(Gesture::MoveOverSpot);
        else
            Play(Gesture::MoveOverPicture);
        // Checked before the gesture, so a broken setup is not mistaken for a wrong reaction.
        QCOMPARE(CreditState(), before);

        Play(gesture);
        QCOMPARE(CreditState(), after);
        // Lets go of the button so that it is not still held down when the next row begins.
        if (gesture == Gesture::PressOnSpot)
            Play(Gesture::ReleaseOnSpot);
    }

    // The pointer is still on the spot when the button is released, yet the credits go; it takes a
    // fresh move there to bring them back.
    void releaseHidesUntilTheNextMoveOverTheSpot() {
        ShowModelessly();
        Play(Gesture::PressOnSpot);
        Play(Gesture::ReleaseOnSpot);
        QCOMPARE(CreditState(), Credits::Hidden);
        Play(Gesture::MoveOverSpot);
        QCOMPARE(CreditState(), Credits::Shown);
    }

    // Ok merely hides the window, and showing the same object again must not reset the credits.
    // The state is read while closed and again once reopened, where isVisible() also proves that
    // the label is on screen.
    void creditsOutliveClosing() {
        ShowModelessly();
        Play(Gesture::MoveOverSpot);
        QTest::mouseClick(Child<QToolButton>("btnOpen"), Qt::LeftButton);
        QVERIFY(about->isHidden());
        QCOMPARE(CreditState(), Credits::Shown);
        ShowModelessly();
        QCOMPARE(CreditState(), Credits::Shown);
        QVERIFY(Child<QLabel>("AuthorsLbl")->isVisible());
    }

    // An empty message means that no box may appear.
    void linkClickReportsTheOutcome_data() {
        QTest::addColumn<LinkOpenResult>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("opened") << LinkOpenResult::Opened << QString();
        QTest::newRow("no viewer") << LinkOpenResult::NoViewer
                                   << "Sorry, there's no default viewer for this file type!";
        QTest::newRow("spawn failed") << LinkOpenResult::SpawnFailed
                                      << "An error occurred while spawning the viewer application!";
    }

    void linkClickReportsTheOutcome() {
        QFETCH(LinkOpenResult, result);
        QFETCH(QString, message);
        ShowModelessly();
        nextResult = result;
        QLabel* const link = Child<QLabel>("lblCopyright");
        const std::optional<BoxSeen> box =
            RunAndAnswerBox([link] { QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center()); });

        // One click gives exactly one opening, and the window stays up whatever the outcome.
        QCOMPARE(openedAddresses, QStringList{CONFIGURED_WEB_LINK});
        QVERIFY(about->isVisible());
        if (message.isEmpty()) {
            QVERIFY(!box);
            return;
        }
        QVERIFY(box);
        QCOMPARE(box->title, QString("Error"));
        QCOMPARE(box->text, message);
        QCOMPARE(box->icon, QMessageBox::Critical);
        QCOMPARE(box->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void onlyALeftClickOnTheLinkOpensIt() {
        ShowModelessly();
        QLabel* const link = Child<QLabel>("lblCopyright");
        QTest::mouseClick(link, Qt::RightButton, {}, link->rect().center());
        QTest::mouseMove(about.get(), QPoint(335, 195));
        QVERIFY(openedAddresses.isEmpty());
    }

    // The script becomes the last line of the stub. Only exit code 3 and a missing program count
    // as NoViewer; other failures, including death by a signal, which `kill -SEGV $$` makes the
    // shell send to itself, are SpawnFailed.
    void desktopHandlerOutcomes_data() {
        QTest::addColumn<QString>("script");  // empty: no xdg-open at all
        QTest::addColumn<LinkOpenResult>("result");
        QTest::newRow("exit 0") << "exit 0" << LinkOpenResult::Opened;
        QTest::newRow("exit 3, no method") << "exit 3" << LinkOpenResult::NoViewer;
        QTest::newRow("exit 4, action failed") << "exit 4" << LinkOpenResult::SpawnFailed;
        QTest::newRow("exit 1, syntax") << "exit 1" << LinkOpenResult::SpawnFailed;
        QTest::newRow("crash") << "kill -SEGV $$" << LinkOpenResult::SpawnFailed;
        QTest::newRow("missing") << QString() << LinkOpenResult::NoViewer;
    }

    void desktopHandlerOutcomes() {
        QFETCH(QString, script);
        QFETCH(LinkOpenResult, result);
        // Becomes the whole PATH during the call, so an xdg-open installed on the machine can't be
        // found. The directory and its files are removed when the test ends.
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString argsFile = bin.filePath("args");
        if (!script.isEmpty()) {
            QFile stub(bin.filePath("xdg-open"));
            QVERIFY(stub.open(QIODevice::WriteOnly));
            // The two-argument arg() fills %1 and %2 in one pass and leaves printf's %s alone. The
            // stub writes its argument count and first argument, then runs the script. With PATH
            // cut down it has to live on shell built-ins, and its interpreter is named by full
            // path.
            stub.write(QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\n%2\n").arg(argsFile, script).toUtf8());
            // Closing writes out the buffer and lets the file be run; Linux refuses to execute a
            // file that is still open for writing.
            stub.close();
            QVERIFY(stub.setPermissions(stub.permissions() | QFile::ExeOwner));
        }
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        // Characters a shell would act on must reach the handler untouched.
        const QString address = "https://x.example/a b;echo $HOME|cat";
        std::optional<LinkOpenResult> reported;
        int reports = 0;
        OpenWithDesktopHandler(address, [&](LinkOpenResult outcome) {
            reported = outcome;
            ++reports;
        });
        // PATH belongs to the whole process, so it is put back at once. The handler therefore has
        // to be looked up within the call, though its outcome may arrive later.
        qputenv("PATH", savedPath);

        // Keeps the event loop turning until the report comes, since the stub runs as a separate
        // process.
        QTRY_VERIFY(reported.has_value());
        QCOMPARE(*reported, result);
        // Leaves time for a second report, which the count below would reveal: each opening must
        // report exactly once.
        QTest::qWait(50);
        QCOMPARE(reports, 1);
        if (!script.isEmpty()) {
            QFile args(argsFile);
            QVERIFY(args.open(QIODevice::ReadOnly));
            // The leading 1 is the argument count: the address arrived whole and was not split at
            // its space.
            QCOMPARE(QString::fromUtf8(args.readAll()), "1\n" + address + "\n");
        }
    }

    void opensCentredOnTheMovedMainWindow() {
        QMainWindow main;
        main.resize(400, 274);
        main.move(100, 80);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // The last place puts the main window partly off the top left of the screen, which brings
        // the clamping below into play.
        for (const QPoint place : {QPoint(100, 80), QPoint(333, 211), QPoint(-150, -40)}) {
            main.move(place);
            // A window manager may carry out a move later, so the test waits until the frame is
            // really there before it measures from it.
            QTRY_COMPARE(main.frameGeometry().topLeft(), place);
            std::optional<QRect> seen;
            QTimer watcher;
            watcher.setInterval(10);
            // ShowCentredOn() blocks until the window closes, so its place has to be read from a
            // timer while it is up. The click on Ok then ends the call. Ticks that come before the
            // window is modal and visible do nothing.
            connect(&watcher, &QTimer::timeout, this, [&] {
                if (QApplication::activeModalWidget() != about.get() || !about->isVisible())
                    return;
                seen = about->frameGeometry();
                QTest::mouseClick(Child<QToolButton>("btnOpen"), Qt::LeftButton);
            });
            watcher.start();
            about->ShowCentredOn(main);
            watcher.stop();

            QVERIFY(seen);
            const QRect outer = main.frameGeometry();
            // Integer halves, as the window computes them; sizes here are
            // odd on purpose so truncation shows. A main window partly off
            // the screen still gets its About wholly on it.
            const QRect screen = main.screen()->availableGeometry();
            // With frames of 400 and 345 pixels at x = 100 this gives 100 + 200 - 172 = 128, as
            // 345 / 2 drops the half. At x = -150 it gives -122, which on a screen starting at 0
            // is clamped to 0.
            const int left = outer.left() + outer.width() / 2 - seen->width() / 2;
            const int top = outer.top() + outer.height() / 2 - seen->height() / 2;
            // QRect::right() is the last column inside, hence the + 1. On a screen 800 wide
            // starting at 0, a 345 wide frame can start at 799 + 1 - 345 = 455 at most. std::clamp
            // needs a screen no smaller than the frame.
            QCOMPARE(seen->left(), std::clamp(left, screen.left(), screen.right() + 1 - seen->width()));
            QCOMPARE(seen->top(), std::clamp(top, screen.top(), screen.bottom() + 1 - seen->height()));
            QVERIFY(about->isHidden());
        }
    }

    // A keyboard user can always leave: Ok has the focus, and Escape, Enter
    // and a close request from the window system act as Ok.
    void keyboardAndWindowSystemCloseIt() {
        auto* ok = Child<QToolButton>("btnOpen");
        QCOMPARE(ok->focusPolicy(), Qt::StrongFocus);
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            ShowModelessly();
            // Sent to the window and not to the button, so the keys must work at window level.
            QTest::keyClick(about.get(), key);
            QVERIFY2(about->isHidden(), qPrintable(QString::number(key, 16)));
        }
        ShowModelessly();
        // Space is the button's own key, so unlike the keys above it goes to the button, with the
        // focus on it.
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Space);
        QVERIFY(about->isHidden());

        ShowModelessly();
        QCloseEvent request;
        // Marks the event as coming from the window system, which is how a real close request
        // differs from one made by the program.
        QSpontaneKeyEvent::setSpontaneous(&request);
        qApp->notify(about.get(), &request);  // sendEvent would clear the flag
        QVERIFY(request.isAccepted());
        // QWidget::close() would hide the window itself after the event, but here just the event
        // is delivered, so the hiding has to come from the window's handling of it.
        QVERIFY(about->isHidden());

        ShowModelessly();
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(about->isHidden());
    }
};

// Supplies a main() that creates the QApplication and runs the private slots in the order they are
// declared, with init() and cleanup() around each test or row. The moc file is included because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(AboutTest)
#include "test_about.moc"
