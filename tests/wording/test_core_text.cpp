/*
 * Checks how numbered markers in a text are replaced by values, and that a CoreText can be
 * rendered in English from its source text and values. Each row of the table becomes a test of its
 * own.
 */
#include "wording/core_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FillInCase {
    const char* pattern;
    std::vector<std::string> values;
    const char* expected;
};

class FillInTable : public testing::TestWithParam<FillInCase> {};

TEST_P(FillInTable, ReplacesNumberedPlaceholders) {
    const FillInCase& c = GetParam();
    EXPECT_EQ(FillIn(c.pattern, c.values), c.expected);
}

// Markers are matched by number, not position, and "%%" yields one "%". A "%" that begins no
// marker, or a number beyond the values, stays as written.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FillInTable,
    testing::Values(
        FillInCase{"packet %1: the phone answered \"%2\"", {"4", "ERROR"}, "packet 4: the phone answered \"ERROR\""},
        // A translation may put the values in another order.
        FillInCase{"%2 sagte bei Paket %1 nein", {"4", "ERROR"}, "ERROR sagte bei Paket 4 nein"},
        FillInCase{"%1 and %1", {"x"}, "x and x"},
        FillInCase{"only the top %1 %% could be read", {"40"}, "only the top 40 % could be read"},
        // A value that itself holds a marker is not expanded again.
        FillInCase{"%1 %2", {"%2", "b"}, "%2 b"},
        FillInCase{"%3 has no value, 100% stays", {"a"}, "%3 has no value, 100% stays"},
        FillInCase{"ends in %", {}, "ends in %"}));

TEST(CoreText, EnglishFillsTheSource) {
    // QT_TRANSLATE_NOOP only marks the literal for translation and yields it unchanged.
    const CoreText text{"Context", QT_TRANSLATE_NOOP("Context", "The picture is %1 pixels high."), {"60"}};
    EXPECT_EQ(English(text), "The picture is 60 pixels high.");
    EXPECT_FALSE(text.Empty());
    EXPECT_TRUE(CoreText{}.Empty());
}

}  // namespace
