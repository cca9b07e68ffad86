// The least of the EPS routines that linked pictures need until the print
// side brings its own: the preview of an EPS file (the TIFF inside a DOS
// EPS binary header) as a picture, and an EPS link drawn through that
// preview. No PostScript is sent to any device here.
#pragma once
#include <cstdint>

class MemoryReader;
struct DeviceContext;
struct LinkedPictureRecord;
struct PictureHandle;

// 1 when the bytes at the stream's position start an EPS file (the binary
// header's magic, or "%!PS").
int IsEpsStream(MemoryReader& stream);
// The TIFF preview of the EPS file at the stream's position; null for a
// plain PostScript file, a damaged header or a preview nothing reads.
PictureHandle* LoadEpsPreview(MemoryReader& stream);
// The preview drawn into the logical rectangle; false without one.
bool SendEpsToPrinter(DeviceContext* dc, MemoryReader& stream, LinkedPictureRecord* link, int32_t x, int32_t y,
                      int32_t w, int32_t h);
