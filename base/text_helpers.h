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
// String lists: one AllocMem block of terminated strings and a final
// zero; the length counts every unit.
wchar_t* AppendToStringList(const wchar_t* text, wchar_t* list, int* length);
// The string after the (case-folded) match: a pair list's value; trailing
// dots of the searched text are dropped one by one when nothing matches.
const wchar_t* FindInStringList(const wchar_t* text, const wchar_t* list, int pairs);
// The process-wide word list and word-pair list.
int AddToWordList(const wchar_t* word);
int WordListContains(const wchar_t* word);
void FreeWordList();
int AddWordPair(const wchar_t* key, const wchar_t* value);
const wchar_t* FindWordPairValue(const wchar_t* key);
void FreeWordPairList();

struct Document;
struct TextPosition;
struct View;
struct CharFormat;
// The run's format covering the offset, else the paragraph mark's.
const CharFormat* GetRunCharFormatAt(Document* doc, const Paragraph* para, int offset);
int GetLanguageAtPosition(Document* doc, const TextPosition* pos);
// The language at the selection's start; 1024 for other cursor kinds.
int GetSelectionLanguage(View* view);
// Quiet cursor moves: the cursor goes to the start of its token or word
// and the old place becomes the anchor. 1.
int MoveCursorToTokenStartQuiet(View* view);
int MoveCursorToWordStartQuiet(View* view);
uint32_t RoundTripScale(uint32_t a, uint32_t b, uint32_t c);
int IsWindows9x();

void OrderPairShort(int16_t* a, int16_t* b);
int RoundToNearest(double x);
uint8_t UnscrambleByte(uint8_t b, uint16_t* key);
uint8_t ScrambleByte(uint8_t b, uint16_t* key);
