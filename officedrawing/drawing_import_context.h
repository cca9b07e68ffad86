// The state of one read of an Office Drawing stream and the handlers of its
// containers. A handler stays pending while its container's bytes have not
// all been read; the walk over a chain of pending handlers is in
// EscherContainer::ReadChildren.
#pragma once
#include <cstdint>

#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/shape_properties.h"
#include "officedrawing/shape_values.h"

class MemoryReader;

// One record header as read: the first word (version and instance low,
// type high), the body length and the stream position after the body.
struct EscherRecordReader {
    uint32_t firstWord = 0;
    uint32_t length = 0;
    int64_t end = 0;
    bool valid = false;

    // Reads the 8 bytes; invalid and cleared when they cannot be read.
    int Begin(MemoryReader* stream);
    uint16_t GetRecordType() const { return uint16_t(firstWord >> 16); }
    uint16_t GetRecordInstance() const { return uint16_t((firstWord >> 4) & 0xFFF); }
    uint32_t GetRecordLength() const { return length; }
};

struct DrawingImportContext {
    DrawingImportContext();
    virtual ~DrawingImportContext();
    DrawingImportContext(const DrawingImportContext&) = delete;
    DrawingImportContext& operator=(const DrawingImportContext&) = delete;

    // Before a drawing: no root group left over, no last object.
    void StartPage();
    // After a drawing: the root group's children onto the page, the
    // background's fill to the page, the shape-id map emptied.
    void FinishPage(DrawingPage* page);
    // The shape-id map holds a reference on each object it names, so that
    // an abandoned group never leaves it naming a freed object.
    void MapShape(uint32_t shapeId, DrawObject* object);
    void ClearShapeMap();
    // Frees connector ends glued to objects outside the root group's tree
    // (all of them when nothing is placed).
    void UnglueLostEnds(bool placed);

    DrawingContainer* host = nullptr;
    BlipStore blips;
    ShapeIdMap shapeIds;
    ShapeClientRecord* commonObjectData = nullptr;
    HostItem* pendingTextItem = nullptr;
    ObjectRenderRecord* presetRender = nullptr;
    int32_t controlValue = 0;
    const struct BiffControlData* controlData = nullptr;
    ShapeClientCallback clientCallback = nullptr;
    void* clientUser = nullptr;
    ShapePlacementCallback placementCallback = nullptr;
    void* placementUser = nullptr;
    DelayedBlipCallback delayedCallback = nullptr;
    void* delayedUser = nullptr;
    ShapeRecordCallback recordCallback = nullptr;
    void* recordUser = nullptr;
    DrawObject* background = nullptr;
    GroupObject* rootGroup = nullptr;
    DrawObject* lastObject = nullptr;
    int32_t importMode = 0;
    // The drawing group's defaults, when it had any.
    int32_t defaultsRead = 0;
};

// Form-control settings that a caller of drawings in pieces gives with the
// next shape.
struct BiffControlData {
    const uint8_t* itemData = nullptr;
    int32_t itemBytes = 0;
    const wchar_t* name = nullptr;
    uint8_t record[92] = {};
    int32_t state = 0, value = 0, secondValue = 0;
};

enum class RecordResult { kDone, kFailed, kChild };

// The handler of one container: the count of its body's bytes not yet read
// and the child container still open in it.
class EscherRecordHandler {
public:
    explicit EscherRecordHandler(uint32_t length) : remaining(length) {}
    virtual ~EscherRecordHandler();
    // The innermost open group: the pending child's, else none; and the
    // place where the handler that owns it keeps it.
    virtual GroupObject** CurrentGroupSlot();
    GroupObject* CurrentGroup() {
        GroupObject** slot = CurrentGroupSlot();
        return slot ? *slot : nullptr;
    }
    virtual void Finish() {}
    // One record of the content: its header, and for a record that is no
    // container a reader over its whole body. A container child comes back
    // in *child.
    virtual RecordResult ReadContent(const EscherRecordReader& header, MemoryReader* body,
                                     EscherRecordHandler** child) = 0;
    // No byte of the body left: finished, or abandoned when its content
    // stopped early.
    bool IsDone() const { return remaining == 0; }
    // Every open container of the chain, innermost first, finished as if
    // its bytes had all arrived.
    void FinishAll();

    uint32_t remaining;  // bytes of the body not yet read
    int64_t mark = 0;    // stream position at which `remaining` held
    EscherRecordHandler* pending = nullptr;
};

// A container of a drawing stream read into the import context.
class EscherContainer : public EscherRecordHandler {
public:
    EscherContainer(DrawingImportContext* context, uint32_t length) : EscherRecordHandler(length), context(context) {}
    // Reads the container's records from the stream's position, its open
    // children's first, until it is complete, the stream ends or a fatal
    // failure; nesting is walked with a list, never by recursion. 0 on a
    // failure.
    int ReadChildren(MemoryReader* stream);

    DrawingImportContext* context;
};

class CSpgrContainer;

// After a record's handler read what it wants of the body: the rest of the
// body skipped. 0 (and the header invalid) when the body was read past or
// its rest is not in the stream.
int EscherRecordEnd(MemoryReader* stream, EscherRecordReader* header);

// Feeds the container in the slot; a complete (or abandoned) one is
// destroyed and the slot emptied. 0 on a failure.
int FeedContainer(MemoryReader* stream, EscherContainer** slot);

// The handler of a top-level record (drawing group or drawing), or none.
EscherContainer* MakeTopLevelHandler(DrawingImportContext* context, const EscherRecordReader& header);

// Reads the records of the stream's next `length` bytes into the pending
// slot's chain (or new top-level handlers); 0 on a failure.
int ReadEscherChunk(MemoryReader* stream, int32_t length, DrawingImportContext* context, EscherContainer** slot);
