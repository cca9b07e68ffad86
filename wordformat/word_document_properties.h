// The document properties (DOP): an 800-byte image of the stored form with
// every field at its stored offset, the defaults of a new document, and
// unpacking of the shorter forms of older versions field by field.
#pragma once
#include <cstdint>

constexpr uint32_t kDopSize = 800;
constexpr uint32_t kDopMarker = 0xDEADBEAF;

struct DocumentProperties {
    uint8_t bytes[kDopSize];
    uint16_t DxaTab() const { return uint16_t(bytes[10] | bytes[11] << 8); }
    uint16_t NRevision() const { return uint16_t(bytes[32] | bytes[33] << 8); }
    uint32_t Marker() const;
    uint8_t OutlineLevel() const { return uint8_t((bytes[410] >> 1) & 15); }
};

// The parts of the DOP with operations of their own, each the image of its
// stored form: the typography settings (DOPTYPOGRAPHY, at 90), the drawing
// grid (DOGRID, at 400), the AutoSummary settings (ASUMYI, at 414) and the
// Word 6 compatibility word (at 8).
constexpr uint32_t kTypographySize = 310, kDrawingGridSize = 10, kAutoSummarySize = 12;
struct Typography {
    uint8_t bytes[kTypographySize];
};
struct DrawingGrid {
    uint8_t bytes[kDrawingGridSize];
};
struct AutoSummaryInfo {
    uint8_t bytes[kAutoSummarySize];
};
struct CompatibilityOptions60 {
    uint16_t word;
};

// Each unpack resets its record first and answers the stored size, 0 with
// fewer bytes; each pack reports the size and fails only for a buffer that
// is too short.
void ResetTypography(Typography* t);
uint32_t UnpackTypography(Typography* t, const uint8_t* bytes, uint32_t available);
int PackTypography(const Typography* t, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetDrawingGrid(DrawingGrid* grid);
uint32_t UnpackDrawingGrid(DrawingGrid* grid, const uint8_t* bytes, uint32_t available);
int PackDrawingGrid(const DrawingGrid* grid, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetAutoSummaryInfo(AutoSummaryInfo* info);
uint32_t UnpackAutoSummaryInfo(AutoSummaryInfo* info, const uint8_t* bytes, uint32_t available);
int PackAutoSummaryInfo(const AutoSummaryInfo* info, uint8_t* out, uint32_t capacity, uint32_t* size);
void ResetCompatibilityOptions60(CompatibilityOptions60* options);
uint32_t UnpackCompatibilityOptions60(CompatibilityOptions60* options, const uint8_t* bytes, uint32_t available);
int PackCompatibilityOptions60(const CompatibilityOptions60* options, uint8_t* out, uint32_t capacity, uint32_t* size);

void ResetDocumentProperties(DocumentProperties* dop);
// Bytes used of the stored length; 0 without bytes.
uint32_t UnpackDocumentProperties(DocumentProperties* dop, const uint8_t* bytes, uint32_t length, int version);
// 84 bytes for nFib up to 102, 88 for 103 to 105, 800 from 106 on.
int PackDocumentProperties(const DocumentProperties* dop, uint8_t* out, uint32_t capacity, uint32_t* size, uint16_t nFib);
