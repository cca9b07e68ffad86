#include "docmodel/text_sentences.h"

#include <cwctype>
#include <vector>

#include "base/text_helpers.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "services/char_classes.h"

namespace {
// The characters of a paragraph with their unit offsets; an object or
// field counts as one character that is neither blank nor punctuation.
struct Character {
    int offset;
    wchar_t c;
};

std::vector<Character> CharactersOf(const Paragraph* p) {
    std::vector<Character> out;
    for (int at = 0; at < p->length; at += EscapeUnitsAt(p->text, at)) {
        const uint16_t u = p->text[at];
        if (u == kEscFormat || u == kEscMarker) continue;
        out.push_back({at, u > kEscMarker ? wchar_t(u) : wchar_t(0xFFFC)});
    }
    return out;
}

bool IsBlank(wchar_t c) { return iswspace(c) != 0; }
bool IsQuote(wchar_t c) { return IsQuoteChar(c, 1) != 0; }

bool EndsSentence(const std::vector<Character>& chars, int k) {
    const int n = int(chars.size());
    if (k < 0 || k >= n) return false;
    if (IsQuote(chars[k].c)) {
        // A quote after a sentence end closes it; one after a blank opens
        // the next sentence.
        if (k == 0 || IsBlank(chars[k - 1].c)) return false;
        --k;
    }
    if (!IsSentenceEndChar(chars[k].c)) return false;
    if (k == 0 || IsDigitChar(chars[k - 1].c)) return false;
    return k + 1 < n && (IsBlank(chars[k + 1].c) || IsQuote(chars[k + 1].c));
}

int IndexOfOffset(const std::vector<Character>& chars, int offset) {
    for (int i = 0; i < int(chars.size()); ++i)
        if (chars[i].offset >= offset) return i;
    return int(chars.size());
}
}  // namespace

int IsSentenceEndAt(Story*, const TextPosition* pos) {
    if (!pos || !pos->paragraph) return 0;
    const std::vector<Character> chars = CharactersOf(pos->paragraph);
    const int k = IndexOfOffset(chars, pos->offset);
    return k < int(chars.size()) && chars[k].offset == pos->offset && EndsSentence(chars, k) ? 1 : 0;
}

int MoveToPreviousSentence(Story*, TextPosition* pos) {
    if (!pos || !pos->paragraph) return 0;
    const std::vector<Character> chars = CharactersOf(pos->paragraph);
    int j = IndexOfOffset(chars, pos->offset) - 1;  // the character before the position
    if (j < 0) return 0;
    while (j >= 0 && IsBlank(chars[j].c)) --j;
    // The end right before the position is the current sentence's own.
    int k = j - 1;
    while (k >= 0 && !EndsSentence(chars, k)) --k;
    int start = k + 1;
    while (start < int(chars.size()) && IsBlank(chars[start].c)) ++start;
    const int offset = start < int(chars.size()) ? chars[start].offset : pos->paragraph->length;
    if (offset >= pos->offset) {
        // Already at that start: the sentence before it.
        if (k < 0) {
            if (pos->offset == 0) return 0;
            pos->offset = 0;
        } else {
            TextPosition earlier = *pos;
            earlier.offset = uint16_t(chars[k].offset);
            earlier.runIndex = 0;
            earlier.runOffset = 0;
            ResolvePositionRun(&earlier);
            MoveToPreviousSentence(nullptr, &earlier);
            *pos = earlier;
            return 4;
        }
    } else {
        pos->offset = uint16_t(offset);
    }
    pos->runIndex = 0;
    pos->runOffset = 0;
    ResolvePositionRun(pos);
    return 4;
}
