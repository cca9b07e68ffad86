/*
 * Searches and replaces through a view and checks where the selection lands, how the text reads
 * afterwards and what undo brings back. A search starts from the view's present selection and
 * leaves its hit selected, so repeated calls with the same parameters walk through the document,
 * table cells included. Replacing uses the same parameters together with a replacement text. The
 * last test swaps the clock, the polling hook and the status text hook for its own functions,
 * which report through globals, to watch a search that seems to take long.
 */
#include "tools/find_replace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/view_selection.h"
#include "services/service_hooks.h"
#include "tests/support/docdlg_shipped_dialogs.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_cursor.h"
#include "view/view_text_services.h"

namespace {

// Zeroing leaves every option off, so the search runs forward from the selection. It also supplies
// the terminator, since the copy stops one unit short of the buffer.
SearchParameters Params(const wchar_t* text) {
    SearchParameters p{};
    wcsncpy(p.findText, text, kSearchTextUnits - 1);
    return p;
}

std::wstring Selected(View* view) {
    TextPosition start{}, end{};
    GetOrderedSelection(view, &start, &end);
    std::wstring s;
    // Offsets belong to one paragraph and cannot be compared across two, so a selection over
    // several gives a marker that matches no expected text.
    if (start.paragraph != end.paragraph) return L"<paragraphs>";
    for (int i = start.offset; i < end.offset; ++i) s += wchar_t(start.paragraph->text[i]);
    return s;
}

// Body: an empty paragraph | "one x" | a 1x2 table whose cells hold "x in a" and "x in b" | "after x".
struct TableDocument {
    EditingFixture f;
    TableObject* table = nullptr;
    Story* cells[2] = {};
    Paragraph* before = nullptr;
    Paragraph* after = nullptr;
    TableDocument() {
        Document* doc = f.doc;
        before = AppendTestParagraph(doc, &doc->body, Units(L"one x"));
        table = CreateTableObject(doc, nullptr, 1, 2, nullptr);
        for (int c = 0; c < 2; ++c) {
            cells[c] = GetCellStory(doc, table->table, 0, c, false, nullptr);
            AppendTestParagraph(doc, cells[c], Units(c == 0 ? L"x in a" : L"x in b"));
        }
        // The table stands in the body as a paragraph holding its object escape. This one comes
        // between the two text paragraphs, which fixes the order in which a search meets the
        // cells.
        Paragraph* item = AppendTestParagraph(doc, &doc->body, ObjectEscape(RegisterObjectHandle(doc, table)));
        item->flags |= kParaObject;
        after = AppendTestParagraph(doc, &doc->body, Units(L"after x"));
    }
};

TEST(FindText, WalksIntoTheTableCellByCellAndOutBehindIt) {
    TableDocument t;
    View* view = t.f.view;
    SearchParameters p = Params(L"x");
    std::vector<Story*> stories;
    while (FindText(view, &p, p.findText)) {
        // Four hits are expected; the limit ends the loop if a search keeps finding the same
        // place.
        ASSERT_LT(stories.size(), 8u);
        EXPECT_EQ(Selected(view), L"x");
        // The view's story changes as a hit lies in a cell or in the body, so the list of stories
        // records the path taken.
        stories.push_back(view->story);
    }
    Story* body = &t.f.doc->body;
    EXPECT_EQ(stories, (std::vector<Story*>{body, t.cells[0], t.cells[1], body}));
    EXPECT_EQ(view->cursor.pos.paragraph, t.after) << "no hit leaves the last one selected";

    // Backward from the end runs the same way back.
    stories.clear();
    p.backward = 1;
    // A caret behind the last unit of "after x", with no second position and so nothing selected;
    // the x before it is the first hit backward.
    const TextPosition end{t.after, t.after->length, 0, 0};
    SetViewCursorSimple(view, body, &end, nullptr);
    while (FindText(view, &p, p.findText)) {
        ASSERT_LT(stories.size(), 8u);
        stories.push_back(view->story);
        TextPosition s{}, e{};
        GetOrderedSelection(view, &s, &e);
        EXPECT_EQ(view->cursor.pos.offset, s.offset) << "the caret on the side the search ran to";
    }
    EXPECT_EQ(stories, (std::vector<Story*>{body, t.cells[1], t.cells[0], body}));
}

TEST(FindText, DeclinesACellRangeAndRestoresTheSelectionWithoutHit) {
    TableDocument t;
    View* view = t.f.view;
    const CellRange all = {0, 0, kRangeToRowEnd, 0};
    SelectTableCells(view, t.table->table, &all);
    SearchParameters p = Params(L"x");
    // Both cells contain an x, so the 0 comes from the kind of selection and not from a lack of
    // hits.
    EXPECT_EQ(FindText(view, &p, p.findText), 0);
    EXPECT_EQ(view->cursorKind, kCursorCells);

    // Offsets 1 to 3 of "one x" select "ne", which must still be selected after the failed search.
    const TextPosition a{t.before, 1, 0, 0}, b{t.before, 3, 0, 0};
    SetViewCursorSimple(view, &t.f.doc->body, &b, &a);
    SearchParameters none = Params(L"absent");
    EXPECT_EQ(FindText(view, &none, none.findText), 0);
    EXPECT_EQ(view->cursorKind, kCursorSelection);
    EXPECT_EQ(Selected(view), L"ne");
    // From the start with "from start" set finds the first again.
    SearchParameters again = Params(L"one");
    // The hit starts at offset 0, ahead of the selection at 1 to 3, so a forward search has to
    // restart to reach it.
    again.fromStart = 1;
    EXPECT_EQ(FindText(view, &again, again.findText), 1);
    EXPECT_EQ(Selected(view), L"one");
}

TEST(ReplaceAll, ReplacesEveryHitAsOneUndoStep) {
    EditingFixture f;
    for (const wchar_t* t : {L"cat one", L"a cat and a cat", L"no"}) AppendTestParagraph(f.doc, &f.doc->body, Units(t));
    const DocumentImage before = TakeDocumentImage(f.doc);
    SearchParameters p = Params(L"cat");
    EXPECT_EQ(ReplaceAll(f.view, p.findText, L"dog", &p), 3);
    // Bars separate paragraphs, and the leading one stands for the fixture's empty first
    // paragraph. The hits are 1 + 2 + 0 = 3.
    EXPECT_EQ(StoryText(&f.doc->body), L"|dog one|a dog and a dog|no");
    // A single undo call must bring back all three replacements, in both paragraphs.
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(f.doc)));
}

TEST(ReplaceAll, EmptyReplacementDeletesAndLongerOnesDoNotLoop) {
    struct Case {
        const wchar_t* find;
        const wchar_t* replacement;
        int count;
        const wchar_t* text;
    };
    // Every row starts from "|abnn|ab|a". With "aa" for "a" the search must go on behind the
    // inserted text, or it would find its own replacement for ever. For "n^a" the second n of
    // "abnn" and its mark become "N ", giving "abnN ab". Four paragraphs have four marks, and "^a"
    // removes the three between them.
    const Case cases[] = {
        {L"a", L"", 3, L"|bnn|b|"},
        {L"a", L"aa", 3, L"|aabnn|aab|aa"},
        {L"n^a", L"N ", 1, L"|abnN ab|a"},  // a paragraph mark joins the paragraphs
        {L"b", L"x^ay", 2, L"|ax|ynn|ax|y|a"},  // and splits them
        {L"^a", L"", 3, L"abnnaba"},  // the last mark is never found while replacing
    };
    for (const Case& c : cases) {
        EditingFixture f;
        for (const wchar_t* t : {L"abnn", L"ab", L"a"}) AppendTestParagraph(f.doc, &f.doc->body, Units(t));
        SearchParameters p = Params(c.find);
        EXPECT_EQ(ReplaceAll(f.view, p.findText, c.replacement, &p), c.count) << std::wstring(c.find).size();
        EXPECT_EQ(StoryText(&f.doc->body), std::wstring(c.text));
    }
}

TEST(ReplaceAll, AReadOnlyDocumentRefusesReplacing) {
    EditingFixture f;
    AppendTestParagraph(f.doc, &f.doc->body, Units(L"cat cat"));
    f.doc->readOnly = 1;
    SearchParameters p = Params(L"cat");
    EXPECT_EQ(ReplaceAll(f.view, p.findText, L"dog", &p), 0);
    // Selects a hit first, so that the replacement below is refused for the read-only flag and not
    // because nothing is selected.
    ASSERT_EQ(FindText(f.view, &p, p.findText), 1) << "finding still works";
    EXPECT_EQ(ReplaceOnce(f.view, L"dog", &p), 0);
    EXPECT_EQ(StoryText(&f.doc->body), L"|cat cat");
}

// The hooks take plain functions, which cannot capture anything, so what they record is kept in
// globals and cleared before the search.
int gPolls = 0;
int CountPoll() {
    ++gPolls;
    return 1;
}
unsigned long gNow = 0;
unsigned long FastClock() { return gNow += 300; }  // every paragraph looks 0.3 s later
std::vector<std::wstring> gStatus;
intptr_t RecordStatus(int item, intptr_t text, int) {
    // Ids (the busy state's text) and strings (the progress) both come here.
    if (item == 1 && uintptr_t(text) > 0xFFFF) gStatus.push_back(reinterpret_cast<const wchar_t*>(text));
    return 0;
}

TEST(FindText, ALongSearchShowsProgressAndLetsMessagesThrough) {
    ASSERT_EQ(PrepareShippedDialogs(), 1);  // the progress text
    EditingFixture f;
    // With the needle's own paragraph this makes 41 to search, enough for several progress
    // reports.
    for (int i = 0; i < 40; ++i) AppendTestParagraph(f.doc, &f.doc->body, Units(L"some text of a page"));
    AppendTestParagraph(f.doc, &f.doc->body, Units(L"needle"));
    gPolls = 0;
    gStatus.clear();
    SetEscapePollHook(CountPoll);
    SetSearchClock(FastClock);
    auto saved = GetServiceHooks().setStripItemText;
    GetServiceHooks().setStripItemText = RecordStatus;
    SearchParameters p = Params(L"needle");
    EXPECT_EQ(FindText(f.view, &p, p.findText), 1);
    // The hooks outlive the test, so they are put back before the ASSERT below, which could return
    // early.
    GetServiceHooks().setStripItemText = saved;
    SetSearchClock(nullptr);
    SetEscapePollHook(nullptr);
    // 41 paragraphs at 0.3 s each: a report every fourth paragraph, no more.
    EXPECT_GE(gPolls, 9);
    // Four paragraphs take 1.2 s on the test's clock, and 41 / 4 is about 10 polls; the limits
    // leave one either way.
    EXPECT_LE(gPolls, 11);
    ASSERT_FALSE(gStatus.empty());
    EXPECT_EQ(gStatus.front().find(L"Searching"), 0u);
}

}  // namespace
