/*
 * Puts one set of calls over two readers, one for dBASE tables and one for delimited text: a
 * DataSource holds the reader as a bare pointer, and sourceType decides where record moves, field
 * reads and the close are sent. FindDataSource tries several places through OpenDataSource, which
 * offers the file to both readers and then opens the selection file. The caller next goes to a
 * record, takes field values as DataField blocks that it frees with FreeMem, and ends with
 * CloseDataSource. Record moves and field reads on a source without a reader give 0.
 */
#include "datasources/data_source.h"

#include <cwchar>

#include "base/file_layer.h"
#include "base/memory.h"
#include "base/paths.h"
#include "services/application_record.h"
#include "services/program_folders.h"
#include "datasources/dbase_source.h"
#include "datasources/text_source.h"

namespace {

bool IsTextType(int type) {
    return type == kSourceTextList || type == kSourceTextTab || type == kSourceTextOemList || type == kSourceTextOemTab;
}
bool IsDbaseType(int type) { return type == kSourceDbase || type == kSourceDbaseOem || type == kSourceDbaseUtf8; }

// In characters, the end mark included; a text source's value block has this size whatever the
// caller's maximum.
constexpr int kTextFieldCapacity = 8192;

}  // namespace

// With a text, capacity is cut to what the text needs, and a smaller one truncates: "Berlin" with
// -1 gets 7 characters, with 4 it is stored as "Ber". Without a text the capacity stands, at least
// 1, and the caller fills the block.
DataField* NewDataField(const wchar_t* text, int capacity, int kind) {
    const int length = text ? int(wcslen(text)) : 0;
    if (capacity < 0 || (text && capacity > length + 1)) capacity = length + 1;
    if (capacity < 1) capacity = 1;
    auto* field = static_cast<DataField*>(AllocMem(uint32_t(sizeof(DataField) + size_t(capacity) * sizeof(wchar_t))));
    if (!field) return nullptr;
    field->size = capacity + 18;
    field->kind = kind;
    if (text) {
        const int n = length < capacity - 1 ? length : capacity - 1;
        wmemcpy(field->text, text, size_t(n));
        field->text[n] = 0;
    }
    return field;
}

// The result points into the field and dies with it. Only a date has a value that differs from its
// display text.
const wchar_t* GetMergeFieldText(const DataField* field, int what) {
    if (!field) return nullptr;
    if (what == kMergeTextDisplay) return field->text;
    if (what == kMergeTextValue) return field->kind == kDataDate ? field->raw.dateText : field->text;
    return nullptr;
}

// The selection file sits beside the source, one per user: C:\a.b\list.dbf for user anna gives
// C:\a.b\list.anna.sel.
int MakeSelectionFilePath(const wchar_t* path, const wchar_t* userName, wchar_t* out) {
    wchar_t suffix[64];
    if (!userName || !userName[0] || wcscmp(userName, kAnonymousUserName) == 0) wcscpy(suffix, L".sel");
    else swprintf(suffix, 64, L".%ls.sel", userName);
    const wchar_t* slash = wcsrchr(path, L'\\');
    const wchar_t* dot = wcsrchr(path, L'.');
    size_t keep = wcslen(path);
    // A dot before the last backslash belongs to a folder, so C:\a.b\list keeps its whole length.
    if (dot && (!slash || dot > slash)) keep = size_t(dot - path);
    // 260 characters and the end mark fill the 261 units of out.
    if (keep + wcslen(suffix) > 260) {
        out[0] = 0;
        return 0;
    }
    wmemcpy(out, path, keep);
    wcscpy(out + keep, suffix);
    return 1;
}

DataSource* OpenDataSource(const wchar_t* path, int type) {
    if (!path || wcslen(path) > 260) return nullptr;
    auto* source = static_cast<DataSource*>(AllocMem(sizeof(DataSource)));
    if (!source) return nullptr;
    wcscpy(source->path, path);
    // A table first, then delimited text.
    const int dbaseType = type < 64 ? kSourceDbase : type <= 66 ? kSourceDbaseOem : kSourceDbaseUtf8;
    // The table reader gets a type of its own family even when text was asked for: 3 is tried as
    // 5, 65 as 66, and anything above 66 as 69.
    if (!OpenDbaseSource(source, dbaseType)) {
        // A table type that did not open as a table falls back to list-separated text of the same
        // family: 5 and 69 become 3, 66 becomes 64. Other types stay as they are.
        const int textType = type == kSourceDbase || type == kSourceDbaseUtf8 ? kSourceTextList
                             : type == kSourceDbaseOem                         ? kSourceTextOemList
                                                                               : type;
        // A type of no reader (a letter read from Word or RTF names its
        // source without one) opens as a table only.
        if (!IsTextType(textType) || !OpenTextSource(source, textType)) {
            FreeMem(source);
            return nullptr;
        }
    }
    wchar_t selection[261];
    // A missing selection file does not fail the open; selectionFile is then null and
    // IsDataRecordSelected answers 0.
    if (MakeSelectionFilePath(source->path, App().userName, selection)) source->selectionFile = FileOpen(selection, L"rbF");
    return source;
}

DataSource* FindDataSource(wchar_t* path, int type, const wchar_t* documentPath) {
    if (!path || !path[0]) return nullptr;
    if (DataSource* source = OpenDataSource(path, type)) return source;
    wchar_t name[261];
    GetFileNameWithExtension(path, name);
    wchar_t candidate[261];
    // The document's folder, the user's documents folder, the program's folder.
    for (int k = 0; k < 3; ++k) {
        bool made = false;
        // Without a document path this place is skipped and the search goes on with the folders.
        if (k == 0) made = documentPath && documentPath[0] && MakeSiblingPath(documentPath, candidate, name);
        else made = JoinPath(GetProgramFolder(k == 1 ? kFolderPersonal : kFolderProgram), candidate, name) != 0;
        if (!made) continue;
        if (DataSource* source = OpenDataSource(candidate, type)) {
            // Only a hit in a fallback folder rewrites path; when nothing opens, the caller's text
            // is unchanged.
            wcscpy(path, candidate);
            return source;
        }
    }
    return nullptr;
}

int ProbeDataSource(wchar_t* path, int type, const wchar_t* documentPath, int what) {
    DataSource* source = FindDataSource(path, type, documentPath);
    if (!source) return -1;
    // Taken before the close, which frees the block. The path may have been rewritten by
    // FindDataSource and stays so.
    const int answer = what == 1 ? source->sourceType : what == 2 ? source->recordCount : 1;
    CloseDataSource(source);
    return answer;
}

void CloseDataSource(DataSource* source) {
    if (!source) return;
    // The reader goes first, while sourceType can still tell which close it needs; the block that
    // holds both goes last.
    if (source->reader) {
        if (IsTextType(source->sourceType)) CloseTextSource(source);
        else if (IsDbaseType(source->sourceType)) CloseDbaseSource(source);
    }
    if (source->selectionFile) FileClose(source->selectionFile);
    FreeMem(source);
}

int GoToDataRecord(DataSource* source, int mode) {
    if (!source || !source->reader) return 0;
    if (IsTextType(source->sourceType)) {
        // Stored before the reader is called. For a table the mode is only handed on from here.
        source->recordMode = int16_t(mode);
        return GoToTextRecord(source, mode);
    }
    if (IsDbaseType(source->sourceType)) return GoToDbaseRecord(source, mode);
    return 0;
}

int NextDataRecord(DataSource* source) {
    if (!source || !source->reader) return 0;
    if (IsTextType(source->sourceType)) return NextTextRecord(source);
    if (IsDbaseType(source->sourceType)) return NextDbaseRecord(source);
    return 0;
}

// Both ends are included: with 10 records, 3 to 10 is accepted and 3 to 11 returns 0, leaving the
// old range and mode. The call does not move to a record.
int SetDataRecordRange(DataSource* source, int first, int last) {
    if (!source || first <= 0 || first > last || last > source->recordCount) return 0;
    source->rangeFirst = first;
    source->rangeLast = last;
    source->recordMode = kRecordsRange;
    return 1;
}

// Counts deleted records from the current one onward, moving the table along, and stops at the
// first that is not deleted. A live current record gives 0 without a move; -1 means the records
// ran out first. Text sources give 0.
int CountDataRecords(DataSource* source) {
    if (!source || !source->reader || !IsDbaseType(source->sourceType)) return 0;
    auto* table = static_cast<DbaseTable*>(source->reader);
    int count = 0;
    while (DbaseIsDeleted(table)) {
        ++count;
        if (!NextDataRecord(source)) return -1;
    }
    return count;
}

int GetDataRecordCount(const DataSource* source) {
    if (!source) return 0;
    // In range mode this is still the count of the whole source, not of the range.
    return source->recordMode == kRecordsSelected ? 0 : source->recordCount;
}

// Whenever *out is set, the caller owns the block, so test *out and not the returned length: a
// text source hands out a block even for length 0.
int GetDataFieldValue(DataSource* source, DataFieldKey field, DataField** out, int maximum) {
    *out = nullptr;
    if (!source || !source->reader) return 0;
    if (IsTextType(source->sourceType)) {
        DataField* value = NewDataField(nullptr, kTextFieldCapacity, kDataTextSource);
        if (!value) return 0;
        // The reader writes straight into the block, so the caller's maximum must not exceed its
        // capacity.
        const int most = maximum < kTextFieldCapacity ? maximum : kTextFieldCapacity;
        const int length = GetTextFieldText(source, field, value->text, most);
        *out = value;
        return length;
    }
    if (IsDbaseType(source->sourceType)) return GetDbaseFieldValue(source, field, out, maximum);
    return 0;
}

// The buffer needs maximum + 1 characters. Zeroing all of it first is what terminates the copy, as
// the loop below writes no end mark. The result is the length GetDataFieldValue gave, not the
// number of characters copied.
int GetDataFieldText(DataSource* source, DataFieldKey field, wchar_t* buffer, int maximum) {
    wmemset(buffer, 0, size_t(maximum) + 1);
    DataField* value = nullptr;
    const int length = GetDataFieldValue(source, field, &value, maximum + 1);
    if (value) {
        int n = 0;
        while (n < maximum && value->text[n]) {
            buffer[n] = value->text[n];
            ++n;
        }
        FreeMem(value);
    }
    return length;
}

int GetSourceFieldWidth(DataSource* source, DataFieldKey field) {
    if (!source || !source->reader) return 0;
    // Delimited text declares no field widths, so a fixed one is given.
    if (IsTextType(source->sourceType)) return 80;
    if (IsDbaseType(source->sourceType)) return GetDbaseFieldWidth(static_cast<DbaseTable*>(source->reader), field);
    return 0;
}

void ForEachDataField(DataSource* source, DataFieldCallback callback, void* context, int record) {
    if (!source || !source->reader || !callback) return;
    // Only the upper end is limited; 0 and negative numbers reach the reader as they are.
    if (record > source->recordCount) record = source->recordCount;
    if (IsTextType(source->sourceType)) ForEachTextField(source, callback, context, record);
    else if (IsDbaseType(source->sourceType)) ForEachDbaseField(source, callback, context, record);
}

int IsDataRecordSelected(const DataSource* source, int record) {
    if (!source || !source->selectionFile || record < 1) return 0;
    // One byte per record without a header: record 1 is at position 0.
    if (FileSeek(source->selectionFile, record - 1, 0) < 0) return 0;
    const int byte = FileGetChar(source->selectionFile);
    return byte != 0 ? 1 : 0;  // past the end reads -1: selected
}

// The order of the table is the numbering of the choices, and ChoiceFromSourceType searches
// through this function, so both directions change together.
int SourceTypeFromChoice(int index) {
    static const int kTypes[5] = {kSourceDbaseOem, kSourceDbase, kSourceDbaseUtf8, kSourceTextOemList, kSourceTextList};
    return index >= 0 && index <= 4 ? kTypes[index] : kSourceDbaseOem;
}

int ChoiceFromSourceType(int type) {
    for (int i = 0; i <= 4; ++i)
        if (SourceTypeFromChoice(i) == type) return i;
    // The tab-separated types have no entry and end here, at the index of kSourceDbaseOem.
    return 0;
}

int ClearDataSourceText(wchar_t* buffer) {
    if (buffer) buffer[0] = 0;
    return 1;
}

int DataSourceNoOperation() { return 0; }
