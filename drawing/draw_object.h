// The drawing-object base and the drawing page as far as the text engine
// uses them: reference-counted objects with a kind, a name and a host item,
// cloned onto another page, visited with the members of groups.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/ref_counted.h"
#include "drawing/host/drawing_host.h"

struct Document;
struct InlineObject;
struct DrawContext;
struct DrawingPage;

constexpr int kDrawObjectNameUnits = 101;
constexpr int kDrawGroupKind = 1;
// Text rectangle fractions are in 1/65536 of the bounds.
constexpr int32_t kRenderFractionOne = 0x10000;

// How a shape's text is placed inside its bounds.
struct DrawRenderInfo {
    int32_t textRect[4];  // left, top, right, bottom, as fractions of the bounds
    int16_t insets[4];    // left, top, right, bottom
    int32_t quarterTurns;
    int32_t verticalAlignment;
    int32_t flags;
};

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

    // The bounding rectangle: the host item's, else (no host, or a host
    // that is the shape's own text frame) the object's own.
    virtual void GetBounds(RECT* out) const;
    // Takes the geometry again from the host item (groups: from their
    // members); a shape whose host is its text frame keeps its own.
    virtual void ComputeGroupGeometry();
    // The whole bounds hold the text: no insets, no turn.
    virtual void GetRenderInfo(DrawRenderInfo* out) const;

    InlineObject* hostItem = nullptr;
    RECT bounds = {0, 0, 0, 0};
    // Shown even while drawings are hidden.
    bool alwaysShown = false;
    // The host item is the text frame inside the shape, placed from the
    // shape's bounds: those are the object's own, never the frame's, or
    // each layout would shrink the shape to its text rectangle again.
    bool hostIsTextFrame = false;

protected:
    void CopyCommonFrom(const DrawObject& other);

private:
    int kind_;
    int refCount_ = 1;
    wchar_t name_[kDrawObjectNameUnits] = {};
};

// A group: visits itself, then each member; its bounds are its members'.
class DrawGroup : public DrawObject {
public:
    DrawGroup();
    ~DrawGroup() override;
    DrawObject* Clone() const override;
    int Visit(Visitor visitor, void* user) override;
    void ComputeGroupGeometry() override;
    void GetBounds(RECT* out) const override;
    // Takes a reference on the member; 1, or 0 without memory.
    int AddMember(DrawObject* member);
    int MemberCount() const { return count_; }
    DrawObject* Member(int i) const { return members_[i]; }

private:
    DrawObject** members_ = nullptr;
    int count_ = 0;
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
