// The three records that travel through every object operation that
// paints, hit-tests or follows the mouse: the mouse state of a drawing
// selection, what lies under the pointer, and one paint of a page's
// objects.
#pragma once
#include <cstdint>

class DrawObject;
class RenderCache;
struct DeviceContext;
struct Hyperlink;
struct InlineObject;
struct LineVertex;

// Edit modes of a drawing selection.
enum DrawEditMode : int32_t {
    kEditNormal = 0,
    kEditRotate = 1,  // corner handles rotate; no rotation handle, pivot or wrap frame
    kEditSingle = 2,  // no handles, no multiple selection
    kEditCreating = 3,
};

// Mouse message flags as stored (the message's own bits).
constexpr int32_t kDragShift = 4;
constexpr int32_t kDragCtrl = 8;
constexpr int32_t kDragGridInvert = 0x4000;

struct DragState {
    int32_t active;  // 1 while the left button is down
    int32_t startX, startY;
    int32_t x, y;
    int32_t shift;       // 4 or 0
    int32_t ctrl;        // 8 or 0
    int32_t gridInvert;  // 0x4000 or 0, passed on to point snapping
    int32_t mode;        // DrawEditMode
    DrawObject* hoverObject;  // not counted
};

// Takes the modifier bits of a mouse message into the state.
inline void SetDragModifiers(DragState* state, uint32_t flags) {
    state->shift = (flags & kDragShift) ? kDragShift : 0;
    state->ctrl = (flags & kDragCtrl) ? kDragCtrl : 0;
    state->gridInvert = (flags & kDragGridInvert) ? kDragGridInvert : 0;
}

// Tracking kinds.
enum TrackingKind : int32_t {
    kTrackNothing = 0,
    kTrackOutsidePart = 1,
    kTrackInside = 2,
    kTrackResize = 3,
    kTrackRotate = 4,
    kTrackPivot = 5,
    kTrackAdjust = 6,
    kTrackVertex = 7,
    kTrackVertexIn = 8,
    kTrackVertexOut = 9,
    kTrackSegment = 10,
    kTrackConnectorEnd = 11,
    kTrackHostItem = 12,
    kTrackWrapEdge = 18,
    kTrackControl = 19,
    kTrackControlSecond = 20,
};

struct ObjectHit {
    int32_t kind;  // TrackingKind
    DrawObject* object;
    // Kind 6: 0 and up an adjust value, -1 or -2 the shadow offset, -3 the
    // 3-D depth; kind 11: 0 start, 1 end.
    int32_t handle;
    // Kinds 3, 4 and 18: column = index mod 3, row = index div 3.
    int32_t gridIndex;
    LineVertex* vertex;
    InlineObject* hostItem;
    Hyperlink* hyperlink;
};

// The text id under which a drag of the kind is recorded; 0 for none (a
// rubber band) and for kinds that have none.
int TrackingUndoText(int32_t kind);
// The kind a hit is tracked as: a hit on the text area becomes a hit on
// the object when the text area counts as the object.
int32_t DecideTrackingKind(int32_t kind, bool textAreaIsObject);

// Bits of the paint request's layer mask.
constexpr int32_t kPaintInFront = 1;  // objects for which host code 18 answers 0
constexpr int32_t kPaintBehind = 2;   // those for which it answers 1

struct ObjectPaintRequest {
    DeviceContext* dc;
    int32_t hasClip;
    int32_t clip[4];  // left, top, right, bottom in document units
    int32_t useCache;  // 1 painting a view; 0 printing and other output
    int32_t layerMask;
    int32_t editMode;
    RenderCache* cache;  // the selection's render cache when useCache, else null
};

// Fills a request; the cache is kept only when the cache is used.
void InitPaintRequest(ObjectPaintRequest* request, DeviceContext* dc, const int32_t* clip, int32_t useCache,
                      int32_t layerMask, int32_t editMode, RenderCache* cache);

