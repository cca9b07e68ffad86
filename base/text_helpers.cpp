#include "base/text_helpers.h"

#include <cwchar>
#include <string>

#include <windows.h>

#include "base/base_hooks.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/string_functions.h"
#include "base/text_ids.h"

namespace {

constexpr wchar_t kWordJoiners[] = {L'&', L'\'', 0x2019, L'-', L'.', L'/'};
constexpr wchar_t kDelimiters[] = {0x3D, 0x7C, 0x7E, 0x28, 0x29, 0x5B, 0x5D, 0x7B, 0x7D, 0x3C, 0x3E, 0x2B,
                                   0x2A, 0x5E, 0x24, 0x25, 0x09, 0x0A, 0x20, 0x21, 0x22, 0x27, 0x26, 0x2C,
                                   0x2D, 0x2E, 0x2F, 0x3A, 0x3B, 0x3F, 0xA0, 0xA1, 0xAB, 0xAD, 0xBB, 0xBD};
constexpr wchar_t kQuotes[] = {0xAB, 0xBB, 0x2018, 0x2019, 0x201A, 0x201B, 0x201C, 0x201D, 0x201E, 0x2039, 0x203A};
// The scrambler's constants (any odd multiplier keeps the key sequence long).
constexpr uint16_t kScrambleMultiplier = 52845;
constexpr uint16_t kScrambleAddend = 22719;

constexpr int kMaxListUnits = 65535;
constexpr uint32_t kTextListFull = TEXT_ID(16324);

struct ProcessList {
    wchar_t* list = nullptr;
    int length = 0;
};
ProcessList gWords;
ProcessList gPairs;

bool IsJoiner(wchar_t c) {
    for (wchar_t j : kWordJoiners)
        if (c == j) return true;
    return false;
}

}  // namespace

int IsWordSeparatorText(const wchar_t* text) {
    if (!text || !text[0]) return 1;
    return BaseIsAlphanumeric(text[0]) || IsJoiner(text[0]) ? 0 : 1;
}

int StripTrailingJoiner(wchar_t* text) {
    const size_t n = wcslen(text);
    if (n > 1 && IsJoiner(text[n - 1])) {
        text[n - 1] = 0;
        return 1;
    }
    return 0;
}

int IsWordDelimiterChar(wchar_t c) {
    if (c == 0) return 1;
    for (wchar_t d : kDelimiters)
        if (c == d) return 1;
    for (wchar_t q : kQuotes)
        if (c == q) return 1;
    return 0;
}

int IsSentenceEndChar(wchar_t c) { return c == L'?' || c == L'!' || c == L'.'; }

wchar_t* AppendToStringList(const wchar_t* text, wchar_t* list, int* length) {
    const int n = int(wcslen(text));
    if (!list) {
        auto* fresh = static_cast<wchar_t*>(AllocMem(uint32_t(n + 2) * sizeof(wchar_t)));
        if (!fresh) return nullptr;
        wmemcpy(fresh, text, size_t(n));
        fresh[n] = fresh[n + 1] = 0;
        *length = n + 2;
        return fresh;
    }
    const int grown = *length + n + 1;
    if (grown > kMaxListUnits) {
        BaseErrorMessage(nullptr, kTextListFull);
        return list;
    }
    auto* moved = static_cast<wchar_t*>(ReallocMem(list, uint32_t(grown) * sizeof(wchar_t)));
    if (!moved) return nullptr;
    // The string goes over the final zero.
    wmemcpy(moved + *length - 1, text, size_t(n));
    moved[grown - 2] = moved[grown - 1] = 0;
    *length = grown;
    return moved;
}

const wchar_t* FindInStringList(const wchar_t* text, const wchar_t* list, int pairs) {
    if (!list || !text) return nullptr;
    std::wstring wanted = text;
    for (;;) {
        for (const wchar_t* s = list; *s;) {
            const wchar_t* next = s + wcslen(s) + 1;
            if (CompareWideStrings(s, wanted.c_str(), 0) == 0) return next;
            if (pairs && *next) next += wcslen(next) + 1;
            s = next;
        }
        if (wanted.empty() || wanted.back() != L'.') return nullptr;
        wanted.pop_back();
    }
}

int AddToWordList(const wchar_t* word) {
    wchar_t* list = AppendToStringList(word, gWords.list, &gWords.length);
    if (!list) return 0;
    gWords.list = list;
    return 1;
}

int WordListContains(const wchar_t* word) { return FindInStringList(word, gWords.list, 0) ? 1 : 0; }

void FreeWordList() {
    FreeMem(gWords.list);
    gWords = ProcessList{};
}

int AddWordPair(const wchar_t* key, const wchar_t* value) {
    const int oldLength = gPairs.length;
    wchar_t* list = AppendToStringList(key, gPairs.list, &gPairs.length);
    if (!list) return 1;
    gPairs.list = list;
    list = AppendToStringList(value, gPairs.list, &gPairs.length);
    if (list) {
        gPairs.list = list;
    } else if (oldLength == 0) {
        FreeWordPairList();
    } else {
        gPairs.length = oldLength;  // the key comes out again
        gPairs.list[oldLength - 1] = 0;
    }
    return 1;
}

const wchar_t* FindWordPairValue(const wchar_t* key) { return FindInStringList(key, gPairs.list, 1); }

void FreeWordPairList() {
    FreeMem(gPairs.list);
    gPairs = ProcessList{};
}

uint32_t RoundTripScale(uint32_t a, uint32_t b, uint32_t c) { return ScaleUnsigned(ScaleUnsigned(a, b, c), c, b); }

int IsWindows9x() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info)) return 0;
#pragma GCC diagnostic pop
    return info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? 1 : 0;
}

void OrderPairShort(int16_t* a, int16_t* b) {
    if (*b < *a) {
        const int16_t t = *a;
        *a = *b;
        *b = t;
    }
}

int RoundToNearest(double x) { return int(x >= 0 ? x + 0.5 : x - 0.5); }

uint8_t UnscrambleByte(uint8_t b, uint16_t* key) {
    const uint8_t plain = uint8_t(b ^ (*key >> 8));
    *key = uint16_t((b + *key) * kScrambleMultiplier + kScrambleAddend);
    return plain;
}

uint8_t ScrambleByte(uint8_t b, uint16_t* key) {
    const uint8_t s = uint8_t(b ^ (*key >> 8));
    *key = uint16_t((s + *key) * kScrambleMultiplier + kScrambleAddend);
    return s;
}

int AppendListItem(wchar_t* list, int capacity, const wchar_t* item) {
    if (!list || capacity <= 0) return 0;
    size_t used = wcslen(list);
    const size_t room = size_t(capacity);
    if (used && used + 2 < room) {
        wcscat(list, L", ");
        used += 2;
    }
    if (room >= used + wcslen(item) + 6) {
        wcscat(list, item);
        return 1;
    }
    if (used + 3 < room) wcscat(list, L"...");
    return 0;
}
