// Readers of the small records of a native document: option words, grid,
// single values; and the checks that validate the records whose targets
// the document model does not hold yet.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;

struct NativeRecordContext {
    Document* doc;
    FileObject* file;  // positioned at the record
    uint16_t parameter;
    int32_t asCopy;
    const wchar_t* path;  // the document's path, for objects that name files
};

// 1 or 0; a type without a reader succeeds without reading.
int32_t ReadNativeSettingsRecord(NativeRecordContext* context, uint16_t type);
// The format-record table goes before the records are read.
void ForgetFormatRecords(Document* doc);
// Before the first record: per-load state of the record readers.
void StartNativeRecords(Document* doc);
// After the records: what the reading order leaves to the end.
int32_t FinishNativeRecords(Document* doc);
// After the load, read or not: drops what only the load itself needed.
void EndNativeRecords(Document* doc);

// Per-load state kept in the document's native-file flags.
constexpr uint32_t kNativeLoadedAsCopy = 0x1;
constexpr uint32_t kNativeTextScrambled = 0x2;
// 8-bit paragraph text was converted by the character set of its font.
constexpr uint32_t kNativeCodePageByFont = 0x4;
// A record held a value that can't stand (the read-error mark).
constexpr uint32_t kNativeReadError = 0x8;
void SetDocumentLoadedAsCopy(Document* doc, bool asCopy);
void SetDocumentScrambled(Document* doc, bool scrambled);
