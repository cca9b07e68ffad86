/*
 * Picks the undo text for a drag, adjusts a hit's kind before tracking, and fills the record that
 * carries one paint through the objects. The functions keep no state of their own; the caller owns
 * the records.
 */
#include "drawing/host/tracking_records.h"

int TrackingUndoText(int32_t kind) {
    switch (kind) {
    case kTrackOutsidePart:
    case kTrackInside:
    case kTrackSegment:
    case kTrackHostItem:
        return 25074;
    case kTrackResize:
        return 25076;
    case kTrackRotate:
        return 25077;
    case kTrackPivot:
        return 25078;
    case kTrackAdjust:
    case kTrackConnectorEnd:
        return 25081;
    case kTrackVertex:
    case kTrackVertexIn:
    case kTrackVertexOut:
        return 25097;
    case kTrackWrapEdge:
        return 25079;
    case kTrackControl:
    case kTrackControlSecond:
        return 25141;
    default:
        return 0;
    }
}

// Kinds other than kTrackHostItem pass through unchanged, whatever the flag says.
int32_t DecideTrackingKind(int32_t kind, bool textAreaIsObject) {
    return kind == kTrackHostItem && textAreaIsObject ? kTrackInside : kind;
}

void InitPaintRequest(ObjectPaintRequest* request, DeviceContext* dc, const int32_t* clip, int32_t useCache,
                      int32_t layerMask, int32_t editMode, RenderCache* cache) {
    request->dc = dc;
    request->hasClip = clip ? 1 : 0;
    // Without a clip the four numbers are zeroed, so readers must test hasClip before using them.
    for (int i = 0; i < 4; ++i) request->clip[i] = clip ? clip[i] : 0;
    request->useCache = useCache ? 1 : 0;
    request->layerMask = layerMask;
    request->editMode = editMode;
    request->cache = useCache ? cache : nullptr;
}
