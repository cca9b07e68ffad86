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
};

// 1 or 0; a type without a reader succeeds without reading.
int32_t ReadNativeSettingsRecord(NativeRecordContext* context, uint16_t type);
// The format-record table goes before the records are read.
void ForgetFormatRecords(Document* doc);
// After the records: what the reading order leaves to the end.
int32_t FinishNativeRecords(Document* doc);

// Per-load state kept in the document's native-file flags.
constexpr uint32_t kNativeLoadedAsCopy = 0x1;
constexpr uint32_t kNativeTextScrambled = 0x2;
void SetDocumentLoadedAsCopy(Document* doc, bool asCopy);
void SetDocumentScrambled(Document* doc, bool scrambled);
