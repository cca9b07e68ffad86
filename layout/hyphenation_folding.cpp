/*
 * Rewrites a word byte by byte into the reduced alphabet that the patterns use.
 * FoldWordForHyphenation has BuildTable fill a 256-entry map for the language, starting from
 * identity and laying the language's letters over it, then sends each byte through the map, except
 * that A to Z are simply lowered. The word keeps its length, so a position found in the folded
 * word also holds in the source. The map is built anew on each call and nothing is shared between
 * calls.
 */
#include "layout/hyphenation_folding.h"

#include <cstdint>
#include <cstdlib>

namespace {
// Each table: pairs of a byte in hexadecimal and the letter it becomes.
const char kGerman[] = "C4a C9e D6o DCu DFB E4a E9e F6o FCu";
// Capitals as targets are symbols of their own: 0xC5 becomes 'A' here, while a plain 'A' in the
// word is lowered to 'a', so the two cannot be confused.
const char kDanishNorwegian[] = "C5A C6E D8O E5A E6E F8O";
const char kFinnish[] = "C4a C5a D6o E4a E5a F6o";
const char kSwedish[] = "C4a C5a C9e D6o DCu E4a E5a E9e F6o FCu";
// A macro and not an array, because the Portuguese table extends it by joining adjacent string
// literals.
#define FRENCH                                                                                                   \
    "C0a C2a C7c C8e C9e CAe CBe CEi CFi D4o D9u DBu DCu E0a E2a E7c E8e E9e EAe EBe EEi EFi F4o F9u FBu FCu"
const char kFrench[] = FRENCH;
const char kPortuguese[] = FRENCH " C3a D5o DAu E3a F5o FAu";
const char kItalian[] = "C1a C8e C9e CCi CDi CEi D2o D3o D9u DAu E1a E8e E9e ECi EEi F2o F3o F9u FAu";
const char kSpanish[] = "C1a C9e CDi D1n D3o DAu DCu E1a E9e EDi F1n F3o FAu FCu";
const char kDutch[] = "C6a C8e C9e CAe CBe CFI D2o D3o D4o D6O DCU E6a E8e E9e EAe EBe EFI F2o F3o F4o F6O FCU";
const char kHungarian[] = "C1a C9e CDi D5o D6o DAu DBu DCu E1a E9e EDi F5o F6o FAu FBu FCu";
const char kCzech[] =
    "8As 8Dt 8Ez 9As 9Dt 9Ez C1a C8c C9e CDi CFd D2n D3o D8r D9u DAu DDy E1a E8c E9e EDi EFd F2n F3o F8r F9u FAu FDy";
const char kSlovak[] =
    "8As 8Dt 8Ez 9As 9Dt 9Ez BCl BEl C0r C1a C4a C5l C8c C9e CDi CFd D2n D3o D4o D9u DAu DDy E0r E1a E4a E5l E8c "
    "E9e EDi EFd F2n F3o F4o F9u FAu FDy";
const char kPolish[] = "8Cs 8Fz 9Cs 9Fz A3l A5a AFz B3l B9a BFz C6c CAe D1n D3o E6c EAe F1n F3o";
const char kCroatian[] = "8As 8Ez 9As 9Ez C6c C8c D0d E6c E8c F0d";
const char kSlovenian[] = "8As 8Ez 9As 9Ez C1a C8c C9e CCe DAu E1a E8c E9e ECe FAu";
const char kRomanian[] = "AAs BAs C2a C3a CEi DEt E2a E3a EEi FEt";
const char kTurkish[] = "C7c D0g D6o DBu DCu DDi DEs E7c F0g F6o FBu FCu FDi FEs";
const char kEstonian[] = "C4a D0s D5o D6o DCu DEz E4a F0s F5o F6o FCu FEz";
const char kLatvian[] =
    "AAr BAr C2a C7e C8c CCg CDk CEi CFl D0S D2n DBu DEz E2a E7e E8c ECg EDk EEi EFl F0S F2n FBu FEz";
const char kLithuanian[] = "CBe D0s D9l DBu EBe F0s F9l FBu";
const char kRussianExtra[] = "A8y B8y";
const char kUkrainianExtra[] = "A5g AAy AFj B2i B3i B4g BAy BFj";
const char kSerbianExtra[] = "80d 8Al 8Cn 8EC 8FD 90d 9Al 9Cn 9EC 9FD A3j BCj";
// Needs exactly 32 letters, one for each code from 0xC0 to 0xDF, used again for 0xE0 to 0xFF.
const char kCyrillicLetters[] = "abvgdeZziiklmnoprstufKTCSHxy'ejj";
const char kGreekLetters[] = "abgdezeTiklmnxoprzstuPCSo";

struct FoldTable {
    uint8_t map[256];
};

void ApplyPairs(FoldTable& table, const char* pairs) {
    for (const char* p = pairs; *p;) {
        while (*p == ' ') ++p;
        // An incomplete group at the end stops the parsing, so the reads stay within the string.
        if (!p[0] || !p[1] || !p[2]) break;
        char hex[3] = {p[0], p[1], 0};
        // "C4a" sets map[0xC4] to 'a'. A later pair for the same byte would replace an earlier
        // one.
        table.map[strtoul(hex, nullptr, 16) & 0xFF] = uint8_t(p[2]);
        p += 3;
    }
}

void Identity(FoldTable& table) {
    for (int i = 0; i < 256; ++i) table.map[i] = uint8_t(i);
}

// The table of a language; false when it has none.
bool BuildTable(int language, FoldTable& table) {
    // Must come first: bytes that no pair names keep their own value.
    Identity(table);
    const char* pairs = nullptr;
    switch (language) {
    case 1031: case 2055: case 29703: case 30727: pairs = kGerman; break;
    case 1030: case 1044: pairs = kDanishNorwegian; break;
    case 1035: pairs = kFinnish; break;
    case 1053: pairs = kSwedish; break;
    case 1036: case 3084: pairs = kFrench; break;
    case 1046: case 2070: pairs = kPortuguese; break;
    case 1040: pairs = kItalian; break;
    case 2058: case 3082: pairs = kSpanish; break;
    case 1043: pairs = kDutch; break;
    case 1038: pairs = kHungarian; break;
    case 1029: pairs = kCzech; break;
    case 1051: pairs = kSlovak; break;
    case 1045: pairs = kPolish; break;
    case 1050: case 4122: pairs = kCroatian; break;
    case 1060: pairs = kSlovenian; break;
    case 1048: pairs = kRomanian; break;
    case 1055: pairs = kTurkish; break;
    case 1061: pairs = kEstonian; break;
    case 1062: pairs = kLatvian; break;
    case 1063: pairs = kLithuanian; break;
    case 1049: case 1026: case 1058: case 3098:
        for (int i = 0; i < 32; ++i) table.map[0xC0 + i] = table.map[0xE0 + i] = uint8_t(kCyrillicLetters[i]);
        pairs = language == 1049 ? kRussianExtra : language == 1058 ? kUkrainianExtra
                : language == 3098 ? kSerbianExtra : "";
        break;
    case 1032:
        // The 25 letters cover 0xC1 to 0xD9 and 0xE1 to 0xF9, so 0xC2 and 0xE2 both become 'b'.
        // The loop bound and the string's length have to change together.
        for (int i = 0; i < 25; ++i) table.map[0xC1 + i] = table.map[0xE1 + i] = uint8_t(kGreekLetters[i]);
        pairs = "";
        break;
    default: return false;
    }
    ApplyPairs(table, pairs);
    return true;
}
}  // namespace

void FoldWordForHyphenation(const char* source, char* target, int languageId) {
    FoldTable table;
    bool hasTable = BuildTable(languageId, table);
    size_t i = 0;
    for (; source[i]; ++i) {
        // The cast matters where char is signed: 0xE4 would otherwise give a negative index.
        uint8_t b = uint8_t(source[i]);
        if (b >= 'A' && b <= 'Z')
            b = uint8_t(b + 32);
        else if (hasTable)
            b = table.map[b];
        // Written after source[i] was read and before source[i + 1] is, which is what lets both
        // buffers be the same. The target needs room for the word and its terminator.
        target[i] = char(b);
    }
    target[i] = 0;
}
