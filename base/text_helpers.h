// Small text helpers shared by the editing commands and other subsystems:
// character and word tests, string and word lists and a few value helpers.
// The helpers over documents are docmodel/document_text_helpers.h's, those
// over a view's selection view/view_text_helpers.h's.
#pragma once
#include <cstdint>

int IsWordSeparatorText(const wchar_t* text);
int StripTrailingJoiner(wchar_t* text);
int IsWordDelimiterChar(wchar_t c);
int IsSentenceEndChar(wchar_t c);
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

uint32_t RoundTripScale(uint32_t a, uint32_t b, uint32_t c);
int IsWindows9x();

void OrderPairShort(int16_t* a, int16_t* b);
int RoundToNearest(double x);
uint8_t UnscrambleByte(uint8_t b, uint16_t* key);
uint8_t ScrambleByte(uint8_t b, uint16_t* key);

// Appends ", " (to a list that is not empty) and the item when it fits
// with 6 units to spare, else "..."; 1 when the item went in.
int AppendListItem(wchar_t* list, int capacity, const wchar_t* item);
