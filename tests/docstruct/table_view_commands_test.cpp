// The table commands run from a view on a document with a table, each
// undone back to the exact previous document and redone; where a command
// asks, its real dialog is driven.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "docmodel/char_format.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "controls/dialog_record.h"
#include "docstruct/bookmark.h"
#include "docstruct/comments.h"
#include "docstruct/field_record.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"
#include "docstruct/table_commands.h"
#include "dialogs/docstruct/table_dialogs.h"
#include "docstruct/table_edit.h"
#include "docstruct/table_selection.h"
#include "view/table_view_commands.h"
#include "layout/table_layout.h"
#include "view/view_refresh.h"
#include "docmodel/undo_list.h"
#include "tests/docstruct/comment_test_support.h"
#include "tests/docstruct/table_test_support.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/docdlg_shipped_dialogs.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/whole_layout.h"
#include "view/clipboard_state.h"
#include "view/view_cursor.h"

namespace {

void DumpStory(std::ostringstream& out, Document* doc, Story* story) {
    const DocumentImage image = TakeDocumentImage(doc, story);
    // A cell story made on demand holds one empty paragraph: the same as none.
    if (image.paragraphs.size() == 2 && image.paragraphs[0].size() == 6 && image.paragraphs[0][0] == 0xFFFF)
        return;
    for (const auto& p : image.paragraphs) {
        out << '[';
        for (uint16_t u : p) out << std::hex << u << ' ';
        out << ']';
    }
}

void DumpTable(std::ostringstream& out, Document* doc, const Table* t) {
    out << std::dec << "table " << t->rowCount << " kind " << t->kind << '\n';
    for (int r = 0; r < t->rowCount; ++r) {
        const TableRow& row = t->rows[r];
        out << " row " << row.cellCount << ' ' << row.flags << ' ' << row.specifiedHeight << '\n';
        for (int c = 0; c < row.cellCount; ++c) {
            const TableCell& cell = row.cells[c];
            const uint16_t kind = cell.flags & kCellKindMask;
            out << "  cell " << (cell.flags & ~kCellKindMask) << ' ' << cell.format << ' ' << cell.preferredWidth
                << ' ' << cell.margins[0] << ' ' << cell.margins[2] << ' ' << cell.options << ' ' << cell.link << ' '
                << cell.storyFormat << ' ';
            if (kind == kCellHoldsStory && cell.story) {
                EXPECT_EQ(cell.story->owner, t) << "cell story owner";
                DumpStory(out, doc, cell.story);
            } else if (kind == kCellHoldsTable && cell.nested) {
                DumpTable(out, doc, cell.nested);
            }
            out << '\n';
        }
    }
}

// The body's paragraphs and formats, every table of the body cell by cell,
// and the comments.
struct Image {
    DocumentImage body;
    std::string tables;
};

Image TakeImage(Document* doc) {
    Image image{TakeDocumentImage(doc), {}};
    std::ostringstream out;
    int index = 0;
    for (Paragraph* p = doc->body.first; p; p = p->next, ++index) {
        TableObject* object = GetParagraphTableObject(doc, p);
        if (!object) continue;
        EXPECT_EQ(object->table ? object->table->owner : nullptr, object);
        out << "paragraph " << index << " object " << object->flags << ' ' << object->revision << ' ';
        for (wchar_t c : object->name) out << char(c ? c : '.');
        out << '\n';
        if (object->table) DumpTable(out, doc, object->table);
    }
    image.tables = out.str() + CommentImage(doc);
    return image;
}

::testing::AssertionResult Same(const Image& a, const Image& b) {
    ::testing::AssertionResult r = SameDocument(a.body, b.body);
    if (!r) return r;
    if (a.tables != b.tables) return ::testing::AssertionFailure() << a.tables << "\n---- became ----\n" << b.tables;
    return ::testing::AssertionSuccess();
}

struct TableFixture : EditingFixture {
    TableObject* object = nullptr;
    Paragraph* tablePara = nullptr;

    explicit TableFixture(int rows = 3, int columns = 3) {
        ResizeParagraphText(doc->body.first, 0);
        const std::vector<uint16_t> before = Units(L"before");
        ResizeParagraphText(doc->body.first, int(before.size()));
        for (size_t i = 0; i < before.size(); ++i) doc->body.first->text[i] = before[i];
        object = CreateTableObject(doc, nullptr, rows, columns, nullptr);
        tablePara = AppendTestParagraph(doc, &doc->body, {});
        tablePara->flags |= kParaObject;
        FillObjectParagraph(doc, tablePara, object, 1);
        object->anchorStory = &doc->body;
        object->anchorParagraph = tablePara;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const std::wstring text = L"r" + std::to_wstring(r) + L"c" + std::to_wstring(c);
                SetCellText(doc, object->table, r, c, text.c_str());
            }
        LayoutTableWidthsAgain(doc, object->table);
        AppendTestParagraph(doc, &doc->body, Units(L"after"));
        EXPECT_EQ(PrepareShippedDialogs(), 1);
    }
    ~TableFixture() { ReleaseClipboardData(); }
    Table* table() const { return object->table; }
    void SelectCells(int firstCell, int firstRow, int lastCell, int lastRow) {
        view->cursorKind = kCursorCells;
        view->selectedTable = object->table;
        view->cellRange[0] = firstCell;
        view->cellRange[1] = firstRow;
        view->cellRange[2] = lastCell;
        view->cellRange[3] = lastRow;
    }
    void CaretInCell(int row, int cell) { ASSERT_EQ(MoveCursorToCell(view, object->table, row, cell, 0), 1); }
    std::wstring Cell(int row, int cell) { return CellText(doc, table(), row, cell); }

    // Runs the command as one undo step, then undoes it back to the
    // document before it and redoes it to the document after it.
    Image RunUndoRedo(const std::function<void()>& command, const std::function<void()>& check = nullptr) {
        SealLastUndoRecord(doc);
        const Image before = TakeImage(doc);
        command();
        if (check) check();
        const Image after = TakeImage(doc);
        EXPECT_FALSE(Same(before, after)) << "the command changed nothing";
        EXPECT_EQ(::RunUndoRedo(view, 1), 1);
        EXPECT_TRUE(Same(before, TakeImage(doc))) << "after undo";
        EXPECT_EQ(::RunUndoRedo(view, 0), 1);
        EXPECT_TRUE(Same(after, TakeImage(doc))) << "after redo";
        return after;
    }
    void Track() {
        SetCurrentAuthorName(L"Tess Tracker");
        doc->tracking.trackChanges = 1;
    }
};

// Steps that answer a table dialog: the option of the given control id
// (0 none), the fields typed in, then the closing button (OK, Cancel, or
// the insert-cells dialog's "at the end").
DialogDriver Answer(int option, std::vector<std::pair<int, const wchar_t*>> fields = {}, int closing = IDOK) {
    DialogDriver d;
    if (option) d.Then([option](HWND w) { DialogDriver::Click(w, option); });
    // The fields get their text by message: these tests may share the
    // display with others, so the keyboard focus is not theirs to rely on.
    for (const auto& field : fields)
        d.Then([field](HWND w) {
            SendDialogControlMessage(w, field.first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(field.second));
        });
    if (closing == IDOK || closing == IDCANCEL)
        d.Then([closing](HWND w) { DialogDriver::Command(w, closing); });
    else
        d.Then([closing](HWND w) { DialogDriver::Click(w, closing); });
    return d;
}

const CharFormat& MarkFormat(Document* doc, const Paragraph* p) {
    return doc->charFormats.items[doc->paraFormats.items[p->paraFormat].markFormat];
}

}  // namespace

TEST(TableViewCommands, InsertTableAtTheCaretEntersItsFirstCell) {
    TableFixture f;
    f.Place(0, 3);  // "bef|ore"
    DialogDriver d = Answer(0, {{10, L"2"}, {12, L"4"}});
    f.RunUndoRedo([&] { ASSERT_EQ(d.Run([&] { return InsertTableCommand(f.view); }), 1); },
                  [&] {
                      Table* t = GetParagraphTable(f.doc, ParagraphAtIndex(&f.doc->body, 1));
                      ASSERT_TRUE(t);
                      EXPECT_EQ(f.view->story, GetCellStory(f.doc, t, 0, 0, false, nullptr));
                  });
    Paragraph* inserted = ParagraphAtIndex(&f.doc->body, 1);
    Table* t = GetParagraphTable(f.doc, inserted);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rowCount, 2);
    EXPECT_EQ(t->rows[0].cellCount, 4);
    EXPECT_EQ(StoryText(&f.doc->body).substr(0, 8), L"bef||ore");

    // Cancelled, or without a caret: nothing, and no undo entry.
    NotifyEntry* last = LastUndoEntry(f.doc);
    DialogDriver cancel = Answer(0, {}, IDCANCEL);
    EXPECT_EQ(cancel.Run([&] { return InsertTableCommand(f.view); }), 0);
    f.SelectCells(0, 0, 0, 0);
    EXPECT_EQ(InsertTableCommand(f.view), 0);
    EXPECT_EQ(LastUndoEntry(f.doc), last);
}

// Whole rows go without asking, a range over every row but not whole rows
// takes its columns without asking, a range inside asks for the mode.
TEST(TableViewCommands, DeleteCellsByModeWithUndo) {
    struct Case {
        const char* what;
        int range[4];  // first cell, first row, last cell, last row; -1: a caret in that cell
        int answerMode;  // -1: no dialog
        int rows;
        int cellsInRow0;
        const wchar_t* row0cell0;
    } cases[] = {
        {"whole row", {0, 1, kRangeToRowEnd, 1}, -1, 2, 3, L"r0c0"},
        {"column over all rows", {1, 0, 1, 2}, -1, 3, 2, L"r0c0"},
        {"caret, columns asked", {-1, 1, 0, 1}, 1, 3, 2, L"r0c1"},
        {"caret, cells asked", {-1, 0, 1, 0}, 2, 3, 2, L"r0c0"},
        {"caret, rows asked", {-1, 1, 1, 1}, 0, 2, 3, L"r0c0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableFixture f;
        if (c.range[0] < 0) f.CaretInCell(c.range[1], c.range[2]);
        else f.SelectCells(c.range[0], c.range[1], c.range[2], c.range[3]);
        // A dialog where none is expected stays open and fails the run.
        DialogDriver d = c.answerMode >= 0 ? Answer(110 + c.answerMode) : DialogDriver();
        f.RunUndoRedo([&] { EXPECT_EQ(d.Run([&] { return DeleteCellsCommand(f.view); }), 1); });
        EXPECT_FALSE(d.Stuck());
        ASSERT_EQ(f.table()->rowCount, c.rows);
        EXPECT_EQ(f.table()->rows[0].cellCount, c.cellsInRow0);
        EXPECT_EQ(f.Cell(0, 0), c.row0cell0);
        EXPECT_TRUE(GetSelectedTable(f.view, nullptr)) << "the caret stays in the table";
        EXPECT_EQ(f.object->anchorParagraph, f.tablePara) << "the restored table is anchored in its paragraph";
    }
    // A cancelled dialog changes nothing and records nothing.
    TableFixture f;
    f.CaretInCell(1, 1);
    DialogDriver cancel = Answer(112, {}, IDCANCEL);
    const Image before = TakeImage(f.doc);
    EXPECT_EQ(cancel.Run([&] { return DeleteCellsCommand(f.view); }), 1);
    EXPECT_TRUE(Same(before, TakeImage(f.doc)));
    EXPECT_EQ(LastUndoEntry(f.doc), nullptr);
}

TEST(TableViewCommands, DeletingEveryRowRemovesTheTableOrMarksItDeleted) {
    {
        TableFixture f;
        f.SelectCells(0, 0, kRangeToRowEnd, 2);
        f.RunUndoRedo([&] { EXPECT_EQ(DeleteCellsCommand(f.view), 1); });
        Paragraph* p = ParagraphAtIndex(&f.doc->body, 1);
        EXPECT_EQ(p->length, 0);
        EXPECT_EQ(p->flags & kParaObject, 0);
        EXPECT_EQ(StoryText(&f.doc->body), L"before||after");
        EXPECT_EQ(f.view->story, &f.doc->body);
        EXPECT_EQ(f.view->cursor.pos.paragraph, p);
        EXPECT_EQ(f.view->cursor.pos.offset, 0);
    }
    {
        TableFixture f;
        f.Track();
        f.SelectCells(0, 0, kRangeToRowEnd, 2);
        f.RunUndoRedo([&] { EXPECT_EQ(DeleteCellsCommand(f.view), 1); });
        Paragraph* p = ParagraphAtIndex(&f.doc->body, 1);
        TableObject* object = GetParagraphTableObject(f.doc, p);
        ASSERT_TRUE(object);
        // The table as it was, its paragraph marked deleted.
        EXPECT_EQ(object->table->rowCount, 3);
        EXPECT_EQ(CellText(f.doc, object->table, 2, 2), L"r2c2");
        EXPECT_GT(MarkFormat(f.doc, p).deletionRevision, 0);
        EXPECT_GT(f.doc->paraFormats.items[p->paraFormat].breakDeletionRevision, 0);
        const Revision* change = GetRevision(f.doc, object->revision);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->type, kRevisionObject);
        ASSERT_TRUE(change->keptValue);
        EXPECT_EQ(static_cast<TableObject*>(change->keptValue)->table->rowCount, 3);
        SetCurrentAuthorName(nullptr);
    }
}

TEST(TableViewCommands, InsertRowsColumnsAndCellsWithUndo) {
    {
        // Whole rows selected: as many rows before them, no dialog.
        TableFixture f;
        f.SelectCells(0, 1, kRangeToRowEnd, 2);
        DialogDriver none;
        f.RunUndoRedo([&] { EXPECT_EQ(none.Run([&] { return InsertCellsCommand(f.view); }), 1); });
        EXPECT_FALSE(none.Stuck());
        ASSERT_EQ(f.table()->rowCount, 5);
        EXPECT_EQ(f.Cell(3, 0), L"r1c0");
        EXPECT_EQ(f.Cell(1, 0), L"");
    }
    {
        // A column over every row: one column before it, no dialog.
        TableFixture f;
        f.SelectCells(1, 0, 1, 2);
        DialogDriver none;
        f.RunUndoRedo([&] { EXPECT_EQ(none.Run([&] { return InsertCellsCommand(f.view); }), 1); });
        EXPECT_FALSE(none.Stuck());
        EXPECT_EQ(f.table()->rows[2].cellCount, 4);
        EXPECT_EQ(f.Cell(2, 2), L"r2c1");
    }
    {
        // At end from a caret in the middle: rows after the last one, and
        // the current cell stays where it was.
        TableFixture f;
        f.CaretInCell(1, 1);
        DialogDriver d = Answer(100, {{103, L"2"}}, 105);
        f.RunUndoRedo([&] { EXPECT_EQ(d.Run([&] { return InsertCellsCommand(f.view); }), 1); },
                      [&] {
                          EXPECT_EQ(f.view->cellRow, 1);
                          EXPECT_EQ(f.view->cellColumn, 1);
                          EXPECT_EQ(f.view->story, GetCellStory(f.doc, f.table(), 1, 1, false, nullptr));
                      });
        ASSERT_EQ(f.table()->rowCount, 5);
        EXPECT_EQ(f.Cell(2, 2), L"r2c2");
        EXPECT_EQ(f.Cell(4, 0), L"");
    }
    {
        // Rows before the caret's row move the current cell down.
        TableFixture f;
        f.CaretInCell(1, 1);
        DialogDriver d = Answer(100);
        d.Run([&] { return InsertCellsCommand(f.view); });
        EXPECT_EQ(f.view->cellRow, 2);
        EXPECT_EQ(f.Cell(2, 1), L"r1c1");
    }
    {
        // Cells: only the covered row gets one.
        TableFixture f;
        f.CaretInCell(1, 1);
        DialogDriver d = Answer(102);
        f.RunUndoRedo([&] { EXPECT_EQ(d.Run([&] { return InsertCellsCommand(f.view); }), 1); });
        EXPECT_EQ(f.table()->rows[0].cellCount, 3);
        EXPECT_EQ(f.table()->rows[1].cellCount, 4);
        EXPECT_EQ(f.Cell(1, 2), L"r1c1");
    }
}

TEST(TableViewCommands, SplitAndMergeCellsWithUndo) {
    TableFixture f;
    f.CaretInCell(0, 0);
    DialogDriver d = Answer(0);  // as offered: each cell into two columns
    f.RunUndoRedo([&] { EXPECT_EQ(d.Run([&] { return SplitCellsCommand(f.view); }), 1); });
    EXPECT_EQ(f.table()->rows[0].cellCount, 4);
    EXPECT_EQ(f.table()->rows[1].cellCount, 3);
    EXPECT_EQ(f.Cell(0, 0), L"r0c0");
    EXPECT_EQ(f.view->story, GetCellStory(f.doc, f.table(), 0, 0, false, nullptr));

    f.SelectCells(1, 1, 2, 2);
    f.RunUndoRedo([&] { EXPECT_EQ(MergeCellsCommand(f.view), 1); });
    EXPECT_EQ(f.table()->rows[1].cellCount, 2);
    EXPECT_TRUE(f.table()->rows[1].cells[1].flags & kCellMergeOrigin);
    EXPECT_EQ(f.Cell(1, 1), L"r1c1|r1c2|r2c1|r2c2");

    // One cell: 0, nothing changed, no undo entry.
    f.SelectCells(0, 0, 0, 0);
    NotifyEntry* last = LastUndoEntry(f.doc);
    const Image before = TakeImage(f.doc);
    EXPECT_EQ(MergeCellsCommand(f.view), 0);
    EXPECT_TRUE(Same(before, TakeImage(f.doc)));
    EXPECT_EQ(LastUndoEntry(f.doc), last);
}

TEST(TableViewCommands, SplitTableAtARowWithUndo) {
    TableFixture f(5, 2);
    // At the first row: nothing.
    f.CaretInCell(0, 1);
    NotifyEntry* last = LastUndoEntry(f.doc);
    EXPECT_EQ(SplitTableCommand(f.view), 0);
    EXPECT_EQ(LastUndoEntry(f.doc), last);
    EXPECT_EQ(f.table()->rowCount, 5);

    f.CaretInCell(3, 1);
    f.RunUndoRedo([&] { EXPECT_EQ(SplitTableCommand(f.view), 1); });
    Paragraph* first = ParagraphAtIndex(&f.doc->body, 1);
    Paragraph* between = ParagraphAtIndex(&f.doc->body, 2);
    Paragraph* second = ParagraphAtIndex(&f.doc->body, 3);
    Table* a = GetParagraphTable(f.doc, first);
    Table* b = GetParagraphTable(f.doc, second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->rowCount, 3);
    EXPECT_EQ(b->rowCount, 2);
    EXPECT_EQ(between->length, 0);
    EXPECT_EQ(between->flags & kParaObject, 0);
    EXPECT_EQ(CellText(f.doc, b, 0, 1), L"r3c1");
    EXPECT_EQ(b->kind, kTableOfObject);
    const std::wstring name = static_cast<TableObject*>(b->owner)->name;
    EXPECT_FALSE(name.empty()) << "the new table has a default name of its own";
    EXPECT_NE(name, std::wstring(f.object->name));
    EXPECT_EQ(StoryText(&f.doc->body), L"before||||after");
}

TEST(TableViewCommands, AppendRowAndItsLimit) {
    TableFixture f;
    f.RunUndoRedo([&] { EXPECT_EQ(AppendTableRow(f.view, f.table()), 1); });
    EXPECT_EQ(f.table()->rowCount, 4);
    EXPECT_EQ(f.table()->rows[3].cellCount, 3);

    static std::vector<uint32_t> shown;
    shown.clear();
    SetTableLimitHook([](uint32_t id, int) { shown.push_back(id); });
    Table* big = NewTable(f.doc, kMaxTableRows, 1);
    Table* kept = f.object->table;
    big->kind = kTableOfObject;
    big->owner = f.object;
    f.object->table = big;
    NotifyEntry* last = LastUndoEntry(f.doc);
    EXPECT_EQ(AppendTableRow(f.view, big), 0);
    SetTableLimitHook(nullptr);
    EXPECT_EQ(shown, std::vector<uint32_t>{kTextTableRowsLimit});
    EXPECT_EQ(big->rowCount, kMaxTableRows);
    EXPECT_EQ(LastUndoEntry(f.doc), last);
    f.object->table = kept;
    FreeTable(big);
}

TEST(TableViewCommands, CopyCutDeleteAndPasteCells) {
    TableFixture f;
    f.SelectCells(0, 0, 1, 1);
    EXPECT_EQ(CopyTableSelection(f.view, kCopyCells), 1);
    ClipboardState* clipboard = GetClipboardState();
    ASSERT_EQ(clipboard->kind, kClipboardTableCells);
    ASSERT_TRUE(ClipboardTable(clipboard));
    EXPECT_EQ(clipboard->document, f.doc);
    EXPECT_EQ(ClipboardTable(clipboard)->rowCount, 2);
    EXPECT_EQ(CellText(f.doc, ClipboardTable(clipboard), 1, 1), L"r1c1");
    EXPECT_EQ(f.Cell(1, 1), L"r1c1");
    EXPECT_EQ(LastUndoEntry(f.doc), nullptr) << "copying is no edit";

    // Paste into the paragraph after the table: a new table of the copy.
    f.Place(2, 2);
    f.RunUndoRedo([&] { EXPECT_EQ(PasteTableFromClipboard(f.view), 1); },
                  [&] {
                      Table* t = GetParagraphTable(f.doc, ParagraphAtIndex(&f.doc->body, 3));
                      ASSERT_TRUE(t);
                      EXPECT_EQ(f.view->story, GetCellStory(f.doc, t, 0, 0, false, nullptr));
                  });
    Paragraph* pasted = ParagraphAtIndex(&f.doc->body, 3);
    Table* t = GetParagraphTable(f.doc, pasted);
    ASSERT_TRUE(t);
    EXPECT_NE(t, ClipboardTable(clipboard));
    EXPECT_EQ(t->rowCount, 2);
    EXPECT_EQ(CellText(f.doc, t, 1, 0), L"r1c0");

    // Cut: the cells' text goes to the clipboard; delete: it goes.
    f.SelectCells(1, 1, 2, 2);
    f.RunUndoRedo([&] { EXPECT_EQ(CopyTableSelection(f.view, kCutCells), 1); });
    EXPECT_EQ(f.Cell(1, 1), L"");
    EXPECT_EQ(f.Cell(2, 2), L"");
    EXPECT_EQ(f.Cell(1, 0), L"r1c0");
    EXPECT_EQ(CellText(f.doc, ClipboardTable(GetClipboardState()), 1, 1), L"r2c2");
    f.SelectCells(0, 0, 0, 0);
    f.RunUndoRedo([&] { EXPECT_EQ(CopyTableSelection(f.view, kDeleteCells), 1); });
    EXPECT_EQ(f.Cell(0, 0), L"");
    EXPECT_EQ(CellText(f.doc, ClipboardTable(GetClipboardState()), 1, 1), L"r2c2") << "delete leaves the clipboard";

    // Nothing to paste, or no table selected: 0.
    ReleaseClipboardData();
    f.Place(0, 0);
    EXPECT_EQ(PasteTableFromClipboard(f.view), 0);
    EXPECT_EQ(CopyTableSelection(f.view, kCopyCells), 0);
}

// A text edit in a cell, then a table edit: undoing both reaches the
// start, because the older record follows the cell into the restored copy.
TEST(TableViewCommands, OlderCellEditsUndoAfterATableEdit) {
    TableFixture f;
    const Image start = TakeImage(f.doc);
    f.CaretInCell(1, 1);
    f.view->cursor.pos.offset = 4;
    f.view->anchor = f.view->cursor;
    ASSERT_EQ(TypeTextAtCursor(f.view, L'!'), 1);
    EXPECT_EQ(f.Cell(1, 1), L"r1c1!");
    SealLastUndoRecord(f.doc);
    f.SelectCells(0, 0, kRangeToRowEnd, 0);
    ASSERT_EQ(DeleteCellsCommand(f.view), 1);
    ASSERT_EQ(f.table()->rowCount, 2);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(Same(start, TakeImage(f.doc)));
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(f.table()->rowCount, 2);
    EXPECT_EQ(f.Cell(0, 1), L"r1c1!");
}

TEST(TableViewCommands, JoiningTableParagraphs) {
    for (int tracked = 0; tracked < 2; ++tracked) {
        SCOPED_TRACE(tracked ? "tracked" : "untracked");
        TableFixture f(2, 2);
        TableObject* other = CreateTableObject(f.doc, nullptr, 3, 2, nullptr);
        SetCellText(f.doc, other->table, 2, 1, L"last");
        Paragraph* next = f.tablePara->next;
        Paragraph* second = NewParagraph(f.doc, 0, 1);
        second->flags |= kParaObject;
        FillObjectParagraph(f.doc, second, other, 1);
        other->anchorStory = &f.doc->body;
        other->anchorParagraph = second;
        SpliceNodeChain(&f.doc->body, f.tablePara, second);
        if (tracked) f.Track();
        ASSERT_EQ(JoinAdjacentTables(f.doc, f.tablePara, second), 1);
        EXPECT_EQ(f.table()->rowCount, 5);
        EXPECT_EQ(f.Cell(4, 1), L"last");
        EXPECT_EQ(f.table()->rows[4].cells[1].story->owner, f.table());
        EXPECT_EQ(second->next, next);
        if (!tracked) {
            EXPECT_EQ(second->length, 0);
            EXPECT_EQ(second->flags & kParaObject, 0);
        } else {
            // The second table stays, shown deleted.
            Table* kept = GetParagraphTable(f.doc, second);
            ASSERT_TRUE(kept);
            EXPECT_EQ(CellText(f.doc, kept, 2, 1), L"last");
            EXPECT_GT(MarkFormat(f.doc, second).deletionRevision, 0);
            EXPECT_GT(f.object->revision, 0);
            SetCurrentAuthorName(nullptr);
        }
    }
}

// Under tracking the split keeps the table as it was in a revision and
// marks the new table's paragraph inserted by the current author.
TEST(TableViewCommands, TrackedSplitMarksTheNewTableInserted) {
    TableFixture f(4, 2);
    f.Track();
    f.CaretInCell(2, 0);
    f.RunUndoRedo([&] { EXPECT_EQ(SplitTableCommand(f.view), 1); });
    Paragraph* second = ParagraphAtIndex(&f.doc->body, 3);
    ASSERT_TRUE(GetParagraphTable(f.doc, second));
    EXPECT_GT(MarkFormat(f.doc, second).insertionRevision, 0);
    EXPECT_GT(f.doc->paraFormats.items[second->paraFormat].breakInsertionRevision, 0);
    const Revision* change = GetRevision(f.doc, f.object->revision);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->type, kRevisionObject);
    EXPECT_EQ(static_cast<TableObject*>(change->keptValue)->table->rowCount, 4);
    SetCurrentAuthorName(nullptr);
}

// Cell comments go to the clipboard with copied cells, come back with the
// pasted table, go with cut cells and follow the rows of a split table.
TEST(TableViewCommands, CellCommentsTravelWithTheCommands) {
    TableFixture f(4, 3);
    const int p = 1;
    AddTestComment(f.doc, MakeCellAnchor(p, 1, 1), MakeCellAnchor(p, 2, 1), {{1, 1}, {1, 2}});
    AddTestComment(f.doc, MakeCellAnchor(p, 3, 0), MakeCellAnchor(p, 3, 0), {{0, 3}});

    f.SelectCells(1, 1, 1, 2);
    ASSERT_EQ(CopyTableSelection(f.view, kCopyCells), 1);
    EXPECT_EQ(GetClipboardState()->commentCount, 1);
    f.Place(2, 0);
    f.RunUndoRedo([&] { EXPECT_EQ(PasteTableFromClipboard(f.view), 1); });
    ASSERT_EQ(LiveComments(f.doc).size(), 3u);
    // Pasted right behind the table, the copied rows join it at its end,
    // and so does their comment.
    const Comment& pasted = f.doc->comments.items[LiveComments(f.doc)[2]];
    EXPECT_EQ(pasted.start.paragraph, 1);
    ASSERT_EQ(pasted.cellCount, 2);
    EXPECT_EQ(pasted.cells[0].row, 4);
    EXPECT_EQ(pasted.cells[1].row, 5);
    EXPECT_EQ(pasted.cells[0].cell, 0);

    // Cutting the two cells takes the comment that covers only them.
    f.SelectCells(1, 1, 1, 2);
    f.RunUndoRedo([&] { EXPECT_EQ(CopyTableSelection(f.view, kCutCells), 1); });
    EXPECT_EQ(LiveComments(f.doc).size(), 2u);
    EXPECT_EQ(GetClipboardState()->commentCount, 1);

    // Splitting before row 3 moves the comment of row 3 to the new table.
    f.CaretInCell(3, 2);
    f.RunUndoRedo([&] { EXPECT_EQ(SplitTableCommand(f.view), 1); });
    const Comment& moved = f.doc->comments.items[LiveComments(f.doc)[0]];
    EXPECT_TRUE(GetParagraphTable(f.doc, ParagraphAtIndex(&f.doc->body, moved.start.paragraph)));
    EXPECT_EQ(moved.start.paragraph, 3);
    ASSERT_EQ(moved.cellCount, 1);
    EXPECT_EQ(moved.cells[0].row, 0);
}

// A pasted table's bookmarks named like ones of the document lose their
// names; the originals keep theirs.
TEST(TableViewCommands, PastedCellBookmarksNamedLikeOthersLoseTheirNames) {
    TableFixture f;
    std::vector<uint16_t> record(kBookmarkFieldUnits);
    int length = kBookmarkFieldUnits;
    ASSERT_EQ(MakeBookmarkField(record.data(), &length, uint32_t(f.doc->bookmarkSequence++), L"cell"), 1);
    Paragraph* cell = GetCellStory(f.doc, f.table(), 0, 0, false, nullptr)->first;
    ResizeParagraphText(cell, length);
    for (int i = 0; i < length; ++i) cell->text[i] = record[size_t(i)];
    LayOutWholeDocument(f.doc);
    ASSERT_GE(FindBookmark(f.doc, L"cell"), 0);

    f.SelectCells(0, 0, 0, 0);
    ASSERT_EQ(CopyTableSelection(f.view, kCopyCells), 1);
    f.Place(2, 0);
    ASSERT_EQ(PasteTableFromClipboard(f.view), 1);
    // Pasted right behind the table, the copied row joins it as its last row.
    Table* joined = GetParagraphTable(f.doc, ParagraphAtIndex(&f.doc->body, 1));
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->rowCount, 4);
    wchar_t name[kBookmarkNameUnits];
    GetBookmarkFieldName(FieldAt(GetCellStory(f.doc, joined, 3, 0, false, nullptr)->first, kFieldBookmark), name);
    EXPECT_STREQ(name, L"");
    GetBookmarkFieldName(FieldAt(cell, kFieldBookmark), name);
    EXPECT_STREQ(name, L"cell");
}

// A nested table that loses every row leaves its cell empty rather than
// holding a table without rows.
TEST(TableViewCommands, DeletingEveryRowOfANestedTableEmptiesItsCell) {
    TableFixture f;
    TableCell& holder = f.table()->rows[1].cells[1];
    FreeCellContent(&holder);
    Table* nested = NewDefaultTable(f.doc, f.table(), kTableNested, 2, 2, nullptr);
    ASSERT_TRUE(nested);
    holder.nested = nested;
    holder.flags = uint16_t((holder.flags & ~kCellKindMask) | kCellHoldsTable);
    LayoutTableWidthsAgain(f.doc, f.table());
    f.view->cursorKind = kCursorCells;
    f.view->selectedTable = nested;
    const int range[4] = {0, 0, kRangeToRowEnd, 1};
    for (int i = 0; i < 4; ++i) f.view->cellRange[i] = range[i];
    EXPECT_EQ(DeleteCellsCommand(f.view), 1);
    EXPECT_EQ(f.table()->rows[1].cells[1].flags & kCellKindMask, kCellEmpty);
    EXPECT_EQ(f.view->cursorKind, kCursorCaret);
    EXPECT_EQ(f.Cell(1, 0), L"r1c0");
}
