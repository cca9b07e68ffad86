// Walks over lists of drawing objects: the visitor walk that descends into
// groups, painting and hit-testing in stacking order, the collective edits
// of a selection (drag, move, rotate, flip, align, distribute), a new
// group's frame and anchors, keeping host items in step, searches; and the
// integer rectangle helpers of the module.
//
// The head of a list is the topmost object. Every walk iterates a snapshot
// of the list, so that callbacks may add objects to it or take them out.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/ref_counted.h"

class DrawObject;
struct DeviceContext;
struct DragState;
struct DrawingPage;
struct GroupAnchor;
struct ObjectHit;
struct ObjectPaintRequest;

struct VisitorRecord;
// Answers 0 to stop the walk.
using VisitCallback = int (*)(VisitorRecord* record);

struct VisitorRecord {
    DrawObject* visited;   // set by each object's Visit before the callback runs
    int32_t depth;         // 0 at the top level, one more inside each group
    DrawObject* topLevel;  // the list element being walked (the outermost group of a child)
    // Null at the top level; for a child the place of its area inside the
    // top-level object, as fractions of that object's frame.
    const GroupAnchor* box;
    intptr_t values[3];  // the caller's
    int32_t result;      // counted by Visit without callback and by the hit callbacks
};

// The objects of a list (or of a page, whose topmost object is its last
// entry) as one walk sees them, topmost first unless reversed. The snapshot
// holds no references.
void TakeObjectSnapshot(ObjectListSnapshot* snapshot, const ObjectList* list, int reversed);
void TakeObjectSnapshot(ObjectListSnapshot* snapshot, const DrawingPage* page, int reversed);

// Every object, each group before its children; the record's result.
int VisitObjects(const ObjectList* list, VisitCallback callback, int reversed, intptr_t a = 0, intptr_t b = 0,
                 intptr_t c = 0);
int VisitObjects(const DrawingPage* page, VisitCallback callback, int reversed, intptr_t a = 0, intptr_t b = 0,
                 intptr_t c = 0);

void InvalidateAllObjects(const ObjectList* list);
// Every object takes its rectangle from the host again.
void UpdateAllGeometry(const ObjectList* list);
void UpdateAllGeometry(const DrawingPage* page);
// Bottom first, the objects of the request's layers (and clip).
void DrawObjects(const ObjectList* list, const ObjectPaintRequest& request, int skipCommentFrames);
void DrawObjects(const DrawingPage* page, const ObjectPaintRequest& request, int skipCommentFrames);
// The page's objects of both layers into dc, for the painting of pages
// (the host answers which objects belong to the page pass), limited to the
// clip (document units) when one is given; forView 1 as for a view, 0 as
// for output.
void DrawPageLayers(const DrawingPage* page, DeviceContext* dc, const RECT* clip, int forView);
void DrawOutlines(const ObjectList* list, DeviceContext* dc, const ObjectHit* hit, const DragState& drag);
void DrawSelectionFrames(const ObjectList* list, const ObjectPaintRequest& request, int skipCommentFrames);
// Topmost first until an object sets a kind; layer mask bit 1 the objects in
// front of the text, bit 2 those behind it.
void HitTestObjects(const ObjectList* list, const DragState& drag, ObjectHit* hit, int skipCommentFrames,
                    int32_t layerMask);
void HitTestObjects(const DrawingPage* page, const DragState& drag, ObjectHit* hit, int skipCommentFrames,
                    int32_t layerMask);
void HitTestSelectionHandles(const ObjectList* list, const DragState& drag, ObjectHit* hit, int skipCommentFrames);
// The union of the objects' bounds; 0 (and an empty rectangle) for an empty list.
int GetUnionBounds(const ObjectList* list, RECT* out);
// The shift that snaps the rectangle's corners onto the host's grid.
void SnapRectOffset(const RECT& rect, POINT* offset, int invertSnap);
int ApplyTrackingDrag(const ObjectList* list, const ObjectHit& hit, DragState* drag);
void RotateObjects(const ObjectList* list, double angle);
void MoveObjects(const ObjectList* list, double dx, double dy);
void FlipObjects(const ObjectList* list, int horizontal, int vertical);
int AreAllOrdinaryShapes(const ObjectList* list);
int CanMoveObjects(const ObjectList* list);
int AnyObjectFlagged(const ObjectList* list);
// side < 0 left (top), 0 centre, > 0 right (bottom).
void AlignObjects(const ObjectList* list, int horizontal, int side);
void DistributeObjects(const ObjectList* list, int horizontal);
// The visible objects lying wholly inside the rectangle (all without one),
// each added at the head of `out`; the count.
int SelectObjectsInRect(const ObjectList* list, const RECT* rect, int skipCommentFrames, ObjectList* out);
// The frame of a group made of the objects, and each object's anchor in it.
void GroupBoundsAndAnchors(const ObjectList* list, RECT* out);
// Sends every host item (only those of `only` when given) its placement or
// its properties, between the host's batch codes.
void SyncHostItems(const ObjectList* list, int placement, int properties, const DrawObject* only);
void SyncHostItems(const DrawingPage* page, int placement, int properties, const DrawObject* only);
// 1 when the object is in the list or inside one of its groups.
int ContainsObject(const ObjectList* list, const DrawObject* object);
int ContainsObject(const DrawingPage* page, const DrawObject* object);
// Top level only, topmost first.
DrawObject* FindObjectById(const ObjectList* list, int32_t id);
// The last object of the list that `other` contains (the first with firstOnly).
DrawObject* FindLastSelectedIn(const ObjectList* list, const ObjectList* other, int firstOnly);
// The same as AppendToObjectList for the record lists of undo actions.
int32_t AppendToList(ObjectList* list, RefCounted* object, int atHead);
// Releases each object of the array, then frees the array.
void ReleaseObjectArray(RefCounted** objects, int32_t count);

void NormalizeRect(RECT* rect);
// Grows rect to take in other (no special case for empty rectangles).
void UnionRect(RECT* rect, const RECT& other);
// 1 unless the rectangles lie more than dx (dy) apart; touching ones overlap.
int RectsOverlapWithin(const RECT& a, const RECT& b, int32_t dx, int32_t dy);
// The largest rectangle of the aspect {w, h} centred inside rect.
void FitAspectInRect(const RECT& rect, SIZE aspect, RECT* out);

// Rectangles to repaint: mode 0 unites each into the last, 1..9 merges a
// rectangle into the first one whose union wastes little enough, 10 and
// more appends.
class DirtyRectList {
public:
    explicit DirtyRectList(uint8_t mergeMode);
    ~DirtyRectList();
    DirtyRectList(const DirtyRectList&) = delete;
    DirtyRectList& operator=(const DirtyRectList&) = delete;
    // The count afterwards.
    int32_t Add(const RECT& rect);
    const RECT* Get(int32_t i) const;
    int32_t Count() const { return count_; }

private:
    int32_t Append(const RECT& rect);
    uint8_t mergeMode_;
    RECT* rects_;
    int32_t count_;
    int32_t capacity_;
};
