/*
 * Copies, cuts, deletes and pastes the selected inline object, and finds the page whose drawing
 * layer a view should work on. A copy is kept in the internal clipboard state, while the system
 * clipboard gets formats that announce it. Two one-byte formats, one of them named after the
 * process, later tell the program that the clipboard is its own. Cut and paste record undo before
 * they touch the text, then invalidate the layout and ask for an update.
 */
#include "view/object_clip.h"

#include <windows.h>

#include <cwchar>

#include "base/int_math.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_list.h"
#include "docmodel/undo_object_paragraph.h"
#include "docmodel/undo_records.h"
#include "docstruct/bookmark.h"
#include "docstruct/inline_object.h"
#include "graphics/clipboard_buffer.h"
#include "view/clip_drawing_layer.h"
#include "docstruct/object_name.h"
#include "docstruct/view_selection.h"
#include "layout/paint_flags.h"
#include "view/view_refresh.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "view/clipboard_state.h"
#include "view/clipboard_text.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"

namespace {

// The unit offset of the object's item in its anchor paragraph, -1 when
// it is not (or no longer) there.
int ItemOffset(const Document* doc, const InlineObject* object) {
    const Paragraph* p = object->anchorParagraph;
    if (!p || !object->anchorStory) return -1;
    // Steps over whole escape items, so a unit inside an item isn't taken for the start of an
    // object. The step is at least 1, which keeps the loop moving over plain characters.
    for (int pos = 0; pos + kObjectEscUnits <= p->length;) {
        if (p->text[pos] == kEscObject && ObjectFromHandle(doc, HandleAt(p->text + pos + 2)) == object) return pos;
        const int n = EscapeUnitsAt(p->text, pos);
        pos += n > 0 ? n : 1;
    }
    return -1;
}

HWND ClipboardOwner(View* view) { return App().frameWindow ? App().frameWindow : view->window; }

// The format that names this process on the clipboard.
UINT ProcessClipboardFormat() {
    wchar_t name[40];
    // Windows gives the same format number for the same name in all processes. With the process id
    // in it, as in "QLVDOC process 1234", a second running instance gets another format.
    swprintf(name, 40, L"QLVDOC process %lu", static_cast<unsigned long>(GetCurrentProcessId()));
    return RegisterClipboardFormatW(name);
}

// The program's format beside what the drawing module wrote, the clipboard
// not emptied (it then has no owner window), with a format naming this
// process, so that the program knows the clipboard as its own.
int AddProgramClipboardFormat(HWND owner) {
    const UINT process = ProcessClipboardFormat();
    if (!process || !OpenClipboardWindow(owner)) return 0;
    int placed = 0;
    for (UINT format : {ProgramClipboardFormat(), process}) {
        if (ClipboardBuffer* b = CreateClipboardBuffer(format)) {
            // The byte is just a marker: the object itself stays in the internal clipboard state.
            const uint8_t marker = 1;
            WriteClipboardBuffer(b, &marker, 1);
            placed += PutClipboardBuffer(b) ? 1 : 0;
        }
    }
    CloseClipboardWindow();
    // Both formats are needed, since IsOwnClipboardMark asks for both. With only one placed, the
    // caller falls back to announcing the formats.
    return placed == 2 ? 1 : 0;
}

}  // namespace

int CopyOrCutSelectedObject(View* view, int mode) {
    // No selected frame, or one whose item is no longer in the text, leaves nothing to do and
    // counts as success.
    if (!view || view->cursorKind != kCursorFrame || !view->selectedFrame) return 1;
    Document* doc = view->document;
    InlineObject* object = view->selectedFrame;
    const int at = ItemOffset(doc, object);
    if (at < 0) return 1;
    Story* story = object->anchorStory;
    Paragraph* para = object->anchorParagraph;
    if (mode != kClipDelete) {
        // The clipboard holds a copy of its own: a cut object may stay in
        // the text, marked deleted, and an undo brings a removed one back.
        InlineObject* copy = CopyInlineObject(doc, doc, object, 0);
        if (!copy) return 0;
        // The old content is released only once the copy exists, so a failed copy leaves the
        // clipboard as it was.
        ReleaseClipboardData();
        // A drawing also goes out in the drawing module's formats, for
        // other programs; the program's format is then added to them.
        const DWORD sequence = GetClipboardSequenceNumber();
        DrawObject* drawing =
            copy->type == kObjectDrawing ? static_cast<DrawingInlineObject*>(copy)->drawObject : nullptr;
        // The sequence number changes when the clipboard's content does, so an unchanged one means
        // the drawing module wrote nothing, whatever it returned.
        const bool written = drawing && CopyDrawingObjectToClipboard(view, drawing) &&
                             GetClipboardSequenceNumber() != sequence;
        ClipboardState* c = GetClipboardState();
        c->kind = kClipboardObject;
        c->data = copy;
        c->document = doc;
        c->ownsDocument = 0;
        // AddProgramClipboardFormat is tried only after the drawing module has written. In all
        // other cases, and when it fails, the formats are announced in the usual way.
        if (!written || !AddProgramClipboardFormat(ClipboardOwner(view)))
            AnnounceClipboardFormats(ClipboardOwner(view), 0);
    }
    if (mode == kClipCopy) return 1;
    // The item goes as a deleted character does (change tracking and the
    // comments over it are the deletion's); the undo step keeps the
    // paragraph as it was.
    SetCaretVisible(view, 0);
    // The selection spans exactly the object's item, so that the deletion takes all its units and
    // no text beside it.
    TextPosition before{para, uint16_t(at), 0, 0};
    TextPosition after{para, uint16_t(at + kObjectEscUnits), 0, 0};
    SetViewCursorSimple(view, story, &after, &before);
    // The undo step has to exist before the deletion, because DeleteCharacter is given its record,
    // fetched just below as the last entry of the list.
    if (!RecordFrameUndo(doc, object, kObjectUndoSelect, TEXT_ID(kUndoNameObjectCut))) return 0;
    NotifyEntry* entry = LastUndoEntry(doc);
    auto* undo = entry ? static_cast<UndoRecord*>(entry->record) : nullptr;
    SetDocumentModified(doc);
    if (!undo || !DeleteCharacter(view, undo)) return 0;
    // The paragraph is read from the cursor again after the deletion, and layout starts one
    // paragraph earlier where there is one.
    Paragraph* relayout = view->cursor.pos.paragraph;
    if (relayout && relayout->prev) relayout = relayout->prev;
    InvalidateParagraphLayout(doc, story, relayout);
    view->updateFlags |= kViewRelayout | kViewTextChanged;
    RequestViewUpdate(view);
    ShowViewCaret(view);
    return 1;
}

int PasteObjectAtCursor(View* view, InlineObject* object, int withComments) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    if (!object) {
        ClipboardState* c = GetClipboardState();
        if (c->kind != kClipboardObject || !c->data || !c->document) return 0;
        // Each paste inserts a fresh copy made for the receiving document. The clipboard keeps its
        // own, so it can be pasted again, also into another document.
        object = CopyInlineObject(doc, c->document, static_cast<const InlineObject*>(c->data), 0);
        if (!object) return 0;
    }
    // From here on the object belongs to this function, whether it was passed in or copied from
    // the clipboard. Every failure up to the insertion frees it; after that the document holds it.
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) {
        FreeInlineObject(doc, object);
        return 0;
    }
    ResolveObjectNames(doc, object);
    const int name = withComments ? kUndoNameObjectPasteWithComments : kUndoNameObjectPaste;
    if (!RecordTextChangeUndo(view, TEXT_ID(name), 1)) {
        FreeInlineObject(doc, object);
        return 0;
    }
    SetCaretVisible(view, 0);
    Paragraph* para = InsertObjectAtCursor(view, object, 0);
    if (!para) {
        FreeInlineObject(doc, object);
        return 0;
    }
    EnsureObjectNamesInRange(doc, view->story, para, para->next);
    SetDocumentModified(doc);
    InvalidateParagraphLayout(doc, view->story, para->prev ? para->prev : para);
    view->updateFlags |= kViewRelayout | kViewTextChanged;
    SelectInlineObject(view, object);
    RequestViewUpdate(view);
    return 1;
}

int IsOwnClipboardMark(HWND) {
    // AddProgramClipboardFormat leaves the clipboard without an owner window, so one that has an
    // owner isn't of this kind.
    if (GetClipboardOwnerWindow() || !HasClipboardFormat(ProgramClipboardFormat())) return 0;
    const UINT process = ProcessClipboardFormat();
    return process && HasClipboardFormat(process) ? 1 : 0;
}

int VisibleLayerPage(View* view) {
    if (!view || !view->document) return -1;
    Document* doc = view->document;
    if ((doc->viewMode != 0 && doc->viewMode != 1) || doc->pageCount <= 0) return -1;
    RECT client = {};
    if (view->window) GetClientRect(view->window, &client);
    const int top = GetPageAtWindowY(view, 0);
    // client.bottom lies one row below the last visible one, hence the 1 taken off.
    const int bottom = GetPageAtWindowY(view, client.bottom > 0 ? client.bottom - 1 : 0);
    int page = top;
    // The page after the top one is read below, so it must exist too.
    if (bottom != top && bottom < doc->pageCount && top + 1 < doc->pageCount) {
        const int32_t windowTop = view->scrollY;
        const int32_t windowBottom = windowTop + ScaleSigned(client.bottom, view->scale, ViewDpiY());
        // The top page ends one gap above the next page's start. With the window from 1000 to
        // 2000, the next page at 1300 and a gap of 20, the top page shows 280 and the bottom page
        // 700, so the bottom one is chosen. Equal parts keep the top page.
        const int32_t topShown = doc->pages[top + 1].y - GetPageGap(doc) - windowTop;
        const int32_t bottomShown = windowBottom - doc->pages[bottom].y;
        if (topShown < bottomShown) page = bottom;
    }
    return page >= 0 && page < doc->pageCount ? page : -1;
}

void ActivateVisibleDrawingLayer(View* view) {
    if (!view || !view->document) return;
    // VisibleLayerPage also answers for view mode 0, but a layer is chosen here in mode 1 only.
    // Other modes, and a view with no usable page, set the active layer to -1.
    const int page = view->document->viewMode == 1 ? VisibleLayerPage(view) : -1;
    if (page < 0) {
        SetActiveDrawingLayer(view, -1);
        return;
    }
    SelectDrawingLayerForPage(view, page);
}
