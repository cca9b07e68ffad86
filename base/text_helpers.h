// Small text helpers shared by the editing commands and other subsystems:
// character and word tests, the quote style of a language, an in-place
// overwrite of a paragraph's characters and a few value helpers.
#pragma once
#include <cstdint>

struct Paragraph;

int IsWordSeparatorText(const wchar_t* text);
int StripTrailingJoiner(wchar_t* text);
int IsWordDelimiterChar(wchar_t c);
int IsSentenceEndChar(wchar_t c);
// The quote-style number (1-4) of the language (0 = the default document
// language); 3 when the language is not in the language table.
int GetLanguageMinorValue(int languageId);
// Replaces the characters from the offset on, leaving escapes as they are.
void OverwriteParagraphText(Paragraph* para, int offset, const wchar_t* chars, int count);
// OrderPair of 32-bit values is graphics/device_context.h's.
void OrderPairShort(int16_t* a, int16_t* b);
int RoundToNearest(double x);
uint8_t UnscrambleByte(uint8_t b, uint16_t* key);
uint8_t ScrambleByte(uint8_t b, uint16_t* key);
