// The drawing objects of an export, gathered before any text is written:
// the body's floating objects and those of headers, footers and text frames
// of drawings, each numbered with the shape identifier its shape group
// carries, and, paragraph by paragraph, the objects anchored there.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "base/ptr_array.h"
#include "base/ref_counted.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "layout/positioned_object_anchors.h"
#include "rtf/writer/rtf_writer.h"

namespace {

constexpr int kShapeIdBlock = 1024;
constexpr int kMaxGroupDepth = 32;

void KeepItem(void*, uintptr_t) {}  // the arrays do not own their items

// Objects of the document's page that stand in the body's text: first-page
// headers and footers and text frames of drawings are not among them.
bool AnchoredInBody(const DrawObject* object) {
    const InlineObject* host = object->hostItem;
    return host && !object->hostIsTextFrame && !(host->placementFlags & 0x30000);
}

// An object fixed on a page names the page where others name a paragraph.
bool FixedOnPage(const DrawObject* object) {
    return object->hostItem && (object->hostItem->placementFlags & kHostPageAnchored);
}

// The page a body paragraph's first line is on, -1 when it is not laid out.
int PageOfFirstLine(const Paragraph* para) {
    return para && para->runs && para->runCount > 0 ? int(para->runs[0].areaColumn & 0xFFF) : -1;
}

// Objects of a section's page that belong to the header or footer being
// written: its side and its kind.
bool AnchoredInHeaderFooter(const RtfWriter* w, const DrawObject* object) {
    const InlineObject* host = object->hostItem;
    if (!host || object->hostIsTextFrame) return false;
    const bool footer = (host->placementFlags & kHostInFooter) != 0;
    return footer == (w->objectFooter != 0) && host->headerKind == w->objectSlot;
}

struct Numbering {
    RtfWriter* w;
    int32_t counter;
    RtfNumberedShape* entries;
    int32_t count, capacity;
};

void AddEntry(Numbering* n, const DrawObject* object, int32_t z, int inHeader) {
    if (n->count == n->capacity) {
        const int32_t capacity = n->capacity ? n->capacity * 2 : 64;
        auto* grown = static_cast<RtfNumberedShape*>(std::realloc(n->entries, size_t(capacity) * sizeof(RtfNumberedShape)));
        if (!grown) return;
        n->entries = grown;
        n->capacity = capacity;
    }
    n->entries[n->count++] = {object, n->counter, z, inHeader};
}

// One object and, for a group, its members: the next identifier each.
void NumberRtfShape(Numbering* n, DrawObject* object, PtrArray* items, int32_t z, int inHeader, int depth) {
    if (!object || depth > kMaxGroupDepth) return;
    ++n->counter;
    AddEntry(n, object, z, inHeader);
    if (items) AddPtrArrayItem(items, object, nullptr);
    if (GroupObject* group = AsGroupObject(object))
        for (int i = 0; i < group->MemberCount(); ++i) NumberRtfShape(n, group->Member(i), items, z, inHeader, depth + 1);
}

// The object's place in the first of the pages that holds it: its order
// (the last object of a page is the topmost and has the highest).
int32_t OrderInPages(DrawingPage* const* pages, int pageCount, const DrawObject* object) {
    for (int p = 0; p < pageCount; ++p)
        for (int i = 0; pages[p] && i < pages[p]->count; ++i)
            if (pages[p]->objects[i] == object) return i;
    return 0;
}

void NumberCollection(Numbering* n, const ObjectList* list, PtrArray* items, int inHeader, DrawingPage* const* pages,
                      int pageCount) {
    if (!list || !list->count) return;
    n->counter = (n->counter / kShapeIdBlock + 1) * kShapeIdBlock;
    for (const ObjectListNode* node = list->head; node; node = node->next) {
        auto* object = static_cast<DrawObject*>(node->object);
        NumberRtfShape(n, object, items, OrderInPages(pages, pageCount, object), inHeader, 0);
    }
}

}  // namespace

ObjectList* CopyObjectList(ObjectList* list, const ObjectList* source, int reverse) {
    list->Init();
    for (const ObjectListNode* node = source ? source->head : nullptr; node; node = node->next)
        AppendToObjectList(list, node->object, reverse);
    return list;
}

void CollectRtfDrawingObjects(RtfWriter* w) {
    FreeRtfDrawingObjects(w);
    Document* doc = w->document;
    w->mainObjects = new (std::nothrow) ObjectList();
    w->secondaryObjects = new (std::nothrow) ObjectList();
    if (!w->mainObjects || !w->secondaryObjects) return;
    // The layers of the sections in use, each once (copies share theirs).
    DrawingPage* layers[64];
    int layerCount = 0;
    for (const Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        if (p->section >= doc->sections.count) continue;
        DrawingPage* layer = doc->sections.items[p->section].objectLayer;
        if (!layer || layer->count == 0 || layer == doc->objectLayer) continue;
        if (std::find(layers, layers + layerCount, layer) != layers + layerCount) continue;
        if (layerCount < 64) layers[layerCount++] = layer;
    }
    // Each page in its own order; the later pages' objects come first.
    auto collect = [&](DrawingPage* page, bool sectionPage) {
        for (int i = page ? page->count - 1 : -1; i >= 0; --i) {
            DrawObject* object = page->objects[i];
            if (!object || !object->hostItem) continue;
            ObjectList* into = !sectionPage && AnchoredInBody(object) ? w->mainObjects : w->secondaryObjects;
            AppendToObjectList(into, object, 1);
        }
    };
    collect(doc->objectLayer, false);
    for (int i = 0; i < layerCount; ++i) collect(layers[i], true);

    w->mainShapeItems = CreatePtrArray(kPtrArrayUnsorted | kPtrArrayDuplicates, 16, KeepItem, nullptr, nullptr, 0);
    w->secondaryShapeItems = CreatePtrArray(kPtrArrayUnsorted | kPtrArrayDuplicates, 16, KeepItem, nullptr, nullptr, 0);
    Numbering n = {w, 0, nullptr, 0, 0};
    DrawingPage* pages[65];
    std::copy(layers, layers + layerCount, pages);
    pages[layerCount] = doc->objectLayer;
    NumberCollection(&n, w->secondaryObjects, w->secondaryShapeItems, 1, pages, layerCount + 1);
    NumberCollection(&n, w->mainObjects, w->mainShapeItems, 0, pages + layerCount, 1);
    std::sort(n.entries, n.entries + n.count,
              [](const RtfNumberedShape& a, const RtfNumberedShape& b) { return a.object < b.object; });
    w->numberedShapes = n.entries;
    w->numberedShapeCount = n.count;
    // Pictures in the text take the identifiers after the collected ones.
    w->shapeIdCounter = std::max(n.counter, kShapeIdBlock);
}

void FreeRtfDrawingObjects(RtfWriter* w) {
    delete w->mainObjects;
    delete w->secondaryObjects;
    delete w->paragraphObjects;
    if (w->pageObjectAnchors) DestroyPtrArray(w->pageObjectAnchors);
    w->pageObjectAnchors = nullptr;
    if (w->mainShapeItems) DestroyPtrArray(w->mainShapeItems);
    if (w->secondaryShapeItems) DestroyPtrArray(w->secondaryShapeItems);
    std::free(w->numberedShapes);
    w->mainObjects = w->secondaryObjects = w->paragraphObjects = nullptr;
    w->mainShapeItems = w->secondaryShapeItems = nullptr;
    w->numberedShapes = nullptr;
    w->numberedShapeCount = 0;
}

const RtfNumberedShape* FindRtfNumberedShape(const RtfWriter* w, const DrawObject* object) {
    const RtfNumberedShape* begin = w->numberedShapes;
    const RtfNumberedShape* end = begin + w->numberedShapeCount;
    const RtfNumberedShape* at = std::lower_bound(
        begin, end, object, [](const RtfNumberedShape& e, const DrawObject* o) { return e.object < o; });
    return at != end && at->object == object ? at : nullptr;
}

void FreeRtfPageObjectAnchor(PageObjectAnchor* entry) { delete entry; }

void CollectRtfPageObjectAnchors(RtfWriter* w) {
    if (w->pageObjectAnchors) DestroyPtrArray(w->pageObjectAnchors);
    w->pageObjectAnchors = CreatePtrArray(
        kPtrArrayUnsorted | kPtrArrayDuplicates, 1,
        [](void* entry, uintptr_t) { FreeRtfPageObjectAnchor(static_cast<PageObjectAnchor*>(entry)); }, nullptr, nullptr, 0);
    const Story& body = w->document->body;
    if (!w->pageObjectAnchors || !w->mainObjects || w->mode == 2) return;
    // Page 0 always begins with text.
    for (int i = 1; i < body.areaCount; ++i) {
        if (body.areas[i].firstParagraph) continue;
        // The page is made again after the paragraph the text before it
        // ends with.
        Paragraph* para = nullptr;
        for (int k = i - 1; k >= 0 && !para; --k) para = body.areas[k].lastParagraph;
        if (para && !para->next) para = para->prev;
        if (!para) continue;
        auto* entry = new (std::nothrow) PageObjectAnchor{i, para, {}};
        if (!entry) continue;
        for (const ObjectListNode* node = w->mainObjects->head; node; node = node->next) {
            auto* object = static_cast<DrawObject*>(node->object);
            if (FixedOnPage(object) && object->hostItem->placementParagraph == i) AppendToObjectList(&entry->objects, object, 1);
        }
        if (!AddPtrArrayItem(w->pageObjectAnchors, entry, nullptr)) FreeRtfPageObjectAnchor(entry);
    }
}

ObjectList* CollectRtfParagraphObjects(RtfWriter* w, Story* story, const Paragraph* para, int paragraph, int last) {
    if (!story || w->mode == 2) return nullptr;
    Document* doc = w->document;
    const bool body = story == w->bodyStory;
    DrawingPage* page = nullptr;
    if (body) page = doc->objectLayer;
    else if (w->objectStory && story == w->objectStory && w->objectSection >= 0 && w->objectSection < doc->sections.count)
        page = doc->sections.items[w->objectSection].objectLayer;
    if (!page) return nullptr;
    // A body paragraph that begins a page takes the objects fixed on it.
    int pageBegun = -1;
    if (body && para) {
        const int at = PageOfFirstLine(para);
        if (at >= 0 && at < story->areaCount && story->areas[at].firstParagraph == para) pageBegun = at;
    }
    ObjectList* list = nullptr;
    for (int i = 0; i < page->count; ++i) {
        DrawObject* object = page->objects[i];
        if (!object || !(body ? AnchoredInBody(object) : AnchoredInHeaderFooter(w, object))) continue;
        if (body && FixedOnPage(object)) {
            if (object->hostItem->placementParagraph != pageBegun || pageBegun < 0) continue;
        } else {
            const int anchor = std::max(object->hostItem->placementParagraph, 0);
            if (last ? anchor < paragraph : anchor != paragraph) continue;
        }
        if (!list && !(list = new (std::nothrow) ObjectList())) return nullptr;
        AppendToObjectList(list, object, 0);
    }
    return list;
}

ObjectList* CollectHeaderFooterObjects(RtfWriter* w, int section, int slot, int header) {
    Document* doc = w->document;
    if (w->mode == 2 || section < 0 || section >= doc->sections.count) return nullptr;
    DrawingPage* page = doc->sections.items[section].objectLayer;
    ObjectList* list = nullptr;
    for (int i = 0; page && i < page->count; ++i) {
        DrawObject* object = page->objects[i];
        const InlineObject* host = object ? object->hostItem : nullptr;
        if (!host || object->hostIsTextFrame || host->headerKind != slot) continue;
        if (((host->placementFlags & kHostInFooter) != 0) == (header != 0)) continue;
        if (!list && !(list = new (std::nothrow) ObjectList())) return nullptr;
        AppendToObjectList(list, object, 0);
    }
    return list;
}
