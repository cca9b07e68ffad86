// Points of a real window over text, a table and an inline text frame:
// what the hit test finds there, and what the mouse selects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "docstruct/view_selection.h"
#include "docstruct/table_selection.h"
#include "view/view_table_keys.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_messages.h"
#include "view/view_movers.h"
#include "view/view_position_queries.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"

namespace {

void SetStoryText(Story* story, const wchar_t* text) {
    const std::vector<uint16_t> units = Units(text);
    ASSERT_TRUE(ResizeParagraphText(story->first, int(units.size())));
    for (size_t i = 0; i < units.size(); ++i) story->first->text[i] = units[i];
}

// A paragraph of text, a 2 x 3 table whose last cell has no story, a
// paragraph with an inline text frame, and a closing paragraph.
struct HitDocument {
    Document* doc = nullptr;
    Paragraph* first = nullptr;
    TableObject* table = nullptr;
    FrameObject* frame = nullptr;
    Paragraph* frameParagraph = nullptr;

    // A turn of the frame's text in hundredths of a degree.
    explicit HitDocument(int32_t frameRotation = 0) {
        doc = NewDocument(nullptr, 0);
        first = AppendTestParagraph(doc, &doc->body, Units(L"Hit tests find the words under the point of the mouse"));
        table = CreateTableObject(doc, nullptr, 2, 3, nullptr);
        Paragraph* tp = AppendTestParagraph(doc, &doc->body, {});
        tp->flags |= kParaObject;
        FillObjectParagraph(doc, tp, table, 1);
        table->anchorStory = &doc->body;
        table->anchorParagraph = tp;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                if (r == 1 && c == 2) continue;
                Story* cell = GetCellStory(doc, table->table, r, c, false, nullptr);
                const std::wstring name = L"cell r" + std::to_wstring(r) + L"c" + std::to_wstring(c);
                SetStoryText(cell, name.c_str());
            }
        const int32_t size[2] = {3000, 900};
        frame = CreateFrameObject(doc, size, kObjectInText, 0);
        SetStoryText(frame->story, L"inside the frame");
        AppendTestParagraph(doc, frame->story, Units(L"second line"));
        frame->rotation = frameRotation;
        const uint32_t handle = RegisterObjectHandle(doc, frame);
        frameParagraph =
            AppendTestParagraph(doc, &doc->body, Concat({Units(L"A frame "), ObjectEscape(handle), Units(L" here")}));
        frame->anchorStory = &doc->body;
        frame->anchorParagraph = frameParagraph;
        frame->anchorOffset = 8;
        AppendTestParagraph(doc, &doc->body, Units(L"The end"));
        LayOutAllPages(doc);
    }
};

// A page point of the body (document units) in window pixels.
POINT Pixel(View* view, int page, int32_t x, int32_t y) {
    const int32_t wy = view->document->pages[page].y + y - view->scrollY;
    return {LONG(MulDivRound(x - view->scrollX, 96, 1200)), LONG(MulDivRound(wy, 96, 1200))};
}

int RunWithFlag(const Paragraph* p, uint16_t flag) {
    for (int i = 0; i < p->runCount; ++i)
        if (p->runs[i].flags & flag) return i;
    return -1;
}

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

}  // namespace

class ViewHitTest : public ::testing::Test {
protected:
    HitDocument d;
    ViewWindowFixture w{d.doc, 1000, 700};
    View* view = w.view();

    // The middle of a run of the body.
    POINT BodyRun(const Paragraph* p, int run, int32_t dx = -1) {
        const TextRun& r = p->runs[run];
        return Pixel(view, r.areaColumn & 0xFFF, r.x + (dx < 0 ? r.width / 2 : dx), r.lineTop + r.lineHeight / 2);
    }
    // The table's run and a point in one of its cells.
    POINT Cell(int row, int column, int32_t dx, int32_t dy) {
        Paragraph* tp = d.table->anchorParagraph;
        const TextRun& tr = tp->runs[0];
        int32_t top = 0;
        for (int r = 0; r < row; ++r) top += d.table->table->rows[r].height;
        const TableCell& c = d.table->table->rows[row].cells[column];
        return Pixel(view, tr.areaColumn & 0xFFF, tr.x + c.x + dx, tr.y + top + dy);
    }
    // The frame's box on its page.
    RECT FrameBox() {
        const int i = RunWithFlag(d.frameParagraph, kRunObject);
        const TextRun& r = d.frameParagraph->runs[i];
        const int32_t top = r.y + (r.baseline & 0x7FFF) - GetBaselineOffset(d.doc, r.charFormat) - d.frame->ascent;
        return {r.x, top, r.x + r.width, top + d.frame->ascent + d.frame->descent};
    }
    int FramePage() { return d.frameParagraph->runs[RunWithFlag(d.frameParagraph, kRunObject)].areaColumn & 0xFFF; }
};

TEST_F(ViewHitTest, KindsOfPlacesUnderThePoint) {
    ASSERT_NE(view, nullptr);
    ASSERT_GT(d.frameParagraph->runCount, 0);
    ASSERT_GE(RunWithFlag(d.frameParagraph, kRunObject), 0);
    const TextRun& firstRun = d.first->runs[0];
    const RECT box = FrameBox();
    const int page = FramePage();
    Story* cell00 = d.table->table->rows[0].cells[0].story;
    Story* cell11 = d.table->table->rows[1].cells[1].story;
    ASSERT_TRUE(cell00 && cell11);
    const int32_t cellRun = cell11->first->runs[0].x;
    struct Case {
        const char* name;
        POINT at;
        int32_t kind;
        Story* story;
        const Paragraph* paragraph;
    } cases[] = {
        {"on a word", BodyRun(d.first, 0), kHitText, &d.doc->body, d.first},
        {"left of the first line", Pixel(view, 0, firstRun.x / 2, firstRun.lineTop + 20), kHitSelectionBar, &d.doc->body,
         d.first},
        {"right of a short line", BodyRun(d.frameParagraph, d.frameParagraph->runCount - 1, 3000), kHitNearText,
         &d.doc->body, d.frameParagraph},
        {"in a cell's text", Cell(1, 1, cellRun + 40, 120), kHitText, cell11, cell11->first},
        {"in the first cell", Cell(0, 0, cellRun + 40, 120), kHitText, cell00, cell00->first},
        {"in a cell without a story", Cell(1, 2, 200, 120), kHitCell, nullptr, nullptr},
        {"inside the frame", Pixel(view, page, box.left + 300, box.top + 150), kHitText, d.frame->story,
         d.frame->story->first},
        {"on the frame's edge", Pixel(view, page, box.left + 5, (box.top + box.bottom) / 2), kHitObject, &d.doc->body,
         d.frameParagraph},
    };
    for (const Case& c : cases) {
        const HitResult hit = HitTestViewPoint(view, c.at.x, c.at.y);
        EXPECT_EQ(hit.kind, c.kind) << c.name;
        if (c.story) {
            EXPECT_EQ(hit.story, c.story) << c.name;
        }
        if (c.paragraph) {
            EXPECT_EQ(hit.position.paragraph, c.paragraph) << c.name;
        }
        if (c.kind == kHitCell) {
            EXPECT_EQ(hit.table, d.table->table) << c.name;
            EXPECT_EQ(hit.row, 1) << c.name;
            EXPECT_EQ(hit.column, 2) << c.name;
        }
        if (c.kind == kHitObject) {
            EXPECT_EQ(hit.object, d.frame) << c.name;
        }
    }
    // Right of a short line: the line's last character position.
    const HitResult beside = HitTestViewPoint(view, cases[2].at.x, cases[2].at.y);
    EXPECT_GE(beside.position.offset, d.frameParagraph->length - 1);
}

// Below the text's last line the hit is the character under x in that
// line; asked to take ends (flag 1), the paragraph's end.
TEST_F(ViewHitTest, BelowTheLastLineTakingEndsGivesTheParagraphsEnd) {
    ASSERT_NE(view, nullptr);
    Paragraph* last = d.frameParagraph->next;
    ASSERT_NE(last, nullptr);
    ASSERT_GT(last->runCount, 0);
    const TextRun& r = last->runs[0];
    const POINT p = Pixel(view, r.areaColumn & 0xFFF, r.x + 40, r.lineTop + r.lineHeight + 600);
    const HitResult plain = HitTestViewPoint(view, p.x, p.y, 0);
    EXPECT_EQ(plain.kind, kHitNearText);
    EXPECT_EQ(plain.position.paragraph, last);
    EXPECT_LE(plain.position.offset, 1);
    const HitResult ends = HitTestViewPoint(view, p.x, p.y, kHitTakeEnds);
    EXPECT_EQ(ends.kind, kHitNearText);
    EXPECT_EQ(ends.position.paragraph, last);
    EXPECT_EQ(ends.position.offset, 7);  // after "The end"
}

TEST_F(ViewHitTest, MouseSelectsLinesCellsAndFrames) {
    ASSERT_NE(view, nullptr);
    // A click in the selection bar selects the whole line, up to the next
    // line's start.
    const TextRun& firstRun = d.first->runs[0];
    const POINT bar = Pixel(view, 0, firstRun.x / 2, firstRun.lineTop + 20);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(bar));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(bar));
    ASSERT_EQ(view->cursorKind, kCursorSelection);
    EXPECT_EQ(view->anchor.pos.paragraph, d.first);
    EXPECT_EQ(view->anchor.pos.offset, 0);
    // The paragraph is one line: the selection ends at the next one's start.
    EXPECT_EQ(view->cursor.pos.paragraph, d.first->next);
    EXPECT_EQ(view->cursor.pos.offset, 0);
    EXPECT_EQ(view->tool, 0);

    // A drag from one cell into another selects the cells between.
    Story* cell00 = d.table->table->rows[0].cells[0].story;
    const int32_t cellRun = cell00->first->runs[0].x;
    // (Each point is taken after the click before it: a click may scroll.)
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(Cell(0, 0, cellRun + 40, 120)));
    const POINT to = Cell(1, 1, cellRun + 40, 120);
    SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(to));
    ASSERT_EQ(view->cursorKind, kCursorCells);
    EXPECT_EQ(view->selectedTable, d.table->table);
    EXPECT_EQ(std::min(view->cellRange[1], view->cellRange[3]), 0);
    EXPECT_EQ(std::max(view->cellRange[1], view->cellRange[3]), 1);
    // A click in a cell puts the caret there.
    const POINT inCell = Cell(1, 0, cellRun + 40, 120);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(inCell));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(inCell));
    ASSERT_EQ(view->story, d.table->table->rows[1].cells[0].story);
    POINT cellCaret = {};
    ASSERT_TRUE(GetCaretPos(&cellCaret));
    EXPECT_NEAR(cellCaret.x, inCell.x, 10);
    EXPECT_LE(cellCaret.y, inCell.y);
    EXPECT_GT(cellCaret.y + 22, inCell.y);

    // A click on the frame's edge puts the caret beside the frame's item.
    const RECT box = FrameBox();
    const POINT edge = Pixel(view, FramePage(), box.left + 5, (box.top + box.bottom) / 2);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(edge));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(edge));
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    EXPECT_EQ(view->story, &d.doc->body);
    EXPECT_EQ(view->cursor.pos.paragraph, d.frameParagraph);
    EXPECT_EQ(view->cursor.pos.offset, d.frame->anchorOffset);

    // Inside it the caret goes into the frame's text.
    const POINT inside = Pixel(view, FramePage(), box.left + 300, box.top + 150);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(inside));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(inside));
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    EXPECT_EQ(view->story, d.frame->story);
    // The caret stands where the click was, in the frame on its line.
    POINT caret = {};
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_NEAR(caret.x, inside.x, 10);
    EXPECT_LE(caret.y, inside.y);
    EXPECT_GT(caret.y + 22, inside.y);

    // Beside the page nothing happens: the caret stays.
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 200));
    SendMessageW(view->window, WM_LBUTTONUP, 0, MAKELPARAM(2, 200));
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    EXPECT_EQ(view->story, d.frame->story);
}

TEST_F(ViewHitTest, WholeWordDragGrowsByWords) {
    ASSERT_NE(view, nullptr);
    const uint32_t a = GetViewOptionWordA(), b = GetViewOptionWordB();
    SetViewOptionWords(a | 0x40, b);
    // From inside "tests" to inside "under".
    auto at = [&](int offset) {
        ViewCursor c = {};
        c.pos = {d.first, uint16_t(offset), 0, 0};
        ResolvePositionRun(&c.pos);
        const int32_t x = UpdateCursorLayout(d.doc, &d.doc->body, &c, 0);
        const TextRun& r = d.first->runs[c.pos.runIndex];
        return Pixel(view, r.areaColumn & 0xFFF, x + 10, r.lineTop + r.lineHeight / 2);
    };
    const POINT start = at(6), end = at(27);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(start));
    SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
    SendMessageW(view->window, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
    SetViewOptionWords(a, b);
    ASSERT_EQ(view->cursorKind, kCursorSelection);
    EXPECT_EQ(view->anchor.pos.offset, 4);   // the start of "tests"
    EXPECT_EQ(view->cursor.pos.offset, 31);  // the start of the word after "under"
}

TEST_F(ViewHitTest, TableKeysStepFromCellToCell) {
    ASSERT_NE(view, nullptr);
    Table* table = d.table->table;
    Story* cell00 = table->rows[0].cells[0].story;
    // The caret at the end of the first cell's text.
    TextPosition end{};
    MoveToStoryEnd(cell00, &end, 0);
    SetViewCursor(view, cell00, &end, nullptr, 2);
    view->cellRow = 0;
    view->cellColumn = 0;
    // Right at the end of a cell's text selects the next cell's text.
    w.Key(VK_RIGHT);
    EXPECT_EQ(view->story, table->rows[0].cells[1].story);
    EXPECT_EQ(view->cursorKind, kCursorSelection);
    // Tab from the row's last cell goes to the next row's first; its text
    // is selected.
    MoveCursorToCell(view, table, 0, 2, kCellPlaceStart);
    w.Key(VK_TAB);
    EXPECT_EQ(view->story, table->rows[1].cells[0].story);
    EXPECT_EQ(view->cellRow, 1);
    EXPECT_EQ(view->cellColumn, 0);
    // Shift+Tab back.
    w.Key(VK_TAB | kKeyShift);
    EXPECT_EQ(view->story, table->rows[0].cells[2].story);
    // Shift with an arrow key at a cell's edge starts a cell range there,
    // and more Shift+arrows extend it, cell by cell in reading order.
    MoveCursorToCell(view, table, 0, 0, kCellPlaceEnd);
    w.Key(VK_RIGHT | kKeyShift);
    EXPECT_EQ(view->cursorKind, kCursorCells);
    w.Key(VK_DOWN | kKeyShift);
    EXPECT_EQ(view->cursorKind, kCursorCells);
    EXPECT_EQ(view->cellRange[0], 0);
    EXPECT_EQ(view->cellRange[2], 1);
    EXPECT_EQ(view->cellRange[3], 0);
    // A plain arrow key in a cell range puts a caret into the end cell.
    w.Key(VK_LEFT);
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    // Right from the table's last cell leaves it into the text below.
    MoveCursorToCell(view, table, 1, 2, kCellPlaceEnd);
    w.Key(VK_RIGHT);
    EXPECT_EQ(view->story, &d.doc->body);
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    EXPECT_TRUE(view->cursor.pos.paragraph == d.frameParagraph ||
                view->cursor.pos.paragraph == d.table->anchorParagraph)
        << "the caret went elsewhere";
}

TEST(ViewRotatedFrame, ArrowKeysFollowTheTurnedText) {
    HitDocument d(9000);
    ViewWindowFixture w(d.doc, 1000, 700);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    Story* story = d.frame->story;
    PositionPageInfo info = {};
    ASSERT_GE(GetPositionPageInfo(story, 0, 0, &info), 0);
    EXPECT_EQ(info.orientation, 1);
    // Turned a quarter: Left goes down the text as Down would, Up goes
    // left, Right up and Down right.
    struct Case {
        uint16_t key, becomes;
    } cases[] = {{VK_LEFT, VK_DOWN}, {VK_UP, VK_LEFT}, {VK_RIGHT, VK_UP}, {VK_DOWN, VK_RIGHT},
                 {uint16_t(VK_LEFT | kKeyShift), uint16_t(VK_DOWN | kKeyShift)}};
    for (const Case& c : cases) EXPECT_EQ(RemapArrowKey(story, 0, c.key), c.becomes) << c.key;
    EXPECT_EQ(RemapArrowKey(&d.doc->body, 0, VK_LEFT), VK_LEFT);
    // In the frame's first line Left moves to the next line.
    TextPosition start{story->first, 2, 0, 0};
    SetViewCursor(view, story, &start, nullptr, 2 | 8);
    const int32_t lineTop = view->cursor.y;
    w.Key(VK_LEFT);
    EXPECT_EQ(view->story, story);
    EXPECT_TRUE(IsPositionBefore(start, view->cursor.pos));
    EXPECT_GT(view->cursor.y, lineTop);
}

TEST(ViewFormFields, CheckBoxesToggleByKeyAndByTheirBox) {
    Document* doc = BuildPagedDocument(1);
    auto* box = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, sizeof(CheckBoxObject), kObjectInText));
    ASSERT_NE(box, nullptr);
    box->ascent = 160;
    box->descent = 40;
    box->width = 200;
    box->anchorStory = &doc->body;
    box->anchorParagraph = doc->body.first;
    // The box is the square at the field's left; a drop-down's button lies
    // right of its text, the whole field with wholeField.
    EXPECT_EQ(HitTestFormField(box, 50, 100, 1), 3);
    EXPECT_EQ(HitTestFormField(box, 250, 100, 1), 0);
    EXPECT_EQ(HitTestFormField(box, 50, 250, 1), 0);
    DropDownObject list = {};
    list.type = kObjectDropDown;
    list.ascent = 160;
    list.descent = 40;
    list.width = 1000;
    EXPECT_EQ(HitTestFormField(&list, 1100, 100, 0), 1);
    EXPECT_EQ(HitTestFormField(&list, 500, 100, 0), 0);
    EXPECT_EQ(HitTestFormField(&list, 500, 100, 1), 1);

    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SelectInlineObject(view, box));
    doc->modified = 0;
    struct Step {
        uint16_t key;
        int32_t state;
    } steps[] = {{VK_SPACE, 1}, {VK_SPACE, 0}, {VK_ADD, 1}, {VK_ADD, 1}, {VK_SUBTRACT, 0},
                 {uint16_t(VK_SPACE | kKeyShift), 0}};
    for (const Step& s : steps) {
        w.Key(s.key);
        EXPECT_EQ(box->state & 1, s.state) << s.key;
    }
    EXPECT_NE(doc->modified, 0);
    // Undetermined: + checks it and the mark goes.
    box->state = 0x20;
    w.Key(VK_ADD);
    EXPECT_EQ(box->state, 1);
}

// The arrow keys step into objects: Right in front of a frame into its text,
// Down from the line above a table into the cell under the column.
TEST_F(ViewHitTest, ArrowKeysEnterFramesAndTables) {
    ASSERT_NE(view, nullptr);
    TextPosition before{d.frameParagraph, 8, 0, 0};
    SetViewCursor(view, &d.doc->body, &before, nullptr, 2);
    EXPECT_EQ(MoveCursorRight(view, 0), 1);
    EXPECT_EQ(view->story, d.frame->story);
    EXPECT_EQ(view->cursor.pos.paragraph, d.frame->story->first);
    EXPECT_EQ(view->cursor.pos.offset, 0);

    // The caret above the table's second column.
    Table* table = d.table->table;
    const TextRun& tableRun = d.table->anchorParagraph->runs[0];
    const int32_t column = tableRun.x + table->rows[0].cells[1].x + 100;
    TextPosition above{d.first, 0, 0, 0};
    PositionFromX(&d.doc->body, &above, column);
    SetViewCursor(view, &d.doc->body, &above, nullptr, 2 | 8);
    ASSERT_EQ(d.first->runCount, 1) << "the first paragraph is one line";
    EXPECT_EQ(MoveCursorDown(view, 0), 1);
    EXPECT_EQ(view->story, table->rows[0].cells[1].story);
}

// Where a frame's and a table's text lie: the frame and cell around a story,
// the frame's anchor in the body, a cell's page (also for a cell without a
// story), the pages of a selection, and whether a frame's text may be
// edited.
TEST_F(ViewHitTest, PositionQueriesOfFramesAndCells) {
    ASSERT_NE(view, nullptr);
    Table* table = d.table->table;
    Story* cell10 = table->rows[1].cells[0].story;
    EXPECT_EQ(GetFrameOfStory(d.frame->story, 1), d.frame);
    EXPECT_EQ(GetFrameOfStory(&d.doc->body, 1), nullptr);
    EXPECT_EQ(GetFrameOfStory(cell10, 0), d.table) << "a table's cell: the table's object";
    int row = -1, cell = -1;
    EXPECT_EQ(FindCellOfObject(cell10, nullptr, &row, &cell), table);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(FindCellOfObject(d.frame->story, nullptr, &row, &cell), nullptr);
    ObjectItemAnchor anchor{};
    ASSERT_EQ(GetBodyAnchorOfStory(d.doc, d.frame->story, &anchor), 1);
    EXPECT_EQ(anchor.paragraph, d.frameParagraph);
    EXPECT_EQ(GetBodyAnchorOfStory(d.doc, &d.doc->body, &anchor), 0);

    const int tablePage = d.table->anchorParagraph->runs[0].areaColumn & 0x0FFF;
    EXPECT_EQ(GetCellPageInfo(d.doc, table, 0, 0, 7, nullptr), tablePage);
    EXPECT_EQ(GetCellPageInfo(d.doc, table, 1, 2, 7, nullptr), tablePage) << "the cell without a story";
    EXPECT_EQ(GetCellPageInfo(d.doc, table, 5, 0, 7, nullptr), -1);
    EXPECT_EQ(GetCellTextDirection(d.doc, table, 0, 0, 1), 0);

    TextPosition a{d.first, 0, 0, 0}, b{d.frameParagraph, 2, 0, 0};
    SetViewCursor(view, &d.doc->body, &b, &a, 2);
    int first = -1, last = -1;
    GetSelectionPages(view, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, FramePage());
    EXPECT_EQ(GetPageAtWindowLine(view, 0), 0);

    EXPECT_EQ(CanEditAtObject(d.doc, d.frame), 1);
    d.frameParagraph->flags |= 0x1000;
    EXPECT_EQ(CanEditAtObject(d.doc, d.frame), 0) << "its anchor is hidden";
    d.frameParagraph->flags &= ~0x1000;
    EXPECT_EQ(IsInLinkedFrameChain(d.doc, d.frame->story), 0);
}

// A note too long for its page goes on at the foot of the next: a click on
// a line of either part puts the caret on that line of the note, the caret
// is drawn there, and a drag there selects the note's lines.
TEST(ViewLongNote, AClickOnEitherPartOfANotePlacesTheCaretOnThatLine) {
    Document* doc = BuildLongNoteDocument(90, 30);
    LayOutAllPages(doc);
    ViewWindowFixture w{doc, 1000, 700};
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(PlacedNoteCount(doc), 0);
    auto* note = static_cast<FrameObject*>(PlacedNoteAt(doc, 0));
    ASSERT_TRUE(note && note->type == kObjectFrame && note->story);
    int page = -1;
    for (int p = 0; p < doc->pageCount && page < 0; ++p)
        if (doc->pages[p].noteGoingOn.note == note) page = p;
    ASSERT_GT(page, note->placementPage);
    const NoteContinuation on = doc->pages[page].noteGoingOn;
    // A line of the story's area and where a part shows it on its page.
    struct Line {
        Paragraph* paragraph;
        int run;
    };
    auto lineAt = [&](int area, int32_t from) {
        for (Paragraph* p = note->story->first; p && p->next; p = p->next)
            for (int i = 0; i < p->runCount; ++i)
                if ((p->runs[i].areaColumn & 0xFFF) == area && p->runs[i].lineTop >= from) return Line{p, i};
        return Line{nullptr, 0};
    };
    struct Case {
        const char* name;
        int page;
        int32_t top, from;
        int area;
    } cases[] = {
        {"first part", note->placementPage, note->y, 0, 0},
        {"continuation", page, on.y, on.from, on.area},
    };
    for (const Case& c : cases) {
        // The part's second line, so that the first is not taken by chance.
        Line first = lineAt(c.area, c.from);
        ASSERT_NE(first.paragraph, nullptr) << c.name;
        const Line line = lineAt(c.area, first.paragraph->runs[first.run].lineTop + 1);
        ASSERT_NE(line.paragraph, nullptr) << c.name;
        const TextRun& r = line.paragraph->runs[line.run];
        const int32_t y = c.top + r.lineTop - c.from + r.lineHeight / 2;
        ScrollViewTo(view, view->scrollX, doc->pages[c.page].y + y - 3000, 1);
        const POINT at = Pixel(view, c.page, note->x + r.x + r.width / 2, y);
        const HitResult hit = HitTestViewPoint(view, at.x, at.y);
        EXPECT_EQ(hit.story, note->story) << c.name;
        EXPECT_EQ(hit.position.paragraph, line.paragraph) << c.name;
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(at));
        SendMessageW(view->window, WM_LBUTTONUP, 0, At(at));
        EXPECT_EQ(view->story, note->story) << c.name;
        EXPECT_EQ(view->cursor.pos.paragraph, line.paragraph) << c.name;
        EXPECT_EQ(GetCursorPage(view), c.page) << c.name;
        POINT caret = {};
        ASSERT_TRUE(GetCaretPos(&caret));
        EXPECT_NEAR(caret.x, at.x, 10) << c.name;
        EXPECT_LE(caret.y, at.y) << c.name;
        EXPECT_GT(caret.y + 22, at.y) << c.name;
        // A drag from there down a line selects within the note.
        const Line below = lineAt(c.area, r.lineTop + r.lineHeight);
        ASSERT_NE(below.paragraph, nullptr) << c.name;
        const TextRun& b = below.paragraph->runs[below.run];
        const POINT to = Pixel(view, c.page, note->x + b.x + b.width / 2, c.top + b.lineTop - c.from + b.lineHeight / 2);
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(at));
        SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, At(to));
        SendMessageW(view->window, WM_LBUTTONUP, 0, At(to));
        ASSERT_EQ(view->cursorKind, kCursorSelection) << c.name;
        EXPECT_EQ(view->story, note->story) << c.name;
        EXPECT_EQ(view->anchor.pos.paragraph, line.paragraph) << c.name;
        EXPECT_EQ(view->cursor.pos.paragraph, below.paragraph) << c.name;
    }
}
