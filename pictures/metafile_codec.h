// Metafile pictures: measuring and rendering a Windows metafile through the
// program's own player, and the safe hand-over of enhanced metafiles to GDI.
#pragma once
#include <cstdint>

class MemoryReader;
struct PictureHandle;

// Plays the metafile at `offset` of the stream. With the picture's width or
// height 0 it only measures: the player's bounding box becomes the picture's
// metafile frame. Otherwise it renders at the picture's width and height
// into its bits (24 bits, allocated by the caller). 1/0.
int PlayMetafileToPicture(MemoryReader& stream, uint32_t offset, PictureHandle* picture);

// The size of a standard metafile as the player measures it: its bounding
// box becomes the picture's metafile frame, its width and height that box's
// (right - left + 1, bottom - top + 1), held within maxPixels (0: no limit).
// 0 with width and height 0 when it cannot be measured (the frame then
// holds what a damaged metafile's records reached).
int MeasureMetafile(MemoryReader& stream, uint32_t offset, PictureHandle* picture, uint32_t maxPixels);

// A copy of an enhanced metafile's bytes that GDI can take: the header and
// every record inside the data and of a sane size, up to the end record,
// without the region fills and frames that name a stock brush (GDI's
// conversion to a Windows metafile falls over on those). Null when the
// bytes are no enhanced metafile; *size gets the copy's length.
uint8_t* SanitiseEnhancedMetafile(const uint8_t* data, uint32_t length, uint32_t* size);

// An enhanced metafile as a placeable Windows metafile (2540 units per inch
// unless its frame needs fewer to fit 16 bits), converted by the system
// against the screen; an AllocMem block, null when the bytes do not convert.
uint8_t* MetafileToPlaceableWmf(const uint8_t* data, uint32_t length, uint32_t* outLength);

// The largest number of pixels a metafile picture's size may have: the
// program's setting, 1048576 unless set.
uint32_t GetMetafileMaxPixels();
