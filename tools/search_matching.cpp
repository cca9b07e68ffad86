/*
 * Finds text, formats or both in a story, forward or backward, and decides whether two formats
 * agree. SearchForward and SearchBackward take a SearchMatchData as their untyped data: with a
 * pattern they try it at one position after another, without one they look for a connected stretch
 * whose format fits. ItemAt turns a position into one item, CharMatches judges its character, and
 * FormatCheck its formats through ParaFormatMatches and CharFormatMatches. Frames and tables met
 * on the way get the same matcher and the same data, so options and hitReplaceable are shared with
 * the nested stories. TranslateSearchCodes writes patterns in the codes that CharMatches
 * understands.
 */
#include "tools/search_matching.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_state.h"
#include "docmodel/format_tables.h"
#include "docmodel/tab_list.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "docstruct/word_bounds.h"
#include "docstruct/inline_object.h"
#include "base/string_functions.h"
#include "services/char_classes.h"
#include "services/language_file.h"
#include "services/service_hooks.h"
#include "view/view_text_services.h"

namespace {

constexpr uint32_t kTextSearchProgress = TEXT_ID(17133);
// Milliseconds, as GetTickCount counts them; a clock given to SetSearchClock has to use the same
// unit.
constexpr DWORD kProgressInterval = 1000;
constexpr int kStatusItem = 1;

// Flag groups of the comparisons: value mask and not-set bit.
constexpr uint16_t kCharGroupMasks[9] = {0x000F, 0x0030, 0x0080, 0x0800, 0x0200, 0x0400, 0x0040, 0x2000, 0x4000};
// Entry i belongs to entry i of the masks above, so both tables must keep the same order and
// length.
constexpr uint16_t kCharGroupNotSet[9] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100};
// Here a group has the same bit in the value and in the not-set word, which is why this one table
// is passed for both.
constexpr uint16_t kExtraGroupMasks[6] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
constexpr uint16_t kParaGroupMasks[8] = {0x0003, 0x000C, 0x0010, 0x0040, 0x0080, 0x0100, 0x0200, 0x0400};
// Not in ascending order: the last bit, 0x0008, goes with the mask 0x0400. Sorting this table
// would pair the groups wrongly.
constexpr uint16_t kParaGroupNotSet[8] = {0x0001, 0x0002, 0x0004, 0x0010, 0x0020, 0x0040, 0x0080, 0x0008};
// FieldsCompatible gets the address of charStyle and this count, so it reads neighbouring members
// as an array. Inserting or moving members in that stretch of CharFormat or CharAttributeSet
// changes what is compared; the same holds for the byte fields from widthScaling on.
constexpr int kCharLeadingFields = 13;
constexpr int kCharByteFields = 5;

// ---- The text stream as the matchers see it

bool IsClosingParagraph(const Paragraph* p) { return !p->next && p->length == 0; }
// The story may end in an empty closing paragraph that is not counted as text, so the paragraph
// before it is already the last one.
bool IsLastOfStory(const Paragraph* p) { return !p->next || IsClosingParagraph(p->next); }
bool IsHiddenParagraph(const Paragraph* p) { return (p->flags2 & kParaHidden) != 0; }

// The paragraph mark that counts as no character while replacing and
// makes a hit not replaceable otherwise.
bool IsSpecialMark(const Paragraph* p) {
    // The mark is special when it ends the story, belongs to an object paragraph or stands right
    // before one.
    return IsLastOfStory(p) || (p->flags & kParaObject) || (p->next && (p->next->flags & kParaObject));
}

// One position of the text: its code, the character and its units.
struct Item {
    int code;     // -1: no character (format instruction, marker, swallowed mark)
    wchar_t ch;
    int units;    // 0 for the paragraph mark
    bool mark;    // the paragraph's end
};

// Any offset at or behind the text's end gives the paragraph mark, so callers may pass p->length
// to ask for it. Marks have no units: whoever walks on must change the paragraph instead of adding
// units.
Item ItemAt(const Paragraph* p, int offset, bool replacing) {
    if (offset >= p->length) {
        if (IsSpecialMark(p) && replacing) return Item{-1, 0, 0, true};
        return Item{kCodeParagraphMark, 13, 0, true};
    }
    const uint16_t u = p->text[offset];
    int units = EscapeUnitsAt(p->text, offset);
    // An escape of unknown length or one running past the text counts as a single unit. Each item
    // inside the text thus has at least one unit, which keeps the walking loops from standing
    // still.
    if (units < 1 || offset + units > p->length) units = 1;
    switch (u) {
        case kEscFormat:
        case kEscMarker: return Item{-1, 0, units, false};
        case kEscObject: return Item{kCodeObject, 0, units, false};
        case kEscField: return Item{kCodeField, 0, units, false};
        default: return Item{int(u), wchar_t(u), 1, false};
    }
}

// The pattern's wildcard codes are tested before equality. A position without a character matches
// nothing, not even the wildcard for any character.
bool CharMatches(uint16_t code, const Item& item, bool ignoreCase) {
    if (item.code < 0) return false;
    switch (code) {
        case kCodeAnyLetter: return item.code > 16 && IsSearchLetter(item.ch);
        case kCodeAnyDigit: return item.code > 16 && IsDigitChar(item.ch);
        // Control codes below 32 are excluded here, apart from the tab.
        case kCodeAnyCharacter: return item.code >= 32 || item.code == kCodeTab;
        case kCodeQuote: return item.code > 16 && IsQuoteChar(item.ch, 0);
        default: break;
    }
    if (item.code == code) return true;
    // Codes below 32 stand for control characters and must match exactly; case folding is left to
    // real characters.
    if (!ignoreCase || item.code < 32 || code < 32) return false;
    // CharUpperW takes a single character when the pointer's high part is zero and returns it in
    // upper case the same way. The casts through uint16_t keep that high part zero, so no string
    // is read.
    return CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(uint16_t(code)))) ==
           CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(uint16_t(item.ch))));
}

// The object a frame or table item refers to, searched inside.
InlineObject* SearchableObject(Document* doc, const Paragraph* p, int offset) {
    // The whole escape must lie within the text before the handle behind its first two units is
    // read.
    if (offset + kObjectEscUnits > p->length || p->text[offset] != kEscObject || p->text[offset + 1] != 0) return nullptr;
    InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + offset + 2));
    return object && (object->type == kObjectFrame || object->type == kObjectTable) ? object : nullptr;
}

// ---- Format checks, cached for stretches of one format

struct FormatCheck {
    Document* doc;
    // Both formats in it are optional: a null charFormat or paraState lets every position pass
    // that check.
    const SearchMatchData* data;
    const Paragraph* charParagraph = nullptr;
    CharFormat lastFormat{};
    // -1 means nothing is cached yet; afterwards it holds the result for lastFormat.
    int lastCharResult = -1;
    int lastParaFormat = -1;
    int lastParaResult = 0;

    bool CharOk(const Paragraph* p, int offset) {
        if (!data->charFormat) return true;
        CharFormat f;
        if (GetCharFormatAt(doc, p, offset, &f) != 0) return false;
        // Neighbouring positions mostly share a format, so a bytewise equal one reuses the last
        // result. Bytes that differ without meaning only cost a new comparison.
        if (lastCharResult >= 0 && std::memcmp(&f, &lastFormat, sizeof f) == 0) return lastCharResult != 0;
        lastFormat = f;
        lastCharResult = CharFormatMatches(data->charFormat, &f);
        return lastCharResult != 0;
    }
    bool ParaOk(const Paragraph* p) {
        if (!data->paraState) return true;
        // Paragraphs with the same format index share one result, which is valid because the
        // document and the searched format stay the same for this object's life.
        if (p->paraFormat == lastParaFormat) return lastParaResult != 0;
        lastParaFormat = p->paraFormat;
        lastParaResult = p->paraFormat < doc->paraFormats.count
                             ? ParaFormatMatches(doc, &doc->paraFormats.items[p->paraFormat], data->paraState)
                             : 0;
        return lastParaResult != 0;
    }
    // The paragraph is checked first, so the character format is fetched only where the paragraph
    // format fits.
    bool Ok(const Paragraph* p, int offset) { return ParaOk(p) && CharOk(p, offset); }
};

// ---- Progress once a second, letting waiting messages through

unsigned long SystemClock() { return GetTickCount(); }
// Shared by all searches; SetSearchClock exchanges it.
SearchClock gClock = SystemClock;

// Each matcher call that uses it creates its own, so the first message appears only when that call
// has run for more than the interval.
struct Progress {
    DWORD last = gClock();
    void Tick(const Paragraph* p) {
        // The unsigned difference stays right when the counter wraps: with last at 0xFFFFFF00 and
        // now at 0x00000400 it is 0x500, or 1280, and the message is due.
        const DWORD now = gClock();
        if (now - last <= kProgressInterval) return;
        last = now;
        wchar_t format[101] = L"";
        wchar_t text[101] = L"";
        GetLanguageString(kTextSearchProgress, format, 101);
        // The low 12 bits of the first run's areaColumn count from zero: 0x1004 gives 4 and shows
        // as 5. A paragraph without runs shows 0.
        const int page = p->runCount ? (p->runs[0].areaColumn & 0x0FFF) + 1 : 0;
        swprintf(text, 100, format, page);
        ShowStripItemText(kStatusItem, intptr_t(text), 1);
        PollForEscape();
    }
};

// The matchers build positions with zeros behind the offset; the run is resolved here, for the
// copies handed out, and only where the paragraph has runs.
void Report(SearchRange* out, Story* story, const TextPosition& start, const TextPosition& end) {
    out->story = story;
    out->start = start;
    out->end = end;
    for (TextPosition* pos : {&out->start, &out->end}) {
        if (pos->paragraph && pos->paragraph->runCount) ResolvePositionRun(pos);
    }
}

// Moves on to the position behind the item; false after the story's last
// paragraph.
bool StepForward(Paragraph** p, int* offset, const Item& item) {
    // Inside a paragraph the step always succeeds, as the mark still follows the last unit.
    if (!item.mark) {
        *offset += item.units;
        return true;
    }
    Paragraph* next = (*p)->next;
    // The closing paragraph is never entered. A pattern that still wants characters here has run
    // past the story's end.
    if (!next || IsClosingParagraph(next)) return false;
    *p = next;
    *offset = 0;
    return true;
}

// The offset of the position before `offset` in the paragraph.
int StepBack(const Paragraph* p, int offset) { return StepBackInText(p->text, offset); }

// Tries the pattern at the position, forward; on success the hit's end.
bool MatchForwardAt(const SearchMatchData* d, FormatCheck* formats, Paragraph* p, int offset, TextPosition* end,
                    bool* crossedMark) {
    // The format checks see each matched item, including paragraph marks, so a hit has to fit in
    // format over its whole length.
    const bool replacing = d->replacing != 0;
    for (int k = 0; d->pattern[k];) {
        // Tested anew for every item, because the match may have crossed into another paragraph: a
        // hit never reaches into a hidden one.
        if (IsHiddenParagraph(p)) return false;
        const Item item = ItemAt(p, offset, replacing);
        // Format instructions and markers use up no pattern code, so a word with a format change
        // in its middle is still found. A swallowed mark is not passed over; CharMatches refuses
        // it below and the match fails.
        if (item.code < 0 && !item.mark) {  // no character here: pass over
            offset += item.units;
            continue;
        }
        if (!CharMatches(d->pattern[k], item, d->ignoreCase != 0)) return false;
        if (!formats->Ok(p, offset)) return false;
        // Only noted here. The caller clears hitReplaceable once the hit is accepted, since a
        // whole-word check may still reject it.
        if (item.mark && IsSpecialMark(p)) *crossedMark = true;
        ++k;
        if (!d->pattern[k]) {
            // A hit that takes in the mark ends at the start of the next paragraph. In the last
            // paragraph there is none, so with a text of 2 units it ends at offset 2 of the same
            // paragraph.
            if (item.mark) {
                if (p->next && !IsClosingParagraph(p->next)) *end = TextPosition{p->next, 0, 0, 0};
                else *end = TextPosition{p, p->length, 0, 0};
            } else {
                *end = TextPosition{p, uint16_t(offset + item.units), 0, 0};
            }
            return true;
        }
        if (!StepForward(&p, &offset, item)) return false;
    }
    return false;
}

// Grows a hit from the first fitting position until one no longer fits, across paragraphs if need
// be. With two fitting paragraphs and a third that does not fit, a search from the first one's
// start reports from its text to offset 0 of the third.
int FormatStretchForward(Story* story, const TextPosition* start, SearchMatchData* d, SearchRange* out) {
    Document* doc = story->doc;
    FormatCheck formats{doc, d};
    Progress progress;
    bool open = false;
    TextPosition hitStart{}, hitEnd{};
    const bool paraOnly = !d->charFormat;
    int offset = start->offset;
    for (Paragraph* p = start->paragraph; p && !IsClosingParagraph(p); p = p->next, offset = 0) {
        progress.Tick(p);
        // A hidden paragraph ends an open stretch; otherwise it is skipped.
        if (IsHiddenParagraph(p)) {
            if (open) break;
            continue;
        }
        if (paraOnly && !open && offset == 0) {
            // A paragraph format hit begins at the paragraph's text, behind
            // its leading format instructions.
            if (!formats.ParaOk(p)) continue;
            while (offset < p->length && p->text[offset] == kEscFormat) offset += kFormatEscUnits;
        }
        while (true) {
            const Item item = ItemAt(p, offset, d->replacing != 0);
            if (!item.mark && item.code < 0) {
                offset += item.units;
                continue;
            }
            // Objects are searched only while no stretch is open. Inside a stretch the object
            // counts as one more item of it.
            if (!item.mark && !open) {
                if (InlineObject* object = SearchableObject(doc, p, offset))
                    if (SearchInObject(object, SearchForward, d, out)) return 1;
            }
            // While replacing, a special mark has the code -1 and so ends the stretch instead of
            // joining it.
            const bool ok = item.code >= 0 && formats.Ok(p, offset);
            if (!ok) {
                if (open) {
                    Report(out, story, hitStart, hitEnd);
                    return 1;
                }
            } else {
                if (!open) {
                    open = true;
                    hitStart = TextPosition{p, uint16_t(offset), 0, 0};
                }
                // The matchers only ever clear this flag. A value set before the search survives
                // if the hit contains no special mark.
                if (item.mark && IsSpecialMark(p)) d->hitReplaceable = 0;
                hitEnd = item.mark ? TextPosition{p, p->length, 0, 0} : TextPosition{p, uint16_t(offset + item.units), 0, 0};
                if (item.mark && p->next && !IsClosingParagraph(p->next)) hitEnd = TextPosition{p->next, 0, 0, 0};
            }
            if (item.mark) break;
            offset += item.units;
        }
    }
    // The story ended, or a hidden paragraph came, while the stretch was open: what was gathered
    // so far is the hit.
    if (!open) return 0;
    Report(out, story, hitStart, hitEnd);
    return 1;
}

// Mirror of the forward walk: the first fitting item fixes the hit's end, and each further one
// moves its start back.
int FormatStretchBackward(Story* story, const TextPosition* start, SearchMatchData* d, SearchRange* out) {
    Document* doc = story->doc;
    FormatCheck formats{doc, d};
    bool open = false;
    TextPosition hitStart{}, hitEnd{};
    Paragraph* p = start->paragraph;
    int offset = start->offset;
    while (p) {
        if (IsHiddenParagraph(p) || IsClosingParagraph(p)) {
            if (open) break;
            p = p->prev;
            if (p) offset = p->length + 1;  // so that the mark is looked at first
            continue;
        }
        // The position before `offset`: the mark when coming from behind it.
        Item item{};
        int at;
        // An offset of length + 1 stands for the position behind the paragraph mark, so the mark
        // itself is the item before it.
        if (offset > p->length) {
            at = p->length;
            item = ItemAt(p, at, d->replacing != 0);
        } else if (offset > 0) {
            at = StepBack(p, offset);
            item = ItemAt(p, at, d->replacing != 0);
        } else {
            if (open && !formats.ParaOk(p)) break;
            p = p->prev;
            if (p) offset = p->length + 1;
            continue;
        }
        // Set before the checks below, so that each continue goes on from this item and the loop
        // makes progress.
        offset = at;
        if (!item.mark && item.code < 0) continue;
        if (!item.mark && !open) {
            if (InlineObject* object = SearchableObject(doc, p, at))
                if (SearchInObjectBackward(object, SearchBackward, d, out)) return 1;
        }
        const bool ok = item.code >= 0 && formats.Ok(p, at);
        if (!ok) {
            if (open) break;
            continue;
        }
        // The end lies behind this item: for a mark that is the next paragraph's start, or this
        // text's end if no further text follows.
        if (!open) {
            open = true;
            hitEnd = item.mark ? (p->next && !IsClosingParagraph(p->next) ? TextPosition{p->next, 0, 0, 0}
                                                                           : TextPosition{p, p->length, 0, 0})
                               : TextPosition{p, uint16_t(at + item.units), 0, 0};
        }
        if (item.mark && IsSpecialMark(p)) d->hitReplaceable = 0;
        hitStart = TextPosition{p, uint16_t(at), 0, 0};
    }
    if (!open) return 0;
    Report(out, story, hitStart, hitEnd);
    return 1;
}

}  // namespace

// Null brings back the system clock.
void SetSearchClock(SearchClock clock) { gClock = clock ? clock : SystemClock; }

// A hit over several paragraphs is checked in two parts: from its start to the end of the first
// text, and from the beginning of the last text to its end. Paragraphs in between are not looked
// at.
int IsWholeWordMatch(const TextPosition& start, const TextPosition& end) {
    if (start.paragraph != end.paragraph) {
        const Paragraph* a = start.paragraph;
        const Paragraph* b = end.paragraph;
        return IsWholeWordAt(a->text, a->length, start.offset, a->length) &&
               IsWholeWordAt(b->text, b->length, 0, end.offset);
    }
    return IsWholeWordAt(start.paragraph->text, start.paragraph->length, start.offset, end.offset);
}

// The not-set value counts on either side. With 255 as any, 3 and 255 agree while 3 and 4 do not.
int BytesEqualOrAny(uint8_t a, uint8_t b, uint8_t any) { return a == b || a == any || b == any ? 1 : 0; }

// The capacity includes the closing zero, so longer input is cut off at capacity - 1 codes; a null
// source gives an empty pattern. For example, a^tb becomes the letter a, kCodeTab and the letter
// b.
void TranslateSearchCodes(uint16_t* destination, int capacity, const wchar_t* source, int findMode) {
    if (!destination || capacity <= 0) return;
    int n = 0;
    for (int i = 0; source && source[i] && n < capacity - 1; ++i) {
        const wchar_t c = source[i];
        if (c != L'^') {
            destination[n++] = uint16_t(c);
            continue;
        }
        const wchar_t next = source[i + 1];
        // A caret at the very end has nothing to introduce and stands for itself.
        if (!next) {
            destination[n++] = L'^';
            break;
        }
        // Zero marks an unknown sequence, which is then copied literally.
        uint16_t code = 0;
        switch (next) {
            case L't': code = kCodeTab; break;
            case L'z': code = kCodeLineBreak; break;
            case L'a': code = kCodeParagraphMark; break;
            case L'o': code = kCodeObject; break;
            case L'f': code = kCodeField; break;
            case L'q': code = kCodeQuote; break;
            case L'^': code = L'^'; break;
            // The wildcards exist only in find mode. Elsewhere, as in a text to be inserted, the
            // caret and the character after it are kept as they are.
            case L'?': code = findMode ? kCodeAnyCharacter : 0; break;
            case L'#': code = findMode ? kCodeAnyDigit : 0; break;
            case L'$': code = findMode ? kCodeAnyLetter : 0; break;
            default: break;
        }
        if (code) {
            destination[n++] = code;
        } else {
            destination[n++] = L'^';
            // The caret may have taken the last free place; the second character is then dropped
            // to leave room for the zero.
            if (n < capacity - 1) destination[n++] = uint16_t(next);
        }
        // Skips the character behind the caret, which has been used up here.
        ++i;
    }
    destination[n] = 0;
}

// The German umlauts and the sharp s, listed by their Latin-1 codes, count as letters whatever
// IsLetterChar answers.
int IsSearchLetter(wchar_t c) {
    const uint8_t low = uint8_t(c & 0xFF);
    switch (low) {
        case 0xC4:
        case 0xD6:
        case 0xDC:
        case 0xE4:
        case 0xF6:
        case 0xFC:
        case 0xDF: return 1;
        default: return IsLetterChar(wchar_t(low)) ? 1 : 0;
    }
}

// A group not set on either side is left out, the others must agree. With the mask 0x000F, values
// 2 and 5 differ and give 0; if either side has that group's not-set bit, the difference is
// ignored.
int FlagGroupsCompatible(uint32_t valueA, uint32_t notSetA, uint32_t valueB, uint32_t notSetB, const uint16_t* masks,
                         const uint16_t* notSetBits, int count) {
    for (int i = 0; i < count; ++i) {
        if ((notSetA & notSetBits[i]) || (notSetB & notSetBits[i])) continue;
        if ((valueA & masks[i]) != (valueB & masks[i])) return 0;
    }
    return 1;
}

int CharFormatMatches(const CharFormat* searched, const CharFormat* actual) {
    if (!FieldsCompatible(&searched->charStyle, &actual->charStyle, kCharLeadingFields)) return 0;
    if (!ByteFieldsCompatible(&searched->widthScaling, &actual->widthScaling, kCharByteFields)) return 0;
    if (!BytesEqualOrAny(uint8_t(searched->baselineShift), uint8_t(actual->baselineShift), uint8_t(kShiftNotSet)))
        return 0;
    if (!FlagGroupsCompatible(searched->extraFlags, searched->extraMask, actual->extraFlags, actual->extraMask,
                              kExtraGroupMasks, kExtraGroupMasks, 6))
        return 0;
    return FlagGroupsCompatible(searched->attrFlags, searched->attrMask, actual->attrFlags, actual->attrMask,
                                kCharGroupMasks, kCharGroupNotSet, 9);
}

// Same comparison as CharFormatMatches, but against an attribute set and without the extra flags.
int CharFormatMatchesAttributeSet(const CharFormat* format, const CharAttributeSet* set) {
    if (!FieldsCompatible(&format->charStyle, set->fields, kCharLeadingFields)) return 0;
    if (!ByteFieldsCompatible(&format->widthScaling, set->bytes, kCharByteFields)) return 0;
    if (!BytesEqualOrAny(uint8_t(format->baselineShift), uint8_t(set->baselineShift), uint8_t(kShiftNotSet))) return 0;
    return FlagGroupsCompatible(format->attrFlags, format->attrMask, set->attrFlags, set->attrMask, kCharGroupMasks,
                                kCharGroupNotSet, 9);
}

int NumberingMatches(const NumberingDef* paragraphs, const NumberingDef* searched) {
    const NumberingDef* d = paragraphs;
    const NumberingDef* s = searched;
    // A type of zero on either side does not refuse yet. After this the paragraph's own type, not
    // the searched one, chooses which members are compared.
    if (d->type && s->type && d->type != s->type) return 0;
    switch (d->type) {
        case 2: case 3: case 5: case 6: case 7: case 8: return FieldsCompatible(&d->indent, &s->indent, 3);
        case kNumberingBulletChar: return FieldsCompatible(&d->indent, &s->indent, 4);
        case kNumberingNumbered:
        case kNumberingSwitchedOff: {
            // A text that begins with the not-set unit matches any.
            const auto textsMatch = [](const wchar_t* a, const wchar_t* b) {
                return a[0] == kNumberingTextNotSet || b[0] == kNumberingTextNotSet || CompareWideStrings(a, b, 1) == 0;
            };
            // Prefix and suffix must both match; each may be left open on its own.
            return textsMatch(d->prefix, s->prefix) && textsMatch(d->suffix, s->suffix) ? 1 : 0;
        }
        default: return 1;
    }
}

// The searched stops must all occur in the paragraph, which may have more. A paragraph with stops
// A, B and C matches a search for A and C, but not one for A and D.
int TabListContains(const TabList* paragraphs, const TabList* searched) {
    if (!searched) return 1;
    // A paragraph without a tab list has its default distance treated as not set.
    const int16_t haveDistance = paragraphs ? paragraphs->defaultDistance : kNotSet16;
    if (!FieldsCompatible(&haveDistance, &searched->defaultDistance, 1)) return 0;
    const int have = paragraphs && paragraphs->count > 0 ? paragraphs->count : 0;
    for (int i = 0; i < searched->count; ++i) {
        bool found = false;
        for (int j = 0; j < have && !found; ++j)
            found = std::memcmp(&paragraphs->stops[j], &searched->stops[i], sizeof(TabStop)) == 0;
        if (!found) return 0;
    }
    return 1;
}

int FormatRecordMatches(const FormatRecord* record, const FormatRecord* searched) {
    if (!FieldsCompatible(record->values, searched->values, 4)) return 0;
    // With this flag on either side the kinds are not compared; the four values above have already
    // been checked.
    if ((record->flags & kFormatRecordFlag) || (searched->flags & kFormatRecordFlag)) return 1;
    return (record->flags & kFormatRecordKind) == (searched->flags & kFormatRecordKind) ? 1 : 0;
}

// Every part has to agree, and the first that does not ends the comparison. Indexes into the
// document's tables are checked against their counts before use.
int ParaFormatMatches(Document* doc, const ParaFormat* actual, const FormatState* searched) {
    const ParaFormat& s = searched->para;
    if (!FieldsCompatible(&actual->paraStyle, &s.paraStyle, 1)) return 0;
    if (!BytesEqualOrAny(actual->outlineLevel, s.outlineLevel, kNotSet8)) return 0;
    if (!FieldsCompatible(&actual->leftIndent, &s.leftIndent, 6)) return 0;
    if (!FlagGroupsCompatible(actual->flags, actual->mask, s.flags, s.mask, kParaGroupMasks, kParaGroupNotSet, 8))
        return 0;
    // Starts from the initial format and takes the mark's stored one if its index is valid. The
    // numbering and record checks below build on it too.
    CharFormat markFormat;
    InitCharFormat(&markFormat);
    if (actual->markFormat >= 0 && actual->markFormat < doc->charFormats.count)
        markFormat = doc->charFormats.items[actual->markFormat];
    if (!CharFormatMatches(&searched->chars, &markFormat)) return 0;
    // A paragraph without a numbering definition skips this whole part.
    if (const NumberingDef* numbering = GetNumberingDef(doc, actual->numberingDef)) {
        if (!NumberingMatches(numbering, &searched->numbering)) return 0;
        // The label's look is the mark's format with the numbering's attribute set laid over it,
        // so the searched attributes are compared with the combined result. The format record
        // below is handled likewise.
        CharFormat labelFormat = markFormat;
        if (numbering->attributeSet >= 0 && numbering->attributeSet < doc->attributeSets.count)
            ApplyAttributeSetToCharFormat(&labelFormat, &doc->attributeSets.items[numbering->attributeSet]);
        if (!CharFormatMatchesAttributeSet(&labelFormat, &searched->numberingAttributes)) return 0;
    }
    if (actual->borderFormat >= 0 && actual->borderFormat < doc->borderFormats.count &&
        !BorderFormatsEqual(&doc->borderFormats.items[actual->borderFormat], &searched->border))
        return 0;
    // Tabs are compared only if the search names some. An invalid index counts as no tab list.
    if (searched->tabs) {
        const TabList* tabs = actual->tabList >= 0 && actual->tabList < doc->tabLists.count
                                  ? &doc->tabLists.items[actual->tabList]
                                  : nullptr;
        if (!TabListContains(tabs, searched->tabs)) return 0;
    }
    if (const FormatRecord* record = GetFormatRecord(doc, actual->formatRecord)) {
        if (!FormatRecordMatches(record, &searched->record)) return 0;
        CharFormat recordFormat = markFormat;
        if (record->attributeSet >= 0 && record->attributeSet < doc->attributeSets.count)
            ApplyAttributeSetToCharFormat(&recordFormat, &doc->attributeSets.items[record->attributeSet]);
        if (!CharFormatMatchesAttributeSet(&recordFormat, &searched->recordAttributes)) return 0;
    }
    if (!FieldsCompatible(&actual->listStyle, &s.listStyle, 2)) return 0;
    return 1;
}

int SearchForward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    auto* d = static_cast<SearchMatchData*>(data);
    if (!story || !start || !start->paragraph || !d) return 0;
    // An empty pattern means a search for formats alone, and without any format there is nothing
    // to look for.
    if (!d->pattern || !d->pattern[0]) {
        if (!d->charFormat && !d->paraState) return 0;
        return FormatStretchForward(story, start, d, out);
    }
    Document* doc = story->doc;
    FormatCheck formats{doc, d};
    Progress progress;
    const uint16_t first = d->pattern[0];
    // Shortcut for the common case: when the first code is above kCodeQuote and case matters,
    // positions with another code are passed without trying the whole pattern.
    const bool simpleFirst = first > kCodeQuote && !d->ignoreCase;
    int offset = start->offset;
    for (Paragraph* p = start->paragraph; p && !IsClosingParagraph(p); p = p->next, offset = 0) {
        progress.Tick(p);
        if (IsHiddenParagraph(p)) continue;
        // A start behind the text's end is pulled back to the mark, which can still begin a hit.
        if (offset > p->length) offset = p->length;
        while (true) {
            const Item item = ItemAt(p, offset, d->replacing != 0);
            if (!item.mark && item.code < 0) {
                offset += item.units;
                continue;
            }
            // The object's content is searched before the pattern is tried at the object itself,
            // so a hit inside comes first.
            if (!item.mark) {
                if (InlineObject* object = SearchableObject(doc, p, offset))
                    if (SearchInObject(object, SearchForward, d, out)) return 1;
            }
            if (!(simpleFirst && item.code != first)) {
                TextPosition end{};
                bool crossedMark = false;
                if (MatchForwardAt(d, &formats, p, offset, &end, &crossedMark)) {
                    const TextPosition hitStart{p, uint16_t(offset), 0, 0};
                    // A hit that is no whole word is dropped, and the walk goes on with the next
                    // item rather than behind the rejected hit.
                    if (!d->wholeWords || IsWholeWordMatch(hitStart, end)) {
                        if (crossedMark) d->hitReplaceable = 0;
                        Report(out, story, hitStart, end);
                        return 1;
                    }
                }
            }
            if (item.mark) break;
            offset += item.units;
        }
    }
    return 0;
}

namespace {

// Tries the pattern ending at the item at `offset`, backward; on success
// the hit's start.
bool MatchBackwardAt(const SearchMatchData* d, FormatCheck* formats, int length, Paragraph* p, int offset,
                     TextPosition* start, bool* crossedMark) {
    const bool replacing = d->replacing != 0;
    // The pattern is read from its last code to its first: for ab the b is compared at the given
    // position, then the a before it.
    int k = length - 1;
    // The caller passes length + 1 for the mark; it is brought back to length, where ItemAt yields
    // the mark.
    bool atMark = offset > p->length;
    if (atMark) offset = p->length;
    while (true) {
        if (IsHiddenParagraph(p)) return false;
        const Item item = ItemAt(p, offset, replacing);
        // Format instructions and markers fall through to the step back without using up a pattern
        // code.
        if (item.code >= 0) {
            if (!CharMatches(d->pattern[k], item, d->ignoreCase != 0)) return false;
            if (!formats->Ok(p, offset)) return false;
            if (item.mark && IsSpecialMark(p)) *crossedMark = true;
            if (k == 0) {
                *start = TextPosition{p, uint16_t(offset), 0, 0};
                return true;
            }
            --k;
        } else if (item.mark) {
            return false;  // a mark that is no character ends the stretch
        }
        // The item before this one.
        if (offset > 0) {
            offset = StepBack(p, offset);
            continue;
        }
        p = p->prev;
        if (!p) return false;
        // Going back over a paragraph's start meets the mark of the one before, so a pattern can
        // span paragraphs in this direction too.
        offset = p->length;  // its mark
    }
}

}  // namespace

int SearchBackward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    auto* d = static_cast<SearchMatchData*>(data);
    if (!story || !start || !start->paragraph || !d) return 0;
    if (!d->pattern || !d->pattern[0]) {
        if (!d->charFormat && !d->paraState) return 0;
        return FormatStretchBackward(story, start, d, out);
    }
    Document* doc = story->doc;
    FormatCheck formats{doc, d};
    Progress progress;
    // The length is needed because every try begins with the last code.
    int length = 0;
    while (d->pattern[length]) ++length;
    Paragraph* p = start->paragraph;
    if (IsClosingParagraph(p)) {
        p = p->prev;
        if (!p) return 0;
        // Behind the last paragraph's text: its mark is not looked at.
        const TextPosition end{p, p->length, 0, 0};
        // This happens at most once: the paragraph before the closing one has a successor and so
        // is not a closing paragraph itself.
        return SearchBackward(story, &end, data, out);
    }
    int offset = start->offset;  // the start itself is not examined
    while (p) {
        progress.Tick(p);
        // Nothing is left before offset 0, and a hidden paragraph is left at once.
        if (offset <= 0 || IsHiddenParagraph(p)) {
            p = p->prev;
            if (!p) break;
            offset = p->length + 1;  // the mark of the paragraph before comes first
            continue;
        }
        // Coming from a paragraph of 5 units, offset 6 gives the mark at 5; the next round steps
        // back from 5 into the text.
        const int at = offset > p->length ? p->length : StepBack(p, offset);
        offset = at;
        const Item item = ItemAt(p, at, d->replacing != 0);
        if (!item.mark && item.code < 0) continue;
        if (!item.mark) {
            if (InlineObject* object = SearchableObject(doc, p, at))
                if (SearchInObjectBackward(object, SearchBackward, d, out)) return 1;
        }
        // Only a mark swallowed while replacing gets this far without a character; no hit may end
        // on it.
        if (item.code < 0) continue;
        TextPosition hitStart{};
        bool crossedMark = false;
        // This item is tried as the last one of the hit, so the match yields only the start; the
        // end is worked out from the item below.
        if (!MatchBackwardAt(d, &formats, length, p, item.mark ? p->length + 1 : at, &hitStart, &crossedMark)) continue;
        TextPosition hitEnd = item.mark ? (p->next && !IsClosingParagraph(p->next) ? TextPosition{p->next, 0, 0, 0}
                                                                                    : TextPosition{p, p->length, 0, 0})
                                        : TextPosition{p, uint16_t(at + item.units), 0, 0};
        // The walk continues one item further back, as offset already stands at this one.
        if (d->wholeWords && !IsWholeWordMatch(hitStart, hitEnd)) continue;
        if (crossedMark) d->hitReplaceable = 0;
        Report(out, story, hitStart, hitEnd);
        return 1;
    }
    return 0;
}
