// The metafile format of the replacement images of OpenDocument packages
// (their own), played into an enhanced metafile picture.
#pragma once
#include <cstdint>

class PictureRecord;

// 1 when the bytes start as such a metafile.
int IsReplacementMetafile(const uint8_t* bytes, int32_t count);
// A new picture of kind enhanced metafile, or null when the metafile is
// unsound, compressed or empty.
PictureRecord* ReadReplacementMetafile(const uint8_t* bytes, int32_t count);
