// The languages the program offers, read once from "language.cfn" (or
// "language.cfg") beside the program; a built-in English (US) line stands
// in when neither exists.
#pragma once
#include <cstdint>

struct DayName {
    wchar_t full[20];
    wchar_t shortName[10];
};

struct LanguageRecord {
    wchar_t name[64];
    uint16_t languageId;
    uint16_t tableIndex;
    uint16_t hyphenationNumber;
    uint16_t secondNumber;
    wchar_t hyphenationFile[20];
    wchar_t spellingDictionary[20];
    wchar_t userDictionary[20];
    wchar_t thesaurus[20];
    DayName dayNames[7];     // Sunday first
    DayName monthNames[13];  // January is entry 1
    wchar_t helpName[16];
    wchar_t resourceSuffix[18];
    uint8_t hyphenationState;
};

int ReadLanguageTable();
// Reads the table from the given file (the built-in line when it can't be
// opened); ReadLanguageTable passes program file name 11.
int ReadLanguageTableFrom(const wchar_t* path);
void FreeLanguageTable();
int ParseLanguageLine(const wchar_t* line, LanguageRecord* record);
int ParseHexNumber(const wchar_t* text);
int HexDigitValue(wchar_t c);
LanguageRecord* FindLanguageRecord(int languageId);
LanguageRecord* GetLanguageRecord(int index);
int ResolveLanguageId(int languageId, int neutralToEnglish);
int IsLanguageInTable(int languageId);
const DayName* GetDayNames(int languageId);
const DayName* GetMonthNames(int languageId);
int CheckLanguageFilesPresent(int languageId, int flags);
int HasHelpName();
void GetInterfaceLanguageName(wchar_t* buffer);  // 64 characters
void GetInterfaceLanguageCode(wchar_t* buffer);  // 3 characters
// The default document language; until the document module sets it, the
// interface language.
int GetDefaultDocumentLanguage();
void SetDefaultDocumentLanguage(int languageId);
// The quote-style number (1-4) of the language (0 = the default document
// language); 3 when the language is not in the language table.
int GetLanguageMinorValue(int languageId);
