#include "services/char_classes.h"

#include "services/char_tables.h"

int GetUnicodeCategory(wchar_t c) {
    unsigned v = kCategoryPageIndex[unsigned(c) >> 8];
    return v < 5 ? kUniformCategories[v] : kCategoryPages[v - 5][unsigned(c) & 0xFF];
}

int GetCharClassMask(wchar_t c) {
    switch (GetUnicodeCategory(c)) {
    case 1: return 0xE2;
    case 2: return 0xE4;
    case 3: return 0xE8;
    case 4:
    case 5: return 0xE0;
    case 6:
    case 7:
    case 8: return 0x60;
    case 9:
    case 10:
    case 11: return 0x61;
    case 12: return 0x220;
    case 13:
    case 14: return 0x30;
    case 15:
    case 16: return 0x10;
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 28:
    case 29: return 0x120;
    case 24:
    case 25:
    case 26:
    case 27: return 0x20;
    default: return 0;
    }
}

int TestCharClass(wchar_t c, int mask) { return (GetCharClassMask(c) & mask) ? 1 : 0; }
int IsDigitChar(wchar_t c) { return TestCharClass(c, 0x001); }
int IsUpperCaseChar(wchar_t c) { return TestCharClass(c, 0x002); }
int IsLowerCaseChar(wchar_t c) { return TestCharClass(c, 0x004); }
int IsTitleCaseChar(wchar_t c) { return TestCharClass(c, 0x008); }
int IsControlChar(wchar_t c) { return TestCharClass(c, 0x010); }
int IsGraphicChar(wchar_t c) { return TestCharClass(c, 0x020); }
int IsWordChar(wchar_t c) { return TestCharClass(c, 0x040); }
int IsLetterChar(wchar_t c) { return TestCharClass(c, 0x08E); }
int IsAlphanumericChar(wchar_t c) { return TestCharClass(c, 0x08F); }
int IsPunctuationChar(wchar_t c) { return TestCharClass(c, 0x100); }
int IsSpaceChar(wchar_t c) { return TestCharClass(c, 0x200); }

int GetUnicodeBlockCount() { return kUnicodeBlockCount; }

// The binary search answers a character in a gap between blocks with one
// of the neighbouring blocks.
int FindUnicodeBlock(wchar_t c) {
    if (c < 32) return kUnicodeBlockCount;
    int lo = 0, hi = kUnicodeBlockCount;
    while (lo < hi - 1) {
        int mid = (lo + hi) / 2;
        if (c < kUnicodeBlocks[mid].first)
            hi = mid;
        else if (c <= kUnicodeBlocks[mid].last)
            return mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The layout asks for the kind of every character it measures, several
// times over: each answer is kept (as kind + 1, so that 0 is "not asked
// yet") after the search has given it once.
namespace {
uint8_t gBlockKinds[0x10000];
}  // namespace

int GetCharBlockKind(wchar_t c) {
    uint8_t& kept = gBlockKinds[unsigned(c)];
    if (kept) return kept - 1;
    const int block = FindUnicodeBlock(c);
    const int kind = block < kUnicodeBlockCount ? kUnicodeBlocks[block].kind : 0;
    kept = uint8_t(kind + 1);
    return kind;
}

int AreCharsInSameBlock(wchar_t a, wchar_t b) {
    for (int i = 0; i < kUnicodeBlockCount; ++i) {
        const UnicodeBlock& block = kUnicodeBlocks[i];
        if (a >= block.first && a <= block.last) return b >= block.first && b <= block.last ? 1 : 0;
    }
    return 0;
}
