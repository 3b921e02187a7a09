// The file commands' rules, without dialogs or disks: where Save writes,
// what Save As proposes, the name a chosen file gets, and the recent list.
#include "document/file_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A step a test takes on the way to what it checks: the document takes it.
void Took(DocumentRefusal refusal) {
    EXPECT_EQ(refusal, DocumentRefusal::None);
}

// One code in every place, so that logos made from different codes are sure to differ.
LogoCodes Filled(std::uint8_t code) {
    LogoCodes codes;
    codes.fill(code);
    return codes;
}

LogoDocument OpenedShop() {
    LogoDocument document;
    Took(document.Open(Filled(3), "/home/me/shop.bmp"));
    return document;
}

LogoDocument ImportedCat() {
    LogoDocument document;
    Took(document.Import(Filled(1), "/pictures/cat.jpg"));
    return document;
}

TEST(SaveRules, SaveWritesTheOwnFileAndAsksOtherwise) {
    EXPECT_EQ(FileToSaveWithoutAsking(OpenedShop(), SaveCommand::Save), "/home/me/shop.bmp");
    EXPECT_EQ(FileToSaveWithoutAsking(OpenedShop(), SaveCommand::SaveAs), std::nullopt);
    EXPECT_EQ(FileToSaveWithoutAsking(ImportedCat(), SaveCommand::Save), std::nullopt);
    LogoDocument drawn;
    Took(drawn.Edit(Filled(2)));
    EXPECT_EQ(FileToSaveWithoutAsking(drawn, SaveCommand::Save), std::nullopt);
}

// The last folder counts only for a document without a file. The join adds no second slash after
// "/", and none at all to an empty folder, where "/cat.bmp" would point at the root.
TEST(SaveRules, TheQuestionStartsFromTheOwnFileOrTheLastFolder) {
    EXPECT_EQ(SuggestedSavePath(OpenedShop(), "/elsewhere"), "/home/me/shop.bmp");
    EXPECT_EQ(SuggestedSavePath(ImportedCat(), "/home/me/logos"), "/home/me/logos/cat.bmp");
    EXPECT_EQ(SuggestedSavePath(ImportedCat(), "/"), "/cat.bmp");
    EXPECT_EQ(SuggestedSavePath(ImportedCat(), ""), "cat.bmp");
}

// A dot at the end is replaced rather than doubled, one at the start of the name begins no
// extension, and an existing ".BMP" is recognised whatever its case.
TEST(SaveRules, ANameWithoutExtensionGetsBmp) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/me/logo", "/home/me/logo.bmp"},
        {"/home/me/logo.", "/home/me/logo.bmp"},
        {"/home/me/.hidden", "/home/me/.hidden.bmp"},
        {"/home/me/logo.bmp", "/home/me/logo.bmp"},
        {"/home/me/LOGO.BMP", "/home/me/LOGO.BMP"},
        {"/home/me/logo.png", "/home/me/logo.png"},  // what the user typed
        {"/home/me.d/logo", "/home/me.d/logo.bmp"},  // a dot in a folder is no extension
        {"logo", "logo.bmp"},
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(WithLogoExtension(chosen), written) << chosen;
}

TEST(SaveRules, ALockedDocumentIsWrittenOnlyToItsOwnFile) {
    LogoDocument shop = OpenedShop();
    EXPECT_TRUE(MaySaveTo(shop, "/tmp/copy.bmp"));
    // Without the lock the refusal below would mean nothing, so the test stops here if the
    // transfer doesn't begin.
    ASSERT_TRUE(shop.BeginTransfer());
    EXPECT_TRUE(MaySaveTo(shop, "/home/me/shop.bmp"));
    EXPECT_FALSE(MaySaveTo(shop, "/tmp/copy.bmp"));
    // A document with nothing loaded may not be saved anywhere, locked or not.
    EXPECT_FALSE(MaySaveTo(LogoDocument{}, "/tmp/nothing.bmp"));
}

// With room for three, "/d.bmp" goes in front of a, b and c, and c falls off the end. In the last
// row the empty entry and the second "/a.bmp" are dropped before the list is cut; otherwise
// "/b.bmp" would lose its place to them.
TEST(RecentFiles, NewestFirstOnceEachTrimmedToTheSize) {
    struct Case {
        std::vector<std::string> before;
        std::string used;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {{}, "/a.bmp", {"/a.bmp"}},
        {{"/a.bmp", "/b.bmp"}, "/b.bmp", {"/b.bmp", "/a.bmp"}},
        {{"/a.bmp", "/b.bmp", "/c.bmp"}, "/d.bmp", {"/d.bmp", "/a.bmp", "/b.bmp"}},
        {{"/a.bmp", "", "/a.bmp", "/b.bmp"}, "/c.bmp", {"/c.bmp", "/a.bmp", "/b.bmp"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithRecentFile(c.before, c.used, 3), c.after);
    // A list kept longer (by hand, or with an older size) is trimmed when read.
    EXPECT_EQ(RecentFilesAsKept({"/a", "/b", "/a", "/c", "/d"}, 3), (std::vector<std::string>{"/a", "/b", "/c"}));
}

}  // namespace
