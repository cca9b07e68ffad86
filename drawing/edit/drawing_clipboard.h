// What the drawing clipboard takes from the layers above the drawing
// module: the Office Drawing stream of copied objects (read and written by
// the Office Drawing code) and objects on the OLE clipboard. The program's
// start-up fills the table; an empty entry means the service is absent
// (then that format is neither written nor read).
#pragma once
#include <cstdint>

class MemoryReader;
class MemoryWriter;
struct DrawingContainer;
struct ObjectList;
struct OleContainer;
struct OleObjectSite;

struct DrawingClipboardServices {
    // The objects as one Office Drawing stream; 1 when written.
    int (*writeDrawingStream)(MemoryWriter* out, const ObjectList* objects) = nullptr;
    // The objects of a stream of `length` bytes appended to `out` (each
    // with one reference the list holds); 0 on failure.
    int (*readDrawingStream)(MemoryReader* in, int32_t length, DrawingContainer* container, ObjectList* out) = nullptr;
    void (*copyOleObject)(OleContainer* container, OleObjectSite* site) = nullptr;
    OleObjectSite* (*pasteOleObject)(OleContainer* container) = nullptr;
    void (*removeOleObject)(OleContainer* container, OleObjectSite* site) = nullptr;
};

DrawingClipboardServices& GetDrawingClipboardServices();

// A packed device-independent bitmap from the clipboard as a BMP file:
// the bytes with the 14-byte file header in front (the caller frees them
// with FreeMem) and their count, or null when a size the header gives does
// not fit the n bytes the clipboard holds.
uint8_t* PackedDibToBmpFile(const uint8_t* dib, uint32_t n, int32_t* fileBytes);
