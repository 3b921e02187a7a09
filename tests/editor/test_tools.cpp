// The tools without a window: per tool, presses, drags and releases on the
// logo against pictures drawn by hand; the preview before the release is
// what lands, the gesture is one step with its name, and undo restores the
// start.
#include "editor/tools.hpp"
#include "tests/support/code_picture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives each editor tool with the presses, drags and releases a window would send, and compares
// the canvas with hand-drawn character pictures. A ToolCase holds the gesture, the starting
// picture and the expected one, and a function that makes a new tool. ToolGesture plays every case
// to its release, then checks the preview, the landed picture and the undo step; DragGesture plays
// those that wait for a release and cancels them midway. The picker, selection and text tools keep
// state between gestures, so they also have tests that call them directly. The tools receive the
// canvas with each call, and the calls must come in the order press, drag, release.
constexpr std::uint8_t kWhiteCode = 0, kLight = 1, kDark = 2, kBlackCode = 3;

LogoCodes Blank(std::uint8_t code = kWhiteCode) {
    LogoCodes codes;
    codes.fill(code);
    return codes;
}

LogoCodes Drawn(const CodePicture& picture, int x = 0, int y = 0) {
    return WithPicture(Blank(), x, y, picture);
}

struct Gesture {
    Point press;
    std::vector<Point> drags = {};
    // Defaults to the press, so a case that gives only one point is a click in place.
    Point release = press;
};

// The table below fills these fields by position, so a new field belongs at the end, with a
// default, or every entry has to change.
struct ToolCase {
    std::string name;
    // A factory instead of a tool, so that no run inherits state from another.
    std::unique_ptr<Tool> (*make)();
    Stroke stroke;
    Gesture gesture;
    CodePicture start = {};  // at (0, 0) on white
    // Where the expected picture's top-left corner lies on the logo; it often includes a margin to
    // show that the surroundings stay white.
    Point at;
    CodePicture expected;
    std::optional<Step> step;        // the undo step's name; none when nothing changes
    // A fill can run past the small start picture: light poured into its open area floods the
    // whole logo, and the expected background is then light.
    std::uint8_t rest = kWhiteCode;  // around the start picture afterwards
    bool landsOnPress = false;       // a click tool: done on the press, nothing to cancel
};

constexpr Stroke kBlack{kBlackCode, Shape::Outline};
constexpr Stroke kFilledBlack{kBlackCode, Shape::Filled};

// The drags lead away from the final shape on purpose: the shallow line passes (20, 30) before it
// ends at (15, 12), and only the last position may show. That line spreads 6 columns over 3 rows,
// two to a row, and gives the same pixels drawn backwards. The rectangle from (-2, -2) to (2, 2)
// shows only its right and bottom sides. A fill at (0, 0) fenced by (1, 0) and (0, 1) stays in its
// cell, because it does not spread across corners.
const ToolCase kToolCases[] = {
    {"PencilDot", MakePencil, kBlack, {{3, 4}}, {}, {3, 4}, {"#"}, Step::Pencil},
    {"PencilPath", MakePencil, {kDark}, {{0, 0}, {{3, 0}}, {3, 2}}, {}, {0, 0}, {"++++", "---+", "---+"}, Step::Pencil},
    {"PencilOffTheLogoOnly", MakePencil, kBlack, {{-5, -5}, {{-1, -3}}, {-2, -1}}, {}, {0, 0}, {"-"}, std::nullopt},
    {"ShallowLine",
     MakeLine,
     kBlack,
     {{10, 10}, {{20, 30}}, {15, 12}},
     {},
     {10, 10},
     {"##----", "--##--", "----##"},
     Step::Line},
    {"ShallowLineBackwards",
     MakeLine,
     kBlack,
     {{15, 12}, {}, {10, 10}},
     {},
     {10, 10},
     {"##----", "--##--", "----##"},
     Step::Line},
    {"SteepLine",
     MakeLine,
     {kLight},
     {{0, 0}, {}, {2, 5}},
     {},
     {0, 0},
     {".--", ".--", "-.-", "-.-", "--.", "--."},
     Step::Line},
    {"LineOffTheLogo", MakeLine, kBlack, {{97, 57}, {}, {103, 57}}, {}, {96, 57}, {"-###"}, Step::Line},
    {"LineFilledIsStillALine",
     MakeLine,
     kFilledBlack,
     {{0, 0}, {}, {2, 2}},
     {},
     {0, 0},
     {"#--", "-#-", "--#"},
     Step::Line},
    {"RectangleOutlineFromEitherCorner",
     MakeRectangle,
     {kDark},
     {{14, 13}, {{0, 0}}, {10, 10}},
     {},
     {10, 10},
     {"+++++", "+---+", "+---+", "+++++"},
     Step::Rectangle},
    {"RectangleFilled",
     MakeRectangle,
     {kLight, Shape::Filled},
     {{1, 1}, {}, {3, 2}},
     {},
     {0, 0},
     {"-----", "-...-", "-...-", "-----"},
     Step::Rectangle},
    {"RectangleClippedAtTopLeft",
     MakeRectangle,
     kBlack,
     {{-2, -2}, {}, {2, 2}},
     {},
     {0, 0},
     {"--#-", "--#-", "###-", "----"},
     Step::Rectangle},
    {"RectangleClippedAtBottomRight",
     MakeRectangle,
     kFilledBlack,
     {{98, 56}, {}, {120, 70}},
     {},
     {97, 55},
     {"---", "-##", "-##"},
     Step::Rectangle},
    {"CircleOutline",
     MakeEllipse,
     kBlack,
     {{20, 20}, {}, {24, 24}},
     {},
     {20, 20},
     {"-###-", "#---#", "#---#", "#---#", "-###-"},
     Step::Ellipse},
    {"CircleFilled",
     MakeEllipse,
     {kDark, Shape::Filled},
     {{24, 24}, {}, {20, 20}},
     {},
     {20, 20},
     {"-+++-", "+++++", "+++++", "+++++", "-+++-"},
     Step::Ellipse},
    {"EllipseOneColumnWide",
     MakeEllipse,
     kBlack,
     {{30, 0}, {}, {30, 3}},
     {},
     {29, 0},
     {"-#-", "-#-", "-#-", "-#-", "---"},
     Step::Ellipse},
    {"EllipseOneRowHigh",
     MakeEllipse,
     kBlack,
     {{30, 5}, {}, {33, 5}},
     {},
     {29, 4},
     {"------", "-####-", "------"},
     Step::Ellipse},
    {"EllipseTwoByTwo", MakeEllipse, kBlack, {{40, 40}, {}, {41, 41}}, {}, {40, 40}, {"##", "##"}, Step::Ellipse},
    {"FillStopsAtDiagonals",
     MakeFill,
     {kDark},
     {{0, 0}},
     {"-#---", "#----", "-----"},
     {0, 0},
     {"+#---", "#----", "-----"},
     Step::Fill,
     kWhiteCode,
     true},
    {"FillReachesTheWholeArea",
     MakeFill,
     {kLight},
     {{4, 2}},
     {"-#---", "#----", "-----"},
     {0, 0},
     {"-#...", "#....", "....."},
     Step::Fill,
     kLight,
     true},
    {"FillInsideAnOutline",
     MakeFill,
     {kDark},
     {{1, 1}},
     {"#####", "#---#", "#-#-#", "#####"},
     {0, 0},
     {"#####", "#+++#", "#+#+#", "#####"},
     Step::Fill,
     kWhiteCode,
     true},
    {"FillWithItsOwnGrey", MakeFill, kBlack, {{0, 0}}, {"#-"}, {0, 0}, {"#-"}, std::nullopt, kWhiteCode, true},
    {"PickerLeavesThePicture", MakePicker, kBlack, {{1, 0}}, {"#+"}, {0, 0}, {"#+"}, std::nullopt, kWhiteCode, true},
};

class ToolGesture : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolGesture, PreviewLandsAsOneNamedStep) {
    const ToolCase& test = GetParam();
    const LogoCodes start = Drawn(test.start);
    LogoCanvas canvas(start);
    const std::unique_ptr<Tool> tool = test.make();
    tool->Press(canvas, test.gesture.press, test.stroke);
    // A drag tool is busy until the release; a click tool has finished already, and the drag and
    // release that follow must add nothing.
    EXPECT_EQ(tool->Busy(), !test.landsOnPress);
    for (const Point to : test.gesture.drags)
        tool->Drag(canvas, to);
    // Brings the tool to the release point first, so that the preview taken next can be compared
    // with what the release lands.
    tool->Drag(canvas, test.gesture.release);
    const LogoCodes preview = tool->Preview(canvas);
    tool->Release(canvas, test.gesture.release);
    EXPECT_FALSE(tool->Busy());

    // Built from the bottom up: the background, the start picture at the origin, then the expected
    // picture over it. Cells of the start outside the expected picture must therefore survive.
    const LogoCodes expected =
        WithPicture(WithPicture(Blank(test.rest), 0, 0, test.start), test.at.x, test.at.y, test.expected);
    EXPECT_TRUE(SameCodes(canvas.Composed(), expected));
    EXPECT_TRUE(SameCodes(preview, expected)) << "the preview differs from what landed";
    // Both sides are optional, so a case without a step requires that the canvas has nothing to
    // undo.
    EXPECT_EQ(canvas.UndoStep(), test.step);
    if (test.step) {
        EXPECT_TRUE(canvas.Undo());
        EXPECT_TRUE(SameCodes(canvas.Codes(), start));
        // More than one step for the gesture would leave something to undo here.
        EXPECT_FALSE(canvas.CanUndo());
        EXPECT_EQ(canvas.RedoStep(), test.step);
    }
}

// A suite of its own, because every TEST_P of a suite runs with all the cases given to that suite,
// and this one takes only some.
class DragGesture : public testing::TestWithParam<ToolCase> {};

TEST_P(DragGesture, CancelBeforeTheReleaseLeavesNoTrace) {
    const ToolCase& test = GetParam();
    const LogoCodes start = Drawn(test.start);
    LogoCanvas canvas(start);
    const std::unique_ptr<Tool> tool = test.make();
    tool->Press(canvas, test.gesture.press, test.stroke);
    // Without a gesture under way the rest of the test would prove nothing, so it stops here.
    ASSERT_TRUE(tool->Busy());
    for (const Point to : test.gesture.drags)
        tool->Drag(canvas, to);
    // Until the release the drawing may exist only in the preview; the canvas's own codes stay as
    // they were.
    EXPECT_TRUE(SameCodes(canvas.Codes(), start)) << "drew before the release";
    tool->Cancel(canvas);
    EXPECT_FALSE(tool->Busy());
    EXPECT_TRUE(SameCodes(tool->Preview(canvas), start));
    // The button still comes up after a cancel, so a release without a gesture has to be harmless.
    tool->Release(canvas, test.gesture.release);
    EXPECT_TRUE(SameCodes(canvas.Composed(), start));
    EXPECT_FALSE(canvas.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolGesture, testing::ValuesIn(kToolCases),
                         [](const auto& info) { return info.param.name; });

// Only the tools that wait for a release have anything to cancel.
std::vector<ToolCase> DragCases() {
    std::vector<ToolCase> drags;
    for (const ToolCase& test : kToolCases)
        if (!test.landsOnPress)
            drags.push_back(test);
    return drags;
}

INSTANTIATE_TEST_SUITE_P(Tools, DragGesture, testing::ValuesIn(DragCases()),
                         [](const auto& info) { return info.param.name; });

TEST(PickerTool, HandsTheGreyUnderThePressOnce) {
    LogoCanvas canvas(Drawn({"#+."}));
    PickerTool picker;
    picker.Press(canvas, {1, 0}, kBlack);
    EXPECT_EQ(picker.TakePicked(), kDark);
    // Taking the grey empties the picker, so one press cannot change the colour twice.
    EXPECT_EQ(picker.TakePicked(), std::nullopt);
    // A press off the logo has no cell under it and picks nothing.
    picker.Press(canvas, {-1, 0}, kBlack);
    EXPECT_EQ(picker.TakePicked(), std::nullopt);
}

class SelectToolTest : public testing::Test {
protected:
    static inline const CodePicture kBlock{"#+", ".#"};
    LogoCanvas canvas{Drawn(kBlock, 10, 10)};
    SelectTool select;

    void Gesture(Point from, Point to) {
        select.Press(canvas, from, kBlack);
        // Passes through the point halfway, so the release has to move on from an earlier
        // position.
        select.Drag(canvas, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        select.Release(canvas, to);
    }
};

TEST_F(SelectToolTest, BandSelectsAndShowsWhileDragged) {
    select.Press(canvas, {12, 12}, kBlack);
    select.Drag(canvas, {200, 5});
    // The band runs from (12, 12) to (200, 5). Clipped to the logo it covers columns 12 to 99,
    // which is 88, and rows 5 to 12, which is 8; dragging up or left of the press is allowed.
    EXPECT_EQ(select.Frame(canvas), (Rect{12, 5, 88, 8}));
    EXPECT_FALSE(canvas.Selection());
    // The release point replaces the last drag: both corners count, so 10 to 12 is 3 cells each
    // way.
    select.Release(canvas, {10, 10});
    EXPECT_EQ(canvas.Selection(), (Rect{10, 10, 3, 3}));
    EXPECT_EQ(select.Frame(canvas), canvas.Selection());
    // A click without a drag deselects.
    Gesture({50, 50}, {50, 50});
    EXPECT_FALSE(canvas.Selection());
    EXPECT_FALSE(canvas.CanUndo());
}

TEST_F(SelectToolTest, DragInsideMovesTheSelectionAsOneStep) {
    Gesture({10, 10}, {11, 11});
    // Starts inside the selection, so it moves it instead of drawing a new band. The shift is
    // (-10, +20), from (10, 10) to (0, 30).
    Gesture({11, 11}, {1, 31});
    EXPECT_TRUE(SameCodes(canvas.Composed(), Drawn(kBlock, 0, 30)));
    // The release leaves the part floating: the codes show only the white hole until Commit lands
    // it.
    EXPECT_TRUE(SameCodes(canvas.Codes(), Blank()));
    canvas.Commit();
    EXPECT_EQ(canvas.UndoStep(), Step::Move);
    EXPECT_TRUE(canvas.Undo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn(kBlock, 10, 10)));
}

class TextToolTest : public testing::Test {
protected:
    static inline const CodeGrid kText{3, 2, {3, kSeeThrough, 3, 3, 3, 3}};  // "#-#", "###"
    LogoCanvas canvas{Drawn({"...."})};
    TextTool text;

    void Click(Point at) {
        text.Press(canvas, at, kBlack);
        text.Release(canvas, at);
    }
};

TEST_F(TextToolTest, StartsAtTheClickAndLandsOnAClickOutside) {
    Click({1, 0});
    EXPECT_EQ(text.Box(), (Point{1, 0}));
    // The see-through cell lets the light one at (2, 0) show between the two black ones, hence
    // ".#.#".
    text.Show(canvas, kText);
    EXPECT_TRUE(SameCodes(canvas.Composed(), Drawn({".#.#", "-###"})));
    // Showing the text again (the user typed) replaces it, still unlanded.
    text.Show(canvas, FilledGrid(1, 1, kDark));
    EXPECT_TRUE(SameCodes(canvas.Composed(), Drawn({".+.."})));
    text.Show(canvas, kText);
    // A drag on the text moves it; a click outside lands it as "Text".
    text.Press(canvas, {2, 1}, kBlack);
    text.Drag(canvas, {30, 20});
    text.Release(canvas, {31, 21});
    EXPECT_EQ(text.Box(), (Point{30, 20}));
    // This click only lands the text; it does not open a box at (90, 50) as well.
    Click({90, 50});
    EXPECT_FALSE(text.Box());
    EXPECT_FALSE(canvas.HasFloating());
    EXPECT_TRUE(SameCodes(canvas.Codes(), WithPicture(Drawn({"...."}), 30, 20, {"#-#", "###"})));
    EXPECT_EQ(canvas.UndoStep(), Step::Text);
    EXPECT_FALSE(canvas.Selection());
    // The next click starts a new text box where it is, not on the last one.
    Click({5, 40});
    EXPECT_EQ(text.Box(), (Point{5, 40}));
    EXPECT_FALSE(canvas.HasFloating());
}

// Placed (Ctrl+Enter) the text is picture: nothing selected is left for
// the arrows to lift, which would leave white where it was.
TEST_F(TextToolTest, PlacedTextIsNoLongerSelected) {
    Click({1, 0});
    text.Show(canvas, kText);
    text.Place(canvas);
    EXPECT_FALSE(text.Box());
    EXPECT_FALSE(canvas.Selection());
    // Lifts nothing because nothing is selected; otherwise the text would be afloat again and the
    // codes below it white.
    canvas.Lift();
    EXPECT_TRUE(SameCodes(canvas.Composed(), Drawn({".#.#", "-###"})));
    EXPECT_EQ(canvas.UndoStep(), Step::Text);
}

TEST_F(TextToolTest, AnEmptyBoxMovesToTheNextClick) {
    Click({1, 1});
    // No text was shown in the first box, so there is nothing to land and the box simply starts
    // again here.
    Click({7, 8});
    EXPECT_EQ(text.Box(), (Point{7, 8}));
    EXPECT_FALSE(canvas.CanUndo());
}

TEST_F(TextToolTest, DropLeavesThePictureAsItWas) {
    Click({0, 0});
    text.Show(canvas, kText);
    // Leaves on the logo only the top row's last two cells, see-through and black, at (0, 57). The
    // part outside is clipped in the picture shown.
    text.MoveTo(canvas, {-1, 57});
    EXPECT_TRUE(SameCodes(canvas.Composed(), WithPicture(Drawn({"...."}), 0, 57, {"-#"})));
    text.Drop(canvas);
    EXPECT_FALSE(text.Box());
    EXPECT_TRUE(SameCodes(canvas.Composed(), Drawn({"...."})));
    EXPECT_FALSE(canvas.CanUndo());
    EXPECT_FALSE(canvas.Modified());
}

// Each step through the history keeps its name both ways.
TEST(ToolHistory, UndoAndRedoNameTheirSteps) {
    LogoCanvas canvas;
    // Goes from press to release with no drag between, so the release point alone must set the end
    // of the shape.
    const auto use = [&](const std::unique_ptr<Tool>& tool, Point from, Point to) {
        tool->Press(canvas, from, kBlack);
        tool->Release(canvas, to);
    };
    use(MakeRectangle(), {0, 0}, {9, 9});
    // Inside the outline drawn before, so the fill changes cells and earns a step of its own.
    use(MakeFill(), {5, 5}, {5, 5});
    use(MakeLine(), {20, 0}, {30, 0});
    EXPECT_EQ(canvas.UndoStep(), Step::Line);
    canvas.Undo();
    // An undone step's name moves from the undo side to the redo side, and Redo moves it back.
    EXPECT_EQ(canvas.UndoStep(), Step::Fill);
    EXPECT_EQ(canvas.RedoStep(), Step::Line);
    canvas.Undo();
    EXPECT_EQ(canvas.UndoStep(), Step::Rectangle);
    EXPECT_EQ(canvas.RedoStep(), Step::Fill);
    canvas.Redo();
    EXPECT_EQ(canvas.UndoStep(), Step::Fill);
    EXPECT_EQ(canvas.RedoStep(), Step::Line);
}

}  // namespace
