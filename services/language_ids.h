// Fixed knowledge about Windows language ids: the program's table of known
// ids (whose positions are stored as language indexes), code pages, base
// languages, script classes and locale-name prefixes.
#pragma once

constexpr int kLanguageIdCount = 237;

int GetLanguageIndex(int languageId);      // 0 when absent
int FindLanguageIdIndex(int languageId);   // -32768 when absent
int GetLanguageIdAt(int position);         // 0 outside the table
int GetCodePageOfLanguage(int languageId);
int GetBaseLanguageId(int languageId);
int IsEastAsianLanguage(int languageId);
int IsComplexScriptLanguage(int languageId);
int IsRightToLeftLanguage(int languageId);
int GetLocalePrefixLanguage(const wchar_t* text);
// 2057 for 1033, else 1033.
int GetEnglishFallbackLanguage(int languageId);
int MapLanguagePictureId(int pictureId);

// Every byte of the text (one 8-bit code per character) converted in place
// through the code page; the length.
int ConvertByteCharsToUnicode(int codePage, wchar_t* text);
void* GetCurrentKeyboardLayout();
void BeforeTypingHook();
