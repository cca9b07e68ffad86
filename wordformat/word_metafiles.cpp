/*
 * Turns stored metafile bits into Windows metafile handles and builds the placeholder for
 * Macintosh pictures. Enhanced metafiles are converted through a device context; others are handed
 * to Windows once their length is settled. The placeholder is assembled record by record on first
 * use, then serves both as the bytes to copy out and as the pattern that recognises Word's comment
 * records, so its layout and kMacPicturePlaceholderSize have to change together.
 */
#include "wordformat/word_metafiles.h"

#include <cstring>
#include <vector>

#include "base/byte_append.h"
#include "base/byte_order.h"
#include "base/file_layer.h"
#include "pictures/metafile.h"
#include "pictures/metafile_player.h"

namespace {

// Word's two comment records: "Word" and "Microsoft Word", then "Word"
// with 0xFFFF and 8 and the lengths of the metafile and of what follows.
void WordComments(std::vector<uint8_t>* b, uint32_t metafileLength, uint32_t pictureLength) {
    // The text takes 19 bytes and zero fill the other 11. It contains a zero itself, so it is
    // copied by length.
    static const char kFirst[30] = "Word\0Microsoft Word";
    // Record sizes count 16-bit words: 3 of head, 2 for the next two numbers and 15 for the 30
    // bytes make 20. The second record carries 22 bytes, so 3 + 2 + 11 = 16.
    AppendU32(b, 20);
    AppendU16(b, 0x0626);
    AppendU16(b, 15);
    AppendU16(b, 30);
    b->insert(b->end(), kFirst, kFirst + 30);
    AppendU32(b, 16);
    AppendU16(b, 0x0626);
    AppendU16(b, 15);
    AppendU16(b, 22);
    b->insert(b->end(), {'W', 'o', 'r', 'd'});
    AppendU16(b, 0xFFFF);
    AppendU16(b, 8);
    AppendU16(b, 0);
    // The two lengths land at offsets 78 and 82 of the metafile, just past the 60 bytes
    // HasWordMetafileSignature compares, so they may differ from the placeholder's.
    AppendU32(b, metafileLength);
    AppendU32(b, pictureLength);
    AppendU32(b, 0);
}

void TextOut36(std::vector<uint8_t>* b, const char* text, int16_t y, int16_t x) {
    char line[36];
    std::memset(line, ' ', 36);
    // Longer text is cut at 36 characters and shorter text keeps its blanks, so the record stays
    // 24 words long.
    std::memcpy(line, text, std::strlen(text) < 36 ? std::strlen(text) : 36);
    AppendU32(b, 3 + 1 + 18 + 2);
    AppendU16(b, 0x0521);
    AppendU16(b, 36);
    b->insert(b->end(), line, line + 36);
    AppendU16(b, uint16_t(y));
    AppendU16(b, uint16_t(x));
}

std::vector<uint8_t> BuildMacPlaceholder() {
    std::vector<uint8_t> b;
    AppendU16(&b, 1);   // memory metafile
    AppendU16(&b, 9);   // header words
    AppendU16(&b, 0x300);
    // 18 bytes of header, 72 of comments, 74 of drawing records, 96 of text and 6 for the end
    // record make 266, stored as 133 words.
    AppendU32(&b, kMacPicturePlaceholderSize / 2);
    AppendU16(&b, 0);   // no objects
    AppendU32(&b, 24);  // the largest record, in words
    AppendU16(&b, 0);
    WordComments(&b, kMacPicturePlaceholderSize, 0);
    AppendMetafileRecord(&b, 0x020B, {0, 0});        // window origin
    AppendMetafileRecord(&b, 0x020C, {1440, 1440});  // window extent
    AppendMetafileRecord(&b, 0x041B, {1440, 1440, 0, 0});
    AppendMetafileRecord(&b, 0x0214, {0, 0});
    AppendMetafileRecord(&b, 0x0213, {1440, 1440});
    AppendMetafileRecord(&b, 0x0214, {1440, 0});
    AppendMetafileRecord(&b, 0x0213, {0, 1440});
    TextOut36(&b, "Word 6.0c or later is needed to", 560, 60);
    TextOut36(&b, "view this Macintosh picture.", 760, 60);
    AppendMetafileRecord(&b, 0, {});
    return b;
}

const std::vector<uint8_t>& MacPlaceholder() {
    static const std::vector<uint8_t> bytes = BuildMacPlaceholder();
    return bytes;
}

HMETAFILE MetafileFromWindowsBits(const uint8_t* bits, uint32_t size) {
    if (!bits || size < 18) return nullptr;
    // The header counts words, so 133 means 266 bytes. A length beyond the data or below 18 gives
    // way to the size at hand, rounded down to whole words: 101 becomes 100.
    uint32_t length = LoadU32(bits + 6) * 2;
    if (length > size || length < 18) length = size & ~1u;
    return SetMetaFileBitsEx(length, bits);
}

}  // namespace

int HasWordMetafileSignature(const uint8_t* data, uint32_t length) {
    if (!data || length < 78) return 0;
    return std::memcmp(data + 18, MacPlaceholder().data() + 18, 60) == 0 ? 1 : 0;
}

HMETAFILE MetafileFromBits(const uint8_t* bits, uint32_t size, int enhanced, HDC dc) {
    if (!bits || !size) return nullptr;
    if (!enhanced) return MetafileFromWindowsBits(bits, size);
    HENHMETAFILE emf = OpenCheckedEnhancedMetafile(bits, size);
    if (!emf) return nullptr;
    HDC used = dc ? dc : GetDC(nullptr);
    HMETAFILE result = nullptr;
    // This call only asks for the size; the result stays null unless the second call delivers
    // exactly that many bytes.
    UINT needed = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, used);
    if (needed) {
        std::vector<uint8_t> wmf(needed);
        if (GetWinMetaFileBits(emf, needed, wmf.data(), MM_ANISOTROPIC, used) == needed)
            result = SetMetaFileBitsEx(needed, wmf.data());
    }
    // Only a screen context fetched here is released; one passed in stays with the caller.
    if (!dc) ReleaseDC(nullptr, used);
    DeleteEnhMetaFile(emf);
    return result;
}

int AdjustWordMetafileSpan(const uint8_t* data, uint32_t length, uint32_t* offset, uint32_t* span) {
    // Data too short to hold both lengths is left alone.
    if (!data || !offset || !span || length < 86) return 0;
    if (!HasWordMetafileSignature(data, length)) return 0;
    *offset = LoadU32(data + 78);
    *span = LoadU32(data + 82);
    *span = *offset;
    *offset = 0;
    return 0;
}

int CopyMacPicturePlaceholder(uint8_t* buffer, uint32_t length) {
    if (!buffer || length < kMacPicturePlaceholderSize) return 0;
    // Clears the whole buffer, so bytes past the 266 of the placeholder are zero.
    std::memset(buffer, 0, length);
    std::memcpy(buffer, MacPlaceholder().data(), kMacPicturePlaceholderSize);
    return 1;
}

void AppendMetafileRecord(std::vector<uint8_t>* out, uint16_t function, std::initializer_list<int16_t> params) {
    // An empty parameter list gives 3 words, the 6 bytes of the closing record.
    AppendU32(out, uint32_t(3 + params.size()));
    AppendU16(out, function);
    for (int16_t p : params) AppendU16(out, uint16_t(p));
}
