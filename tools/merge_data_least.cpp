/*
 * Keeps one flat copy of a merge data source in a document's field record, answers questions about
 * its fields, and converts dates between eight-digit text and day numbers. AttachMergeDataSource
 * limits the copy's field count and terminates its texts, so the field getters need to check an
 * index against fieldCount alone. The date functions share no state with the data source.
 */
#include "tools/merge_data_least.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "shell/shell_text.h"
#include "docmodel/document_fields_least.h"

// The old copy is freed before the new one is read, so source must not be the pointer
// GetMergeDataSource gave for this document. If the allocation fails, the result is 0 and the
// document is left without a source.
int AttachMergeDataSource(Document* doc, const MergeDataSource* source) {
    DocumentFieldData* record = DocumentFields(doc);
    if (!record) return 0;
    FreeMergeDataSource(record->dataSource);
    record->dataSource = nullptr;
    if (!source) return 1;
    auto* copy = static_cast<MergeDataSource*>(AllocMem(sizeof(MergeDataSource), 0));
    if (!copy) return 0;
    std::memcpy(copy, source, sizeof *copy);
    if (copy->fieldCount < 0) copy->fieldCount = 0;
    if (copy->fieldCount > kMergeFieldMax) copy->fieldCount = kMergeFieldMax;
    for (int i = 0; i < kMergeFieldMax; ++i) {
        copy->names[i][kMergeFieldNameMax] = 0;
        copy->values[i][kMergeValueMax] = 0;
    }
    copy->path[260] = 0;
    record->dataSource = copy;
    return 1;
}

// The document keeps ownership. The pointer, and names taken through GetDataFieldName, last until
// the next attach.
MergeDataSource* GetMergeDataSource(const Document* doc) {
    const DocumentFieldData* record = FindDocumentFields(doc);
    return record ? record->dataSource : nullptr;
}

void FreeMergeDataSource(MergeDataSource* source) { FreeMem(source); }

void EnsureDataFieldNames(Document*) {}

int GetDataFieldCount(const Document* doc) {
    const MergeDataSource* source = doc ? GetMergeDataSource(doc) : nullptr;
    return source ? source->fieldCount : 0;
}

const wchar_t* GetDataFieldName(const Document* doc, int index) {
    const MergeDataSource* source = GetMergeDataSource(doc);
    if (!source || index < 0 || index >= source->fieldCount) return L"";
    return source->names[index];
}

int GetDataFieldType(const Document* doc, int index) {
    const MergeDataSource* source = GetMergeDataSource(doc);
    if (!source || index < 0 || index >= source->fieldCount) return -1;
    return source->types[index];
}

int GetMergeFieldText(const Document* doc, int index, int, wchar_t* out, int capacity) {
    if (capacity <= 0) return 0;
    out[0] = 0;
    const MergeDataSource* source = GetMergeDataSource(doc);
    if (!source || index < 0 || index >= source->fieldCount) return 0;
    return CopyWideText(out, source->values[index], capacity);
}

int ProbeDataSource(const Document* doc) {
    const MergeDataSource* source = GetMergeDataSource(doc);
    return source ? source->recordCount : -1;
}

long DateTextToDayNumber(const wchar_t* text) {
    int year = 0, month = 0, day = 0;
    for (int i = 0; i < 8 && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        const int digit = text[i] - L'0';
        if (i < 4) year = year * 10 + digit;
        else if (i < 6) month = month * 10 + digit;
        else day = day * 10 + digit;
    }
    // Julian day number of the Gregorian date.
    const long a = (14 - month) / 12;
    // Years are counted from March, so a leap day falls at the end and January and February belong
    // to the year before. For "20000101" a is 1, y is 6799 and m is 10, which gives day 2451545.
    const long y = year + 4800 - a;
    const long m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void DayNumberToDateText(long day, wchar_t* out) {
    const long a = day + 32044;
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    const long dayOfMonth = e - (153 * m + 2) / 5 + 1;
    const long month = m + 3 - 12 * (m / 10);
    long year = 100 * b + d - 4800 + m / 10;
    // The year must stay within four digits: with month and day the text has eight, and the
    // terminator takes the ninth unit.
    if (year < 0) year = 0;
    if (year > 9999) year = 9999;
    swprintf(out, 9, L"%04ld%02ld%02ld", year, month, dayOfMonth);
}

int ExpandTwoDigitYear(int year) {
    if (year < 30) return 2000 + year;
    if (year < 100) return 1900 + year;
    return year;
}
