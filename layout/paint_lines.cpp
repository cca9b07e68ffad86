/*
 * Draws the text lines of one story area and answers where their characters stand on the x axis.
 * DrawStoryOnPage finishes the area, lets DrawStoryPass draw first and then calls DrawStoryLines,
 * which sends WalkAreaRuns over the area's runs with a visitor and a user pointer that carries the
 * state. The drawing visitor takes each run within the line window to DrawRun, which paints
 * background, text and marks in that order. In a window a second walk may then invert the selected
 * spans over the finished pixels. RunSpansX, RunOffsetX and RunUnitsAtX share ReorderedUnits and
 * DrawnAdvances, so selection, caret and hit testing agree on text shown in another order than it
 * is stored.
 */
#include "layout/paint_lines.h"
#include "layout/east_asian_spacing.h"
#include "layout/ruby_text.h"

#include "layout/fast_update.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/inline_object.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "layout/area_finishing.h"
#include "layout/fast_update.h"
#include "layout/layout_measure.h"
#include "layout/paint_comments.h"
#include "layout/paint_flags.h"
#include "layout/paint_labels.h"
#include "layout/paint_objects.h"
#include "layout/paint_paragraph_borders.h"
#include "layout/paint_revisions.h"
#include "layout/paint_tabs.h"
#include "docmodel/styles.h"
#include "services/language_file.h"
#include "docmodel/editing_view.h"

namespace {

// The least room, in logical units, kept on each side of a break label; where less is left, the
// label is cut off at the line's end instead of being squeezed.
constexpr int kMarkLabelRoom = 708;

// An index out of range falls back to format 0, so the result is null only when the document has
// no character formats; callers still have to test for that.
const CharFormat* FormatOf(const Document* doc, int index) {
    if (index < 0 || index >= doc->charFormats.count) index = 0;
    return doc->charFormats.count ? &doc->charFormats.items[index] : nullptr;
}

bool IsPrinting(uint32_t flags) { return (flags & kPaintPrinter) != 0; }

int32_t PixelInLogical(DeviceContext* dc) { return DeviceToLogicalWidth(dc, 1); }

// The position of a text position as (paragraph order, offset).
bool PositionBefore(const TextPosition& a, const TextPosition& b) {
    if (a.paragraph == b.paragraph) return a.offset < b.offset;
    // A position without a paragraph sorts behind one that has a paragraph.
    if (!a.paragraph || !b.paragraph) return a.paragraph != nullptr;
    return a.paragraph->order < b.paragraph->order;
}

// The last run that starts at or before offset, so an offset on the border of two runs belongs to
// the later one. With runs at 0, 5 and 9, offset 5 gives run 1 and offset 20 gives run 2. A
// paragraph without runs also gives 0.
int RunOfOffset(const Paragraph* p, int offset) {
    int found = 0;
    for (int i = 0; i < p->runCount; ++i)
        if (p->runs[i].offset <= offset) found = i;
    return found;
}

// What InvertSelectedRun needs on its walk. Both positions must have a paragraph, as the visitor
// reads their order unchecked, and start must not lie behind end; DrawStoryLines sees to both
// before it walks.
struct SelectionWalk {
    View* view;
    DeviceContext* dc;
    Document* doc;
    TextPosition start, end;
};

// Inverts the part of one run that lies in the selection. It returns true even for runs outside,
// so that the walk goes on to the next one. The defaults 0 and -1 mean the whole run with its
// mark. With runs at offsets 0 and 5 and a selection from 3 to 7, run 0 is taken from 3 to its end
// and run 1 from 0 to 2.
bool InvertSelectedRun(Paragraph* p, int i, void* user) {
    auto* w = static_cast<SelectionWalk*>(user);
    const uint16_t startOrder = w->start.paragraph->order, endOrder = w->end.paragraph->order;
    if (p->order < startOrder || p->order > endOrder) return true;
    const TextRun& run = p->runs[i];
    int from = 0, to = -1;
    if (p == w->start.paragraph) {
        const int si = RunOfOffset(p, w->start.offset);
        if (i < si) return true;
        if (i == si) from = w->start.offset - run.offset;
    }
    if (p == w->end.paragraph) {
        const int ei = RunOfOffset(p, w->end.offset);
        if (i > ei) return true;
        if (i == ei) to = w->end.offset - run.offset;
    }
    // Inverting the same pixels twice would undo the selection, so the spans of a run must not
    // overlap; RunSpansX joins those that would.
    for (const auto& [left, right] : RunSpansX(w->doc, p, run, from, to)) {
        RECT r = {left, run.lineTop, right, run.lineTop + run.lineHeight};
        // A drop cap is taller than its line band: the rectangle is stretched down to the foot of
        // the letter.
        if (i == 0 && ParagraphHasDropCap(w->doc, p) && run.length == 1 && r.bottom < run.y + run.textHeight)
            r.bottom = run.y + run.textHeight;
        // A selection that ends right at the start of a run gives an empty span, which is passed
        // over.
        if (r.right > r.left) InvertLogicalRect(w->dc, &r);
    }
    return true;
}

// The state DrawOneRun carries from run to run. lineNumber starts at -1 and is updated in place
// through NextLineNumber; what it holds after the walk becomes the page's line number state.
struct DrawWalk {
    View* view;
    DeviceContext* dc;
    Story* story;
    int area;
    uint32_t flags;
    bool lineNumbers;
    int lineNumber;
    int numberFormat;
    LineWindow lines;
};

bool DrawOneRun(Paragraph* p, int i, void* user) {
    auto* w = static_cast<DrawWalk*>(user);
    // The window is half open: a line whose top equals lines.bottom belongs to the next window, so
    // two adjoining windows never draw a line twice.
    if (p->runs[i].lineTop < w->lines.top || p->runs[i].lineTop >= w->lines.bottom) return true;
    if (w->lineNumbers && (p->runs[i].flags & kRunFlagLineStart) &&
        NextLineNumber(w->view->document, w->story, w->area, p, i, &w->lineNumber))
        DrawLineNumber(w->view, w->dc, p, i, w->lineNumber, w->numberFormat);
    DrawRun(w->view, w->dc, 0, w->story, p, i, w->flags);
    return true;
}

// The label after a paragraph mark for the break that starts the next
// paragraph.
uint32_t BreakLabelId(const Paragraph* next) {
    // The flags are tested in a fixed order and the first match wins, so a paragraph with several
    // of them set gets one label. 0 means no label.
    if (!next) return 0;
    if (next->flags & 0x20) return 17109;
    if (next->flags & 0x10) return 17110;
    if (next->flags & 0x04) return 17111;
    if (next->flags & 0x40) return 17112;
    return 0;
}

void DrawFormattingMark(View* view, DeviceContext* dc, Paragraph* p, const TextRun& run) {
    Document* doc = view->document;
    wchar_t mark = 0;
    // kRunFlagParaMark is also the mask for the line break and tab values, so the masked bits are
    // compared as a whole; testing for any bit would take one kind of mark for another.
    if ((run.flags & kRunFlagParaMark) == kRunFlagParaMark) mark = 182;
    else if ((run.flags & kRunFlagParaMark) == kRunFlagLineBreak) mark = 172;
    if (!mark) return;
    const int32_t markWidth = RunMarkWidth(doc, run);
    // The mark fills the last markWidth units of the run's width, behind its text.
    const int32_t markX = run.x + run.width - markWidth;
    const int32_t baseline = SnapYToPixel(dc, run.y + (run.baseline & 0x7FFF) - GetBaselineOffset(doc, run.charFormat));
    DrawTextRun(dc, SnapXToPixel(dc, markX), baseline, 0, nullptr, &mark, 1, nullptr, 0);
    const uint32_t labelId = mark == 182 ? BreakLabelId(p->next) : 0;
    wchar_t label[100] = {};
    if (!labelId || !GetLanguageString(labelId, label, 100) || !label[0]) return;
    const int labelLength = int(wcslen(label));
    FontObject* previous = SetDCFont(dc, GetStockFont(0));
    SIZE size = {};
    MeasureTextRun(dc, label, labelLength, &size);
    const int32_t markEnd = run.x + run.width;
    const int32_t lineEnd = run.rightBound > markEnd ? run.rightBound : markEnd;
    // The room between mark and line end, less the label, is shared equally by both sides. With
    // 10000 units of room and a label of 4000, pad is 3000. With 5000 it would be 500, so it is
    // raised to 708; the row then needs 5416 units and is clipped to the line.
    int32_t pad = (lineEnd - markEnd - size.cx) / 2;
    bool clipped = false;
    const int saved = SaveDCState(dc);
    if (pad < kMarkLabelRoom) {
        pad = kMarkLabelRoom;
        if (saved) {
            IntersectClipLogicalRect(dc, markEnd, run.lineTop, lineEnd, run.lineTop + run.lineHeight);
            clipped = true;
        }
    }
    (void)clipped;
    SetDCTextColour(dc, GetColourRGB(20));
    wchar_t hyphen = 173;
    SIZE hs = {};
    MeasureTextRun(dc, &hyphen, 1, &hs);
    // As many whole hyphens as fit in pad, or none when the hyphen has no width, which also avoids
    // a division by zero. With pad 3000 and a hyphen of 170 that is 17 hyphens; the label still
    // starts at pad, 110 units behind the last of them.
    const int count = hs.cx > 0 ? int(pad / hs.cx) : 0;
    std::vector<wchar_t> row;
    row.assign(size_t(count), wchar_t(173));
    int32_t x = markEnd;
    if (count > 0) DrawTextRun(dc, x, baseline, 0, nullptr, row.data(), count, nullptr, 0);
    x += pad;
    DrawTextRun(dc, x, baseline, 0, nullptr, label, labelLength, nullptr, 0);
    x += size.cx;
    if (count > 0) DrawTextRun(dc, x, baseline, 0, nullptr, row.data(), count, nullptr, 0);
    if (saved) RestoreDCState(dc, -1);
    // The stock font was selected before the state was saved, so restoring the state does not
    // bring back the earlier font; it has to be selected again here.
    SetDCFont(dc, previous);
}

}  // namespace

// Calls visit for the runs of one area in text order until it returns false or the area's last run
// has been visited. An area number out of range visits nothing. The paragraph that closes the
// list, the one without a next, is not visited.
void WalkAreaRuns(Story* story, int area, AreaRunVisitor visit, void* user) {
    if (!story || area < 0 || area >= story->areaCount) return;
    const StoryArea& a = story->areas[area];
    Paragraph* p = a.firstParagraph;
    int i = a.firstRun;
    while (p && p->next) {
        if (p->flags2 & kParaHidden) {
            // The area's end has to be checked for a hidden paragraph too, or the walk would run
            // on into the paragraphs behind the area. firstRun counts only for the first
            // paragraph, so the run index starts again at 0.
            if (p == a.lastParagraph) return;
            p = p->next;
            i = 0;
            continue;
        }
        for (; i < p->runCount; ++i) {
            // A paragraph may stretch over several areas: its runs of earlier areas are passed
            // over, and the first run of a later one ends the walk.
            if (RunArea(p->runs[i]) != area) {
                if (RunArea(p->runs[i]) > area) return;
                continue;
            }
            if (!visit(p, i, user)) return;
            if (p == a.lastParagraph && i >= a.lastRun) return;
        }
        if (p == a.lastParagraph) return;
        p = p->next;
        i = 0;
    }
}

namespace {

bool HoldsRightToLeftText(const uint16_t* text, int n) {
    for (int i = 0; i < n; ++i)
        if (IsRightToLeftChar(text[i])) return true;
    return false;
}

// The units of the run's text before its first control unit; 0 for a run
// whose drawing keeps the stored order.
int ReorderedUnits(Document* doc, const Paragraph* para, const TextRun& run, bool* rtl) {
    // A run of five letters followed by a tab character counts five units here. rtl is set even
    // when the result is 0.
    const uint16_t* text = para->text ? para->text + run.offset : nullptr;
    int n = 0;
    while (text && n < run.length && run.offset + n < para->length && text[n] >= 32) ++n;
    // A copy of a run reads as its paragraph does.
    const uintptr_t at = reinterpret_cast<uintptr_t>(&run), first = reinterpret_cast<uintptr_t>(para->runs);
    // The run's index is found from its address, compared as integers because the run may lie
    // outside the paragraph's array, where comparing pointers has no defined order.
    const bool stored = at >= first && at < first + para->runCount * sizeof(TextRun);
    *rtl = RunReadsFromTheRight(doc, para, stored ? int((at - first) / sizeof(TextRun)) : -1);
    if (n == 0 || (run.flags & (kRunFlagObject | kRunFlagField))) return 0;
    return *rtl || HoldsRightToLeftText(text, n) ? n : 0;
}

}  // namespace

bool RunShownReordered(Document* doc, const Paragraph* para, const TextRun& run) {
    bool rtl = false;
    return ReorderedUnits(doc, para, run, &rtl) > 0;
}

// The place between characters, 0 to run.length, drawn nearest to x. Each one is tried, because in
// reordered text x does not grow steadily with the offset and a search could not stop early. Of
// two places equally near, the one with the lower offset wins.
int RunUnitsAtX(Document* doc, const Paragraph* para, const TextRun& run, int32_t x) {
    int best = 0;
    int32_t bestDistance = INT32_MAX;
    for (int k = 0; k <= run.length; ++k) {
        const int32_t d = std::abs(RunOffsetX(doc, para, run, k) - x);
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

InlineObject* PositionAtDrawnX(Document* doc, Story* story, TextPosition* pos, int x) {
    // The stored-order lookup goes first; its answer stands if it finds an object or if the
    // nearest run is drawn as it is stored.
    InlineObject* object = PositionFromX(story, pos, x);
    Paragraph* p = pos->paragraph;
    if (object || !p || pos->runIndex >= p->runCount) return object;
    int first = pos->runIndex;
    while (first > 0 && !(p->runs[first].flags & kRunLineStart)) --first;
    // The run under x, or beside the line the run nearest to it.
    int nearest = -1;
    int32_t distance = INT32_MAX;
    // The first run carries the line start flag itself, so it is let through; the next run with
    // the flag begins another line and ends the search.
    for (int k = first; k < p->runCount && (k == first || !(p->runs[k].flags & kRunLineStart)); ++k) {
        const TextRun& run = p->runs[k];
        // The right edge belongs to the next run, hence the 1 added there. For a run at 100 with
        // width 50, x 90 is 10 away, 149 is inside with 0, and 150 is 1 away, so an adjoining run
        // wins.
        const int32_t d = x < run.x ? run.x - x : x >= run.x + run.width ? x - (run.x + run.width) + 1 : 0;
        if (d < distance) {
            distance = d;
            nearest = k;
        }
    }
    if (nearest >= 0 && RunShownReordered(doc, p, p->runs[nearest])) {
        const TextRun& run = p->runs[nearest];
        const int into = RunUnitsAtX(doc, p, run, x);
        *pos = {p, uint16_t(run.offset + into), uint16_t(nearest), uint16_t(into)};
    }
    return object;
}

bool ReadsFromTheRightAt(Document* doc, const Paragraph* para, int offset) {
    // The character behind the position is asked before the one in front of it, and the first with
    // a clear direction decides. Where neither has one, as in an empty paragraph, the paragraph's
    // own direction counts.
    for (const int at : {offset, offset - 1})
        if (para->text && at >= 0 && at < para->length) {
            if (IsRightToLeftChar(para->text[at])) return true;
            if (IsLeftToRightChar(para->text[at])) return false;
        }
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    return pf && (pf->flags & kParaRightToLeft);
}

namespace {

// The run's first n characters with their widths as drawn: a justified run
// spreads what it gained over its blanks. False without its font.
bool DrawnAdvances(Document* doc, const Paragraph* para, const TextRun& run, int n, std::vector<wchar_t>* chars,
                   std::vector<int32_t>* advances) {
    // Spacing that follows the run is not part of its letters; it is taken off with the mark, so
    // that it is not spread over the blanks as gain.
    const int32_t spacing =
        (run.flags & kRunFlagJustified) ? SpacingAfterRun(doc, para, run.offset, run.length, run.charFormat) : 0;
    const int32_t end = run.x + run.width - RunMarkWidth(doc, run) - spacing;
    const uint16_t* text = para->text + run.offset;
    chars->assign(text, text + n);
    advances->assign(size_t(n), 0);
    int ascent = 0, descent = 0;
    // The first character helps choose the font, so n must be at least 1; the callers check that
    // before they call.
    if (!SelectMeasureFont(doc, run.charFormat, (*chars)[0], &ascent, &descent)) return false;
    int32_t natural = 0, blanks = 0;
    for (int i = 0; i < n; ++i) {
        (*advances)[size_t(i)] = MeasureChar(doc, (*chars)[size_t(i)]);
        natural += (*advances)[size_t(i)];
        blanks += (*chars)[size_t(i)] == 32 ? 1 : 0;
    }
    // Each blank takes its share of what is still left, so rounding loses nothing: a gain of 10
    // over three blanks is handed out as 3, 3 and 4. Without blanks the gain is 0 and the division
    // is never reached.
    int32_t gain = (run.flags & kRunFlagJustified) && blanks > 0 ? end - run.x - natural : 0;
    for (int i = 0; i < n && gain > 0; ++i)
        if ((*chars)[size_t(i)] == 32) {
            const int32_t share = gain / blanks--;
            (*advances)[size_t(i)] += share;
            gain -= share;
        }
    return true;
}

}  // namespace

// The x ranges that units from to to of the run cover, sorted and not overlapping. A negative to
// means the run's end with its mark.
std::vector<std::pair<int32_t, int32_t>> RunSpansX(Document* doc, const Paragraph* para, const TextRun& run, int from,
                                                    int to) {
    bool rtl = false;
    const int n = ReorderedUnits(doc, para, run, &rtl);
    std::vector<wchar_t> chars;
    std::vector<int32_t> advances;
    // A whole run, a run in stored order or one whose font is not to be had needs no boxes for
    // single letters: one span between two edges is enough.
    if ((from <= 0 && to < 0) || n == 0 || !DrawnAdvances(doc, para, run, n, &chars, &advances)) {
        const int32_t left = from <= 0 ? run.x : RunOffsetX(doc, para, run, from);
        const int32_t right = to < 0 ? run.x + run.width : RunOffsetX(doc, para, run, to);
        return {{left, right}};
    }
    // Letters read in both directions: the selected ones may stand apart
    // as drawn; each keeps its own box, and boxes that touch join.
    std::vector<int32_t> left(size_t(n), 0);
    DrawnLeftEdges(chars.data(), advances.data(), n, rtl, left.data());
    const int last = to < 0 ? n : std::min(to, n);
    std::vector<std::pair<int32_t, int32_t>> boxes;
    // With four letters 100 wide and left edges at 0, 100, 300 and 200, units 1 to 3 give the
    // boxes 100 to 200 and 300 to 400. They do not touch and stay two spans, though the selected
    // text is continuous.
    for (int i = std::max(from, 0); i < last; ++i)
        boxes.push_back({run.x + left[size_t(i)], run.x + left[size_t(i)] + advances[size_t(i)]});
    // To the run's end: what stands right of its letters (its mark) too.
    const int32_t letters = run.x + std::accumulate(advances.begin(), advances.end(), 0);
    if (to < 0 && letters < run.x + run.width) boxes.push_back({letters, run.x + run.width});
    std::sort(boxes.begin(), boxes.end());
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (const auto& b : boxes) {
        // Only the last span is compared, which is enough because the boxes are sorted by their
        // left edge.
        if (!spans.empty() && b.first <= spans.back().second) spans.back().second = std::max(spans.back().second, b.second);
        else spans.push_back(b);
    }
    return spans;
}

// The x of the place in front of the given unit. In text drawn as stored, a count of 0 or less
// gives the run's left edge, and one at or beyond its length gives the end of the text, without
// the mark.
int32_t RunOffsetX(Document* doc, const Paragraph* para, const TextRun& run, int units) {
    const int32_t end = run.x + run.width - RunMarkWidth(doc, run);
    const uint16_t* text = para->text ? para->text + run.offset : nullptr;
    bool rtl = false;
    const int n = ReorderedUnits(doc, para, run, &rtl);
    // Text the drawing shows in another order than it is stored: the place
    // is where the drawing puts it.
    std::vector<wchar_t> chars;
    std::vector<int32_t> advances;
    if (n > 0 && DrawnAdvances(doc, para, run, n, &chars, &advances))
        return run.x + CaretPlaceInRun(chars.data(), advances.data(), n, rtl, std::min(units, n));
    if (units <= 0) return run.x;
    if (units >= run.length) return end;
    return run.x + MeasureTextWidth(doc, run.charFormat, text, units);
}

int ParagraphHasDropCap(Document* doc, Paragraph* para) {
    if (doc->viewMode == 3 || !para || !para->runCount) return 0;
    // Layout marks a drop-cap first line by a first run whose text height
    // exceeds its line band.
    const TextRun& r = para->runs[0];
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    const int alignment = pf ? (pf->flags & 3) : 0;
    // Only alignments 0 and 3 can have one. A single character at y 100 with text height 900 ends
    // at 1000; in a line band from 100 to 500 it reaches below the band and counts as a drop cap.
    return (alignment == 0 || alignment == 3) && r.length == 1 && r.y + r.textHeight > r.lineTop + r.lineHeight;
}

int IsOldGermanHyphenLanguage(int language) { return language == 29703 || language == 30727; }

void DrawStoryOnPage(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags, LineWindow lines) {
    Document* doc = view->document;
    const bool body = (story->kindFlags & kStoryKindMask) == kStoryBody && story == &doc->body;
    const bool clip =
        body && (doc->viewMode == 0 || doc->viewMode == 1) && !(doc->paintLayoutOptions & kLayoutOptBorderPassInHeaderLayer);
    // An area is drawn with its lines aligned (right, centred, justified)
    // and its end marks measured; done once per area.
    FinishArea(story, area);
    const int saved = clip ? ClipPageTextArea(doc, dc, area, flags) : 0;
    // This pass has to come before the lines, which are drawn over it. The page text clip holds
    // for this pass alone; DrawStoryLines sets its own.
    DrawStoryPass(view, dc, story, area, flags, 3);
    if (saved) RestoreDCState(dc, -1);
    DrawStoryLines(view, dc, story, area, flags, lines);
    // Typed lines still pending in a frame or a cell; the body's are drawn
    // by the page painter.
    if (story != &doc->body && area < story->areaCount && IsFastUpdatePending(doc) &&
        GetFastUpdateState(doc)->span.story == story) {
        const StoryArea& a = story->areas[area];
        const int kept = SaveDCState(dc);
        if (kept) IntersectClipLogicalRect(dc, 0, 0, a.width, a.height);
        PaintFastUpdateStoryLines(view, dc, story, area, flags);
        if (kept) RestoreDCState(dc, -1);
    }
}

void DrawStoryLines(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags, LineWindow lines) {
    if (!story || area < 0 || area >= story->areaCount) return;
    FinishArea(story, area);
    const StoryArea& a = story->areas[area];
    const int saved = SaveDCState(dc);
    if (saved) IntersectClipLogicalRect(dc, 0, 0, a.width, a.height);
    Document* doc = view->document;
    const bool body = story == &doc->body;
    // The line numbers of the pages before have to be known first, since this page's count goes on
    // from them.
    if (body && doc->viewMode == 0) UpdatePageLineNumberState(doc, area - 1);
    DrawWalk walk{view, dc, story, area, flags, body && doc->viewMode == 0, -1, GetDefaultCharStyle(doc), lines};
    WalkAreaRuns(story, area, DrawOneRun, &walk);
    if (flags & kPaintWindow) DrawDropDownButton(view, story, area, dc);
    if (body && doc->pages && area < doc->pageCount) {
        // Painting keeps the page's last line number for the pages after it.
        const int previous = area > 0 && area - 1 < doc->pageCount ? doc->pages[area - 1].lineNumberState : -1;
        // A page without a numbered line hands on the state of the page before: if that one ended
        // at 120, this one also keeps 120, and the count does not break off.
        doc->pages[area].lineNumberState = walk.lineNumber >= 0 ? walk.lineNumber : previous;
        doc->pages[area].flags |= kPageLineNumberKnown;
    }
    // Inversion works on pixels already drawn, so it comes after all runs; anything drawn later
    // would stand uninverted in the selection.
    if ((flags & kPaintWindow) && view->story == story && view->cursorKind == kCursorSelection && view->active &&
        view->cursor.pos.paragraph && view->anchor.pos.paragraph) {
        SelectionWalk s{view, dc, view->document, view->cursor.pos, view->anchor.pos};
        // The cursor may stand in front of the anchor, when the selection was made backwards.
        if (PositionBefore(s.end, s.start)) std::swap(s.start, s.end);
        WalkAreaRuns(story, area, InvertSelectedRun, &s);
    }
    if (saved) RestoreDCState(dc, -1);
    ReleaseMeasureContext(dc);
}

// The brush behind a run's text, or null for none. On screen the shading of objects and fields
// goes before the character's own background; printing leaves that shading out.
BrushObject* GetRunBackgroundBrush(View* view, Paragraph* para, const TextRun& run, uint32_t flags) {
    Document* doc = view->document;
    if (!IsPrinting(flags)) {
        if (run.flags & kRunFlagObject) {
            // The handle is read only when the whole object escape lies within the paragraph's
            // text and really starts there.
            InlineObject* object = para->text && run.offset + kObjectEscUnits <= para->length &&
                                           para->text[run.offset] == kEscObject
                                       ? ObjectFromHandle(doc, HandleAt(para->text + run.offset + 2))
                                       : nullptr;
            if (object && (object->type == 1 || object->type == 10 || object->type == 11) && (doc->optionsA & 0x01))
                return GetStockBrush(2);
        } else if (((run.flags & kRunFlagField) || (para->flags & 0x2180)) && (doc->optionsB & 0x08)) {
            return GetStockBrush(2);
        }
    }
    const CharFormat* cf = FormatOf(doc, run.charFormat);
    if (!cf || cf->backgroundColour <= 0) return nullptr;
    // The background is stored one higher than its colour index, so that 0 can mean none: a stored
    // 1 is colour 0.
    return PaintColourBrush(uint16_t(cf->backgroundColour - 1));
}

int DrawRun(View* view, DeviceContext* dc, int reserved, Story* story, Paragraph* para, int runIndex, uint32_t flags) {
    Document* doc = view->document;
    if (runIndex < 0 || runIndex >= para->runCount) return 1;
    const TextRun run = para->runs[runIndex];
    // A hidden run draws nothing at all, not even its numbering label.
    if (run.baseline & kRunHiddenBit) return 1;
    if (run.flags & kRunFlagLabel) DrawNumberingLabel(doc, story, dc, para, runIndex);
    if (doc->viewMode == 3 && runIndex == 0 && !(para->flags & kParaObject) && story == &doc->body &&
        !IsPrinting(flags))
        DrawOutlineSymbol(dc, doc, para, runIndex);
    const CharFormat* cf = FormatOf(doc, run.charFormat);
    // The document's link and text colours are also stored one higher, with 0 for not set. A link
    // colour goes before the automatic text colour, and a link without one can still take the
    // automatic colour. A revision colour may replace either afterwards.
    int colour = cf ? cf->textColour : 0;
    if (cf && cf->hyperlink && !((para->flags & 0x80) && IsPrinting(flags)) && doc->linkColour > 0)
        colour = doc->linkColour - 1;
    else if (cf && (cf->attrFlags & kCharAutomaticColour) && doc->textColour > 0)
        colour = doc->textColour - 1;
    COLORREF rgb = GetColourRGB(uint16_t(colour < 0 ? 0 : colour));
    bool changeBar = false;
    if (RevisionMarksShown(doc, flags)) {
        GetRunRevisionColour(doc, cf, &rgb);
        changeBar = doc->tracking.changeBarPosition != 0 && RunNeedsChangeBar(doc, para, run, cf);
    }
    SetDCTextColour(dc, rgb);
    const bool object = (run.flags & kRunFlagObject) != 0;
    const wchar_t first = !object && run.length > 0 ? wchar_t(para->text[run.offset]) : L' ';
    RealiseFontForFormat(doc, run.charFormat, first, dc);
    if (BrushObject* back = GetRunBackgroundBrush(view, para, run, flags)) {
        // The fill comes before the text, which it would otherwise cover, and stops short of the
        // room for the mark.
        RECT r = {run.x, run.y, run.x + run.width - RunMarkWidth(doc, run), run.y + run.textHeight};
        if (r.right > r.left) FillLogicalRect(dc, &r, back);
    }
    if (!(doc->optionsB & kOptionCommentMarksHidden)) DrawTextCommentMarks(view, dc, reserved, story, para, runIndex, flags);
    if (object)
        DrawObjectRun(view, dc, story, para, runIndex, flags);
    else
        DrawRunText(view, story, dc, para, runIndex, flags);
    if (!IsPrinting(flags)) {
        const uint32_t options = GetPaintViewOptions();
        if (options & kViewOptMarks) DrawFormattingMark(view, dc, para, run);
        if ((run.flags & kRunFlagParaMark) == kRunFlagTab && (options & kViewOptTabMarks))
            DrawTabMark(dc, para, runIndex, rgb);
    }
    if (changeBar) DrawChangeBar(doc, dc, story, para, run);
    if (run.flags & kRunFlagLeader) {
        // The drawing in between may have left another font or colour selected, so both are set
        // again for the leader's dots.
        RealiseFontForFormat(doc, run.charFormat, L'.', dc);
        SetDCTextColour(dc, rgb);
        DrawTabLeader(doc, dc, para, runIndex);
    }
    return 1;
}

void DrawRunText(View* view, Story* story, DeviceContext* dc, Paragraph* para, int runIndex, uint32_t flags) {
    (void)story;
    Document* doc = view->document;
    const TextRun& run = para->runs[runIndex];
    if (!para->text || run.offset + run.length > para->length) return;
    // An underlined tab is underlined over its whole room, as the fill-in
    // line of a form (words-only underlines leave it out).
    const CharFormat* cf = FormatOf(doc, run.charFormat);
    const bool underlinedTab = (run.flags & kRunFlagParaMark) == kRunFlagTab && cf && (cf->attrFlags & 0x10) &&
                               run.width > 0;
    if (run.length == 0 && !underlinedTab) return;
    const bool printing = IsPrinting(flags);
    int32_t x = run.x + (printing ? 0 : PixelInLogical(dc) / 2);
    x = SnapXToPixel(dc, x);
    // The top bit of the baseline field is no part of the distance and is masked off.
    const int32_t baseline =
        SnapYToPixel(dc, run.y + (run.baseline & 0x7FFF) - GetBaselineOffset(doc, run.charFormat));
    RECT clip = {x, run.lineTop, SnapXToPixel(dc, run.x + run.width - RunMarkWidth(doc, run)),
                 run.lineTop + run.lineHeight};
    // A copy, as the hyphen and the changed letter below are for display only and must not reach
    // the stored paragraph.
    std::vector<wchar_t> text(para->text + run.offset, para->text + run.offset + run.length);
    // A break at a hyphenation point shows a hyphen; in the old German
    // spelling "ck" broken there shows "k-" and "k".
    if ((run.flags & kRunFlagHyphen) && !text.empty()) {
        const int end = run.offset + run.length;
        const uint16_t* t = para->text;
        uint16_t next = end < para->length ? t[end] : 0;
        // A unit of value 4 right behind the break is passed over; the letter after it decides.
        if (next == 4 && end + 1 < para->length) next = t[end + 1];
        if (cf && IsOldGermanHyphenLanguage(GetCharLanguage(cf, wchar_t(text.back()))) && (next == 107 || next == 75)) {
            // "Zucker" broken before its k has "Zuc" in this run; the c becomes k and, with the
            // hyphen added below, the line shows "Zuk-".
            if (text.back() == 99) text.back() = 107;
            else if (text.back() == 67) text.back() = 75;
        }
        text.push_back(L'-');
    }
    uint16_t drawFlags = 0x8000;
    int length = int(text.size());
    int trailing = 0;
    const bool lastOfLine = runIndex + 1 >= para->runCount || (para->runs[runIndex + 1].flags & 0x0003);
    if (run.flags & kRunFlagJustified) {
        drawFlags |= kRunJustify;
        // The space before a Latin word beside East Asian text stays a space.
        clip.right = SnapXToPixel(dc, run.x + run.width - RunMarkWidth(doc, run) -
                                          SpacingAfterRun(doc, para, run.offset, run.length, run.charFormat));
        // Blanks at the end of a justified line must take no part in the justification, or the
        // last word would not reach the margin. For "end" with two blanks behind it, main is 3 and
        // trailing 2: the word is fitted up to rightBound, and the blanks are drawn from there on
        // without kRunJustify.
        if (lastOfLine) {
            while (trailing < length && text[size_t(length - 1 - trailing)] == 32) ++trailing;
            clip.right = SnapXToPixel(dc, run.rightBound);
        }
    }
    if (cf && cf->hyperlink && !((para->flags & 0x80) && printing)) drawFlags |= kRunUnderline;
    if (underlinedTab) {
        drawFlags |= kRunUnderlineToEnd;
        // A tab run without text gets one blank, so that there is something to draw and the
        // underline can run to the end of the tab's room.
        if (length == 0) text.push_back(L' ');
        length = int(text.size());
    }
    uint16_t options = 0;
    if (!printing && (GetPaintViewOptions() & kViewOptBlanks) == kViewOptBlanks) options |= kRunShowBlanks;
    if (RunReadsFromTheRight(doc, para, runIndex)) options |= kRunRightToLeft;
    const int main = length - trailing;
    if (main > 0) DrawTextRun(dc, x, baseline, drawFlags, &clip, text.data(), main, nullptr, options);
    if (trailing > 0) {
        // Only blanks, or the blanks behind the justified text at the line end.
        const int32_t at = main > 0 ? clip.right : x;
        // The rectangle reaches far to the right, since these blanks may stand beyond the line's
        // right bound.
        RECT rest = {at, clip.top, at + DeviceToLogicalWidth(dc, 4096), clip.bottom};
        DrawTextRun(dc, at, baseline, uint16_t(drawFlags & ~kRunJustify), &rest, text.data() + main, trailing, nullptr,
                    options);
    }
    DrawRubyOverRun(doc, dc, para, runIndex, baseline, options);
}
