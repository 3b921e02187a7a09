// Text layout without fonts: lines given as grids are stacked, aligned and
// cropped to their ink against pictures drawn by hand, and the fitting size
// is searched against known extents.
#include "editor/text_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Picture = std::vector<std::string>;

// '#' black, '+' dark, '.' light, '-' white, ' ' see-through.
CodeGrid GridOf(const Picture& rows) {
    // The first row sets the width, so the other rows must be at least as long. Rows of "" give a
    // grid with no width that still has a height.
    CodeGrid grid =
        FilledGrid(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), kSeeThrough);
    // A character's position in "-.+#" is its code: '+' is at 2, dark. A character not in the
    // string becomes see-through.
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            grid.At(x, y) = std::string_view("-.+#").find(rows[y][x]) != std::string_view::npos
                                ? static_cast<std::uint8_t>(std::string_view("-.+#").find(rows[y][x]))
                                : kSeeThrough;
    return grid;
}

// The reverse of GridOf, with see-through cells as spaces, so a failed comparison prints rows that
// can be read.
Picture PictureOf(const CodeGrid& grid) {
    Picture rows(static_cast<std::size_t>(grid.height), std::string(static_cast<std::size_t>(grid.width), ' '));
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (grid.At(x, y) != kSeeThrough)
                rows[y][x] = "-.+#"[grid.At(x, y)];
    return rows;
}

struct LayoutCase {
    std::string name;
    std::vector<Picture> lines;
    Align align;
    Picture expected;
};

const Picture kWide{"      ", "######", "#    #", "      "};  // a line with room above and below
const Picture kNarrow{"    ", " ## ", " ## ", "    "};

// Whole lines are stacked first and only the finished stack is cropped. With kWide over kNarrow,
// the two blank rows in between are the bottom of one and the top of the other. Centring shifts
// kNarrow by (6 - 4) / 2 = 1, which puts its ink at column 2.
const LayoutCase kLayouts[] = {
    {"OneLineCroppedToItsInk", {kWide}, Align::Left, {"######", "#    #"}},
    {"Left", {kWide, kNarrow}, Align::Left, {"######", "#    #", "      ", "      ", " ##   ", " ##   "}},
    {"Centre", {kWide, kNarrow}, Align::Centre, {"######", "#    #", "      ", "      ", "  ##  ", "  ##  "}},
    {"Right", {kNarrow, kWide}, Align::Right, {"   ## ", "   ## ", "      ", "      ", "######", "#    #"}},
    {"CentreOfAnOddSpareGoesLeft", {{"###"}, {"#"}}, Align::Centre, {"###", " # "}},
    {"EmptyLineKeepsItsHeight",
     {kNarrow, Picture(4, ""), kNarrow},
     Align::Left,
     {"##", "##", "  ", "  ", "  ", "  ", "  ", "  ", "##", "##"}},
    {"WhiteIsInk", {{"  -- "}}, Align::Left, {"--"}},
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, MatchesThePicture) {
    std::vector<CodeGrid> lines;
    for (const Picture& line : GetParam().lines)
        lines.push_back(GridOf(line));
    EXPECT_EQ(PictureOf(StackLines(lines, GetParam().align)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(TextLayout, Layout, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return info.param.name; });

TEST(TextLayout, NoInkGivesAnEmptyGrid) {
    // One line without ink and one without cells: cropping finds nothing to keep, and the result
    // must have no cells instead of blank ones.
    EXPECT_TRUE(StackLines(std::vector<CodeGrid>{GridOf({"   "}), CodeGrid{}}, Align::Centre).cells.empty());
    EXPECT_TRUE(StackLines({}, Align::Left).cells.empty());
}

struct FitCase {
    std::string name;
    // The space the text may fill; both its width and its height must fit.
    Extent room;
    int expected;
};

// A text 3 pixels wide and 2 high per size unit, sizes 6 to 58.
const FitCase kFits[] = {
    {"WidthDecides", {100, 1000}, 33},      // 3 * 33 = 99 fits; 3 * 34 = 102 does not
    {"HeightDecides", {1000, 58}, 29},      // 2 * 29 = 58
    {"ExactlyTheLargest", {174, 116}, 58},  // never above the largest
    {"NothingFitsGivesTheSmallest", {5, 5}, 6}, {"ExactWidthFits", {60, 1000}, 20},
};

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, FindsTheLargestSizeThatFits) {
    // Counts the measurements. Halving the 53 sizes from 6 to 58 needs about six, whereas trying
    // them one by one could take 53.
    int asked = 0;
    const int size = LargestFittingSize(6, 58, GetParam().room, [&](int s) {
        ++asked;
        // Grows steadily with the size, which a search by halving relies on. At the smallest size
        // it is 18 x 12, too big for the 5 x 5 room, and 6 is still the answer.
        return Extent{3 * s, 2 * s};
    });
    EXPECT_EQ(size, GetParam().expected);
    EXPECT_LE(asked, 7) << "searched size by size";
}

INSTANTIATE_TEST_SUITE_P(TextLayout, Fit, testing::ValuesIn(kFits), [](const auto& info) { return info.param.name; });

}  // namespace
