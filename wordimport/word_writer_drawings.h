// What the Word writer puts beside the text: picture records in the Data
// stream (a picture header, the inline shape and the picture's BLIP), the
// drawing stream with the drawing group and one drawing per part, the
// SummaryInformation property set and the CompObj stream.
#pragma once
#include <cstdint>

class BlipStore;
class CompoundStream;
class DrawObject;
struct InlineObject;
class MemoryWriter;
class ShapePropertySet;
struct DrawingPage;
struct WordWriter;

// One Office Drawing record written straight into a compound stream: the
// header goes out with length 0 and is patched by EndEscherRecord. A short
// write at either end is remembered in `failed`.
struct WordEscherRecord {
    CompoundStream* stream = nullptr;
    uint32_t start = 0;
    uint32_t header = 0;
    bool failed = false;
};
int BeginEscherRecord(WordEscherRecord* record, CompoundStream* stream, uint16_t fbt, uint16_t version,
                      uint16_t instance);
void SetEscherRecordInstance(WordEscherRecord* record, uint16_t instance);
// 1 when the header was patched and the stream is back at its end.
int EndEscherRecord(WordEscherRecord* record);

// The SummaryInformation section (title to security) of the document's
// texts and times; 1 when written.
int WriteSummaryInformation(WordWriter* w);
// The 106 bytes of "\1CompObj" for the target version, and the root's
// class id; 1 when all were written.
int WriteCompObjStream(WordWriter* w);
// DocumentSummaryInformation of the output file opened for reading into
// the writer (a previous one released first); 1 when it opened.
int OpenDocumentSummaryInformation(WordWriter* w);

// The drawing stream "\aEscherData" of the main and header pages; the
// number of bytes the drawing group's pictures took in the WordDocument
// stream, 0 when nothing was written or a write failed.
int32_t WriteWordDrawings(WordWriter* w);

// Picture records at the Data stream's position: 1 with their offset and
// length, 0 without an object or when a write failed.
int WriteHorizontalRulePicture(WordWriter* w, DrawObject* object, uint32_t* offset, uint32_t* length,
                               int32_t alignment, int noShade, int32_t widthTenthsPercent);
int WriteEmptyPictureFrame(WordWriter* w, DrawObject* object, uint32_t* offset, uint32_t* length);
// flag: the picture header marks the picture as shown by its shape.
int WriteWordPicture(WordWriter* w, DrawObject* object, uint32_t* offset, uint32_t* length, int flag);

// The inline shape of a picture record (a group with its members), every
// shape numbered from the counter; 1, 0 when a write failed.
int WriteWordShapeTree(DrawObject* object, const BlipStore* store, ShapePropertySet* set, int group, int topLevel,
                       CompoundStream* stream, uint16_t* shapeCounter);
int WriteWordShape(DrawObject* object, const BlipStore* store, ShapePropertySet* set, int group, int topLevel,
                   CompoundStream* stream, uint16_t* shapeCounter);

// The callbacks of the drawing writer. StoreDelayedBlip writes the bytes
// at the WordDocument stream's position and answers that position.
uint32_t StoreDelayedBlip(void* wordDocumentStream, const uint8_t* bytes, int32_t size);
int32_t LookupOleObjectId(void* writer, const void* oleItem, const void* oleStorage);
int32_t LookupTextboxId(void* writer, const void* hostItem);
// The tertiary property table of a shape (fbt 0xF122, version 3, one entry
// of 6 bytes a property) from its anchor record: inline objects (those of
// the document's own drawing page) sit on the character, others where
// their anchor places them. 0 and no entry without an anchor or sink.
// Where a floating drawing's host item puts it, as the position
// properties posh (0: at its offset), posrelh, posv and posrelv.
void HostPositionProperties(const InlineObject* host, uint32_t values[4]);
int WritePositionProperties(void* page, const void* anchor, uint16_t* fbt, uint16_t* version, uint16_t* instance,
                            MemoryWriter* sink);
