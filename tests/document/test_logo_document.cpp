// The logo document's rules, without windows: what open, import, edit, save,
// a refused open and a transfer do to the codes, the name, the file, the
// unsaved state and the lock; one table of scenarios.
#include "document/logo_document.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A step a test takes on the way to what it checks: the document takes it.
void Took(DocumentRefusal refusal) {
    // A refusal is recorded without stopping the test, so the later steps still run. The failure
    // points at this line rather than at the calling step, and the scenario's name tells which one
    // it was.
    EXPECT_EQ(refusal, DocumentRefusal::None);
}

LogoCodes Filled(std::uint8_t code) {
    LogoCodes codes;
    codes.fill(code);
    return codes;
}

// Three fills that differ from each other, so a comparison of codes tells which step's logo the
// document ended up holding.
const LogoCodes kShop = Filled(3);
const LogoCodes kDrawn = Filled(2);
const LogoCodes kPhoto = Filled(1);

// Filled by position in the scenarios below, so a new field belongs at the end with a default, as
// with the lock: only a scenario that ends in mid-transfer has to state it.
struct Expected {
    bool loaded;
    LogoCodes codes;
    std::string name;
    std::string filePath;
    bool modified;
    DocumentOrigin origin;
    bool locked = false;
};

// The name becomes part of the test's name, so it must be unique and made of letters and digits,
// without spaces.
struct Scenario {
    std::string name;
    std::function<void(LogoDocument&)> steps;
    Expected expected;
};

// Each row copies the logos above while globals are being initialised, so the table has to stay
// below them in this file.
const std::vector<Scenario> kScenarios = {
    {"Fresh", [](LogoDocument&) {}, {false, LogoCodes{}, "", "", false, DocumentOrigin::None}},
    {"OpenedFileIsSaved",
     [](LogoDocument& d) { Took(d.Open(kShop, "/home/me/shop.bmp")); },
     {true, kShop, "shop.bmp", "/home/me/shop.bmp", false, DocumentOrigin::Opened}},
    {"EditMarksUnsavedAndKeepsTheFile",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         Took(d.Edit(kDrawn));
     },
     {true, kDrawn, "shop.bmp", "/home/me/shop.bmp", true, DocumentOrigin::Edited}},
    {"EditThatChangesNothingStaysSaved",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         // Equal codes are no edit at all: the origin stays Opened, where a real edit would turn
         // it to Edited.
         Took(d.Edit(kShop));
     },
     {true, kShop, "shop.bmp", "/home/me/shop.bmp", false, DocumentOrigin::Opened}},
    {"EditedBackToTheFileIsSavedAgain",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         Took(d.Edit(kDrawn));
         // The unsaved state follows from comparing codes, while the origin remembers that edits
         // took place: modified goes back to false, yet the origin stays Edited.
         Took(d.Edit(kShop));  // an undo to what the file holds
     },
     {true, kShop, "shop.bmp", "/home/me/shop.bmp", false, DocumentOrigin::Edited}},
    {"EditedBackToTheLastSaveIsSaved",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         Took(d.Edit(kDrawn));
         // From here on the codes compared against are the drawn ones just saved, not those first
         // opened, so the last edit below ends as saved.
         Took(d.Saved("/home/me/shop.bmp"));
         Took(d.Edit(kPhoto));
         Took(d.Edit(kDrawn));
     },
     {true, kDrawn, "shop.bmp", "/home/me/shop.bmp", false, DocumentOrigin::Edited}},
    {"ImportStaysUnsavedWhateverTheEdits",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         Took(d.Import(kPhoto, "cat.jpg"));
         Took(d.Edit(kShop));  // the codes of the file opened before are no longer the document's
     },
     {true, kShop, "cat.bmp", "", true, DocumentOrigin::Edited}},
    {"SaveWritesTheOwnFile",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         Took(d.Edit(kDrawn));
         Took(d.Saved("/home/me/shop.bmp"));
     },
     {true, kDrawn, "shop.bmp", "/home/me/shop.bmp", false, DocumentOrigin::Edited}},
    {"SaveAsMovesTheDocumentAndItsName",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         Took(d.Edit(kDrawn));
         // An unlocked document takes on whatever path it was saved to, and its name follows from
         // that path.
         Took(d.Saved("/tmp/new.bmp"));
     },
     {true, kDrawn, "new.bmp", "/tmp/new.bmp", false, DocumentOrigin::Edited}},
    {"EditWithoutLogoStartsAnUntitledOne",
     [](LogoDocument& d) { Took(d.Edit(kDrawn)); },
     {true, kDrawn, "Untitled.bmp", "", true, DocumentOrigin::Edited}},
    {"DrawingBackToBlankLeavesNothingToSave",
     [](LogoDocument& d) {
         Took(d.Edit(kDrawn));
         // With no file behind it, the document is compared with a blank logo. It still counts as
         // loaded, under its untitled name.
         Took(d.Edit(LogoCodes{}));
     },
     {true, LogoCodes{}, "Untitled.bmp", "", false, DocumentOrigin::Edited}},
    {"ImportHasNoFileYet",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         // The folder is dropped and only the last extension replaced, so the inner dot of
         // cat.photo survives. The path of the shop opened before is cleared.
         Took(d.Import(kPhoto, "/pictures/cat.photo.jpg"));
     },
     {true, kPhoto, "cat.photo.bmp", "", true, DocumentOrigin::Imported}},
    {"RefusedOpenUnloads",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         // Name, path and loaded state go, but the old codes stay in place, so Codes() alone does
         // not tell whether a logo is loaded.
         Took(d.Reject());
     },
     {false, kShop, "", "", false, DocumentOrigin::None}},
    {"TransferLocksEveryChange",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         // A failed ASSERT leaves only this lambda, and the test body goes on to compare the
         // document with the expected state.
         ASSERT_TRUE(d.BeginTransfer());
         EXPECT_EQ(d.Edit(kDrawn), DocumentRefusal::Locked);
         EXPECT_EQ(d.Import(kPhoto, "cat.jpg"), DocumentRefusal::Locked);
         EXPECT_EQ(d.Open(kDrawn, "/other.bmp"), DocumentRefusal::Locked);
         EXPECT_EQ(d.Reject(), DocumentRefusal::Locked);
         EXPECT_EQ(d.Saved("/elsewhere.bmp"), DocumentRefusal::Locked);
         EXPECT_EQ(d.Saved("/home/me/shop.bmp"), DocumentRefusal::None);  // its own file, same codes
     },
     {true, kShop, "shop.bmp", "/home/me/shop.bmp", false, DocumentOrigin::Opened, true}},
    {"AfterTheTransferChangesAreTakenAgain",
     [](LogoDocument& d) {
         Took(d.Open(kShop, "/home/me/shop.bmp"));
         ASSERT_TRUE(d.BeginTransfer());
         d.EndTransfer();
         EXPECT_EQ(d.Edit(kDrawn), DocumentRefusal::None);
     },
     {true, kDrawn, "shop.bmp", "/home/me/shop.bmp", true, DocumentOrigin::Edited}},
};

class DocumentScenario : public testing::TestWithParam<Scenario> {};

TEST_P(DocumentScenario, EndsAsExpected) {
    LogoDocument document;
    // Each scenario gets a new document, so the rows do not depend on their order.
    GetParam().steps(document);
    const Expected& e = GetParam().expected;
    EXPECT_EQ(document.Loaded(), e.loaded);
    // Compared inside EXPECT_TRUE, so a mismatch reports just false and not the codes themselves.
    EXPECT_TRUE(document.Codes() == e.codes);
    EXPECT_EQ(document.Name(), e.name);
    EXPECT_EQ(document.FilePath(), e.filePath);
    EXPECT_EQ(document.Modified(), e.modified);
    EXPECT_EQ(document.Origin(), e.origin);
    EXPECT_EQ(document.Locked(), e.locked);
}

INSTANTIATE_TEST_SUITE_P(Rules, DocumentScenario, testing::ValuesIn(kScenarios),
                         [](const auto& info) { return info.param.name; });

TEST(DocumentTransfer, SendsTheSnapshotTakenAtSend) {
    LogoDocument document;
    // The refused start leaves no lock behind, as the Open on the next line is taken.
    EXPECT_FALSE(document.BeginTransfer());  // nothing loaded: nothing to send
    Took(document.Open(kShop, "/shop.bmp"));
    const auto sent = document.BeginTransfer();
    ASSERT_TRUE(sent);
    EXPECT_FALSE(document.BeginTransfer());                     // one transfer at a time
    EXPECT_EQ(document.Edit(kDrawn), DocumentRefusal::Locked);  // refused meanwhile
    document.EndTransfer();
    // Read after the transfer has ended: the snapshot stays usable beyond the lock.
    EXPECT_TRUE(*sent == kShop);
    EXPECT_TRUE(document.Codes() == *sent);  // what is shown is what was sent
}

TEST(DocumentRevision, MovesOnEveryChangeTakenOnly) {
    LogoDocument document;
    auto last = document.Revision();
    // Each call also resets the mark, so it reports only what happened since the call before.
    // Every step needs its own check, or its change would be counted with the next one's.
    const auto moved = [&] {
        const bool did = document.Revision() != last;
        last = document.Revision();
        return did;
    };
    Took(document.Open(kShop, "/shop.bmp"));
    EXPECT_TRUE(moved());
    // Taken without refusal, yet equal codes change nothing, so the revision stands still.
    Took(document.Edit(kShop));
    EXPECT_FALSE(moved());
    Took(document.Edit(kDrawn));
    EXPECT_TRUE(moved());
    ASSERT_TRUE(document.BeginTransfer());
    EXPECT_TRUE(moved());  // views show the lock
    EXPECT_EQ(document.Edit(kPhoto), DocumentRefusal::Locked);
    EXPECT_FALSE(moved());
    document.EndTransfer();
    EXPECT_TRUE(moved());
}

// The folder and the last extension go, then .bmp is added. A leading dot starts no extension, and
// a path ending in a slash has no file name, which gives the untitled one.
TEST(DocumentNames, PictureNamesBecomeLogoNames) {
    EXPECT_EQ(LogoNameForPicture("/a/b/cat.jpg"), "cat.bmp");
    EXPECT_EQ(LogoNameForPicture("archive.tar.gz"), "archive.tar.bmp");
    EXPECT_EQ(LogoNameForPicture(".hidden"), ".hidden.bmp");
    EXPECT_EQ(LogoNameForPicture("noext"), "noext.bmp");
    EXPECT_EQ(LogoNameForPicture("/dir/"), "Untitled.bmp");
}

}  // namespace
