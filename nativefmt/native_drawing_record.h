// The drawing record of a native document: the host entries of the stored
// shapes (each shape's own properties record, the text engine's item that
// belongs to it, a data block), then one Office Drawing stream with every
// drawing page of the document. The pages go, in order, to the inline
// drawing page, the main drawing layer, the layers of the sections and the
// comment layer, as far as the document's flags say they are stored.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;

// Shape ids of the stream: the entry's local id + (page index + 1) x 1024.
constexpr uint32_t kNativeShapeIdStep = 1024;

// Reads the record at the file's position: 1, or 0 on a short or damaged
// record (the pages read until then stay with the document).
int ReadDrawingRecord(Document* doc, FileObject* file, const wchar_t* path);
