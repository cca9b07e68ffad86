// Embedded objects of Word documents (the picture character with fOle2,
// whose picture location names the object's storage in the object pool).
// Each object shows its stored presentation picture in a picture frame of
// the object's size, and its storage goes into the document's OLE
// container (no server is started for it).
#pragma once
#include <cstdint>

class MemoryWriter;
class PictureRecord;
struct DrawingInlineObject;
struct FileObject;
class WordImporter;
struct Chp;
struct PictureHeader;
struct ShapeAnchorEntry;

// Appends the object's item and keeps its storage; 1, or 0 when no item
// could be made.
int ImportOleObject(WordImporter* im, const Chp* chp, uint32_t cp, int kind);
// The object's presentation picture in a picture frame of its size, without
// its storage; the item made (or null) into `made` when given.
int ImportObjectAsPicture(WordImporter* im, const Chp* chp, uint32_t cp, int kind, DrawingInlineObject** made = nullptr);
// The object's presentation picture from its storage, and the header that
// gives its size and crops; null when it has none (the header then says
// whether a size was found: a non-zero goal size).
PictureRecord* ReadObjectPresentation(WordImporter* im, int32_t objectId, PictureHeader* picf);
// The drawing item of a picture: the header's size, crops and scale, the
// picture in a frame (null: an empty frame, or the shape the header at
// headerAt of the Data stream holds in its place); 1, or 0 without memory.
int AppendPictureItem(WordImporter* im, const PictureHeader& picf, PictureRecord* picture,
                      const uint32_t* headerAt = nullptr, DrawingInlineObject** made = nullptr);
// The storage of object `objectId` goes into the document's OLE container,
// the item's frame (which shows the object's picture) its owner; an object
// whose storage cannot be copied keeps its picture only.
void KeepObjectStorage(WordImporter* im, int32_t objectId, DrawingInlineObject* item);
// The object's storage as a compound file of its own under a temporary
// name (its root holding an empty "CONTENTS" stream of 512 bytes and the
// copy as "ObjectPool/<name>"); the open file, or null (nothing is left).
FileObject* ExtractObjectStorageForSite(WordImporter* im, int32_t objectId, const wchar_t* name, wchar_t* tempName);

// 1 when the "ObjInfo" stream of "ObjectPool/_<n>" in the compound file at
// the path marks the object as shown as an icon; 0 also when it is missing.
int ReadObjInfoIconFlag(const wchar_t* path, int32_t n);
// The floating object whose EMBED field stands in text-box story
// `textBox` (of the headers' stories when `header`) written into the
// output as OLE data, its picture in its cache; its icon flag and link
// kind into the outputs; the anchor (or null) gives its size. 0 when the
// story holds no such field, the object's storage or its ObjInfo stream
// is missing, or it could not be written.
int ReadShapeOleObject(WordImporter* im, int32_t textBox, const ShapeAnchorEntry* anchor, bool header,
                       MemoryWriter* output, int32_t* iconFlag, int32_t* oleKind);
