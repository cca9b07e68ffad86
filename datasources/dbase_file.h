// dBASE tables as files: the header and field descriptors of the versions
// in use (dBASE III and IV with and without memo, FoxPro and Visual FoxPro),
// the language byte with the code page it stands for, records read one at
// a time and written back in place, delete marks, memo files (.dbt of
// dBASE III and IV, .fpt of FoxPro) and new tables. Tables open for
// reading; a write opens the file for writing only to write the change.
//
// Broken tables are refused or read with a defined result: a record length
// that cannot hold the fields refuses the table, a record count beyond the
// records in the file counts those present, memo references past the memo
// file read as empty memos.
#pragma once
#include <cstdint>

struct FileObject;

struct DbaseFieldInfo {
    char name[12];  // as stored, NUL-terminated
    char type;      // C, D, N, F, L, M and others
    uint8_t length;
    uint8_t decimals;
    int32_t offset;  // in the record, after the delete mark
};

enum class DbaseMemoKind { None, Dbase3, Dbase4, Fox };

struct DbaseFile {
    FileObject* file;
    bool writable;
    wchar_t path[261];
    uint8_t version;
    uint8_t languageByte;
    uint32_t codePage;  // 0 when the table names none
    int32_t headerLength;
    int32_t recordLength;
    int32_t recordCount;  // the records present
    int32_t fieldCount;
    DbaseFieldInfo* fields;
    uint8_t* record;  // recordLength bytes of the current record
    int32_t recordNumber;  // from 1; 0 without a current record
    bool recordChanged;
    FileObject* memoFile;
    DbaseMemoKind memoKind;
    int32_t memoBlockSize;
    int32_t memoFileSize;
    bool hasIndex;  // a production index beside the table
};

// Results of the layer.
constexpr int kDbaseOk = 0;
constexpr int kDbaseNoTable = 1;
constexpr int kDbaseNoMemory = 2;
constexpr int kDbaseNoRecord = 3;
constexpr int kDbaseWriteFailed = 4;

// The code page a language byte names; 0 for none or an unknown one.
uint32_t DbaseCodePageOfLanguage(uint8_t languageByte);
// The language byte of a code page; 0 when none stands for it.
uint8_t DbaseLanguageOfCodePage(uint32_t codePage);

// Null when the file is no table; *result says why.
DbaseFile* OpenDbaseFile(const wchar_t* path, int* result);
// Writes a pending change first; the result of that write (the file is
// closed in any case).
int CloseDbaseFile(DbaseFile* table);
// Reads record n (from 1) as the current record; kDbaseNoRecord outside
// 1 to the record count or when the bytes are not there.
int ReadDbaseRecord(DbaseFile* table, int32_t n);
// Writes the current record back when it changed.
int WriteDbaseRecord(DbaseFile* table);
bool IsDbaseRecordDeleted(const DbaseFile* table);
void MarkDbaseRecordDeleted(DbaseFile* table, bool deleted);

// The field's bytes in the current record (length bytes), through the
// bounds-checked reader; 0 for an index outside the fields.
int GetDbaseFieldBytes(const DbaseFile* table, int index, uint8_t* out, int capacity);
// Replaces the field's bytes (padded with blanks or cut to the length).
int SetDbaseFieldBytes(DbaseFile* table, int index, const uint8_t* bytes, int count);
// The memo of a memo field of the current record: an AllocMem block of
// *length bytes (and a 0 byte), null for an empty or missing memo.
uint8_t* ReadDbaseMemo(DbaseFile* table, int index, int32_t* length);

struct DbaseFieldSpec {
    const char* name;  // 8-bit, at most 10 bytes are kept
    char type;
    int length;
    int decimals;
};
// A new table without records and without memo; 1 on success.
int CreateDbaseFile(const wchar_t* path, const DbaseFieldSpec* fields, int count, uint32_t codePage);
