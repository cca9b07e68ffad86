/*
 * Recognises fax drivers by the printer's name and builds the command text that tells a driver the
 * recipient. A table row holds a driver's method, separators and command template;
 * ExpandFaxCommand picks the row, fills the template in, and draws the text on the page or sends
 * it as pass-through data, as the method says. The recipient's strings live in the document's
 * FaxRecipientSet, values in the first half and templates in the second. EnsureFaxRecipientSet
 * brings the set to full size before strings can be stored, and FillFaxRecipient turns templates
 * into the values a command picks up.
 */
#include "ole/fax_drivers.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docstruct/field_navigation.h"
#include "graphics/device_context.h"
#include "pictures/eps_files.h"
#include "services/settings.h"
#include "services/shell_text.h"

namespace {

constexpr uint32_t kTextFaxProgramKey = TEXT_ID(16811);
constexpr int kValueRoom = 100;     // 99 characters
constexpr int kTemplateRoom = 505;  // 504 characters
constexpr int kCommandRoom = 2048;
constexpr int kPassThroughBytes = 500;

// Searched from the top, and the first match wins. The row with the empty match text has to stay
// last: it ends the search and also serves printers that match no other row.
const FaxDriverEntry kFaxDrivers[] = {
    {kFaxDrawnCommand, L"FaxWare", L"Tobit FaxWare", L"@@", L"@@", L"AFL HOCH", L"AFL NORMAL",
     L"VTM {$SendDate|dd.mm.yy} {$SendTime|hh:mm}@@@@ADRESSAT {$Name}@@@@NMR {$Fax}"},
    {kFaxDrawnCommand, L"FaxLine2", L"gebacom FaxLine2", L"@#", L"#@", L"", L"", L"{$Name};{$Company};{$Fax};{$Phone}"},
    {kFaxMail, L"icrosoft Fax", L"Microsoft Fax", L"", L"", L"", L"", L"{$Name}[FAX:{$Fax}]"},
    {kFaxMail, L"icrosoft At Work Fax", L"Microsoft Fax WFW", L"", L"", L"", L"", L"{$Name}[FAX:{$Fax}]"},
    {kFaxDriverCommand, L"VipFaxDr", L"Telesoft VipFax", L"", L"@@", L"", L"",
     L"#NewDoc@@#NewAddress@@#Name={$Name}@@#Fax={$Fax}@@#Date={$SendDate|dd.mm.yy}@@#Time={$SendTime|hh:mm:ss}"},
    {kFaxDriverCommand, L"VIPPRNT", L"VipFax 4.0", L"", L"@@", L"", L"",
     L"<VipNewDoc>@@<VipNewAddress>@@<VipType=G3>@@<VipName={$Name}>@@<VipFaxNo={$Fax}>@@"
     L"<VipDate={$SendDate|dd.mm.yy}>@@<VipTime={$SendTime|hh:mm:ss}>"},
    {kFaxDdeKept, L"WinFax", L"Symantec WinFax", L"FAXMNG", L"~~~", L"resolution(\"HIGH\")", L"resolution(\"LOW\")",
     L"recipient(\"{$Fax}\",\"{$SendTime|hh:mm:ss}\",\"{$SendDate|mm/dd/yy}\",\"{$Name|L31}\",\"{$Company|L42}\","
     L"\"\",\"\",\"\")"},
    {kFaxDdeOnce, L"BitWare", L"Cheyenne FAXServe 5", L"BitWare", L"~~~", L"Resolution(\"Fine\")",
     L"Resolution(\"Normal\")",
     L"To(\"{$Fax|L40}\",\"{$Name|L40}\",\"{$Company|L40}\")~~~When(\"{$SendDate|mm/dd/yy}\",\"{$SendTime|hh:mm:ss}\")"},
    {kFaxSendWindow, L"FRITZfax", L"AVM FRITZfax", L"@@", L"@@", L"AFL HOCH", L"AFL NORMAL",
     L"VTM {$SendDate|dd.mm.yy} {$SendTime|hh:mm}@@@@ADRESSAT {$Name}@@@@NMR {$Fax}"},
    {kFaxNoMethod, L"", L"Unbekannter Faxtreiber", L"", L"", L"", L"", L""},
};
// The index of the closing row; it has to move along when a row is added above it.
constexpr int kFallbackRow = 9;

// A name's position here is the index of its string in the set, so reordering the names would make
// templates pick up other strings.
const wchar_t* const kPlaceholderNames[kFaxStrings] = {L"Fax",  L"Phone",    L"SendTime", L"Name",
                                                       L"SendDate", L"Company", L"R1",       L"R2"};

int gFaxSwitch = -1;  // -1: not read yet

// Copying ends at length, at a zero or when only the terminator's place is left, so text that does
// not fit is cut. The output is terminated on each call; n has to be below capacity on entry.
void Append(wchar_t* out, int capacity, int* n, const wchar_t* text, int length) {
    for (int i = 0; i < length && text[i] && *n < capacity - 1; ++i) out[(*n)++] = text[i];
    out[*n] = 0;
}

// The name's index among the sixteen placeholder names, -1 none.
int PlaceholderIndex(const wchar_t* name, int length) {
    // The first round tries the plain names, 0 to 7, the second the same names with Templ behind
    // them, 8 to 15: Name gives 3 and NameTempl gives 11.
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < kFaxStrings; ++i) {
            wchar_t full[24];
            swprintf(full, 24, half ? L"%lsTempl" : L"%ls", kPlaceholderNames[i]);
            // Equal length is required as well, so a longer name that merely begins like a
            // placeholder is not taken for it.
            if (int(wcslen(full)) == length && CompareWideStringsN(full, name, uint32_t(length), 0) == 0)
                return half * kFaxStrings + i;
        }
    return -1;
}

// The applicable resolution command of a row.
const wchar_t* ResolutionCommand(const FaxDriverEntry* row, const FaxRecipientSet* set) {
    return set && (set->flags & kFaxFineResolution) ? row->fineCommand : row->normalCommand;
}

bool SendPassThrough(HDC hdc, const wchar_t* text, int length) {
    char bytes[kPassThroughBytes + 1];
    // A piece has to fit into 500 bytes of the ANSI code page; for a longer one
    // WideCharToMultiByte gives 0 and not a shortened text.
    const int n = length > 0 ? WideCharToMultiByte(CP_ACP, 0, text, length, bytes, kPassThroughBytes, nullptr, nullptr)
                             : 0;
    return SendEscapeBlock(hdc, PASSTHROUGH, bytes, uint32_t(n));
}

void DrawCommandText(DeviceContext* dc, const wchar_t* text) {
    HDC hdc = GetDCHandle(dc);
    // Drawn from the page's corner downwards, in the device's own font.
    const UINT saved = SetTextAlign(hdc, TA_TOP | TA_LEFT);
    TextOutW(hdc, MapXToDevice(dc, 0), MapYToDevice(dc, 0), text, int(wcslen(text)));
    SetTextAlign(hdc, saved);
}

// The country code of the user's regional settings, 0 unknown.
int UserCountryCode() {
    wchar_t text[8] = L"";
    // LOCALE_ICOUNTRY is the telephone country code written as digits, such as 49 for Germany.
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, 8)) return 0;
    return int(wcstol(text, nullptr, 10));
}

// A two-digit year as the merge values read it: below 30 in this century,
// up to 99 in the last one.
int FullYear(int year) { return year < 30 ? year + 2000 : year < 100 ? year + 1900 : year; }

// Leading blanks and opening brackets are skipped first. A number starting with i loses that
// letter and gets no prefix, one with a plus sign or a comma passes as it is, and any other gets
// the user's own country code in front when that is known.
void FormatTelephoneNumber(const wchar_t* value, std::wstring* out) {
    const wchar_t* p = value;
    while (*p == L' ' || *p == L'(') ++p;
    auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    if (p[0] == L'0' && p[1] == L'0' && digit(p[2])) {
        // 00 and the country code: "+", the code and a blank.
        p += 2;
        // With 004930123 the code is 49 and the result +49 30123.
        const int codeLength = digit(p[1]) ? 2 : 1;
        *out = L"+";
        out->append(p, size_t(codeLength));
        *out += L' ';
        *out += p + codeLength;
    } else if (p[0] == L'i') {
        *out = p + 1;
    } else if (p[0] == L'+' || wcschr(p, L',')) {
        *out = p;
    } else {
        const int country = UserCountryCode();
        wchar_t prefix[16] = L"";
        if (country) swprintf(prefix, 16, L"+%02d ", country);
        *out = std::wstring(prefix) + p;
    }
}

// Up to six numbers of a date or time written by the picture's letters.
void FormatDatePicture(const wchar_t* value, const wchar_t* picture, std::wstring* out) {
    out->clear();
    // A value that does not begin with a digit is no date or time and gives an empty text.
    if (!(value[0] >= L'0' && value[0] <= L'9')) return;
    int numbers[6] = {0, 0, 0, 0, 0, 0};
    const wchar_t* p = value;
    // Each call leaves p on the next digit, so the kind of separator does not matter: 5.3.24 gives
    // 5, 3 and 24. Numbers the value lacks stay 0.
    for (int i = 0; i < 6 && *p; ++i) p = ParseLeadingNumber(&numbers[i], p);
    for (const wchar_t* c = picture; *c;) {
        const wchar_t letter = wchar_t(towlower(*c));
        int number = 0;
        // Day and hour share the first number, month and minute the second, year and second the
        // third. One value is therefore either a date or a time, and the picture has to fit it.
        switch (letter) {
            case L'd':
            case L'h': number = numbers[0]; break;
            case L'm': number = numbers[1]; break;
            case L's': number = numbers[2]; break;
            case L'y':
            // FullYear makes 24 into 2024 and 97 into 1997; a year of 100 or more stays as it is.
            case L'j': number = FullYear(numbers[2]); break;
            default: *out += *c++; continue;
        }
        // The run of equal letters sets the width: for the year 2024, yyyy gives 2024, yy gives 24
        // and a single y gives 2024.
        int run = 1;
        while (run < 4 && c[run] == c[0]) ++run;
        wchar_t text[16];
        if (run == 4) {
            swprintf(text, 16, L"%4d", number);
        } else if (run >= 2) {
            swprintf(text, 16, L"%02d", number % 100);
            // Of three equal letters two are used up here; the third is formatted by itself in the
            // next round.
            run = 2;
        } else {
            swprintf(text, 16, L"%d", number);
        }
        *out += text;
        c += run;
    }
}

}  // namespace

// Returns the position of the next number, past whatever separates the two, or the end of the
// text. A text that does not begin with a digit gives -1.
const wchar_t* ParseLeadingNumber(int* value, const wchar_t* text) {
    const wchar_t* p = text;
    if (!(*p >= L'0' && *p <= L'9')) {
        *value = -1;
    } else {
        // Further digits are skipped once the number has reached 100000000, so it stays below
        // 1000000000 and fits an int.
        long number = 0;
        for (; *p >= L'0' && *p <= L'9'; ++p)
            if (number < 100000000) number = number * 10 + (*p - L'0');
        *value = int(number);
    }
    while (*p && !(*p >= L'0' && *p <= L'9')) ++p;
    return p;
}

// The first letter of the format decides: L limits the length, X formats a telephone number, and
// anything else is a date or time picture. L31 keeps the first 31 characters, L without a digit
// the whole value.
void FormatFaxValue(const wchar_t* value, const wchar_t* format, wchar_t* output, int capacity) {
    std::wstring text;
    if (format[0] == L'L' || format[0] == L'l') {
        text = value;
        if (format[1] >= L'0' && format[1] <= L'9') {
            const size_t most = size_t(wcstol(format + 1, nullptr, 10));
            if (text.size() > most) text.resize(most);
        }
    } else if (format[0] == L'X' || format[0] == L'x') {
        FormatTelephoneNumber(value, &text);
    } else {
        FormatDatePicture(value, format, &text);
    }
    CopyWideText(output, text.c_str(), capacity);
}

// The match is a case-sensitive search for part of the name, so an entry that leaves out its first
// letter fits a name with that letter in either case. Gives the row's index, or -1 for no name or
// no match.
int FindFaxDriver(const wchar_t* printerName) {
    if (!printerName) return -1;
    for (int i = 0; kFaxDrivers[i].driverMatch[0]; ++i)
        if (wcsstr(printerName, kFaxDrivers[i].driverMatch)) return i;
    return -1;
}

int IsFaxPrinter(const wchar_t* printerName) { return FindFaxDriver(printerName) >= 0 ? 1 : 0; }

int FaxDriverHasResolution(const wchar_t* printerName) {
    const int row = FindFaxDriver(printerName);
    return row >= 0 && kFaxDrivers[row].fineCommand[0] ? 1 : 0;
}

// Never null: an unknown printer gets the closing row, so the caller can use the result unchecked.
const FaxDriverEntry* LookupFaxDriverEntry(const wchar_t* printerName) {
    const int row = FindFaxDriver(printerName);
    return &kFaxDrivers[row >= 0 ? row : kFallbackRow];
}

// The setting is read once, on when absent, and kept from then on. SetFaxProgramSwitch changes
// only the kept value and writes no setting.
int GetFaxProgramSwitch() {
    if (gFaxSwitch < 0) gFaxSwitch = GetSettingInt(SettingId(kProgramSectionId), SettingId(kTextFaxProgramKey), 1) ? 1 : 0;
    return gFaxSwitch;
}

void SetFaxProgramSwitch(int on) { gFaxSwitch = on ? 1 : 0; }

FaxRecipientSet* EnsureFaxRecipientSet(Document* doc) {
    if (!doc) return nullptr;
    FaxRecipientSet* set = &doc->fax;
    if (set->count >= kFaxStrings && set->lengths && set->texts) return set;
    // A stored set of fewer strings grows to the full one, keeping its texts.
    auto* lengths = static_cast<uint16_t*>(AllocMem(2 * kFaxStrings * sizeof(uint16_t)));
    auto* texts = static_cast<wchar_t**>(AllocMem(2 * kFaxStrings * sizeof(wchar_t*)));
    // Both arrays have to be there before the set is touched; on failure it keeps its old ones.
    if (!lengths || !texts) {
        FreeMem(lengths);
        FreeMem(texts);
        return nullptr;
    }
    memset(lengths, 0, 2 * kFaxStrings * sizeof(uint16_t));
    memset(texts, 0, 2 * kFaxStrings * sizeof(wchar_t*));
    // The halves are moved one by one because the second begins at the set's count: a set of three
    // has its templates at 3 to 5, and they go to 8 to 10.
    for (int half = 0; half < 2 && set->texts; ++half)
        for (int i = 0; i < set->count; ++i) {
            lengths[half * kFaxStrings + i] = set->lengths[half * set->count + i];
            texts[half * kFaxStrings + i] = set->texts[half * set->count + i];
        }
    // Only the two arrays are freed. The strings were taken over by pointer and belong to the new
    // arrays.
    FreeMem(set->lengths);
    FreeMem(set->texts);
    set->lengths = lengths;
    set->texts = texts;
    set->count = kFaxStrings;
    return set;
}

// Does not grow the set, so it may hold fewer than kFaxStrings strings; ExpandFaxPlaceholders
// checks for that.
const FaxRecipientSet* FindFaxRecipientSet(const Document* doc) {
    return doc && doc->fax.count ? &doc->fax : nullptr;
}

// Stores a copy in the slot of the value or of its template. The old string is freed before the
// copy is made, so text must not point to it. A length of 0 or less just clears the slot.
int SetFaxRecipientString(FaxRecipientSet* set, const wchar_t* text, int length, int index, bool asTemplate) {
    if (!set || set->count < kFaxStrings || index < 0 || index >= kFaxStrings) return 0;
    const int at = index + (asTemplate ? kFaxStrings : 0);
    FreeMem(set->texts[at]);
    set->texts[at] = nullptr;
    set->lengths[at] = 0;
    if (length <= 0) return 1;
    auto* copy = static_cast<wchar_t*>(AllocMem(uint32_t(length + 1) * sizeof(wchar_t)));
    if (!copy) return 0;
    // A text that ends before length leaves zeros behind it, and the stored length is still the
    // one given.
    wmemset(copy, 0, size_t(length) + 1);
    for (int i = 0; i < length && text && text[i]; ++i) copy[i] = text[i];
    set->texts[at] = copy;
    set->lengths[at] = uint16_t(length);
    return 1;
}

// The index runs over both halves, and a string of length 0 counts as absent.
const wchar_t* GetFaxRecipientString(const FaxRecipientSet* set, int index) {
    if (!set || !set->texts || index < 0 || index >= 2 * set->count || !set->lengths[index]) return nullptr;
    return set->texts[index];
}

int FillFaxRecipient(Document* doc, bool alsoTemplates) {
    FaxRecipientSet* set = EnsureFaxRecipientSet(doc);
    if (!set) return 0;
    // The six strings from Fax to Company are filled; R1 and R2 are left alone.
    for (int i = 0; i < 6; ++i) {
        const wchar_t* templ = GetFaxRecipientString(set, kFaxStrings + i);
        if (!templ) continue;
        wchar_t source[kValueRoom], value[kValueRoom];
        CopyWideText(source, templ, kValueRoom);
        ExpandTemplateText(doc, source, value, kValueRoom, false);
        // The terminator is counted, so an empty result is stored with length 1 and stays distinct
        // from an absent string.
        const int length = int(wcslen(value)) + 1;
        SetFaxRecipientString(set, value, length, i, false);
        // The template gives way to its own result, so a later call starts from the finished text.
        if (alsoTemplates) SetFaxRecipientString(set, value, length, i, true);
    }
    return 0;
}

// The stored range is no text: its first three units are the first page, the last page and the
// switch for drawings. The flag is cleared on use, so the range applies once; without it the
// caller's values stay untouched.
int ApplyStoredFaxPages(FaxRecipientSet* set, int32_t* firstPage, int32_t* lastPage, int32_t* printDrawings) {
    const wchar_t* range = GetFaxRecipientString(set, kFaxStoredRange);
    if (set && (set->flags & kFaxStoredPages) && range && set->lengths[kFaxStoredRange] >= 3) {
        *firstPage = range[0];
        *lastPage = range[1];
        *printDrawings = range[2];
        set->flags = uint16_t(set->flags & ~kFaxStoredPages);
    }
    return 1;
}

// Works in place: characters below 32 and from 192 to 255 are taken out of the caller's own text,
// and 0 reports that some were.
int IsSimpleText(wchar_t* text) {
    if (!text) return 1;
    wchar_t* to = text;
    for (const wchar_t* from = text; *from; ++from)
        if (*from >= 32 && !(*from >= 192 && *from <= 255)) *to++ = *from;
    // The write position stands on the old terminator only when nothing was dropped, so this has
    // to be read before the new terminator is written.
    const bool same = *to == 0;
    *to = 0;
    return same ? 1 : 0;
}

// A doubled opening brace gives a single one. A placeholder that is unknown or not closed is
// copied as plain text, and so is every placeholder when the set is not of full size.
void ExpandFaxPlaceholders(wchar_t* out, int capacity, const wchar_t* p, const FaxRecipientSet* set) {
    int n = 0;
    out[0] = 0;
    const bool haveStrings = set && set->texts && set->count >= kFaxStrings;
    while (p && *p && n < capacity - 1) {
        if (p[0] == L'{' && p[1] == L'{') {
            Append(out, capacity, &n, L"{", 1);
            p += 2;
            continue;
        }
        if (p[0] == L'{' && p[1] == L'$' && haveStrings) {
            const wchar_t* name = p + 2;
            const wchar_t* end = name;
            while (*end && *end != L'}' && *end != L'|') ++end;
            const wchar_t* format = *end == L'|' ? end + 1 : nullptr;
            const wchar_t* close = format ? wcschr(format, L'}') : (*end == L'}' ? end : nullptr);
            const int index = close ? PlaceholderIndex(name, int(end - name)) : -1;
            if (index >= 0) {
                const wchar_t* value = GetFaxRecipientString(set, index);
                if (value && format && value[0]) {
                    wchar_t formatText[kValueRoom], formatted[kTemplateRoom];
                    // A format longer than 99 characters is cut to fit its buffer.
                    const int formatLength = std::min(int(close - format), kValueRoom - 1);
                    wcsncpy(formatText, format, size_t(formatLength));
                    formatText[formatLength] = 0;
                    FormatFaxValue(value, formatText, formatted, kTemplateRoom);
                    Append(out, capacity, &n, formatted, int(wcslen(formatted)));
                } else if (value) {
                    Append(out, capacity, &n, value, int(wcslen(value)));
                }
                // Reached also when the string is absent, so a known placeholder without a value
                // vanishes from the output.
                p = close + 1;
                continue;
            }
        }
        Append(out, capacity, &n, p, 1);
        ++p;
    }
}

// 0 when the switch is off, there is no device, the method is mail, or the driver does not take
// pass-through data or refuses a block.
int ExpandFaxCommand(DeviceContext* dc, const wchar_t* printerName, const FaxRecipientSet* set, int) {
    if (!GetFaxProgramSwitch()) return 0;
    const FaxDriverEntry* row = LookupFaxDriverEntry(printerName);
    wchar_t expanded[kTemplateRoom], command[kCommandRoom];
    ExpandFaxPlaceholders(expanded, kTemplateRoom, row->commandTemplate, set);
    swprintf(command, kCommandRoom, L"%ls%ls%ls", row->prefix, expanded, row->suffix);
    if (!dc) return 0;
    const wchar_t* resolution = ResolutionCommand(row, set);
    switch (row->method) {
        case kFaxDrawnCommand: {
            if (resolution[0]) {
                wchar_t line[kValueRoom * 2];
                swprintf(line, kValueRoom * 2, L"%ls%ls%ls", row->prefix, resolution, row->suffix);
                DrawCommandText(dc, line);
            }
            DrawCommandText(dc, command);
            return 1;
        }
        case kFaxDriverCommand: {
            HDC hdc = GetDCHandle(dc);
            int escape = PASSTHROUGH;
            // The driver is asked first whether it knows the pass-through escape at all; if not,
            // nothing is sent.
            if (ExtEscape(hdc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<const char*>(&escape), 0, nullptr) <= 0)
                return 0;
            if (resolution[0] && !SendPassThrough(hdc, resolution, int(wcslen(resolution)))) return 0;
            // The pieces between the separators, up to the first empty one.
            const size_t cut = wcslen(row->suffix);
            for (const wchar_t* piece = command; *piece;) {
                const wchar_t* next = cut ? wcsstr(piece, row->suffix) : nullptr;
                const int length = next ? int(next - piece) : int(wcslen(piece));
                if (length == 0) break;
                if (!SendPassThrough(hdc, piece, length)) return 0;
                if (!next) break;
                piece = next + cut;
            }
            return 1;
        }
        case kFaxMail:
            return 0;
        default:
            return 1;
    }
}

