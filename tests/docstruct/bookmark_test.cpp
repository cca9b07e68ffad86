// Bookmarks: the record, registration in the table as layout does it, the
// lookups by name, renaming, copying and pasting, and the places they
// resolve to after text is inserted and deleted before and around them.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "docmodel/copy_between_documents.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "docstruct/bookmark.h"
#include "docstruct/field_record.h"
#include "layout/field_text_dispatch.h"
#include "layout/field_text_position.h"
#include "view/view_refresh.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/whole_layout.h"
#include "view/view_cursor.h"

namespace {

std::wstring NameOf(const uint16_t* record) {
    wchar_t name[kBookmarkNameUnits];
    GetBookmarkFieldName(record, name);
    return name;
}

// Where the named bookmark resolves to: body paragraph index and unit offset.
std::pair<int, int> PlaceOf(Document* doc, const wchar_t* name) {
    TextPosition pos;
    Story* story = GetBookmarkPosition(doc, name, &pos);
    if (!story) return {-1, -1};
    return {IndexOfParagraph(story, pos.paragraph), pos.offset};
}

void TypeText(View* view, const wchar_t* text) {
    const std::vector<uint16_t> units = Units(text);
    InsertText(view, units.data(), int(units.size()), nullptr, 0);
}

}  // namespace

TEST(BookmarkRecord, BuilderKeepsTheSizeProtocolAndCutsTheName) {
    uint16_t record[kBookmarkFieldUnits + 4];
    int length = kBookmarkFieldUnits - 1;
    record[0] = 0xABCD;
    EXPECT_EQ(0, MakeBookmarkField(record, &length, 7, L"ab"));
    EXPECT_EQ(kBookmarkFieldUnits, length);
    EXPECT_EQ(0xABCD, record[0]) << "a short buffer stays untouched";

    length = kBookmarkFieldUnits;
    ASSERT_EQ(1, MakeBookmarkField(record, &length, 7, L"a_name_of_twenty_five_chars"));
    EXPECT_EQ(kBookmarkFieldUnits, length);
    EXPECT_TRUE(IsFieldRecordSound(record, kBookmarkFieldUnits));
    EXPECT_EQ(kFieldBookmark, FieldType(record));
    EXPECT_EQ(7, FieldLong(record, kBookmarkNumberByte));
    EXPECT_EQ(L"a_name_of_twenty_fi", NameOf(record)) << "19 characters are kept";
}

TEST(Bookmarks, RegistrationFollowsTheShowOption) {
    MarksDocument m;
    Paragraph* para = m.Add(Concat({Units(L"x"), m.Bookmark(L"ab"), Units(L"y")}));
    uint16_t* record = FieldAt(para, kFieldBookmark);

    m.doc->layoutFlags |= kDisplayBookmarks;
    const wchar_t* shown = GetBookmarkFieldText(&m.doc->body, para, record, true, false);
    ASSERT_NE(nullptr, shown);
    EXPECT_STREQ(L"<ab>", shown);
    EXPECT_EQ(L"ab", NameOf(record));
    int count = 0;
    wchar_t** names = ListBookmarkNames(m.doc, 0, &count);
    ASSERT_EQ(1, count);
    EXPECT_STREQ(L"ab", names[0]);
    FreeBookmarkNameList(names);

    // Shown no more: the stored name loses its brackets when next registered.
    m.doc->optionsB &= ~kDocShowBookmarks;
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(nullptr, GetBookmarkFieldText(&m.doc->body, para, record, true, false));
    EXPECT_STREQ(L"ab", FieldTextAt(record, kBookmarkNameUnit));
    EXPECT_EQ(0, FieldWord(record, kBookmarkFlagsByte) & int(kBookmarkDisplayForm));
    EXPECT_EQ(0, FieldWord(record, kBookmarkIndexByte)) << "the record knows its table entry";
}

TEST(Bookmarks, LookupsByNameHiddenEntriesAndLists) {
    MarksDocument m;
    Paragraph* para = m.Add(Concat({m.Bookmark(L"ab"), m.Bookmark(L"second"), m.Bookmark(L"hid")}));
    LayOutWholeDocument(m.doc);
    ASSERT_EQ(3, m.doc->bookmarkCount);

    EXPECT_EQ(0, FindBookmark(m.doc, L"AB")) << "without regard to case";
    EXPECT_EQ(-1, FindBookmark(m.doc, L"a")) << "lengths must agree";
    EXPECT_EQ(-1, FindBookmark(m.doc, L""));
    EXPECT_EQ(1, FindBookmark(m.doc, L"second"));

    // Hidden text: the entry is left out of lists and of visible stepping.
    DropBookmarksFrom(m.doc, 0);
    for (int i = 0; i < 3; ++i)
        GetBookmarkFieldText(&m.doc->body, para, FieldAt(para, kFieldBookmark, i), true, i == 2);
    EXPECT_EQ(1, NextVisibleBookmark(m.doc, 0, 1));
    EXPECT_EQ(-1, NextVisibleBookmark(m.doc, 1, 1));
    EXPECT_EQ(0, NextVisibleBookmark(m.doc, 1, 0));
    int count = 0;
    wchar_t** names = ListBookmarkNames(m.doc, 0, &count);
    EXPECT_EQ(2, count);
    FreeBookmarkNameList(names);
    names = ListBookmarkNames(m.doc, 1, &count);
    ASSERT_EQ(3, count);
    EXPECT_STREQ(L"hid", names[2]);
    FreeBookmarkNameList(names);

    // Registering a number again answers its entry and changes nothing.
    EXPECT_EQ(1, AddBookmarkEntry(m.doc, BookmarkTable(m.doc)[1].number, &m.doc->body, para, 0, 0));
    EXPECT_EQ(3, m.doc->bookmarkCount);
    // Entries of paragraphs from n on are dropped.
    DropBookmarksFrom(m.doc, 1);
    EXPECT_EQ(0, m.doc->bookmarkCount) << "every entry lies in body paragraph 1";
    EXPECT_EQ(nullptr, ListBookmarkNames(m.doc, 1, &count));
    EXPECT_EQ(0, count);
}

// Numbers met in any order, the largest included, get one entry each, also
// once the table was thinned out.
TEST(Bookmarks, EachNumberHasOneEntryInAnyOrderOfRegistration) {
    MarksDocument m;
    Paragraph* para = m.Add(Units(L"x"));
    const uint32_t numbers[] = {5, 9, 2, 9, 5, 0xFFFFFFFFu, 2, 0xFFFFFFFFu};
    for (uint32_t n : numbers) AddBookmarkEntry(m.doc, n, &m.doc->body, para, 0, 0);
    ASSERT_EQ(4, m.doc->bookmarkCount);
    DropBookmarksFrom(m.doc, 2);  // keeps them all: they lie in body paragraph 1
    EXPECT_EQ(2, AddBookmarkEntry(m.doc, 2, &m.doc->body, para, 0, 0));
    EXPECT_EQ(3, AddBookmarkEntry(m.doc, 0xFFFFFFFFu, &m.doc->body, para, 0, 0));
    EXPECT_EQ(4, m.doc->bookmarkCount);
}

TEST(Bookmarks, TableGrowsPastItsFirstBlock) {
    MarksDocument m;
    std::vector<uint16_t> units;
    for (int i = 0; i < 12; ++i) {
        const std::wstring name = L"m" + std::to_wstring(i);
        units = Concat({units, m.Bookmark(name.c_str())});
    }
    m.Add(units);
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(12, m.doc->bookmarkCount);
    EXPECT_EQ(11, FindBookmark(m.doc, L"m11"));
}

TEST(Bookmarks, InsertedBookmarksResolveAfterEditsBeforeAndAroundThem) {
    MarksDocument m;
    Paragraph* para = m.Add(Units(L"Hello world"));
    m.Place(para, 6);
    ASSERT_EQ(1, InsertBookmark(m.view, L"spot"));
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(std::make_pair(1, 6), PlaceOf(m.doc, L"spot"));
    EXPECT_EQ(L"|Hello [B spot]world", m.Text());
    // Undone and done again as one step.
    ASSERT_TRUE(RunUndoRedo(m.view, 1, 1));
    EXPECT_EQ(L"|Hello world", m.Text());
    ASSERT_TRUE(RunUndoRedo(m.view, 0, 1));
    EXPECT_EQ(L"|Hello [B spot]world", m.Text());
    para = ParagraphAtIndex(&m.doc->body, 1);
    LayOutWholeDocument(m.doc);

    // Text typed before it: the cached entry no longer leads to the record
    // and is not trusted; the next layout pass finds the new place.
    m.Place(para, 0);
    TypeText(m.view, L"Big ");
    EXPECT_EQ(nullptr, GetBookmarkEntryRecord(m.doc, 0));
    EXPECT_EQ(-1, FindBookmark(m.doc, L"spot"));
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(std::make_pair(1, 10), PlaceOf(m.doc, L"spot"));

    // A paragraph break before it moves it into the next paragraph.
    m.Place(para, 4);
    InsertParagraphBreak(&m.doc->body, m.view, 0);
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(std::make_pair(2, 6), PlaceOf(m.doc, L"spot"));
    EXPECT_EQ(L"|Big |Hello [B spot]world", m.Text());

    // Text typed right after it leaves it where it is.
    Paragraph* second = ParagraphAtIndex(&m.doc->body, 2);
    m.Place(second, 6 + kBookmarkFieldUnits);
    TypeText(m.view, L"new ");
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(std::make_pair(2, 6), PlaceOf(m.doc, L"spot"));

    // Deleting the bookmark's character removes the bookmark.
    m.Place(second, 6);
    ASSERT_TRUE(DeleteCharacter(m.view, nullptr));
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(-1, FindBookmark(m.doc, L"spot"));
    EXPECT_EQ(L"|Big |Hello new world", m.Text());
}

TEST(Bookmarks, DeletingTheParagraphRemovesTheBookmark) {
    MarksDocument m;
    Paragraph* first = m.Add(Units(L"one"));
    m.Add(Concat({Units(L"two"), m.Bookmark(L"gone")}));
    m.Add(Units(L"three"));
    LayOutWholeDocument(m.doc);
    ASSERT_EQ(0, FindBookmark(m.doc, L"gone"));

    // Select from the end of "one" into the start of "three" and delete.
    TextPosition from{first, 3, 0, 0};
    TextPosition to{ParagraphAtIndex(&m.doc->body, 3), 0, 0, 0};
    SetViewCursorSimple(m.view, &m.doc->body, &from, &to);
    ASSERT_TRUE(DeleteSelection(m.view));
    // Before layout runs again the entry still names the freed paragraph:
    // it is not followed.
    ASSERT_EQ(1, m.doc->bookmarkCount);
    EXPECT_EQ(nullptr, GetBookmarkEntryRecord(m.doc, 0));
    EXPECT_EQ(-1, FindBookmark(m.doc, L"gone"));
    TextPosition pos;
    EXPECT_EQ(nullptr, GetBookmarkPosition(m.doc, L"gone", &pos));
    EXPECT_EQ(0, GoToBookmarkEntry(m.view, 0));
    int count = 0;
    wchar_t** names = ListBookmarkNames(m.doc, 1, &count);
    ASSERT_EQ(1, count);
    EXPECT_STREQ(L"", names[0]);
    FreeBookmarkNameList(names);
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(-1, FindBookmark(m.doc, L"gone"));
    EXPECT_EQ(0, m.doc->bookmarkCount);
    EXPECT_EQ(L"|onethree", m.Text());
}

// A pass of reference updates answers every lookup as a lookup outside it
// does: names in any case (past ASCII too), the first of two equal names, an
// entry marked deleted, a nested pass and another document.
TEST(Bookmarks, LookupsInsideAPassAnswerAsOutsideIt) {
    MarksDocument m;
    m.Add(Concat({Units(L"a"), m.Bookmark(L"first")}));
    m.Add(Concat({Units(L"bb"), m.Bookmark(L"Twice"), m.Bookmark(L"gone")}));
    m.Add(Concat({Units(L"ccc"), m.Bookmark(L"twice")}));
    m.Add(Concat({Units(L"dddd"), m.Bookmark(L"kept"), m.Bookmark(L"\u00C4rger")}));
    LayOutWholeDocument(m.doc);
    ASSERT_EQ(6, m.doc->bookmarkCount);
    BookmarkTable(m.doc)[FindBookmark(m.doc, L"gone")].flags |= kBookmarkDeleted;
    const wchar_t* names[] = {L"first", L"TWICE", L"twice", L"gone", L"kept", L"absent", L"firs", L"\u00E4RGER"};
    std::vector<std::pair<int, std::pair<int, int>>> outside;
    for (const wchar_t* name : names) outside.push_back({FindBookmark(m.doc, name), PlaceOf(m.doc, name)});
    EXPECT_EQ(5, outside.back().first);
    {
        const BookmarkLookupPass pass(m.doc);
        for (size_t i = 0; i < std::size(names); ++i) {
            EXPECT_EQ(outside[i].first, FindBookmark(m.doc, names[i])) << names[i];
            EXPECT_EQ(outside[i].second, PlaceOf(m.doc, names[i])) << names[i];
        }
        const BookmarkLookupPass inner(m.doc);
        EXPECT_EQ(outside[4].first, FindBookmark(m.doc, L"kept"));
    }
    // Another document's lookups are its own, inside a pass or not.
    MarksDocument other;
    const BookmarkLookupPass pass(m.doc);
    EXPECT_EQ(-1, FindBookmark(other.doc, L"first"));
}

TEST(Bookmarks, RenamingChecksTheNewName) {
    MarksDocument m;
    m.doc->optionsB |= kDocShowBookmarks;
    Paragraph* para = m.Add(Concat({m.Bookmark(L"old"), m.Bookmark(L"other")}));
    LayOutWholeDocument(m.doc);

    EXPECT_EQ(0, RenameBookmark(m.doc, L"old", L"OTHER")) << "taken by another bookmark";
    EXPECT_EQ(0, RenameBookmark(m.doc, L"old", L""));
    EXPECT_EQ(0, RenameBookmark(m.doc, L"missing", L"x"));
    ASSERT_EQ(1, RenameBookmark(m.doc, L"old", L"fresh"));
    EXPECT_EQ(-1, FindBookmark(m.doc, L"old"));
    EXPECT_EQ(0, FindBookmark(m.doc, L"fresh"));
    EXPECT_STREQ(L"<fresh>", FieldTextAt(FieldAt(para, kFieldBookmark), kBookmarkNameUnit))
        << "the record keeps its display form";
    EXPECT_EQ(1, RenameBookmark(m.doc, L"fresh", L"FRESH")) << "a bookmark may take its own name";
}

TEST(Bookmarks, CopiesGetNewNumbersAndPastedDuplicatesLoseTheirNames) {
    MarksDocument source;
    Paragraph* para = source.Add(Concat({Units(L"a"), source.Bookmark(L"keep"), source.Bookmark(L"clash")}));

    MarksDocument target;
    target.Add(target.Bookmark(L"CLASH"));
    LayOutWholeDocument(target.doc);
    const uint32_t before = uint32_t(target.doc->bookmarkSequence);

    Paragraph* copy = CopyParagraph(target.doc, source.doc, para, 0);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(int32_t(before), FieldLong(FieldAt(copy, kFieldBookmark, 0), kBookmarkNumberByte));
    EXPECT_EQ(int32_t(before + 1), FieldLong(FieldAt(copy, kFieldBookmark, 1), kBookmarkNumberByte));
    // Pasted at the end of the body.
    Paragraph* sentinel = GetLastParagraph(target.doc->body.first);
    copy->prev = sentinel->prev;
    copy->next = sentinel;
    sentinel->prev->next = copy;
    sentinel->prev = copy;
    EXPECT_EQ(1, ResolvePastedNames(target.doc, copy));
    EXPECT_EQ(L"keep", NameOf(FieldAt(copy, kFieldBookmark, 0)));
    EXPECT_EQ(L"", NameOf(FieldAt(copy, kFieldBookmark, 1)));
    EXPECT_EQ(0, ResolvePastedNames(target.doc, copy)) << "nothing left to change";

    // A copy told to leave bookmarks out keeps no names.
    Paragraph* bare = CopyParagraph(target.doc, source.doc, para, kCopyDropBookmarks);
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ(L"", NameOf(FieldAt(bare, kFieldBookmark, 0)));
    FreeParagraph(target.doc, bare);
}

TEST(Bookmarks, DeletedEntriesHaveTheirNamesCleared) {
    MarksDocument m;
    Paragraph* para = m.Add(Concat({m.Bookmark(L"one"), m.Bookmark(L"two")}));
    LayOutWholeDocument(m.doc);
    BookmarkTable(m.doc)[0].flags |= kBookmarkDeleted;
    EXPECT_EQ(-1, FindBookmark(m.doc, L"one")) << "a deleted entry is never found";
    wchar_t name[kBookmarkNameUnits];
    EXPECT_EQ(0, GetBookmarkEntryName(m.doc, 0, name));

    m.doc->optionsB |= 0x80;
    EXPECT_EQ(1, RemoveDeletedBookmarks(m.doc, nullptr));
    EXPECT_EQ(L"", NameOf(FieldAt(para, kFieldBookmark, 0)));
    EXPECT_EQ(L"two", NameOf(FieldAt(para, kFieldBookmark, 1)));
}

TEST(Bookmarks, GoToPutsTheCaretAtTheBookmarkOrAPage) {
    MarksDocument m;
    m.Add(Units(L"first"));
    Paragraph* para = m.Add(Concat({Units(L"abc"), m.Bookmark(L"target")}));
    LayOutWholeDocument(m.doc);

    ASSERT_EQ(1, GoToBookmark(m.doc, m.view, L"TARGET"));
    EXPECT_EQ(para, m.view->cursor.pos.paragraph);
    EXPECT_EQ(3, m.view->cursor.pos.offset);
    EXPECT_EQ(1, GoToBookmarkEntry(m.view, 0));
    EXPECT_EQ(3, m.view->cursor.pos.offset);

    EXPECT_EQ(0, GoToBookmark(m.doc, m.view, L""));
    // Page numbers: every page number is held within the pages there are.
    for (const wchar_t* text : {L"7", L"0", L"-5", L"no such mark"}) {
        m.Place(para, 2);
        EXPECT_EQ(1, GoToBookmark(m.doc, m.view, text)) << text;
        EXPECT_EQ(m.doc->body.first, m.view->cursor.pos.paragraph) << text;
    }
    EXPECT_EQ(0, GoToBookmark(m.doc, m.view, L"99-1")) << "there is no section 99";
}

TEST(Bookmarks, TheFieldDispatchAsksTheRecordForItsText) {
    MarksDocument m;
    m.doc->layoutFlags |= kDisplayBookmarks;
    Paragraph* para = m.Add(Concat({Units(L"a"), m.Bookmark(L"ab")}));
    int removal = 0;
    const wchar_t* text = GetFieldText(&m.doc->body, para, FieldAt(para, kFieldBookmark), nullptr, kFieldModeLayout, &removal);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(L"<ab>", text);
    EXPECT_EQ(0, FindBookmark(m.doc, L"ab")) << "registered by the layout pass";
}
