#include "layout/page_layout.h"

#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "layout/column_areas.h"
#include "layout/line_records.h"
#include "layout/page_notes_placement.h"
#include "layout/pagination.h"
#include "layout/positioned_object_anchors.h"
#include "docmodel/page_formats.h"

namespace {

constexpr int kEmptyRetryStep = 67;
constexpr int kMaxLineStarts = 32;
constexpr uint32_t kMarkRestart = kLineAnchorsHandled;
constexpr uint32_t kMarkMoveWithObject = kLineObjectsDeferred;
constexpr uint32_t kMarkMoveLine = kLineNotesDeferred;

bool IsBodyStory(const LayoutContext* c) { return c->story == &c->doc->body; }

const ParaFormat* FormatOf(LayoutContext* c, const LineRecord* r) { return GetParagraphFormat(c->doc, r->paragraph); }

bool KeepsWithNext(LayoutContext* c, const LineRecord* r) { return FormatOf(c, r)->flags & kParaKeepWithNext; }

int ColumnOf(const LineRecord* r) { return r->pageColumn >> 12; }

bool IsTableParagraph(const Paragraph* p) { return p->flags & kParaObject; }

// The answer of the orphan case: the start of the keep-with-next chain,
// else the paragraph's first line, when above the column's first line.
int OrphanAnswer(int chainStart, int paraStart, int columnFirst, int b, int mode, bool countOk) {
    if (chainStart > columnFirst) return chainStart;
    if (paraStart > columnFirst) return paraStart;
    if (mode && countOk) return b;
    return -1;
}

int RuleKeepWithNext(LayoutContext* c, int a, int b, int mode, bool* fallThrough) {
    *fallThrough = false;
    const LineRecord* q = PeekLayoutLine(c, a - 1);
    const int column = ColumnOf(q);
    int lowest = -1;
    bool columnChanged = false;
    for (int i = a - 1;; --i) {
        if (i < b || i <= 0) {
            if (mode) return b;
            *fallThrough = true;
            return -1;
        }
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r) {
            *fallThrough = true;
            return -1;
        }
        if (r->lineFlags & kLineMergedAway) continue;
        if (ColumnOf(r) != column) {
            if (!mode) return lowest;
            columnChanged = true;
        }
        if (!KeepsWithNext(c, r)) {
            if (mode && columnChanged) {
                *fallThrough = true;
                return -1;
            }
            return lowest;
        }
        if (r->flags & kRecLineStart) lowest = i;
    }
}

int RuleKeepTogether(LayoutContext* c, int a, int b, int mode, bool* fallThrough) {
    *fallThrough = false;
    const LineRecord* q = PeekLayoutLine(c, a - 1);
    Paragraph* own = q->paragraph;
    const int column = ColumnOf(q);
    int lowestPassed = -1, lowestOwn = -1;
    bool columnChanged = false;
    int stopLine = -1;
    for (int i = a - 1;; --i) {
        if (i < b) {
            if (mode) return b;
            stopLine = i;
            break;
        }
        if (i <= 0) {
            if (mode) {
                *fallThrough = true;
                return -1;
            }
            stopLine = i;
            break;
        }
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r) break;
        if (r->lineFlags & kLineMergedAway) continue;
        if (ColumnOf(r) != column) {
            if (!mode) {
                stopLine = i;
                break;
            }
            columnChanged = true;
        }
        if (r->paragraph != own && !KeepsWithNext(c, r)) {
            if (!mode || !columnChanged) return lowestPassed;
            *fallThrough = true;
            return -1;
        }
        if (r->flags & kRecLineStart) {
            lowestPassed = i;
            if (r->paragraph == own) lowestOwn = i;
        }
    }
    if (stopLine >= 0 && lowestOwn > stopLine + 1) return lowestOwn;
    *fallThrough = true;
    return -1;
}

int RuleWidowOrphan(LayoutContext* c, int a, int b, int nextColumn, int mode) {
    const LineRecord* q = PeekLayoutLine(c, a - 1);
    Paragraph* own = q->paragraph;
    const int column = ColumnOf(q);
    int starts[kMaxLineStarts];
    int startCount = 0;
    int paraStart = -1, chainStart = -1, columnFirst = -1, columnStarts = 0;
    for (int i = a - 1; i >= b && i > 0; --i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r) break;
        if ((r->lineFlags & kLineMergedAway) || ColumnOf(r) != column || !(r->flags & kRecLineStart)) continue;
        columnFirst = i;
        ++columnStarts;
        if (r->paragraph == own) {
            if (startCount < kMaxLineStarts) starts[startCount++] = i;
            paraStart = i;
        }
    }
    // The keep-with-next chain right before the paragraph.
    for (int i = paraStart - 1; paraStart > 0 && i >= b && i > 0; --i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r || ColumnOf(r) != column) break;
        if (r->lineFlags & kLineMergedAway) continue;
        if (!KeepsWithNext(c, r)) break;
        if (r->flags & kRecLineStart) chainStart = i;
    }
    // The paragraph may start before b: its own first line is then not seen.
    const LineRecord* ps = paraStart >= 0 ? PeekLayoutLine(c, paraStart) : nullptr;
    if (ps && !(ps->lineFlags & kLineParaFirst)) paraStart = -1;
    const PageFormat* f = AreaPageFormat(c);
    const int w = 2 * (f && f->columnCount > 0 ? f->columnCount : 1);
    const bool countOk = columnStarts - startCount < w;
    if (startCount <= 1) return OrphanAnswer(chainStart, paraStart, columnFirst, b, mode, countOk);
    if (EstimateRemainingLines(c, a, nextColumn) >= 2) return -1;
    // starts[] runs from the last line start back to the first.
    for (int k = 0; k + 2 < startCount; ++k)
        if (EstimateRemainingLines(c, starts[k], nextColumn) >= 2) return starts[k];
    return OrphanAnswer(chainStart, paraStart, columnFirst, b, mode, true);
}

}  // namespace

int EstimateRemainingLines(LayoutContext* c, int a, int nextColumn) {
    const LineRecord* first = GetLayoutLine(c, a, 1);
    if (!first) return 0;
    Paragraph* p = first->paragraph;
    long long sum = 0;
    for (int i = a;; ++i) {
        const LineRecord* r = GetLayoutLine(c, i, 1);
        if (!r || r->paragraph != p) break;
        if (r->lineFlags & kLineMergedAway) continue;
        if (r->flags & kRecLineBreak) return 1000;
        sum += r->width;
    }
    const int count = std::max(c->columnCount, 1);
    const int column = nextColumn ? (c->currentColumn + 1) % count : 0;
    const ParaFormat* pf = GetParagraphFormat(c->doc, p);
    const int usable = std::max(c->columnWidth[column] - pf->leftIndent - pf->rightIndent, 150);
    return int((sum + usable - 1) / usable);
}

int FindKeepBreak(LayoutContext* c, int a, int b, int nextColumn, int mode) {
    const LineRecord* q = PeekLayoutLine(c, a - 1);
    const LineRecord* r = PeekLayoutLine(c, a);
    if (!q || !r || (q->lineFlags & 0x22) || a - 1 <= 0) return -1;
    const ParaFormat* pf = FormatOf(c, q);
    bool fall = true;
    if ((pf->flags & kParaKeepWithNext) && q->paragraph != r->paragraph) {
        const int k = RuleKeepWithNext(c, a, b, mode, &fall);
        if (!fall) return k;
    }
    const bool inside = q->paragraph == r->paragraph && !IsTableParagraph(q->paragraph);
    if ((pf->flags & kParaKeepTogether) && inside) {
        const int k = RuleKeepTogether(c, a, b, mode, &fall);
        if (!fall) return k;
    }
    if ((pf->flags & kParaWidowControl) && inside) return RuleWidowOrphan(c, a, b, nextColumn, mode);
    return -1;
}

int FindAreaKeepBreak(LayoutContext* c, int a) { return FindKeepBreak(c, a, c->areaFirstLine, 0, 0); }

int ColumnAreaIncomplete(LayoutContext* c, int a) {
    if (c->columnAreaDepth < 2) return 0;
    const ColumnAreaEntry& e = c->columnAreas[c->columnAreaDepth - 1];
    const Document* doc = c->doc;
    const PageFormat* f = doc->pageFormats.count > 0 && e.pageFormat >= 0 && e.pageFormat < doc->pageFormats.count
                              ? &doc->pageFormats.items[e.pageFormat]
                              : nullptr;
    if (!f) return 0;
    if (!(f->flags & (kPageFormatFill | kPageFormatFillAtLeast)) && e.height >= AreaFixedHeight(f)) return 0;
    const LineRecord* before = PeekLayoutLine(c, a - 1);
    if (before && (before->lineFlags & 0x44)) return 0;
    int ends = 0;
    for (int i = e.firstLine; i < a; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (r && (r->lineFlags & 0x22)) ++ends;
    }
    if (ends == f->columnCount) return 0;
    if ((f->flags & 0x0050) && c->textHeight / 4 < e.height) return 0;
    return 1;
}

int FindPageKeepBreak(LayoutContext* c, int a) {
    if (c->columnAreaDepth <= 0) return -1;
    return FindKeepBreak(c, a, c->columnAreas[c->columnAreaDepth - 1].firstLine, 0, ColumnAreaIncomplete(c, a));
}

bool PageRestartsAllowed(const LayoutContext* c) { return c->restartCount < kRestartsDisabled; }

LayoutStatus RestartPage(LayoutContext* c, int kind) {
    c->columnAreaDepth = c->savedColumnAreaDepth;
    c->hyphenationCounter = c->savedHyphenationCounter;
    if (kind == 3 && IsBodyStory(c)) {
        ReleaseTentativePlacements(c);
        ReleasePageNotes(c);
        RestorePendingNotes(c);
    }
    BeginPage(c, c->pageNumber, c->pageInSection, c->pageFirstLine, kind);
    return LayoutStatus::kRestart;
}

LayoutStatus LayoutPage(LayoutContext* c) {
    int line = c->pageFirstLine;
    int y = c->textTop;
    int force = 0;
    const bool body = IsBodyStory(c);
    const int textBottom = c->textTop + c->textHeight;
    for (int attempts = 0;; ++attempts) {
        if (!GetLayoutLine(c, line, 1)) break;
        if (c->appendFailed) break;
        int end, bottom;
        if (StartColumnArea(c, y, line) || force) {
            if (FillColumnArea(c, force) != LayoutStatus::kDone) return LayoutStatus::kRestart;
            end = c->areaEndLine;
            bottom = c->areaBottom;
        } else {
            end = line;
            bottom = y;
            c->areaEndLine = line;
            c->areaBottom = y;
        }
        if (end == line) {
            if (line != c->pageFirstLine || PageHasAnchoredObject(c) || attempts > 4000) break;
            if (bottom < textBottom) {
                y = bottom == y ? y + kEmptyRetryStep : bottom;
                if (y >= textBottom) force = 1;
            } else {
                force = 1;
            }
            continue;
        }
        // Asking for the line after the area may format ahead and move the
        // window: the area's last line is looked at after it.
        const bool more = GetLayoutLine(c, end, 1) != nullptr;
        const LineRecord* last = PeekLayoutLine(c, end - 1);
        // A column break taken in the body's last column has no column left
        // on this page: the text after it starts the next page, as it does
        // in a one-column section.
        const bool columnsUsedUp =
            body && (last->lineFlags & kLineColumnBreak) && c->currentColumn >= c->columnCount;
        bool pageEnds = true;
        if (more && !(last->lineFlags & 0x88) && !c->endedAtSectionEnd && bottom < textBottom &&
            !columnsUsedUp) {
            pageEnds = false;
            if (!(last->lineFlags & 0x44)) {
                const int k = FindAreaKeepBreak(c, end);
                if (k > 0 && k < end) {
                    PeekLayoutLine(c, k - 1)->lineFlags |= 0x60;
                    if (body && MarkLineItemsForReplacement(c, k) && PageRestartsAllowed(c)) return RestartPage(c, 3);
                    end = k;
                    c->areaEndLine = end;
                }
            }
        }
        bottom = AlignColumnArea(c, bottom);
        line = end;
        y = bottom;
        force = 0;
        if (pageEnds) break;
    }
    c->pageEndLine = line;
    if (body) {
        bool due = false;
        for (int i = c->pageEndLine; i < c->lineCount; ++i) {
            LineRecord* r = PeekLayoutLine(c, i);
            if (r->lineFlags & kMarkMoveLine) {
                r->lineFlags &= ~kMarkMoveLine;
                if (i != c->pageFirstLine) {
                    PeekLayoutLine(c, i - 1)->lineFlags |= 0xE0;
                    due = true;
                }
            }
            if (r->lineFlags & kMarkMoveWithObject) {
                r->lineFlags &= ~(kMarkMoveWithObject | kMarkRestart);
                if (i != c->pageFirstLine) {
                    PeekLayoutLine(c, i - 1)->lineFlags |= 0xE0;
                    due = true;
                }
            }
        }
        if (due && PageRestartsAllowed(c)) return RestartPage(c, 3);
    }
    if (c->pageEndLine > c->pageFirstLine) {
        const int k = FindPageKeepBreak(c, c->pageEndLine);
        if (k >= 1 && k > c->pageFirstLine && k < c->pageEndLine) {
            PeekLayoutLine(c, k - 1)->lineFlags |= 0xE0;
            if (!body || !MarkLineItemsForReplacement(c, k) || !PageRestartsAllowed(c)) {
                PopColumnAreaAt(c, k);
                c->pageEndLine = k;
            } else {
                return RestartPage(c, 3);
            }
        }
    }
    return LayoutStatus::kDone;
}
