// Character classes, character sets and code pages of Word documents.
#pragma once
#include <cstdint>

struct Chp;

// Word tables of Macintosh documents (character-set word 256): bytes from
// 0x80 up are Mac OS Roman and become Windows ANSI (1252) bytes.
constexpr uint16_t kMacCharset = 256;
uint8_t MapHighCharacter(uint8_t byte);

int32_t GetUnicodeRangeClass(wchar_t c);  // 0 to 70
// 0 the ASCII font, 1 the font of the run's hint, 2 the other font, 3 East Asian.
int GetCharacterFontClass(wchar_t c);
int SelectRunFontSlot(const Chp* chp, wchar_t c, uint16_t* font, uint16_t* language);
int GetCharsetOfLatinLetter(wchar_t c);  // 238, 186, 162 or 0
int GetCharsetForCharacter(wchar_t c);
uint32_t GetCodePageForCharacter(wchar_t c, int languageId);
// A byte of 874, 1250, 1251, 1253 to 1257 by its own table, any other code
// page as 1252; an undefined byte stands for itself.
wchar_t CodePageByteToUnicode(uint32_t codePage, uint8_t byte);
int MultiByteToWideWithFallback(uint32_t codePage, const char* bytes, int count, wchar_t* out, int size);
