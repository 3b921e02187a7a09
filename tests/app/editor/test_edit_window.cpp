// The logo editor on a real event loop, on a logo document as the main
// window opens it: drawing with mouse drags, the shortcuts, the selection and
// clipboard, text, the modified mark, closing that keeps the work in the
// document, and Save read back by the BMP reader.
#include "tests/app/app_test_support.hpp"

#include "app/editor/edit_window.hpp"
#include "app/editor/text_layer.hpp"
#include "widgets/artwork.hpp"
#include "logo/bmp_reader.hpp"
#include "tests/support/code_picture.hpp"

#include <QAccessible>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <QTranslator>

#include <set>

// Registers Point with Qt's metatypes, so that the rows of dragDraws_data can hold the ends of a
// drag and QFETCH can take them out again by type.
Q_DECLARE_METATYPE(Point)

namespace {

// The tools' commands, in the order of the Tools menu.
constexpr const char* kTools[] = {"toolPencil", "toolLine", "toolRectangle", "toolEllipse",
                                  "toolFill",   "toolText", "toolSelect",    "toolPicker"};

// A logo all of one grey. Code 0 is white; dragDraws passes 3, black, so that a stroke in white
// has something to show on.
LogoCodes Blank(std::uint8_t code = 0) {
    LogoCodes codes;
    codes.fill(code);
    return codes;
}

// Answers the next modal box with the given button and keeps its text.
class BoxAnswer : public QObject {
public:
    // A modal box runs its own event loop inside the call that raises it, so the test's next
    // statement waits until the box is gone. The timer ticks in that loop too and answers from
    // there. The object must therefore exist before the step that may raise a box.
    explicit BoxAnswer(QMessageBox::StandardButton answer) : answer(answer) {
        connect(&timer, &QTimer::timeout, this, [this] { Poll(); });
        timer.start(10);
    }
    // One entry for each box answered, in the order they came. An empty list is the proof that
    // nothing was asked.
    QStringList texts;

private:
    // A tick with no modal widget, or with a modal widget that is no message box, does nothing; a
    // file dialog is left for others to answer.
    void Poll() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Informative text that starts with "Do you" is left out; other informative text is
            // kept after the main text, with a space between.
            texts << (box->informativeText().startsWith("Do you") ? box->text()
                                                                  : box->text() + ' ' + box->informativeText());
            // The box must have the button given to the constructor, as QMessageBox::button
            // returns null for one it does not hold. The text is taken first, because the click
            // ends the box.
            box->button(answer)->click();
        }
    }
    QMessageBox::StandardButton answer;
    QTimer timer;
};

// A translation that marks every text of the editor's contexts: a text
// without the marks was not looked up under the context lupdate gives it.
class MarkingTranslator : public QTranslator {
public:
    // No file is loaded here, so the base class would report an empty translator. Answering false
    // makes installTranslator treat this one as having texts.
    bool isEmpty() const override { return false; }
    // A null string means "not found", and Qt then shows the source text. A text put into another
    // gets its own marks, so "Pencil" inside the canvas description reads "<<Pencil> tool, cursor
    // at 2, 2>": both lookups show.
    QString translate(const char* context, const char* source, const char*, int) const override {
        static const std::set<QByteArray> ours{"TEditWindow",  "TEditActions", "TEditClipboard", "TTextPanel",
                                               "TGreyPalette", "TGreySwatch",  "LogoDocument"};
        return ours.contains(context) ? QStringLiteral("<%1>").arg(QString::fromUtf8(source)) : QString();
    }
};

// The letters after single ampersands, lower-cased.
QString Mnemonics(const QList<QAction*>& actions) {
    // Letters keep the order of the actions, and repeats stay in, because the caller finds clashes
    // by counting them. An action without an ampersand adds nothing.
    QString letters;
    for (const QAction* action : actions) {
        const QString text = action->text();
        // The search goes on two characters after a hit, so the second half of "&&" is not taken
        // for a new mark. "&File" gives "f"; in "A && B" the hit at 2 is followed by another
        // ampersand, gives no letter, and the search resumes at 4. An ampersand at the very end is
        // ignored.
        for (qsizetype i = text.indexOf('&'); i >= 0 && i + 1 < text.size(); i = text.indexOf('&', i + 2))
            if (text[i + 1] != '&')
                letters += text[i + 1].toLower();
    }
    return letters;
}

}  // namespace

// Tests reach controls and commands by object name and judge results in two places: Shown is what
// the canvas displays, document->model.Codes() is what the document holds. The two differ while a
// shape is being previewed, so choose the one the test is about. A test that needs another start
// calls Open, which replaces the window that init made.
class EditWindowTest : public QObject {
    Q_OBJECT

private slots:
    // A failed QVERIFY leaves OpenOn alone, not init, but the failure is recorded and QTest then
    // skips the test function.
    void init() { OpenOn(std::make_unique<TestDocument>()); }
    void cleanup() {
        // Closing is tested on its own; here the window just goes.
        window.reset();
        // After the window, which was built on this document's model and files and must not
        // outlive them.
        document.reset();
    }

    void dragDraws_data();
    void dragDraws();
    void undoAndRedoShortcuts();
    void selectionMovesWithTheMouse();
    void clipboardShortcuts();
    void textFloatsUntilPlaced();
    void textRendersOnlyInTheFourGreys();
    void pickerTakesAGreyAndXSwaps();
    void modifiedMarkFollowsTheHistory();
    void closingAsksNothingAndKeepsTheWork();
    void saveWritesALogoTheReaderAccepts();
    void saveFailureKeepsTheWork();
    void everyCommandShowsItsShortcut();
    void undoAndRedoNameTheirStep();
    void keyboardAloneDraws();
    void keyboardMovesTheSelection();
    void typedTextStartsAtTheKeyboardCursor();
    void shopNameInBigLettersInSixSteps();
    void greysAndControlsAreNamedForTheKeyboard();
    void swatchesTellEachButtonsGreyFromTheStart();
    void fontListNamesEachFamilyOnce();
    void toolBarsShowIconsOwnWithoutATheme();
    void toolBarsFitTheFirstWidthInGerman();
    void everyMenuHasDistinctMnemonics();
    void textsAndShortcutsUnderATranslation();
    void saveAsAsksBeforeReplacingTheSuffixedFile_data();
    void saveAsAsksBeforeReplacingTheSuffixedFile();

private:
    // The window's controls and commands, by their names.
    TCanvasView& Canvas() const { return Named<TCanvasView>(*window, "canvas"); }
    QAction& Command(const char* name) const { return Named(*window, name); }
    QPlainTextEdit& TextField() const { return Named<QPlainTextEdit>(*window, "textEdit"); }
    QSpinBox& TextSize() const { return Named<QSpinBox>(*window, "textSize"); }
    // Codes run from 0, white, to 3, black. The palette's answer is dereferenced, so the code must
    // be one it has a swatch for.
    TGreySwatch& Swatch(std::uint8_t code) const { return *Named<TGreyPalette>(*window, "greys").Swatch(code); }
    // What the canvas shows: the logo, and the selection's frame.
    LogoCodes Shown() const { return CanvasCodes(Canvas()); }
    // Empty when the canvas shows no frame; tests use that to tell that a part or a text has
    // landed.
    std::optional<Rect> Selected() const { return CanvasSelection(Canvas()); }
    // The grey of the left or right button, as its swatch tells a screen reader.
    std::uint8_t Grey(const QString& button) const {
        // One swatch can serve both buttons and then says "Left and right button", so that wording
        // counts for either name.
        for (std::uint8_t code = 0; code < 4; ++code)
            if (const QString told = Swatch(code).accessibleDescription();
                told == button + " button" || told == "Left and right button")
                return code;
        // No grey has code 255, so a comparison with a real grey fails if no swatch names the
        // button.
        return 255;
    }
    std::uint8_t LeftGrey() const { return Grey("Left"); }
    std::uint8_t RightGrey() const { return Grey("Right"); }
    // The keyboard cursor, as the canvas tells a screen reader.
    Point KeyboardCursor() const {
        // Reads "Pencil tool, cursor at 13, 6" as (13, 6). A description without these words gives
        // (-1, -1), which is no pixel of the logo, so a comparison fails instead of passing by
        // chance.
        const QRegularExpressionMatch at =
            QRegularExpression(QStringLiteral("cursor at (\\d+), (\\d+)")).match(Canvas().accessibleDescription());
        return at.hasMatch() ? Point{at.captured(1).toInt(), at.captured(2).toInt()} : Point{-1, -1};
    }
    // The tool whose command is checked.
    QString CheckedTool() const {
        // The answer is the first checked tool in menu order, or an empty string when none is.
        for (const char* tool : kTools)
            if (Command(tool).isChecked())
                return QString::fromLatin1(tool);
        return {};
    }

    // Points are logo pixels and may lie outside the logo. The stop halfway gives the view a move
    // between the ends: from (10, 10) to (16, 10) it passes (13, 10). Since the pencil is expected
    // to leave an unbroken line of seven pixels, the editor has to join the points it is told of.
    void Drag(Point from, Point to, Qt::MouseButton button = Qt::LeftButton) {
        TCanvasView* view = &Canvas();
        QTest::mousePress(view, button, {}, view->CentreOf(from));
        QTest::mouseMove(view, view->CentreOf({(from.x + to.x) / 2, (from.y + to.y) / 2}));
        QTest::mouseMove(view, view->CentreOf(to));
        QTest::mouseRelease(view, button, {}, view->CentreOf(to));
    }
    void Click(Point at) { QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Canvas().CentreOf(at)); }
    // Goes to the window and not to the focused control, unlike Press and Type. Use this one for
    // shortcuts, and those for keys whose meaning depends on the focus.
    void Keys(const char* keys) { QTest::keySequence(window.get(), QKeySequence(QString::fromLatin1(keys))); }
    // A key to whatever has the keyboard focus, as the user types it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1) {
        // The focus is looked up again for each press, as a key such as Tab moves it. There must
        // be a focused widget, which is why OpenOn waits for the window to be active.
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text)); }
    // A fresh editor on the document, shown and active.
    void OpenOn(std::unique_ptr<TestDocument> on) {
        // The old window goes before its document is replaced, since it still refers to that
        // document's model and files.
        window.reset();
        document = std::move(on);
        window = std::make_unique<TEditWindow>(document->model, document->files);
        window->show();
        // On failure this returns to the caller, which carries on; the failure stays recorded
        // against the running test.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void Open(const LogoCodes& codes) { OpenOn(std::make_unique<TestDocument>(codes)); }
    // The editor made again on the same document, not shown.
    void Remake() {
        // Without the reset, the new window would be built while the old one still lived, as the
        // assignment destroys the old one last. Two editors would then share the document for a
        // moment.
        window.reset();
        window = std::make_unique<TEditWindow>(document->model, document->files);
    }
    // The file the document belongs to, which Save writes.
    QString SavedFile() const { return QFile::decodeName(document->model.Document().FilePath().c_str()); }
    // QVERIFY reports just the expression that failed, so the message of SameCodes is printed here
    // to tell how the logos differ. It goes through "%s" because a percent sign in it would
    // otherwise be read as a format.
    static bool Same(const LogoCodes& actual, const LogoCodes& expected) {
        const testing::AssertionResult same = SameCodes(actual, expected);
        if (!same)
            qWarning("%s", same.message());
        return static_cast<bool>(same);
    }

    std::unique_ptr<TestDocument> document;
    // Declared after the document and so destroyed before it, the same order that cleanup keeps.
    std::unique_ptr<TEditWindow> window;
};

// Each row gives the keys, the drag, the logo before and the logo after. In the pictures "#" is
// code 3, "+" is 2 and "-" is 0. Keys are separated by commas, so "R,O" is the rectangle tool
// followed by the filled switch. The button travels as an int and is cast back in dragDraws.
void EditWindowTest::dragDraws_data() {
    QTest::addColumn<QString>("keys");  // typed before the drag
    QTest::addColumn<Point>("from");
    QTest::addColumn<Point>("to");
    QTest::addColumn<int>("button");
    QTest::addColumn<LogoCodes>("start");
    QTest::addColumn<LogoCodes>("expected");
    QTest::newRow("pencil") << "P" << Point{10, 10} << Point{16, 10} << int(Qt::LeftButton) << Blank()
                            << WithPicture(Blank(), 10, 10, {"#######"});
    // The right button starts with white, so this row needs a black logo for its three pixels to
    // be seen.
    QTest::newRow("pencil right button draws white") << "P" << Point{0, 0} << Point{0, 2} << int(Qt::RightButton)
                                                     << Blank(3) << WithPicture(Blank(3), 0, 0, {"-", "-", "-"});
    // Six columns over three rows: x 5 and 6 lie on row 5, x 7 and 8 on row 6, x 9 and 10 on row
    // 7. Both end points are drawn.
    QTest::newRow("line") << "L" << Point{5, 5} << Point{10, 7} << int(Qt::LeftButton) << Blank()
                          << WithPicture(Blank(), 5, 5, {"##----", "--##--", "----##"});
    // Dragged from the lower right to the upper left, so the corners have to be put in order
    // first. Columns 16 to 20 and rows 10 to 12, ends included, make a frame of 5 by 3.
    QTest::newRow("rectangle") << "R" << Point{20, 12} << Point{16, 10} << int(Qt::LeftButton) << Blank()
                               << WithPicture(Blank(), 16, 10, {"#####", "#---#", "#####"});
    QTest::newRow("filled rectangle") << "R,O" << Point{16, 10} << Point{18, 11} << int(Qt::LeftButton) << Blank()
                                      << WithPicture(Blank(), 16, 10, {"###", "###"});
    // The two points are opposite corners of the box around the ellipse, ends included: 30 to 34
    // is five pixels each way.
    QTest::newRow("ellipse") << "E" << Point{30, 30} << Point{34, 34} << int(Qt::LeftButton) << Blank()
                             << WithPicture(Blank(), 30, 30, {"-###-", "#---#", "#---#", "#---#", "-###-"});
    // The logo is 100 by 58 pixels. Of a rectangle reaching to (120, 70), columns 97 to 99 and
    // rows 56 to 57 are on it, so 3 by 2 pixels remain.
    QTest::newRow("rectangle past the edge") << "R,O" << Point{97, 56} << Point{120, 70} << int(Qt::LeftButton)
                                             << Blank() << WithPicture(Blank(), 97, 56, {"###", "###"});
}

void EditWindowTest::dragDraws() {
    QFETCH(QString, keys);
    QFETCH(Point, from);
    QFETCH(Point, to);
    QFETCH(int, button);
    QFETCH(LogoCodes, start);
    QFETCH(LogoCodes, expected);
    // Comes before the keys, since it replaces the window they are sent to.
    Open(start);
    for (const QString& key : keys.split(','))
        Keys(key.toLatin1().constData());
    Drag(from, to, static_cast<Qt::MouseButton>(button));
    QVERIFY(Same(Shown(), expected));
    QVERIFY(window->isWindowModified());
    // The whole drag is one step.
    Keys("Ctrl+Z");
    QVERIFY(Same(Shown(), start));
}

void EditWindowTest::undoAndRedoShortcuts() {
    // Two strokes make two steps, so the history has a middle state, "one", that undo and redo
    // must both stop at.
    Keys("P");
    Drag({0, 0}, {3, 0});
    Drag({0, 1}, {3, 1});
    const LogoCodes one = WithPicture(Blank(), 0, 0, {"####"});
    const LogoCodes two = WithPicture(one, 0, 1, {"####"});
    QVERIFY(Same(Shown(), two));
    Keys("Ctrl+Z");
    QVERIFY(Same(Shown(), one));
    Keys("Ctrl+Z");
    QVERIFY(Same(Shown(), Blank()));
    // At the start of the history the command is disabled; at its end the same holds for redo,
    // checked below.
    QVERIFY(!Command("undo").isEnabled());
    // Redo answers to two shortcuts, and each takes one of the two steps here.
    Keys("Ctrl+Shift+Z");
    QVERIFY(Same(Shown(), one));
    Keys("Ctrl+Y");
    QVERIFY(Same(Shown(), two));
    QVERIFY(!Command("redo").isEnabled());
}

void EditWindowTest::selectionMovesWithTheMouse() {
    // Its top row reads differently from right to left, so a part put down mirrored would not
    // match.
    const CodePicture block{"#+", ".#"};
    Open(WithPicture(Blank(), 10, 10, block));
    Keys("S");
    // With the selection tool a drag that starts outside a frame makes one. Both corners belong to
    // it, so (10, 10) to (11, 11) frames 2 by 2 pixels.
    Drag({10, 10}, {11, 11});
    QCOMPARE(Selected(), std::optional<Rect>(Rect{10, 10, 2, 2}));
    // This press lies inside the frame, so the drag moves the part by (30, 10), from (10, 10) to
    // (40, 20). The place it left must be white, as the expected logo holds the block once.
    Drag({11, 11}, {41, 21});
    QVERIFY(Same(Shown(), WithPicture(Blank(), 40, 20, block)));
    // Escape puts a moved part back where it was lifted.
    Keys("Escape");
    QVERIFY(Same(Shown(), WithPicture(Blank(), 10, 10, block)));
    // A move that was taken back leaves no edit behind, so the logo does not count as modified.
    QVERIFY(!window->isWindowModified());
    Drag({10, 10}, {11, 11});
    Drag({10, 10}, {0, 0});
    // Return lands the part. The single undo after it must restore both places, the one it was
    // lifted from and the one it covered.
    Keys("Return");
    QVERIFY(Same(Shown(), WithPicture(Blank(), 0, 0, block)));
    Keys("Ctrl+Z");
    QVERIFY(Same(Shown(), WithPicture(Blank(), 10, 10, block)));
}

void EditWindowTest::clipboardShortcuts() {
    const CodePicture block{"##", "++"};
    Open(WithPicture(Blank(), 10, 10, block));
    // Copy needs a selection, and nothing is selected yet.
    QVERIFY(!Command("copy").isEnabled());
    Keys("S");
    Drag({10, 10}, {11, 11});
    Keys("Ctrl+X");
    QVERIFY(Same(Shown(), Blank()));
    // After the cut the copy arrives at the logo's corner (0, 0), not at (10, 10) where it was
    // taken.
    Keys("Ctrl+V");
    Keys("Return");
    QVERIFY(Same(Shown(), WithPicture(Blank(), 0, 0, block)));
    // Pasting over a selection puts the copy at its corner.
    Drag({30, 30}, {32, 32});
    // The frame drawn before this is 3 by 3 and the copy 2 by 2: the frame gives the corner, not
    // the size.
    Keys("Ctrl+V");
    Keys("Return");
    Keys("Ctrl+C");
    QVERIFY(Same(Shown(), WithPicture(WithPicture(Blank(), 0, 0, block), 30, 30, block)));
    // The landed copy is still selected, so Delete takes away that block and leaves the one at (0,
    // 0).
    Keys("Delete");
    QVERIFY(Same(Shown(), WithPicture(Blank(), 0, 0, block)));
    Keys("Ctrl+A");
    // Mirrors the whole logo left to right: columns 0 and 1 become 99 and 98. The block itself
    // looks unchanged because each of its rows is a single grey.
    Keys("Shift+H");
    QVERIFY(Same(Shown(), WithPicture(Blank(), 98, 0, block)));
    Keys("Ctrl+A");
    Keys("Delete");
    QVERIFY(Same(Shown(), Blank()));
}

void EditWindowTest::textFloatsUntilPlaced() {
    Keys("T");
    // The click gives the text its upper left corner and moves the focus to the text field, so
    // typing can begin at once.
    Click({5, 5});
    QVERIFY(TextField().hasFocus());
    QTest::keyClicks(&TextField(), "Hi");
    // Kept to show that after Escape the same click and the same letters give exactly the same
    // picture.
    const LogoCodes floating = Shown();
    QVERIFY(floating != Blank());
    QVERIFY(Selected().has_value());
    const Rect placed = *Selected();
    QCOMPARE((Point{placed.x, placed.y}), (Point{5, 5}));
    // Escape drops the text.
    Keys("Escape");
    QVERIFY(Same(Shown(), Blank()));
    QVERIFY(!window->isWindowModified());

    Click({5, 5});
    QTest::keyClicks(&TextField(), "Hi");
    QVERIFY(Same(Shown(), floating));
    // The text moves with a drag, and a bigger size renders it again.
    Drag({6, 6}, {26, 16});
    // The press at (6, 6) is inside the text's frame, so the drag to (26, 16) moves it by 20
    // across: 5 + 20 = 25.
    QCOMPARE(Selected()->x, 25);
    TextSize().setValue(TextSize().value() + 6);
    QVERIFY(Selected()->height > placed.height);
    // Rendering again at the new size keeps the place the text was dragged to, and does not fall
    // back to the click at x 5.
    QCOMPARE(Selected()->x, 25);
    // A click outside places it: one step.
    Click({90, 2});
    QVERIFY(!Selected().has_value());
    QVERIFY(Shown() != Blank());
    // Typing, the drag and the change of size belong to the same step, so one undo brings back the
    // blank logo.
    Keys("Ctrl+Z");
    QVERIFY(Same(Shown(), Blank()));
}

void EditWindowTest::textRendersOnlyInTheFourGreys() {
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")})
        for (const int size : {6, 11, 20, 40})
            for (const TextEdges edges : {TextEdges::Sharp, TextEdges::Smooth})
                for (std::uint8_t code = 0; code < 4; ++code) {
                    QFont font(family);
                    // A size in pixels, so the result does not depend on the screen's resolution.
                    font.setPixelSize(size);
                    font.setItalic(size == 20);
                    const CodeGrid grid = RenderTextCodes(QStringLiteral("Zedo Wg!"), {font, code, edges});
                    // Names the case in every message; with 64 combinations a bare failure would
                    // not tell which one it was.
                    const QByteArray where = QStringLiteral("%1 %2 px, code %3, %4")
                                                 .arg(family)
                                                 .arg(size)
                                                 .arg(code)
                                                 .arg(edges == TextEdges::Sharp ? "sharp" : "smooth")
                                                 .toLatin1();
                    QVERIFY2(grid.width > 0 && grid.height > 0 && grid.height <= 2 * size, where);
                    // The distinct values in the grid. Sharp text must hold its own code. Smooth
                    // text may lack it, but must then hold at least two different values, so an
                    // entirely see-through grid fails.
                    const std::set<std::uint8_t> cells(grid.cells.begin(), grid.cells.end());
                    // Smooth text at small sizes may cover no pixel fully.
                    QVERIFY2(cells.count(code) == 1 || (edges == TextEdges::Smooth && cells.size() > 1), where);
                    // Smooth edges may use the text's code and the paler ones below it: code 2
                    // allows 0, 1 and 2, but not 3. Sharp text has no in-between greys.
                    // See-through cells are allowed in both, as they are not ink.
                    for (const std::uint8_t cell : cells)
                        QVERIFY2(cell == kSeeThrough || (edges == TextEdges::Sharp ? cell == code : cell <= code),
                                 where);
                    // Cropped to the ink: every edge of the grid holds some.
                    const auto inked = [&](int x, int y) { return grid.At(x, y) != kSeeThrough; };
                    bool top = false, bottom = false, left = false, right = false;
                    for (int x = 0; x < grid.width; ++x)
                        top |= inked(x, 0), bottom |= inked(x, grid.height - 1);
                    for (int y = 0; y < grid.height; ++y)
                        left |= inked(0, y), right |= inked(grid.width - 1, y);
                    QVERIFY2(top && bottom && left && right, where);
                }
    // Text without ink, whether empty or just spaces and a line break, leaves nothing to crop to
    // and gives a grid with no cells.
    QVERIFY(RenderTextCodes({}, {QFont(), 3, TextEdges::Sharp}).cells.empty());
    QVERIFY(RenderTextCodes(QStringLiteral("   \n "), {QFont(), 3, TextEdges::Sharp}).cells.empty());
}

void EditWindowTest::pickerTakesAGreyAndXSwaps() {
    Open(WithPicture(Blank(), 3, 3, {"+"}));
    // Chosen before the picker so that there is a tool other than the pencil to go back to.
    Keys("R");
    Keys("I");
    Click({3, 3});
    QCOMPARE(LeftGrey(), std::uint8_t{2});
    // The picker hands back the tool it interrupted.
    QCOMPARE(CheckedTool(), QString("toolRectangle"));
    // The right button started with white, code 0, so after the swap the left has 0 and the right
    // the picked 2.
    Keys("X");
    QCOMPARE(LeftGrey(), std::uint8_t{0});
    QCOMPARE(RightGrey(), std::uint8_t{2});
    // The number keys count from 1 and the codes from 0, so key 2 takes code 1.
    Keys("2");
    QCOMPARE(LeftGrey(), std::uint8_t{1});
}

void EditWindowTest::modifiedMarkFollowsTheHistory() {
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as written,
    // whether the mark is showing or not.
    QVERIFY(window->windowTitle().contains("Untitled.bmp[*]"));
    QVERIFY(!window->isWindowModified());
    Keys("P");
    Drag({1, 1}, {2, 2});
    QVERIFY(window->isWindowModified());
    // Undoing back to the unmodified state clears the mark, and redo sets it again: the mark
    // depends on the place in the history, not on whether something was ever drawn.
    Keys("Ctrl+Z");
    QVERIFY(!window->isWindowModified());
    Keys("Ctrl+Y");
    QVERIFY(window->isWindowModified());
}

void EditWindowTest::closingAsksNothingAndKeepsTheWork() {
    // A drawing, and a copy of part of it still floating where it was dragged.
    Keys("R");
    Drag({2, 2}, {20, 20});
    Keys("S");
    Drag({2, 2}, {4, 4});
    Keys("Ctrl+C");
    Keys("Ctrl+V");
    // The paste went over the 3 by 3 selection at (2, 2), so the press at (3, 3) takes hold of the
    // copy and moves it by (57, 37), to (59, 39).
    Drag({3, 3}, {60, 40});
    QVERIFY(Selected().has_value());
    const LogoCodes shown = Shown();
    // The program asks about unsaved work when it closes, not the editor.
    BoxAnswer box(QMessageBox::Cancel);
    // The answerer is ready before this, since a box raised by close() would otherwise hold the
    // test up. A box would be noted in texts, and the next check would fail.
    QVERIFY(window->close());
    QVERIFY(box.texts.isEmpty());
    // The document holds the floating copy too, so closing has landed it.
    QVERIFY(Same(document->model.Codes(), shown));
    QVERIFY(document->model.Modified());
    // Opened again, the editor shows the work with the floating part landed.
    Remake();
    QVERIFY(Same(Shown(), shown));
    QVERIFY(!Selected().has_value());
    // The mark outlives the window, because a new editor takes it from the document.
    QVERIFY(window->isWindowModified());
}

void EditWindowTest::saveWritesALogoTheReaderAccepts() {
    QTemporaryDir dir;
    // Must exist before the first save, which asks for a file name because the document has none
    // yet.
    const FileDialogAnswer asked(dir.filePath("my logo.bmp"));
    Keys("R");
    Keys("O");
    // Black over the whole logo, from one corner pixel to the opposite one, so a row or column
    // lost at the rim would show in the file. Keys 3 and 2 then add codes 2 and 1.
    Drag({0, 0}, {99, 57});
    Keys("3");
    Keys("E");
    Drag({10, 10}, {40, 30});
    Keys("2");
    Keys("L");
    Drag({50, 0}, {70, 57});
    Keys("Ctrl+S");
    const QString path = dir.filePath("my logo.bmp");
    QCOMPARE(SavedFile(), path);
    // The reader takes a byte string, so the path is encoded the way the file system expects.
    const LogoImage read = LoadBmpFile(QFile::encodeName(path).toStdString());
    QVERIFY(CheckLogoImage(read).Accepted());
    QVERIFY(Same(CodesOf(read), Shown()));
    QVERIFY(!window->isWindowModified());
    QVERIFY(window->windowTitle().startsWith("my logo.bmp"));
    // Saving again writes the same file without asking.
    Keys("Shift+V");
    Keys("Ctrl+S");
    // The count of file dialogs is still one: the document now has a file, and Save uses it.
    QCOMPARE(asked.seen.size(), std::size_t{1});
    QVERIFY(Same(CodesOf(LoadBmpFile(QFile::encodeName(path).toStdString())), Shown()));
}

void EditWindowTest::saveFailureKeepsTheWork() {
    QTemporaryDir dir;
    // The first save asks for a file in a folder that is not there; the next is cancelled.
    const FileDialogAnswer asked({dir.filePath("missing/folder/logo.bmp"), std::nullopt});
    Keys("P");
    Drag({1, 1}, {5, 5});
    const LogoCodes drawn = Shown();
    BoxAnswer box(QMessageBox::Ok);
    // Returns after both the file dialog and the box about the failure have been answered, so the
    // counts can be checked right away.
    Command("saveAs").trigger();
    QCOMPARE(asked.seen.size(), std::size_t{1});
    QCOMPARE(box.texts.size(), 1);
    QVERIFY2(box.texts.front().contains("missing/folder/logo.bmp"), qPrintable(box.texts.front()));
    QVERIFY(window->isWindowModified());
    // A failed save gives the document no file. That is why the plain Save below asks for a name
    // again.
    QVERIFY(SavedFile().isEmpty());
    QVERIFY(Same(Shown(), drawn));
    // A cancelled choice writes nothing and asks nothing more.
    Command("save").trigger();
    QCOMPARE(asked.seen.size(), std::size_t{2});
    QCOMPARE(box.texts.size(), 1);
    QVERIFY(SavedFile().isEmpty());
}

void EditWindowTest::everyCommandShowsItsShortcut() {
    const QList<QAction*> all = window->actions();
    // Guards the loop below, which would pass without checking anything if the window had no
    // actions.
    QVERIFY(all.size() > 30);
    for (QAction* action : all) {
        QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->text()));
        QVERIFY2(action->toolTip().contains(action->shortcut().toString(QKeySequence::NativeText)),
                 qPrintable(action->toolTip()));
    }
    for (const char* tool : kTools) {
        // Each shortcut is typed just as the command gives it, and must check that tool. The
        // portable text is used because QKeySequence reads it back.
        Keys(Command(tool).shortcut().toString().toLatin1().constData());
        QCOMPARE(CheckedTool(), QString::fromLatin1(tool));
    }
}

void EditWindowTest::undoAndRedoNameTheirStep() {
    QCOMPARE(Command("undo").text(), QString("&Undo"));
    Keys("L");
    Drag({0, 0}, {9, 0});
    QCOMPARE(Command("undo").text(), QString("&Undo Line"));
    QCOMPARE(Command("undo").toolTip(), QString("Undo Line (Ctrl+Z)"));
    Keys("F");
    Click({5, 5});
    QCOMPARE(Command("undo").text(), QString("&Undo Fill"));
    // After an undo the step moves over: redo names the one taken back, and undo names the one
    // before it.
    Keys("Ctrl+Z");
    QCOMPARE(Command("undo").text(), QString("&Undo Line"));
    QCOMPARE(Command("redo").text(), QString("&Redo Fill"));
    QCOMPARE(Command("redo").toolTip(), QString("Redo Fill (Ctrl+Shift+Z)"));
    Keys("Ctrl+Z");
    QCOMPARE(Command("undo").text(), QString("&Undo"));
    QVERIFY(!Command("undo").isEnabled());
}

void EditWindowTest::keyboardAloneDraws() {
    // The cursor starts at (2, 2); Space draws a dot with the pencil.
    QVERIFY(Canvas().hasFocus());
    Press(Qt::Key_Right, Qt::ShiftModifier);  // (10, 2)
    Press(Qt::Key_Down);                      // (10, 3)
    Press(Qt::Key_Space);
    QVERIFY(Same(Shown(), WithPicture(Blank(), 10, 3, {"#"})));
    // A rectangle: Space at one corner, arrows, Space at the other; the
    // shape shows while the cursor moves.
    Keys("R");
    Press(Qt::Key_Down, Qt::NoModifier, 2);  // (10, 5)
    Press(Qt::Key_Space);
    // Three right and one down from (10, 5) end at (13, 6). With both corners included, that is a
    // rectangle of 4 by 2.
    Press(Qt::Key_Right, Qt::NoModifier, 3);
    Press(Qt::Key_Down);
    QCOMPARE(KeyboardCursor(), (Point{13, 6}));
    // The preview is on the canvas but not in the document until the second Space; the next check
    // holds the document against the dot alone.
    QVERIFY(Same(Shown(), WithPicture(WithPicture(Blank(), 10, 3, {"#"}), 10, 5, {"####", "####"})));
    QVERIFY(Same(document->model.Codes(), WithPicture(Blank(), 10, 3, {"#"})));  // not drawn yet
    Press(Qt::Key_Space);
    QVERIFY(Same(Shown(), WithPicture(Blank(), 10, 3, {"#---", "----", "####", "####"})));
    QCOMPARE(Command("undo").text(), QString("&Undo Rectangle"));
    // The cursor stays on the logo.
    Press(Qt::Key_Left, Qt::ShiftModifier, 3);
    // Three steps of eight from x 13 would end at -11; the cursor stops at 0 instead.
    QCOMPARE(KeyboardCursor(), (Point{0, 6}));
}

void EditWindowTest::keyboardMovesTheSelection() {
    const CodePicture block{"#+", ".#"};
    Open(WithPicture(Blank(), 2, 2, block));
    // Select the block from the keyboard: S, Space, arrows, Space.
    Keys("S");
    Press(Qt::Key_Space);
    Press(Qt::Key_Right);
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    // The frame runs from the first Space at (2, 2) to the second at (3, 3), both included.
    QCOMPARE(Selected(), std::optional<Rect>(Rect{2, 2, 2, 2}));
    // Arrows now move the selection: one pixel, Shift eight.
    Press(Qt::Key_Right);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    // The moves add up to (1, 8), taking the block from (2, 2) to (3, 10).
    QVERIFY(Same(Shown(), WithPicture(Blank(), 3, 10, block)));
    // The cursor stayed where the frame was finished: while a part is selected, the arrows move
    // the part instead.
    QCOMPARE(KeyboardCursor(), (Point{3, 3}));
    Keys("Return");
    QVERIFY(Same(Shown(), WithPicture(Blank(), 3, 10, block)));
    QCOMPARE(Command("undo").text(), QString("&Undo Move"));
    Keys("Ctrl+Z");
    QVERIFY(Same(Shown(), WithPicture(Blank(), 2, 2, block)));
}

void EditWindowTest::typedTextStartsAtTheKeyboardCursor() {
    Press(Qt::Key_Right, Qt::ShiftModifier);  // (10, 2)
    Press(Qt::Key_Down, Qt::ShiftModifier);   // (10, 10)
    Keys("T");
    QVERIFY(TextField().hasFocus());
    Type("Hi");
    QVERIFY(Selected().has_value());
    const Rect first = *Selected();
    QCOMPARE((Point{first.x, first.y}), (Point{10, 10}));
    // Alt+arrows move the text from the field; Shift eight pixels.
    Press(Qt::Key_Right, Qt::AltModifier);
    Press(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE((Point{Selected()->x, Selected()->y}), (Point{11, 18}));
    // Plain Return starts a new line in the text field, so placing the text needs Ctrl with it.
    Press(Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!Selected().has_value());
    QCOMPARE(Command("undo").text(), QString("&Undo Text"));
    const LogoCodes placed = Shown();
    QVERIFY(placed != Blank());
    // Placed, it is no longer selected: no frame, and Alt+Up moves the
    // keyboard cursor, not the text.
    QVERIFY(!Selected());
    QVERIFY(Canvas().hasFocus());
    Press(Qt::Key_Up, Qt::AltModifier);
    QVERIFY(Same(Shown(), placed));
    // Takes back the Alt+Up before it, so the cursor is where placing the text left it when the
    // next text starts.
    Press(Qt::Key_Down, Qt::AltModifier);
    // The next text starts under the last one, not on top of it.
    Keys("T");
    Type("Hi");
    const Rect second = *Selected();
    // The first text was moved to row 18, so the next row free below it is 18 plus its height.
    QVERIFY2(second.y >= 18 + first.height, qPrintable(QString::number(second.y)));
    Keys("Escape");
    QVERIFY(Same(Shown(), placed));
}

void EditWindowTest::shopNameInBigLettersInSixSteps() {
    // Ctrl+E opened the editor; then: T, two lines, centre, fit, place.
    Keys("T");
    Type("ZEDO");
    Press(Qt::Key_Return);
    Type("SHOP");
    Keys("Ctrl+E");
    Keys("Ctrl+Shift+F");
    Press(Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!Selected().has_value());
    const LogoCodes logo = Shown();
    // The bounds start inside out, so the first inked pixel sets them all. A logo left blank gives
    // a width of -100 and fails the check on the width.
    int left = kLogoWidth, right = -1, top = kLogoHeight, bottom = -1;
    std::vector<int> inkedRows;
    for (int y = 0; y < kLogoHeight; ++y) {
        bool row = false;
        for (int x = 0; x < kLogoWidth; ++x)
            if (CodeAt(logo, x, y) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                row = true;
            }
        // One entry a row, 1 with ink and 0 without, so that the gap between the lines can be
        // counted below.
        inkedRows.push_back(row);
    }
    // Big: most of the width, on the logo, two lines with a gap between.
    QVERIFY2(right - left + 1 >= 70, qPrintable(QString::number(right - left + 1)));
    QVERIFY(left >= 0 && right < kLogoWidth && top >= 0 && bottom < kLogoHeight);
    // An odd remainder cannot be halved: 83 pixels of ink leave 17, which makes margins of 8 and
    // 9. Hence a difference of one is accepted.
    QVERIFY(std::abs(left - (kLogoWidth - 1 - right)) <= 1);  // centred across
    // Counts the empty rows between the first and last inked ones. The range stops before the last
    // row, which has ink and would add nothing.
    const int gap = int(std::count(inkedRows.begin() + top, inkedRows.begin() + bottom, 0));
    QVERIFY(gap >= 1);
    // One size larger would not fit.
    QFont font(Named<QComboBox>(*window, "textFont").currentText());
    font.setPixelSize(TextSize().value() + 1);
    const CodeGrid larger = RenderTextCodes("ZEDO\nSHOP", {font, 3, TextEdges::Sharp, Align::Centre});
    // Too wide or too high is enough: the fitted size is the largest at which both still hold.
    QVERIFY(larger.width > kLogoWidth || larger.height > kLogoHeight);
}

void EditWindowTest::greysAndControlsAreNamedForTheKeyboard() {
    const QStringList names{"White", "Light grey", "Dark grey", "Black"};
    for (std::uint8_t code = 0; code < 4; ++code) {
        TGreySwatch* swatch = &Swatch(code);
        QCOMPARE(swatch->accessibleName(), names[code]);
        QVERIFY(swatch->focusPolicy() & Qt::TabFocus);
    }
    QCOMPARE(Canvas().accessibleName(), QString("Logo canvas"));
    QCOMPARE(Canvas().accessibleDescription(), QString("Pencil tool, cursor at 2, 2"));
    Press(Qt::Key_Right);
    QCOMPARE(Canvas().accessibleDescription(), QString("Pencil tool, cursor at 3, 2"));
    QCOMPARE(TextField().accessibleName(), QString("Text"));
    QCOMPARE(TextSize().accessibleName(), QString("Text size"));
    // Tab reaches a swatch from the canvas; Space takes its grey.
    QVERIFY(Canvas().hasFocus());
    // Stops at the first swatch. The limit of ten keeps a broken tab order from looping for ever;
    // the check after the loop then fails.
    for (int i = 0; i < 10 && !qobject_cast<TGreySwatch*>(QApplication::focusWidget()); ++i)
        Press(Qt::Key_Tab);
    auto* swatch = qobject_cast<TGreySwatch*>(QApplication::focusWidget());
    QVERIFY(swatch);
    // One Tab further leads to the light grey swatch, so Space gives code 1. The left button
    // started with black, so the change can be seen.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Space);
    QCOMPARE(LeftGrey(), std::uint8_t{1});
}

void EditWindowTest::swatchesTellEachButtonsGreyFromTheStart() {
    // What a screen reader reads of each swatch: checked, and for which
    // button; the "L" and "R" marks show the same.
    const auto read = [this] {
        QStringList told;
        for (std::uint8_t code = 0; code < 4; ++code) {
            // Asked through Qt's accessibility layer, which adds fallbacks that the swatch's own
            // properties do not show.
            QAccessibleInterface* swatch = QAccessible::queryAccessibleInterface(&Swatch(code));
            const QAccessible::State state = swatch->state();
            const char* box = !state.checkable ? "" : state.checked ? "[x] " : "[ ] ";
            told << QStringLiteral("%1%2 %3").arg(box, swatch->text(QAccessible::Name),
                                                  swatch->text(QAccessible::Description));
        }
        return told.join(" | ");
    };
    // An unchecked swatch has no description of its own: its tooltip stands in.
    const QString light = "Light grey", dark = "Dark grey";
    QCOMPARE(read(), QString("[x] White Right button | [ ] Light grey %1 | [ ] Dark grey %2 | [x] Black Left button")
                         .arg(light, dark));
    // White and black trade buttons. Both stay checked, so only the descriptions change.
    Keys("X");
    QCOMPARE(read(), QString("[x] White Left button | [ ] Light grey %1 | [ ] Dark grey %2 | [x] Black Right button")
                         .arg(light, dark));
    // The right button already has black after the swap. Taking it for the left as well gives one
    // swatch both buttons and unchecks white.
    Keys("4");
    QCOMPARE(read(), QString("[ ] White White | [ ] Light grey %1 | [ ] Dark grey %2 | [x] Black Left and right button")
                         .arg(light, dark));
    // Clicking a swatch picks it and never unchecks it: the check is the
    // buttons' state, not the click's.
    QTest::mouseClick(&Swatch(3), Qt::LeftButton);
    // A plain checkable button would be switched off by a click while checked.
    QVERIFY(Swatch(3).isChecked());
    // The left button moves to dark grey. Black stays checked, since the right button still has
    // it.
    QTest::mouseClick(&Swatch(2), Qt::LeftButton);
    QCOMPARE(
        read(),
        QString("[ ] White White | [ ] Light grey %1 | [x] Dark grey Left button | [x] Black Right button").arg(light));
}

void EditWindowTest::fontListNamesEachFamilyOnce() {
    // One family from two foundries is one name; a bracket inside a name stays.
    QCOMPARE(
        FamiliesOnce({"C059 [UKWN]", "C059 [urw]", "DejaVu Sans", "Nimbus Sans [UKWN]", "Nimbus Sans", "Odd [1] Face"}),
        QStringList({"C059", "DejaVu Sans", "Nimbus Sans", "Odd [1] Face"}));
    QStringList listed;
    for (int i = 0; i < Named<QComboBox>(*window, "textFont").count(); ++i)
        listed << Named<QComboBox>(*window, "textFont").itemText(i);
    QVERIFY(!listed.isEmpty());
    // A set drops repeats, so equal sizes mean that no name is listed twice.
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
    // Matches a space and a bracketed part at the end of a name: "C059 [UKWN]" has one, "Odd [1]
    // Face" does not. For a name without one, indexOf below gives -1, and left(-1) returns the
    // whole name.
    const QRegularExpression foundry(QStringLiteral(" \\[[^]]*\\]$"));
    for (const QString& family : listed)
        QVERIFY2(!foundry.match(family).hasMatch(), qPrintable(family));
    // Every family of the desktop is there, under its plain name.
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            QVERIFY2(listed.contains(family.left(family.indexOf(foundry))), qPrintable(family));
}

void EditWindowTest::toolBarsShowIconsOwnWithoutATheme() {
    // No icon theme at all: the icons are our own files, the twice-size one
    // drawn afresh for two device pixels to a pixel.
    window.reset();
    const QStringList searched = QIcon::themeSearchPaths();
    // The paths belong to the whole program. They are emptied before the window is built and put
    // back straight after, before any check can leave the test early and pass the change on to
    // later ones.
    QIcon::setThemeSearchPaths({});
    Remake();
    QIcon::setThemeSearchPaths(searched);
    // The command's object name, then the name of its icon file.
    const QList<std::pair<const char*, QString>> expected = {{"toolPencil", "draw-freehand"},
                                                             {"toolLine", "draw-line"},
                                                             {"toolRectangle", "draw-rectangle"},
                                                             {"toolEllipse", "draw-ellipse"},
                                                             {"toolFill", "color-fill"},
                                                             {"toolText", "draw-text"},
                                                             {"toolSelect", "edit-select"},
                                                             {"toolPicker", "color-picker"},
                                                             {"filled", "filled-shapes"},
                                                             {"undo", "edit-undo"},
                                                             {"redo", "edit-redo"},
                                                             {"bold", "format-text-bold"},
                                                             {"alignLeft", "format-justify-left"},
                                                             {"alignCentre", "format-justify-center"},
                                                             {"alignRight", "format-justify-right"},
                                                             {"fitWidth", "zoom-fit-width"}};
    for (const auto& [command, name] : expected) {
        const QAction* action = &Command(command);
        const QImage once = ReadArtwork(QStringLiteral(":/icons/%1.png").arg(name));
        const QImage twice = ReadArtwork(QStringLiteral(":/icons/%1@2x.png").arg(name));
        QCOMPARE(once.size(), QSize(24, 24));
        QCOMPARE(twice.size(), QSize(48, 48));
        // QImage's comparison also looks at the format, so both sides are brought to the same one
        // and just the pixels decide.
        const auto pixels = [](const QImage& image) {
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        QVERIFY2(pixels(action->icon().pixmap(QSize(24, 24), 1.0).toImage()) == pixels(once), qPrintable(name));
        // At a ratio of 2.0 a pixmap of 24 by 24 has 48 by 48 real pixels. An icon scaled up from
        // the small file would differ from the large one.
        QVERIFY2(pixels(action->icon().pixmap(QSize(24, 24), 2.0).toImage()) == pixels(twice), qPrintable(name));
    }
    // On the tool bars each shows as its icon, its name and key in the tooltip.
    for (const QToolBar* bar : window->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                // Separators and embedded controls have no tool button and are passed over.
                QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
                QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
                QVERIFY(!action->toolTip().isEmpty());
            }
    QCOMPARE(Command("toolPencil").toolTip(), QString("Pencil (P)"));
}

void EditWindowTest::toolBarsFitTheFirstWidthInGerman() {
    // The window must be built after the translation is loaded, so that its bars are laid out with
    // the German texts.
    window.reset();
    auto* application = static_cast<ZedovudeApplication*>(QCoreApplication::instance());
    QVERIFY(application->LoadTranslations(QLocale(QLocale::German, QLocale::Germany)));
    OpenOn(std::make_unique<TestDocument>());
    // Shows that German is really in use; without this, the widths could be checked against the
    // English texts unnoticed.
    QCOMPARE(Named<QCheckBox>(*window, "textSmooth").text(), QString("Glatte Kanten"));
    // Nothing behind the tool bars' » button: every control is shown.
    for (const QToolBar* bar : window->findChildren<QToolBar*>()) {
        // The name Qt gives its own overflow button. A bar may lack the button or keep it hidden;
        // both mean that everything fits.
        const auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY2(more == nullptr || !more->isVisible(), qPrintable(bar->windowTitle()));
    }
    QVERIFY(Named<QCheckBox>(*window, "textSmooth").isVisible());
    QVERIFY(TextSize().isVisible());
    // The translation belongs to the application and not to the window, so it would otherwise stay
    // for the tests that follow.
    application->LoadTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
}

void EditWindowTest::everyMenuHasDistinctMnemonics() {
    // The menu bar counts as a menu of its own, followed by the entries of each menu. The same
    // letter may appear in two different menus, but not twice in one.
    QList<QList<QAction*>> menus{window->menuBar()->actions()};
    for (QAction* item : window->menuBar()->actions())
        menus << item->menu()->actions();
    for (const QList<QAction*>& menu : menus) {
        const QString letters = Mnemonics(menu);
        for (const QChar letter : letters)
            QVERIFY2(letters.count(letter) == 1, qPrintable(letters));
    }
}

void EditWindowTest::textsAndShortcutsUnderATranslation() {
    window.reset();
    MarkingTranslator marking;
    // Installed with no window open, so every text of the new window is looked up through it.
    QCoreApplication::installTranslator(&marking);
    OpenOn(std::make_unique<TestDocument>());
    // The inner marks show that the file's name was looked up by itself before it was put into the
    // title, which has its own marks.
    QCOMPARE(window->windowTitle(), QString("<<Untitled.bmp>[*] - Logo Editor>"));
    QCOMPARE(Named<TPhoneDisplay>(*window, "phone").toolTip(), QString("<The logo as the phone shows it>"));
    QCOMPARE(Canvas().accessibleDescription(), QString("<<Pencil> tool, cursor at 2, 2>"));
    // Shortcuts are no texts to translate: under any translation they work.
    Keys("L");
    QCOMPARE(CheckedTool(), QString("toolLine"));
    Drag({0, 0}, {9, 0});
    QCOMPARE(Command("undo").text(), QString("<&Undo %1>").arg("<Line>"));
    Keys("Ctrl+Z");
    QCOMPARE(Command("redo").text(), QString("<&Redo %1>").arg("<Line>"));
    Keys("Ctrl+Y");
    QCOMPARE(Command("undo").text(), QString("<&Undo %1>").arg("<Line>"));
    // The translator lives on this function's stack, so the application lets go of it before it
    // ends.
    QCoreApplication::removeTranslator(&marking);
}

void EditWindowTest::saveAsAsksBeforeReplacingTheSuffixedFile_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("keep the file") << false;
    QTest::newRow("replace it") << true;
}

void EditWindowTest::saveAsAsksBeforeReplacingTheSuffixedFile() {
    QFETCH(bool, replace);
    QTemporaryDir dir;
    const QString kept = dir.filePath("keep.bmp");
    {
        // The inner block closes the file, so its content is on disk before the dialog looks for
        // it.
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    Keys("P");
    Drag({1, 1}, {5, 1});
    // The real dialog: type the name without a suffix, press Enter, and
    // answer the question about replacing.
    QStringList questions;
    // Runs inside the loops of the dialog and of the question it raises, as saveAs does not return
    // before they close.
    QTimer driver;
    connect(&driver, &QTimer::timeout, [&] {
        // The question lies over the file dialog and is the active modal widget while open, so
        // each tick sees the one that needs an answer.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions << box->text();
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // After "No" the dialog comes back for another name. Cancelling it ends the save;
            // typing again would ask the same question for ever.
            if (!questions.isEmpty()) {
                dialog->reject();
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // Once the name is in, later ticks leave the field alone while the queued Return is on
            // its way.
            if (!name || name->text() == dir.filePath("keep"))
                return;
            name->setText(dir.filePath("keep"));
            // Queued, so the question it raises finds the timer free.
            QMetaObject::invokeMethod(
                name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
        }
    });
    driver.start(20);
    Command("saveAs").trigger();
    QCOMPARE(SavedFile(), replace ? kept : QString());
    // The typed name "keep" matches no file. One question that names keep.bmp shows that the
    // suffix was added before the check for an existing file.
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.front().contains("keep.bmp"), qPrintable(questions.front()));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (replace)
        QVERIFY(Same(CodesOf(LoadBmpFile(QFile::encodeName(kept).toStdString())), Shown()));
    else
        QCOMPARE(file.readAll(), QByteArray("precious"));
}

ZEDOVUDE_TEST_MAIN(EditWindowTest)

#include "test_edit_window.moc"
