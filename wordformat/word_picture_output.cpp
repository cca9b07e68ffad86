/*
 * Supplies picture bytes for the Word writer: a decoded picture as PNG or DIB, and a placeholder
 * metafile built in code. The small helpers append one metafile record each; BuildPlaceholder
 * strings them together, pads to a fixed size and patches the header last, when the sizes are
 * known. Placeholder keeps that result, and both public placeholder functions draw on it.
 */
#include "wordformat/word_picture_output.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "base/byte_append.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/memory_stream.h"
#include "base/paths.h"
#include "pictures/metafile.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_record.h"
#include "wordformat/word_metafiles.h"

namespace {

// A LOGFONT record of 18 + face bytes (the face padded to whole words).
void CreateFont(std::vector<uint8_t>* b, int16_t height, int16_t weight, const char* face) {
    // Adding 2 before rounding down leaves room for the closing zero: "System" (6) takes 8 bytes,
    // "Times New Roman" (15) takes 16. Record sizes count 16-bit words, so System gives 3 + 9 + 4
    // = 16.
    const size_t faceBytes = (std::strlen(face) + 2) & ~size_t(1);
    AppendU32(b, uint32_t(3 + 9 + faceBytes / 2));
    AppendU16(b, 0x02FB);
    AppendU16(b, uint16_t(height));
    AppendU16(b, 0);  // width
    AppendU16(b, 0);  // escapement
    AppendU16(b, 0);  // orientation
    AppendU16(b, uint16_t(weight));
    b->insert(b->end(), {0, 0, 0, 0, 0, 0, 0, 0});  // italic to pitch and family
    const size_t at = b->size();
    b->resize(at + faceBytes, 0);
    std::memcpy(b->data() + at, face, std::strlen(face));
}

// The colour is split into two words, low word first: RGB(0, 0, 128) is 0x00800000 and goes in as
// 0 and 0x0080.
void CreatePen(std::vector<uint8_t>* b, int16_t style, int16_t width, COLORREF colour) {
    AppendMetafileRecord(b, 0x02FA, {style, width, 0, int16_t(colour & 0xFFFF), int16_t(colour >> 16)});
}

void CreateBrush(std::vector<uint8_t>* b, COLORREF colour) {
    AppendMetafileRecord(b, 0x02FC, {0, int16_t(colour & 0xFFFF), int16_t(colour >> 16), 0});
}

// The text is padded to whole words but its true length is stored: "Picture" has length 7, fills 8
// bytes and makes a record of 3 + 1 + 4 + 2 = 10 words. Metafile parameters run in reverse of the
// GDI call, hence y before x.
void TextOut(std::vector<uint8_t>* b, const char* text, int16_t x, int16_t y) {
    const size_t length = std::strlen(text);
    const size_t padded = (length + 1) & ~size_t(1);
    AppendU32(b, uint32_t(3 + 1 + padded / 2 + 2));
    AppendU16(b, 0x0521);
    AppendU16(b, uint16_t(length));
    const size_t at = b->size();
    b->resize(at + padded, 0);
    std::memcpy(b->data() + at, text, length);
    AppendU16(b, uint16_t(y));
    AppendU16(b, uint16_t(x));
}

void Polyline(std::vector<uint8_t>* b, std::initializer_list<int16_t> xy) {
    AppendU32(b, uint32_t(3 + 1 + xy.size()));
    AppendU16(b, 0x0325);
    AppendU16(b, uint16_t(xy.size() / 2));
    for (int16_t v : xy) AppendU16(b, uint16_t(v));
}

// A framed grey card with a picture sign (a mountain and a sun) and two
// lines of text, in a 4000 x 3000 box.
std::vector<uint8_t> BuildPlaceholder() {
    std::vector<uint8_t> b;
    b.resize(22);
    StorePlaceableHeader(b.data(), 0, 0, 4000, 3000, 2540);
    // The metafile header; size and largest record are filled below.
    AppendU16(&b, 1);
    AppendU16(&b, 9);
    AppendU16(&b, 0x300);
    AppendU32(&b, 0);
    AppendU16(&b, 7);
    AppendU32(&b, 0);
    AppendU16(&b, 0);
    AppendMetafileRecord(&b, 0x0103, {8});  // MM_ANISOTROPIC
    AppendMetafileRecord(&b, 0x020B, {0, 0});
    AppendMetafileRecord(&b, 0x020C, {3000, 4000});
    AppendMetafileRecord(&b, 0x0102, {1});  // transparent text background
    // Playback gives a new object the lowest free number, so the numbers noted here follow from
    // the order of creation. The select and delete records below and the 7 in the header depend on
    // them.
    CreateFont(&b, -180, 700, "System");           // 0
    CreateFont(&b, -200, 400, "Times New Roman");  // 1
    CreatePen(&b, 0, 30, RGB(64, 64, 64));         // 2
    CreatePen(&b, 0, 20, RGB(0, 0, 128));          // 3
    CreateBrush(&b, RGB(224, 224, 224));           // 4
    CreateBrush(&b, RGB(255, 255, 255));           // 5
    CreateBrush(&b, RGB(255, 192, 0));             // 6
    AppendMetafileRecord(&b, 0x012D, {2});
    AppendMetafileRecord(&b, 0x012D, {4});
    AppendMetafileRecord(&b, 0x041B, {2980, 3980, 20, 20});  // bottom, right, top, left
    AppendMetafileRecord(&b, 0x012D, {5});
    AppendMetafileRecord(&b, 0x041B, {1800, 2800, 500, 1200});
    AppendMetafileRecord(&b, 0x012D, {3});
    Polyline(&b, {1250, 1750, 1700, 1050, 2000, 1450, 2250, 1200, 2750, 1750});
    AppendMetafileRecord(&b, 0x012D, {6});
    AppendMetafileRecord(&b, 0x0418, {950, 2600, 650, 2300});  // the sun
    AppendMetafileRecord(&b, 0x012D, {0});
    AppendMetafileRecord(&b, 0x0209, {0, 0x0080});  // text colour: dark blue
    TextOut(&b, "Picture", 1500, 2100);
    AppendMetafileRecord(&b, 0x012D, {1});
    TextOut(&b, "This picture cannot be shown.", 700, 2500);
    for (int16_t object = 0; object < 7; ++object) AppendMetafileRecord(&b, 0x01F0, {object});
    // Pad to the stated size with one comment record, then end.
    const size_t end = 6;
    if (b.size() + end < kPlaceholderPictureSize) {
        // With 476 bytes in place and 6 kept for the end record, room is 644 - 476 - 6 = 162. That
        // makes a record of 81 words, of which 10 bytes are head and 152 are zeros.
        const size_t room = kPlaceholderPictureSize - b.size() - end;  // the whole comment record
        const size_t at = b.size();
        AppendU32(&b, uint32_t(room / 2));
        AppendU16(&b, 0x0626);
        AppendU16(&b, 15);  // MFCOMMENT
        AppendU16(&b, uint16_t(room - 10));
        b.resize(at + room, 0);
    }
    AppendMetafileRecord(&b, 0, {});
    // Sizes and the checksum.
    const uint32_t words = uint32_t((b.size() - 22) / 2);
    std::memcpy(b.data() + 22 + 6, &words, 4);
    uint32_t largest = 0;
    // Records start at 40, behind the 22-byte placeable header and the 18-byte metafile header.
    // The walk goes by the sizes the helpers stored, so a wrong one there would throw it off; the
    // padding record, at 81 words, is the largest.
    for (size_t at = 40; at + 6 <= b.size();) {
        uint32_t size;
        std::memcpy(&size, b.data() + at, 4);
        if (size > largest) largest = size;
        at += size_t(size) * 2;
    }
    std::memcpy(b.data() + 22 + 12, &largest, 4);
    return b;
}

// Built at the first call and not changed afterwards, so the pointer from PlaceholderPictureBytes
// stays valid and is not the caller's to free.
const std::vector<uint8_t>& Placeholder() {
    static const std::vector<uint8_t> bytes = BuildPlaceholder();
    return bytes;
}

}  // namespace

const uint8_t* PlaceholderPictureBytes() { return Placeholder().data(); }

PictureRecord* CreatePlaceholderPicture() {
    const std::vector<uint8_t>& bytes = Placeholder();
    if (bytes.size() != kPlaceholderPictureSize) return nullptr;
    return CreatePictureRecord(bytes.data(), int32_t(bytes.size()), kKindWmf, nullptr);
}

int WritePictureTempFile(PictureRecord* picture, OutputStream* output) {
    if (!picture || !picture->decoded || !output) return 0;
    wchar_t name[MAX_PATH];
    if (!MakeTempFileName(L"~pic", name)) return 0;
    int result = 0;
    if (SavePicture(name, L"PNG", picture->decoded, 0, 0, kPicturePng)) {
        if (FileObject* file = FileOpen(name, L"rb")) {
            const int32_t size = GetFileObjectSize(file);
            if (size > 0 && FileSeek(file, 0, 0) == 0) {
                uint8_t block[4096];
                int32_t left = size;
                // A file of 10000 bytes goes over as 4096, 4096 and 1808. A short read or a
                // refused write ends the loop with left above 0, and the call answers 0 even
                // though earlier blocks are already in the stream.
                while (left > 0) {
                    const int32_t n = left < 4096 ? left : 4096;
                    if (FileRead(block, 1, n, file) != n || !output->Write(block, n)) break;
                    left -= n;
                }
                // Only a whole file is a picture the reader can take back.
                result = left == 0 ? 1 : 0;
            }
            FileClose(file);
        }
    }
    // Reached whether or not saving and reading worked, and only after the file is closed.
    RemoveFile(name);
    return result;
}

int WritePictureDib(PictureRecord* picture, OutputStream* output) {
    if (!picture || !picture->decoded || !output) return 0;
    HGLOBAL dib = GetPictureDIB(picture->decoded, 0);  // the picture keeps it
    if (!dib) return 0;
    // GlobalSize measures the memory block, which can be somewhat larger than the DIB in it. The
    // upper limit keeps the cast to int32_t from turning negative.
    const SIZE_T size = GlobalSize(dib);
    if (!size || size > 0x7FFFFFFF) return 0;
    const void* bytes = GlobalLock(dib);
    if (!bytes) return 0;
    const int written = output->Write(bytes, int32_t(size));
    GlobalUnlock(dib);
    return written ? 1 : 0;
}
