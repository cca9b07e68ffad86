// Format states laid over paragraphs, cell ranges and frames through the
// view's selection, each undone back to the exact document before; styles,
// tab edits and the numbering switch on the selection.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "base/memory.h"
#include "docmodel/apply_format_state.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_state.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/selection_formatting.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_cursor.h"

namespace {

int BoldFormat(Document* doc) {
    CharFormat f = doc->charFormats.items[0];
    f.attrFlags = uint16_t((f.attrFlags & ~kCharWeightBits) | 7);
    return FindOrAddCharFormat(doc, &f, 0);
}

int FormatWith(Document* doc, void (*change)(ParaFormat*)) {
    ParaFormat pf = doc->paraFormats.items[0];
    change(&pf);
    return FindOrAddParaFormat(doc, &pf, 0);
}

const ParaFormat& FormatOf(Document* doc, const Paragraph* p) { return doc->paraFormats.items[p->paraFormat]; }

void Select(EditingFixture& f, int fromPara, int fromOffset, int toPara, int toOffset) {
    TextPosition a{ParagraphAtIndex(&f.doc->body, fromPara), uint16_t(fromOffset), 0, 0};
    TextPosition b{ParagraphAtIndex(&f.doc->body, toPara), uint16_t(toOffset), 0, 0};
    SetViewCursorSimple(f.view, &f.doc->body, &b, &a);
}

// A state that indents by 600 units, centres and makes the mark bold.
void IndentCentreBold(Document* doc, FormatState* state) {
    InitFormatState(doc, state);
    state->para.leftIndent = 600;
    state->para.flags = 2;
    state->para.mask &= uint16_t(~0x0001);
    state->chars = doc->charFormats.items[BoldFormat(doc)];
    state->validParts |= kStateCharPart;
}

// A table of two rows and three cells in an object paragraph of the body:
// the first two cells of each row hold a story of one paragraph, the third
// holds nothing and keeps its own paragraph format.
struct TestTable {
    TableObject* object;
    Paragraph* paragraph;
    explicit TestTable(Document* doc) {
        object = CreateTableObject(doc, nullptr, 2, 3, nullptr);
        paragraph = AppendTestParagraph(doc, &doc->body, {});
        paragraph->flags |= kParaObject;
        FillObjectParagraph(doc, paragraph, object, 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                TableCell& cell = object->table->rows[r].cells[c];
                cell.x = int16_t(c * 1000);
                cell.width = 1000;
                if (c == 2) continue;
                const wchar_t text[2] = {wchar_t(L'a' + r * 3 + c), 0};
                AppendTestParagraph(doc, GetCellStory(doc, object->table, r, c, false, nullptr), Units(text));
            }
    }
};

}  // namespace

// The set fields and the character part go into the paragraphs of the
// selection (a paragraph where the selection ends at its start is left
// out); undo gives back the document as it was, redo the changed one.
TEST(ApplyFormatState, SelectionTakesSetFieldsWithUndoAndRedo) {
    EditingFixture f;
    Document* doc = f.doc;
    for (const wchar_t* t : {L"one", L"two", L"three"}) AppendTestParagraph(doc, &doc->body, Units(t));
    Select(f, 1, 1, 3, 0);
    const DocumentImage before = TakeDocumentImage(doc);
    FormatState state;
    IndentCentreBold(doc, &state);
    ASSERT_EQ(ApplyFormatStateToSelection(f.view, &state, 1, 0), 1);
    FreeFormatState(&state);
    for (int i : {1, 2}) {
        const ParaFormat& pf = FormatOf(doc, ParagraphAtIndex(&doc->body, i));
        EXPECT_EQ(pf.leftIndent, 600);
        EXPECT_EQ(pf.flags & 3, 2);
        EXPECT_EQ(doc->charFormats.items[pf.markFormat].attrFlags & kCharWeightBits, 7);
    }
    EXPECT_EQ(ParagraphAtIndex(&doc->body, 3)->paraFormat, 0);
    EXPECT_TRUE(doc->modified);
    const DocumentImage after = TakeDocumentImage(doc);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_TRUE(SameDocument(after, TakeDocumentImage(doc)));
}

// A numbering part that gives a paragraph a label moves its text by the
// label's indent when the state leaves the left indent alone; switching
// the numbering off and on keeps the text where it is.
TEST(ApplyFormatState, NumberingMovesTheIndentAndToggles) {
    EditingFixture f;
    Document* doc = f.doc;
    const int indented = FormatWith(doc, [](ParaFormat* p) { p->leftIndent = 300; });
    AppendTestParagraph(doc, &doc->body, Units(L"item"), indented);
    f.Place(1, 2);
    FormatState state;
    InitFormatState(doc, &state);
    InitDefaultNumberingDef(doc, &state.numbering);
    state.numbering.type = kNumberingNumbered;
    state.numbering.indent = 400;
    state.validParts |= kStateNumberingHeld;
    ASSERT_EQ(ApplyFormatStateToSelection(f.view, &state, 1, 0), 1);
    FreeFormatState(&state);
    Paragraph* p = ParagraphAtIndex(&doc->body, 1);
    const int numbered = FormatOf(doc, p).numberingDef;
    EXPECT_EQ(GetNumberingDef(doc, numbered)->type, kNumberingNumbered);
    EXPECT_EQ(FormatOf(doc, p).leftIndent, 700);

    ASSERT_EQ(ToggleNumbering(f.view), 1);
    EXPECT_EQ(GetNumberingDef(doc, FormatOf(doc, p).numberingDef)->type, kNumberingSwitchedOff);
    EXPECT_EQ(GetNumberingDef(doc, FormatOf(doc, p).numberingDef)->indent, 400);
    EXPECT_EQ(FormatOf(doc, p).leftIndent, 700);
    ASSERT_EQ(ToggleNumbering(f.view), 1);
    EXPECT_EQ(FormatOf(doc, p).numberingDef, numbered);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(GetNumberingDef(doc, FormatOf(doc, p).numberingDef)->type, kNumberingSwitchedOff);
}

// Toggling over paragraphs with different definitions changes only the
// type of each paragraph's own definition.
TEST(ApplyFormatState, ToggleOverMixedDefinitionsKeepsEachOwn) {
    EditingFixture f;
    Document* doc = f.doc;
    int paraFormats[2];
    for (int i = 0; i < 2; ++i) {
        NumberingDef def;
        InitDefaultNumberingDef(doc, &def);
        def.type = kNumberingNumbered;
        def.indent = int16_t(300 + 100 * i);
        def.numberStyle = int16_t(i * 2);
        ParaFormat pf = doc->paraFormats.items[0];
        pf.numberingDef = int16_t(AddNumberingDef(doc, &def));
        paraFormats[i] = FindOrAddParaFormat(doc, &pf, 0);
        AppendTestParagraph(doc, &doc->body, Units(L"item"), paraFormats[i]);
    }
    Select(f, 1, 0, 2, 2);
    ASSERT_EQ(ToggleNumbering(f.view), 1);
    for (int i = 0; i < 2; ++i) {
        const NumberingDef* def = GetNumberingDef(doc, FormatOf(doc, ParagraphAtIndex(&doc->body, i + 1)).numberingDef);
        EXPECT_EQ(def->type, kNumberingSwitchedOff);
        EXPECT_EQ(def->indent, 300 + 100 * i);
        EXPECT_EQ(def->numberStyle, i * 2);
    }
}

// A cell range: only the covered columns change (cell stories with their
// sentinels, empty cells in their own format); the common format of the
// range leaves out what differs; undo restores the whole table.
TEST(ApplyFormatState, CellRangeWithUndo) {
    EditingFixture f;
    Document* doc = f.doc;
    TestTable t(doc);
    f.view->cursorKind = kCursorCells;
    f.view->selectedTable = t.object->table;
    const int32_t lastTwoColumns[4] = {2, 1, 1, 0};  // first cell, first row, last cell, last row: either order
    std::memcpy(f.view->cellRange, lastTwoColumns, sizeof(lastTwoColumns));
    const DocumentImage before = TakeDocumentImage(doc);
    std::vector<DocumentImage> cellsBefore;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) cellsBefore.push_back(TakeDocumentImage(doc, t.object->table->rows[r].cells[c].story));
    FormatState state;
    InitFormatState(doc, &state);
    state.para.spaceBefore = 120;
    ASSERT_EQ(ApplyFormatStateToSelection(f.view, &state, 1, 0), 1);
    FreeFormatState(&state);
    const int16_t plain = doc->paraFormats.items[0].spaceBefore;
    for (int r = 0; r < 2; ++r) {
        const TableRow& row = t.object->table->rows[r];
        for (int c = 0; c < 2; ++c)
            for (Paragraph* p = row.cells[c].story->first; p; p = p->next)
                EXPECT_EQ(FormatOf(doc, p).spaceBefore, c == 1 ? 120 : plain) << r << "," << c;
        EXPECT_EQ(doc->paraFormats.items[row.cells[2].storyFormat].spaceBefore, 120);
    }
    ParaFormat common;
    const CellRange all{0, 0, 2, 1};
    CollectTableRangeParaFormat(doc, t.object->table, &all, &common);
    EXPECT_EQ(common.spaceBefore, kNotSet16);
    EXPECT_EQ(common.rightIndent, doc->paraFormats.items[0].rightIndent);
    // The view reads the same: the changed columns agree, the whole table not.
    FormatState read;
    GetFormatStateAtSelection(f.view, &read, kWantAll);
    EXPECT_EQ(read.para.spaceBefore, 120);
    FreeFormatState(&read);
    const int32_t whole[4] = {0, 0, 2, 1};
    std::memcpy(f.view->cellRange, whole, sizeof(whole));
    GetFormatStateAtSelection(f.view, &read, kWantAll);
    EXPECT_EQ(read.para.spaceBefore, kNotSet16);
    EXPECT_EQ(read.extents[0], 12000);
    FreeFormatState(&read);
    std::memcpy(f.view->cellRange, lastTwoColumns, sizeof(lastTwoColumns));

    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
    Table* restored = GetParagraphTable(doc, ParagraphAtIndex(&doc->body, 1));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(f.view->selectedTable, restored);
    int i = 0;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            EXPECT_TRUE(SameDocument(cellsBefore[size_t(i++)], TakeDocumentImage(doc, restored->rows[r].cells[c].story)));
        EXPECT_EQ(doc->paraFormats.items[restored->rows[r].cells[2].storyFormat].spaceBefore, plain);
    }
    // Redo: the changed table is back; the view names no table it left.
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    Table* redone = GetParagraphTable(doc, ParagraphAtIndex(&doc->body, 1));
    ASSERT_NE(redone, nullptr);
    EXPECT_TRUE(f.view->selectedTable == nullptr || f.view->selectedTable == redone);
    EXPECT_EQ(doc->paraFormats.items[redone->rows[0].cells[2].storyFormat].spaceBefore, 120);
}

// A selected frame: every paragraph of its story, undone as one step.
TEST(ApplyFormatState, FrameWithUndo) {
    EditingFixture f;
    Document* doc = f.doc;
    FrameObject* frame = CreateFrameObject(doc, nullptr, 0, 0);
    ASSERT_NE(frame, nullptr);
    AppendTestParagraph(doc, frame->story, Units(L"in the frame"));
    AppendTestParagraph(doc, frame->story, Units(L"second"));
    f.view->cursorKind = kCursorFrame;
    f.view->selectedFrame = frame;
    const DocumentImage before = TakeDocumentImage(doc, frame->story);
    FormatState state;
    IndentCentreBold(doc, &state);
    ASSERT_EQ(ApplyFormatStateToSelection(f.view, &state, 1, 0), 1);
    for (Paragraph* p = frame->story->first; p; p = p->next) EXPECT_EQ(FormatOf(doc, p).leftIndent, 600);
    // Not a frame: nothing is applied.
    InlineObject other{};
    other.type = 13;
    EXPECT_EQ(ApplyFormatStateToFrame(doc, &other, &state), 0);
    FreeFormatState(&state);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc, frame->story)));
    FreeInlineObject(doc, frame);
}

// With change tracking, repeated changes in one editing cycle make one
// paragraph-format revision that keeps the format from before the first;
// a paragraph this cycle inserted is not tracked.
TEST(ApplyFormatState, TrackedChangeKeepsTheFirstFormatOfTheCycle) {
    EditingFixture f;
    Document* doc = f.doc;
    doc->tracking.trackChanges = 1;
    doc->tracking.editCycle = 7;
    const int ownBreak = StampRevision(doc, kRevisionInsertedBreak, nullptr);
    const int inserted = FormatWith(doc, [](ParaFormat*) {});
    ParaFormat own = doc->paraFormats.items[inserted];
    own.breakInsertionRevision = int16_t(ownBreak);
    const int ownFormat = FindOrAddParaFormat(doc, &own, 0);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Units(L"old"));
    Paragraph* q = AppendTestParagraph(doc, &doc->body, Units(L"new"), ownFormat);
    const int original = p->paraFormat;
    Select(f, 1, 0, 2, 3);
    for (int indent : {200, 400}) {
        FormatState state;
        InitFormatState(doc, &state);
        state.para.leftIndent = int16_t(indent);
        ASSERT_EQ(ApplyFormatStateToSelection(f.view, &state, 0, 0), 1);
        FreeFormatState(&state);
    }
    const int r = FormatOf(doc, p).formatRevision;
    ASSERT_GT(r, 0);
    const Revision* record = GetRevision(doc, r);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->type, kRevisionParaFormat);
    EXPECT_EQ(GetKeptFormatIndex(record), original);
    EXPECT_EQ(FormatOf(doc, p).leftIndent, 400);
    EXPECT_EQ(FormatOf(doc, q).formatRevision, 0);
    EXPECT_EQ(FormatOf(doc, q).leftIndent, 400);
    int type8 = 0;
    for (int i = 1; i < GetRevisionCapacity(doc); ++i)
        if (const Revision* x = GetRevision(doc, i)) type8 += x->type == kRevisionParaFormat;
    EXPECT_EQ(type8, 1);
}

// A paragraph style: its format and mark format reach the selection, the
// paragraphs' tracked-change fields stay; undo restores.
TEST(SelectionFormatting, ParagraphStyleAppliedAndUndone) {
    EditingFixture f;
    Document* doc = f.doc;
    ParagraphStyle style{};
    wcscpy(style.name, L"Quote");
    style.nextStyle = 0;
    ParaFormat pf = doc->paraFormats.items[0];
    pf.leftIndent = 720;
    pf.markFormat = int16_t(BoldFormat(doc));
    pf.paraStyle = int16_t(doc->paraStyles.count);
    style.paraFormat = int16_t(FindOrAddParaFormat(doc, &pf, 0));
    const int index = AddParagraphStyle(doc, &style);
    ASSERT_GT(index, 0);
    const int tracked = FormatWith(doc, [](ParaFormat* p) { p->breakInsertionRevision = 5; });
    AppendTestParagraph(doc, &doc->body, Units(L"quoted"), tracked);
    f.Place(1, 3);
    const DocumentImage before = TakeDocumentImage(doc);
    ASSERT_EQ(ApplyParagraphStyle(f.view, index), 1);
    const ParaFormat& now = FormatOf(doc, ParagraphAtIndex(&doc->body, 1));
    EXPECT_EQ(now.paraStyle, index);
    EXPECT_EQ(now.leftIndent, 720);
    EXPECT_EQ(now.breakInsertionRevision, 5);
    EXPECT_EQ(doc->charFormats.items[now.markFormat].attrFlags & kCharWeightBits, 7);
    EXPECT_EQ(ApplyParagraphStyle(f.view, doc->paraStyles.count), 0);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
}

// The ruler's tab edits: the common list of the selection, mixed stops
// marked, and one stop moved in every selected paragraph, undone.
TEST(SelectionFormatting, TabListOfTheSelectionAndOneEdit) {
    EditingFixture f;
    Document* doc = f.doc;
    TabStop stops[2] = {{0, 0, 720}, {0, 0, 1440}};
    TabList one{1, kNotSet16, stops}, two{2, kNotSet16, stops};
    int formats[2];
    int i = 0;
    for (TabList* list : {&one, &two}) {
        ParaFormat pf = doc->paraFormats.items[0];
        pf.tabList = int16_t(FindOrAddTabList(doc, list));
        formats[i++] = FindOrAddParaFormat(doc, &pf, 0);
    }
    AppendTestParagraph(doc, &doc->body, Units(L"a\tb"), formats[0]);
    AppendTestParagraph(doc, &doc->body, Units(L"c\td\te"), formats[1]);
    Select(f, 1, 0, 2, 2);
    EXPECT_EQ(GetSelectionTabList(f.view, 0), nullptr);
    TabList* mixed = GetSelectionTabList(f.view, 1);
    ASSERT_NE(mixed, nullptr);
    ASSERT_EQ(mixed->count, 2);
    EXPECT_FALSE(mixed->stops[0].kind & kTabMarkDiffers);
    EXPECT_TRUE(mixed->stops[1].kind & kTabMarkDiffers);
    FreeMem(mixed);
    // Ending at the start of the second paragraph: only the first counts.
    Select(f, 1, 0, 2, 0);
    TabList* first = GetSelectionTabList(f.view, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count, 1);
    FreeMem(first);

    Select(f, 1, 0, 2, 2);
    const DocumentImage before = TakeDocumentImage(doc);
    const TabStopEdit move{2160, 720, 3};
    ASSERT_EQ(ApplyTabListToSelection(f.view, 1, &move), 1);
    const TabList& a = doc->tabLists.items[FormatOf(doc, ParagraphAtIndex(&doc->body, 1)).tabList];
    const TabList& b = doc->tabLists.items[FormatOf(doc, ParagraphAtIndex(&doc->body, 2)).tabList];
    ASSERT_EQ(a.count, 1);
    EXPECT_EQ(a.stops[0].position, 2160);
    EXPECT_EQ(a.stops[0].kind, 1);
    EXPECT_EQ(a.stops[0].leader, 3);
    ASSERT_EQ(b.count, 2);
    EXPECT_EQ(b.stops[0].position, 1440);
    EXPECT_EQ(b.stops[1].position, 2160);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
}
