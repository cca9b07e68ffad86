// The strips' font and paragraph style boxes filled from the document: the
// styles in use, a character style named like a font marked as the style,
// then every installed font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "controls/combo_box.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/styles.h"
#include "graphics/measure_contexts.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/shell_language_builder.h"
#include "view/format_cursor.h"
#include "view/format_strip_lists.h"
#include "view/paragraph_settings.h"

namespace {

// What one box has received: the number of times it was emptied, and the entries added since the
// last time.
struct ListEntries {
    int resets = 0;
    std::vector<std::wstring> entries;
};
// Globals, because the sink is a plain function that gets no context of its own.
ListEntries gFont, gStyle;

// Stands in for the real boxes. Messages for other controls are ignored, and a reset drops the
// earlier entries, so the list always equals what the box would show.
void Record(int control, int message, const wchar_t* text) {
    ListEntries* list = control == kControlFont ? &gFont : control == kControlParagraphStyle ? &gStyle : nullptr;
    if (!list) return;
    if (message == kCbReset) {
        ++list->resets;
        list->entries.clear();
    } else if (message == kCbAddString && text) {
        list->entries.push_back(text);
    }
}

// Starts recording with empty lists and removes the sink when the test's scope ends, on a failed
// assertion too. The tests create it after their styles are added, so that only the fill under
// test is counted.
struct ListSink {
    ListSink() {
        gFont = gStyle = ListEntries{};
        SetStripListSink(Record);
    }
    ~ListSink() { SetStripListSink(nullptr); }
};

// Returns the new style's index in the document's table; a negative value means it was not added.
// The base of -1 points at no table entry.
int AddCharStyle(Document* doc, const wchar_t* name) {
    CharacterStyle style = {};
    wcsncpy(style.name, name, kStyleNameLength);
    style.baseStyle = -1;
    return AddCharacterStyle(doc, &style);
}

// The paragraph counterpart, which also has a following style to leave unset.
int AddParaStyle(Document* doc, const wchar_t* name) {
    ParagraphStyle style = {};
    wcsncpy(style.name, name, kStyleNameLength);
    style.baseStyle = -1;
    style.nextStyle = -1;
    return AddParagraphStyle(doc, &style);
}

}  // namespace

// One style shares its name with an installed font, one does not, and one is marked free, so each
// rule of the list has an example.
TEST(StripLists, TheFontBoxListsStylesThenFontsAndMarksAStyleNamedLikeAFont) {
    ShippedTexts texts;
    int fontCount = 0;
    const FontEntry* fonts = GetInstalledFonts(&fontCount);
    ASSERT_GT(fontCount, 0);
    // Taken from the machine's own list, since no particular font can be counted on.
    const std::wstring font = fonts[0].name;
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(AddCharStyle(doc, L"Shouting"), 0);
    ASSERT_GE(AddCharStyle(doc, font.c_str()), 0);
    const int unused = AddCharStyle(doc, L"Unused");
    ASSERT_GE(unused, 0);
    // The entry keeps its place and its name in the table; the flag alone must keep it out of the
    // box.
    doc->charStyles.items[unused].flags |= kStyleFree;
    ListSink sink;
    FillFontList(doc);
    EXPECT_EQ(gFont.resets, 1);
    EXPECT_EQ(gStyle.resets, 0);
    // The styles in use first, in their table's order.
    std::vector<std::wstring> styles;
    // Read from the table instead of written out, because a new document may bring styles of its
    // own.
    for (int i = 0; i < doc->charStyles.count; ++i)
        if (!(doc->charStyles.items[i].flags & kStyleFree) && doc->charStyles.items[i].name[0])
            styles.push_back(doc->charStyles.items[i].name);
    // The exact total rules out separators and doubled entries: with 4 styles in use and 50 fonts
    // there must be 54.
    ASSERT_EQ(gFont.entries.size(), styles.size() + size_t(fontCount));
    // Gives the position of the first exact match, or -1.
    auto at = [&](const std::wstring& text) {
        for (size_t i = 0; i < gFont.entries.size(); ++i)
            if (gFont.entries[i] == text) return int(i);
        return -1;
    };
    EXPECT_GE(at(L"Shouting"), 0);
    EXPECT_LT(at(L"Shouting"), int(styles.size()));
    EXPECT_EQ(at(L"Unused"), -1);
    // The style named like the font carries the mark; the font follows
    // among the installed ones, in their order.
    EXPECT_EQ(at(font + L" (Style)"), at(L"Shouting") + 1);
    // The bare name is first met at the start of the fonts, because the style's entry has the
    // suffix and the font is number 0 of the installed ones.
    EXPECT_EQ(at(font), int(styles.size()));
    for (int i = 0; i < fontCount; ++i) EXPECT_EQ(gFont.entries[styles.size() + size_t(i)], fonts[i].name);
    FreeDocument(doc);
}

// The same rule for the other box: free entries are left out and table order is kept, with no
// fonts added.
TEST(StripLists, TheStyleBoxListsTheParagraphStylesInUse) {
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(AddParaStyle(doc, L"Quotation"), 0);
    const int unused = AddParaStyle(doc, L"Left Over");
    ASSERT_GE(unused, 0);
    doc->paraStyles.items[unused].flags |= kStyleFree;
    ListSink sink;
    // Despite its name this call fills the paragraph style box; the font box must see no reset.
    RefreshFontListControl(doc);
    EXPECT_EQ(gStyle.resets, 1);
    EXPECT_EQ(gFont.resets, 0);
    std::vector<std::wstring> expected;
    for (int i = 0; i < doc->paraStyles.count; ++i)
        if (!(doc->paraStyles.items[i].flags & kStyleFree) && doc->paraStyles.items[i].name[0])
            expected.push_back(doc->paraStyles.items[i].name);
    // Compares order as well as content.
    EXPECT_EQ(gStyle.entries, expected);
    // The two named checks do not lean on the loop above, so a mistake in its filter could not
    // hide a wrong list.
    EXPECT_NE(std::find(gStyle.entries.begin(), gStyle.entries.end(), L"Quotation"), gStyle.entries.end());
    EXPECT_EQ(std::find(gStyle.entries.begin(), gStyle.entries.end(), L"Left Over"), gStyle.entries.end());
    // Without a document the box is only emptied.
    RefreshFontListControl(nullptr);
    EXPECT_EQ(gStyle.resets, 2);
    EXPECT_TRUE(gStyle.entries.empty());
    FreeDocument(doc);
}
