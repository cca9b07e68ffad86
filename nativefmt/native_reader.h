// The native document file: a 12-byte header pointing to a document block,
// which holds a version, a directory of typed records and the records.
// The reader fills a document that has just been reset; it never writes.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct Document;
struct FileObject;

constexpr uint32_t kNativeCheckWord = 0x3141592D;
constexpr int32_t kNativeBlockHeadSize = 10;
constexpr int32_t kNativeDirEntrySize = 8;
constexpr int32_t kNativeNewestVersion = 319;
constexpr int32_t kNativeRefusedVersion = 310;

constexpr uint32_t kTextNativeShortRead = TEXT_ID(16024);
constexpr uint32_t kTextNativeWrongCheck = TEXT_ID(16158);
constexpr uint32_t kTextNativeTooNew = TEXT_ID(16167);
constexpr uint32_t kTextPasswordRefused = TEXT_ID(19187);
constexpr uint32_t kTextPasswordTitle = TEXT_ID(19184);
constexpr uint32_t kTextNoMemory = TEXT_ID(18472);

// Record types of the directory.
enum NativeRecordType : uint16_t {
    kRecordFonts = 0,
    kRecordCharFormats = 1,
    kRecordParaFormats = 2,
    kRecordCharStyles = 3,
    kRecordBodyText = 4,
    kRecordParaStyles = 5,
    kRecordTabLists = 6,
    kRecordNumbering = 7,
    kRecordBorders = 8,
    kRecordMergeSource = 9,
    kRecordSections = 10,
    kRecordPageTable = 11,
    kRecordPageFormats = 12,
    kRecordOptionWords = 13,
    kRecordGrid = 14,
    kRecordPrinterName = 15,
    kRecordSetting32 = 16,
    kRecordSetting16 = 17,
    kRecordStrings = 19,
    kRecordNotes = 20,
    kRecordBookmarks = 22,
    kRecordSummary = 23,
    kRecordObjectFormats = 25,
    kRecordContentsDepth = 26,
    kRecordFormatRecords = 27,
    kRecordSpacingUnit = 28,
    kRecordColours = 31,
    kRecordFax = 32,
    kRecordDocSettings = 33,
    kRecordHyperlinks = 34,
    kRecordMergeRecord = 36,
    kRecordBackground = 37,
    kRecordProtection = 38,
    kRecordTimes = 39,
    kRecordComments = 40,
    kRecordFlags = 41,
    kRecordDrawing = 42,
    kRecordNamedObjects = 43,
    kRecordListStyles = 44,
    kRecordTracking = 45,
    kRecordAttributeSets = 46,
    kRecordAuthors = 47,
    kRecordMergeSettings = 48,
};

struct NativeDirEntry {
    uint16_t type;
    uint16_t parameter;
    uint32_t offset;
};

// The fixed order in which the record types are read.
extern const uint16_t kNativeReadingOrder[42];

// 1 when n is 0 or exactly n bytes were read, else 0; no message.
int32_t ReadBytes(FileObject* file, void* buffer, int32_t n);
// As ReadBytes; a short read shows text 16024 once per load.
int32_t ReadBytesOrReport(FileObject* file, void* buffer, int32_t n);
// Shows text 16024 once per load, as a short read does; returns 0.
int32_t ReportNativeShortRead();
// Copies n bytes (n = 0: until the source ends) in blocks of 512.
int32_t CopyStreamBytes(FileObject* source, FileObject* target, int32_t n);

// The file stands at the document block. 1 when read, 0 on failure.
int32_t ReadNativeDocument(Document* doc, FileObject* file, const wchar_t* path, int32_t byteSwap, int32_t asCopy);
int32_t ReadNativeRecord(Document* doc, const NativeDirEntry* entry, FileObject* file, const wchar_t* path,
                         int32_t asCopy);
int32_t ReadProtectionRecord(Document* doc, uint16_t parameter, int32_t asCopy, FileObject* file);

// Whether this load has shown a message already (the final 16024 is then
// left out); for readers that report failures of their own.
bool NativeLoadMessageShown();
void NoteNativeLoadMessage();

// The scrambler of protected records: its key is a setting of the
// program section (the value the format was written with by default).
void ScrambleNativeBytes(uint8_t* data, int32_t n);
