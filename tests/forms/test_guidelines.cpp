// The guidelines window on a real event loop: its text, its look, where it
// appears beside the main window, and that the text takes the keys that read
// it without ever showing a caret.
#include "forms/guideLines.hpp"

#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <memory>

namespace {

// The guideline text as the lines it was written in; a line that ends with
// a space goes on in the next.
const QStringList writtenLines = {
    "This program allows you to change the logo in your Ulo! ",
    "GSM+GPS mobile equipment.",
    "",
    "",
    "CREATING A NEW LOGO",
    "",
    "A logo must meet the following requirements in order to be valid:",
    "1. The logo must be a Microsoft Windows bitmap file (.BMP)",
    "2. The logo must be of the size 100 x 58 (w x h).",
    "3. The logo must be drawn using only the first four colours of ",
    "the Microsoft Paint default palette; i.e. black, white, light grey, ",
    "and dark grey.",
    "4. The logo (bitmap file) must be saved as a 16 colour bitmap.",
    "",
    "You may edit the sample logo which comes with the software to ",
    "make sure your logo meets the requirements.",
    "",
    "",
    "UPLOADING A LOGO INTO YOUR ULO!",
    "",
    "Please follow the instructions below in order to complete the ",
    "operation properly:",
    "1. Press \"Open\" to select a valid bitmap file.",
    "2. Press \"Send to phone\" to store the logo in your phone. The ",
    "current ",
    "logo in the phone will be overwritten.",
    "",
    "You can always get the original Ulo! logo back by doing a ",
    "factory reset for your phone.",
};

// The paragraphs the window shows: the written lines joined where one goes
// on in the next, the same words and spaces.
QStringList Paragraphs(const QStringList& lines) {
    QStringList paragraphs;
    bool goesOn = false;
    for (const QString& line : lines) {
        if (goesOn)
            paragraphs.last() += line;
        else
            paragraphs << line;
        goesOn = line.endsWith(' ');
    }
    return paragraphs;
}

const QStringList expectedLines = Paragraphs(writtenLines);

// The frame of `second` starts where the frame of `first` ends, tops aligned.
bool Beside(const QWidget& first, const QWidget& second) {
    const QRect left = first.frameGeometry();
    const QRect right = second.frameGeometry();
    // QRect::right() is the last column inside the frame, so the next free one is right() + 1: a
    // frame 400 wide at x = 120 ends at 519, and its neighbour starts at 520.
    return right.left() == left.right() + 1 && right.top() == left.top();
}

}  // namespace

class GuidelinesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QMainWindow> main;
    // Created hidden by init and shown only by the tests through ShowBeside, which takes the main
    // window's position anew on each call.
    std::unique_ptr<TQLGuidelines> guide;

    // Returns null when the control is missing, and so does Panel below.
    QPlainTextEdit* Memo() const { return guide->findChild<QPlainTextEdit*>("mmoGuideText"); }
    QFrame* Panel(const char* name) const { return guide->findChild<QFrame*>(name); }

private slots:
    void init() {
        // A plain window of the main window's size stands in for it.
        main = std::make_unique<QMainWindow>();
        main->resize(400, 274);
        main->move(120, 90);
        main->show();
        // ShowBeside places the help by the main window's frame, so that window has to be on the
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        guide = std::make_unique<TQLGuidelines>();
    }

    void cleanup() {
        // The help goes first, so it does not outlive the window it was placed against.
        guide.reset();
        main.reset();
    }

    // The written lines' words, a paragraph to a line: the window wraps
    // them, never in the middle of a sentence where a written line ended.
    void holdsTheGuidelineTextAsParagraphs() {
        QVERIFY(guide->isHidden());
        QCOMPARE(writtenLines.size(), 29);
        QCOMPARE(Memo()->blockCount(), 21);
        QCOMPARE(Memo()->toPlainText().split(QChar('\n')), expectedLines);
        QCOMPARE(Memo()->toPlainText().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts),
                 writtenLines.join('\n').split(QRegularExpression("\\s+"), Qt::SkipEmptyParts));
    }

    void isAFixedTooltipColouredSheet() {
        QCOMPARE(guide->windowTitle(), QString("ZedoVude for Ulo! - Guidelines"));
        QCOMPARE(guide->size(), QSize(323, 292));
        QCOMPARE(guide->minimumSize(), QSize(323, 292));
        QCOMPARE(guide->maximumSize(), QSize(323, 292));
        const Qt::WindowFlags flags = guide->windowFlags();
        QVERIFY(flags.testFlag(Qt::Window));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        // Read from the application's palette, not written as a fixed colour, because tooltip
        // colours depend on the style in use.
        const QColor sheet = QApplication::palette().color(QPalette::ToolTipBase);
        // The strips frame the text on three sides: 8 + 276 + 8 = 292 fills the height, and the
        // text, 315 wide from x = 8, reaches the right edge at 323. A change to one size has to be
        // carried through to the others.
        const struct {
            const char* name;
            QRect geometry;
        } panels[] = {{"pnlTop", {0, 0, 323, 8}}, {"pnlLeft", {0, 8, 8, 276}}, {"pnlBottom", {0, 284, 323, 8}}};
        for (const auto& panel : panels) {
            QFrame* const frame = Panel(panel.name);
            QVERIFY2(frame, panel.name);
            QCOMPARE(frame->geometry(), panel.geometry);
            // A plain child widget paints its Window colour only when this is set, so the palette
            // check below would mean little without it.
            QVERIFY(frame->autoFillBackground());
            QCOMPARE(frame->palette().color(QPalette::Window), sheet);
            QCOMPARE(frame->focusPolicy(), Qt::NoFocus);
        }

        QPlainTextEdit* const memo = Memo();
        QCOMPARE(memo->geometry(), QRect(8, 8, 315, 276));
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->frameShape(), QFrame::NoFrame);
        QCOMPARE(memo->palette().color(QPalette::Base), sheet);
        QCOMPARE(memo->palette().color(QPalette::Text), QApplication::palette().color(QPalette::ToolTipText));
        QCOMPARE(memo->font().pixelSize(), 11);
        // Tab can still reach the text, so the policy alone does not keep the focus out.
        // focusNeverStaysInTheText checks that the focus is handed back.
        QVERIFY(memo->focusPolicy() & Qt::TabFocus);

        // Shown, the text wraps instead of scrolling sideways and is long
        // enough to need the vertical scroll bar.
        guide->ShowBeside(*main);
        QVERIFY(QTest::qWaitForWindowExposed(guide.get()));
        QVERIFY(!memo->horizontalScrollBar()->isVisible());
        QVERIFY(memo->verticalScrollBar()->isVisible());
        QVERIFY(memo->verticalScrollBar()->maximum() > 0);
        bool wrapped = false;
        // Looks for a block laid out in more than one line; one is enough. This has to follow the
        // showing of the window, because line breaks depend on the width the text is really given.
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
            wrapped = wrapped || (block.layout() && block.layout()->lineCount() > 1);
        QVERIFY(wrapped);
    }

    // The text, the window's only tab stop, has the focus and keeps it; no
    // caret ever shows in it: it looks the same focused, at any moment of a
    // caret's blink, as it does without the focus.
    void theTextKeepsTheFocusWithoutACaret() {
        QPlainTextEdit* const memo = Memo();
        guide->ShowBeside(*main);
        QVERIFY(QTest::qWaitForWindowActive(guide.get()));
        QTRY_COMPARE(QApplication::focusWidget(), memo);

        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(60, 40));
        QCOMPARE(QApplication::focusWidget(), memo);
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), memo);

        const QImage focused = memo->viewport()->grab().toImage();
        QTest::qWait(QApplication::cursorFlashTime() / 2 + 100);
        const QImage halfABlinkLater = memo->viewport()->grab().toImage();
        memo->clearFocus();
        const QImage unfocused = memo->viewport()->grab().toImage();
        QVERIFY(focused == unfocused);
        QVERIFY(halfABlinkLater == unfocused);

        // Typing changes nothing.
        memo->setFocus();
        QTest::keyClicks(memo, "typed");
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keyClick(memo, Qt::Key_Backspace);
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(Memo()->toPlainText().split(QChar('\n')), expectedLines);
    }

    // The keys that read a text scroll it; Escape and Ctrl+W close the
    // window (hide it, as its close box does).
    void theKeysScrollTheTextAndClose() {
        QPlainTextEdit* const memo = Memo();
        guide->ShowBeside(*main);
        QVERIFY(QTest::qWaitForWindowActive(guide.get()));
        QTRY_COMPARE(QApplication::focusWidget(), memo);
        QScrollBar* const bar = memo->verticalScrollBar();
        QVERIFY(bar->maximum() > bar->pageStep() / 2);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int expected;  // the scroll bar's value after it, -1: more than before
        } keys[] = {
            {Qt::Key_PageDown, {}, -1},        {Qt::Key_Home, {}, 0},    {Qt::Key_Down, {}, 1},
            {Qt::Key_End, {}, bar->maximum()}, {Qt::Key_PageUp, {}, -2}, {Qt::Key_Home, {}, 0},
            {Qt::Key_Space, {}, -1},
        };
        for (const auto& k : keys) {
            const int before = bar->value();
            QTest::keyClick(memo, k.key, k.modifiers);
            if (k.expected == -1)
                QVERIFY2(bar->value() > before, qPrintable(QKeySequence(k.key).toString()));
            else if (k.expected == -2)
                QVERIFY2(bar->value() < before, qPrintable(QKeySequence(k.key).toString()));
            else
                QCOMPARE(bar->value(), k.expected);
        }
        QCOMPARE(Memo()->toPlainText().split(QChar('\n')), expectedLines);

        for (const QKeySequence& close : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            guide->ShowBeside(*main);
            QVERIFY(QTest::qWaitForWindowActive(guide.get()));
            QTest::keySequence(memo, close);
            QVERIFY2(guide->isHidden(), qPrintable(close.toString()));
        }
    }

    void appearsBesideTheMovedMainWindow() {
        guide->ShowBeside(*main);
        QVERIFY(QTest::qWaitForWindowExposed(guide.get()));
        QTRY_VERIFY(Beside(*main, *guide));

        guide->hide();
        main->move(260, 35);
        // Waits until the move has taken effect; otherwise the help could be placed by the old
        // position.
        QTRY_COMPARE(main->frameGeometry().topLeft(), QPoint(260, 35));
        guide->ShowBeside(*main);
        QTRY_VERIFY(Beside(*main, *guide));
    }

    void showingAgainMovesBackAndRaisesTheSameWindow() {
        guide->ShowBeside(*main);
        QVERIFY(QTest::qWaitForWindowActive(guide.get()));

        // The user drags the help away and goes back to the main window.
        guide->move(10, 10);
        // Takes the activation away from the help, without which the later check that it becomes
        // active again would prove nothing.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));

        guide->ShowBeside(*main);
        QTRY_VERIFY(Beside(*main, *guide));
        QTRY_COMPARE(QApplication::activeWindow(), guide.get());

        // Each visible help window among the top-level widgets adds 1. A total of 1 shows that
        // showing it twice reused the window.
        int helpWindows = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            helpWindows += qobject_cast<TQLGuidelines*>(window) && window->isVisible();
        QCOMPARE(helpWindows, 1);
    }

    void closingOnlyHidesAndDoesNotKeepTheProgramAlive() {
        guide->ShowBeside(*main);
        QVERIFY(QTest::qWaitForWindowExposed(guide.get()));
        // close() returns true only if the window accepted the request.
        QVERIFY(guide->close());
        QVERIFY(guide->isHidden());

        // Uses the same object again, which works only because closing hides the window and does
        // not delete it.
        guide->ShowBeside(*main);
        QVERIFY(QTest::qWaitForWindowExposed(guide.get()));
        QCOMPARE(Memo()->toPlainText().split(QChar('\n')), expectedLines);

        // With the help still open, closing the main window ends the
        // program's event loop: the help window does not hold it open.
        QTimer::singleShot(0, main.get(), [this] { main->close(); });
        // A fallback: if the loop is still running after five seconds, it ends with code 1, so the
        // comparison below fails and the test does not hang.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        // Returns 0 when Qt quits because the last window that counts has closed, although the
        // help is still visible at that point.
        QCOMPARE(QApplication::exec(), 0);
    }
};

// Supplies main() with a QApplication. The moc include has to follow the class, whose Q_OBJECT
// code it contains.
QTEST_MAIN(GuidelinesTest)
#include "test_guidelines.moc"
