/*
 * Finds the split point of a word by trying a cache of past answers, then a few fixed words, then
 * the patterns of the Hyphen library. HyphenateWord drives everything: a cache hit returns before
 * any dictionary work, while a miss finds the language's record, swaps the open dictionary if the
 * language changed, converts and folds the word, and stores what the dictionary says. All state
 * sits in file-level variables without a lock, so calls must come one at a time.
 */
#include "layout/hyphenation_engine.h"

#include <windows.h>

#include <hyphen.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <cwchar>

#include "base/memory.h"
#include "layout/hyphenation_folding.h"
#include "services/language_table.h"
#include "services/locale_defaults.h"
#include "services/program_folders.h"

namespace {

constexpr int kCacheEntries = 200;
constexpr int kMaxWordBytes = 80;
constexpr int kPathUnits = 266;
constexpr int kNoHyphenationLanguage = 1024;

struct CacheEntry {
    wchar_t* word;
    int maxPosition;
    int language;
    int answer;
    DWORD tick;
};

struct EngineState {
    bool open = false;
    int language = -1;
    wchar_t path[kPathUnits] = {};
    bool noDictionary = false;
    HyphenDict* dict = nullptr;
};

// Entries 0 to gCacheUsed - 1 are in use, and each owns its copy of the word. The word is null
// where a copy could not be made, and the lookup skips such an entry.
CacheEntry gCache[kCacheEntries];
int gCacheUsed = 0;
int gLastUsed = -1;
EngineState gEngine;
int gEngineCalls = 0;

bool IsGerman(int language) { return language == 1031 || language == 2055; }

// Words answered without the dictionary; -1 when the word is not one.
int ExceptionAnswer(const char* word, int max, int language) {
    // The points must be listed from largest to smallest, since the first that fits wins:
    // "papierenen" with max 6 passes over 8 and gives 5, with max 1 it gives 0. That 0 is still a
    // final answer; -1 sends the word on to the dictionary.
    auto atLeast = [max](std::initializer_list<int> points) {
        for (int p : points)
            if (max >= p) return p;
        return 0;
    };
    if (IsGerman(language)) {
        if (!std::strcmp(word, "Diagramme")) return atLeast({3});
        if (!std::strcmp(word, "erblickte")) return atLeast({7, 2});
        if (!std::strcmp(word, "geglaubt") || !std::strcmp(word, "g\xFCtigst")) return atLeast({2});
        if (!std::strcmp(word, "papierenen")) return atLeast({8, 5, 2});
    }
    if (IsGerman(language) || language == 29703 || language == 30727)
        if (!std::strcmp(word, "Window") || !std::strcmp(word, "Windows")) return atLeast({3});
    return -1;
}

// Languages missing from the language table are treated as languages
// without a dictionary file (their first answer 0, then -1).
LanguageRecord gMissing[8];
int gMissingCount = 0;

LanguageRecord* RecordWithoutFile(int language) {
    for (int i = 0; i < gMissingCount; ++i)
        if (gMissing[i].languageId == language) return &gMissing[i];
    // A ninth different language gets no record, and HyphenateWord then answers -1 at once.
    if (gMissingCount >= 8) return nullptr;
    LanguageRecord& r = gMissing[gMissingCount++];
    r = LanguageRecord{};
    r.languageId = uint16_t(language);
    return &r;
}

FILE* OpenWide(const wchar_t* path) { return _wfopen(path, L"rb"); }

// The dictionary's answer for the folded word: the largest point within
// its minimums that does not pass max; 0 for none or for a byte that the
// dictionary's encoding cannot take.
int AskDictionary(const char* folded, int max) {
    HyphenDict* dict = gEngine.dict;
    if (!dict) return 0;
    const int n = int(std::strlen(folded));
    // A lone code page byte from 0x80 up is not a valid UTF-8 character, so such a word gets no
    // point from a UTF-8 dictionary.
    if (dict->utf8)
        for (int i = 0; i < n; ++i)
            if (uint8_t(folded[i]) >= 0x80) return 0;
    ++gEngineCalls;
    // The library needs five bytes more than the word here; HyphenateWord passes at most 79 bytes.
    char hyphens[kMaxWordBytes + 5] = {};
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    if (hnj_hyphen_hyphenate2(dict, folded, n, hyphens, nullptr, &rep, &pos, &cut) != 0) return 0;
    // The library allocates these arrays for patterns that change the spelling at the break, and
    // the caller has to free them.
    if (rep) {
        for (int i = 0; i < n; ++i) std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    const int left = dict->lhmin > 0 ? dict->lhmin : 2;
    const int right = dict->rhmin > 0 ? dict->rhmin : 2;
    int best = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const int point = i + 1;
        // An odd value marks a break after byte i. With n = 10 and both minimums 2, points 2 to 8
        // qualify; marks at 3, 5 and 7 with max 5 leave 5, because the loop rises and the last
        // match stays.
        if ((hyphens[i] & 1) && point >= left && n - point >= right && point <= max) best = point;
    }
    return best;
}

void Remember(const wchar_t* word, int max, int language, int answer) {
    int slot;
    if (gCacheUsed < kCacheEntries) {
        slot = gCacheUsed++;
    } else {
        // A hit renews its entry's tick, so the smallest tick belongs to the entry left unused
        // longest.
        slot = 0;
        for (int i = 1; i < kCacheEntries; ++i)
            if (gCache[i].tick < gCache[slot].tick) slot = i;
        FreeMem(gCache[slot].word);
        gCache[slot].word = nullptr;
    }
    const size_t units = std::wcslen(word) + 1;
    auto* copy = static_cast<wchar_t*>(AllocMem(uint32_t(units * sizeof(wchar_t))));
    if (!copy) {
        // Gives the slot back if it is the last one; an emptied slot further down stays, with a
        // null word.
        if (slot == gCacheUsed - 1 && gCacheUsed <= kCacheEntries) --gCacheUsed;
        return;
    }
    std::memcpy(copy, word, units * sizeof(wchar_t));
    gCache[slot] = {copy, max, language, answer, GetTickCount()};
    gLastUsed = slot;
}

}  // namespace

// The engine must be closed before this call, because dict is overwritten without being freed.
// Setting gEngine.language is left to the caller.
int OpenHyphenationEngine(LanguageRecord* record) {
    const wchar_t* folder = GetProgramFolder(kFolderProgram);
    std::swprintf(gEngine.path, kPathUnits, L"%ls%ls%ls", folder ? folder : L"",
                  folder && *folder && folder[std::wcslen(folder) - 1] != L'\\' ? L"\\" : L"",
                  record->hyphenationFile);
    FILE* f = record->hyphenationFile[0] ? OpenWide(gEngine.path) : nullptr;
    if (!f) {
        gEngine.noDictionary = true;
        return 1;
    }
    // The pattern library reads through a narrow path; the file is loaded
    // from the stream we opened so that wide paths work.
    gEngine.dict = hnj_hyphen_load_file(f);
    std::fclose(f);
    if (!gEngine.dict) {
        gEngine.noDictionary = true;
        return 1;
    }
    gEngine.open = true;
    return 0;
}

int CloseHyphenationEngine() {
    const bool none = gEngine.noDictionary;
    if (gEngine.open && !none) {
        hnj_hyphen_free(gEngine.dict);
        gEngine.dict = nullptr;
        gEngine.open = false;
    }
    gEngine.path[0] = 0;
    gEngine.noDictionary = false;
    return none ? 1 : 0;
}

int HyphenateWord(const wchar_t* word, int max, int language) {
    if (language == kNoHyphenationLanguage) return -1;
    if (language == 0) language = GetDefaultPageLanguage();
    for (int i = 0; i < gCacheUsed; ++i) {
        CacheEntry& e = gCache[i];
        // The limit is part of the key: the same word asked with max 5 and max 7 takes two
        // entries.
        if (e.language == language && e.maxPosition == max && e.word && !std::wcscmp(e.word, word)) {
            e.tick = GetTickCount();
            gLastUsed = i;
            return e.answer;
        }
    }
    LanguageRecord* record = FindLanguageRecord(language);
    if (record && record->languageId != language) record = nullptr;  // the table's stand-in record
    if (!record) record = RecordWithoutFile(language);
    if (!record) return -1;
    // A failed open leaves gEngine.language at -1, so the next call passes here again, clears
    // noDictionary and then meets state 2: the first call answers 0, the following ones -1.
    if (language != gEngine.language) {
        CloseHyphenationEngine();
        gEngine.language = -1;
    }
    if (!gEngine.open && !gEngine.noDictionary) {
        if (record->hyphenationState == 2) return -1;
        if (OpenHyphenationEngine(record) == 0) {
            gEngine.language = language;
            record->hyphenationState = 1;
        } else if (record->hyphenationState == 0) {
            record->hyphenationState = 2;
        }
    }
    if (gEngine.noDictionary) return 0;
    char bytes[kMaxWordBytes + 1] = {};
    BOOL lossy = FALSE;
    // The word and its terminator must fit in 80 bytes; a longer one fails to convert and gets 0,
    // uncached.
    const int n = WideCharToMultiByte(CP_ACP, 0, word, -1, bytes, kMaxWordBytes, nullptr, &lossy);
    if (n <= 0) return 0;
    bytes[kMaxWordBytes] = 0;
    // Has to run before the folding, which would change the capitals and the 0xFC byte that the
    // list is spelled with.
    const int exception = ExceptionAnswer(bytes, max, language);
    if (exception >= 0) return exception;
    char folded[kMaxWordBytes + 1];
    FoldWordForHyphenation(bytes, folded, language);
    int answer = AskDictionary(folded, max);
    if (answer > max) answer = 0;
    Remember(word, max, language, answer);
    return answer;
}

void FreeHyphenationCache() {
    // Dropping these records also drops their state, so a language missing from the table answers
    // 0 once more before -1. An open dictionary stays open.
    gMissingCount = 0;
    for (int i = 0; i < gCacheUsed; ++i) {
        FreeMem(gCache[i].word);
        gCache[i].word = nullptr;
    }
    gCacheUsed = 0;
    gLastUsed = -1;
}

int GetHyphenationEngineCalls() { return gEngineCalls; }
