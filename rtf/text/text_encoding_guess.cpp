#include "rtf/text/text_encoding_guess.h"

#include <windows.h>

#include "base/text_file.h"

namespace {

// A share of the characters, with integer counts: part / whole >= num / den.
bool AtLeast(size_t part, size_t whole, size_t num, size_t den) { return whole > 0 && part * den >= whole * num; }

bool LooksLikeUtf16(const uint8_t* b, size_t n, bool* bigEndian) {
    size_t pairs = 0, evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i + 1 < n; i += 2, ++pairs) {
        evenZeros += b[i] == 0;
        oddZeros += b[i + 1] == 0;
    }
    // Two or three characters say too little: "ab\0cd" is no text.
    if (pairs < 4) return false;
    // Latin text leaves most high bytes zero, the low bytes almost never.
    if (AtLeast(oddZeros, pairs, 2, 5) && evenZeros * 20 < pairs) {
        *bigEndian = false;
        return true;
    }
    if (AtLeast(evenZeros, pairs, 2, 5) && oddZeros * 20 < pairs) {
        *bigEndian = true;
        return true;
    }
    return false;
}

// Valid UTF-8 with at least one sequence of two bytes or more; a sequence
// cut by the end of a sample counts as valid.
bool LooksLikeUtf8(const uint8_t* b, size_t n, bool sample) {
    bool longSeen = false;
    for (size_t i = 0; i < n;) {
        const uint8_t c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t more = 0;
        uint32_t min = 0;
        if (c >= 0xC2 && c <= 0xDF) more = 1, min = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) more = 2, min = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) more = 3, min = 0x10000;
        else return false;
        uint32_t cp = c & (0x3F >> more);
        for (size_t k = 1; k <= more; ++k) {
            if (i + k >= n) return sample && longSeen;
            if ((b[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        longSeen = true;
        i += more + 1;
    }
    return longSeen;
}

bool Decode(uint32_t codePage, const uint8_t* b, size_t n, bool strict, std::wstring* out) {
    out->clear();
    if (n == 0) return true;
    if (n > 0x7FFFFFFF) return false;
    const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
    const char* in = reinterpret_cast<const char*>(b);
    const int need = MultiByteToWideChar(codePage, flags, in, int(n), nullptr, 0);
    if (need <= 0) return false;
    out->resize(size_t(need));
    return MultiByteToWideChar(codePage, flags, in, int(n), out->data(), need) == need;
}

struct ScriptCounts {
    size_t high = 0;      // characters above U+007F
    size_t cyrillic = 0;  // Russian letters
    size_t kana = 0;      // hiragana and katakana (not the half-width forms)
    size_t han = 0;       // ideographs, CJK punctuation, full-width forms
};

ScriptCounts CountScripts(const std::wstring& text) {
    ScriptCounts s;
    for (wchar_t c : text) {
        if (c < 0x80) continue;
        ++s.high;
        if ((c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451) ++s.cyrillic;
        else if (c >= 0x3040 && c <= 0x30FF) ++s.kana;
        else if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF5E)) ++s.han;
    }
    return s;
}

// The sample cut before a character that a double-byte code page could
// leave split: at the last line end when there is one.
size_t WholeLines(const uint8_t* b, size_t n, bool sample) {
    if (!sample) return n;
    for (size_t i = n; i > 0; --i)
        if (b[i - 1] == '\n' || b[i - 1] == '\r') return i;
    return n;
}

}  // namespace

GuessedTextEncoding GuessUnmarkedTextEncoding(const uint8_t* bytes, size_t count) {
    const GuessedTextEncoding ansi{kTextAnsi, 0};
    if (!bytes || count == 0) return ansi;
    constexpr size_t kSample = 65536;
    const bool sample = count > kSample;
    const size_t n = sample ? kSample : count;
    bool bigEndian = false;
    if (LooksLikeUtf16(bytes, n, &bigEndian)) return {bigEndian ? kTextUtf16Be : kTextUtf16Le, 0};
    if (LooksLikeUtf8(bytes, n, sample)) return {kTextUtf8, 0};
    // Western text has a few bytes above 127 among its letters; text of
    // another script has most of its letters there.
    size_t letters = 0, high = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = bytes[i];
        if (c >= 0x80) ++high;
        else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ++letters;
    }
    if (high == 0 || high * 2 < letters) return ansi;
    const size_t whole = WholeLines(bytes, n, sample);
    std::wstring text;
    // Japanese: Shift-JIS that decodes cleanly and writes kana.
    if (Decode(932, bytes, whole, true, &text)) {
        const ScriptCounts s = CountScripts(text);
        if (AtLeast(s.kana, s.high, 1, 20) && AtLeast(s.kana + s.han, s.high, 7, 10)) return {kTextAnsi, 932};
    }
    // Chinese: GB18030 (or its two-byte part, where that is all there is).
    for (const uint32_t cp : {54936u, 936u}) {
        if (!Decode(cp, bytes, whole, true, &text)) continue;
        const ScriptCounts s = CountScripts(text);
        if (AtLeast(s.han, s.high, 7, 10)) return {kTextAnsi, cp};
        break;
    }
    // Cyrillic, of Windows or of DOS: the one that gives more letters.
    uint32_t best = 0;
    size_t bestLetters = 0, bestHigh = 0;
    for (const uint32_t cp : {1251u, 866u}) {
        if (!Decode(cp, bytes, whole, false, &text)) continue;
        const ScriptCounts s = CountScripts(text);
        if (s.cyrillic > bestLetters) best = cp, bestLetters = s.cyrillic, bestHigh = s.high;
    }
    if (best && AtLeast(bestLetters, bestHigh, 7, 10)) return {kTextAnsi, best};
    return ansi;
}

bool DecodeGuessedText(const uint8_t* bytes, size_t count, GuessedTextEncoding guess, std::wstring* out) {
    out->clear();
    switch (guess.encoding) {
    case kTextUtf16Le:
    case kTextUtf16Be: {
        const bool big = guess.encoding == kTextUtf16Be;
        out->reserve(count / 2);
        // An odd last byte is no character.
        for (size_t i = 0; i + 1 < count; i += 2)
            out->push_back(wchar_t(big ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8)));
        return true;
    }
    case kTextUtf8: return Decode(CP_UTF8, bytes, count, false, out);
    default: return Decode(guess.codePage ? guess.codePage : CP_ACP, bytes, count, false, out);
    }
}
