#include "view/clip_drawing_layer.h"

#include <windows.h>

#include <cwchar>

#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/object_mode.h"
#include "shell/application_record.h"
#include "view/clipboard_state.h"
#include "view/clipboard_text.h"
#include "view/object_clip.h"
#include "view/view_cursor.h"
#include "view/view_objects.h"

namespace {

struct HostCopy {
    Document* target;
    Document* source;
    bool failed;
};

// Gives a cloned object (and the members of a cloned group) copies of the
// host items it shares with its original.
int CopyHost(DrawObject* object, InlineObject* host, void* user) {
    auto* c = static_cast<HostCopy*>(user);
    InlineObject* copy = CopyInlineObject(c->target, c->source, host, 0);
    object->hostItem = copy;
    if (!copy) c->failed = true;
    return 1;
}

struct HostFree {
    Document* doc;
};

int FreeHost(DrawObject* object, InlineObject* host, void* user) {
    object->hostItem = nullptr;
    FreeInlineObject(static_cast<HostFree*>(user)->doc, host);
    return 1;
}

// A clone of the object with copies of its hosts on the page; false
// without memory (nothing is left on the page then).
bool AddCopy(DrawingPage* page, Document* target, Document* source, const DrawObject* object) {
    DrawObject* clone = AddCloneOf(page, object);
    if (!clone) return false;
    HostCopy c{target, source, false};
    ForEachHostItemOf(clone, CopyHost, &c);
    if (c.failed) {
        HostFree f{target};
        ForEachHostItemOf(clone, FreeHost, &f);
        DeleteDrawingObject(page, clone);
        return false;
    }
    return true;
}

}  // namespace

DrawingPage* CopySelectedDrawingObjects(View* view, int mode) {
    if (!view || !view->document || mode == kClipDelete) return nullptr;
    LayerSelection* s = GetViewLayerSelection(view);
    if (!s || !s->layer || !s->selected) return nullptr;
    DrawObject* selected = FindObjectByHostItem(s->layer, s->selected);
    if (!selected) return nullptr;
    DrawingPage* page = NewDrawingPage();
    if (!page) return nullptr;
    if (!AddCopy(page, view->document, view->document, selected)) {
        DeleteDrawingPage(page);
        return nullptr;
    }
    return page;
}

void ReleaseDrawingObjectPage(Document* doc, DrawingPage* page) {
    if (!page) return;
    if (page->GetRefCount() <= 1 && doc) {
        HostFree f{doc};
        ForEachHostItem(page, FreeHost, &f);
    }
    DeleteDrawingPage(page);
}

int PutDrawingObjectsOnClipboard(Document* doc, DrawingPage* page) {
    if (!doc || !page || page->count <= 0) return 0;
    ReleaseClipboardData();
    page->AddRef();
    ClipboardState* c = GetClipboardState();
    c->kind = kClipboardDrawingPage;
    c->data = page;
    c->document = doc;
    c->ownsDocument = 0;
    // The drawing's own exchange format waits for its writer: only the
    // program's format tells that the clipboard holds them.
    if (!AnnounceClipboardFormats(App().frameWindow, 0)) {
        ReleaseClipboardData();
        return 0;
    }
    return 1;
}

DrawingPage* CopyDrawingPageToDocument(Document* source, const DrawingPage* page, Document* target) {
    if (!page || !target) return nullptr;
    DrawingPage* copy = NewDrawingPage();
    if (!copy) return nullptr;
    for (int i = 0; i < page->count; ++i) {
        if (!page->objects[i] || AddCopy(copy, target, source, page->objects[i])) continue;
        ReleaseDrawingObjectPage(target, copy);
        return nullptr;
    }
    return copy;
}

int CopyDrawingLayerSelection(View* view) {
    DrawingPage* page = CopySelectedDrawingObjects(view, kClipCopy);
    if (!page) return 0;
    const int done = PutDrawingObjectsOnClipboard(view->document, page);
    // The clipboard holds its own reference when it took the page.
    ReleaseDrawingObjectPage(view->document, page);
    return done;
}

InlineObject* InlineObjectFromDrawingList(Document* doc, Document* source, const DrawingPage* page) {
    if (!doc || !page) return nullptr;
    const DrawObject* first = nullptr;
    for (int i = 0; i < page->count && !first; ++i) first = page->objects[i];
    if (!first) return nullptr;
    RECT box;
    first->GetBounds(&box);
    const InlineObject* host = first->hostItem;
    if (host && host->type == kObjectFrame && first->hostIsTextFrame) {
        // A text box: its frame, with its story, stands in the text at the
        // drawing's size.
        InlineObject* frame = CopyInlineObject(doc, source, host, 0);
        if (!frame) return nullptr;
        frame->flags = uint16_t((frame->flags & ~kObjectHostItem) | kObjectInText);
        frame->placementFlags = 0;
        frame->placementPage = 0;
        frame->placementParagraph = 0;
        frame->x = frame->y = 0;
        frame->width = box.right - box.left;
        frame->height = box.bottom - box.top;
        for (int32_t& v : frame->horizontalSpec) v = 0;
        for (int32_t& v : frame->verticalSpec) v = 0;
        frame->headerFooterSlot = 0;
        frame->placementSection = 0;
        return frame;
    }
    auto* object = static_cast<DrawingInlineObject*>(
        NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectInText));
    if (!object) return nullptr;
    DrawingPage* inlinePage = GetInlineDrawingPage(doc);
    DrawObject* clone = inlinePage ? AddCloneOf(inlinePage, first) : nullptr;
    if (!clone) {
        FreeInlineObject(doc, object);
        return nullptr;
    }
    clone->AddRef();  // the object's reference
    // Members of a group keep hosts of their own, copied into this
    // document; the object in the text is the drawing's own host.
    clone->hostItem = nullptr;
    HostCopy members{doc, source, false};
    ForEachHostItemOf(clone, CopyHost, &members);
    clone->bounds = box;
    clone->hostItem = object;
    clone->hostIsTextFrame = false;
    object->drawObject = clone;
    object->width = box.right - box.left;
    object->height = box.bottom - box.top;
    if (host)
        for (int i = 0; i < 4; ++i) object->wrapDistances[i] = host->wrapDistances[i];
    first->CopyName(object->name, kObjectNameUnits);
    return object;
}

int PasteClipboardDrawing(View* view) {
    ClipboardState* c = GetClipboardState();
    if (!view || !view->document || c->kind != kClipboardDrawingPage || !c->document) return 0;
    InlineObject* object =
        InlineObjectFromDrawingList(view->document, c->document, static_cast<const DrawingPage*>(c->data));
    if (!object) return 0;
    return PasteObjectAtCursor(view, object, 0);
}
