// The questions of pasting, run for real and driven through their items:
// copied cells with the caret in a table go into the table's cells, become
// a table of their own or stay on the clipboard as the user answers; the
// paste-format dialog names the program that filled the clipboard and
// lists the formats a paste could take there.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "controls/list_box_messages.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_selection.h"
#include "view/table_view_commands.h"
#include "layout/table_layout.h"
#include "docmodel/undo_records.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/section_layout_fixture.h"
#include "view/clipboard_state.h"
#include "view/paste_cells.h"
#include "view/paste_dialogs.h"
#include "view/view_cursor.h"

namespace {

// "before", a table whose cells read r<row>c<cell>, "after".
struct CellsFixture : EditingFixture {
    TableObject* object = nullptr;

    CellsFixture() {
        object = CreateTableObject(doc, nullptr, 3, 3, nullptr);
        Paragraph* tablePara = AppendTestParagraph(doc, &doc->body, {});
        tablePara->flags |= kParaObject;
        FillObjectParagraph(doc, tablePara, object, 1);
        object->anchorStory = &doc->body;
        object->anchorParagraph = tablePara;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) SetCell(r, c, (L"r" + std::to_wstring(r) + L"c" + std::to_wstring(c)).c_str());
        LayoutTableWidthsAgain(doc, object->table);
        AppendTestParagraph(doc, &doc->body, Units(L"after"));
    }
    ~CellsFixture() {
        ReleaseClipboardData();
        ClearUndoHistory(doc);
    }
    // An undo puts a copy of the table's paragraph back: the table is
    // looked up in the text each time.
    TableObject* current() const { return GetParagraphTableObject(doc, ParagraphAtIndex(&doc->body, 1)); }
    Table* table() const { return current()->table; }
    void SetCell(int row, int cell, const wchar_t* text) {
        Paragraph* p = GetCellStory(doc, table(), row, cell, false, nullptr)->first;
        const std::vector<uint16_t> units = Units(text);
        ResizeParagraphText(p, int(units.size()));
        for (size_t i = 0; i < units.size(); ++i) p->text[i] = units[i];
    }
    // Every cell's text, row by row: "r0c0 r0c1 r0c2 / r1c0 ...".
    std::wstring Cells() {
        std::wstring out;
        for (int r = 0; r < table()->rowCount; ++r) {
            if (r) out += L" / ";
            for (int c = 0; c < table()->rows[r].cellCount; ++c) {
                if (c) out += L' ';
                const Story* s = GetCellStory(doc, table(), r, c, false, nullptr);
                const std::vector<std::wstring> texts = s ? StoryTexts(s) : std::vector<std::wstring>{};
                out += texts.empty() ? L"-" : texts[0];
            }
        }
        return out;
    }
    void SelectCells(int firstCell, int firstRow, int lastCell, int lastRow) {
        view->cursorKind = kCursorCells;
        view->selectedTable = table();
        view->cellRange[0] = firstCell;
        view->cellRange[1] = firstRow;
        view->cellRange[2] = lastCell;
        view->cellRange[3] = lastRow;
    }
    // The block of the first two rows and cells on the clipboard.
    void CopyTopLeftBlock() {
        SelectCells(0, 0, 1, 1);
        ASSERT_EQ(CopyTableSelection(view, kCopyCells), 1);
    }
};

// The answer to the table question: an option (0 none), then OK or Cancel;
// with a name the dialog is saved as that picture first.
DialogDriver Answer(int option, int closing, const wchar_t* picture = nullptr) {
    DialogDriver d;
    d.Then([option, closing, picture](HWND w) {
        EXPECT_EQ(DialogControlText(w, 100), L"&Into the cells of this table");
        if (picture) {
            EXPECT_TRUE(SaveDialogPng(w, picture));
        }
        if (option) DialogDriver::Click(w, option);
        DialogDriver::Command(w, closing);
    });
    return d;
}

std::vector<std::wstring> ListEntries(HWND w, int id) {
    std::vector<std::wstring> out;
    const int n = int(SendDialogControlMessage(w, id, kLbGetCount, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[80] = L"";
        SendDialogControlMessage(w, id, kLbGetText, WPARAM(i), LPARAM(text));
        out.push_back(text);
    }
    return out;
}

// The shipped texts and templates, the control and dialog classes.
class PasteDialogs : public SectionLayoutDialogTest {};

}  // namespace

TEST_F(PasteDialogs, TablePasteModeFollowsTheCursorAndTheAnswer) {
    CellsFixture f;
    f.CopyTopLeftBlock();
    struct Case {
        const char* what;
        int cursor;  // 0 caret before the table, 1 caret in a cell, 2 a cell range, 3 the table selected
        int option;  // -1: no dialog may open
        int closing;
        int mode;
    } cases[] = {
        {"a cell range takes the cells", 2, -1, 0, kTablePasteIntoCells},
        {"outside a table the cells are a table", 0, -1, 0, kTablePasteAsText},
        {"a selected object pastes nothing", 3, -1, 0, kTablePasteRefused},
        {"in a cell, into the cells (the first answer)", 1, 0, IDOK, kTablePasteIntoCells},
        {"in a cell, as a table of its own", 1, 101, IDOK, kTablePasteAsText},
        {"in a cell, cancelled", 1, 101, IDCANCEL, kTablePasteRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.cursor) {
            case 0: f.Place(0, 0); break;
            case 1: ASSERT_EQ(MoveCursorToCell(f.view, f.table(), 1, 1, kCellPlaceStart), 1); break;
            case 2: f.SelectCells(1, 1, 1, 1); break;
            default:
                f.view->cursorKind = kCursorFrame;
                f.view->selectedFrame = f.current();
                break;
        }
        DialogDriver d = c.option < 0 ? DialogDriver() : Answer(c.option, c.closing);
        EXPECT_EQ(d.Run([&] { return AskTablePasteMode(f.view); }), c.mode);
        EXPECT_FALSE(d.Stuck()) << "a dialog opened where none should";
        f.view->selectedFrame = nullptr;
    }
}

TEST_F(PasteDialogs, CopiedCellsReplaceTheCellsFromTheCaretsCellAndUndoBringsThemBack) {
    CellsFixture f;
    f.CopyTopLeftBlock();
    const std::wstring before = f.Cells();
    ASSERT_EQ(before, L"r0c0 r0c1 r0c2 / r1c0 r1c1 r1c2 / r2c0 r2c1 r2c2");

    // From the caret's cell (row 1, cell 1) the block fits whole.
    ASSERT_EQ(MoveCursorToCell(f.view, f.table(), 1, 1, kCellPlaceStart), 1);
    SealLastUndoRecord(f.doc);
    EXPECT_EQ(Answer(0, IDOK, L"table_paste_question.png").Run([&] { return PasteClipboardCells(f.view); }), 1);
    EXPECT_EQ(f.Cells(), L"r0c0 r0c1 r0c2 / r1c0 r0c0 r0c1 / r2c0 r1c0 r1c1");
    EXPECT_EQ(f.table()->rowCount, 3) << "the table keeps its shape";
    EXPECT_EQ(f.view->cursorKind, kCursorCells) << "the pasted cells are selected";
    EXPECT_EQ((std::vector<int>(f.view->cellRange, f.view->cellRange + 4)), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(f.Cells(), before);

    // From the last cell of the last row only one copied cell has room.
    f.SelectCells(2, 2, 2, 2);
    SealLastUndoRecord(f.doc);
    EXPECT_EQ(PasteClipboardCells(f.view), 1);
    EXPECT_EQ(f.Cells(), L"r0c0 r0c1 r0c2 / r1c0 r1c1 r1c2 / r2c0 r2c1 r0c0");
    EXPECT_EQ((std::vector<int>(f.view->cellRange, f.view->cellRange + 4)), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(f.Cells(), before);

    // Cancelled: nothing changes and no undo step is left.
    ASSERT_EQ(MoveCursorToCell(f.view, f.table(), 0, 0, kCellPlaceStart), 1);
    SealLastUndoRecord(f.doc);
    const void* last = LastUndoEntry(f.doc);
    EXPECT_EQ(Answer(0, IDCANCEL).Run([&] { return PasteClipboardCells(f.view); }), 0);
    EXPECT_EQ(f.Cells(), before);
    EXPECT_EQ(LastUndoEntry(f.doc), last);

    // As a table of its own: a table nested in the caret's cell.
    SealLastUndoRecord(f.doc);
    EXPECT_EQ(Answer(101, IDOK).Run([&] { return PasteClipboardCells(f.view); }), 1);
    const TableCell& corner = f.table()->rows[0].cells[0];
    Table* nested = (corner.flags & kCellKindMask) == kCellHoldsTable ? corner.nested : nullptr;
    if (Story* cell = nested ? nullptr : GetCellStory(f.doc, f.table(), 0, 0, false, nullptr))
        for (Paragraph* p = cell->first; p && !nested; p = p->next) nested = GetParagraphTable(f.doc, p);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->rowCount, 2);
}

TEST_F(PasteDialogs, PasteFormatsNameTheSourceAndListWhatAPasteCanTake) {
    ClipTestLock lock;
    EditingFixture f;
    // Another program's main window with a document open; the clipboard is
    // owned by one of its child windows.
    HWND top = CreateWindowExW(0, L"STATIC", L"Test Writer - notes.txt", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, top, nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
    ASSERT_TRUE(child);
    const UINT drawing = RegisterClipboardFormatW(L"Office Drawing Shape Format");
    bool opened = false;
    for (int i = 0; i < 50 && !opened; ++i) {
        opened = OpenClipboard(child) != 0;
        if (!opened) Sleep(20);
    }
    ASSERT_TRUE(opened);
    EmptyClipboard();
    auto put = [](UINT format, const void* bytes, size_t size) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(h), bytes, size);
        GlobalUnlock(h);
        SetClipboardData(format, h);
    };
    put(CF_UNICODETEXT, L"words", 12);
    put(CF_TEXT, "words", 6);
    put(drawing, "shape", 5);
    CloseClipboard();

    wchar_t source[81];
    ClipboardSourceName(source, 81);
    EXPECT_STREQ(source, L"Test Writer");

    // With a caret: the text formats in the order a paste prefers them,
    // then the drawing; OK hands back the picked one.
    f.Place(0, 0);
    UINT chosen = 0;
    DialogDriver d;
    d.Then([](HWND w) {
        EXPECT_EQ(DialogControlText(w, 10), L"Test Writer");
        EXPECT_EQ(ListEntries(w, 12), (std::vector<std::wstring>{L"Unicode text", L"Text", L"Drawing objects"}));
        EXPECT_TRUE(SaveDialogPng(w, L"paste_formats.png"));
        SendDialogControlMessage(w, 12, kLbSetCurrent, 2, 0);
        DialogDriver::Command(w, IDOK);
    });
    EXPECT_EQ(d.Run([&] { return RunPasteFormatsDialog(f.view, &chosen); }), 1);
    EXPECT_EQ(chosen, drawing);

    // A selected object takes no text; Cancel picks nothing.
    f.view->cursorKind = kCursorFrame;
    UINT formats[kMaxPasteFormats];
    int ids[kMaxPasteFormats];
    ASSERT_EQ(ListPasteFormats(f.view, formats, ids), 1);
    EXPECT_EQ(formats[0], drawing);
    EXPECT_EQ(ids[0], 16395);
    DialogDriver cancel;
    cancel.Then([](HWND w) {
        EXPECT_EQ(ListEntries(w, 12), (std::vector<std::wstring>{L"Drawing objects"}));
        DialogDriver::Command(w, IDCANCEL);
    });
    EXPECT_EQ(cancel.Run([&] { return RunPasteFormatsDialog(f.view, &chosen); }), 0);
    EXPECT_EQ(chosen, 0u);
    f.view->cursorKind = kCursorCaret;

    // The source window gone: no name.
    DestroyWindow(top);
    ClipboardSourceName(source, 81);
    EXPECT_STREQ(source, L"");
}
