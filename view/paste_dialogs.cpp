/*
 * Asks the user where copied table cells go and which clipboard format a paste takes. Both
 * questions take one path: a free function sets up and runs a dialog, the dialog keeps the answer
 * in a plain member, and the function reads that member after Destroy. The formats offered come
 * from one fixed table, filtered by what the clipboard holds and by the kind of cursor in the
 * view. The array of format ids and the rows of the list share one index, so both must be filled
 * in the same order.
 */
#include "view/paste_dialogs.h"

#include <cwchar>

#include "docstruct/table_selection.h"
#include "graphics/clipboard_buffer.h"
#include "ole/ole_commands.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "view/clipboard_state.h"
#include "view/view_cursor.h"

namespace {

constexpr int kChoiceGroupId = 100;
constexpr int kSourceId = 10;
constexpr int kFormatListId = 12;
// What is kept of the owner's caption and of a format's name.
constexpr int kCaptionUnits = 80;
constexpr int kFormatNameUnits = 60;

constexpr int kChoiceIntoCells = 1;
constexpr int kChoiceAsTable = 2;

// One row of the format table. The id comes from a function because registered formats get their
// number only at run time; an id of 0 takes the row out of the list.
struct FormatName {
    UINT (*format)();
    int textId;
    bool needsText;  // only where text can go
    bool (*offered)(UINT format);
};

bool OnClipboard(UINT format) { return HasClipboardFormat(format); }
// The OLE clipboard offers an object the document can embed.
bool ObjectOffered(UINT) { return CanPasteObject(nullptr, 0) != 0; }

UINT ProgramFormat() { return ProgramClipboardFormat(); }
UINT RtfFormat() { return RtfClipboardFormat(); }
UINT HtmlFormat() { return HtmlClipboardFormat(); }
UINT UnicodeTextFormat() { return CF_UNICODETEXT; }
UINT TextFormat() { return CF_TEXT; }
UINT DrawingFormat() { return RegisterClipboardFormatName("Office Drawing Shape Format"); }
UINT DibFormat() { return CF_DIB; }
UINT BitmapFormat() { return CF_BITMAP; }
UINT MetafileFormat() { return CF_METAFILEPICT; }
UINT ObjectFormat() { return OleClipboardFormat(); }

// In the order a paste prefers them.
const FormatName kFormatNames[] = {
    {ProgramFormat, 16385, false, OnClipboard},     {RtfFormat, 16393, true, OnClipboard},
    {HtmlFormat, 16394, true, OnClipboard},         {UnicodeTextFormat, 16387, true, OnClipboard},
    {TextFormat, 16386, true, OnClipboard},         {ObjectFormat, 16391, false, ObjectOffered},
    {DrawingFormat, 16395, false, OnClipboard},     {DibFormat, 16388, false, OnClipboard},
    {BitmapFormat, 16389, false, OnClipboard},      {MetafileFormat, 16390, false, OnClipboard},
};

bool HasTextCursor(const View* view) {
    return view && (view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection);
}

}  // namespace

// ---------------------------------------------------------------- table paste

void* TablePasteDialog::EnumMembers(int32_t* index) {
    // An index of -1 binds the control and -2 does not; both hand back the member count, here 1,
    // through the index. From 0 up the call returns the member at that place, or null past the
    // end.
    if (*index == -1) {
        choice.BindTo(this, kChoiceGroupId);
        *index = 1;
        return nullptr;
    }
    if (*index == -2) {
        *index = 1;
        return nullptr;
    }
    return *index == 0 ? &choice : nullptr;
}

int TablePasteDialog::PreCreate() { return LoadTemplate(App().instance, kTablePasteTemplate, 0); }

int TablePasteDialog::OnPrepare() {
    choice.SetValue(picked);
    return 1;
}

int TablePasteDialog::OnApply() {
    picked = choice.GetValue();
    return 1;
}

int AskTablePasteMode(View* view) {
    if (!view) return kTablePasteRefused;
    // Tested before the text cursor check, which would refuse a cell range.
    if (view->cursorKind == kCursorCells) return kTablePasteIntoCells;
    if (!HasTextCursor(view)) return kTablePasteRefused;
    CellRange range{};
    if (!GetSelectedTable(view, &range)) return kTablePasteAsText;
    TablePasteDialog dialog;
    // Stays 0 when the dialog can't be set up, so that case ends like Cancel and nothing is
    // pasted.
    int confirmed = 0;
    if (dialog.Setup(view->window)) {
        confirmed = dialog.Run();
        dialog.Destroy();
    }
    if (!confirmed) return kTablePasteRefused;
    if (dialog.picked == kChoiceIntoCells) return kTablePasteIntoCells;
    if (dialog.picked == kChoiceAsTable) return kTablePasteAsText;
    return kTablePasteRefused;
}

// ---------------------------------------------------------------- paste formats

int ListPasteFormats(View* view, UINT* formats, int* textIds) {
    int n = 0;
    const bool text = HasTextCursor(view);
    for (const FormatName& f : kFormatNames) {
        const UINT format = f.format();
        // The id is tested before `offered` gets it. With a cell range selected, `text` is false,
        // so the RTF, HTML and both plain text rows drop out even when the clipboard has them.
        if (!format || (f.needsText && !text) || !f.offered(format)) continue;
        // The caller's two arrays have kMaxPasteFormats places. The table's ten rows just fit; a
        // further row needs a larger constant, or the last one offered may be dropped.
        if (n >= kMaxPasteFormats) break;
        formats[n] = format;
        textIds[n] = f.textId;
        ++n;
    }
    return n;
}

void ClipboardSourceName(wchar_t* out, int capacity) {
    if (capacity <= 0) return;
    out[0] = 0;
    HWND w = GetClipboardOwnerWindow();
    // The owner may be a hidden child; its program shows its name on the
    // top-level window.
    while (w && GetParent(w)) w = GetParent(w);
    if (!w) return;
    wchar_t caption[kCaptionUnits + 1] = L"";
    GetWindowTextW(w, caption, kCaptionUnits + 1);
    // Cuts at the first separator, so "Letter - Part 2 - Editor" gives "Letter".
    if (wchar_t* dash = wcsstr(caption, L" - ")) *dash = 0;
    // wcsncpy writes no ending zero when the caption fills the space, hence the zero set below.
    // With a capacity of 1 nothing is copied and the name is empty.
    wcsncpy(out, caption, size_t(capacity - 1));
    out[capacity - 1] = 0;
}

void* PasteFormatsDialog::EnumMembers(int32_t* index) {
    if (*index == -1) {
        source.BindTo(this, kSourceId);
        list.BindTo(this, kFormatListId);
        *index = 2;
        return nullptr;
    }
    if (*index == -2) {
        *index = 2;
        return nullptr;
    }
    if (*index == 0) return &source;
    return *index == 1 ? &list : nullptr;
}

int PasteFormatsDialog::PreCreate() { return LoadTemplate(App().instance, kPasteFormatsTemplate, 0); }

int PasteFormatsDialog::OnPrepare() {
    wchar_t name[kCaptionUnits + 1];
    ClipboardSourceName(name, kCaptionUnits + 1);
    source.SetTextIfChanged(name);
    int textIds[kMaxPasteFormats] = {};
    count = ListPasteFormats(view, formats, textIds);
    // Set before the strings are added: row i must stay formats[i], or OnApply would take another
    // format than the one the user picked.
    list.SetSorted(0);  // the order of choice, not the alphabet
    list.Clear();
    for (int i = 0; i < count; ++i) {
        wchar_t text[kFormatNameUnits + 1] = L"";
        GetLanguageString(uint32_t(textIds[i]), text, kFormatNameUnits + 1);
        list.AddString(text);
    }
    if (count > 0) list.SetSelection(0);
    return 1;
}

int PasteFormatsDialog::OnApply() {
    const int at = list.GetSelection();
    // A row outside 0 to count - 1 gives 0, the same result as an empty list.
    chosen = at >= 0 && at < count ? formats[at] : 0;
    return 1;
}

int RunPasteFormatsDialog(View* view, UINT* chosen) {
    // Cleared first, so the caller finds 0 after a failed setup or Cancel.
    if (chosen) *chosen = 0;
    if (!view) return 0;
    PasteFormatsDialog dialog;
    dialog.view = view;
    int confirmed = 0;
    if (dialog.Setup(view->window)) {
        confirmed = dialog.Run();
        dialog.Destroy();
    }
    if (confirmed && chosen) *chosen = dialog.chosen;
    return confirmed ? 1 : 0;
}
