// The reader of dBASE data sources (types 5, 66 and 69): one value buffer
// per field for the current record, field values as display text (dates in
// the locale's short form, numbers with its separators, logical values as
// words of the language file, memo text), record sets, the program-wide
// status of the last table operation, and new tables from a field list.
#pragma once
#include <cstdint>

#include "services/language_file.h"
#include "datasources/data_source.h"

struct DbaseFile;
struct MemPool;

// Status of the last table operation (GetDbaseStatus).
constexpr int kDbaseStatusOk = 0;
constexpr int kDbaseStatusBusy = -32767;
constexpr int kDbaseStatusNoMemory = -32766;
constexpr int kDbaseStatusEnd = -32765;
constexpr int kDbaseStatusStart = -32764;
constexpr int kDbaseStatusNoTable = -32762;
constexpr int kDbaseStatusNoIndex = -32761;  // a warning: the table is usable
constexpr int kDbaseStatusFailed = -32759;
constexpr int kDbaseStatusNoRecord = -32756;
constexpr int kDbaseStatusWriteFailed = -32755;

// String list of the logical words: true, yes, false, anything else.
constexpr uint32_t kLogicalWordsList = LIST_ID(15601);

struct DbaseTable {
    wchar_t path[261];
    bool hasIndex;
    DbaseFile* table;
    bool changed;
    MemPool* pool;
    int16_t fieldCount;
    uint8_t** values;
};

int GetDbaseStatus();

DbaseTable* OpenDbaseTable(const wchar_t* path, bool withIndex);
// Writes pending changes back; a failed write is reported in the status
// and the table is closed all the same. 1 when everything was written.
int CloseDbaseTable(DbaseTable* table);
int DbaseTop(DbaseTable* table);
int DbaseBottom(DbaseTable* table);
int DbaseNext(DbaseTable* table);
int DbasePrevious(DbaseTable* table);
int DbaseGoTo(DbaseTable* table, int32_t n);
int32_t DbaseRecordNumber(DbaseTable* table);
int32_t DbaseRecordCount(DbaseTable* table);
int DbaseIsDeleted(DbaseTable* table);
int32_t DbaseCountByStepping(DbaseTable* table);
int DbaseWriteBack(DbaseTable* table);
void DbaseMarkDeleted(DbaseTable* table, bool deleted);
// Empties the buffers; the changed flag for the caller to set.
bool* DbaseBlank(DbaseTable* table);
// The value buffer of a field (see the loader for its contents).
uint8_t* DbaseValueBuffer(DbaseTable* table, int index);
int DbaseFieldByName(DbaseTable* table, const wchar_t* name);
int DbaseFieldLength(DbaseTable* table, int index);
int DbaseFieldDecimals(DbaseTable* table, int index);
int DbaseFieldType(DbaseTable* table, int index);
int GetDbaseFieldWidth(DbaseTable* table, DataFieldKey field);

// Reached through the data-source dispatch.
int OpenDbaseSource(DataSource* source, int type);
void CloseDbaseSource(DataSource* source);
int GoToDbaseRecord(DataSource* source, int mode);
int NextDbaseRecord(DataSource* source);
int GetDbaseFieldValue(DataSource* source, DataFieldKey field, DataField** out, int width);
void ForEachDbaseField(DataSource* source, DataFieldCallback callback, void* context, int record);

// A field of a new table; a list ends with an entry without a name.
struct DbaseNewField {
    const wchar_t* name;
    char type;
    int16_t length;
    int16_t decimals;
    int16_t extra;  // passed on unchanged
};
int CreateDbaseTable(const wchar_t* path, const DbaseNewField* fields, uint32_t codePage);
