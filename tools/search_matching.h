// What is a hit: the "^" codes of find and replacement texts, the forward
// and backward text matchers that the search walk calls story by story, the
// whole-word test and the comparison of character and paragraph formats
// with the formats asked for. A search is for text, for formats, or both: a
// text search finds the pattern (each character also carrying the asked
// formats); a search without text finds the longest stretch of consecutive
// characters that carry them.
#pragma once
#include <cstdint>

#include "docstruct/search_callbacks.h"

struct CharAttributeSet;
struct CharFormat;
struct Document;
struct FormatRecord;
struct FormatState;
struct NumberingDef;
struct ParaFormat;
struct Paragraph;
struct TabList;

// Codes of a translated text.
constexpr uint16_t kCodeAnyLetter = 6;
constexpr uint16_t kCodeAnyDigit = 7;
constexpr uint16_t kCodeAnyCharacter = 8;
constexpr uint16_t kCodeTab = 9;
constexpr uint16_t kCodeLineBreak = 10;
constexpr uint16_t kCodeParagraphMark = 13;
constexpr uint16_t kCodeObject = 14;
constexpr uint16_t kCodeField = 15;
constexpr uint16_t kCodeQuote = 16;

// What the matchers read, built for every search.
struct SearchMatchData {
    const uint16_t* pattern;        // translated find text, null when empty
    const CharFormat* charFormat;   // asked character format, or null
    const FormatState* paraState;   // asked paragraph format, or null
    int32_t ignoreCase;
    int32_t wholeWords;
    int32_t replacing;       // the last paragraph mark of a story and marks next to tables match nothing
    int32_t hitReplaceable;  // 1 before a search; cleared for a hit holding a paragraph mark
};

// Copies the source with its "^" codes translated (find mode: the codes
// for any letter, digit and character as well); the result is never longer
// than the source. The destination holds `capacity` units.
void TranslateSearchCodes(uint16_t* destination, int capacity, const wchar_t* source, int findMode);

// The matchers show their progress on the status line at most once a second
// and let waiting messages through; the clock they read (tests set their
// own, null restores the system's).
using SearchClock = unsigned long (*)();
void SetSearchClock(SearchClock clock);

int SearchForward(Story* story, const TextPosition* start, void* data, SearchRange* out);
int SearchBackward(Story* story, const TextPosition* start, void* data, SearchRange* out);

// The "^$" test: the low 8 bits of the unit are a letter or a Latin-1 umlaut
// or sharp s.
int IsSearchLetter(wchar_t c);
// 1 when the hit from start to end stands as a whole word: no letter or
// digit touches it on either side (format instructions and markers passed
// over; objects, fields and the paragraph's ends are boundaries).
int IsWholeWordMatch(const TextPosition& start, const TextPosition& end);

// The format comparisons: the searched side's not-set values (0x8000,
// 0xFF, 0x7F, a group's not-set bit) match anything, and so do the
// document's.
int BytesEqualOrAny(uint8_t a, uint8_t b, uint8_t any);
int FlagGroupsCompatible(uint32_t valueA, uint32_t notSetA, uint32_t valueB, uint32_t notSetB, const uint16_t* masks,
                         const uint16_t* notSetBits, int count);
int CharFormatMatches(const CharFormat* searched, const CharFormat* actual);
// The paragraph's format against the searched state: style, outline level,
// indents and spacing, the flag groups, the mark's character format, the
// numbering and its label's attributes, borders, tab stops (only when the
// state holds some), the format record and its attributes, list style and
// level.
int ParaFormatMatches(Document* doc, const ParaFormat* actual, const FormatState* searched);
// The numbering definition by its type's values (bullets their indents,
// a bullet character its character too, numbers their texts around).
int NumberingMatches(const NumberingDef* paragraphs, const NumberingDef* searched);
// Every stop of the searched list is one of the paragraph's, exactly.
int TabListContains(const TabList* paragraphs, const TabList* searched);
int CharFormatMatchesAttributeSet(const CharFormat* format, const CharAttributeSet* set);
// The record's four values, and its kind where neither side leaves it open.
int FormatRecordMatches(const FormatRecord* record, const FormatRecord* searched);
