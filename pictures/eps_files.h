// Encapsulated PostScript: the DOS EPS header and the bounding box, EPS
// pictures sent as they are to PostScript printers (wrapped, placed,
// scaled, turned and clipped by the program's own PostScript), and copies
// of EPS files that give plain ones the binary header.
#pragma once
#include <windows.h>

#include <cstdint>

class MemoryReader;
class OutputStream;
struct DeviceContext;
struct LinkedPictureRecord;
struct PictureHandle;

constexpr uint32_t kEpsMagic = 0xC6D3D0C5;

struct EpsHeader {
    uint32_t magic;
    uint32_t psOffset, psLength;
    uint32_t metafileOffset, metafileLength;
    uint32_t tiffOffset, tiffLength;
    uint16_t checksum;
};

struct EpsBoundingBox {
    double llx, lly, urx, ury;
};

// The header at offset (a plain file: PostScript offset 0 and the length of
// the rest of the stream) and the first "%%BoundingBox:" of four numbers
// among the leading comment lines.
bool ReadEpsHeader(MemoryReader& stream, int32_t offset, EpsHeader* header, EpsBoundingBox* box);

// 1 when the bytes at the stream's position start an EPS file (the binary
// header's magic, or "%!PS").
int IsEpsStream(MemoryReader& stream);
// The TIFF preview of the EPS file at the stream's position; null for a
// plain PostScript file, a damaged header or a preview nothing reads.
PictureHandle* LoadEpsPreview(MemoryReader& stream);

// Prints the EPS picture of the link (its file read into stream) in the
// logical rectangle: as PostScript on a printer that takes it, else
// nothing is sent and false returned (the caller draws the preview).
bool SendEpsToPrinter(DeviceContext* dc, MemoryReader& stream, const LinkedPictureRecord* picture, int32_t x,
                      int32_t y, int32_t w, int32_t h);
// One printer escape: a 16-bit byte count and the bytes.
bool SendEscapeBlock(HDC hdc, int escape, const void* data, uint32_t length);
// True when the printer takes PostScript through PASSTHROUGH.
bool IsPassThroughPrinter(HDC hdc);
// One resource of type "PS_frag" of the program, sent as one escape.
bool SendPsResource(HDC hdc, const wchar_t* name, int escape);
// length bytes from offset in chunks of at most 32000, one escape each.
bool SendFileChunksByEscape(HDC hdc, MemoryReader& stream, int32_t offset, uint32_t length, int escape);
// Points a link at another place of its file (an EPS file's preview) and
// back: the offset field's value and the record's file name are kept
// aside, one level only.
void SaveLinkedFileState(LinkedPictureRecord* record, int32_t* offsetField, int32_t newOffset);
void RestoreLinkedFileState(LinkedPictureRecord* record, int32_t* offsetField);
// Copies the EPS file at the stream's position; a plain file gets the
// 32-byte header first.
bool CopyEpsFile(MemoryReader& from, OutputStream& to);
