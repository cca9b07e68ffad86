/*
 * Gives dBASE tables a current record whose fields sit decoded in one buffer each, and turns those
 * buffers into display text for data sources. A move runs through MoveTo: pending edits go back to
 * the file, the new record is read, then LoadValues refills the buffers. The Dbase functions work
 * on an open table; the source functions add record modes and keep the source's currentRecord
 * beside the table's own position. Edits reach the file only when the table's changed flag is set.
 * All tables share one status, so it has to be read before the next table call.
 */
#include "datasources/dbase_source.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/memory.h"
#include "base/paths.h"
#include "base/string_functions.h"
#include "services/language_file.h"
#include "services/program_folders.h"
#include "datasources/dbase_file.h"
#include "datasources/merge_text_codes.h"
#include "datasources/merge_values.h"

namespace {

// Shared by all open tables and overwritten by nearly every table call, even by simple queries
// such as DbaseRecordCount.
int gStatus = kDbaseStatusOk;

// The logical words, loaded from the language file on first use.
void* gLogicalWords = nullptr;
int gLogicalWordCount = 0;

// Picks the word for a stored logical byte: 'T' gives entry 0, 'y' entry 1, 'f' entry 2, and a
// blank or '?' entry 3. A list that failed to load is tried again on the next call, and until then
// the word is empty.
const wchar_t* LogicalWord(uint8_t byte) {
    if (!gLogicalWords) gLogicalWords = LoadLanguageStringList(kLogicalWordsList, &gLogicalWordCount);
    int entry = 3;
    if (byte == 'T' || byte == 't') entry = 0;
    else if (byte == 'J' || byte == 'j' || byte == 'Y' || byte == 'y') entry = 1;
    else if (byte == 'F' || byte == 'f') entry = 2;
    // A language file with fewer words than expected gives an empty text here instead of a read
    // past the list.
    if (!gLogicalWords || entry >= gLogicalWordCount) return L"";
    return static_cast<wchar_t**>(gLogicalWords)[entry];
}

int StatusOf(int layerResult) {
    switch (layerResult) {
        case kDbaseOk: return kDbaseStatusOk;
        case kDbaseNoTable: return kDbaseStatusNoTable;
        case kDbaseNoMemory: return kDbaseStatusNoMemory;
        case kDbaseNoRecord: return kDbaseStatusNoRecord;
        case kDbaseWriteFailed: return kDbaseStatusWriteFailed;
        default: return kDbaseStatusFailed;
    }
}

// Bytes needed for the value buffer of a field. The minimum of 13 leaves room for a field name
// with its terminator, a double or a day number even when the field is short: length 3 gives 13,
// length 20 gives 22.
int BufferBytes(const DbaseFieldInfo& f) { return f.length > 10 ? f.length + 2 : 13; }

// Length without trailing blanks and zero bytes: "AB  " gives 2, and an all-blank field gives 0.
// Leading blanks are kept.
int TrimmedLength(const uint8_t* bytes, int n) {
    while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == 0)) --n;
    return n;
}

// A "CCYYMMDD" date of a record; 0 (no date) for anything that is not one.
int32_t ParseStoredDate(const uint8_t* bytes, int n) {
    if (n < 8) return 0;
    wchar_t text[9];
    for (int i = 0; i < 8; ++i) text[i] = wchar_t(bytes[i]);
    text[8] = 0;
    // Digits are checked here because DateTextToDayNumber reads blanks as zeros and would accept a
    // partly filled date.
    for (int i = 0; i < 8; ++i)
        if (text[i] < L'0' || text[i] > L'9') return 0;
    const int month = (text[4] - L'0') * 10 + (text[5] - L'0');
    const int day = (text[6] - L'0') * 10 + (text[7] - L'0');
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return DateTextToDayNumber(text);
}

// Drops blanks wherever they stand, so "  12.50" gives 12.5 and an empty field 0.0. strtod stops
// at the first character it cannot use, so a field full of overflow stars also reads as 0.
double ParseStoredNumber(const uint8_t* bytes, int n) {
    char text[256];
    int k = 0;
    for (int i = 0; i < n && k < 255; ++i)
        if (bytes[i] != ' ') text[k++] = char(bytes[i]);
    text[k] = 0;
    return k ? strtod(text, nullptr) : 0.0;
}

// Fills the buffers from the current record. Each type has its own form: 'C' is zero-terminated
// text without trailing blanks, 'D' a 32-bit day number with 0 for no date, 'F' and 'N' a double,
// 'L' the raw byte. StoreValues and GetDbaseFieldValue rely on these forms.
void LoadValues(DbaseTable* t) {
    DbaseFile* file = t->table;
    for (int i = 0; i < t->fieldCount; ++i) {
        const DbaseFieldInfo& f = file->fields[i];
        uint8_t* buffer = t->values[i];
        if (file->recordNumber <= 0) {
            // Without a current record the buffers hold the names.
            const int n = TrimmedLength(reinterpret_cast<const uint8_t*>(f.name), int(strlen(f.name)));
            std::memset(buffer, 0, size_t(BufferBytes(f)));
            std::memcpy(buffer, f.name, size_t(n));
            continue;
        }
        uint8_t bytes[256];
        const int n = GetDbaseFieldBytes(file, i, bytes, 255);
        switch (f.type) {
            case 'C': {
                const int kept = TrimmedLength(bytes, n);
                std::memcpy(buffer, bytes, size_t(kept));
                buffer[kept] = 0;
                break;
            }
            case 'D': StoreU32(buffer, uint32_t(ParseStoredDate(bytes, n))); break;
            case 'F':
            case 'N': {
                const double value = ParseStoredNumber(bytes, n);
                std::memcpy(buffer, &value, sizeof value);
                break;
            }
            case 'L': buffer[0] = n > 0 ? bytes[0] : ' '; break;
            // Memo and other types leave their buffer alone; GetDbaseFieldValue reads them from
            // the file when asked.
            default: break;
        }
    }
}

// Puts the buffers into the record's bytes.
void StoreValues(DbaseTable* t) {
    DbaseFile* file = t->table;
    for (int i = 0; i < t->fieldCount; ++i) {
        const DbaseFieldInfo& f = file->fields[i];
        const uint8_t* buffer = t->values[i];
        char text[400];
        // Stays -1 for types without an editable buffer, so that their bytes in the record are
        // left as they are.
        int n = -1;
        switch (f.type) {
            // The buffer may hold text as long as the field, so the count is bounded by the field
            // length instead of trusting the terminator.
            case 'C': n = int(strnlen(reinterpret_cast<const char*>(buffer), f.length)); std::memcpy(text, buffer, size_t(n)); break;
            case 'D': {
                wchar_t date[9];
                // Day number 0 comes back as eight blanks, the stored form of an empty date.
                DayNumberToDateText(int32_t(LoadU32(buffer)), date);
                for (n = 0; n < 8; ++n) text[n] = char(date[n]);
                break;
            }
            case 'F':
            case 'N': {
                double value;
                std::memcpy(&value, buffer, sizeof value);
                // Right-aligned to the field width. With length 5 and 2 decimals, 3.5 becomes "
                // 3.50", while 1234.5 needs seven characters and is stored as five stars.
                n = snprintf(text, sizeof text, "%*.*f", int(f.length), int(f.decimals), value);
                if (n < 0 || n > f.length) {
                    // Too wide for the field: the stars of an overflow.
                    n = f.length;
                    std::memset(text, '*', size_t(n));
                }
                break;
            }
            case 'L': text[0] = char(buffer[0]), n = 1; break;
            default: break;
        }
        if (n >= 0) SetDbaseFieldBytes(file, i, reinterpret_cast<const uint8_t*>(text), n);
    }
}

// Does nothing, and reports success, when no change is flagged or no record is current; in the
// latter case the buffers hold names, which must not reach the file. After a failed write the flag
// stays set, so the next move or close tries again.
int WriteBack(DbaseTable* t) {
    if (!t->changed || t->table->recordNumber <= 0) return kDbaseOk;
    StoreValues(t);
    const int result = WriteDbaseRecord(t->table);
    if (result == kDbaseOk) t->changed = false;
    return result;
}

// Moves to record n after writing back; the status tells the outcome.
int MoveTo(DbaseTable* t, int32_t n, int endStatus) {
    gStatus = kDbaseStatusBusy;
    // Has to come before the read: LoadValues overwrites the buffers, and unsaved edits would be
    // lost. If the write fails, the move is abandoned and the edits stay in place.
    const int written = WriteBack(t);
    if (written != kDbaseOk) {
        gStatus = StatusOf(written);
        return 0;
    }
    if (ReadDbaseRecord(t->table, n) != kDbaseOk) {
        // The table stays on the record it was on.
        gStatus = endStatus;
        return 0;
    }
    LoadValues(t);
    gStatus = kDbaseStatusOk;
    return 1;
}

// The name of a field converted by the table's code page (12 units).
void ConvertedName(const DbaseTable* t, int index, wchar_t* out) {
    const DbaseFieldInfo& f = t->table->fields[index];
    char name[12];
    std::memcpy(name, f.name, 12);
    name[11] = 0;
    const uint32_t codePage = t->table->codePage;
    int n = 0;
    if (codePage == 65001) {
        n = Utf8ToWide(name, out, 11, 0);
    } else {
        uint32_t page = codePage;
        // Without a code page, or with 437, the name is taken as OEM text, turned into ANSI in
        // place and then read with the current code page.
        if (codePage == 0 || codePage == 437) {
            OemToAnsiString(name);
            page = uint32_t(CurrentCodePage);
        }
        n = MultiByteToWide(page, name, -1, out, 12);
        // If the conversion fails, each byte becomes the character of the same number, so the
        // field still has a name.
        if (n == 0) {
            for (n = 0; name[n]; ++n) out[n] = wchar_t(uint8_t(name[n]));
            out[n] = 0;
        }
    }
    out[11] = 0;
    for (int k = int(wcslen(out)); k > 0 && out[k - 1] == L' '; --k) out[k - 1] = 0;
}

// A name takes precedence over an index. Either way the result is -1 when the table has no such
// field.
int FieldIndex(DbaseTable* t, DataFieldKey field) {
    if (field.name) return DbaseFieldByName(t, field.name);
    return field.index >= 0 && field.index < t->fieldCount ? field.index : -1;
}

DbaseTable* TableOf(DataSource* source) { return static_cast<DbaseTable*>(source->reader); }

// Converts at most width - 1 characters of 8-bit field text by source type.
DataField* ConvertFieldText(const DbaseTable* t, int sourceType, const uint8_t* source, int32_t length, int width) {
    // 0x8D before a line feed marks a soft line break: it and every CR go.
    auto* bytes = static_cast<uint8_t*>(AllocMem(uint32_t(length) + 1, kMemNoZero));
    // One unit per input byte is enough, since each branch below produces at most one character
    // for each byte it consumes.
    auto* text = static_cast<wchar_t*>(AllocMem((uint32_t(length) + 1) * sizeof(wchar_t), kMemNoZero));
    if (!bytes || !text) {
        FreeMem(bytes);
        FreeMem(text);
        return nullptr;
    }
    int32_t n = 0;
    // The text ends at the given length or at the first zero byte, whichever comes first.
    for (int32_t i = 0; i < length && source[i]; ++i) {
        if (source[i] == '\r') continue;
        if (source[i] == 0x8D && i + 1 < length && source[i + 1] == '\n') continue;
        bytes[n++] = source[i];
    }
    bytes[n] = 0;
    int32_t chars = 0;
    const uint32_t codePage = t->table->codePage;
    if (sourceType == kSourceDbaseUtf8) {
        for (int32_t i = 0; i < n;) {
            int used = 1;
            text[chars++] = DecodeUtf8Char(bytes + i, &used);
            // Advances by at least one byte, so a malformed sequence cannot stall the loop.
            i += used > 0 ? used : 1;
        }
    } else if (sourceType == kSourceDbase && codePage && codePage != 1252) {
        // The field as a whole, so that double-byte characters stay whole.
        chars = n ? MultiByteToWide(codePage, reinterpret_cast<const char*>(bytes), n, text, n + 1) : 0;
        // If the code page cannot be used, the bytes are read one by one as Windows-1252.
        if (chars <= 0 && n > 0) {
            chars = 0;
            for (int32_t i = 0; i < n; ++i) text[chars++] = AnsiByteAsChar(bytes[i]);
        }
    } else {
        // Single-byte text needs just a lookup. For the OEM type, a byte whose converted code is
        // 164 becomes the euro sign.
        wchar_t table[256];
        const bool oem = sourceType == kSourceDbaseOem;
        BuildByteCharTable(table, oem, oem ? 164 : 0);
        for (int32_t i = 0; i < n; ++i) text[chars++] = table[bytes[i]];
    }
    text[chars] = 0;
    // The width counts the terminator: a width of 5 keeps four characters. Zero or a negative
    // width leaves the text whole.
    if (width > 0 && chars > width - 1) text[width - 1] = 0;
    DataField* value = NewDataField(text, width, kDataText);
    FreeMem(bytes);
    FreeMem(text);
    return value;
}

// Record n of the selection, from n on, that is there and not deleted; -1
// when the table ends first.
int32_t FirstSelectedFrom(DataSource* source, int32_t n) {
    DbaseTable* t = TableOf(source);
    for (;; ++n) {
        if (!DbaseGoTo(t, n)) return -1;
        if (IsDataRecordSelected(source, n) && !DbaseIsDeleted(t)) return n;
    }
}

}  // namespace

int GetDbaseStatus() { return gStatus; }

// Returns a table that the caller releases with CloseDbaseTable, or null with the reason in the
// status. A missing index is just a warning: the table is returned with kDbaseStatusNoIndex.
DbaseTable* OpenDbaseTable(const wchar_t* path, bool withIndex) {
    gStatus = kDbaseStatusBusy;
    int result = kDbaseNoTable;
    DbaseFile* file = OpenDbaseFile(path, &result);
    if (!file) {
        gStatus = result == kDbaseNoMemory ? kDbaseStatusNoMemory : kDbaseStatusNoTable;
        return nullptr;
    }
    auto* t = static_cast<DbaseTable*>(AllocMem(sizeof(DbaseTable)));
    MemPool* pool = t ? CreatePool(0, 0, 4096, 0) : nullptr;
    uint8_t** values = pool ? static_cast<uint8_t**>(PoolAlloc(pool, uint32_t(file->fieldCount) * sizeof(uint8_t*))) : nullptr;
    bool ok = values != nullptr;
    for (int i = 0; ok && i < file->fieldCount; ++i) {
        values[i] = static_cast<uint8_t*>(PoolAlloc(pool, uint32_t(BufferBytes(file->fields[i]))));
        ok = values[i] != nullptr;
    }
    // One exit for each allocation that can fail. The value buffers belong to the pool and go with
    // it; the file is closed separately.
    if (!ok) {
        if (pool) DestroyPool(pool);
        FreeMem(t);
        CloseDbaseFile(file);
        gStatus = kDbaseStatusNoMemory;
        return nullptr;
    }
    t->table = file;
    t->pool = pool;
    t->values = values;
    t->fieldCount = int16_t(file->fieldCount > 32767 ? 32767 : file->fieldCount);
    t->hasIndex = file->hasIndex;
    // A bare name takes the program's folder.
    if (IsAbsolutePath(path) || wcschr(path, L'\\')) wcsncpy(t->path, path, 260);
    else JoinPath(GetProgramFolder(kFolderProgram), t->path, path);
    LoadValues(t);
    gStatus = withIndex && !t->hasIndex ? kDbaseStatusNoIndex : kDbaseStatusOk;
    return t;
}

int CloseDbaseTable(DbaseTable* t) {
    if (!t) return 1;
    gStatus = kDbaseStatusBusy;
    // The write needs both the buffers in the pool and the open file, so it comes before either is
    // released.
    const int written = WriteBack(t);
    // A failed write is reported; the table is closed all the same, since
    // its owner is freed next.
    gStatus = StatusOf(written);
    CloseDbaseFile(t->table);
    DestroyPool(t->pool);
    FreeMem(t);
    return written == kDbaseOk ? 1 : 0;
}

// Record numbers start at 1. The last argument of each of these moves is the status reported when
// the record cannot be read.
int DbaseTop(DbaseTable* t) { return MoveTo(t, 1, kDbaseStatusEnd); }
int DbaseBottom(DbaseTable* t) { return MoveTo(t, t->table->recordCount, kDbaseStatusStart); }
int DbaseNext(DbaseTable* t) { return MoveTo(t, t->table->recordNumber + 1, kDbaseStatusEnd); }
int DbasePrevious(DbaseTable* t) {
    // At the first record, or without one, this returns before MoveTo, so pending edits are not
    // written by this call.
    if (t->table->recordNumber <= 1) {
        gStatus = kDbaseStatusStart;
        return 0;
    }
    return MoveTo(t, t->table->recordNumber - 1, kDbaseStatusStart);
}
int DbaseGoTo(DbaseTable* t, int32_t n) { return MoveTo(t, n, kDbaseStatusNoRecord); }

// Resets the status like the two queries below; read the outcome of an earlier move first.
int32_t DbaseRecordNumber(DbaseTable* t) {
    gStatus = kDbaseStatusOk;
    return t->table->recordNumber;
}
int32_t DbaseRecordCount(DbaseTable* t) {
    gStatus = kDbaseStatusOk;
    return t->table->recordCount;
}
int DbaseIsDeleted(DbaseTable* t) {
    gStatus = kDbaseStatusOk;
    return IsDbaseRecordDeleted(t->table) ? 1 : 0;
}

// Counts the records after the current one: from record 2 of 5 the result is 3. The table ends up
// on the last record it reached, with the status of the step that failed.
int32_t DbaseCountByStepping(DbaseTable* t) {
    int32_t steps = 0;
    while (DbaseNext(t)) ++steps;
    return steps;
}

int DbaseWriteBack(DbaseTable* t) {
    gStatus = kDbaseStatusBusy;
    gStatus = StatusOf(WriteBack(t));
    return gStatus == kDbaseStatusOk;
}

// Acts on the record directly, without touching the value buffers or the changed flag.
void DbaseMarkDeleted(DbaseTable* t, bool deleted) {
    MarkDbaseRecordDeleted(t->table, deleted);
    gStatus = kDbaseStatusOk;
}

// Sets the empty value of each type; memo and other types are left alone. Unless the caller sets
// the returned flag, the next successful move reloads the buffers and the blanks are lost. An
// emptied number is stored as zero, not as blanks.
bool* DbaseBlank(DbaseTable* t) {
    for (int i = 0; i < t->fieldCount; ++i) {
        const DbaseFieldInfo& f = t->table->fields[i];
        uint8_t* buffer = t->values[i];
        switch (f.type) {
            case 'C': buffer[0] = 0; break;
            case 'L': buffer[0] = ' '; break;
            case 'D': StoreU32(buffer, 0); break;
            case 'F':
            case 'N': {
                const double zero = 0.0;
                std::memcpy(buffer, &zero, sizeof zero);
                break;
            }
            default: break;
        }
    }
    return &t->changed;
}

uint8_t* DbaseValueBuffer(DbaseTable* t, int index) {
    return index >= 0 && index < t->fieldCount ? t->values[index] : nullptr;
}

// Compares converted names, not the raw bytes, and returns the first match. Names are converted
// anew on each call, so keep the index when reading many records.
int DbaseFieldByName(DbaseTable* t, const wchar_t* name) {
    for (int i = 0; i < t->fieldCount; ++i) {
        wchar_t converted[12];
        ConvertedName(t, i, converted);
        if (CompareWideStrings(converted, name, 0) == 0) return i;
    }
    return -1;
}

int DbaseFieldLength(DbaseTable* t, int index) {
    return index >= 0 && index < t->fieldCount ? t->table->fields[index].length : -1;
}
int DbaseFieldDecimals(DbaseTable* t, int index) {
    return index >= 0 && index < t->fieldCount ? t->table->fields[index].decimals : -1;
}
int DbaseFieldType(DbaseTable* t, int index) {
    return index >= 0 && index < t->fieldCount ? uint8_t(t->table->fields[index].type) : -1;
}

// Width in characters including the terminator, as ConvertFieldText expects it: a text field of
// length 30 gives 31. An unknown field gives 0.
int GetDbaseFieldWidth(DbaseTable* t, DataFieldKey field) {
    const int i = FieldIndex(t, field);
    if (i < 0) return 0;
    switch (t->table->fields[i].type) {
        case 'D':
        case 'L': return 20;
        case 'F':
        case 'N': return 35;
        case 'M': return 1000;
        default: return t->table->fields[i].length + 1;
    }
}

int OpenDbaseSource(DataSource* source, int type) {
    DbaseTable* t = OpenDbaseTable(source->path, true);
    if (!t) return 0;
    // The result is not checked, so a table without records still opens as a source.
    DbaseTop(t);
    source->reader = t;
    source->sourceType = int16_t(type);
    source->fieldCount = t->fieldCount;
    source->currentRecord = t->table->recordNumber;
    source->recordCount = t->table->recordCount;
    const uint32_t codePage = t->table->codePage;
    // A code page recorded in the table overrides the type asked for, because ConvertFieldText
    // chooses its conversion by sourceType. With code page 0 the requested type stands.
    if (codePage == 437) source->sourceType = kSourceDbaseOem;
    else if (codePage == 65001) source->sourceType = kSourceDbaseUtf8;
    else if (codePage) source->sourceType = kSourceDbase;
    DbaseTop(t);
    return 1;
}

void CloseDbaseSource(DataSource* source) {
    CloseDbaseTable(TableOf(source));
    source->reader = nullptr;
}

// Starts a record set. The mode is stored because NextDbaseRecord steps by it. Only the selected
// mode can return 0, when no record qualifies; an unknown mode leaves the position as it is.
int GoToDbaseRecord(DataSource* source, int mode) {
    DbaseTable* t = TableOf(source);
    source->recordMode = int16_t(mode);
    switch (mode) {
        case kRecordsAll:
            DbaseTop(t);
            source->currentRecord = 1;
            return 1;
        case kRecordsSelected: {
            DbaseTop(t);
            const int32_t n = FirstSelectedFrom(source, 1);
            if (n < 0) return 0;
            source->currentRecord = n;
            return 1;
        }
        case kRecordsRange:
            DbaseTop(t);
            if (source->rangeFirst) DbaseGoTo(t, source->rangeFirst);
            source->currentRecord = source->rangeFirst;
            return 1;
        default: return 1;
    }
}

int NextDbaseRecord(DataSource* source) {
    DbaseTable* t = TableOf(source);
    // Tested before stepping, so the last record of the range is still delivered: a range of 3 to
    // 5 yields 3, 4 and 5, and the next call returns 0.
    if (source->recordMode == kRecordsRange && source->currentRecord == source->rangeLast) return 0;
    if (source->recordMode == kRecordsSelected) {
        const int32_t n = FirstSelectedFrom(source, source->currentRecord + 1);
        if (n < 0) return 0;
        source->currentRecord = n;
        return 1;
    }
    // This path does not skip deleted records; the selected mode above does. Both positions
    // advance together, and neither count changes when the step fails.
    if (!DbaseNext(t)) return 0;
    ++source->currentRecord;
    return 1;
}

// Returns the length of the text, -1 for an unknown field, or 0 when there is no value. An empty
// text also gives 0, so test the out pointer to tell them apart. The caller frees the value with
// FreeMem.
int GetDbaseFieldValue(DataSource* source, DataFieldKey field, DataField** out, int width) {
    *out = nullptr;
    DbaseTable* t = TableOf(source);
    const int i = FieldIndex(t, field);
    if (i < 0) return -1;
    const DbaseFieldInfo& f = t->table->fields[i];
    const uint8_t* buffer = t->values[i];
    DataField* value = nullptr;
    // Has to precede the type checks, which would read the bytes of a name as a date or a number.
    if (t->table->recordNumber <= 0) {
        // Without a record the buffers hold names.
        value = ConvertFieldText(t, source->sourceType, buffer, int32_t(strlen(reinterpret_cast<const char*>(buffer))), width);
    } else if (f.type == 'D') {
        const int32_t day = int32_t(LoadU32(buffer));
        if (day == 0) {
            value = NewDataField(L" ", -1, kDataDate);
        } else {
            wchar_t text[32];
            FormatLocaleDate(text, day);
            value = NewDataField(text, -1, kDataDate);
            if (value) FormatDayNumber(value->raw.dateText, day);
        }
    } else if (f.type == 'F' || f.type == 'N') {
        double number;
        std::memcpy(&number, buffer, sizeof number);
        char digits[700];
        // Even the largest double has 309 digits before the point, so the buffer has ample room
        // for decimals.
        snprintf(digits, sizeof digits, "%.*f", int(f.decimals), number);
        wchar_t text[701];
        int k = 0;
        for (; digits[k]; ++k) text[k] = wchar_t(uint8_t(digits[k]));
        text[k] = 0;
        LocalizeNumberText(text, width > 0 && width < 700 ? width : 700);
        value = NewDataField(text, -1, kDataNumber);
        // The raw value keeps full precision, while the text is rounded to the field's decimals.
        if (value) value->raw.number = number;
    } else if (f.type == 'L') {
        value = NewDataField(LogicalWord(buffer[0]), -1, kDataLogical);
    } else if (f.type == 'M') {
        int32_t length = 0;
        uint8_t* memo = ReadDbaseMemo(t->table, i, &length);
        if (!memo) return 0;
        // Shrinks a generous width to what the memo needs: 20 bytes at width 1000 use 21.
        if (width > length + 1) width = length + 1;
        value = ConvertFieldText(t, source->sourceType, memo, length, width);
        FreeMem(memo);
    } else if (f.type == 'C') {
        value = ConvertFieldText(t, source->sourceType, buffer, int32_t(strlen(reinterpret_cast<const char*>(buffer))), width);
    } else {
        uint8_t bytes[256];
        const int n = TrimmedLength(bytes, GetDbaseFieldBytes(t->table, i, bytes, 255));
        value = ConvertFieldText(t, source->sourceType, bytes, n, width);
    }
    if (!value) return 0;
    *out = value;
    return int(wcslen(value->text));
}

// With record 0 or less it reports the fields themselves: converted name, kind plus one, and no
// value. Otherwise it moves to the record if needed and reports each field's text, empty when
// there is no value.
void ForEachDbaseField(DataSource* source, DataFieldCallback callback, void* context, int record) {
    DbaseTable* t = TableOf(source);
    if (record <= 0) {
        for (int i = 0; i < t->fieldCount; ++i) {
            wchar_t name[12];
            ConvertedName(t, i, name);
            const char type = t->table->fields[i].type;
            const int kind = type == 'D' ? kDataDate : type == 'F' || type == 'N' ? kDataNumber : type == 'L' ? kDataLogical : kDataText;
            callback(context, i, name, kind + 1, nullptr);
        }
        return;
    }
    if (record != source->currentRecord) {
        GoToDbaseRecord(source, source->recordMode ? source->recordMode : kRecordsAll);
        // In the selected mode the number is a position within the selection: 3 means the first
        // selected record and two steps on. In the other modes it is the table's record number.
        if (source->recordMode == kRecordsSelected) {
            for (int k = 1; k < record; ++k)
                if (!NextDbaseRecord(source)) break;
        } else if (!(source->recordMode == kRecordsRange && source->rangeFirst == source->rangeLast)) {
            if (DbaseGoTo(t, record)) source->currentRecord = record;
        }
    }
    for (int i = 0; i < t->fieldCount; ++i) {
        const int width = GetDbaseFieldWidth(t, i);
        if (width <= 0) continue;
        DataField* value = nullptr;
        GetDbaseFieldValue(source, i, &value, width);
        // The value is freed right after the call, so a callback that wants to keep the text has
        // to copy it.
        if (value) callback(context, i, value->text, 0, value);
        else callback(context, i, L"", 0, nullptr);
        FreeMem(value);
    }
}

int CreateDbaseTable(const wchar_t* path, const DbaseNewField* fields, uint32_t codePage) {
    if (!path || !fields || !fields[0].name) return 0;
    int count = 0;
    while (fields[count].name && count < 2000) ++count;
    auto* specs = static_cast<DbaseFieldSpec*>(AllocMem(uint32_t(count) * sizeof(DbaseFieldSpec)));
    auto* names = static_cast<char*>(AllocMem(uint32_t(count) * 48));
    if (!specs || !names) {
        FreeMem(specs);
        FreeMem(names);
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // Each name has its own 48-byte slot, so field 2 starts at byte 96. It is then cut to the
        // 10 bytes a dBASE field name can have.
        char* name = names + i * 48;
        if (codePage == 65001) WideToUtf8(fields[i].name, name, 47);
        else WideToMultiByte(codePage ? codePage : uint32_t(CurrentCodePage), fields[i].name, -1, name, 47);
        name[10] = 0;
        specs[i] = {name, fields[i].type, fields[i].length, fields[i].decimals};
    }
    // The specs point into the name block, so both blocks must live until this call returns.
    const int ok = CreateDbaseFile(path, specs, count, codePage);
    FreeMem(specs);
    FreeMem(names);
    return ok;
}
