// Parts of the model that take their names from the language file.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "tests/support/owned_document.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

// Each test starts with a scratch folder whose small language file is already open, so names
// looked up by text id come from the strings added here. An id left out, such as 16999, has no
// text.
class ModelTexts : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageFileBuilder file;
        file.AddString(18445, "454");
        file.AddString(16284, "Heading");
        file.AddString(16283, "Plain");
        file.AddString(16987, "List");
        file.AddString(16151, "%s part %d of %d");
        file.AddString(16800, "Bullets");
        WriteBytesFile(folder.File(L"qlv_us.dwr"), file.Build());
        scope = std::make_unique<LanguageFolderScope>(folder.Path());
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a file
        // that did not open.
        ASSERT_EQ(1, OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId));
    }
    // Members are destroyed in reverse order, so the scope ends while the folder it was given
    // still exists.
    ScratchFolder folder;
    std::unique_ptr<LanguageFolderScope> scope;
};
}  // namespace

TEST_F(ModelTexts, BuiltinStyleIsMadeOnce) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const int styles = d->paraStyles.count;
    const int f = GetBuiltinStyleFormat(d, 16284);
    ASSERT_GE(f, 0);
    EXPECT_EQ(GetBuiltinStyleFormat(d, 16284), f);
    // Two calls with one id may add one style only; the second has to find what the first made.
    EXPECT_EQ(d->paraStyles.count, styles + 1);
    const int s = FindParagraphStyle(d, L"Heading");
    ASSERT_GE(s, 1);
    const ParaFormat& pf = d->paraFormats.items[f];
    EXPECT_EQ(pf.paraStyle, s);
    EXPECT_EQ(pf.spaceBefore, 67);
    // Comparing with the whole mask demands both bits, 0x0080 and 0x0100; a plain non-zero test
    // would pass with either.
    EXPECT_EQ(pf.flags & 0x0180, 0x0180);
    EXPECT_EQ(d->charFormats.items[pf.markFormat].westernSize, 233);
    EXPECT_EQ(d->charFormats.items[pf.markFormat].attrFlags & kCharWeightBits, 7);
    EXPECT_EQ(d->paraStyles.items[s].shortcutKey, 0);

    const int plain = GetBuiltinStyleFormat(d, 16283);
    ASSERT_GE(plain, 0);
    const int ps = FindParagraphStyle(d, L"Plain");
    EXPECT_EQ(d->paraStyles.items[ps].nextStyle, ps);
    EXPECT_EQ(GetBuiltinStyleFormat(d, 16999), -1);  // no such text
}

TEST_F(ModelTexts, PurgeRenumbersGenericListNames) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const int a = AddNamedListStyle(d, L"List 7", 0);
    const int unused = AddNamedListStyle(d, L"List 3", 0);
    const int b = AddNamedListStyle(d, L"Listing", 0);
    const int mine = AddNamedListStyle(d, L"Mine", 0);
    // A format in the table that names the style is enough to count as use; no paragraph is made
    // with it.
    for (int style : {a, b, mine}) {
        ParaFormat f = d->paraFormats.items[0];
        f.listStyle = int16_t(style);
        f.listLevel = 1;
        ASSERT_GE(FindOrAddParaFormat(d, &f, -1), 0);
    }
    PurgeUnusedListStyles(d);
    // Any name beginning with the language file's "List" counts as generic, so "Listing" is
    // renamed too. Numbers follow the order of adding and skip the purged "List 3", while the
    // indexes stay valid.
    EXPECT_EQ(std::wstring(d->listStyles.items[a]->name), L"List 1");
    EXPECT_EQ(std::wstring(d->listStyles.items[b]->name), L"List 2");
    EXPECT_EQ(std::wstring(d->listStyles.items[mine]->name), L"Mine");
    EXPECT_TRUE(d->listStyles.items[unused]->flags & kListStyleFree);
}

TEST_F(ModelTexts, SectionItemTextTakesOnlyTheNumber) {
    DocPtr doc(NewDocument(nullptr, 0));
    int count = 0;
    wchar_t** items = BuildSectionList(doc.get(), 0, &count);
    ASSERT_TRUE(items);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::wstring(items[0]), L"%s part 1 of %d");
    FreeMem(items);
}

// The favourites are global, so the last lines must run to restore them; with EXPECT instead of
// ASSERT a failed check does not skip them.
TEST_F(ModelTexts, BulletFavouritesStoreOnlyWhatDiffersFromTheDefaults) {
    const std::wstring path = folder.File(L"qlvconfig.ini");
    SetSettingsFilePath(path.c_str());
    LoadBulletFavourites();
    EXPECT_EQ(gBulletFavourites[0].character, 43);
    EXPECT_EQ(std::wstring(gBulletFavourites[0].font), L"Wingdings");
    EXPECT_EQ(gBulletFavourites[5].character, 222);
    EXPECT_EQ(std::wstring(gBulletFavourites[5].font), L"Symbol");
    gBulletFavourites[0].character = 65;
    std::wcscpy(gBulletFavourites[5].font, L"Arial");
    SaveBulletFavourites();
    FlushIniFiles();
    const std::vector<uint8_t> bytes = ReadBytesFile(path);
    const std::string text(bytes.begin(), bytes.end());
    // Keys count from 1 and the array from 0: element 0 is stored as Char1, element 5 as Font6.
    EXPECT_NE(text.find("Char1=65"), std::string::npos);
    EXPECT_NE(text.find("Font6=Arial"), std::string::npos);
    EXPECT_EQ(text.find("Char2"), std::string::npos);
    EXPECT_EQ(text.find("Font1"), std::string::npos);
    // Overwrites the value in memory, so that 65 can only come back from the file.
    gBulletFavourites[0].character = 0;
    LoadBulletFavourites();
    EXPECT_EQ(gBulletFavourites[0].character, 65);
    EXPECT_EQ(std::wstring(gBulletFavourites[5].font), L"Arial");
    FlushIniFiles();
    SetSettingsFilePath(L"");
    LoadBulletFavourites();  // leaves the defaults for later tests
}
