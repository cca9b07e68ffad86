#include "base/text_helpers.h"

#include <cwchar>

#include "docmodel/story.h"
#include "shell/char_classes.h"
#include "shell/language_table.h"

namespace {

constexpr wchar_t kWordJoiners[] = {L'&', L'\'', 0x2019, L'-', L'.', L'/'};
constexpr wchar_t kDelimiters[] = {0x3D, 0x7C, 0x7E, 0x28, 0x29, 0x5B, 0x5D, 0x7B, 0x7D, 0x3C, 0x3E, 0x2B,
                                   0x2A, 0x5E, 0x24, 0x25, 0x09, 0x0A, 0x20, 0x21, 0x22, 0x27, 0x26, 0x2C,
                                   0x2D, 0x2E, 0x2F, 0x3A, 0x3B, 0x3F, 0xA0, 0xA1, 0xAB, 0xAD, 0xBB, 0xBD};
constexpr wchar_t kQuotes[] = {0xAB, 0xBB, 0x2018, 0x2019, 0x201A, 0x201B, 0x201C, 0x201D, 0x201E, 0x2039, 0x203A};
constexpr int kDefaultQuoteStyle = 3;
// The scrambler's constants (any odd multiplier keeps the key sequence long).
constexpr uint16_t kScrambleMultiplier = 52845;
constexpr uint16_t kScrambleAddend = 22719;

bool IsJoiner(wchar_t c) {
    for (wchar_t j : kWordJoiners)
        if (c == j) return true;
    return false;
}

}  // namespace

int IsWordSeparatorText(const wchar_t* text) {
    if (!text || !text[0]) return 1;
    return IsAlphanumericChar(text[0]) || IsJoiner(text[0]) ? 0 : 1;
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

int GetLanguageMinorValue(int languageId) {
    if (languageId == 0) languageId = GetDefaultDocumentLanguage();
    const LanguageRecord* record = FindLanguageRecord(languageId);
    if (!record || record->secondNumber < 1 || record->secondNumber > 4) return kDefaultQuoteStyle;
    return record->secondNumber;
}

void OverwriteParagraphText(Paragraph* para, int offset, const wchar_t* chars, int count) {
    int done = 0;
    for (int pos = offset; pos < para->length && done < count;) {
        const uint16_t u = para->text[pos];
        if (u >= kEscFormat && u <= kEscMarker) {
            pos += EscapeUnitsAt(para->text, pos);
            continue;
        }
        para->text[pos++] = uint16_t(chars[done++]);
    }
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
