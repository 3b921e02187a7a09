// The editor's canvas: the ellipse's shape over many boxes, the selection,
// the floating layer, copy and cut, and undo and redo with their steps'
// names and the modified state.
#include "editor/canvas.hpp"
#include "tests/support/code_picture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Runs the canvas through drawing, selecting, lifting, pasting, transforming and undoing, and
// compares the result with small character pictures. Drawn puts such a picture on a white logo, a
// LogoCanvas starts from it, and SameCodes checks the outcome. Codes is read for the picture as
// landed, Composed for the same picture with the floating layer on top, so a layer in flight shows
// in the second alone. CanvasTest gives its tests a fresh canvas with one block at (10, 10), and
// Transform reuses that fixture with a table of commands. The ellipse tests draw straight into
// LogoCodes, and the revision table runs a setup and a command per case.
constexpr std::uint8_t kWhiteCode = 0, kLight = 1, kDark = 2, kBlackCode = 3;

LogoCodes Blank(std::uint8_t code = kWhiteCode) {
    LogoCodes codes;
    codes.fill(code);
    return codes;
}

LogoCodes Drawn(const CodePicture& picture, int x = 0, int y = 0) {
    return WithPicture(Blank(), x, y, picture);
}

// Goes through Draw, so a dot that changes a cell is a whole undo step of its own.
void Dot(LogoCanvas& canvas, Point p, std::uint8_t code) {
    canvas.Draw(Step::Pencil, [&](LogoCodes& c) { DrawPixel(c, p, code); });
}

TEST(CanvasDraw, StampLeavesSeeThroughCellsAloneAndClipsAtTheEdge) {
    LogoCanvas canvas(Drawn({"....", "...."}));
    // The cells land on columns 1 to 3. Row 0 puts black on column 1 and white on column 3 and
    // leaves the light cell between them, giving ".#.-"; row 1 changes only column 2. White is a
    // real value here and covers what lies below, unlike kSeeThrough.
    canvas.Paste({3, 2, {3, kSeeThrough, 0, kSeeThrough, 2, kSeeThrough}}, {1, 0});
    // Covers columns -2 to 0 and rows 56 to 58, of which only column 0 in rows 56 and 57 is on the
    // 100 x 58 logo. The first paste is still floating at this point and has to land, not vanish,
    // when the second arrives.
    canvas.Paste(FilledGrid(3, 3, kBlackCode), {-2, 56});
    canvas.Commit();
    EXPECT_TRUE(SameCodes(canvas.Codes(), WithPicture(Drawn({".#.-", "..+."}), 0, 56, {"#-", "#-"})));
    EXPECT_EQ(canvas.UndoStep(), Step::Paste);
}

TEST(CanvasDraw, ClearWhitensAllAsOneStep) {
    LogoCanvas canvas(Drawn({"#+.", "+.#"}));
    canvas.SelectAll();
    canvas.Clear();
    EXPECT_TRUE(SameCodes(canvas.Codes(), Blank()));
    EXPECT_FALSE(canvas.Selection());
    EXPECT_EQ(canvas.UndoStep(), Step::Clear);
    EXPECT_TRUE(canvas.Undo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn({"#+.", "+.#"})));
}

// The ellipse in every box up to 14 x 14: inside the box and touching all
// its sides, mirror-symmetric, near the true ellipse, the outline connected
// and the filled shape solid rows that hold the outline.
TEST(CanvasEllipse, HasTheShapeOfAnEllipseInEveryBox) {
    for (int w = 1; w <= 14; ++w)
        for (int h = 1; h <= 14; ++h) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            LogoCodes outline = Blank(), filled = Blank();
            // Both corners belong to the box, hence the - 1. The largest box ends at (23, 23),
            // well inside the logo, so clipping cannot disturb the shape.
            const Point a{10, 10}, b{10 + w - 1, 10 + h - 1};
            DrawEllipse(outline, a, b, kBlackCode, Shape::Outline);
            DrawEllipse(filled, a, b, kBlackCode, Shape::Filled);
            // The range check comes first because the mirrored and neighbouring positions asked
            // for below need not lie on the logo.
            const auto on = [](const LogoCodes& c, int x, int y) {
                return x >= 0 && y >= 0 && x < kLogoWidth && y < kLogoHeight && CodeAt(c, x, y) == kBlackCode;
            };
            // Start values that any drawn pixel in these boxes replaces. An outline with no pixels
            // would keep them and fail the comparison with the box further down.
            int left = 99, right = 0, top = 99, bottom = 0;
            for (int y = 0; y < kLogoHeight; ++y)
                for (int x = 0; x < kLogoWidth; ++x) {
                    if (!on(outline, x, y))
                        continue;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    // The mirror of x about the box's middle: with a.x = 10 and w = 5, column 10
                    // pairs with 2 * 10 + 5 - 1 - 10 = 14.
                    EXPECT_TRUE(on(outline, 2 * a.x + w - 1 - x, y)) << x << "," << y;
                    EXPECT_TRUE(on(outline, x, 2 * a.y + h - 1 - y)) << x << "," << y;
                    EXPECT_TRUE(on(filled, x, y)) << x << "," << y;
                    // Within a pixel of the true ellipse through the pixel centres.
                    const double rx = (w - 1) / 2.0 + 0.5, ry = (h - 1) / 2.0 + 0.5;
                    // The centre falls between two pixels when a side is even: for w = 4 it is at
                    // 11.5.
                    const double dx = x - (a.x + (w - 1) / 2.0), dy = y - (a.y + (h - 1) / 2.0);
                    // Relative distance from the centre, 1 on the ellipse itself. The half pixel
                    // added to each radius keeps both divisors above zero even for a box one pixel
                    // wide.
                    const double r = std::sqrt(dx * dx / (rx * rx) + dy * dy / (ry * ry));
                    // Multiplying by the smaller radius turns the relative error into pixels. In a
                    // 5 x 5 box the top middle pixel has dy = -2 and a radius of 2.5, so r = 0.8
                    // and the error is 0.5.
                    EXPECT_LE(std::abs(r - 1) * std::min(rx, ry), 1.0) << x << "," << y;
                    // Counts the eight surrounding pixels, so a diagonal touch is enough to count
                    // as joined.
                    int neighbours = 0;
                    for (int ny = y - 1; ny <= y + 1; ++ny)
                        for (int nx = x - 1; nx <= x + 1; ++nx)
                            neighbours += (nx != x || ny != y) && on(outline, nx, ny);
                    // A 1 x 1 box is a single pixel and can have no neighbour.
                    if (w * h > 1) {
                        EXPECT_GE(neighbours, 1) << x << "," << y;
                    }
                }
            EXPECT_EQ((Rect{left, top, right - left + 1, bottom - top + 1}), (Rect{a.x, a.y, w, h}));
            for (int y = top; y <= bottom; ++y) {
                // -1 means no pixel found yet; first is set once, while last moves on with each
                // pixel. Every column between the two must then be on, and those outside must be
                // off.
                int first = -1, last = -1;
                for (int x = left; x <= right; ++x)
                    if (on(filled, x, y))
                        last = x, first = first < 0 ? x : first;
                for (int x = left; x <= right; ++x)
                    EXPECT_EQ(on(filled, x, y), x >= first && x <= last) << "row " << y << " has a gap";
            }
        }
}

class CanvasTest : public testing::Test {
protected:
    // A 4 x 3 block with every grey, at (10, 10).
    static constexpr Rect kBlock{10, 10, 4, 3};
    // Each row is the one above shifted by a cell, so a flip, a shift or a wrong row order gives a
    // different picture.
    static inline const CodePicture kBlockPicture{"#+.-", "+.-#", ".-#+"};

    // The picture handed to the constructor is the starting state, not a step: there is nothing to
    // undo until a test changes it.
    LogoCanvas canvas{Drawn(kBlockPicture, 10, 10)};
};

TEST_F(CanvasTest, LiftedSelectionMovesAndLandsAsOneStep) {
    canvas.Select(kBlock);
    canvas.Lift();
    canvas.MoveFloatingTo({30, 5});
    // The hole is white at once; the layer shows where it now is.
    EXPECT_TRUE(SameCodes(canvas.Codes(), Blank()));
    EXPECT_TRUE(SameCodes(canvas.Composed(), Drawn(kBlockPicture, 30, 5)));
    EXPECT_EQ(canvas.Selection(), (Rect{30, 5, 4, 3}));
    canvas.Commit();
    EXPECT_FALSE(canvas.HasFloating());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn(kBlockPicture, 30, 5)));
    EXPECT_EQ(canvas.Selection(), (Rect{30, 5, 4, 3}));
    // Lifting, moving and landing share one step, so a single undo must bring the block home and
    // leave the history empty.
    EXPECT_TRUE(canvas.Undo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn(kBlockPicture, 10, 10)));
    EXPECT_FALSE(canvas.CanUndo());
}

TEST_F(CanvasTest, LayerMovedPartlyOffTheLogoLosesThatPart) {
    canvas.Select(kBlock);
    canvas.Lift();
    // Puts the block on columns 98 to 101 and rows -1 to 1. Its top row and its two right columns
    // fall off, which leaves "+." and ".-" at (98, 0), and the selection shrinks to that 2 x 2
    // rest.
    canvas.MoveFloatingTo({98, -1});
    canvas.Commit();
    EXPECT_TRUE(SameCodes(canvas.Codes(), WithPicture(Blank(), 98, 0, {"+.", ".-"})));
    EXPECT_EQ(canvas.Selection(), (Rect{98, 0, 2, 2}));
}

TEST_F(CanvasTest, CancelPutsTheLiftedSelectionBack) {
    canvas.Select(kBlock);
    canvas.Lift();
    canvas.MoveFloatingTo({0, 0});
    canvas.Cancel();
    EXPECT_TRUE(SameCodes(canvas.Composed(), Drawn(kBlockPicture, 10, 10)));
    // Lift has already whitened the hole in Codes, yet that must not stay behind as a step once
    // the layer is cancelled.
    EXPECT_FALSE(canvas.CanUndo());
    EXPECT_FALSE(canvas.Modified());
}

TEST_F(CanvasTest, CopyPasteDuplicates) {
    canvas.Select(kBlock);
    const std::optional<CodeGrid> copied = canvas.Copy();
    ASSERT_TRUE(copied);
    canvas.Paste(*copied, {50, 40});
    EXPECT_TRUE(canvas.HasFloating());
    // The step's name is known while the layer still floats, before anything has landed.
    EXPECT_EQ(canvas.UndoStep(), Step::Paste);
    // Lands the layer as Commit does, but also drops the selection, which Commit leaves around the
    // landed part.
    canvas.Deselect();
    EXPECT_TRUE(SameCodes(canvas.Codes(), WithPicture(Drawn(kBlockPicture, 10, 10), 50, 40, kBlockPicture)));
    EXPECT_FALSE(canvas.Selection());
    // The floating layer is what a second copy takes.
    canvas.Paste(*copied, {0, 0});
    EXPECT_EQ(canvas.Copy(), copied);
    canvas.Commit();
    // Two pastes are two steps, even though the first was landed by Deselect and the second by
    // Commit.
    EXPECT_TRUE(canvas.Undo());
    EXPECT_TRUE(canvas.Undo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn(kBlockPicture, 10, 10)));
}

TEST_F(CanvasTest, CutLeavesWhiteAndPastesBack) {
    // Takes the block's top-left quarter, "#+" over "+.", so the cells next to the cut show that
    // they were left alone.
    canvas.Select({10, 10, 2, 2});
    const std::optional<CodeGrid> cut = canvas.Cut();
    ASSERT_TRUE(cut);
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn({"--.-", "---#", ".-#+"}, 10, 10)));
    EXPECT_FALSE(canvas.Selection());
    EXPECT_EQ(canvas.UndoStep(), Step::Cut);
    canvas.Paste(*cut, {0, 0});
    canvas.Commit();
    EXPECT_TRUE(SameCodes(canvas.Codes(), WithPicture(Drawn({"--.-", "---#", ".-#+"}, 10, 10), 0, 0, {"#+", "+."})));
}

TEST_F(CanvasTest, NothingToCopyWithoutSelection) {
    EXPECT_FALSE(canvas.Copy());
    EXPECT_FALSE(canvas.Cut());
    EXPECT_FALSE(canvas.CanUndo());
}

TEST_F(CanvasTest, DeleteWhitensSelectionOrDropsTheLayer) {
    // Covers columns 11 to 13 and rows 11 to 12: the last three cells of the block's second and
    // third rows turn white.
    canvas.Select({11, 11, 3, 2});
    canvas.DeleteSelection();
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn({"#+.-", "+---", ".---"}, 10, 10)));

    canvas.Select(kBlock);
    canvas.Lift();
    canvas.MoveFloatingTo({0, 0});
    // With a layer afloat, deleting throws the layer away and the hole it came from stays white,
    // unlike Cancel, which would put the block back.
    canvas.DeleteSelection();
    EXPECT_FALSE(canvas.HasFloating());
    EXPECT_TRUE(SameCodes(canvas.Composed(), Blank()));
    // One undo covers both the lift and the deletion, and returns to the picture after the first
    // deletion, not to the original block.
    EXPECT_TRUE(canvas.Undo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn({"#+.-", "+---", ".---"}, 10, 10)));
}

TEST_F(CanvasTest, SelectionIsClippedToTheLogo) {
    canvas.Select({95, 50, 20, 20});
    // 100 - 95 = 5 columns and 58 - 50 = 8 rows remain.
    EXPECT_EQ(canvas.Selection(), (Rect{95, 50, 5, 8}));
    // Column 100 is one past the last, so clipping leaves nothing, and that must count as no
    // selection, not as an empty rectangle.
    canvas.Select({100, 0, 3, 3});
    EXPECT_FALSE(canvas.Selection());
    canvas.SelectAll();
    EXPECT_EQ(canvas.Selection(), (Rect{0, 0, 100, 58}));
}

struct TransformCase {
    std::string name;
    // A pointer to member, so that one table drives the same command on a selection, on a floating
    // layer and on the whole logo.
    void (LogoCanvas::*transform)();
    CodePicture expected;  // the block after the transform
};

// Invert maps code c to 3 - c. For this block its first and last rows equal those of
// FlipHorizontal, so only the middle row, "#-.+" against ".+#-", tells the two apart.
const TransformCase kTransforms[] = {
    {.name = "FlipHorizontal", .transform = &LogoCanvas::FlipHorizontal, .expected = {"-.+#", "#-.+", "+#-."}},
    {.name = "FlipVertical", .transform = &LogoCanvas::FlipVertical, .expected = {".-#+", "+.-#", "#+.-"}},
    {.name = "Invert", .transform = &LogoCanvas::Invert, .expected = {"-.+#", ".+#-", "+#-."}},
};

class Transform : public CanvasTest, public testing::WithParamInterface<TransformCase> {};

TEST_P(Transform, AppliesToTheSelection) {
    canvas.Select(kBlock);
    (canvas.*GetParam().transform)();
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn(GetParam().expected, 10, 10)));
    EXPECT_EQ(canvas.Selection(), kBlock);
}

TEST_P(Transform, AppliesToTheFloatingLayer) {
    canvas.Select(kBlock);
    canvas.Lift();
    canvas.MoveFloatingTo({0, 0});
    (canvas.*GetParam().transform)();
    EXPECT_TRUE(SameCodes(canvas.Composed(), Drawn(GetParam().expected, 0, 0)));
    canvas.Commit();
    // The transform joins the step begun by the lift, so one undo returns the block unflipped and
    // to its old place.
    EXPECT_TRUE(canvas.Undo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn(kBlockPicture, 10, 10)));
}

TEST_P(Transform, AppliesToTheWholeLogoWithoutSelection) {
    // The block sits in the top-left corner so its image lands in a corner too.
    LogoCanvas corner(Drawn(kBlockPicture));
    (corner.*GetParam().transform)();
    // Only inverting changes the white around the block. The cases are told apart by name here, so
    // renaming an entry in kTransforms changes what this test expects.
    LogoCodes expected = Blank(GetParam().name == "Invert" ? kBlackCode : kWhiteCode);
    // A horizontal flip carries the 4 columns from 0 to 100 - 4 = 96, and a vertical flip the 3
    // rows from 0 to 58 - 3 = 55.
    const int x = GetParam().name == "FlipHorizontal" ? kLogoWidth - 4 : 0;
    const int y = GetParam().name == "FlipVertical" ? kLogoHeight - 3 : 0;
    EXPECT_TRUE(SameCodes(corner.Codes(), WithPicture(expected, x, y, GetParam().expected)));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Canvas, Transform, testing::ValuesIn(kTransforms),
                         [](const auto& info) { return info.param.name; });

TEST_F(CanvasTest, InvertLeavesSeeThroughCellsSeeThrough) {
    // The see-through cell lies over the black one, which must stay black. The dark cell inverts
    // to 3 - 2 = 1, light, and covers the dark cell at (11, 10).
    canvas.Float({2, 1, {kSeeThrough, kDark}}, {10, 10}, Step::Paste);
    canvas.Invert();
    canvas.Commit();
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn({"#..-", "+.-#", ".-#+"}, 10, 10)));
}

TEST(CanvasHistory, UndoAndRedoWalkTheSteps) {
    LogoCanvas canvas;
    Dot(canvas, {0, 0}, kBlackCode);
    Dot(canvas, {1, 0}, kDark);
    Dot(canvas, {2, 0}, kLight);
    ASSERT_TRUE(canvas.Undo());
    ASSERT_TRUE(canvas.Undo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn({"#--"})));
    ASSERT_TRUE(canvas.Redo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn({"#+-"})));
    // A new step forgets what could be redone.
    Dot(canvas, {3, 0}, kBlackCode);
    EXPECT_FALSE(canvas.CanRedo());
    EXPECT_FALSE(canvas.Redo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn({"#+-#"})));
    ASSERT_TRUE(canvas.Undo());
    ASSERT_TRUE(canvas.Undo());
    ASSERT_TRUE(canvas.Undo());
    // Three steps remain after the redo and the new dot, so the fourth undo has nothing to take
    // back and reports it.
    EXPECT_FALSE(canvas.Undo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Blank()));
}

TEST(CanvasHistory, CommandsThatChangeNothingLeaveNoStep) {
    LogoCanvas canvas;
    canvas.Draw(Step::Fill, [](LogoCodes& c) { FloodFill(c, {5, 5}, kWhiteCode); });
    canvas.Draw(Step::Rectangle, [](LogoCodes& c) { DrawRectangle(c, {1, 1}, {3, 3}, kWhiteCode, Shape::Filled); });
    // Both ends are right of the 100 columns, so every pixel is clipped away.
    canvas.Draw(Step::Line, [](LogoCodes& c) { DrawLine(c, {200, 0}, {300, 0}, kBlackCode); });
    canvas.Select({0, 0, 5, 5});
    // Lifting whitens the hole and landing fills it again; the step is judged by the end result,
    // which is the same picture.
    canvas.Lift();
    canvas.Commit();
    EXPECT_FALSE(canvas.CanUndo());
}

TEST(CanvasHistory, HasNoPracticalLimit) {
    LogoCanvas canvas;
    constexpr int kSteps = 5000;
    // 5000 dots fit into the logo's 5800 cells, so each hits a cell that is still white, and 1 + i
    // % 3 is never white. Each dot therefore changes the picture; one that did not would leave no
    // step and spoil the count.
    for (int i = 0; i < kSteps; ++i)
        Dot(canvas, {i % kLogoWidth, (i / kLogoWidth) % kLogoHeight}, static_cast<std::uint8_t>(1 + i % 3));
    int undone = 0;
    while (canvas.Undo())
        ++undone;
    EXPECT_EQ(undone, kSteps);
    EXPECT_TRUE(SameCodes(canvas.Codes(), Blank()));
}

TEST(CanvasHistory, UndoLandsAndTakesBackAFloatingLayer) {
    LogoCanvas canvas;
    Dot(canvas, {0, 0}, kBlackCode);
    canvas.Float(FilledGrid(2, 2, kDark), {5, 5}, Step::Text);
    // The layer has not landed yet, so undo must first make it a step and then take that step
    // back. Redo then brings it back as part of the picture, not as a layer.
    ASSERT_TRUE(canvas.Undo());
    EXPECT_FALSE(canvas.HasFloating());
    EXPECT_TRUE(SameCodes(canvas.Codes(), Drawn({"#"})));
    ASSERT_TRUE(canvas.Redo());
    EXPECT_TRUE(SameCodes(canvas.Codes(), WithPicture(Drawn({"#"}), 5, 5, {"++", "++"})));
}

TEST(CanvasHistory, ModifiedComparesWithTheSavedPicture) {
    LogoCanvas canvas(Drawn({"#"}));
    EXPECT_FALSE(canvas.Modified());
    canvas.Draw(Step::Line, [](LogoCodes& c) { DrawLine(c, {0, 1}, {5, 1}, kDark); });
    EXPECT_TRUE(canvas.Modified());
    canvas.Undo();
    EXPECT_FALSE(canvas.Modified());
    canvas.Redo();
    canvas.MarkSaved();
    EXPECT_FALSE(canvas.Modified());
    // Going back past the saved picture is a change too: the state depends on the picture, not on
    // how many steps can be undone.
    canvas.Undo();
    EXPECT_TRUE(canvas.Modified());
    canvas.Redo();
    // A floating layer that would change the picture counts as a change.
    canvas.Float(FilledGrid(1, 1, kLight), {50, 50}, Step::Paste);
    EXPECT_TRUE(canvas.Modified());
    canvas.Cancel();
    EXPECT_FALSE(canvas.Modified());
}

// The revision tells a view whether there is anything new to hand on: every
// command that changes the picture shown raises it, and nothing else does.
struct RevisionCase {
    const char* name;
    // May be empty when the block alone is setup enough.
    std::function<void(LogoCanvas&)> before;  // on the block at (10, 10)
    std::function<void(LogoCanvas&)> command;
    // Whether the revision must differ after the command.
    bool raises;
};

const RevisionCase kRevisionCases[] = {
    {"a black dot on white",
     {},
     [](LogoCanvas& c) {
         Dot(c, {0, 0}, kBlackCode);
     },
     true},
    {"a white dot on white",
     {},
     [](LogoCanvas& c) {
         Dot(c, {0, 0}, kWhiteCode);
     },
     false},
    {"a line off the logo",
     {},
     [](LogoCanvas& c) { c.Draw(Step::Line, [](LogoCodes& l) {
                             DrawLine(l, {200, 0}, {300, 0}, kBlackCode);
                         }); },
     false},
    {"selecting",
     {},
     [](LogoCanvas& c) {
         c.Select({10, 10, 4, 3});
     },
     false},
    {"selecting all, then none",
     {},
     [](LogoCanvas& c) {
         c.SelectAll();
         c.Deselect();
     },
     false},
    {"lifting and landing in place",
     [](LogoCanvas& c) {
         c.Select({10, 10, 4, 3});
     },
     [](LogoCanvas& c) {
         c.Lift();
         // The layer returns to where it was lifted from, so the picture shown is the same
         // throughout.
         c.MoveFloatingTo({10, 10});
         c.Commit();
     },
     false},
    {"moving the lifted part",
     [](LogoCanvas& c) {
         c.Select({10, 10, 4, 3});
     },
     [](LogoCanvas& c) {
         c.Lift();
         c.MoveFloatingTo({11, 10});
     },
     true},
    {"landing a moved part",
     [](LogoCanvas& c) {
         // The moved layer is already part of the picture shown, so landing it changes the history
         // but nothing a view would draw.
         c.Select({10, 10, 4, 3});
         c.Lift();
         c.MoveFloatingTo({11, 10});
     },
     [](LogoCanvas& c) { c.Commit(); }, false},
    {"cancelling a moved part",
     [](LogoCanvas& c) {
         // The reverse holds for cancelling: the block jumps from column 11 back to column 10, and
         // a view has to redraw it.
         c.Select({10, 10, 4, 3});
         c.Lift();
         c.MoveFloatingTo({11, 10});
     },
     [](LogoCanvas& c) { c.Cancel(); }, true},
    {"pasting",
     {},
     [](LogoCanvas& c) {
         c.Paste(FilledGrid(2, 2, kDark), {50, 50});
     },
     true},
    {"pasting white on white",
     {},
     [](LogoCanvas& c) {
         c.Paste(FilledGrid(2, 2, kWhiteCode), {50, 50});
     },
     false},
    {"copying",
     [](LogoCanvas& c) {
         c.Select({10, 10, 4, 3});
     },
     [](LogoCanvas& c) { (void)c.Copy(); }, false},
    {"cutting",
     [](LogoCanvas& c) {
         c.Select({10, 10, 4, 3});
     },
     [](LogoCanvas& c) { (void)c.Cut(); }, true},
    {"deleting nothing", {}, [](LogoCanvas& c) { c.DeleteSelection(); }, false},
    {"flipping", {}, [](LogoCanvas& c) { c.FlipVertical(); }, true},
    {"flipping a white selection",
     [](LogoCanvas& c) {
         c.Select({50, 50, 4, 3});
     },
     [](LogoCanvas& c) { c.FlipHorizontal(); }, false},
    {"inverting a floating part",
     [](LogoCanvas& c) {
         // The layer floats black over white and turns white, so the change is in the layer alone,
         // not in the landed codes.
         c.Paste(FilledGrid(2, 1, kBlackCode), {50, 50});
     },
     [](LogoCanvas& c) { c.Invert(); }, true},
    {"clearing", {}, [](LogoCanvas& c) { c.Clear(); }, true},
    {"undoing",
     [](LogoCanvas& c) {
         Dot(c, {0, 0}, kBlackCode);
     },
     [](LogoCanvas& c) { c.Undo(); }, true},
    {"undoing with no history", {}, [](LogoCanvas& c) { c.Undo(); }, false},
    {"redoing",
     [](LogoCanvas& c) {
         Dot(c, {0, 0}, kBlackCode);
         // The undo belongs to the setup, so only the redo is measured.
         c.Undo();
     },
     [](LogoCanvas& c) { c.Redo(); }, true},
    {"saving", {}, [](LogoCanvas& c) { c.MarkSaved(); }, false},
};

TEST(CanvasRevision, RisesExactlyWhenThePictureShownChanges) {
    for (const RevisionCase& test : kRevisionCases) {
        SCOPED_TRACE(test.name);
        LogoCanvas canvas(Drawn({"#+.-", "+.-#", ".-#+"}, 10, 10));
        // Calling an empty std::function throws, so cases without a setup skip the call.
        if (test.before)
            test.before(canvas);
        // Read after the setup, so that what the setup raised does not count for the command.
        const std::uint64_t before = canvas.Revision();
        test.command(canvas);
        // Asks only whether the number moved, not by how much: a command may raise it more than
        // once.
        EXPECT_EQ(canvas.Revision() != before, test.raises);
    }
}

}  // namespace
