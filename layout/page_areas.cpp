#include "layout/page_areas.h"

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "shell/header_footer_least.h"
#include "docmodel/story.h"
#include "view/docmodel_least.h"

namespace {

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

int GetAreaTextAlignment(const Story* story, int, int out[3]) {
    out[0] = out[1] = out[2] = 0;
    const int kind = story->kindFlags & kStoryKindMask;
    // Frames and cells carry their own alignment once their layout is
    // built; until then their areas align like the body's.
    return kind == kStoryBody || kind == kStoryFrame || kind == kStoryCell;
}

namespace {
constexpr uint32_t kSectionMirrored = 0x0080;
constexpr uint32_t kStateWrapToWindow = 0x20000000;
constexpr int kWindowPageHeight = 14400;
constexpr int kWindowPageMargin = 117;
}  // namespace

int GetSectionPageArea(const Document* doc, int section, int pageIndex, int32_t size[2], int16_t margins[4]) {
    if (doc->layoutFlags & kStateWrapToWindow) {
        size[0] = 32767;  // the window width, unknown until the view tells it
        size[1] = kWindowPageHeight;
        margins[0] = margins[2] = kWindowPageMargin;
        margins[1] = margins[3] = 0;
        return pageIndex < kMaxLaidOutPages;
    }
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
    return pageIndex < kMaxLaidOutPages;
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
    case 10: return doc->notes.placement == 0 && (head[2] >> 8) == 0 ? 0x1140000 : 0x1040000;
    case 14: return 0x240000;
    default: return 0;
    }
}

void ClampInsets(int16_t insets[4]) {
    for (int i = 0; i < 4; ++i)
        if (insets[i] < 0) insets[i] = 0;
}
