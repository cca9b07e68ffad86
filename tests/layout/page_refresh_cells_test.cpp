// The refresh after a page is stored, for what lies outside the body's
// runs: a comment on a table cell gets its balloon at the height of its
// cell (or, when the table lost that row, of its last listed cell), and the
// header and footer of a page's slot get their views' caret places.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "graphics/colours.h"
#include "layout/header_footer_layout.h"
#include "layout/page_refresh.h"
#include "layout/paint_flags.h"
#include "layout/paint_pages.h"
#include "view/view_device_contexts.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/document_loading.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "view/view_cursor.h"
#include "view/view_state.h"

namespace {


Document* LoadRtfText(const ScratchFolder& scratch, const std::string& rtf) {
    const std::wstring path = scratch.File(L"refresh.rtf");
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, rtf.data(), DWORD(rtf.size()), &put, nullptr);
    CloseHandle(f);
    return LoadFileIntoNewDocument(path);
}

// Two lines of text, then a four-row table whose third row's second cell
// carries a comment.
std::string CellCommentRtf() {
    std::string rtf = "{\\rtf1 first line\\par second line\\par";
    for (int row = 0; row < 4; ++row) {
        rtf += "\\trowd\\cellx3000\\cellx6000\\intbl row " + std::to_string(row) + "\\cell\\intbl ";
        if (row == 2) rtf += "{\\*\\atrfstart 1}noted{\\*\\atrfend 1}{\\*\\atnid X}{\\*\\annotation{\\*\\atnref 1}about the cell}";
        else rtf += "plain";
        rtf += "\\cell\\row";
    }
    return rtf + "\\pard after\\par}";
}

Table* TableOfComment(Document* doc, const Comment& c) {
    Paragraph* p = doc->body.first;
    for (int i = 0; p && i < c.start.paragraph; ++i) p = p->next;
    InlineObject* object = p ? GetParagraphObject(doc, p) : nullptr;
    return object && object->type == kObjectTable ? static_cast<TableObject*>(object)->table : nullptr;
}

// The top of the cell's last laid-out area on its page.
int32_t CellTop(Document* doc, Table* table, int row, int cell) {
    Story* story = GetCellStory(doc, table, row, cell, false, nullptr);
    PositionPageInfo info{};
    if (!story || story->areaCount <= 0 || GetPositionPageInfo(story, story->areaCount - 1, 0, &info) != 0) return -1;
    return info.originY;
}

class PageRefreshCells : public ::testing::Test {
protected:
    ShippedTexts texts;
    ScopedExactMeasurer exact;
    ScratchFolder scratch;
};

}  // namespace

TEST_F(PageRefreshCells, ACellCommentsBalloonStandsAtItsCell) {
    DocPtr doc(LoadRtfText(scratch, CellCommentRtf()));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->comments.count, 1);
    ASSERT_GE(LayOutAllPages(doc.get()), 1);
    const Comment& c = doc->comments.items[0];
    ASSERT_TRUE(IsCellAnchor(c.start));
    Table* table = TableOfComment(doc.get(), c);
    ASSERT_TRUE(table);
    const int32_t firstRow = CellTop(doc.get(), table, 0, 1), noted = CellTop(doc.get(), table, 2, 1);
    ASSERT_GT(noted, firstRow);
    const InlineObject* balloon = GetCommentFrame(doc.get(), c.frame);
    ASSERT_TRUE(balloon);
    EXPECT_EQ(balloon->placementPage, 0);
    EXPECT_EQ(balloon->y, noted);

    // The page painted with the balloon beside its row.
    LoadBuiltInColours();
    View* view = NewView(doc.get());
    view->windowless = 1;
    view->scrollY = doc->pages[0].y - 120;
    GraphicsCanvas canvas(1100, 1400, 1200, 96);
    PrepareViewDC(canvas.dc(), view);
    FillViewBackground(view, canvas.dc());
    DrawPage(view, canvas.dc(), 0, kPaintWindow, 0);
    canvas.SavePng(L"layout/cell_comment_balloon.png");
    FreeView(view);
}

// A comment whose anchor names a row the table does not have falls back to
// its last listed cell, and keeps that cell as its anchor.
TEST_F(PageRefreshCells, AnAnchorBeyondTheTableFallsBackToTheLastListedCell) {
    DocPtr doc(LoadRtfText(scratch, CellCommentRtf()));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->comments.count, 1);
    ASSERT_GE(LayOutAllPages(doc.get()), 1);
    Comment& c = doc->comments.items[0];
    ASSERT_TRUE(c.cells && c.cellCount >= 1);
    Table* table = TableOfComment(doc.get(), c);
    ASSERT_TRUE(table);
    const CommentCell last = c.cells[c.cellCount - 1];
    const struct {
        int row, cell;
    } beyond[] = {{table->rowCount, 1}, {1, 7}};
    for (const auto& b : beyond) {
        c.start = MakeCellAnchor(c.start.paragraph, b.row, b.cell);
        InlineObject* balloon = GetCommentFrame(doc.get(), c.frame);
        balloon->y = 0;
        UpdatePageMarks(doc.get(), 0);
        EXPECT_TRUE(SameAnchor(c.start, CellAnchorOf(c.start.paragraph, last))) << b.row << " " << b.cell;
        EXPECT_TRUE(IsCellAnchor(c.start));
        EXPECT_EQ(balloon->y, CellTop(doc.get(), table, last.row, last.cell)) << b.row << " " << b.cell;
    }
}

// A view editing the header waits for its caret place: storing the page
// that the header serves gives it, and a slot the section lacks does not.
TEST_F(PageRefreshCells, TheHeaderOfAPagesSlotRefreshesItsViews) {
    DocPtr doc(BuildPagedDocument(2));
    AddPagedHeaders(doc.get());
    ASSERT_GE(LayOutAllPages(doc.get()), 2);
    const Section& s = doc->sections.items[0];
    ASSERT_GE(s.frameSetCount, 1);
    auto* header = static_cast<FrameObject*>(s.frameSets[0].header);
    ASSERT_TRUE(header && header->story && header->story->areaCount > 0);
    View* view = NewView(doc.get());
    view->windowless = 1;
    view->story = header->story;
    view->cursorKind = kCursorCaret;
    view->cursor.pos = TextPosition{header->story->first, 0, 0, 0};
    auto waiting = [&] {
        view->flags |= kViewCursorInvalid;
        view->cursor.flags &= ~(kCursorRunResolved | kCursorLayoutValid);
    };
    waiting();
    RefreshHeaderFooterObjects(doc.get(), 0, s.frameSetCount);
    EXPECT_TRUE(view->flags & kViewCursorInvalid);
    RefreshHeaderFooterObjects(doc.get(), 0, 0);
    EXPECT_FALSE(view->flags & kViewCursorInvalid);
    EXPECT_TRUE(view->cursor.flags & kCursorRunResolved);

    // The same through a whole layout: every stored page refreshes its slot.
    waiting();
    LayOutAllPages(doc.get());
    EXPECT_FALSE(view->flags & kViewCursorInvalid);
    FreeView(view);
}

// Finishing the areas at a position aligns the page that holds it and no
// other; a position beyond the pages laid out lays the body out to it.
TEST_F(PageRefreshCells, FinishingAtAPositionAlignsOnlyItsArea) {
    DocPtr doc(BuildPagedDocument(3));
    ASSERT_GE(LayOutAllPages(doc.get()), 3);
    Story* body = &doc->body;
    constexpr uint16_t kFinished = kAreaLinesAligned | kAreaVerticallyAligned | kAreaEndMarksAdded;
    for (int i = 0; i < body->areaCount; ++i) body->areas[i].flags &= uint16_t(~kFinished);
    Paragraph* para = body->areas[1].lastParagraph;
    ASSERT_TRUE(para);
    FinishAreasAtPosition(body, TextPosition{para, 0, 0, 0});
    const int page = para->runs[0].areaColumn & 0x0FFF;
    for (int i = 0; i < body->areaCount; ++i)
        EXPECT_EQ(body->areas[i].flags & kFinished, i == page ? kFinished : 0) << i;
}
