// Pictures handed to the Word writer: a picture's bytes as a PNG file or as
// a packed DIB, and the built-in placeholder picture that stands in for a
// picture that cannot be shown.
#pragma once
#include <cstdint>

class OutputStream;
class PictureRecord;

constexpr uint32_t kPlaceholderPictureSize = 644;

// The decoded picture as a PNG file, written through a scratch file into
// the stream: 1 only when the whole file reached the stream.
int WritePictureTempFile(PictureRecord* picture, OutputStream* output);
// The decoded picture's packed DIB into the stream in one piece: 1 when a
// non-empty DIB was passed on.
int WritePictureDib(PictureRecord* picture, OutputStream* output);
// A new record (kind 6) holding the general placeholder picture, a
// placeable metafile of 4000 x 3000 units at 2540 per inch; null without
// memory.
PictureRecord* CreatePlaceholderPicture();
// The placeholder's bytes (kPlaceholderPictureSize of them).
const uint8_t* PlaceholderPictureBytes();
