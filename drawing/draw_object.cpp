#include "drawing/draw_object.h"

#include <cwchar>
#include <new>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"

DrawObject::DrawObject(int kind) : kind_(kind) {}
DrawObject::~DrawObject() = default;

int DrawObject::AddRef() { return ++refCount_; }

void DrawObject::Release() {
    if (--refCount_ == 0) delete this;
}

void DrawObject::CopyCommonFrom(const DrawObject& other) {
    wmemcpy(name_, other.name_, kDrawObjectNameUnits);
    hostItem = other.hostItem;
    bounds = other.bounds;
    alwaysShown = other.alwaysShown;
    hostIsTextFrame = other.hostIsTextFrame;
}

DrawObject* DrawObject::Clone() const {
    auto* copy = new (std::nothrow) DrawObject(kind_);
    if (copy) copy->CopyCommonFrom(*this);
    return copy;
}

int DrawObject::Visit(Visitor visitor, void* user) { return visitor(this, user); }

void DrawObject::GetBounds(RECT* out) const {
    if (hostItem && !hostIsTextFrame)
        *out = {LONG(hostItem->x), LONG(hostItem->y), LONG(hostItem->x + hostItem->width),
                LONG(hostItem->y + hostItem->height)};
    else
        *out = bounds;
}

void DrawObject::ComputeGroupGeometry() {
    if (hostItem && !hostIsTextFrame) GetBounds(&bounds);
}

void DrawObject::GetRenderInfo(DrawRenderInfo* out) const {
    *out = DrawRenderInfo{};
    out->textRect[2] = out->textRect[3] = kRenderFractionOne;
}

DrawGroup::DrawGroup() : DrawObject(kDrawGroupKind) {}

DrawGroup::~DrawGroup() {
    for (int i = 0; i < count_; ++i) members_[i]->Release();
    FreeMem(members_);
}

int DrawGroup::AddMember(DrawObject* member) {
    auto* grown = static_cast<DrawObject**>(ReallocMem(members_, uint32_t(count_ + 1) * sizeof(DrawObject*)));
    if (!grown) return 0;
    members_ = grown;
    members_[count_++] = member;
    member->AddRef();
    return 1;
}

DrawObject* DrawGroup::Clone() const {
    auto* copy = new (std::nothrow) DrawGroup();
    if (!copy) return nullptr;
    copy->CopyCommonFrom(*this);
    copy->bounds = bounds;
    copy->alwaysShown = alwaysShown;
    for (int i = 0; i < count_; ++i) {
        DrawObject* member = members_[i]->Clone();
        const int added = member ? copy->AddMember(member) : 0;
        if (member) member->Release();
        if (!added) {
            copy->Release();
            return nullptr;
        }
    }
    return copy;
}

int DrawGroup::Visit(Visitor visitor, void* user) {
    const int answer = visitor(this, user);
    if (!answer) return 0;
    for (int i = 0; i < count_; ++i) {
        const int r = members_[i]->Visit(visitor, user);
        if (!r) return 0;
    }
    return answer;
}

void DrawGroup::ComputeGroupGeometry() {
    bool any = false;
    RECT all = {0, 0, 0, 0};
    for (int i = 0; i < count_; ++i) {
        members_[i]->ComputeGroupGeometry();
        RECT r;
        members_[i]->GetBounds(&r);
        if (!any) {
            all = r;
            any = true;
            continue;
        }
        if (r.left < all.left) all.left = r.left;
        if (r.top < all.top) all.top = r.top;
        if (r.right > all.right) all.right = r.right;
        if (r.bottom > all.bottom) all.bottom = r.bottom;
    }
    bounds = all;
}

void DrawGroup::GetBounds(RECT* out) const { *out = bounds; }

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
