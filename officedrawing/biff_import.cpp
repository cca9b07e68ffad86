/*
 * Feeds a drawing that arrives in pieces to ReadEscherChunk, one piece per ParseBiffStream call,
 * with pendingTop carrying the open containers from call to call. A piece that opens a new drawing
 * container after a shape goes to a nested context instead, and so do the pieces after it until
 * that context has nothing open. TakeNestedDrawing then regroups the result around the shape.
 * FinishPage must come after the last piece, since it completes what is still open.
 */
#include "officedrawing/biff_import.h"

#include <new>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/group_object.h"

BiffImportContext::~BiffImportContext() {
    delete pendingTop;
    delete nested;
}

void BiffImportContext::FinishPage(DrawingPage* page) {
    if (pendingTop) {
        pendingTop->FinishAll();
        delete pendingTop;
        pendingTop = nullptr;
    }
    DrawingImportContext::FinishPage(page);
}

// The nested drawing's objects and the shape they were embedded in become
// one group where the shape stood; the shape spans the group, the
// embedded objects take their client anchors, which count 4000 units
// across the shape.
void BiffImportContext::TakeNestedDrawing() {
    GroupObject* inner = nested->rootGroup;
    if (!inner || !inner->MemberCount() || !lastObject) return;
    LogDrawingMessage("Objects collected: %d", inner->MemberCount());
    // The address of the group pointer is needed, not the group, because the open group is
    // replaced by a rebuilt one and its holder must see the new pointer.
    GroupObject** slot = pendingTop ? pendingTop->CurrentGroupSlot() : nullptr;
    if (!slot || !*slot) slot = rootGroup ? &rootGroup : nullptr;
    if (!slot) return;
    GroupObject* embedded = new (std::nothrow) GroupObject;
    GroupObject* rebuilt = embedded ? new (std::nothrow) GroupObject : nullptr;
    if (!rebuilt) {
        if (embedded) embedded->Release();
        return;
    }
    // Copied before the shape's anchor is overwritten, so the group gets the fields the shape had
    // in its parent.
    embedded->CopyFrom(*lastObject);
    lastObject->groupAnchor = {0, 0, 1, 1};
    embedded->AddMember(lastObject);
    for (int i = 0; i < inner->MemberCount(); ++i) {
        DrawObject* child = inner->Member(i);
        int32_t r[4] = {0, 0, 0, 0};
        HostQueryChildAnchor(r, child->hostItemData);
        // An anchor of 1000, 0, 3000, 4000 becomes 0.25, 0, 0.75, 1 of the group.
        child->groupAnchor = {r[0] / 4000.0, r[1] / 4000.0, r[2] / 4000.0, r[3] / 4000.0};
        embedded->AddMember(child);
    }
    // The open group again, with the shape replaced by the new group.
    GroupObject* old = *slot;
    rebuilt->DrawObject::CopyFrom(*old);  // its fields; the children follow below
    for (int i = 0; i < old->MemberCount(); ++i)
        rebuilt->AddMember(old->Member(i) == lastObject ? embedded : old->Member(i));
    embedded->Release();
    old->Release();
    *slot = rebuilt;
    // A further drawing embedded after this one wraps the whole new group.
    lastObject = embedded;
}

int BiffImportContext::ParseBiffStream(DrawingContainer* hostContainer, MemoryReader* source, int32_t length,
                                       ShapeClientRecord* common, const BiffControlData* control, HostItem* textItem,
                                       int32_t value, ObjectRenderRecord* render) {
    if (length < 0) length = 0;
    if (length > source->Remaining()) length = source->Remaining();
    const int32_t start = source->GetPosition();
    MemoryReader stream(source->CurrentAddress(), length);
    // The source moves past the piece before any parsing, so its position afterwards does not
    // depend on how much is understood or on a failure.
    source->Seek(start + length);

    // Only the type field of the 8-byte record header is looked at. A fresh context must start
    // without a lastObject, or the same bytes would open another level again.
    if (!nested && lastObject && stream.Remaining() >= 8 && LoadU16(stream.CurrentAddress() + 2) == 0xF002) {
        nested = new (std::nothrow) BiffImportContext;
        if (nested) {
            // Shapes of the nested drawing refer to pictures by the same numbers.
            nested->blips.CopyFrom(blips);
            LogDrawingMessage("Recursive import started");
        }
    }
    if (nested) {
        LogDrawingMessage("Passed to recursive import:");
        const int result =
            nested->ParseBiffStream(hostContainer, &stream, length, common, control, textItem, value, render);
        if (nested->pendingTop) return result;
        LogDrawingMessage("Recursive import finished");
        TakeNestedDrawing();
        delete nested;
        nested = nullptr;
        return result;
    }
    host = hostContainer;
    commonObjectData = common;
    controlData = control;
    pendingTextItem = textItem;
    controlValue = value;
    presetRender = render;
    LogDrawingMessage(pendingTop ? "ParseBiffStream - continue: %d bytes" : "ParseBiffStream: %d bytes", length);
    if (!ReadEscherChunk(&stream, length, this, &pendingTop)) {
        LogDrawingMessage("Fatal error occured.");
        return 0;
    }
    if (commonObjectData) LogDrawingMessage("Warning: Common object data not assigned!");
    if (pendingTextItem) LogDrawingMessage("Warning: Object host data not assigned!");
    LogDrawingMessage("RESULT: Escher import %s", pendingTop ? " not completed" : "completed");
    return 1;
}
