#include "wordformat/word_document_properties.h"

#include <cstring>

#include "base/byte_order.h"
#include "wordformat/word_codec_support.h"

namespace {

void Put16(uint8_t* b, uint32_t at, uint16_t v) { StoreU16(b + at, v); }
void Put32(uint8_t* b, uint32_t at, uint32_t v) { StoreU32(b + at, v); }

// Where each stored field begins, up to the raw tail at 500; a field is
// taken only when it lies wholly within the stored length.
const uint16_t kFieldStarts[] = {
    0, 2, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 34, 38, 42, 46, 48, 52, 54, 56, 60, 64, 68, 70, 74, 78, 82,
    84, 88,
    // Typography: its word, the two counts, the two punctuation lists.
    90, 92, 94, 96, 298,
    // The drawing grid.
    400, 402, 404, 406, 408,
    410, 412,
    // AutoSummary.
    414, 416, 418, 422,
    426, 430, 434, 438, 442, 472, 476, 480, 484, 488, 492, 494, 496, 498, 500};

void CopyFields(uint8_t* to, const uint8_t* from, uint32_t length, uint32_t first, uint32_t last) {
    const size_t n = sizeof(kFieldStarts) / sizeof(kFieldStarts[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
        uint32_t start = kFieldStarts[i], end = kFieldStarts[i + 1];
        if (start < first || end > last) continue;
        if (end <= length) std::memcpy(to + start, from + start, end - start);
    }
}

}  // namespace

uint32_t DocumentProperties::Marker() const { return LoadU32(bytes + 792); }

void ResetDocumentProperties(DocumentProperties* dop) {
    uint8_t* b = dop->bytes;
    std::memset(b, 0, kDopSize);
    b[0] = 0x02 | 0x20;            // fWidowControl, footnotes at the page bottom
    Put16(b, 2, 1 << 2);           // first footnote number 1
    b[4] = 0x01;
    b[5] = 0x08;                   // fHyphCapitals
    b[6] = 0x01 | 0x04 | 0x08 | 0x80;  // fBackup, fPagHidden, fPagResults, fDfltTrueType
    b[7] = 0x08 | 0x10;            // fRMView, fRMPrint
    Put16(b, 8, 0xF000);
    Put16(b, 10, 708);
    Put16(b, 14, 425);
    Put16(b, 32, 2);
    Put16(b, 52, 1 << 2);          // first endnote number 1
    Put16(b, 54, uint16_t(3 | 2 << 6 | 1 << 12));
    Put16(b, 82, uint16_t(1 | 100 << 3));
    Put16(b, 400, 1417);
    Put16(b, 402, 1417);
    Put16(b, 404, 180);
    Put16(b, 406, 180);
    Put16(b, 408, 0x8181);
    Put16(b, 410, uint16_t(9 << 1 | 1 << 12 | 1 << 13));
    Put16(b, 414, 0x0011);
    Put16(b, 416, 25);
    Put32(b, 418, 100);
    Put32(b, 422, 25);
    Put16(b, 494, 2);
    b[598] = 0x80;
    Put32(b, 792, kDopMarker);
}

uint32_t UnpackDocumentProperties(DocumentProperties* dop, const uint8_t* bytes, uint32_t length, int version) {
    ResetDocumentProperties(dop);
    if (!bytes) return 0;
    uint8_t* b = dop->bytes;
    CopyFields(b, bytes, length, 0, 84);
    if (version == 6 && length >= 10) {
        // Word 6 keeps its twelve compatibility switches at offset 8 only.
        uint32_t options = LoadU32(b + 84);
        Put32(b, 84, (options & ~0xFFFu) | (LoadU16(b + 8) & 0xFFFu));
    }
    if (length <= 84) return 84;
    CopyFields(b, bytes, length, 84, 88);
    if (length <= 88) return 88;
    CopyFields(b, bytes, length, 88, 500);
    if (length >= 800) {
        std::memcpy(b + 500, bytes + 500, 292);
        Put32(b, 792, LoadU32(bytes + 792));
        Put32(b, 796, LoadU32(bytes + 796));
        return 800;
    }
    if (length >= 793) {
        std::memcpy(b + 500, bytes + 500, 292);
        return 792;
    }
    if (length > 500) std::memcpy(b + 500, bytes + 500, length - 500);
    return length;
}

int PackDocumentProperties(const DocumentProperties* dop, uint8_t* out, uint32_t capacity, uint32_t* size, uint16_t nFib) {
    if (!dop) return 0;
    uint32_t n = nFib <= 102 ? 84 : nFib <= 105 ? 88 : kDopSize;
    return FinishPack(dop->bytes, n, out, capacity, size);
}
