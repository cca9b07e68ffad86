#include "layout/line_breaking.h"

#include "layout/field_text_dispatch.h"
#include "layout/field_text_position.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "layout/drop_cap_lines.h"
#include "layout/inline_sizing_objects.h"
#include "layout/layout_measure.h"
#include "layout/line_records.h"
#include "layout/hyphenation_engine.h"
#include "services/char_classes.h"

namespace {

constexpr int kEastAsianBlock = 2;  // the block kind of CJK text

// East Asian line breaking: a line may end between two characters when
// either is Chinese, Japanese or Korean, except before the signs that may
// not start a line (closing brackets and stops, small kana, the length
// mark) and after those that may not end one (opening brackets).
bool MayNotStartLine(wchar_t c) {
    static const wchar_t kSigns[] =
        L"\x3001\x3002\xFF0C\xFF0E\x30FB\xFF1A\xFF1B\xFF1F\xFF01\x30FC\xFF09\x300D\x300F\x3011\x3015"
        L"\x3009\x300B\xFF3D\xFF5D\x3019\x3017\x301F\x2019\x201D\x309D\x309E\x30FD\x30FE\x3005"
        L"\x3041\x3043\x3045\x3047\x3049\x3063\x3083\x3085\x3087\x308E"
        L"\x30A1\x30A3\x30A5\x30A7\x30A9\x30C3\x30E3\x30E5\x30E7\x30EE\x30F5\x30F6"
        L",.:;?!)]}%";
    for (const wchar_t* p = kSigns; *p; ++p)
        if (*p == c) return true;
    return false;
}

bool MayNotEndLine(wchar_t c) {
    static const wchar_t kSigns[] = L"\xFF08\x300C\x300E\x3010\x3014\x3008\x300A\xFF3B\xFF5B\x3018\x3016\x301D"
                                    L"\x2018\x201C([{";
    for (const wchar_t* p = kSigns; *p; ++p)
        if (*p == c) return true;
    return false;
}

bool EastAsianBreakBetween(wchar_t before, wchar_t after) {
    if (before <= 32 || after <= 32) return false;
    if (GetCharBlockKind(before) != kEastAsianBlock && GetCharBlockKind(after) != kEastAsianBlock) return false;
    return !MayNotStartLine(after) && !MayNotEndLine(before);
}

// A letter of a word that hyphenation may cut: East Asian characters are
// no such letters (a line may break beside any of them).
bool IsLetter(wchar_t ch) {
    return ch > 32 && ch != L'-' && (std::iswalnum(ch) || ch >= 0xC0) && GetCharBlockKind(ch) != kEastAsianBlock;
}

const ParaFormat* FormatOf(Document* doc, const LineRecord* r) { return GetParagraphFormat(doc, r->paragraph); }

const TabList* TabsOf(Document* doc, const LineRecord* r) {
    const ParaFormat* pf = FormatOf(doc, r);
    if (pf->tabList <= 0 || pf->tabList >= doc->tabLists.count) return nullptr;
    return &doc->tabLists.items[pf->tabList];
}

bool IsTabRecord(const LineRecord* r) { return (r->flags & 0x0404) == kRecTab; }

bool IsRuleRecord(Document* doc, const LineRecord* r) {
    const Paragraph* p = r->paragraph;
    if (r->first + kObjectEscUnits > p->length || p->text[r->first] != kEscObject) return false;
    const InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + r->first + 2));
    return o && o->type == kObjectHorizontalRule;
}
bool IsObjectRecord(const LineRecord* r) { return (r->flags & kRecObject) != 0; }

// One character of the stretch the break search reads.
struct BreakUnit {
    int record;
    int offset;
    wchar_t ch;
    int width;
};

// The break search's lists, kept from one line to the next: made and freed
// for every line, they cost a long document's layout hundreds of thousands
// of allocations. A search that starts inside another gets lists of its own.
struct BreakLists {
    std::vector<BreakUnit> units;
    std::vector<int> optionalAt, widths, optional;
    std::vector<wchar_t> word;
    bool inUse = false;
};

class ClaimedBreakLists {
public:
    ClaimedBreakLists() : lists_(Shared().inUse ? own_ : Shared()) {
        lists_.inUse = true;
        lists_.units.clear();
        lists_.optionalAt.clear();
        lists_.widths.clear();
        lists_.optional.clear();
        lists_.word.clear();
    }
    ~ClaimedBreakLists() { lists_.inUse = false; }
    ClaimedBreakLists(const ClaimedBreakLists&) = delete;
    ClaimedBreakLists& operator=(const ClaimedBreakLists&) = delete;
    BreakLists& operator*() { return lists_; }

private:
    static BreakLists& Shared() {
        static BreakLists lists;
        return lists;
    }
    BreakLists own_;
    BreakLists& lists_;
};

int LanguageOf(Document* doc, const LineRecord* r, wchar_t ch) {
    if (r->charFormat < 0 || r->charFormat >= doc->charFormats.count) return 0;
    return GetCharLanguage(&doc->charFormats.items[r->charFormat], ch);
}

bool HyphenationAllowed(const LayoutContext* c, int mode, bool opportunitySeen) {
    if (!opportunitySeen) return true;
    switch (mode) {
    case 4: return true;
    case 8: return c->hyphenationCounter >= 1;
    case 12: return c->hyphenationCounter >= 2;
    default: return false;
    }
}

}  // namespace

uint32_t LayoutOptions(const Document* doc) { return doc->compatibilityFlags; }

int IsNotClosingPunctuation(wchar_t ch) {
    for (const wchar_t* p = L";:,?!)}]"; *p; ++p)
        if (*p == ch) return 0;
    return 1;
}

void ClearLineFlagsFrom(LayoutContext* c, int first, uint32_t bits) {
    for (int i = first < c->firstKept ? c->firstKept : first; i < c->lineCount; ++i)
        PeekLayoutLine(c, i)->lineFlags &= ~bits;
}

const uint16_t* GetFieldFromResultText(const uint16_t* text, const uint16_t* begin, const uint16_t* end,
                                       int* fieldType) {
    const uint16_t* p = text;
    while (p < end && *p) ++p;
    while (p < end && !*p) ++p;
    // p is the trailer {255, n, 3}.
    if (p + 2 >= end || p[0] != 255 || p[2] != kEscField) return nullptr;
    const int n = p[1];
    const uint16_t* head = p - (n + 3);
    if (head < begin || head[0] != kEscField || head[1] != n) return nullptr;
    if (fieldType) *fieldType = head[2] & 0xFF;
    return head + 3;
}

void RefreshPageDependentField(LayoutContext* c, int i) {
    Document* doc = c->doc;
    LineRecord* r = PeekLayoutLine(c, i);
    Paragraph* p = r->paragraph;
    int type = -1;
    const uint16_t* payload = GetFieldFromResultText(p->text + r->first, p->text, p->text + p->length, &type);
    if (!payload) return;
    bool refresh = false;
    if (type == kPageNumberFieldType) refresh = i > c->highestRecord;
    else if (type == kCalculationFieldType) refresh = !(doc->stateFlags & 0x8000) && i > c->line.highestRecord;
    const int head = int(payload - p->text) - 3;
    if (type == kNoteReferenceFieldType) {
        // The note takes the running number where its reference is laid.
        NumberNoteMark(doc, p->text + head);
        refresh = true;
    }
    if (!refresh) return;
    const int oldLength = p->length;
    const int format = r->charFormat < 0 || r->charFormat >= doc->charFormats.count ? 0 : r->charFormat;
    int removal = 0;
    if (!GetFieldText(c->story, p, p->text + head, &doc->charFormats.items[format], kFieldModePage, &removal)) return;
    // A longer or shorter text moves everything after it in the paragraph.
    const int delta = p->length - oldLength;
    r = PeekLayoutLine(c, i);
    const uint16_t* t = p->text + r->first;
    int n = 0;
    while (r->first + n < p->length && t[n]) ++n;
    r->count = uint16_t(n);
    r->width = int16_t(MeasureTextWidth(doc, r->charFormat, t, n));
    while (LineRecord* next = PeekLayoutLine(c, i + 1)) {
        if (next->paragraph != p || !(next->flags & kRecField) || (next->flags & kRecFieldFirst)) break;
        RemoveLineRecord(c, i + 1);
    }
    if (delta)
        for (int k = i + 1; k < c->lineCount; ++k) {
            LineRecord* later = PeekLayoutLine(c, k);
            if (later->paragraph != p) break;
            later->first = uint16_t(later->first + delta);
        }
}

int HasNoTabStopBeyond(const TabList* tabs, int x) {
    return !tabs || tabs->count <= 0 || tabs->stops[tabs->count - 1].position < x;
}

int GetTrailingSpaceWidth(Document* doc, const LineRecord* r) {
    if (!r->count || IsObjectRecord(r)) return 0;
    const uint16_t* t = r->paragraph->text + r->first;
    int n = 0;
    while (n < r->count && t[r->count - 1 - n] == 32) ++n;
    if (!n) return 0;
    int a = 0, d = 0;
    if (!SelectMeasureFont(doc, r->charFormat, L' ', &a, &d)) return 0;
    return n * MeasureChar(doc, L' ');
}

int MeasureTabbedText(LayoutContext* c, int first, int kind, int room) {
    Document* doc = c->doc;
    const wchar_t separator = doc->decimalSeparator ? wchar_t(doc->decimalSeparator) : L'.';
    int sum = 0;
    for (int i = first;; ++i) {
        LineRecord* r = GetLayoutLine(c, i, 1);
        if (!r) break;
        if (kind == 3 && !IsObjectRecord(r) && r->count) {
            int a = 0, d = 0;
            SelectMeasureFont(doc, r->charFormat, wchar_t(r->paragraph->text[r->first]), &a, &d);
            bool found = false;
            for (int k = 0; k < r->count && !found; ++k) {
                const wchar_t ch = wchar_t(r->paragraph->text[r->first + k]);
                sum += MeasureChar(doc, ch);
                found = ch == separator;
            }
            if (found) break;
        } else {
            sum += r->width;
        }
        if (IsTabRecord(r) || (r->lineFlags & kLineEndMask)) break;
    }
    if (kind == 2) sum /= 2;
    return sum < room ? sum : room;
}

int MeasureLineAscentDescent(LayoutContext* c, int start, int end) {
    int ascent = 0, descent = 0;
    bool any = false;
    // The paragraph font, measured once: a drop cap's line is as high as
    // the paragraph's text, an object without descent stands on its descent.
    int paraAscent = 0, paraDescent = 0;
    bool paraMeasured = false;
    auto paragraphFont = [&](const LineRecord* r) {
        if (!paraMeasured) {
            const ParaFormat* pf = GetParagraphFormat(c->doc, r->paragraph);
            SelectMeasureFont(c->doc, pf->markFormat, L' ', &paraAscent, &paraDescent);
            paraMeasured = true;
        }
    };
    for (int i = start; i < end; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r || (r->lineFlags & kLineMergedAway)) continue;
        const bool counts = IsObjectRecord(r) || r->count > 0 || IsTabRecord(r) || end - start == 1;
        if (!counts) continue;
        int a = r->ascent, d = r->descent;
        if (r->lineFlags & kLineDropCap) {
            paragraphFont(r);
            a = paraAscent;
            d = paraDescent;
        } else if (IsObjectRecord(r) && d == 0 && !IsRuleRecord(c->doc, r)) {
            paragraphFont(r);
            d = paraDescent;
        }
        if (!any || a > ascent) ascent = a;
        if (!any || d > descent) descent = d;
        any = true;
    }
    c->line.lineAscent = ascent;
    c->line.lineDescent = descent;
    return ascent + descent;
}

int MeasureTextLineHeight(LayoutContext* c, int start, int end) {
    int ascent = 0, descent = 0;
    bool any = false;
    for (int i = start; i < end; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r || IsObjectRecord(r) || (r->lineFlags & (kLineDropCap | kLineMergedAway))) continue;
        const bool lineBreak = (r->flags & 0x0404) == kRecLineBreak;
        if (!(r->count > 0 || IsTabRecord(r) || (lineBreak && !any))) continue;
        if (r->ascent > ascent) ascent = r->ascent;
        if (r->descent > descent) descent = r->descent;
        any = true;
    }
    if (!any) {
        const LineRecord* r = PeekLayoutLine(c, start);
        if (r && SelectMeasureFont(c->doc, GetParagraphFormat(c->doc, r->paragraph)->markFormat, L' ', &ascent,
                                   &descent))
            return ascent + descent;
        return 0;
    }
    return ascent + descent;
}

int GetParagraphBorderSpacing(LayoutContext* c, int top, int first, int bound, int noJoin, int* hasBorder) {
    Document* doc = c->doc;
    if (hasBorder) *hasBorder = 0;
    if (doc->viewMode == 3) return 0;
    const LineRecord* own = PeekLayoutLine(c, top ? first : bound - 1);
    if (!own) return 0;
    const int index = GetParagraphFormat(doc, own->paragraph)->borderFormat;
    if (index <= 0 || index >= doc->borderFormats.count) return 0;
    const BorderFormat& b = doc->borderFormats.items[index];
    const LineRecord* other = top ? PeekLayoutLine(c, first - 1) : PeekLayoutLine(c, bound);
    const bool ends = !top && (!other || (own->lineFlags & 0xEE));
    // The line being placed stands in the current column (its record learns
    // its place only later); the line above it joins only from that column,
    // and the one below is taken to follow in it.
    const uint16_t here = uint16_t(c->currentColumn * 4096 + (c->pageNumber % 4096));
    const bool sameColumn = !top || (other && other->pageColumn == here);
    if (other && !ends && sameColumn && !(other->lineFlags & 0x44) &&
        !((top ? other : own)->lineFlags & 0x44)) {
        if (other->paragraph == own->paragraph) return 0;
        if (!noJoin && GetParagraphFormat(doc, other->paragraph)->borderFormat == index) {
            const bool between = b.between.type != 0;
            if (top) return between ? b.distances[1] : 0;
            return between ? GetBorderLineWidth(&b.between) + b.distances[3] : 0;
        }
    }
    const BorderLine& line = top ? b.borders.top : b.borders.bottom;
    const bool shaded = (LayoutOptions(doc) & 0x2000) && b.shading.pattern != 0 && b.shading.pattern != 0xFF;
    if (line.type == 0 && !shaded) return 0;
    if (hasBorder) *hasBorder = 1;
    return GetBorderLineWidth(&line) + b.distances[top ? 1 : 3];
}

int TryHyphenation(LayoutContext* c, const wchar_t* word, int length, const int* widths, int language,
                   const int* optional, int optionalCount, int room, int limit, int startsLine) {
    if (length <= 3) return 0;
    // The room a hyphen needs: the width of a blank in the last font.
    const int hyphenRoom = MeasureChar(c->doc, L' ');
    int next = optionalCount - 1;
    int candidate = limit;
    while (true) {
        int p;
        if (optionalCount > 0) {
            while (next >= 0 && optional[next] > limit) --next;
            if (next < 0) return 0;
            p = optional[next--];
        } else {
            wchar_t buffer[kMaxWordLetters + 1];
            for (int i = 0; i < length; ++i) buffer[i] = word[i];
            buffer[length] = 0;
            p = HyphenateWord(buffer, candidate, language);
        }
        if (p <= 0 || p > limit) return 0;
        int s = 0;
        for (int i = p; i < limit && i < length; ++i) s += widths[i];
        if (length - p >= 2 && room + s >= hyphenRoom) {
            if (p >= 2 || startsLine) return p;
            return 0;
        }
        if (p < 2 && !startsLine) return 0;
        candidate = p - 1;
    }
}

int FindLineBreak(LayoutContext* c, int overflowRecord, int overflowChar, int segmentFirst, int room, int noBreakSeen,
                  int* breakRecord, int* breakChar) {
    Document* doc = c->doc;
    ClaimedBreakLists claimed;
    BreakLists& lists = *claimed;
    std::vector<BreakUnit>& units = lists.units;
    // The stretch up to the overflow character, then the rest of its word.
    std::vector<int>& optionalAt = lists.optionalAt;  // unit indices after optional-hyphen markers
    for (int i = segmentFirst; i <= overflowRecord; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        if (!r || (r->lineFlags & kLineMergedAway)) continue;
        if (IsObjectRecord(r)) {
            units.push_back({i, 0, 0xFFFC, r->width});
            continue;
        }
        const int n = i == overflowRecord ? overflowChar : r->count;
        int a = 0, d = 0;
        if (n > 0) SelectMeasureFont(doc, r->charFormat, wchar_t(r->paragraph->text[r->first]), &a, &d);
        for (int k = 0; k < n; ++k) {
            const wchar_t ch = wchar_t(r->paragraph->text[r->first + k]);
            units.push_back({i, k, ch, MeasureChar(doc, ch)});
        }
        if (i != overflowRecord) {
            if (IsTabRecord(r)) units.push_back({i + 1, 0, 9, 0});
            if (r->lineFlags & kLineMarker) optionalAt.push_back(int(units.size()));
        }
    }
    const int overflow = int(units.size());
    // Candidate: the position after the last blank, tab or hard hyphen.
    int candidate = -1;
    bool opportunity = !noBreakSeen;
    // The character that did not fit, which a break may go before.
    wchar_t overflowCh = 0;
    if (const LineRecord* r = PeekLayoutLine(c, overflowRecord))
        if (overflowChar < r->count && !IsObjectRecord(r)) overflowCh = wchar_t(r->paragraph->text[r->first + overflowChar]);
    for (int k = 0; k < overflow; ++k) {
        const wchar_t ch = units[size_t(k)].ch;
        const wchar_t next = k + 1 < overflow ? units[size_t(k + 1)].ch : overflowCh;
        if (ch == 32 || ch == 9 || ch == L'-' || ch == 0xFFFC || EastAsianBreakBetween(ch, next)) {
            candidate = k + 1;
            opportunity = true;
        }
    }
    int wordStart = overflow;
    while (wordStart > 0 && IsLetter(units[size_t(wordStart - 1)].ch)) --wordStart;
    // The letters of the overflowing word (it may go on past the overflow).
    std::vector<wchar_t>& word = lists.word;
    std::vector<int>& widths = lists.widths;
    for (int k = wordStart; k < overflow; ++k) {
        word.push_back(units[size_t(k)].ch);
        widths.push_back(units[size_t(k)].width);
    }
    const int limit = int(word.size());
    auto at = [&](int k) {
        if (k >= overflow) {
            *breakRecord = overflowRecord;
            *breakChar = overflowChar;
        } else {
            *breakRecord = units[size_t(k)].record;
            *breakChar = units[size_t(k)].offset;
        }
    };
    // Optional hyphens inside the word, as letter counts.
    std::vector<int>& optional = lists.optional;
    for (int u : optionalAt)
        if (u > wordStart && u <= overflow && int(optional.size()) < kMaxOptionalHyphens)
            optional.push_back(u - wordStart);
    const int firstIndex = wordStart < overflow ? units[size_t(wordStart)].record : overflowRecord;
    const LineRecord* first = PeekLayoutLine(c, firstIndex);
    const int mode = first ? FormatOf(doc, first)->flags & 0x000C : 0;
    // The rest of the word is looked at only when it may be hyphenated: a
    // long word cut over thousands of narrow lines would measure its next
    // letters again on every one of them.
    if (first && (mode || !optional.empty()) && HyphenationAllowed(c, mode, opportunity)) {
        LineRecord* r = PeekLayoutLine(c, overflowRecord);
        int rec = overflowRecord, k = overflowChar;
        while (r && int(word.size()) < kMaxWordLetters + 1) {
            if (k >= r->count || IsObjectRecord(r)) {
                if ((r->lineFlags & kLineEndMask) || IsTabRecord(r) || IsObjectRecord(r)) break;
                r = GetLayoutLine(c, ++rec, 1);
                k = 0;
                continue;
            }
            const wchar_t ch = wchar_t(r->paragraph->text[r->first + k]);
            if (!IsLetter(ch)) break;
            int a = 0, d = 0;
            SelectMeasureFont(doc, r->charFormat, ch, &a, &d);
            word.push_back(ch);
            widths.push_back(MeasureChar(doc, ch));
            ++k;
        }
        if (int(word.size()) <= kMaxWordLetters && !word.empty()) {
            const bool startsLine = wordStart == 0;
            // Reading on formatted ahead, which may have moved the window.
            const int language = LanguageOf(doc, PeekLayoutLine(c, firstIndex), word[0]);
            const int kept = TryHyphenation(c, word.data(), int(word.size()), widths.data(), language,
                                            optional.data(), int(optional.size()), room, limit, startsLine);
            if (kept >= 1 && kept < int(word.size()) && kept <= limit) {
                at(wordStart + kept);
                return 1;
            }
        }
    }
    if (candidate > 0) {
        at(candidate);
        return 0;
    }
    // No break opportunity on the segment: cut the word.
    if (overflow > 0) at(overflow);
    else at(1 < overflow ? 1 : overflow);
    return 0;
}

void BreakAfterWideTab(LayoutContext* c, int first, const TabList* tabs, int x, int* breakRecord, int* breakChar) {
    Document* doc = c->doc;
    for (int i = first;; ++i) {
        LineRecord* r = GetLayoutLine(c, i, 1);
        *breakRecord = i;
        *breakChar = 0;
        if (!r) return;
        if (r->lineFlags & kLineMergedAway) continue;
        r->x = int16_t(x);
        if (IsObjectRecord(r)) return;
        if (r->count > 0) {
            int a = 0, d = 0;
            SelectMeasureFont(doc, r->charFormat, wchar_t(r->paragraph->text[r->first]), &a, &d);
            for (int k = 0; k < r->count; ++k) {
                const wchar_t ch = wchar_t(r->paragraph->text[r->first + k]);
                if (ch != 32) {
                    *breakChar = k;
                    return;
                }
                x += MeasureChar(doc, ch);
            }
        }
        if (r->lineFlags & kLineEndMask) {
            *breakRecord = i + 1;
            return;
        }
        if (IsTabRecord(r)) {
            int kind = 0, leader = 0;
            const int stop = FindNextTabStop(doc, tabs, x, c->line.tabOrigin, c->line.leftIndent, &kind, &leader);
            if (leader) r->flags |= kRecTabLeader;
            r->tabPosition = stop;
            r->lineFlags |= kLineTabValid;
            x = stop;
        }
    }
}

int FitLineSegment(LayoutContext* c, const LineSegment& seg, int first, int lastSegment, int force, int heightCheck) {
    Document* doc = c->doc;
    const uint32_t options = LayoutOptions(doc);
    int x = seg.left;
    bool tabPending = false;
    bool followsObject = false;
    bool opportunity = false;
    int fallback = -1;
    for (int i = first;; ++i) {
        LineRecord* r = GetLayoutLine(c, i, 1);
        if (!r) return i;
        if (r->lineFlags & kLineMergedAway) continue;
        if ((r->flags & kRecFieldFirst) && (r->lineFlags & kLineFieldKinds)) {
            RefreshPageDependentField(c, i);
            r = PeekLayoutLine(c, i);
        }
        if (IsObjectRecord(r)) {
            const Paragraph* p = r->paragraph;
            if (r->first + kObjectEscUnits <= p->length && p->text[r->first] == kEscObject) {
                if (InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + r->first + 2))) {
                    SetObjectLineGeometry(c, r, o, seg.right - seg.left);
                    r = PeekLayoutLine(c, i);
                }
            }
        }
        if (i > c->line.highestRecord) c->line.highestRecord = i;
        if (i > c->highestRecord) c->highestRecord = i;
        r->flags &= 0xE4E4;
        r->lineFlags &= ~uint32_t(kLineEnds | kLineTabValid);
        const int t = GetTrailingSpaceWidth(doc, r);
        // A drop cap takes its distances from the text beside it.
        const int w = r->width + ((r->lineFlags & kLineDropCap) ? DropCapSideRoom(GetRecordDropCap(doc, r)) : 0) - t;
        const bool afterTab = tabPending;
        if (tabPending) {
            tabPending = false;
            LineRecord* tab = PeekLayoutLine(c, i - 1);
            const TabList* tabs = TabsOf(doc, r);
            int kind = 0, leader = 0;
            int stop = FindNextTabStop(doc, tabs, x, c->line.tabOrigin, c->line.leftIndent, &kind, &leader);
            if (leader) tab->flags |= kRecTabLeader;
            // The paragraph's mark after its last tab stays on the tab's
            // line: a stop beyond the segment ends at its edge.
            if (r->count == 0 && (r->lineFlags & kLineParaEnd) && !IsObjectRecord(r) && stop > seg.right)
                stop = seg.right;
            // A paragraph that reaches into the margin by a negative right
            // indent keeps its stops up to its own edge.
            const int edge = std::max<int>(c->line.columnRight, seg.right);
            if ((options & kOptTabEndsLine) && stop > edge && (tab->count || i - 1 != first) &&
                HasNoTabStopBeyond(tabs, stop - c->line.tabOrigin)) {
                if (tab->count && SplitLineRecord(c, i - 1, tab->count, tab->width)) {
                    PeekLayoutLine(c, i - 1)->lineFlags |= kLineEnds;
                    return i;
                }
                tab->lineFlags |= kLineEnds;
                return i;
            }
            if (stop > seg.right) {
                if (kind == 1) {
                    stop = seg.right;
                } else if (options & kOptTabEndsLine) {
                    tab->tabPosition = lastSegment ? stop : seg.right;
                    tab->lineFlags |= kLineTabValid | (lastSegment ? kLineEnds : 0);
                    return i;
                } else {
                    // The blanks after the tab stay on the line; its text
                    // starts the next one.
                    tab->tabPosition = stop;
                    tab->lineFlags |= kLineTabValid;
                    int breakRecord = i, breakChar = 0;
                    BreakAfterWideTab(c, i, tabs, stop, &breakRecord, &breakChar);
                    if (breakChar > 0) {
                        LineRecord* b = PeekLayoutLine(c, breakRecord);
                        if (breakChar < b->count && SplitLineRecord(c, breakRecord, breakChar, -1)) ++breakRecord;
                        else if (breakChar >= b->count) ++breakRecord;
                    }
                    if (breakRecord <= i) breakRecord = i;
                    if (LineRecord* last = FindLiveLine(c, breakRecord - 1, 0)) last->lineFlags |= kLineEnds;
                    return breakRecord;
                }
            }
            if (kind != 0) {
                const int a = MeasureTabbedText(c, i, kind, stop - x);
                if (x + a < stop) x = stop - a;
            } else {
                x = stop;
            }
            r = PeekLayoutLine(c, i);
            tab = PeekLayoutLine(c, i - 1);
            tab->tabPosition = x;
            tab->lineFlags |= kLineTabValid;
        }
        r->x = int16_t(x);
        bool fits = true;
        if (heightCheck && !(r->lineFlags & kLineDropCap) && w > 0 &&
            (r->ascent > c->line.lineAscent || r->descent > c->line.lineDescent)) {
            fits = false;
            if (!force) return i;
        }
        if (fits && x + w <= seg.right) {
            if (t > 0 || afterTab || IsObjectRecord(r)) {
                if (!opportunity || fallback < 0) fallback = i + 1;
                opportunity = true;
            } else if (!opportunity) {
                for (int k = 0; k < r->count && !opportunity; ++k)
                    if (r->paragraph->text[r->first + k] == 32) opportunity = true;
            }
            x += w + t;
        } else if (!IsObjectRecord(r) && r->count > 0) {
            int a = 0, d = 0;
            SelectMeasureFont(doc, r->charFormat, wchar_t(r->paragraph->text[r->first]), &a, &d);
            int acc = x, pending = 0, k = 0;
            bool spaceSeen = false;
            for (; k < r->count; ++k) {
                const wchar_t ch = wchar_t(r->paragraph->text[r->first + k]);
                const int cw = MeasureChar(doc, ch);
                if (ch == 32) {
                    pending += cw;
                    spaceSeen = true;
                    continue;
                }
                if (acc + pending + cw > seg.right) break;
                acc += pending + cw;
                pending = 0;
            }
            if (k >= r->count) {  // only trailing blanks overflowed
                x += w + t;
                if (r->lineFlags & kLineEndMask) return i + 1;
                continue;
            }
            int breakRecord = fallback >= 0 ? fallback : first, breakChar = 0, hyphen = 0;
            const bool isFirstOfSegment = i == first;
            if ((afterTab || followsObject || spaceSeen) && k > 0) {
                hyphen = FindLineBreak(c, i, k, i, seg.right - acc, 0, &breakRecord, &breakChar);
            } else if (k > 0 || !isFirstOfSegment) {
                hyphen = FindLineBreak(c, i, k, first, seg.right - acc, opportunity ? 0 : 1, &breakRecord,
                                       &breakChar);
            } else if (force) {
                breakRecord = i;
                breakChar = r->count > 1 ? 1 : 0;
                if (r->count <= 1) return i + 1;
            } else {
                return i;
            }
            if (breakRecord == first && breakChar == 0) {
                if (!force) return first;
                LineRecord* f = PeekLayoutLine(c, first);
                if (IsObjectRecord(f) || f->count <= 1) return first + 1;
                breakChar = 1;
            }
            if (breakChar > 0) {
                LineRecord* b = PeekLayoutLine(c, breakRecord);
                if (breakChar < b->count) {
                    if (!SplitLineRecord(c, breakRecord, breakChar, -1)) return breakRecord + 1;
                }
                if (hyphen) PeekLayoutLine(c, breakRecord)->flags |= kRecHyphen;
                return breakRecord + 1;
            }
            if (hyphen && breakRecord > first) PeekLayoutLine(c, breakRecord - 1)->flags |= kRecHyphen;
            return breakRecord;
        } else if (IsObjectRecord(r)) {
            if (i != first) return i;
            x = seg.right;
        } else {
            // An empty record or a tab record wider than the room.
            x += w + t;
        }
        if (r->lineFlags & kLineEndMask) return i + 1;
        tabPending = IsTabRecord(r);
        followsObject = IsObjectRecord(r);
    }
}
