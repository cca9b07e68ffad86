// The least of mail merge that fields and formulas read: a data source
// with its field names, types and the current record's texts, held in
// memory (the readers of dBASE tables and delimited files put their record
// here), and the day numbers of dates.
#pragma once
#include <cstdint>

struct Document;

constexpr int kMergeFieldMax = 64;
constexpr int kMergeFieldNameMax = 40;
constexpr int kMergeValueMax = 100;

// Data types of fields.
constexpr int kMergeTypeDate = 0;
constexpr int kMergeTypeNumeric = 6;

// A document's data source: its type and path as the document names it,
// and what reading it gave (a record count of -1 until it is read).
struct MergeDataSource {
    int32_t type;
    wchar_t path[261];
    int32_t recordCount;
    int32_t fieldCount;
    wchar_t names[kMergeFieldMax][kMergeFieldNameMax + 1];
    wchar_t values[kMergeFieldMax][kMergeValueMax + 1];
    int32_t types[kMergeFieldMax];
};

// Gives the document a copy of the source (null removes it); 1 or 0.
int AttachMergeDataSource(Document* doc, const MergeDataSource* source);
MergeDataSource* GetMergeDataSource(const Document* doc);
void FreeMergeDataSource(MergeDataSource* source);

// Loads the document's data-field name list once (kept with the source).
void EnsureDataFieldNames(Document* doc);
int GetDataFieldCount(const Document* doc);
// Empty text for an index out of range.
const wchar_t* GetDataFieldName(const Document* doc, int index);
// The type code of a data field, -1 without fields.
int GetDataFieldType(const Document* doc, int index);
// The field's current text (kind 8) or its value prepared for calculation
// (kind 9, the same text here); cut to capacity - 1.
int GetMergeFieldText(const Document* doc, int index, int kind, wchar_t* out, int capacity);
// The number of records of the document's source, negative without one.
int ProbeDataSource(const Document* doc);

// Dates as "CCYYMMDD" and day numbers counted from 1 January 4713 BC.
long DateTextToDayNumber(const wchar_t* text);
void DayNumberToDateText(long day, wchar_t* out);  // 9 units
// Below 30: 2000 +; 30 to 99: 1900 +; else unchanged.
int ExpandTwoDigitYear(int year);
