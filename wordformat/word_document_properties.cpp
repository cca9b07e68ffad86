/*
 * Builds, reads and writes an 800-byte DOP image in which each field sits at its stored offset.
 * Reading first fills in the defaults of a new document, then lays over them the fields the stored
 * length holds whole, so a short record keeps defaults for the rest. The typography, drawing grid
 * and AutoSummary parts go through their own records and are put back into the image. Writing
 * hands out a prefix of the image, its length chosen by nFib.
 */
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

// Both bounds must be entries of kFieldStarts (0, 84, 88 and 500 are), since a field that crosses
// either one is skipped. With length 15 the field at 14 to 16 is left alone and keeps its default
// 425.
void CopyFields(uint8_t* to, const uint8_t* from, uint32_t length, uint32_t first, uint32_t last) {
    const size_t n = sizeof(kFieldStarts) / sizeof(kFieldStarts[0]);
    // The last entry, 500, only ends the field before it, so the loop stops one short.
    for (size_t i = 0; i + 1 < n; ++i) {
        uint32_t start = kFieldStarts[i], end = kFieldStarts[i + 1];
        if (start < first || end > last) continue;
        if (end <= length) std::memcpy(to + start, from + start, end - start);
    }
}

constexpr uint32_t kTypographyAt = 90, kDrawingGridAt = 400, kAutoSummaryAt = 414, kCompatibility60At = 8;

// Unpacks one part into a record and places its image in the DOP; a part
// that the stored length does not hold whole keeps what CopyFields took.
template <typename Record>
void PlacePart(uint8_t* dop, uint32_t at, const uint8_t* bytes, uint32_t length,
               uint32_t (*unpack)(Record*, const uint8_t*, uint32_t)) {
    Record part;
    // The test of length against at comes first because length - at is unsigned and would wrap.
    // With length 405 the grid needs bytes up to 410, so unpack answers 0: the words at 400 and
    // 402 stay as CopyFields stored them and the other three keep their defaults.
    if (length < at || unpack(&part, bytes + at, length - at) == 0) return;
    std::memcpy(dop + at, part.bytes, sizeof part.bytes);
}

// The parts are images of their stored bytes: an unpack resets, then
// copies them when they are all there.
template <typename Part>
uint32_t UnpackImage(Part* part, const uint8_t* bytes, uint32_t available, void (*reset)(Part*)) {
    // Resetting before the length test leaves a failed unpack with defaults instead of
    // uninitialized bytes.
    reset(part);
    if (!bytes || available < sizeof part->bytes) return 0;
    std::memcpy(part->bytes, bytes, sizeof part->bytes);
    return uint32_t(sizeof part->bytes);
}

}  // namespace

void ResetTypography(Typography* t) { std::memset(t->bytes, 0, kTypographySize); }
uint32_t UnpackTypography(Typography* t, const uint8_t* bytes, uint32_t available) {
    return UnpackImage(t, bytes, available, ResetTypography);
}
int PackTypography(const Typography* t, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return FinishPack(t->bytes, kTypographySize, out, capacity, size);
}

// The five words cover all 10 bytes, so no clearing is needed first; a field added here must be
// set too.
void ResetDrawingGrid(DrawingGrid* grid) {
    uint8_t* b = grid->bytes;
    Put16(b, 0, 1417);  // xaGrid
    Put16(b, 2, 1417);  // yaGrid
    Put16(b, 4, 180);   // dxaGrid
    Put16(b, 6, 180);   // dyaGrid
    Put16(b, 8, 0x8181);  // display steps 1, fTurnItOff, fFollowMargins
}
uint32_t UnpackDrawingGrid(DrawingGrid* grid, const uint8_t* bytes, uint32_t available) {
    return UnpackImage(grid, bytes, available, ResetDrawingGrid);
}
int PackDrawingGrid(const DrawingGrid* grid, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return FinishPack(grid->bytes, kDrawingGridSize, out, capacity, size);
}

void ResetAutoSummaryInfo(AutoSummaryInfo* info) {
    uint8_t* b = info->bytes;
    Put16(b, 0, 0x0011);  // fValid, fUpdateProps
    Put16(b, 2, 25);      // wDlgLevel
    Put32(b, 4, 100);     // lHighestLevel
    Put32(b, 8, 25);      // lCurrentLevel
}
uint32_t UnpackAutoSummaryInfo(AutoSummaryInfo* info, const uint8_t* bytes, uint32_t available) {
    return UnpackImage(info, bytes, available, ResetAutoSummaryInfo);
}
int PackAutoSummaryInfo(const AutoSummaryInfo* info, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return FinishPack(info->bytes, kAutoSummarySize, out, capacity, size);
}

void ResetCompatibilityOptions60(CompatibilityOptions60* options) { options->word = 0xF000; }
uint32_t UnpackCompatibilityOptions60(CompatibilityOptions60* options, const uint8_t* bytes, uint32_t available) {
    ResetCompatibilityOptions60(options);
    if (!bytes || available < 2) return 0;
    options->word = LoadU16(bytes);
    return 2;
}
int PackCompatibilityOptions60(const CompatibilityOptions60* options, uint8_t* out, uint32_t capacity,
                               uint32_t* size) {
    uint8_t b[2];
    StoreU16(b, options->word);
    return FinishPack(b, 2, out, capacity, size);
}

uint32_t DocumentProperties::Marker() const { return LoadU32(bytes + 792); }

void ResetDocumentProperties(DocumentProperties* dop) {
    uint8_t* b = dop->bytes;
    // Fields not set below stay zero, and so does the whole typography part, which has no defaults
    // of its own.
    std::memset(b, 0, kDopSize);
    b[0] = 0x02 | 0x20;            // fWidowControl, footnotes at the page bottom
    Put16(b, 2, 1 << 2);           // first footnote number 1
    b[4] = 0x01;
    b[5] = 0x08;                   // fHyphCapitals
    b[6] = 0x01 | 0x04 | 0x08 | 0x80;  // fBackup, fPagHidden, fPagResults, fDfltTrueType
    b[7] = 0x08 | 0x10;            // fRMView, fRMPrint
    CompatibilityOptions60 compatibility;
    ResetCompatibilityOptions60(&compatibility);
    PackCompatibilityOptions60(&compatibility, b + kCompatibility60At, 2, nullptr);
    Put16(b, 10, 708);
    Put16(b, 14, 425);
    Put16(b, 32, 2);
    Put16(b, 52, 1 << 2);          // first endnote number 1
    Put16(b, 54, uint16_t(3 | 2 << 6 | 1 << 12));
    Put16(b, 82, uint16_t(1 | 100 << 3));
    DrawingGrid grid;
    ResetDrawingGrid(&grid);
    PackDrawingGrid(&grid, b + kDrawingGridAt, kDrawingGridSize, nullptr);
    // The outline level sits in bits 1 to 4: the low byte is 0x12, from which OutlineLevel() gets
    // 9.
    Put16(b, 410, uint16_t(9 << 1 | 1 << 12 | 1 << 13));
    AutoSummaryInfo summary;
    ResetAutoSummaryInfo(&summary);
    PackAutoSummaryInfo(&summary, b + kAutoSummaryAt, kAutoSummarySize, nullptr);
    Put16(b, 494, 2);
    b[598] = 0x80;
    Put32(b, 792, kDopMarker);
}

uint32_t UnpackDocumentProperties(DocumentProperties* dop, const uint8_t* bytes, uint32_t length, int version) {
    // The reset precedes the null test, so a call without bytes still yields a new document's
    // properties.
    ResetDocumentProperties(dop);
    if (!bytes) return 0;
    uint8_t* b = dop->bytes;
    CopyFields(b, bytes, length, 0, 84);
    CompatibilityOptions60 compatibility;
    // A record under 10 bytes passes null, which makes the unpack answer 0 and skips the merge.
    if (UnpackCompatibilityOptions60(&compatibility, length >= 10 ? bytes + kCompatibility60At : nullptr, 2) &&
        version == 6) {
        // Word 6 keeps its twelve compatibility switches at offset 8 only.
        uint32_t options = LoadU32(b + 84);
        // Replaces the low twelve bits and keeps the upper twenty; a word of 0xF0A5 contributes
        // 0x0A5. From length 88 on, the next CopyFields puts the stored value at 84 over this
        // result.
        Put32(b, 84, (options & ~0xFFFu) | (compatibility.word & 0xFFFu));
    }
    if (length <= 84) return 84;
    CopyFields(b, bytes, length, 84, 88);
    if (length <= 88) return 88;
    CopyFields(b, bytes, length, 88, 500);
    PlacePart<Typography>(b, kTypographyAt, bytes, length, UnpackTypography);
    PlacePart<DrawingGrid>(b, kDrawingGridAt, bytes, length, UnpackDrawingGrid);
    PlacePart<AutoSummaryInfo>(b, kAutoSummaryAt, bytes, length, UnpackAutoSummaryInfo);
    if (length >= 800) {
        std::memcpy(b + 500, bytes + 500, 292);
        Put32(b, 792, LoadU32(bytes + 792));
        Put32(b, 796, LoadU32(bytes + 796));
        return 800;
    }
    // Lengths 793 to 799 do not hold both closing words, so neither is taken and the default
    // marker stays.
    if (length >= 793) {
        std::memcpy(b + 500, bytes + 500, 292);
        return 792;
    }
    // At most 292 bytes here, as longer records have returned above. The tail is copied by bytes,
    // not by fields: length 600 takes 100 of them.
    if (length > 500) std::memcpy(b + 500, bytes + 500, length - 500);
    return length;
}

int PackDocumentProperties(const DocumentProperties* dop, uint8_t* out, uint32_t capacity, uint32_t* size, uint16_t nFib) {
    if (!dop) return 0;
    // The 84-byte form ends before the options at 84, so there only the word at 8 carries
    // compatibility switches.
    uint32_t n = nFib <= 102 ? 84 : nFib <= 105 ? 88 : kDopSize;
    return FinishPack(dop->bytes, n, out, capacity, size);
}
