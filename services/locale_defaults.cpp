/*
 * Turns the system's regional settings into the program's own compact form and picks defaults for
 * language, paper, user name and network drive. LoadCountrySettings asks the system item by item
 * through GetLocaleString, which puts a fixed, mostly German default in place of an unusable
 * answer, and has the two date pictures broken down into flags and literals. The result is
 * published in gCountrySettings, with the two number separators repeated in gLocaleSettings. Both
 * hold their initial values until the first load, so it should come before numbers are read or
 * shown.
 */
#include "services/locale_defaults.h"

#include <cstring>
#include <cwchar>
#include <cwctype>

#include "base/code_pages.h"
#include "services/application_record.h"
#include "services/debug_log.h"
#include "services/language_table.h"
#include "services/settings.h"
#include "services/shell_text.h"

LocaleSettings gLocaleSettings;
// Zeroed until LoadCountrySettings has run; an empty separator or a unit of 0 therefore means not
// loaded yet.
CountrySettings gCountrySettings;

namespace {
// wcschr also finds the terminating zero of its list, so a zero character has to be ruled out
// separately.
bool IsDateLetter(wchar_t c) { return wcschr(L"mMdDyY", c) != nullptr && c != 0; }

// The last four characters of the locale's language id text, upper-cased.
void LastFour(const wchar_t* text, wchar_t* out) {
    // "00000409" gives "0409"; a text of four characters or fewer is taken whole.
    size_t n = wcslen(text);
    const wchar_t* start = n > 4 ? text + n - 4 : text;
    int i = 0;
    for (; start[i] && i < 4; ++i) out[i] = wchar_t(towupper(start[i]));
    out[i] = 0;
}

// -1 means not searched yet, 0 searched without a find.
int gFirstNetworkDrive = -1;
}  // namespace

// Returns 1 when the system's value was used, 0 for the default. An empty value and one longer
// than 18 characters both count as unusable, since the count includes the terminator and must stay
// below 20.
int GetLocaleString(LCTYPE item, const wchar_t* defaultValue, wchar_t* buffer, int capacity) {
    wchar_t value[20];
    int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, value, 20);
    bool useSystem = n > 1 && n < 20;  // n counts the terminator
    CopyWideText(buffer, useSystem ? value : defaultValue, capacity);
    return useSystem ? 1 : 0;
}

// The default goes in as text, so it takes the same way through GetLocaleString and the number
// parser as a system value.
int GetLocaleInt(LCTYPE item, int defaultValue) {
    wchar_t text[20];
    wchar_t fallback[20];
    swprintf(fallback, 20, L"%d", defaultValue);
    GetLocaleString(item, fallback, text, 20);
    return ParseDecimalInt(text);
}

// Inside quotes, two quotes in a row stand for one. With "' de 'MMMM" the target gets " de " and
// the result points at the first M. Text beyond 9 characters is dropped from the target but still
// stepped over, so the scan goes on at the right place.
const wchar_t* CopyDatePictureLiteral(wchar_t* target, const wchar_t* picture) {
    int used = 0;
    if (*picture == L'\'') {
        ++picture;
        while (*picture) {
            if (*picture == L'\'') {
                if (picture[1] != L'\'') {
                    ++picture;
                    break;
                }
                ++picture;
            }
            if (used < 9) target[used++] = *picture;
            ++picture;
        }
    } else {
        while (*picture && !IsDateLetter(*picture)) {
            if (used < 9) target[used++] = *picture;
            ++picture;
        }
    }
    target[used] = 0;
    return picture;
}

// The first date letter fixes the order. "dd.MM.yy" starts with d (2) and adds 0x08 and 0x10,
// giving 0x1A and the separator "."; a two-letter year sets no flag. Flags are only added, so
// dateFlags must be 0 beforehand.
void ScanShortDatePicture(const wchar_t* picture, CountrySettings* s) {
    int order = 0, run = 0;
    wchar_t last = 0;
    for (const wchar_t* p = picture; *p; ++p) {
        wchar_t c = wchar_t(towlower(*p));
        if (c == L'd' || c == L'm' || c == L'y') {
            run = (c == last) ? run + 1 : 1;
            last = c;
            if (!order) order = c == L'd' ? 2 : c == L'm' ? 1 : 4;
            if (c == L'd' && run == 2) s->dateFlags |= kShortTwoDigitDay;
            if (c == L'm' && run == 2) s->dateFlags |= kShortTwoDigitMonth;
            if (c == L'y' && (run == 3 || run == 4)) s->dateFlags |= kShortFourDigitYear;
        } else {
            run = 0;
            last = 0;
            // Each further separator character overwrites the one before, so the last in the
            // picture remains.
            s->dateSeparator[0] = *p;
            s->dateSeparator[1] = 0;
        }
    }
    s->dateFlags |= uint16_t(order);
}

// The default "dddd, d. MMMM yyyy" gives weekday text ", ", separators ". " and " ", and flags
// 0x5F00: full weekday 0x0100, the three month bits 0x0E00, four-digit year 0x1000 and day first,
// 2 << 13 = 0x4000.
void ScanLongDatePicture(const wchar_t* picture, CountrySettings* s) {
    const wchar_t* p = picture;
    int leading = 0;
    while (p[leading] == L'd' || p[leading] == L'D') ++leading;
    if (leading == 3) s->dateFlags |= kLongShortWeekday;
    if (leading == 4) s->dateFlags |= kLongFullWeekday;
    // One or two leading d are a day number, not a weekday, so the picture is then scanned from
    // its start.
    p = leading >= 3 ? p + leading : picture;
    if (leading >= 3) p = CopyDatePictureLiteral(s->weekdayText, p);
    int order = 0, run = 0, separators = 0;
    wchar_t last = 0;
    while (*p) {
        wchar_t c = *p == L'M' ? L'M' : wchar_t(towlower(*p));
        if (c == L'm') c = L'M';
        if (c == L'd' || c == L'M' || c == L'y') {
            run = (c == last) ? run + 1 : 1;
            last = c;
            if (!order) order = c == L'd' ? 2 : c == L'M' ? 1 : 4;
            if (c == L'd' && run >= 2) s->dateFlags |= kLongTwoDigitDay;
            // The run passes 2 and 3 on its way to 4, so "MMMM" sets all three month bits; a
            // reader of the flags must test the longest form first.
            if (c == L'M' && run == 2) s->dateFlags |= kLongMonth2;
            if (c == L'M' && run == 3) s->dateFlags |= kLongMonth3;
            if (c == L'M' && run == 4) s->dateFlags |= kLongMonth4;
            if (c == L'y' && (run == 3 || run == 4)) s->dateFlags |= kLongFourDigitYear;
            ++p;
        } else {
            run = 0;
            last = 0;
            // The first literal goes to firstSeparator; later ones go to secondSeparator, where
            // the last one stays.
            p = CopyDatePictureLiteral(separators++ == 0 ? s->firstSeparator : s->secondSeparator, p);
        }
    }
    s->dateFlags |= uint16_t(order << kLongDateOrderShift);
}

void LoadCountrySettings() {
    // Built in a zeroed local copy: the date scanners rely on empty flags, and
    // ReloadCountrySettings compares whole structs byte by byte.
    CountrySettings s = {};
    wchar_t text[20];
    GetLocaleString(LOCALE_SABBREVLANGNAME, L"DEU", s.languageAbbreviation, 4);
    GetLocaleString(LOCALE_SLIST, L";", s.listSeparator, 2);
    GetLocaleString(LOCALE_ILANGUAGE, L"0407", text, 20);
    s.languageId = uint16_t(wcstoul(text, nullptr, 16));
    wchar_t picture[20];
    GetLocaleString(LOCALE_SSHORTDATE, L"dd.MM.yy", picture, 20);
    CurrentCodePage = GetLocaleInt(LOCALE_IDEFAULTANSICODEPAGE, 0);
    // A locale without an ANSI code page reports 0, which can't be used for conversion here;
    // Western European 1252 takes its place.
    if (CurrentCodePage == 0) CurrentCodePage = 1252;
    ScanShortDatePicture(picture, &s);
    GetLocaleString(LOCALE_SLONGDATE, L"dddd, d. MMMM yyyy", picture, 20);
    ScanLongDatePicture(picture, &s);
    if (GetLocaleInt(LOCALE_ITIME, 1)) s.timeFlags |= 1;
    if (GetLocaleInt(LOCALE_ITLZERO, 1)) s.timeFlags |= 2;
    GetLocaleString(LOCALE_S1159, L"AM", s.morningText, 4);
    GetLocaleString(LOCALE_S2359, L"PM", s.afternoonText, 4);
    GetLocaleString(LOCALE_STIME, L":", s.timeSeparator, 2);
    s.measurementUnit = GetLocaleInt(LOCALE_IMEASURE, 0) == 1 ? 2 : 4;
    // Two fraction digits with a leading zero give 2 | 0x10 = 0x12.
    s.numberFormat = uint16_t((GetLocaleInt(LOCALE_IDIGITS, 2) & 0xF) | (GetLocaleInt(LOCALE_ILZERO, 1) ? 0x10 : 0));
    GetLocaleString(LOCALE_STHOUSAND, L".", s.thousandsSeparator, 2);
    GetLocaleString(LOCALE_SDECIMAL, L",", s.decimalSeparator, 2);
    // Two digits and symbol position 3 give 2 | 0x30 = 0x32.
    s.currencyFormat = uint16_t((GetLocaleInt(LOCALE_ICURRDIGITS, 2) & 0xF) | ((GetLocaleInt(LOCALE_ICURRENCY, 3) & 0xF) << 4));
    GetLocaleString(LOCALE_SCURRENCY, L"DM", s.currencySymbol, 6);
    s.countryCode = uint16_t(GetLocaleInt(LOCALE_ICOUNTRY, 1));
    // The list separator must differ from the decimal one, or "1,5" could be one number or two. If
    // both are a comma the list gets a semicolon; if both are a semicolon it gets a comma.
    if (s.decimalSeparator[0] == s.listSeparator[0]) s.listSeparator[0] = s.decimalSeparator[0] == L';' ? L',' : L';';
    s.ansiCodePage = uint16_t(GetLocaleInt(LOCALE_IDEFAULTANSICODEPAGE, 1));
    gCountrySettings = s;
    gLocaleSettings.decimalSeparator = s.decimalSeparator[0];
    gLocaleSettings.thousandsSeparator = s.thousandsSeparator[0];
    LogPrintf(0, L"Country Settings1: ID:%x CP:%x Curr:%s CF:%x NF:%x TS:%s DS:%s", s.countryCode, s.ansiCodePage,
              s.currencySymbol, s.currencyFormat, s.numberFormat, s.thousandsSeparator, s.decimalSeparator);
    LogPrintf(0, L"Country Settings2: MS:%x LS:%s Lng:%s", s.measurementUnit, s.listSeparator, s.languageAbbreviation);
    LogPrintf(0, L"Country Settings Date: DF:%x DS:%s DW:%s D1S:%s D2S:%s", s.dateFlags, s.dateSeparator,
              s.weekdayText, s.firstSeparator, s.secondSeparator);
    LogPrintf(0, L"Country Settings Time: TF:%x TS:%s TA:%s TP:%s", s.timeFlags, s.timeSeparator, s.morningText,
              s.afternoonText);
}

// Returns 1 when a reload changed something, for example after the user edited the regional
// settings.
int ReloadCountrySettings() {
    CountrySettings copy = gCountrySettings;
    LoadCountrySettings();
    return memcmp(&copy, &gCountrySettings, sizeof copy) != 0;
}

// The last two hex digits name the main language, so 0407 and 0C07 both give 1031. US English and
// 0804 are matched on four digits; 0809 and 0404 match no row and end at 2057.
int InterfaceLanguageOfLocaleIdText(const wchar_t* text) {
    wchar_t four[5];
    LastFour(text, four);
    if (wcscmp(four, L"0409") == 0) return 1033;
    static const struct {
        const wchar_t* last2;
        int id;
    } kByLastTwo[] = {{L"07", 1031}, {L"0A", 3082}, {L"16", 1046}, {L"0E", 1038}, {L"19", 1049},
                      {L"0C", 1036}, {L"1F", 1055}, {L"11", 1041}};
    const wchar_t* two = wcslen(four) >= 2 ? four + wcslen(four) - 2 : four;
    for (const auto& row : kByLastTwo)
        if (wcscmp(two, row.last2) == 0) return row.id;
    if (wcscmp(four, L"0804") == 0) return 2052;
    return 2057;
}

int GetSystemInterfaceLanguage() {
    wchar_t text[20];
    GetLocaleString(LOCALE_ILANGUAGE, L"0407", text, 20);
    return InterfaceLanguageOfLocaleIdText(text);
}

// The interface language is the fallback if it is in the list, otherwise 2057.
// SaveDefaultPageLanguage writes the same setting.
int GetDefaultPageLanguage() {
    static const int kOwn[] = {1031, 1033, 1036, 3082, 1046, 1038, 1049, 1044, 1041, 2052};
    int fallback = 2057;
    for (int id : kOwn)
        if (id == App().interfaceLanguage) fallback = id;
    return GetSettingInt(SettingId(kProgramSectionId), SettingId(TEXT_ID(16763)), fallback);
}

void SaveDefaultPageLanguage() {
    WriteSettingInt(SettingId(kProgramSectionId), SettingId(TEXT_ID(16763)), GetDefaultDocumentLanguage());
}

// Sizes are in 1/1200 inch: 10200 x 13200 is 8.5 x 11 inches, 9922 x 14032 is 210 x 297 mm. The
// four ids are the US, English and French Canada, and Mexico.
void PaperSizeOfLocaleIdText(const wchar_t* text, int* width, int* height) {
    wchar_t four[5];
    LastFour(text, four);
    bool letter = !wcscmp(four, L"0409") || !wcscmp(four, L"1009") || !wcscmp(four, L"0C0C") || !wcscmp(four, L"080A");
    *width = letter ? 10200 : 9922;
    *height = letter ? 13200 : 14032;
}

void GetDefaultPaperSize(int* width, int* height) {
    wchar_t text[20];
    GetLocaleString(LOCALE_ILANGUAGE, L"0407", text, 20);
    PaperSizeOfLocaleIdText(text, width, height);
}

void InitUserName(wchar_t* name) {
    wchar_t found[100];
    DWORD size = 100;
    if (GetUserNameW(found, &size)) {
        CopyWideText(name, found, 50);
    } else {
        DWORD length = 100;
        if (WNetGetUserW(nullptr, found, &length) == NO_ERROR)
            CopyWideText(name, found, 49);
        else
            CopyWideText(name, L"qlv", 50);
    }
    wchar_t fromProfile[50];
    // The name found so far is passed as the default, so it survives when the profile has no
    // entry. The separate buffer keeps source and target apart.
    GetProfileStringW(L"Dravinel", L"User", name, fromProfile, 49);
    CopyWideText(name, fromProfile, 50);
}

// Searches C (2) to Z (25) once and remembers the answer, so a drive connected later isn't
// noticed. 0 can safely mean none because the search starts at 2.
int FindFirstNetworkDrive() {
    if (gFirstNetworkDrive >= 0) return gFirstNetworkDrive;
    gFirstNetworkDrive = 0;
    for (int drive = 2; drive <= 25; ++drive) {
        wchar_t root[4] = {wchar_t(L'A' + drive), L':', L'\\', 0};
        if (GetDriveTypeW(root) != DRIVE_REMOTE) continue;
        wchar_t local[3] = {wchar_t(L'A' + drive), L':', 0};
        wchar_t remote[128];
        DWORD length = 128;
        DWORD status = WNetGetConnectionW(local, remote, &length);
        // ERROR_MORE_DATA only says that the remote name didn't fit; the connection exists, and
        // the name isn't needed.
        if (status == NO_ERROR || status == ERROR_MORE_DATA) {
            gFirstNetworkDrive = drive;
            break;
        }
    }
    return gFirstNetworkDrive;
}

// Reads the value kept in the application record and starts no search.
int GetFirstNetworkDrive() { return App().firstRemoteDrive; }

int ShowNetworkDriveDialog(HWND, int disks) {
    WNetConnectionDialog(nullptr, disks ? RESOURCETYPE_DISK : RESOURCETYPE_PRINT);
    return 1;
}

int PrepareShutdownHook() { return 1; }
