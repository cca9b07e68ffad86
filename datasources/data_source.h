// Data sources of mail merge: a dBASE table or a delimited text file, opened
// by path and source type, looked for in fallback folders, walked record by
// record in one of three record sets, handing out field values as text.
// Every operation dispatches on the source type to the reader behind it
// (tools/text_source.h, tools/dbase_source.h).
#pragma once
#include <cstdint>

struct FileObject;

// Source types, as documents, dialogs and the command line store them.
constexpr int kSourceTextList = 3;      // the locale's list separator, bytes as characters
constexpr int kSourceTextTab = 4;       // tab
constexpr int kSourceDbase = 5;         // the table's code page
constexpr int kSourceTextOemList = 64;  // list separator, DOS 850 text
constexpr int kSourceTextOemTab = 65;   // tab, DOS 850 text
constexpr int kSourceDbaseOem = 66;     // DOS text through the 850 table
constexpr int kSourceDbaseUtf8 = 69;    // UTF-8

// Record sets of GoToDataRecord.
constexpr int kRecordsAll = 1;
constexpr int kRecordsSelected = 2;
constexpr int kRecordsRange = 3;

// Kinds of DataField.
constexpr int kDataDate = 0;
constexpr int kDataText = 1;
constexpr int kDataGeneratedName = 3;
constexpr int kDataName = 4;
constexpr int kDataLogical = 5;
constexpr int kDataNumber = 6;
constexpr int kDataTextSource = 7;

// GetMergeFieldText: the text for display, or the value for formulas.
constexpr int kMergeTextDisplay = 8;
constexpr int kMergeTextValue = 9;

// One field value. size is the text's capacity + 18; raw holds a date as
// "DD.MM.YYYY" or a number's double, else zeros.
struct DataField {
    int32_t size;
    union {
        wchar_t dateText[12];
        double number;
        uint8_t bytes[24];
    } raw;
    int32_t kind;
    wchar_t text[1];  // capacity characters, terminated
};
static_assert(sizeof(DataField::raw) == 24);

// A field by index or by name.
struct DataFieldKey {
    DataFieldKey(int i) : index(i), name(nullptr) {}
    DataFieldKey(const wchar_t* n) : index(-1), name(n) {}
    int index;
    const wchar_t* name;
};

struct DataSource {
    wchar_t path[261];
    FileObject* selectionFile;
    int16_t sourceType;
    int16_t recordMode;  // 0 before the first GoToDataRecord
    int16_t fieldCount;
    int32_t recordCount;
    int32_t currentRecord;  // from 1
    int32_t rangeFirst;
    int32_t rangeLast;
    void* reader;  // TextSourceReader or DbaseTable
};

// Called once per field: kind is the kind + 1 of a field name (0 for none),
// value the field's value (null for names and fields without a value).
// 0 stops a walk of a text source.
using DataFieldCallback = int (*)(void* context, int index, const wchar_t* text, int kind, const DataField* value);

// capacity -1: the whole text; with a text at most its length + 1. Freed
// with FreeMem; null without memory.
DataField* NewDataField(const wchar_t* text, int capacity, int kind);
const wchar_t* GetMergeFieldText(const DataField* field, int what);

DataSource* OpenDataSource(const wchar_t* path, int sourceType);
// Tries the path, then its file name in the document's folder, the user's
// documents folder and the program folder; the path buffer (261) gets the
// place where it opened.
DataSource* FindDataSource(wchar_t* path, int sourceType, const wchar_t* documentPath);
// what 1: the type that opened, 2: the record count, else 1; -1 when
// nothing opens.
int ProbeDataSource(wchar_t* path, int sourceType, const wchar_t* documentPath, int what);
void CloseDataSource(DataSource* source);

int GoToDataRecord(DataSource* source, int mode);
int NextDataRecord(DataSource* source);
int SetDataRecordRange(DataSource* source, int first, int last);
int CountDataRecords(DataSource* source);
int GetDataRecordCount(const DataSource* source);
int GetDataFieldValue(DataSource* source, DataFieldKey field, DataField** out, int maximum);
int GetDataFieldText(DataSource* source, DataFieldKey field, wchar_t* buffer, int maximum);
int GetSourceFieldWidth(DataSource* source, DataFieldKey field);
void ForEachDataField(DataSource* source, DataFieldCallback callback, void* context, int record);

// The selection byte of record n (from 1): 1 selected, 0 not.
int IsDataRecordSelected(const DataSource* source, int record);

int SourceTypeFromChoice(int index);
int ChoiceFromSourceType(int type);
int ClearDataSourceText(wchar_t* buffer);
int DataSourceNoOperation();

// The user name that stands for "no user name known".
constexpr const wchar_t* kAnonymousUserName = L"qlv";
// The selection file's path for a source path (261 units); 0 when too long.
int MakeSelectionFilePath(const wchar_t* path, const wchar_t* userName, wchar_t* out);
