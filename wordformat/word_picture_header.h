// The picture header (PICF) of a picture in the Data stream: 68 bytes from
// Word 97 on, 58 in Word 6/95 (two-byte borders, no cProps), followed by
// the picture data. Lengths are checked against the bytes there before any
// data is taken.
#pragma once
#include <cstdint>
#include <vector>

#include "wordformat/word_borders.h"

class CompoundStream;

struct PictureHeader {
    uint32_t lcb = 68;
    uint16_t cbHeader = 68;
    int16_t mm = 0, xExt = 0, yExt = 0, hMF = 0;
    uint8_t bm[14] = {};
    int16_t dxaGoal = 0, dyaGoal = 0;
    uint16_t mx = 1000, my = 1000;
    int16_t dxaCropLeft = 0, dyaCropTop = 0, dxaCropRight = 0, dyaCropBottom = 0;
    uint16_t flags = 0;  // brcl 0-3, fFrameEmpty 4, fBitmap 5, fDrawHatch 6, fError 7, bpp 8-15
    Brc80 brcTop, brcLeft, brcBottom, brcRight;
    int16_t dxaOrigin = 0, dyaOrigin = 0, cProps = 0;
    std::vector<uint8_t> data;  // the picture data when below 32,767 bytes, else none
};

constexpr uint32_t kMaxHeldPictureData = 0x7FFF;

uint32_t PictureHeaderSize(int version);
void ResetPictureHeader(PictureHeader* picf, int version);
void FreePictureHeader(PictureHeader* picf);
// Bytes read; the stream's position is kept.
uint32_t ReadPictureHeader(PictureHeader* picf, CompoundStream* stream, uint32_t offset, int version);
uint32_t UnpackPictureHeader(PictureHeader* picf, const uint8_t* bytes, uint32_t available, int version);
// The header and its data; without held data they come from the file at
// path (a bitmap for mm 99, a placeable metafile otherwise) or, for linked
// pictures (mm 94 or above 100), the path itself.
int PackPictureHeader(const PictureHeader* picf, uint8_t* out, uint32_t capacity, uint32_t* length, int version,
                      const wchar_t* path);
