// The document's table of format records: small interned records with a
// paragraph-level feature kind, four values and a character attribute set.
#pragma once
#include <cstdint>

struct Document;

struct FormatRecord {
    uint8_t flags;  // bits 0-1 kind, bit 6 second flag, bit 7 free slot
    uint8_t spare;
    int16_t values[4];
    int16_t attributeSet;
};
static_assert(sizeof(FormatRecord) == 12, "format records are 12 bytes");

constexpr uint8_t kFormatRecordKind = 0x03;
constexpr uint8_t kFormatRecordFlag = 0x40;
constexpr uint8_t kFormatRecordFree = 0x80;

bool FormatRecordsEqual(const FormatRecord* a, const FormatRecord* b);
int FindOrAddFormatRecord(Document* doc, const FormatRecord* record);
void MakeDefaultFormatRecord(Document* doc, FormatRecord* out);
int AddDefaultFormatRecord(Document* doc);
int ChangeFormatRecord(Document* doc, int index, const FormatRecord* change);
int CopyFormatRecordToDocument(Document* source, Document* target, int index);
void InitFormatKey(FormatRecord* key);
// The record at index, or entry 0 when the index is out of range; null
// while the table is empty.
const FormatRecord* GetFormatRecord(const Document* doc, int index);
