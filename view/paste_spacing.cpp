/*
 * Sets the spaces at a place where text was cut out or is being pasted in. AdjustSpacesAtJoin
 * works while the two sides are still separate paragraphs, the given one and its predecessor: it
 * strips the spaces that face each other, then puts back what is needed. After a cut that depends
 * on which side had spaces; for a paste the neighbouring characters decide, by fixed character
 * lists and the quote style. Format instructions lie between the characters in the text units, so
 * the searches for an edge step over them whole.
 */
#include "view/paste_spacing.h"

#include <cstring>
#include <initializer_list>

#include "base/text_helpers.h"
#include "services/language_table.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/inline_object.h"
#include "docmodel/edit_options.h"
#include "view/view_cursor.h"
#include "view/view_record.h"

namespace {

// Opening and closing quotes of each quote style: no space goes after an
// opening one or before a closing one.
struct QuotePair {
    wchar_t open[2];
    wchar_t close[2];
};
constexpr QuotePair kQuotes[4] = {
    {{0x201E, 0x2018}, {0x201C, 0x2019}},
    {{0x00BB, 0x203A}, {0x00AB, 0x2039}},
    {{0x201C, 0x2018}, {0x201D, 0x2019}},
    {{0x00AB, 0x2039}, {0x00BB, 0x203A}},
};

// The same mark can open in one style and close in another: 0x201C closes in style 1 and opens in
// style 3, so after it a space is needed in style 1 but not in style 3. 0x2019 gets no space on
// either side outside style 3. An unknown style asks for a space around every other quote.
bool QuoteNeedsSpace(wchar_t c, int style, bool after) {
    if (c == 0x2019 && style != 3) return false;
    if (style < 1 || style > 4) return true;
    const wchar_t* none = after ? kQuotes[style - 1].open : kQuotes[style - 1].close;
    return c != none[0] && c != none[1];
}

// True when the paragraph is an object or its first thing after format instructions is a table or
// check box. The length is tested before the handle is read, so a cut-off escape at the end counts
// as no object.
bool IsObjectLed(const Document* doc, const Paragraph* p) {
    if (!p) return false;
    if (p->flags & kParaObject) return true;
    int pos = 0;
    while (pos + kFormatEscUnits <= p->length && p->text[pos] == kEscFormat) pos += kFormatEscUnits;
    if (pos + kObjectEscUnits > p->length || p->text[pos] != kEscObject) return false;
    const InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + pos + 2));
    return object && (object->type == kObjectTable || object->type == kObjectCheckBox);
}

// The tail moves down before the text shrinks, while all its units are still there; the closing
// zero is then set at the new length.
void RemoveUnits(Paragraph* p, int at, int n) {
    std::memmove(p->text + at, p->text + at + n, size_t(p->length - at - n) * 2);
    ResizeParagraphText(p, p->length - n);
    p->text[p->length] = 0;
}

bool InsertSpace(Paragraph* p, int at) {
    // ResizeParagraphText also updates the length. For 5 units and a space at 2, the length below
    // is already 6, so 6 - 1 - 2 = 3 units move up.
    if (p->length + 1 > kMaxParagraphUnits || !ResizeParagraphText(p, p->length + 1)) return false;
    std::memmove(p->text + at + 1, p->text + at, size_t(p->length - 1 - at) * 2);
    p->text[at] = L' ';
    p->text[p->length] = 0;
    p->flags |= kParaChanged;
    return true;
}

// Removes the spaces at the paragraph's start (past format instructions);
// the number removed.
int RemoveLeadingSpaces(Paragraph* p) {
    int removed = 0;
    int pos = 0;
    while (pos < p->length) {
        const uint16_t u = p->text[pos];
        if (u == kEscFormat && pos + kFormatEscUnits <= p->length) {
            pos += kFormatEscUnits;
        } else if (u == L' ') {
            // The position stays, because the next unit has moved into this place. An instruction
            // between two spaces is kept and both spaces go.
            RemoveUnits(p, pos, 1);
            ++removed;
        } else {
            break;
        }
    }
    if (removed) p->flags |= kParaChanged;
    return removed;
}

// Removes the spaces at the paragraph's end (before trailing format
// instructions); the number removed.
int RemoveTrailingSpaces(Paragraph* p) {
    int removed = 0;
    int pos = p->length;
    while (pos > 0) {
        const uint16_t u = p->text[pos - 1];
        // Walking backward, an instruction is known by the escape unit at both of its ends; the
        // first test keeps the look back inside the text.
        if (u == kEscFormat && pos >= kFormatEscUnits && p->text[pos - kFormatEscUnits] == kEscFormat) {
            pos -= kFormatEscUnits;
        } else if (u == L' ') {
            RemoveUnits(p, pos - 1, 1);
            --pos;
            ++removed;
        } else {
            break;
        }
    }
    if (removed) p->flags |= kParaChanged;
    return removed;
}

// The unit offset just after the last character, before trailing
// instructions: where an appended space goes.
int EndOfCharacters(const Paragraph* p) {
    int pos = p->length;
    while (pos >= kFormatEscUnits && p->text[pos - 1] == kEscFormat && p->text[pos - kFormatEscUnits] == kEscFormat)
        pos -= kFormatEscUnits;
    return pos;
}

// Option 5 takes the style from the language of the paragraph mark's character format; a mark
// index outside the table gives 0, no style. Other options are the style itself.
int QuoteStyleFor(const Document* doc, const Paragraph* p) {
    const int option = GetTypographicQuoteOption();
    if (option != 5) return option;
    const int mark = GetParagraphFormat(doc, p)->markFormat;
    if (mark < 0 || mark >= doc->charFormats.count) return 0;
    return GetLanguageMinorValue(GetCharLanguage(&doc->charFormats.items[mark], L'a'));
}

wchar_t LastCharacter(const Paragraph* p) {
    wchar_t buffer[12] = {};
    return ExtractPlainTextBackward(p, buffer, 12) > 0 ? buffer[0] : 0;
}

wchar_t FirstCharacter(const Paragraph* p) {
    wchar_t buffer[12] = {};
    return ExtractPlainText(p, buffer, 12) > 0 ? buffer[0] : 0;
}

bool IsNoSpaceAfter(wchar_t c) {
    return c == L'\'' || c == L'(' || c == L'-' || c == L'/' || c == L'<' || c == L'[' || c == L'{' || c == 0x00A0 ||
           c == 0x2013;
}

bool IsNoSpaceBefore(wchar_t c) {
    for (wchar_t n : {L'!', L'\'', L')', L',', L'-', L'.', L'/', L':', L';', L'>', L'?', L']', L'}', wchar_t(0x00A0),
                      wchar_t(0x2013)})
        if (c == n) return true;
    return false;
}

}  // namespace

// Letters, digits and other plain characters need a space; the quote style counts only for quote
// characters.
bool NeedsSpaceAfter(wchar_t c, int quoteStyle) {
    if (IsNoSpaceAfter(c)) return false;
    return !IsQuoteChar(c, 0) || QuoteNeedsSpace(c, quoteStyle, true);
}

bool NeedsSpaceBefore(wchar_t c, int quoteStyle) {
    if (IsNoSpaceBefore(c)) return false;
    return !IsQuoteChar(c, 0) || QuoteNeedsSpace(c, quoteStyle, false);
}

void AdjustSpacesAtJoin(Document* doc, Paragraph* para, void* chainArgument) {
    if (!doc || !para) return;
    if (!(GetViewOptionWordA() & kViewOptionJoinSpacing) || (doc->stateFlags & kDocNoSmartCut)) return;
    Paragraph* chain = static_cast<Paragraph*>(chainArgument);
    Paragraph* before = para->prev;
    // Both sides are stripped before anything is added, and the counts are kept because the cut
    // case below needs to know which side had spaces.
    const int leading = RemoveLeadingSpaces(para);
    const int trailing = before ? RemoveTrailingSpaces(before) : 0;
    // "one " and " two" become "one" and " two", which join with one space. If only the left side
    // had spaces, one goes back at its end; if neither had, none is added. A side led by an object
    // gets none.
    if (!chain) {
        // A cut was joined: the spaces there become one.
        if (leading && !IsObjectLed(doc, para)) InsertSpace(para, 0);
        else if (!leading && trailing && before && !IsObjectLed(doc, before)) InsertSpace(before, EndOfCharacters(before));
        return;
    }
    // The pasted text loses its own outer spaces too, so the tests below start from bare edges.
    // "word" put between "foo " and "bar" becomes " word " and gives "foo word bar"; between "("
    // and ")" it stays "word".
    RemoveLeadingSpaces(chain);
    RemoveTrailingSpaces(chain);
    if (IsObjectLed(doc, chain)) return;
    // At the start of a paragraph there is no character to keep apart, so no space goes in front.
    if (before && before->length) {
        const wchar_t c = LastCharacter(before);
        if (c && NeedsSpaceAfter(c, QuoteStyleFor(doc, before))) InsertSpace(chain, 0);
    }
    const wchar_t next = FirstCharacter(para);
    if (next && NeedsSpaceBefore(next, QuoteStyleFor(doc, para))) InsertSpace(chain, EndOfCharacters(chain));
}
