// Find, Replace and Replace All on the document of a view, built on the
// search walk with the text matchers; the record behind one opening of the
// Find and Replace dialog.
#pragma once
#include <cstdint>

#include "tools/search_matching.h"

struct CharFormat;
struct FormatState;
struct View;

constexpr int kSearchTextUnits = 256;
constexpr uint32_t kUndoTextReplace = 16655;

struct SearchParameters {
    CharFormat* searchCharFormat;
    int32_t useSearchCharFormat;
    CharFormat* replaceCharFormat;
    int32_t useReplaceCharFormat;
    FormatState* searchParaFormat;
    int32_t useSearchParaFormat;
    FormatState* replaceParaFormat;
    int32_t useReplaceParaFormat;
    int32_t hitSelected;  // the last search selected a hit
    int32_t startPage;    // 0 Find, 1 Replace
    int32_t mode;         // 0 find, 1 replace
    int32_t ignoreCase;
    int32_t allStories;   // on into frames, headers and footers
    int32_t wholeWords;
    int32_t backward;
    int32_t fromStart;    // from the start (end) instead of the cursor
    wchar_t findText[kSearchTextUnits];
    wchar_t formatDescription[kSearchTextUnits];
    int32_t replacing;
    int32_t hitReplaceable;  // the hit found last may be replaced
};

void FillSearchMatchData(SearchMatchData* data, const SearchParameters* params, const uint16_t* pattern);

// 1 when a hit was found and selected; without one the selection stays.
// Only a caret or a text selection is searched from.
int FindText(View* view, SearchParameters* params, const wchar_t* findText);
// Replaces the selection (one undo step with the replacements before it of
// the same text id and direction); 1 when the document changed. Refused in
// a document that may not be edited.
int ReplaceSelection(View* view, const uint16_t* replacement, const CharFormat* charFormat, FormatState* paraState,
                     uint32_t undoTextId, int forward);
int ReplaceOnce(View* view, const wchar_t* replacement, SearchParameters* params);
// The number of replacements; all of them are one undo step.
int ReplaceAll(View* view, const wchar_t* findText, const wchar_t* replacement, SearchParameters* params);
