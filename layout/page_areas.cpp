#include "layout/page_areas.h"

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docstruct/note.h"
#include "docmodel/section.h"
#include "docstruct/header_footer_sets.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/table.h"
#include "docmodel/border_format.h"
#include "docmodel/format_tables.h"
#include "docmodel/page_formats.h"
#include "docmodel/char_format.h"
#include "docstruct/comments.h"
#include "docstruct/field_evaluation.h"
#include "layout/balloon_placement.h"
#include "layout/line_records.h"

namespace {

constexpr int kMaxChainFrames = 4096;
constexpr int kQuarterTurn = 9000;
constexpr uint32_t kFrameWrapsText = 0x1000;
constexpr uint16_t kStoryNoCellArea = 0x2000;
constexpr uint32_t kSectionStartContinuous = 3;  // the readers' start kind of a break that keeps the page

bool EvenColumns(const PageFormat* f) { return (f->flags & kPageColumnsEven) || f->columnCount <= 1; }

int Count(const PageFormat* f) {
    return f->columnCount < 1 ? 1 : f->columnCount > kPageColumnsMax ? kPageColumnsMax : f->columnCount;
}

int EvenGap(const PageFormat* f, int total) {
    const int n = Count(f);
    int g = f->columnSpacing;
    if (n >= 2 && (total - g * (n - 1)) / n < kNarrowestColumn) g = (total - n * kNarrowestColumn) / (n - 1);
    return g < 0 ? 0 : g;
}

// Sum of the widths and gaps of all columns but the last gap.
uint32_t UnevenSum(const PageFormat* f) {
    const int n = Count(f);
    uint32_t s = 0;
    for (int i = 0; i < n; ++i) s += f->columnWidths[i] + (i + 1 < n ? f->columnGaps[i] : 0);
    return s ? s : 1;
}

}  // namespace

int GetColumnGap(const PageFormat* f, int total, int column) {
    if (EvenColumns(f)) return EvenGap(f, total);
    return int(ScaleUnsigned(f->columnGaps[column], uint32_t(total), UnevenSum(f)));
}

int GetColumnWidth(const PageFormat* f, int total, int column) {
    int w;
    if (EvenColumns(f)) {
        const int n = Count(f);
        w = (total - EvenGap(f, total) * (n - 1)) / n;
    } else {
        w = int(ScaleUnsigned(f->columnWidths[column], uint32_t(total), UnevenSum(f)));
    }
    return w < kNarrowestColumn ? kNarrowestColumn : w;
}

int GetColumnsTotalWidth(const PageFormat* f, int total, int n) {
    int sum = 0;
    for (int i = 0; i < n && i < Count(f); ++i) sum += GetColumnWidth(f, total, i) + GetColumnGap(f, total, i);
    return sum;
}

int GetTextAreaRect(const Story* story, int area, int16_t out[8]) {
    if (!story->areas || story->areaCount <= 0) return 0;
    if (area < 0) area = 0;
    if (area >= story->areaCount) area = story->areaCount - 1;
    const StoryArea& a = story->areas[area];
    out[0] = out[1] = 0;
    out[2] = int16_t(a.width);
    out[3] = int16_t(a.height);
    for (int i = 0; i < 4; ++i) out[4 + i] = a.insets[i];
    return 1;
}

FrameObject* FindLinkedFrame(const Story* story, int area, int* found) {
    if (found) *found = 0;
    if (!story || (story->kindFlags & kStoryKindMask) != kStoryFrame || !story->owner) return nullptr;
    auto* frame = static_cast<FrameObject*>(story->owner);
    if (frame->type != kObjectFrame) return nullptr;
    int guard = 0;
    while (frame->previousFrame && guard++ < kMaxChainFrames) frame = frame->previousFrame;
    for (int k = 0; k < area && frame->nextFrame && k < kMaxChainFrames; ++k) frame = frame->nextFrame;
    if (found) *found = IndexOfTextNode(story, frame) == area;
    return frame;
}

int IndexOfTextNode(const Story* story, const FrameObject* frame) {
    if (!story || !story->owner || (story->kindFlags & kStoryKindMask) != kStoryFrame) return -1;
    auto* f = static_cast<const FrameObject*>(story->owner);
    int guard = 0;
    while (f->previousFrame && guard++ < kMaxChainFrames) f = f->previousFrame;
    for (int k = 0; f && k < kMaxChainFrames; ++k, f = f->nextFrame)
        if (f == frame) return k;
    return -1;
}

int GetFrameStoryArea(Document* doc, FrameObject* first, int area, int32_t size[2], int16_t insets[4],
                      int16_t borders[4]) {
    if (!first) return 1;
    FrameObject* f = first;
    int k = 0;
    while (k < area && f->nextFrame && k < kMaxChainFrames) {
        f = f->nextFrame;
        ++k;
    }
    size[0] = f->width;
    size[1] = f->height;
    for (int i = 0; i < 4; ++i) insets[i] = f->innerDistances[i];
    ClampInsets(insets);
    for (int i = 0; i < 4; ++i) borders[i] = 0;
    if (f->objectFormat >= 0 && f->objectFormat < doc->objectFormats.count) {
        const BorderSet& b = doc->objectFormats.items[f->objectFormat].borders;
        const BorderLine* lines[4] = {&b.left, &b.top, &b.right, &b.bottom};
        for (int i = 0; i < 4; ++i) borders[i] = int16_t(GetBorderLineWidth(lines[i]));
    }
    return k == area;
}

void SetStoryRowHint(Story* story, int area, int row) {
    if (area >= 0) {
        story->rowHintArea = int16_t(area);
        story->rowHintRow = int16_t(row);
        story->kindFlags |= kStoryRowHint;
    } else {
        story->rowHintArea = story->rowHintRow = -1;
        story->kindFlags &= uint16_t(~kStoryRowHint);
    }
}

int GetCellStoryArea(const Table* table, const Story* story, int n, int32_t size[2], int16_t insets[4],
                     int16_t borderRoom[4]) {
    CellPlace place{};
    const TableCell* cell = table ? FindCellOfStory(table, story, &place) : nullptr;
    if (!cell) return 0;
    // A vertically merged cell reaches down to the last row of its block.
    CellPlace last = place, below{};
    while (GetMergedCellBelow(table, last.row, last.cell, &below)) last = below;  // one row down each step
    const int lastRow = last.row;
    size[0] = cell->width;
    size[1] = 0;
    bool found = false;
    for (int i = 0, k = 0; i < table->fragmentCount && !found; ++i) {
        const TableFragment& f = table->fragments[i];
        const int from = f.firstRow > place.row ? f.firstRow : place.row;
        const int to = f.firstRow + f.rowCount - 1 < lastRow ? f.firstRow + f.rowCount - 1 : lastRow;
        if (from > to || k++ != n) continue;
        for (int row = from; row <= to; ++row) size[1] += GetFragmentRowHeight(table, &f, row);
        if ((story->kindFlags & kStoryRowHint) && story->rowHintArea == n)
            size[1] += GetFragmentRowHeight(table, &f, story->rowHintRow);
        found = true;
    }
    if (!found && place.row >= 0 && place.row < table->rowCount) size[1] = table->rows[place.row].height;
    for (int i = 0; i < 4; ++i) insets[i] = cell->margins[i];
    ClampInsets(insets);
    const TableRow& top = table->rows[place.row];
    const TableRow& bottom = table->rows[lastRow];
    borderRoom[0] = int16_t(cell->leftBorderRoom);
    borderRoom[1] = int16_t(top.topBorderRoom);
    borderRoom[2] = int16_t(cell->rightBorderRoom);
    borderRoom[3] = int16_t(bottom.bottomBorderRoom);
    return (story->kindFlags & kStoryNoCellArea) ? 0 : 1;
}

int GetAreaTextAlignment(const Story* story, int area, int out[3]) {
    out[0] = out[1] = out[2] = 0;
    switch (story->kindFlags & kStoryKindMask) {
    case kStoryBody: return 1;
    case kStoryFrame: {
        if (const FrameObject* f = FindLinkedFrame(story, area, nullptr)) {
            out[0] = f->verticalAlignment & 3;
            out[1] = (f->rotation / kQuarterTurn) & 3;
            out[2] = (f->placementFlags & kFrameWrapsText) ? 1 : 0;
        }
        return 1;
    }
    case kStoryCell: {
        const Table* table = static_cast<const Table*>(story->owner);
        CellPlace place{};
        const TableCell* cell = table ? FindCellOfStory(table, story, &place) : nullptr;
        if (cell) {
            out[0] = (cell->options & kCellVerticalAlignMask) >> kCellVerticalAlignShift;
            out[1] = (cell->options >> 4) & 3;
        }
        return 1;
    }
    default: return 0;
    }
}

namespace {
constexpr uint32_t kSectionMirrored = 0x0080;

bool HasLiveComment(const Document* doc) {
    if (!doc->commentLayer) return false;
    for (int i = 0; i < doc->comments.count; ++i)
        if (IsLiveComment(doc->comments.items[i])) return true;
    return false;
}
}  // namespace

uint32_t ComputeLayoutStateBits(const Document* doc) {
    uint32_t bits = doc->layoutFlags & 0x10000089u;
    const bool second = (bits & kStateSecondOptions) != 0;
    const int mode = doc->viewMode;
    // The page follows the window while the view gives it the window's width.
    const bool wrap = doc->windowPageWidth > 0;
    if (mode == 2 || mode == 3) {
        if (!second) {
            bits |= 0x40;
            if (wrap) bits |= kStateWrapsToWindow;
        }
    } else {
        bits |= 0x30;
        if (wrap) bits |= kStateWrapsToWindow;
    }
    const uint16_t a = doc->optionsA, b = doc->optionsB;
    if (mode == 0 || (mode == 2 && !(bits & kStateWrapsToWindow)))
        if (second ? (b & 0x8000) != 0 : !(b & 0x0400)) bits |= kStateBalloons;
    if (!(b & (second ? 0x0004 : 0x0001))) bits |= kStateHidesHiddenText;
    if (!(b & (second ? 0x2000 : 0x1000))) bits |= kStateHidesPendingObjects;
    if (second) return bits;
    if (a & 0x80) bits |= 0x0004;
    if (b & 0x80) bits |= 0x0400;
    return bits;
}

int IsFormatHidden(const LayoutContext* c, const CharFormat* format) {
    if (!c || !format) return 0;
    Document* doc = c->doc;
    if ((format->attrFlags & kCharHidden) && (doc->layoutFlags & kStateHidesHiddenText)) return 1;
    // Deleted text goes where the revisions are not shown (in print with
    // the second set of options, on screen otherwise).
    if (format->deletionRevision > 0) {
        const ChangeTrackingSettings& t = doc->tracking;
        const bool shown = (doc->layoutFlags & kStateSecondOptions) ? t.showMarksInPrint : t.showMarksOnScreen;
        if (!shown && t.trackChanges) return 1;
    }
    return 0;
}

int GetSectionPageArea(const Document* doc, int section, int pageIndex, int balloons, int32_t size[2],
                       int16_t margins[4]) {
    if (section < 0 || section >= doc->sections.count) section = 0;
    if (doc->sections.count <= 0) return 0;
    const Section& s = doc->sections.items[section];
    size[0] = s.pageWidth;
    size[1] = s.pageHeight;
    const int16_t m[4] = {s.marginLeft, s.marginTop, s.marginRight, s.marginBottom};
    for (int i = 0; i < 4; ++i) margins[i] = m[i] < 0 ? 0 : m[i];
    if ((s.flags & kSectionMirrored) || (doc->compatibilityFlags & 0x10000)) {
        if (pageIndex & 1) margins[2] = int16_t(margins[2] + s.gutter);
        else margins[0] = int16_t(margins[0] + s.gutter);
    }
    // Comment balloons get a strip of their own beside the text: the page
    // grows by it on the balloons' side, the text stays as wide.
    if (balloons && (doc->layoutFlags & kStateBalloons)) {
        int side = 2;
        const int32_t strip = BalloonStrip(doc, pageIndex, &side);
        size[0] += strip;
        margins[side] = int16_t(margins[side] + strip > 32767 ? 32767 : margins[side] + strip);
    }
    return pageIndex < kMaxLaidOutPages;
}

int32_t BalloonStrip(const Document* doc, int pageIndex, int* marginIndex) {
    bool left = doc->balloonSide == 1;
    if (doc->balloonSide == 2) left = (pageIndex & 1) != 0;
    if (doc->balloonSide == 3) left = (pageIndex & 1) == 0;
    *marginIndex = left ? 0 : 2;
    return HasLiveComment(doc) ? doc->commentAreaWidth + kBalloonSideDistance : 0;
}

HeaderFooterSet* GetHeaderFooterPair(const Document* doc, int section, int pageIndex, int pageNumber, int* odd) {
    if (odd) *odd = 0;
    if (section < 0 || section >= doc->sections.count) return nullptr;
    const Section& s = doc->sections.items[section];
    if (doc->viewMode != 1 && pageNumber < s.firstPage) return nullptr;
    const int entry = (s.flags & kSectionMirrored) && (pageIndex & 1) ? 1 : 0;
    if (odd) *odd = entry;
    if (!s.frameSets || entry >= s.frameSetCount) return nullptr;
    return &s.frameSets[entry];
}

uint32_t GetFieldResultLineFlags(const Document* doc, const uint16_t* head) {
    switch (head[2] & 0xFF) {
    case 1: return 0x140000;
    case 7:
    case 8: return 0x200000;
    case 10: return NoteSettingsOf(doc, NoteOfMark(doc, head)).placement == kNotesAtPageFoot && (head[2] >> 8) == 0 ? 0x1140000 : 0x1040000;
    case 14: return 0x240000;
    default: return 0;
    }
}

void ClampInsets(int16_t insets[4]) {
    for (int i = 0; i < 4; ++i)
        if (insets[i] < 0) insets[i] = 0;
}

bool SectionContinuesPage(const Document* doc, const Paragraph* p) {
    if (!p || !(p->flags & kParaSectionStart) || !p->prev || p == doc->body.first) return false;
    const int index = p->section, before = p->prev->section;
    if (index == before || index >= doc->sections.count || before >= doc->sections.count) return false;
    const Section& s = doc->sections.items[index];
    const Section& b = doc->sections.items[before];
    if ((s.flags & kSectionStartKind) != kSectionStartContinuous) return false;
    return s.pageWidth == b.pageWidth && s.pageHeight == b.pageHeight &&
           (s.orientation & kOrientationLandscape) == (b.orientation & kOrientationLandscape);
}

Paragraph* PageSectionStart(const Document* doc, Paragraph* p) {
    while (p && p->prev && (!(p->flags & kParaSectionStart) || SectionContinuesPage(doc, p))) p = p->prev;
    return p;
}
