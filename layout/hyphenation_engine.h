// Where a word may be hyphenated: the pattern dictionary of the word's
// language (one open at a time), a cache of recent answers and a few
// words answered without the dictionary.
#pragma once

struct LanguageRecord;

// The number of characters before the best point that does not exceed
// maxPosition; 0 when there is none, -1 when the language has no
// hyphenation.
int HyphenateWord(const wchar_t* word, int maxPosition, int language);
// 0 when the dictionary was opened, 1 when its file is missing.
int OpenHyphenationEngine(LanguageRecord* record);
// 1 when nothing was closed because no dictionary had been found, else 0.
// Either way the no-dictionary state is cleared, so that the next
// language starts afresh.
int CloseHyphenationEngine();
void FreeHyphenationCache();
// How often the dictionary itself was asked (cache misses).
int GetHyphenationEngineCalls();
