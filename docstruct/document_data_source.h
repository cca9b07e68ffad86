// The document's side of mail merge: its data source, the values of the
// loaded record (the DataField list), the field names offered to dialogs,
// the texts of data fields (type 0) and database fields (type 22), the
// merge-field names in order of first use, the records of both kinds of
// field, and loading the values again when the data record changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "services/language_file.h"
#include "datasources/data_source.h"

struct Document;
struct Paragraph;
struct Story;
struct View;
struct DocumentMergeData;

// Texts and lists of the language file.
constexpr uint32_t kTextNoMergeSource = TEXT_ID(16062);   // a print run without a source
constexpr uint32_t kTextGeneratedFieldName = TEXT_ID(16066);  // "%d": a field without a name
constexpr uint32_t kTextDatabaseFieldCode = TEXT_ID(17075);   // "%s": the code of a database field
constexpr uint32_t kDefaultFieldNamesList = LIST_ID(15807);

// Data fields (type 0): payload units.
constexpr int kDataFieldResultOffset = 6;
constexpr int kDataFieldNoRecord = 0x8001;
// Database fields (type 22): 101 payload units, 107 in all.
constexpr int kDatabaseFieldUnits = 107;
constexpr int kDatabaseFieldNameUnit = 1;  // of the payload
constexpr int kDatabaseFieldNameUnits = 30;
constexpr int kDatabaseFieldResultUnit = 31;
constexpr int kDatabaseFieldResultUnits = 70;
constexpr uint16_t kDatabaseFieldAsCode = 0x1;
constexpr uint16_t kDatabaseFieldAsNumber = 0x2;
constexpr uint32_t kDatabaseOptionsNumbering = 0x4;
constexpr uint32_t kDatabaseOptionsBit15 = 0x8000;

// The record, made when missing (null without memory), and its release.
DocumentMergeData* GetDocumentMergeData(Document* doc);
const DocumentMergeData* FindDocumentMergeData(const Document* doc);
void FreeDocumentMergeData(Document* doc);
// Names the document's source (an empty or null path: none); the lists of
// the old source are dropped.
int SetDocumentDataSource(Document* doc, const wchar_t* path, int type);

DataSource* OpenDocumentDataSource(Document* doc);
int GetDataFieldDisplayWidth(Document* doc, const wchar_t* name);
// The merge field record of an instruction "MERGEFIELD Name" (the name may
// be quoted; switches after it are passed over): the field of the
// document's source of that name, else of the name's number in `unknown`,
// where a name the list lacks is added.
// Its result shows the name in braces until a record's values reach it.
std::vector<uint16_t> MakeMergeFieldRecord(Document* doc, const wchar_t* instruction,
                                           std::vector<std::wstring>* unknown);
// A source named after the letter was read: every data field still showing
// its name in braces takes the field of that name in the source (its number
// was that of the name among the letter's own names). The fields matched.
int MatchDataFieldsByName(Document* doc);
int LoadDataFieldList(Document* doc, DataSource* source);
int AddDataFieldEntry(void* document, int index, const wchar_t* text, int kind, const DataField* value);
int BuildDefaultDataFieldList(Document* doc);
void FreeDataFieldList(Document* doc);
// -1 without a list; an index beyond the list takes the last entry.
int GetDataFieldKind(const Document* doc, int index);
// The list's entry (null outside the list).
const DataField* GetDataFieldEntry(const Document* doc, int index);

// One block of count pointers followed by the names; FreeMem frees it.
wchar_t** ListSourceFieldNames(const wchar_t* path, int type, bool firstRecordNames, int* count);
wchar_t** ListDocumentFieldNames(Document* doc, int* count);
int CollectDataFieldName(void* list, int index, const wchar_t* text, int kind, const DataField* value);
void EnsureDataFieldNames(Document* doc);
void FreeDataFieldNames(Document* doc);
// The loaded names (EnsureDataFieldNames first); empty outside the list.
int GetDataFieldNameCount(const Document* doc);
const wchar_t* GetDataFieldNameAt(const Document* doc, int index);

// Field texts for layout.
const wchar_t* GetDataFieldResult(Story* story, Paragraph* para, uint16_t* record, bool refresh);
const wchar_t* UpdateDataFieldResult(Document* doc, Paragraph* para, uint16_t* record, int32_t dataRecord);
const wchar_t* GetDatabaseFieldText(Story* story, uint16_t* record, bool refresh);
// Builds a data field with an empty result of capacity characters into
// buffer (capacity + 12 units); the units written.
int MakeDataField(uint16_t* buffer, int fieldIndex, int capacity, int flagByte);
int MakeDatabaseField(uint16_t* buffer, int* size, const wchar_t* name);
// The name of a database field (at most size units with the terminator);
// its length + 1.
int GetDatabaseFieldName(const uint16_t* record, wchar_t* buffer, int size);

int FindMergeFieldName(const Document* doc, const wchar_t* name);
int FindOrAddMergeFieldName(Document* doc, const wchar_t* name);
void ClearMergeFieldNames(Document* doc);
// A NUL-separated list ended by an empty name (an AllocMem block or null).
// Found: the name in the list; not found and not add: null; add: the
// (possibly moved) list with the name appended.
wchar_t* FindOrAddInNameList(wchar_t* list, const wchar_t* name, bool add);

constexpr uint32_t kChangeDataRecord = 0x1;
constexpr uint32_t kChangeKeepLoadedRecord = 0x2000;

// The data record changed: the field names are dropped (unless a print
// run holds them), the loaded record becomes the shown record (unless
// kChangeKeepLoadedRecord is given) and the values are loaded again (from
// the print run's source when one is open). 1 when the document has a data
// source.
int ReloadDataFields(Document* doc, uint32_t flags);
