// Number, date and time conventions taken from the system's locale at
// start-up, and the other defaults taken from the system.
#pragma once
#include <windows.h>

#include <cstdint>

struct LocaleSettings {
    wchar_t decimalSeparator = L',';
    wchar_t thousandsSeparator = L'.';
};

// The separators of the current CountrySettings, for number texts.
extern LocaleSettings gLocaleSettings;

// Date flags of CountrySettings.
enum DateFlags : uint16_t {
    kDateOrderMask = 0x0007,  // 1 month first, 2 day first, 4 year first
    kShortTwoDigitDay = 0x0008,
    kShortTwoDigitMonth = 0x0010,
    kShortFourDigitYear = 0x0020,
    kLongTwoDigitDay = 0x0040,
    kLongShortWeekday = 0x0080,
    kLongFullWeekday = 0x0100,
    kLongMonth2 = 0x0200,
    kLongMonth3 = 0x0400,
    kLongMonth4 = 0x0800,
    kLongFourDigitYear = 0x1000,
};
constexpr int kLongDateOrderShift = 13;

struct CountrySettings {
    uint16_t countryCode;
    uint16_t ansiCodePage;
    uint16_t languageId;
    wchar_t currencySymbol[6];
    uint16_t currencyFormat;  // bits 0-3 digits, 4-7 symbol position
    uint16_t numberFormat;    // bits 0-3 fraction digits, bit 4 leading zero
    wchar_t thousandsSeparator[2];
    wchar_t decimalSeparator[2];
    uint16_t dateFlags;
    wchar_t dateSeparator[2];
    wchar_t weekdayText[10];
    wchar_t firstSeparator[10];
    wchar_t secondSeparator[10];
    uint16_t timeFlags;  // bit 0 24-hour clock, bit 1 leading zero in hours
    wchar_t timeSeparator[2];
    wchar_t morningText[4];
    wchar_t afternoonText[4];
    uint16_t measurementUnit;  // 2 inches, 4 centimetres
    wchar_t listSeparator[2];
    wchar_t languageAbbreviation[4];
};

// LoadCountrySettings also sets the program's ANSI code page
// (CurrentCodePage of base/code_pages.h).
extern CountrySettings gCountrySettings;

int GetLocaleString(LCTYPE item, const wchar_t* defaultValue, wchar_t* buffer, int capacity);
int GetLocaleInt(LCTYPE item, int defaultValue);
void LoadCountrySettings();
int ReloadCountrySettings();
// The date parts of LoadCountrySettings, for a given picture.
void ScanShortDatePicture(const wchar_t* picture, CountrySettings* settings);
void ScanLongDatePicture(const wchar_t* picture, CountrySettings* settings);
// Copies the literal at `picture` (quoted, or up to the next date letter)
// into target (10 characters); the position after it.
const wchar_t* CopyDatePictureLiteral(wchar_t* target, const wchar_t* picture);

int GetSystemInterfaceLanguage();
int InterfaceLanguageOfLocaleIdText(const wchar_t* text);
int GetDefaultPageLanguage();
void SaveDefaultPageLanguage();
void GetDefaultPaperSize(int* width, int* height);
void PaperSizeOfLocaleIdText(const wchar_t* text, int* width, int* height);
void InitUserName(wchar_t* name);  // 50 characters
int FindFirstNetworkDrive();
int GetFirstNetworkDrive();
int ShowNetworkDriveDialog(HWND window, int disks);
int PrepareShutdownHook();
