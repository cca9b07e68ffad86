// The Office Drawing writer: drawing objects into a record stream of one
// drawing group (the picture store, for Word output the default
// properties) and one drawing per page, each a shape tree under its
// patriarch group with an optional background shape and the rule
// container. Every object becomes one shape whose properties come from
// ObjectToShapeProperties and are written as FOPT and the own record
// 0xF150. Records nest by begin/end pairs whose lengths are patched at
// the end.
#pragma once
#include <cstdint>

#include "officedrawing/blip_store.h"
#include "officedrawing/shape_properties.h"
#include "officedrawing/shape_values.h"

class DrawObject;
class MemoryWriter;
struct FillAttributes;
struct ObjectList;

// One record under construction.
class EscherRecordWriter {
public:
    void Begin(MemoryWriter* stream, uint16_t fbt, uint16_t version, uint16_t instance);
    void SetInstance(uint16_t instance);
    // Patches the header with everything written since Begin.
    void End();

private:
    MemoryWriter* stream_ = nullptr;
    int32_t start_ = 0;
    uint32_t header_ = 0;
};

// The objects of a drawing, in writing order (bottom-most first).
struct DrawingObjects {
    DrawObject* const* objects = nullptr;
    int32_t count = 0;
};

class DrawingWriter {
public:
    DrawingWriter();
    virtual ~DrawingWriter();
    DrawingWriter(const DrawingWriter&) = delete;
    DrawingWriter& operator=(const DrawingWriter&) = delete;

    // Pictures of the objects (fill pictures, frames' pictures) into the
    // store; the number of objects, groups counted with their members.
    int32_t GatherPictures(const DrawingObjects& objects);
    int WriteDrawingGroup(MemoryWriter* stream, int32_t drawingCount, const int32_t* shapeCounts, int32_t pictureCount);
    // extraFrames text frames of the provider follow the objects.
    int WriteDrawing(MemoryWriter* stream, const DrawingObjects& objects, int32_t extraFrames, int32_t drawingId,
                     uint32_t firstShapeId, int32_t shapeCount, const FillAttributes* background);
    void WriteShapeTree(MemoryWriter* stream, uint32_t firstShapeId, uint32_t* nextShapeId, DrawObject* object,
                        int topLevel);
    int WriteShape(MemoryWriter* stream, uint32_t firstShapeId, uint32_t* nextShapeId, DrawObject* object, int topLevel);
    // One extra text-frame shape of the provider: its client block (whose
    // local id the writer sets) and the host's record, or none.
    int WriteShapeRecord(MemoryWriter* stream, uint32_t* nextShapeId, ShapeClientRecord* client,
                         const uint8_t* hostRecord);

    virtual void WriteClientData(MemoryWriter* stream, ShapePropertySet* set, DrawObject* object);
    virtual void WriteShapeText(MemoryWriter* stream, ShapePropertySet* set, DrawObject* object);
    virtual void WriteOleData(MemoryWriter* stream, ShapePropertySet* set, DrawObject* object);

    ShapePropertySet groupDefaults;
    BlipStore pictures;
    ShapeIdMap shapeIds;
    int32_t standAlone = 0;
    int32_t drawingIndex = 0;
    int32_t wordOutput = 0;
    // Where a delayed picture's record was stored elsewhere: its offset.
    uint32_t (*writeDelayedPicture)(void* user, const uint8_t* bytes, int32_t size) = nullptr;
    void* delayedUser = nullptr;
    // The value of lTxid for the text of an object's host item.
    int32_t (*textIdOf)(void* user, const void* hostItem) = nullptr;
    void* textIdUser = nullptr;
    // The value of pictureId for an OLE shape's item and storage.
    int32_t (*oleIdOf)(void* user, const void* oleItem, const void* oleStorage) = nullptr;
    void* oleIdUser = nullptr;
    // Extra text frame i: non-zero when it filled the client block and the
    // host record (kHostItemDataBytes).
    int (*textFrameOf)(void* user, int32_t index, ShapeClientRecord* client, uint8_t* hostRecord) = nullptr;
    void* textFrameUser = nullptr;
    // One further record of a shape from its anchor record: non-zero when
    // it wrote the body into the sink and gave type, version and instance.
    int (*extraRecordOf)(void* user, const void* anchor, uint16_t* fbt, uint16_t* version, uint16_t* instance,
                         MemoryWriter* sink) = nullptr;
    void* extraRecordUser = nullptr;
    // The object whose shape is the master of an object's shape, or none.
    DrawObject* (*masterOf)(void* user, DrawObject* object) = nullptr;
    void* masterUser = nullptr;
    // The local id of the next extra text frame.
    int32_t extraFrameIds = 0;

private:
    void GatherObject(DrawObject* object, int32_t* count, int depth);
    void WriteRules(MemoryWriter* stream, const DrawingObjects& objects);
};

// The host learns the shape number of every object (groups with their
// members, in writing order): (index + 1) x 1024 + 1, + 2, ...
void AssignHostShapeIds(const DrawingObjects& objects, int32_t drawingIndex);

// The stand-alone stream of the clipboard: a drawing group, then one
// drawing with the objects. 1.
int WriteDrawingStream(MemoryWriter* stream, const DrawingObjects& objects);
// The same for a list of objects, in list order.
int WriteDrawingStream(MemoryWriter* stream, const ObjectList* list);
// "{\rtf1\ansi " and the text, units above 127 as \u escapes, "}" and a
// zero byte.
int WriteTextAsRtf(MemoryWriter* stream, const wchar_t* text);
