// The drawing-object base and the drawing page as far as the text engine
// uses them: reference-counted objects with a kind, a name and a host item,
// cloned onto another page, visited with the members of groups.
#pragma once
#include <cstdint>

#include "base/ref_counted.h"

struct Document;
struct InlineObject;

constexpr int kDrawObjectNameUnits = 101;

class DrawObject {
public:
    explicit DrawObject(int kind);
    virtual ~DrawObject();
    DrawObject(const DrawObject&) = delete;
    DrawObject& operator=(const DrawObject&) = delete;

    int AddRef();
    // Drops one reference; the last one deletes the object.
    void Release();
    int RefCount() const { return refCount_; }

    int Kind() const { return kind_; }
    // A copy of the object with its own reference count of 1; null
    // without memory.
    virtual DrawObject* Clone() const;
    using Visitor = int (*)(DrawObject* object, void* user);
    // Calls the visitor with the object (groups: with each member too);
    // a 0 answer stops the visit and is returned.
    virtual int Visit(Visitor visitor, void* user);

    // Copies the name, at most capacity - 1 characters, terminated.
    void CopyName(wchar_t* output, int capacity) const;
    void SetName(const wchar_t* name);

    InlineObject* hostItem = nullptr;

protected:
    void CopyCommonFrom(const DrawObject& other);

private:
    int kind_;
    int refCount_ = 1;
    wchar_t name_[kDrawObjectNameUnits] = {};
};

// A page of drawing objects; it holds one reference on each. Pages are
// shared (sections copied from one another keep one page), so they are
// counted themselves.
struct DrawingPage : RefCounted {
    ~DrawingPage() override;
    DrawObject** objects = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// A page with one reference; null without memory.
DrawingPage* NewDrawingPage();
// Drops the caller's reference; the last one frees the page.
void DeleteDrawingPage(DrawingPage* page);
// Appends the object, taking a reference; 1 or 0.
int AddDrawingObject(DrawingPage* page, DrawObject* object);
// Appends a clone of the object; the clone, or null.
DrawObject* AddCloneOf(DrawingPage* page, const DrawObject* object);
// Removes the object from the page, releasing the page's reference.
void DeleteDrawingObject(DrawingPage* page, DrawObject* object);
DrawObject* FindObjectByHostItem(const DrawingPage* page, const InlineObject* host);
using HostItemVisitor = int (*)(DrawObject* object, InlineObject* host, void* user);
// Calls the visitor for every object of the page that has a host item
// (groups' members included) until it answers 0; the number of calls.
int ForEachHostItem(DrawingPage* page, HostItemVisitor visitor, void* user);
// The same over one drawing object and the members of a group.
int ForEachHostItemOf(DrawObject* object, HostItemVisitor visitor, void* user);

// The document's inline drawing page, made on first use; null without memory.
DrawingPage* GetInlineDrawingPage(Document* doc);
// Frees the drawing pages that the document holds.
void DeleteDocumentDrawing(Document* doc);
