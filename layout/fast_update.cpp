#include "layout/fast_update.h"

#include <windows.h>

#include <cstring>

#include "docmodel/document.h"
#include "docmodel/char_format.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/text_position.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "graphics/device_context.h"
#include "layout/paint_snap.h"
#include "layout/area_finishing.h"
#include "layout/column_areas.h"
#include "layout/layout_measure.h"
#include "layout/line_placement.h"
#include "layout/line_records.h"
#include "layout/page_areas.h"
#include "layout/page_store.h"
#include "layout/paint_lines.h"
#include "layout/paint_pages.h"
#include "layout/paragraph_lines.h"
#include "graphics/screen_contexts.h"
#include "layout/relayout.h"
#include "layout/vertical_pages.h"
#include "services/application_record.h"
#include "docmodel/document_heaps.h"
#include "services/input_queue.h"
#include "docmodel/editing_view.h"
#include "docmodel/view_notifications.h"

namespace {

constexpr uint32_t kRunFastInsert = 0x40000000;
constexpr uint16_t kRunLineStart = 0x0002;
constexpr uint16_t kRunHyphenEnd = 0x1000;
constexpr uint16_t kRunEndMarks = 0x0404;
constexpr uint16_t kRunLineBreakMark = 0x0400;
// In the baseline word of a run: the run is replaced on screen by the
// pending lines, so the page painter leaves it out.
constexpr uint16_t kRunInSpan = 0x8000;
constexpr int kStaleTicks = 50;
constexpr int kBandHeight = 12000;

FastUpdateClock gClock = nullptr;
int gEnabled = 1;

uint32_t Now() { return gClock ? gClock() : GetTickCount(); }

FastUpdateState* StateOf(Document* doc, bool create) {
    if (!doc->fastUpdate && create) {
        auto* s = static_cast<FastUpdateState*>(AllocDocumentBlock(doc, sizeof(FastUpdateState)));
        if (!s) return nullptr;
        std::memset(s, 0, sizeof *s);
        doc->fastUpdate = s;
    }
    return doc->fastUpdate;
}

// The story's last real paragraph: the one before the closing paragraph.
bool IsLastRealParagraph(const Paragraph* p) { return p && (!p->next || !p->next->next); }

// The edit lies on the stored span: from its start unit in its first
// paragraph to its end unit in its last (the paragraph's end in the
// story's last real paragraph).
bool SpanHolds(const FastUpdateSpan& s, const Story* story, const Paragraph* para, int offset) {
    if (!s.startParagraph || s.story != story) return false;
    for (const Paragraph* p = s.startParagraph; p; p = p->next) {
        if (p == para) {
            if (p == s.startParagraph && offset < s.startUnit) return false;
            if (p == s.endParagraph) {
                const int end = IsLastRealParagraph(p) ? p->length : s.endUnit;
                if (offset > end) return false;
            }
            return true;
        }
        if (p == s.endParagraph || !p->next) return false;
    }
    return false;
}

void SetSpanEdges(FastUpdateSpan* s) {
    const Story* story = s->story;
    const StoryArea& area = story->areas[s->area];
    const TextRun& last = s->endParagraph->runs[s->endRun];
    s->right = last.x + last.width;
    s->bottom = last.lineTop + last.lineHeight;
    if (IsLastRealParagraph(s->endParagraph) && s->endRun == s->endParagraph->runCount - 1) {
        s->right = area.width - area.insets[2];
        s->bottom = area.height - area.insets[3];
    }
}

// The units of a kept span follow its runs, which the edit shifted.
void RefreshSpanUnits(FastUpdateSpan* s) {
    const TextRun& first = s->startParagraph->runs[s->startRun];
    const TextRun& last = s->endParagraph->runs[s->endRun];
    s->startUnit = first.offset;
    s->endUnit = last.offset + last.length - 1;
    SetSpanEdges(s);
}

// Sets or clears the span mark on the span's stored runs: the painters
// leave them out while the pending lines are drawn in their place.
void MarkSpanRuns(const Document*, const FastUpdateSpan& s, bool on) {
    if (!s.startParagraph || !s.endParagraph) return;
    for (Paragraph* p = s.startParagraph; p; p = p->next) {
        const int from = p == s.startParagraph ? s.startRun : 0;
        const int to = p == s.endParagraph ? s.endRun + 1 : p->runCount;
        for (int i = from; i < to && i < p->runCount; ++i) {
            int16_t& word = p->runs[i].baseline;
            word = int16_t(on ? uint16_t(word) | kRunInSpan : uint16_t(word) & uint16_t(~kRunInSpan));
        }
        if (p == s.endParagraph) break;
    }
}

// The band of the page the pending lines take, old and new, in the area's
// units: from the top of the span's first line to its bottom, across the
// lines' bounds.
RECT SpanBand(const FastUpdateState* st) {
    const FastUpdateSpan& s = st->span;
    const TextRun& head = s.startParagraph->runs[s.startRun];
    int left = head.leftBound, right = head.rightBound;
    for (int i = 0; i < st->count; ++i) {
        const TextRun& r = st->runs[i];
        if (r.leftBound < left) left = r.leftBound;
        if (r.x < left) left = r.x;
        if (r.rightBound > right) right = r.rightBound;
        if (r.x + r.width > right) right = r.x + r.width;
    }
    // Text that grew past the line's end reaches into the right margin of a
    // one-column page (its half next to the text; the page's edge stays).
    const StoryArea& sa = s.story->areas[s.area];
    const int marginMiddle = sa.width - sa.insets[2] / 2;
    if (st->oneColumn && right < marginMiddle) right = marginMiddle;
    return RECT{left, head.lineTop, right, s.bottom};
}

// Only the span's band of the window is painted again, when it can be
// mapped to the window; otherwise the whole window.
void InvalidateSpanBand(View* view, const FastUpdateState* st) {
    if (!view->window) return;
    Document* doc = view->document;
    const FastUpdateSpan& s = st->span;
    if (s.story == &doc->body && s.area < doc->pageCount && st->count > 0) {
        if (DeviceContext* dc = AcquireViewDC(view)) {
            const int saved = SaveDCState(dc);
            bool mapped = false;
            RECT r{};
            if (saved && MapDCToViewPage(view, s.area, dc)) {
                const RECT band = SpanBand(st);
                if (BodyPageTurns(doc, s.area)) {
                    const StoryArea& a = doc->body.areas[s.area];
                    const SIZE lines = {LONG(a.height), LONG(a.width)};
                    MoveOriginAndTurn(dc, 0, 0, &lines, 1);
                }
                int32_t p[4] = {band.left, band.top, band.right, band.bottom};
                MapPointsToDevice(dc, p, 2);
                OrderPair(&p[0], &p[2]);
                OrderPair(&p[1], &p[3]);
                // A pixel round for the rounding of the two mappings.
                r = RECT{p[0] - 2, p[1] - 2, p[2] + 2, p[3] + 2};
                mapped = r.right > r.left && r.bottom > r.top;
            }
            if (saved) RestoreDCState(dc, -1);
            ReleaseViewDC(view);
            if (mapped) {
                InvalidateRect(HWND(view->window), &r, FALSE);
                return;
            }
        }
    }
    InvalidateRect(HWND(view->window), nullptr, FALSE);
}

// A new span: the edited line and the two after it, or fewer where the
// area, the column or the story ends or an object paragraph begins.
bool MakeSpan(Document* doc, Story* story, Paragraph* para, int offset, FastUpdateSpan* s) {
    if (!para->runs || para->runCount == 0 || (para->flags & kParaObject)) return false;
    int k = 0;
    while (k < para->runCount - 1 && !(offset >= para->runs[k].offset && offset <= para->runs[k].offset + para->runs[k].length))
        ++k;
    while (k > 0 && !(para->runs[k].flags & kRunLineStart)) --k;
    const TextRun& first = para->runs[k];
    const int area = first.areaColumn & 0x0FFF;
    if (area >= story->areaCount) return false;
    const StoryArea& sa = story->areas[area];
    std::memset(s, 0, sizeof *s);
    s->story = story;
    s->area = area;
    s->startParagraph = para;
    s->startUnit = first.offset;
    s->startRun = k;
    s->startIndex = IndexOfParagraph(story, para);
    const int lines = 3 + ((first.flags & kRunLineStart) ? 1 : 0);
    int lineStarts = 0;
    bool stop = false;
    for (Paragraph* p = para; p && !stop; p = p->next) {
        if ((p->flags & kParaObject) || !p->next) break;
        for (int i = p == para ? k : 0; i < p->runCount; ++i) {
            const TextRun& r = p->runs[i];
            if (r.areaColumn != first.areaColumn) { stop = true; break; }
            if ((r.flags & kRunLineStart) && ++lineStarts == lines) { stop = true; break; }
            s->endParagraph = p;
            s->endRun = i;
            s->endUnit = r.offset + r.length - 1;
            s->endFlag = r.flags & kRunHyphenEnd;
            if (p == sa.lastParagraph && i == sa.lastRun) { stop = true; break; }
        }
    }
    (void)doc;
    if (!s->endParagraph) return false;
    SetSpanEdges(s);
    return true;
}

bool GrowRunList(Document* doc, FastUpdateState* st, int count) {
    if (count <= st->capacity) return true;
    const int wanted = count < 2 * st->capacity ? 2 * st->capacity : count;
    auto* runs = static_cast<TextRun*>(st->runs ? ReallocDocumentBlock(st->runs, uint32_t(wanted) * sizeof(TextRun))
                                                : AllocDocumentBlock(doc, uint32_t(wanted) * sizeof(TextRun)));
    if (!runs) return false;
    st->runs = runs;
    auto* paras = static_cast<Paragraph**>(
        st->paragraphs ? ReallocDocumentBlock(st->paragraphs, uint32_t(wanted) * sizeof(Paragraph*))
                       : AllocDocumentBlock(doc, uint32_t(wanted) * sizeof(Paragraph*)));
    if (!paras) return false;
    st->paragraphs = paras;
    st->capacity = wanted;
    return true;
}

// The paragraphs' run arrays are swapped for their slices of the pending
// list while it is aligned or drawn, and given back after.
struct RunSwap {
    Paragraph* para;
    TextRun* runs;
    uint16_t count;
};

template <typename F>
void WithPendingRuns(FastUpdateState* st, F body) {
    RunSwap saved[64];
    int n = 0;
    for (int i = 0; i < st->count && n < 64;) {
        Paragraph* p = st->paragraphs[i];
        int j = i;
        while (j < st->count && st->paragraphs[j] == p) ++j;
        saved[n++] = {p, p->runs, p->runCount};
        p->runs = st->runs + i;
        p->runCount = uint16_t(j - i);
        i = j;
    }
    body(saved, n);
    for (int i = n - 1; i >= 0; --i) {
        saved[i].para->runs = saved[i].runs;
        saved[i].para->runCount = saved[i].count;
    }
}

// The marks at line and paragraph ends take their width where the area's
// own runs have it.
void AddEndMarkWidths(Document* doc, FastUpdateState* st) {
    const StoryArea& real = st->span.story->areas[st->span.area];
    if (!(real.flags & kAreaEndMarksAdded)) return;
    for (int i = 0; i < st->count; ++i) {
        TextRun& r = st->runs[i];
        if (st->paragraphs[i]->flags2 & kParaHidden) continue;
        uint16_t mark = 0;
        if ((r.flags & kRunEndMarks) == kRunLineBreakMark) mark = 172;
        else if ((r.flags & kRunEndMarks) == kRunEndMarks) mark = 182;
        if (mark) r.width = int16_t(r.width + MeasureTextWidth(doc, r.charFormat, &mark, 1));
    }
}

// Re-breaks the span's lines in a private context into the pending list.
bool RebreakSpan(Document* doc, FastUpdateState* st, bool insertion) {
    int first = -1;
    LayoutContext* c = StartFastUpdateContext(doc, &st->span, st->span.area, insertion ? 1 : 0, &first);
    if (!c) return false;
    st->oneColumn = c->columnCount <= 1 ? 1 : 0;
    const FastUpdateSpan& s = st->span;
    int y = s.startParagraph->runs[s.startRun].lineTop;
    int i = first;
    while (i < c->lineCount) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (r->paragraph == s.endParagraph && r->first > s.endUnit) break;
        BeginLineState(c, y, i);
        PlaceLine(c, 1);
        if (c->line.endRecord <= i) break;
        y = c->line.lineBottom;
        i = c->line.endRecord;
    }
    const bool ok = CollectFastUpdateRuns(c, st, first, i) != 0;
    ReleaseLayoutContext(c);
    if (!ok) return false;
    AlignFastUpdateRuns(doc);
    AddEndMarkWidths(doc, st);
    return true;
}

void FastUpdate(View* view, Story* story, Paragraph* para, int offset, bool insertion) {
    Document* doc = view->document;
    // A document that was never laid out has no lines to re-break.
    if (doc->pageCount == 0 && !doc->mainLayout) return;
    if (insertion) ShiftAfterInsert(doc, para, offset, 1);
    else ShiftAfterRemoval(doc, para, offset, 1);
    FastUpdateState* st = StateOf(doc, true);
    if (!st) {
        InvalidateParagraphLayout(doc, story, para);
        return;
    }
    FastUpdateSpan span;
    if (!FindFastUpdateSpan(doc, &span, story, para, offset)) {
        st->spanKept = 0;
        InvalidateParagraphLayout(doc, story, para);
        return;
    }
    st->span = span;
    st->spanKept = 1;
    st->pending = 0;
    st->count = 0;
    if (!RebreakSpan(doc, st, insertion)) {
        MarkSpanRuns(doc, st->span, false);
        st->spanKept = 0;
        InvalidateParagraphLayout(doc, story, para);
        return;
    }
    st->pending = 1;
    st->insertion = insertion ? 1 : 0;
    st->stamp = Now();
    if (view->caretWanted) {
        GetViewNotifications().setCaretVisible(view, 0);
        GetViewNotifications().setCaretVisible(view, 1);
    }
    InvalidateSpanBand(view, st);
    if (App().frameWindow) SetIdleMessageTarget(App().frameWindow);
}

}  // namespace

namespace {

// The rectangle and insets of the span's area: the text width and height.
void TakeAreaGeometry(LayoutContext* c, const FastUpdateSpan& s) {
    StoryArea sa = s.story->areas[s.area];
    // A vertical page's lines lie a quarter turn away from it.
    if (s.story == &s.story->doc->body && BodyPageTurns(s.story->doc, s.area)) TurnAreaForLines(&sa);
    c->pageWidth = sa.width;
    c->pageHeight = sa.height;
    c->marginLeft = c->textLeft = sa.insets[0];
    c->marginTop = c->textTop = sa.insets[1];
    c->marginRight = sa.insets[2];
    c->marginBottom = sa.insets[3];
    c->textWidth = sa.width - sa.insets[0] - sa.insets[2];
    c->textHeight = sa.height - sa.insets[1] - sa.insets[3];
    c->textRight = c->textLeft + c->textWidth;
    c->textBottom = c->textTop + c->textHeight;
}

}  // namespace

int FindFastUpdateSpan(Document* doc, FastUpdateSpan* out, Story* story, Paragraph* para, int offset) {
    FastUpdateState* st = StateOf(doc, true);
    if (!st) return 0;
    // An edit inside the stored span re-breaks the same lines again.
    if (st->pending && st->spanKept && SpanHolds(st->span, story, para, offset)) {
        *out = st->span;
        RefreshSpanUnits(out);
        return 1;
    }
    FlushFastUpdate(doc);
    if (story == &doc->body) LayoutToParagraph(doc, story, para);
    if (!MakeSpan(doc, story, para, offset, out)) return 0;
    MarkSpanRuns(doc, *out, true);
    return 1;
}

LayoutContext* StartFastUpdateContext(Document* doc, const FastUpdateSpan* span, int page, int insertion,
                                      int* firstLine) {
    const FastUpdateSpan& s = *span;
    Story* story = s.story;
    LayoutContext* c = AcquireLayoutContext(doc, 0, kRunSingleParagraph | (insertion ? kRunFastInsert : 0));
    if (!c) return nullptr;
    doc->layoutFlags = ComputeLayoutStateBits(doc);
    c->story = story;
    c->pageNumber = page;
    c->sectionIndex = s.startParagraph->section;
    c->currentSection = int16_t(c->sectionIndex);
    c->currentPageFormat = int16_t(s.startParagraph->pageFormat);
    c->sectionFirstParagraph = story->first;
    c->nextParagraph = s.startParagraph;
    c->nextOrdinal = s.startParagraph->order;
    c->lineCount = c->firstKept = 0;
    // The items are measured for the area they are laid into.
    TakeAreaGeometry(c, s);
    const int first = CollectFastUpdateLines(c, span);
    if (first < 0) {
        ReleaseLayoutContext(c);
        return nullptr;
    }
    SetupFastUpdateColumn(c, span, first);
    *firstLine = first;
    return c;
}

int CollectFastUpdateLines(LayoutContext* c, const FastUpdateSpan* span) {
    const FastUpdateSpan& s = *span;
    int first = -1;
    for (Paragraph* p = s.startParagraph; p; p = p->next) {
        const bool head = p == s.startParagraph, tail = p == s.endParagraph;
        const int at = ItemizeParagraphSpan(c, p, head ? s.startUnit : 0, tail ? s.endUnit + 1 : p->length);
        if (at == -2) return -1;
        if (head) first = at;
        if (tail) break;
    }
    if (first < 0 || c->lineCount == 0) return -1;
    // The items run from the first paragraph's start: its first line is
    // the paragraph's own.
    RunBreakFlagPass(c, c->firstKept);
    RunFirstLinePass(c, c->firstKept, 0);
    if (s.endParagraph->next) PeekLayoutLine(c, c->lineCount - 1)->lineFlags |= kLineParaEnd;
    return first;
}

int ItemizeParagraphSpan(LayoutContext* c, Paragraph* p, int from, int to) {
    const int before = c->lineCount;
    if (!FormatParagraphLines(c, p)) return -2;
    // The paragraph's items are the formatter's own, from its text start
    // (one itemizer for both paths); the one that holds `from` is cut so
    // that an item begins there.
    for (int i = before; i < c->lineCount; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        if (r->paragraph != p || r->first >= to) break;
        if (r->first + r->count <= from) continue;
        if (r->first < from) {
            if (!SplitLineRecord(c, i, from - r->first, -1)) return -2;
            return i + 1;
        }
        return i;
    }
    return -1;
}

int IsLineAtParagraphTextStart(LayoutContext* c, const LineRecord* line) {
    const Paragraph* p = line->paragraph;
    const int unit = line->first;
    if (!p || !p->text) return 0;
    if (p->length == 0) return unit == 0;
    Document* doc = c->doc;
    // The paragraph's text starts in its mark's format, as the formatter has it.
    const ParaFormat* pf = GetParagraphFormat(doc, p);
    CharFormat format;
    InitCharFormat(&format);
    if (doc->charFormats.count > 0)
        format = doc->charFormats.items[pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0];
    const uint16_t* t = p->text;
    for (int at = 0; at < p->length;) {
        const uint16_t u = t[at];
        if (u == kEscFormat) {
            if (at + kFormatEscUnits > p->length) return 0;
            ApplyFormatInstruction(doc, p, p->text + at, &format);
            at += kFormatEscUnits;
            continue;
        }
        const bool hidden = IsFormatHidden(c, &format) != 0;
        if (u == kEscField) {
            const int end = at + (at + 1 < p->length ? t[at + 1] : 0) + kFieldEscOverhead;
            // A visible field decides: the unit lies inside its record.
            if (!hidden) return unit >= at && unit < end;
            at = end;
            continue;
        }
        if (u == kEscObject) {
            if (!hidden) return unit == at;
            at += kObjectEscUnits;
            continue;
        }
        if (hidden) {
            ++at;
            continue;
        }
        return unit == at;
    }
    return unit >= p->length;
}

void SetupFastUpdateColumn(LayoutContext* c, const FastUpdateSpan* span, int first) {
    const FastUpdateSpan& s = *span;
    const StoryArea& sa = s.story->areas[s.area];
    TakeAreaGeometry(c, s);
    const TextRun& head = s.startParagraph->runs[s.startRun];
    // At the area's top the line before the first one to break is the
    // page's line before (none otherwise).
    const bool areaTop = sa.firstParagraph == s.startParagraph && sa.firstRun == s.startRun;
    c->pageFirstLine = first;
    c->lineBeforePage = areaTop ? first - 1 : -2;
    const int y = head.lineTop;
    StartColumnArea(c, y, first);
    c->currentColumn = head.areaColumn >> 12;
    c->bottomLimit = y + kBandHeight;
}

int CollectFastUpdateRuns(LayoutContext* c, FastUpdateState* st, int first, int end) {
    Document* doc = c->doc;
    for (int n = first; n < end; ++n) {
        const LineRecord* r = PeekLayoutLine(c, n);
        if (r->lineFlags & kLineMergedAway) continue;
        int j = n + 1;
        while (j < end && MergeLineRecords(c, n, j)) ++j;
    }
    int live = 0;
    for (int n = first; n < end; ++n)
        if (!(PeekLayoutLine(c, n)->lineFlags & kLineMergedAway)) ++live;
    if (!GrowRunList(doc, st, live)) return 0;
    const FastUpdateSpan& s = st->span;
    int k = 0;
    for (int n = first; n < end; ++n) {
        const LineRecord* r = PeekLayoutLine(c, n);
        if (r->lineFlags & kLineMergedAway) continue;
        st->runs[k] = StoredRunOfRecord(c, n, *r);
        st->runs[k].areaColumn = uint16_t((s.area & 0x0FFF) | (r->pageColumn & 0xF000));
        st->paragraphs[k] = r->paragraph;
        ++k;
    }
    st->count = k;
    if (k > 0 && s.endFlag) st->runs[k - 1].flags |= kRunHyphenEnd;
    return 1;
}

void AlignFastUpdateRuns(Document* doc) {
    FastUpdateState* st = StateOf(doc, false);
    if (!st || st->count == 0) return;
    const StoryArea& real = st->span.story->areas[st->span.area];
    WithPendingRuns(st, [&](RunSwap* groups, int n) {
        StoryArea area = real;
        area.blockCount = 1;
        area.flags = 0;
        area.firstParagraph = groups[0].para;
        area.firstRun = 0;
        area.lastParagraph = groups[n - 1].para;
        area.lastRun = uint16_t(groups[n - 1].para->runCount - 1);
        AlignAreaLines(st->span.story, st->span.area, &area);
    });
}

void FastInsertUpdate(View* view, Story* story, Paragraph* para, int offset) {
    FastUpdate(view, story, para, offset, true);
}

void FastDeleteUpdate(View* view, Story* story, Paragraph* para, int offset) {
    FastUpdate(view, story, para, offset, false);
}

void ShiftAfterInsert(Document*, Paragraph* para, int a, int n) {
    for (int i = 0; i < para->runCount; ++i) {
        TextRun& r = para->runs[i];
        if (a >= r.offset && a <= r.offset + r.length) r.length = uint16_t(r.length + n);
        else if (r.offset > a) r.offset = uint16_t(r.offset + n);
    }
}

void ShiftAfterRemoval(Document* doc, Paragraph* para, int a, int n) {
    for (int i = 0; i < para->runCount; ++i) {
        TextRun& r = para->runs[i];
        if (r.offset + r.length == a && r.length > 0) {
            if ((r.flags & kRunEndMarks) != kRunEndMarks) r.flags &= uint16_t(~kRunEndMarks);
        } else if (r.offset <= a && a < r.offset + r.length) {
            r.length = uint16_t(r.length > n ? r.length - n : 0);
        } else if (r.offset > a) {
            r.offset = uint16_t(r.offset >= n ? r.offset - n : 0);
        }
    }
    // The main run's records of this paragraph behind the removal.
    if (LayoutContext* c = doc->mainLayout) {
        for (int i = c->firstKept; i < c->lineCount; ++i) {
            LineRecord* r = PeekLayoutLine(c, i);
            if (r->paragraph->order > para->order) break;
            if (r->paragraph == para && r->first >= a + n) r->first = uint16_t(r->first - n);
        }
    }
}

TextRun* FindPendingFastUpdateLine(Document* doc, Paragraph* para, int offset, int* offsetInRun) {
    FastUpdateState* st = doc ? StateOf(doc, false) : nullptr;
    if (!st || !st->pending) return nullptr;
    for (int i = 0; i < st->count; ++i) {
        TextRun& r = st->runs[i];
        if (st->paragraphs[i] == para && offset >= r.offset && offset <= r.offset + r.length) {
            if (offsetInRun) *offsetInRun = offset - r.offset;
            return &r;
        }
    }
    return nullptr;
}

bool FindPendingCaretPlace(Document* doc, Paragraph* para, int offset, PendingCaretPlace* out) {
    int into = 0;
    TextRun* run = FindPendingFastUpdateLine(doc, para, offset, &into);
    if (!run) return false;
    FastUpdateState* st = StateOf(doc, false);
    int x = run->x;
    bool measured = true;
    if (run->length && into > 0) {
        const wchar_t first = run->offset < para->length ? wchar_t(para->text[run->offset]) : L' ';
        measured = SelectCharFormatFont(doc, run->charFormat, first, LayoutMeasureContext(doc)) != 0;
        // The run is measured in its paragraph's slice of the pending list.
        if (measured)
            WithPendingRuns(st, [&](RunSwap*, int) { x += MeasureRunText(para, int(run - para->runs), into); });
    }
    if (!measured) return false;
    if (x < run->leftBound) x = run->leftBound;
    if (x > run->rightBound) x = run->rightBound;
    *out = {x, run->lineTop, run->lineHeight, run->areaColumn & 0x0FFF};
    return true;
}

void FlushFastUpdate(Document* doc) {
    FastUpdateState* st = doc ? StateOf(doc, false) : nullptr;
    if (!st || !st->pending) return;
    st->pending = 0;
    st->count = 0;
    MarkSpanRuns(doc, st->span, false);
    Story* story = st->span.story;
    Paragraph* para = ParagraphAtIndex(story, st->span.startIndex);
    st->spanKept = 0;
    InvalidateParagraphLayout(doc, story, para ? para : st->span.startParagraph);
    if (App().frameWindow) SetIdleMessageTarget(App().frameWindow);
}

int FlushFastUpdateIfStale(Document* doc) {
    FastUpdateState* st = doc ? StateOf(doc, false) : nullptr;
    if (!st || !st->pending) return 1;
    if (uint32_t(Now() - st->stamp) <= uint32_t(kStaleTicks)) return 0;
    FlushFastUpdate(doc);
    return 1;
}

int IsFastUpdatePending(const Document* doc) { return doc && doc->fastUpdate && doc->fastUpdate->pending; }

const FastUpdateState* GetFastUpdateState(const Document* doc) { return doc ? doc->fastUpdate : nullptr; }

void PaintFastUpdateLines(View* view, DeviceContext* dc, int page, uint32_t flags) {
    Document* doc = view->document;
    // Body lines are painted over their page here; a frame's or a cell's by
    // the painter of its story (mapped to the story's area).
    if (page < doc->body.areaCount && !(doc->body.areas[page].flags & 1))
        PaintFastUpdateStoryLines(view, dc, &doc->body, page, flags);
}

void PaintFastUpdateStoryLines(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags) {
    Document* doc = view->document;
    FastUpdateState* st = StateOf(doc, false);
    if (!st || !st->pending || st->count == 0) return;
    const FastUpdateSpan& s = st->span;
    if (s.story != story || s.area != area || area >= story->areaCount) return;
    // The stored runs the pending lines replace carry the span mark and are
    // left out by the painters, so what lies behind them (the page, a
    // cell's or paragraph's shading) shows where the pending lines leave
    // room.
    const RECT band = SpanBand(st);
    const int left = band.left, top = band.top, bottom = band.bottom;
    WithPendingRuns(st, [&](RunSwap*, int) {
        for (int i = 0; i < st->count; ++i) {
            Paragraph* p = st->paragraphs[i];
            const TextRun& r = st->runs[i];
            const int runBottom = r.lineTop + r.lineHeight;
            const int index = int(&st->runs[i] - p->runs);
            if (runBottom > s.bottom) continue;
            if (runBottom == s.bottom && r.x + r.width > s.right) {
                const int saved = SaveDCState(dc);
                if (saved) IntersectClipLogicalRect(dc, left, top, s.right, bottom);
                DrawRun(view, dc, 0, s.story, p, index, flags);
                if (saved) RestoreDCState(dc, -1);
                continue;
            }
            DrawRun(view, dc, 0, s.story, p, index, flags);
        }
    });
}

void SetFastUpdateClock(FastUpdateClock clock) { gClock = clock; }
void SetFastUpdateEnabled(int enabled) { gEnabled = enabled ? 1 : 0; }
int FastUpdateEnabled() { return gEnabled; }
