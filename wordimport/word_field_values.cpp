// Word fields that become the document's own live fields: page and section
// numbers and counts, document properties, dates and times, summary and
// user information, the file name, automatic numbers, mail-merge fields
// and formulas. Each reads the field's instruction and appends a field
// record, or the field's stored result as plain text where the document
// has no field for it.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/text_helpers.h"
#include "docmodel/document.h"
#include "docstruct/field_record.h"
#include "services/locale_defaults.h"
#include "docstruct/document_data_source.h"
#include "wordformat/word_field_text.h"
#include "wordformat/word_formulas.h"
#include "wordformat/word_plex.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_field_strings.h"
#include "wordimport/word_importer.h"

namespace {

constexpr int kResultRoom = 4096;

int AppendRecord(WordImporter* im, const std::vector<uint16_t>& record) {
    return AppendImportText(im, record.data(), int(record.size()));
}

// A 263-unit record of a type with a subtype and a stored text.
int AppendTextRecord(WordImporter* im, int type, int subtype, const wchar_t* text) {
    std::vector<uint16_t> record(kTextFieldUnits + 1, 0);
    int size = int(record.size());
    int made = 0;
    switch (type) {
    case kFieldDocumentInfo: made = MakeDocumentInfoField(record.data(), &size, subtype); break;
    case kFieldUserInfo: made = MakeUserInfoField(record.data(), &size, subtype); break;
    case kFieldFileName: made = MakeFileNameField(record.data(), &size, subtype); break;
    case kFieldMergeInfo: made = MakeMergeInfoField(record.data(), &size, subtype); break;
    default: break;
    }
    if (!made) return 0;
    record.resize(size_t(size));
    if (text) {
        uint16_t* target = record.data() + kTextFieldTextUnit;
        for (int i = 0; i < kTextFieldTextUnits - 1 && text[i]; ++i) target[i] = uint16_t(text[i]);
    }
    return AppendRecord(im, record);
}

bool StoredResult(const wchar_t* text, std::wstring* out) {
    std::vector<wchar_t> buffer(kResultRoom + 1, 0);
    int32_t room = kResultRoom;
    if (!ExtractFieldResult(text, buffer.data(), &room)) return false;
    out->assign(buffer.data());
    return true;
}

}  // namespace

int AppendFieldResult(WordImporter* im, const wchar_t* text) {
    std::wstring result;
    if (!text || !StoredResult(text, &result) || result.empty()) return 0;
    std::vector<uint16_t> units;
    for (wchar_t c : result) {
        if (c == 13 || c == 7) c = L' ';
        if (c == 11) c = 10;
        if (c < 32 && c != 9 && c != 10) continue;
        units.push_back(uint16_t(c));
    }
    return units.empty() ? 0 : AppendImportText(im, units.data(), int(units.size()));
}

int ImportPageNumberField(WordImporter* im, const wchar_t* text, int sectionFlag, int countFlag) {
    int style = im->sep.nfcPgn < 5 ? im->sep.nfcPgn : 0;
    if (text) {
        std::wstring t = InstructionOf(text);
        size_t at;
        while ((at = t.find(L"\\*")) != std::wstring::npos) {
            t = Trimmed(t.substr(at + 2));
            if (StartsWithNoCase(t, L"Arabi")) style = 0;
            else if ((t.size() > 2 && StartsWithNoCase(t.substr(2), L"MISCH")) || StartsWithNoCase(t, L"ROMAN"))
                style = t[0] == L'R' ? 1 : 2;
            else if (StartsWithNoCase(t, L"ALPHABET")) style = t[0] == L'A' ? 3 : 4;
        }
    }
    const int recordStyle = style == 1 || style == 2 ? style : 0;  // letters fall back to arabic
    std::vector<uint16_t> record(kPageNumberFieldUnits, 0);
    int size = kPageNumberFieldUnits;
    const int made = countFlag ? MakeNumberStyleField(record.data(), &size, -1, sectionFlag, recordStyle)
                               : MakePageNumberField(record.data(), &size, sectionFlag, recordStyle);
    return made ? AppendRecord(im, record) : 0;
}

int ImportDocPropertyField(WordImporter* im, const wchar_t* text) {
    std::wstring result;
    if (!text || !StoredResult(text, &result)) return 0;
    std::wstring t = Trimmed(text);
    if (!t.empty() && t[0] == 0x13) t = t.substr(1);
    size_t cut = t.find(wchar_t(0x14));
    if (cut == std::wstring::npos) cut = t.find(wchar_t(0x15));
    t = Trimmed(t.substr(0, cut));
    const size_t space = t.find(L' ');
    if (space != std::wstring::npos) t = Trimmed(t.substr(space + 1));
    // Switches before the name move behind it.
    size_t moved = 0;
    while (!t.empty() && t[0] == L'\\' && moved < t.size()) {
        size_t end = t.size() < 2 ? t.size() : 2;
        while (end < t.size() && t[end] == L' ') ++end;
        if (end < t.size() && (t[end] == L'"' || t[end] == L'\'')) {
            const size_t close = t.find(t[end], end + 1);
            end = close == std::wstring::npos ? t.size() : close + 1;
        } else {
            while (end < t.size() && t[end] != L' ') ++end;
        }
        const std::wstring sw = t.substr(0, end);
        moved += sw.size() + 1;
        t = t.substr(end);
        while (!t.empty() && t[0] == L' ') t.erase(0, 1);
        t += L" " + sw;
    }
    std::wstring name;
    if (!t.empty() && (t[0] == L'"' || t[0] == L'\'') && t.find(t[0], 1) != std::wstring::npos)
        name = t.substr(1, t.find(t[0], 1) - 1);
    else
        name = t.substr(0, t.find(L' '));
    name = Trimmed(name);
    const int index = FindDocPropertyFieldName(name.c_str());
    const wchar_t* rest = t.c_str();
    switch (index) {
    case 1: case 27: return ImportPageNumberField(im, rest, 0, 1);
    case 4: return ImportSummaryField(im, rest, 3);
    case 6: return ImportFileNameField(im, rest);
    case 8: case 32: return ImportDateField(im, rest, 2);
    case 9: case 20: return ImportDateField(im, rest, 0);
    case 10: return ImportSummaryField(im, rest, 6);
    case 11: return ImportSummaryField(im, rest, 5);
    case 12: case 33: return ImportDateField(im, rest, 4);
    case 13: return ImportSummaryField(im, rest, 4);
    case 14: return ImportSummaryField(im, rest, 2);
    case 15: return ImportSummaryField(im, rest, 1);
    default: return AppendFieldResult(im, text);
    }
}

int ImportDateField(WordImporter* im, const wchar_t* text, int selector) {
    std::wstring t = text ? text : L"";
    size_t cut = t.find(wchar_t(0x14));
    if (cut == std::wstring::npos) cut = t.find(wchar_t(0x15));
    t = t.substr(0, cut);
    const wchar_t* fallback = selector == 6 ? L"dd.mm.yy" : (selector & 1) ? L"HH:MM" : L"dd.mm.yy HH:MM";
    std::wstring picture;
    const size_t at = t.find(L"\\@");
    if (at != std::wstring::npos) {
        std::wstring p = Trimmed(t.substr(at + 2));
        if (!p.empty() && p[0] == L'"') {
            p = p.substr(1);
            size_t end = p.find(L'"');
            if (end == std::wstring::npos) end = p.find(L'\\');
            if (end == std::wstring::npos) end = p.find(L' ');
            p = p.substr(0, end);
        } else {
            p = p.substr(0, p.find(L' '));
        }
        picture = Trimmed(p);
    }
    std::vector<wchar_t> converted(512, 0);
    if (picture.empty()) {
        wcsncpy(converted.data(), fallback, 511);
    } else {
        wcsncpy(converted.data(), picture.c_str(), 255);
        ConvertDatePicture(converted.data(), im->fib ? im->fib->GetLanguage() : 0x0409);
    }
    const int kind = selector == 6 ? 2 : selector == 7 ? 3 : selector;
    int size = 0;
    MakeDateTimeField(nullptr, &size, converted.data(), kind, 0);
    if (size <= 0) return 0;
    std::vector<uint16_t> record(size_t(size), 0);
    if (!MakeDateTimeField(record.data(), &size, converted.data(), kind, 0)) return 0;
    record.resize(size_t(size));
    return AppendRecord(im, record);
}

int ImportSummaryField(WordImporter* im, const wchar_t* text, int selector) {
    std::wstring result;
    if (!text || !*text || selector < 1 || selector > 6) return 0;
    if (!im->document || !im->document->summary || !StoredResult(text, &result)) return 0;
    // The document has no field for the last author: the text stays.
    if (selector == 6) return AppendFieldResult(im, text);
    return AppendTextRecord(im, kFieldDocumentInfo, selector - 1, result.c_str());
}

int ImportUserField(WordImporter* im, const wchar_t*, int selector) {
    // The user-information record's parts: the name, the first name and
    // the initials.
    int part;
    switch (selector) {
    case 7: part = 0; break;
    case 8: part = 1; break;
    case 9: part = 2; break;
    default: return 0;
    }
    return AppendTextRecord(im, kFieldUserInfo, part, nullptr);
}

int ImportFileNameField(WordImporter* im, const wchar_t* text) {
    std::wstring result;
    if (!text || !*text || !StoredResult(text, &result)) return 0;
    const bool fullPath = FindNoCase(text, L"\\p") != std::wstring::npos;
    return AppendTextRecord(im, kFieldFileName, fullPath ? 1 : 0, result.c_str());
}

int ImportAutoNumberField(WordImporter* im, int kind) {
    int selector;
    switch (kind) {
    case 52: selector = 1; break;
    case 53: case 54: selector = 0; break;
    default: return 0;
    }
    std::vector<uint16_t> record(kNumberedItemFieldUnits, 0);
    int size = kNumberedItemFieldUnits;
    if (!MakeNumberedItemField(record.data(), &size, selector)) return 0;
    return AppendRecord(im, record);
}

int ImportMergeField(WordImporter* im, const wchar_t* text, int selector) {
    if (selector == 1) return AppendTextRecord(im, kFieldMergeInfo, 2, nullptr);
    if (selector != 0 || !text) return 0;
    std::wstring instruction = text;
    instruction = instruction.substr(0, instruction.find(wchar_t(0x14)));
    if (!instruction.empty() && instruction[0] == 0x13) instruction.erase(0, 1);
    return AppendRecord(im, MakeMergeFieldRecord(im->document, instruction.c_str(), &im->mergeFieldNames));
}

int ImportFormulaField(WordImporter* im, const wchar_t* text, uint32_t beginCp, int privateResult) {
    std::wstring result;
    if (!text || !StoredResult(text, &result)) return 0;
    int decimals = kGeneralNumberFormat, thousands = 0;
    std::wstring e = Trimmed(text);
    if (!e.empty() && e[0] == 0x13) e = e.substr(1);
    e = Trimmed(e.substr(0, e.find(wchar_t(0x14))));
    if (!e.empty() && e[0] == L'=') e = Trimmed(e.substr(1));
    // Format switches go.
    size_t at;
    while ((at = e.find(L"\\*")) != std::wstring::npos) {
        size_t end = at + 2;
        while (end < e.size() && e[end] == L' ') ++end;
        while (end < e.size() && e[end] != L' ') ++end;
        e = Trimmed(e.substr(0, at) + e.substr(end));
    }
    std::wstring picture;
    bool hasPicture = false, ok = true;
    if ((at = e.find(L"\\#")) != std::wstring::npos) {
        hasPicture = true;
        if (at == 0) {
            e = Trimmed(e.substr(2));
            if (!e.empty() && e[0] == L'"') {
                const size_t close = e.find(L'"', 1);
                if (close == std::wstring::npos) ok = false;
                else {
                    picture = e.substr(1, close - 1);
                    e = Trimmed(e.substr(close + 1));
                }
            } else {
                const size_t space = e.find(L' ');
                if (space == std::wstring::npos) ok = false;
                else {
                    picture = e.substr(0, space);
                    e = Trimmed(e.substr(space + 1));
                }
            }
        } else {
            std::wstring p = Trimmed(e.substr(at + 2));
            e = Trimmed(e.substr(0, at));
            if (!p.empty() && p[0] == L'"') {
                p = p.substr(1);
                p = p.substr(0, p.find(L'"'));
            } else {
                p = p.substr(0, p.find(L' '));
            }
            picture = Trimmed(p);
        }
    }
    if (ok && hasPicture) {
        const wchar_t decimal = gLocaleSettings.decimalSeparator, grouping = gLocaleSettings.thousandsSeparator;
        int kept = 0;
        for (size_t i = picture.size(); i-- > 0;) {
            const wchar_t c = picture[i];
            if (c == decimal && decimals == kGeneralNumberFormat) decimals = kept;
            if (c == grouping) thousands = 1;
            if (c == L'#' || c == L'x' || c == L'X' || c == L'0') ++kept;
        }
    } else if (ok) {
        decimals = 2;
        thousands = 1;
    }
    if (ok && !e.empty()) {
        std::wstring bookmarks;
        if (im->bookmarkNames)
            for (uint32_t i = 0; i < im->bookmarkNames->GetCount(); ++i) {
                if (i) bookmarks += L'\n';
                if (const wchar_t* n = im->bookmarkNames->GetEntry(i)) bookmarks += n;
            }
        std::vector<wchar_t> converted(257, 0);
        const int got = ConvertFormulaField(e.c_str(), converted.data(), 256, im->inTable, nullptr,
                                            bookmarks.empty() ? nullptr : bookmarks.c_str());
        if (got >= 0) {
            std::wstring expression = converted.data();
            if (im->plcfBkf.GetCount() > 0 && im->bookmarkNames) {
                const int32_t i = im->plcfBkf.FindIndex(beginCp);
                const wchar_t* name = i >= 0 ? im->bookmarkNames->GetEntry(uint32_t(i)) : nullptr;
                if (name && *name) expression = std::wstring(name) + L"=" + expression;
            }
            std::vector<uint16_t> record(kCalculationFieldUnits, 0);
            int size = kCalculationFieldUnits;
            if (!MakeCalculationField(record.data(), &size, decimals, thousands, privateResult, expression.c_str()))
                return 0;
            return AppendRecord(im, record);
        }
    }
    return AppendFieldResult(im, text);
}
