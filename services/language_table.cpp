/*
 * Keeps the offered languages in one growing array of records and answers questions about their
 * names, files and numbers from it. ReadLanguageTableFrom empties the array, has the lines of the
 * file parsed into records and appends them; the lookups then walk the array by language id. The
 * record count lives in the application record, so the count and the array pointer have to change
 * together. FindLanguageRecord takes id 0 as the default document language and answers an unknown
 * id with the first record. Before the table is read, lookups get an empty record.
 */
#include "services/language_table.h"

#include <windows.h>

#include <cwchar>

#include "base/memory.h"
#include "services/application_record.h"
#include "services/language_ids.h"
#include "services/program_folders.h"
#include "services/shell_text.h"
#include "services/text_lines.h"

namespace {
// AppendRecord may move this block and FreeLanguageTable releases it, so a record pointer handed
// out earlier must not be kept across a reload. App().languageCount counts the entries in use,
// gCapacity those that fit.
LanguageRecord* gTable = nullptr;
int gCapacity = 0;
// Answer for languages not in the table and for an empty table.
LanguageRecord gEmptyRecord;
int gDefaultDocumentLanguage = 0;

// Must hold 48 quoted texts: 10 general ones, 7 x 2 day names and 12 x 2 month names.
// ParseLanguageLine looks at the quotes alone, so a comma between two texts is optional.
const wchar_t kBuiltInLine[] =
    L"\"English (US)\",\"0x0409\",\"_us.dwr\",\"_en.hlp\"\"useng.hyp\",\"useng.dcn\",\"useng.udc\","
    L"\"useng.thn\",\"45\",\"3\",\"Sunday\",\"Sun\",\"Monday\",\"Mon\",\"Tuesday\",\"Tue\",\"Wednesday\","
    L"\"Wed\",\"Thursday\",\"Thu\",\"Friday\",\"Fri\",\"Saturday\",\"Sat\",\"January\",\"Jan\",\"February\","
    L"\"Feb\",\"March\",\"Mar\",\"April\",\"Apr\",\"May\",\"May\",\"June\",\"Jun\",\"July\",\"Jul\",\"August\","
    L"\"Aug\",\"September\",\"Sep\",\"October\",\"Oct\",\"November\",\"Nov\",\"December\",\"Dec\"";

// Room grows 32, 64, 128 and so on. Pointer and capacity change only once the new block is there,
// so a failed growth returns 0 and the records read so far stay in use.
int AppendRecord(const LanguageRecord& record) {
    if (App().languageCount >= gCapacity) {
        int wanted = gCapacity ? gCapacity * 2 : 32;
        void* grown = ReallocMem(gTable, uint32_t(wanted) * sizeof(LanguageRecord));
        if (!grown) return 0;
        gTable = static_cast<LanguageRecord*>(grown);
        gCapacity = wanted;
    }
    gTable[App().languageCount++] = record;
    return 1;
}

// A line with too few fields is passed over and still gives 1, so it doesn't end the reading; 0
// comes only from a failed append.
int AddParsedLine(const wchar_t* line) {
    LanguageRecord record = {};
    if (!ParseLanguageLine(line, &record)) return 1;
    record.tableIndex = uint16_t(GetLanguageIndex(record.languageId));
    return AppendRecord(record);
}

int FindLanguageFile(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    swprintf(path, MAX_PATH, L"%ls%ls", GetProgramFolder(kFolderInstall), name);
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}
}  // namespace

int HexDigitValue(wchar_t c) {
    if (c >= L'a' && c <= L'z') c = wchar_t(c - 32);
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return 0;
}

static bool IsHexDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// Expects a prefix such as "0x": the first character is dropped unseen, then everything up to the
// next hex digit. "0x0409" loses "0" and "x" and gives 4 * 256 + 9 = 1033.
int ParseHexNumber(const wchar_t* text) {
    if (!text || !*text) return 0;
    ++text;
    while (*text && !IsHexDigit(*text)) ++text;
    unsigned value = 0;
    for (; IsHexDigit(*text); ++text) value = value * 16 + unsigned(HexDigitValue(*text));
    return int(value);
}

int ParseLanguageLine(const wchar_t* line, LanguageRecord* record) {
    // Fields are the texts between pairs of double quotes; up to 48 of them.
    const wchar_t* start[48];
    int length[48];
    int fields = 0;
    for (const wchar_t* p = line; *p && fields < 48;) {
        if (*p != L'"') {
            ++p;
            continue;
        }
        const wchar_t* q = p + 1;
        while (*q && *q != L'"') ++q;
        // A quote without a partner ends the scan, and the text behind it doesn't count as a
        // field.
        if (!*q) break;
        start[fields] = p + 1;
        length[fields] = int(q - p - 1);
        ++fields;
        p = q + 1;
    }
    // Nothing has been written to the record yet, so a refused line leaves it as it was.
    if (fields < 48) return 0;
    // Fields longer than their place in the record are cut to fit.
    auto field = [&](int n, wchar_t* target, int capacity) {
        int count = length[n] < capacity - 1 ? length[n] : capacity - 1;
        for (int i = 0; i < count; ++i) target[i] = start[n][i];
        target[count] = 0;
    };
    wchar_t number[32];
    field(0, record->name, 64);
    field(1, number, 32);
    record->languageId = uint16_t(ParseHexNumber(number));
    field(2, record->resourceSuffix, 18);
    field(3, record->helpName, 16);
    // The help name is kept without its extension: "_en.hlp" becomes "_en".
    if (wchar_t* dot = wcsrchr(record->helpName, L'.')) *dot = 0;
    field(4, record->hyphenationFile, 20);
    // The last letter of the file name is replaced, so "useng.hyp" is stored as "useng.hyn". An
    // empty name stays empty.
    if (size_t n = wcslen(record->hyphenationFile)) record->hyphenationFile[n - 1] = L'n';
    field(5, record->spellingDictionary, 20);
    field(6, record->userDictionary, 20);
    field(7, record->thesaurus, 20);
    field(8, number, 32);
    record->hyphenationNumber = uint16_t(ParseDecimalInt(number));
    field(9, number, 32);
    record->secondNumber = uint16_t(ParseDecimalInt(number));
    for (int d = 0; d < 7; ++d) {
        field(10 + 2 * d, record->dayNames[d].full, 20);
        field(11 + 2 * d, record->dayNames[d].shortName, 10);
    }
    // Fields 24 to 47 fill entries 1 to 12. Entry 0 isn't written here and is blank because
    // AddParsedLine starts from a zeroed record.
    for (int m = 0; m < 12; ++m) {
        field(24 + 2 * m, record->monthNames[m + 1].full, 20);
        field(25 + 2 * m, record->monthNames[m + 1].shortName, 10);
    }
    return 1;
}

// The old table is gone before the file is tried. The built-in line is used when the file can't be
// read; a file that is read but has no usable line leaves the table empty.
int ReadLanguageTableFrom(const wchar_t* path) {
    FreeLanguageTable();
    TextLines lines;
    if (ReadTextLines(path, 1023, &lines)) {
        for (int i = 0; i < lines.count; ++i)
            if (!AddParsedLine(lines.lines[i])) break;
        FreeTextLines(&lines);
    } else {
        AddParsedLine(kBuiltInLine);
    }
    return 1;
}

int ReadLanguageTable() {
    wchar_t path[261] = L"";
    GetProgramFileName(kFileLanguageTable, path);
    return ReadLanguageTableFrom(path);
}

void FreeLanguageTable() {
    FreeMem(gTable);
    gTable = nullptr;
    gCapacity = 0;
    App().languageCount = 0;
}

int GetDefaultDocumentLanguage() {
    return gDefaultDocumentLanguage ? gDefaultDocumentLanguage : App().interfaceLanguage;
}
void SetDefaultDocumentLanguage(int languageId) { gDefaultDocumentLanguage = languageId; }

// Never returns null: an index out of range gives record 0, and an empty table gives the shared
// zeroed record.
LanguageRecord* GetLanguageRecord(int index) {
    if (App().languageCount <= 0 || !gTable) return &gEmptyRecord;
    if (index < 0 || index >= App().languageCount) index = 0;
    return &gTable[index];
}

// The caller can't tell a hit from the fallback to the first record; IsLanguageInTable answers
// that question.
LanguageRecord* FindLanguageRecord(int languageId) {
    if (languageId == 0) languageId = GetDefaultDocumentLanguage();
    for (int i = 0; i < App().languageCount; ++i)
        if (gTable[i].languageId == uint16_t(languageId)) return &gTable[i];
    return GetLanguageRecord(0);
}

// The default is filled in first, so a default document language of 1024 is turned into 1033 as
// well.
int ResolveLanguageId(int languageId, int neutralToEnglish) {
    if (languageId == 0) languageId = GetDefaultDocumentLanguage();
    if (neutralToEnglish && languageId == 1024) languageId = 1033;
    return languageId;
}

// Absent is -1, which counts as true in a plain condition, so compare the result with 1. Id 0 is
// not replaced by the default here.
int IsLanguageInTable(int languageId) {
    for (int i = 0; i < App().languageCount; ++i)
        if (gTable[i].languageId == uint16_t(languageId)) return 1;
    return -1;
}

const DayName* GetDayNames(int languageId) { return FindLanguageRecord(languageId)->dayNames; }
const DayName* GetMonthNames(int languageId) { return FindLanguageRecord(languageId)->monthNames; }

// Bits 0, 1 and 2 of flags ask for the hyphenation, spelling and thesaurus file; the same bits
// eight places higher make an empty file name a failure. With 0x0002 a language without a spelling
// file name passes, with 0x0202 it fails. Exactly 255 asks instead whether at least one file
// exists.
int CheckLanguageFilesPresent(int languageId, int flags) {
    if ((flags & 0xFF) == 0) return 1;
    const LanguageRecord* record = FindLanguageRecord(languageId);
    const wchar_t* files[3] = {record->hyphenationFile, record->spellingDictionary, record->thesaurus};
    bool any = flags == 255;
    int found = 0;
    for (int k = 0; k < 3; ++k) {
        int bit = 1 << k;
        if (!any && !(flags & bit)) continue;
        // In this mode the thesaurus is looked for only when neither of the other two files was
        // found.
        if (any && k == 2 && found) break;
        if (files[k][0]) {
            if (FindLanguageFile(files[k]))
                ++found;
            else if (!any)
                return 0;
        } else if (flags & (bit << 8)) {
            return 0;
        }
    }
    return any ? (found ? 1 : 0) : 1;
}

int HasHelpName() { return FindLanguageRecord(App().interfaceLanguage)->helpName[0] ? 1 : 0; }

void GetInterfaceLanguageName(wchar_t* buffer) {
    CopyWideText(buffer, FindLanguageRecord(App().interfaceLanguage)->name, 64);
    if (wchar_t* paren = wcschr(buffer, L'(')) {
        // Steps back over one blank, so "English (US)" becomes "English" with no blank at its end.
        if (paren > buffer && paren[-1] == L' ') --paren;
        *paren = 0;
    }
}

// Takes the two characters behind the first one of the suffix: "_us.dwr" gives "us". A suffix
// shorter than two characters gives an empty text.
void GetInterfaceLanguageCode(wchar_t* buffer) {
    const wchar_t* suffix = FindLanguageRecord(App().interfaceLanguage)->resourceSuffix;
    buffer[0] = 0;
    if (suffix[0] && suffix[1]) {
        buffer[0] = suffix[1];
        buffer[1] = suffix[2];
        buffer[2] = 0;
    }
}

// The quote style of a language missing from the table.
constexpr int kDefaultQuoteStyle = 3;

int GetLanguageMinorValue(int languageId) {
    if (languageId == 0) languageId = GetDefaultDocumentLanguage();
    const LanguageRecord* record = FindLanguageRecord(languageId);
    // The empty record holds 0 here, so an empty table gives the default style too.
    if (!record || record->secondNumber < 1 || record->secondNumber > 4) return kDefaultQuoteStyle;
    return record->secondNumber;
}
