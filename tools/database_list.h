// The database list: the keys that a document's database fields name, the
// key values of every record of a source, and blocks of paragraphs built
// for each used key from a template in a small markup (font, size, colour,
// bold, italic, underline, raised and lowered text, tabs, line and
// paragraph breaks and field values of the key's record).
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct DataSource;
struct Document;
struct MemPool;
struct Paragraph;
struct Story;

constexpr uint32_t kTextDatabaseListStyle = TEXT_ID(17076);
constexpr uint32_t kTextNumberPseudoField = TEXT_ID(17081);

// Flags of the settings (the document's mergeFlags).
constexpr uint32_t kListNumbering = 0x4;
constexpr uint32_t kListFirstRecordNames = 0x8;
// Paragraph flag of generated paragraphs.
constexpr uint16_t kParaGenerated = 0x2000;

// The document holds these in its merge record (mergeStrings, mergeFlags,
// the merge setting value as the source type).
struct DatabaseListSettings {
    wchar_t* keyField;
    wchar_t* texts[2];  // carried along
    wchar_t* templateText;
    wchar_t* sourcePath;
    uint32_t flags;
    int32_t sourceType;
};
// The document's settings (pointers to its own texts).
DatabaseListSettings GetDatabaseListSettings(Document* doc);
// Copies the record with its five texts in the document's heap.
void CopyMergeFieldRecord(Document* doc, DatabaseListSettings* target, const DatabaseListSettings* source);
void FreeMergeFieldRecord(DatabaseListSettings* record);

constexpr int kShortKeyChars = 10;

struct DatabaseKey {
    wchar_t* pooled;                     // names longer than 10 characters
    wchar_t inlineName[kShortKeyChars + 1];
    Paragraph* block;
    int32_t number;
};

struct DatabaseRun {
    Story* story;
    Paragraph* first;
};

constexpr uint32_t kKeySetRuns = 0x4;

struct DatabaseKeySet {
    MemPool* pool;
    uint32_t flags;
    int32_t count;
    int32_t capacity;
    DatabaseKey* entries;  // sorted by name, case-insensitive
    DatabaseRun* runs;
    int32_t runCount;
    int32_t runCapacity;
};

inline const wchar_t* KeyName(const DatabaseKey& key) { return key.pooled ? key.pooled : key.inlineName; }

int InitDatabaseKeySet(DatabaseKeySet* set);
void FreeDatabaseKeySet(DatabaseKeySet* set, Document* doc);
// The entry's index, or -1 with the insertion position in *position.
int FindDatabaseKey(const DatabaseKeySet* set, const wchar_t* name, int* position);
int InsertDatabaseKey(DatabaseKeySet* set, const wchar_t* name);
// Collects the keys of the whole document (and the runs of generated
// paragraphs); 0 when the pool cannot be made.
int BuildDatabaseKeySet(Document* doc, DatabaseKeySet* set);

// n pointers followed by the texts (FreeMem frees the block), null when
// there is nothing or memory runs out.
wchar_t** ListDatabaseKeyValues(Document* doc, int* count);
// One block of paragraphs for the source's current record.
Paragraph* ExpandDatabaseListTemplate(Document* doc, const DatabaseListSettings* settings, const wchar_t* key,
                                      DataSource* source, wchar_t** fieldNames, int fieldCount, int* number);
// The blocks of every key of the set as one chain, or null.
Paragraph* BuildDatabaseListParagraphs(Document* doc, DatabaseKeySet* set);
