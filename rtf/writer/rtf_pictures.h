// Pictures as RTF picture groups, formatted as UTF-16 text into a memory
// sink that the caller puts into the file in one piece
// (WriteRtfPreparedText) or into a shape property's value.
#pragma once
#include <cstdint>

class MemoryWriter;
class PictureRecord;
struct RtfWriter;

// The group of a picture shown at width x height (1/1200 inch): with
// `withGroup` its braces and the picture word; without `withScale` both
// scales -1; `crop` left, top, right, bottom in twips or null; with
// `mayConvert` a bitmap file becomes PNG, else a packed bitmap.
void WriteRtfPictureGroup(const RtfWriter* w, PictureRecord* picture, int32_t width, int32_t height, MemoryWriter* sink,
                          int withGroup, int withScale, const int32_t* crop, int mayConvert);
// Text formatted into a sink (UTF-16 units) through WriteRtfPreparedText.
int WriteRtfSinkText(RtfWriter* w, const MemoryWriter& sink);
// Bytes as lower-case hexadecimal text, 110 bytes a line, each line ending
// in CR LF.
void WriteRtfHexData(const uint8_t* bytes, int32_t count, MemoryWriter* sink);
// The bytes of a PNG file of the picture (a raw byte sink); 0 done, 1 not
// possible.
int ConvertPictureToPngBytes(PictureRecord* picture, MemoryWriter* sink);
// The picture as a packed bitmap (header, colour table, bits); 0 done, 1 not.
int WritePictureDib(PictureRecord* picture, MemoryWriter* sink);
// A placeable Windows metafile of an enhanced one, appended when a sink is
// given; its size in bytes, 0 on failure.
int32_t WriteEmfAsPlaceableWmf(const uint8_t* emf, int32_t count, MemoryWriter* sink);
// The placeable header of a picture of width x height screen pixels.
void MakePlaceableWmfHeader(int32_t width, int32_t height, uint8_t out[22]);
// The header with the frame's right and bottom and its units per inch.
void FillPlaceableWmfHeader(uint8_t out[22], int32_t right, int32_t bottom, uint16_t unitsPerInch);
// A Windows metafile of the picture for readers without shapes: the same
// record for a Windows metafile, a new record (one reference, the caller's)
// otherwise; null when none can be made.
PictureRecord* MakeWmfFallbackPicture(PictureRecord* picture);
// The Pocket Word picture: a packed bitmap as raw binary units.
void WritePocketWordPicture(const RtfWriter* w, PictureRecord* picture, int32_t width, int32_t height, const int32_t* crop,
                            MemoryWriter* sink);
