#include "drawing/draw_object.h"

#include <cwchar>
#include <new>

#include "base/memory.h"
#include "docmodel/document.h"

DrawObject::DrawObject(int kind) : kind_(kind) {}
DrawObject::~DrawObject() = default;

int DrawObject::AddRef() { return ++refCount_; }

void DrawObject::Release() {
    if (--refCount_ == 0) delete this;
}

void DrawObject::CopyCommonFrom(const DrawObject& other) {
    wmemcpy(name_, other.name_, kDrawObjectNameUnits);
    hostItem = other.hostItem;
}

DrawObject* DrawObject::Clone() const {
    auto* copy = new (std::nothrow) DrawObject(kind_);
    if (copy) copy->CopyCommonFrom(*this);
    return copy;
}

int DrawObject::Visit(Visitor visitor, void* user) { return visitor(this, user); }

void DrawObject::CopyName(wchar_t* output, int capacity) const {
    if (capacity <= 0) return;
    int n = 0;
    while (n < capacity - 1 && name_[n]) {
        output[n] = name_[n];
        ++n;
    }
    output[n] = 0;
}

void DrawObject::SetName(const wchar_t* name) {
    int n = 0;
    while (name && n < kDrawObjectNameUnits - 1 && name[n]) {
        name_[n] = name[n];
        ++n;
    }
    wmemset(name_ + n, 0, size_t(kDrawObjectNameUnits - n));
}

DrawingPage::~DrawingPage() {
    for (int i = 0; i < count; ++i) objects[i]->Release();
    FreeMem(objects);
}

DrawingPage* NewDrawingPage() {
    auto* page = new (std::nothrow) DrawingPage();
    if (page) page->AddRef();
    return page;
}

void DeleteDrawingPage(DrawingPage* page) {
    if (page) page->Release(1);
}

int AddDrawingObject(DrawingPage* page, DrawObject* object) {
    if (page->count == page->capacity) {
        const int capacity = page->capacity + 8;
        auto* grown = static_cast<DrawObject**>(ReallocMem(page->objects, uint32_t(capacity) * sizeof(DrawObject*)));
        if (!grown) return 0;
        page->objects = grown;
        page->capacity = capacity;
    }
    object->AddRef();
    page->objects[page->count++] = object;
    return 1;
}

DrawObject* AddCloneOf(DrawingPage* page, const DrawObject* object) {
    DrawObject* clone = object->Clone();
    if (!clone) return nullptr;
    const int added = AddDrawingObject(page, clone);
    clone->Release();  // the page's reference, if any, keeps it
    return added ? clone : nullptr;
}

void DeleteDrawingObject(DrawingPage* page, DrawObject* object) {
    for (int i = 0; i < page->count; ++i) {
        if (page->objects[i] != object) continue;
        for (int j = i + 1; j < page->count; ++j) page->objects[j - 1] = page->objects[j];
        --page->count;
        object->Release();
        return;
    }
}

DrawObject* FindObjectByHostItem(const DrawingPage* page, const InlineObject* host) {
    if (!page) return nullptr;
    for (int i = 0; i < page->count; ++i)
        if (page->objects[i]->hostItem == host) return page->objects[i];
    return nullptr;
}

namespace {
struct HostVisit {
    HostItemVisitor visitor;
    void* user;
    int calls;
};

int VisitHost(DrawObject* object, void* user) {
    auto* v = static_cast<HostVisit*>(user);
    if (!object->hostItem) return 1;
    ++v->calls;
    return v->visitor(object, object->hostItem, v->user);
}
}  // namespace

int ForEachHostItem(DrawingPage* page, HostItemVisitor visitor, void* user) {
    HostVisit v{visitor, user, 0};
    if (!page) return 0;
    for (int i = 0; i < page->count; ++i)
        if (!page->objects[i]->Visit(VisitHost, &v)) break;
    return v.calls;
}

int ForEachHostItemOf(DrawObject* object, HostItemVisitor visitor, void* user) {
    HostVisit v{visitor, user, 0};
    if (object) object->Visit(VisitHost, &v);
    return v.calls;
}

DrawingPage* GetInlineDrawingPage(Document* doc) {
    if (!doc->inlineDrawingPage) doc->inlineDrawingPage = NewDrawingPage();
    return doc->inlineDrawingPage;
}

void DeleteDocumentDrawing(Document* doc) {
    DeleteDrawingPage(doc->inlineDrawingPage);
    DeleteDrawingPage(doc->objectLayer);
    DeleteDrawingPage(doc->commentLayer);
    doc->inlineDrawingPage = doc->objectLayer = doc->commentLayer = nullptr;
}
