// The Office Drawing record reader: a drawing group (default shape
// properties and the picture store) and its drawings, each a tree of group
// and shape containers with an optional solver container, read into
// drawing objects; every drawing with shapes is handed to the caller as one
// drawing page. Containers are walked with an explicit stack, so nesting in
// the input never deepens the call stack, and every record's length is held
// to its parent container's.
#pragma once
#include <cstdint>

#include "officedrawing/blip_store.h"

class MemoryReader;
struct DrawingContainer;
struct DrawingPage;
struct ObjectList;
struct ObjectRenderRecord;
struct ShapeClientRecord;

// (shape id, client record, text item in/out, data in/out, size out, render
// record, user value): non-zero when the host knows the shape id. See the
// reader's cases: client data, client text box, OLE data, placement in a
// group.
using ShapeClientCallback = int (*)(uint32_t shapeId, ShapeClientRecord* client, intptr_t* textItem, intptr_t* data,
                                    int32_t* size, ObjectRenderRecord* render, void* user);
// (shape id, render record, user value): after a client anchor with the
// anchor block in a zeroed record, and after an object was placed with the
// record the object filled.
using ShapePlacementCallback = void (*)(uint32_t shapeId, ObjectRenderRecord* render, void* user);
// Once per drawing that produced a shape tree; the reader holds one
// reference on the page during the call.
using DrawingPageCallback = void (*)(int32_t pageIndex, DrawingPage* page, void* user);
// For every record of a shape container that the reader does not handle and
// whose length is not 0; the bytes are the reader's.
using ShapeRecordCallback = void (*)(uint32_t shapeId, uint16_t recordType, int32_t zero, uint16_t instance,
                                     const uint8_t* body, int32_t length, void* user);

// Record types.
namespace fbt {
enum : uint16_t {
    DggContainer = 0xF000, BStoreContainer = 0xF001, DgContainer = 0xF002, SpgrContainer = 0xF003,
    SpContainer = 0xF004, SolverContainer = 0xF005, FDGGBlock = 0xF006, FBSE = 0xF007, FDG = 0xF008,
    FSPGR = 0xF009, FSP = 0xF00A, FOPT = 0xF00B, TextBox = 0xF00C, ClientTextbox = 0xF00D, Anchor = 0xF00E,
    ChildAnchor = 0xF00F, ClientAnchor = 0xF010, ClientData = 0xF011, ConnectorRule = 0xF012, ArcRule = 0xF014,
    Clsid = 0xF016, CalloutRule = 0xF017, FRITContainer = 0xF118, SplitMenuColors = 0xF11E, OleObject = 0xF11F,
    ColorScheme = 0xF120, TertiaryFOPT = 0xF122, NativeProperties = 0xF150,
};
}  // namespace fbt

// Containers nested deeper than this are passed over whole.
constexpr int32_t kMaxContainerNesting = 32;

// Reads `length` bytes of drawing group and drawings from the stream's
// position (records after the first preceded by one byte); every callback
// may be absent. 1 when every record was read, 0 on the first failure
// (pages already handed over stay with the caller). Import mode 1 is the
// Word import's, 0 the native reader's.
int dwParseWholeDocument(DrawingContainer* host, MemoryReader* stream, int32_t length, ShapeClientCallback client,
                         void* clientUser, ShapePlacementCallback placement, void* placementUser,
                         DrawingPageCallback page, void* pageUser, DelayedBlipCallback delayed, void* delayedUser,
                         ShapeRecordCallback record, void* recordUser, int importMode);

// One stream of the clipboard format: 1 and the drawing's top-level
// objects appended to the target (each with a reference, each at the head),
// or 0 and nothing appended.
int dwParseWholeEscherStream(MemoryReader* stream, int32_t length, DrawingContainer* host, ObjectList* target);
