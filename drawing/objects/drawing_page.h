// A drawing page: an ordered set of drawing objects with an optional
// background fill. A document holds several (its main page, the page of
// drawings inline in the text, the page of comment frames, a page per
// header/footer layer), all owned by the document's drawing container.
// Besides the record, the operations the text engine, the importers and
// the view call on a page: naming objects uniquely, adding, copying,
// moving and removing them, searches, rendering one object, the background.
//
// Every operation that takes a draw context runs inside a HostContextScope
// with that context and this page.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/ref_counted.h"

class DrawObject;
class DrawUndoAction;
class GroupObject;
struct FillAttributes;
struct DeviceContext;
struct Document;
struct DrawContext;
struct DrawingContainer;
struct Hyperlink;
struct InlineObject;
struct ObjectRenderRecord;
struct OleObjectSite;

// What naming several objects in a row remembers: the base text and the
// next number to try.
struct ObjectNamingState {
    int32_t baseText;
    int32_t counter;
};

// Undo texts of the actions that add or remove objects.
constexpr int kUndoRemoveObjects = 25090;
constexpr int kUndoAddObjects = 25092;
constexpr int kUndoCommentFrame = 25106;

// The page holds one reference on each object. Its object array keeps the
// bottom-most object first and the topmost last (walks see the topmost
// first). Pages are shared (sections copied from one another keep one
// page), so they are counted themselves.
struct DrawingPage : RefCounted {
    explicit DrawingPage(DrawingContainer* owner = nullptr);
    ~DrawingPage() override;

    DrawingContainer* owner;  // not counted
    DrawObject** objects = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // The background fill record (present 0: none), kept as the record's
    // bytes so that this header does not need the attribute records.
    alignas(4) uint8_t backgroundRecord[140];
    FillAttributes& Background();
    const FillAttributes& Background() const;
    int32_t reserved = 0;
    int32_t formControlsLocked = 0;  // non-zero: ApplyToFormControls refuses
    // Where the names of the comment frames go on: they are never shown by
    // name, so the page's own counter names them, not a walk of the whole
    // document for each.
    ObjectNamingState commentNaming = {0, 0};

    // Objects in and out. Added objects go on top; the returned objects
    // are the page's (no reference for the caller).
    DrawObject* AddObjectCopy(DrawContext* context, const DrawObject* source);
    DrawObject* AddCopyWithUndo(DrawContext* context, const DrawObject* source, int withUndo);
    DrawObject* AddCloneOf(DrawContext* context, const DrawObject* source);
    void RemoveObject(DrawContext* context, DrawObject* object);
    // Removes the page's object, or releases the caller's reference on one
    // the page does not hold.
    void DiscardObject(DrawContext* context, DrawObject* object);
    void MoveObjectTo(DrawContext* context, DrawObject* object, DrawingPage* target);
    void MoveObjectTo(DrawContext* context, DrawObject* object, GroupObject* target);
    // 1 when old was on the page.
    int ReplaceObject(DrawContext* context, DrawObject* old, DrawObject* replacement);
    // This page's objects become clones of the source's, in its order,
    // named uniquely; the background is copied. 0 when a clone failed.
    int CopyFrom(DrawContext* context, const DrawingPage& source);
    // A new comment frame on top: a light yellow text box with a shadow,
    // carrying the anchor record given; its host item (the text frame the
    // host makes for it), or null.
    InlineObject* AddCommentFrame(DrawContext* context, const void* itemData, int withUndo);
    void RemoveCommentFrame(DrawContext* context, InlineObject* item, int withUndo);
    // The host items of the comment frames ended by a null entry; the caller
    // frees the array (FreeMem). Null without memory.
    InlineObject** ListCommentItems() const;

    // Searches and walks (group members included).
    DrawObject* FindObjectByName(const wchar_t* name, int reversed) const;
    DrawObject* FindObjectByHostItem(const InlineObject* item, int wantTop) const;
    // The head of the list (the topmost object), null on an empty page.
    DrawObject* GetFirstObject() const { return count > 0 ? objects[count - 1] : nullptr; }
    using HostItemCallback = int (*)(InlineObject* item, void* user, const ObjectRenderRecord* record);
    int ForEachHostItem(HostItemCallback callback, void* user, const DrawObject* only, int withRenderInfo) const;
    using HyperlinkCallback = int (*)(Hyperlink* link, void* user);
    int ForEachHyperlink(HyperlinkCallback callback, void* user) const;
    // The linked objects of the OLE frames (an embedded object is passed
    // over); the count.
    using OleObjectCallback = int (*)(OleObjectSite* site, void* user);
    int ForEachOleObject(OleObjectCallback callback, void* user) const;
    // The colour that stands for what lies behind the host item's text: the
    // fill of its shape, else the page's background, else white.
    COLORREF GetColorBehindItem(const InlineObject* item) const;

    // Host synchronisation and geometry.
    void SyncHostItems(DrawContext* context, int placement, int properties, const DrawObject* only);
    // Every object of the page (all), or the count objects given, moved by
    // the offset when one is given and placed again with its host item.
    void OffsetObjects(DrawContext* context, int all, DrawObject* const* objects, int count, const POINT* offset);
    void UpdateGeometry(DrawContext* context);
    void ShrinkObjectToPage(DrawContext* context, DrawObject* object, int keepProportions);
    // Draws the object at the context's origin in the size given (exports
    // of objects as pictures); 0.
    int PlaceObjectInRect(DrawContext* context, DrawObject* object, SIZE size, DeviceContext* dc, int viewFlag);
    // 1 when there is a background and it was painted into the rectangle.
    int DrawBackground(DrawContext* context, DeviceContext* dc, int noPixelSize, const RECT& rect);

    // The clipboard through a selection of this page for the host's window:
    // one pasted object (the first of those the clipboard holds; null when
    // nothing was pasted), or the object copied alone (1 when copied).
    DrawObject* PasteObject(DrawContext* context, int format);
    int CopyObjectToClipboard(DrawContext* context, DrawObject* object);
    // Refreshes the item lists of every form control (groups' members too)
    // from their linked sources: an undo action holding a record of each
    // control that changed; null when the page refuses or holds no control.
    using ControlSourceCallback = int (*)(void* sourceData, int32_t size, void* argument);
    DrawUndoAction* ApplyToFormControls(DrawContext* context, ControlSourceCallback callback, void* argument);

    // Names.
    int MakeUniqueObjectName(DrawObject* object, ObjectNamingState* state);
    // A name of the object's kind not yet taken on this page, counting on
    // from the state.
    int MakePageUniqueObjectName(DrawObject* object, ObjectNamingState* state);
    // The number of objects renamed.
    int MakeNamesUnique(int validate);

    // A new undo action for this page (one reference for the caller); for
    // the actions that add or remove objects it records the page's objects.
    DrawUndoAction* MakeUndoAction(int textId, int unused);
};

// A page with one reference; null without memory.
DrawingPage* NewDrawingPage(DrawingContainer* owner = nullptr);
// Drops the caller's reference; the last one frees the page.
void DeleteDrawingPage(DrawingPage* page);
// Puts the object on top, taking a reference; 1 or 0.
int AddDrawingObject(DrawingPage* page, DrawObject* object);
// Puts a clone of the object on top; the clone, or null.
DrawObject* AddCloneOf(DrawingPage* page, const DrawObject* object);
// Removes the object from the page, releasing the page's reference.
void DeleteDrawingObject(DrawingPage* page, DrawObject* object);
// The top-level object whose own host item is given, or null.
DrawObject* FindObjectByHostItem(const DrawingPage* page, const InlineObject* host);
using HostItemVisitor = int (*)(DrawObject* object, InlineObject* host, void* user);
// Calls the visitor for every object of the page that has a host item
// (groups' members included) until it answers 0; the number of calls.
int ForEachHostItem(DrawingPage* page, HostItemVisitor visitor, void* user);
// The same over one drawing object and the members of a group.
int ForEachHostItemOf(DrawObject* object, HostItemVisitor visitor, void* user);

// The document's inline drawing page, made on first use; null without memory.
DrawingPage* GetInlineDrawingPage(Document* doc);
// Frees the drawing pages and the drawing container that the document holds.
void DeleteDocumentDrawing(Document* doc);
