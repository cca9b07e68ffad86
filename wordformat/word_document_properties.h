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

void ResetDocumentProperties(DocumentProperties* dop);
// Bytes used of the stored length; 0 without bytes.
uint32_t UnpackDocumentProperties(DocumentProperties* dop, const uint8_t* bytes, uint32_t length, int version);
// 84 bytes for nFib up to 102, 88 for 103 to 105, 800 from 106 on.
int PackDocumentProperties(const DocumentProperties* dop, uint8_t* out, uint32_t capacity, uint32_t* size, uint16_t nFib);
