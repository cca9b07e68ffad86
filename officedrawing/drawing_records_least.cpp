/*
 * Steps through a list of drawing records one header at a time. FindDrawingRecord skips bodies
 * until the wanted type turns up, and the refusal of a header that does not fit is what ends its
 * walk.
 */
#include "officedrawing/drawing_records_least.h"

#include "base/byte_order.h"
#include "base/memory_stream.h"

int ReadDrawingRecordHeader(MemoryReader* reader, DrawingRecordHeader* header) {
    const int32_t at = reader->GetPosition();
    uint16_t first = 0, type = 0;
    uint32_t length = 0;
    if (!reader->ReadU16(&first) || !reader->ReadU16(&type) || !reader->ReadU32(&length) ||
        length > uint32_t(reader->Remaining())) {
        reader->Seek(at);
        return 0;
    }
    // The first word packs both fields: 0x0053 gives version 3 and instance 5.
    header->version = uint16_t(first & 0x0F);
    header->instance = uint16_t(first >> 4);
    header->type = type;
    header->length = length;
    return 1;
}

int FindDrawingRecord(MemoryReader* reader, uint16_t type, DrawingRecordHeader* found) {
    DrawingRecordHeader h;
    while (ReadDrawingRecordHeader(reader, &h)) {
        if (h.type == type) {
            *found = h;
            return 1;
        }
        reader->Seek(reader->GetPosition() + int32_t(h.length));
    }
    return 0;
}
