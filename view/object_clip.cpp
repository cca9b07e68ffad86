#include "view/object_clip.h"

#include <windows.h>

#include "base/int_math.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_name.h"
#include "docstruct/view_selection.h"
#include "layout/paint_flags.h"
#include "layout/view_refresh.h"
#include "shell/services/application_record.h"
#include "shell/services/language_file.h"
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
    for (int pos = 0; pos + kObjectEscUnits <= p->length;) {
        if (p->text[pos] == kEscObject && ObjectFromHandle(doc, HandleAt(p->text + pos + 2)) == object) return pos;
        const int n = EscapeUnitsAt(p->text, pos);
        pos += n > 0 ? n : 1;
    }
    return -1;
}

HWND ClipboardOwner(View* view) { return App().frameWindow ? App().frameWindow : view->window; }

}  // namespace

int CopyOrCutSelectedObject(View* view, int mode) {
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
        ReleaseClipboardData();
        ClipboardState* c = GetClipboardState();
        c->kind = kClipboardObject;
        c->data = copy;
        c->document = doc;
        c->ownsDocument = 0;
        AnnounceClipboardFormats(ClipboardOwner(view), 0);
    }
    if (mode == kClipCopy) return 1;
    // The item goes as a deleted character does: change tracking, the
    // comments over it and the undo step are the deletion's.
    SetCaretVisible(view, 0);
    TextPosition before{para, uint16_t(at), 0, 0};
    TextPosition after{para, uint16_t(at + kObjectEscUnits), 0, 0};
    SetViewCursorSimple(view, story, &after, &before);
    TextChangeUndo* undo = RecordTextChangeUndo(view, TEXT_ID(kUndoNameObjectCut), 1);
    if (!undo) return 0;
    SetDocumentModified(doc);
    if (!DeleteCharacter(view, &undo->header)) return 0;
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
        object = CopyInlineObject(doc, c->document, static_cast<const InlineObject*>(c->data), 0);
        if (!object) return 0;
    }
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) {
        FreeInlineObject(doc, object);
        return 0;
    }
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

int VisibleLayerPage(View* view) {
    if (!view || !view->document) return -1;
    Document* doc = view->document;
    if ((doc->viewMode != 0 && doc->viewMode != 1) || doc->pageCount <= 0) return -1;
    RECT client = {};
    if (view->window) GetClientRect(view->window, &client);
    const int top = GetPageAtWindowY(view, 0);
    const int bottom = GetPageAtWindowY(view, client.bottom > 0 ? client.bottom - 1 : 0);
    int page = top;
    if (bottom != top && bottom < doc->pageCount && top + 1 < doc->pageCount) {
        const int32_t windowTop = view->scrollY;
        const int32_t windowBottom = windowTop + ScaleSigned(client.bottom, view->scale, ViewDpiY());
        const int32_t topShown = doc->pages[top + 1].y - GetPageGap(doc) - windowTop;
        const int32_t bottomShown = windowBottom - doc->pages[bottom].y;
        if (topShown < bottomShown) page = bottom;
    }
    return page >= 0 && page < doc->pageCount ? page : -1;
}

void ActivateVisibleDrawingLayer(View* view) {
    if (!view || !view->document) return;
    const int page = view->document->viewMode == 1 ? VisibleLayerPage(view) : -1;
    if (page < 0) {
        SetActiveDrawingLayer(view, -1);
        return;
    }
    SelectDrawingLayerForPage(view, page);
}
