/*
 * Finds, measures and paints the square that stands for the selected drawing object's anchor on
 * one page. PaintAnchorMarker asks AnchorMarkerRect for the rectangle and kind; that function gets
 * the anchor from MarkerAnchorOf, which reads the selection and, during a marker drag, overrides
 * it with the view's packed drag value. The anchor's flags then choose between a square beside a
 * paragraph's column and one at the page corner. An empty rectangle means no marker, so the
 * helpers that compute it may return without writing to it.
 */
#include "view/anchor_markers.h"

#include <algorithm>
#include <unordered_map>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/page_formats.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "drawing/text_host/drawing_anchors.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/object_mode.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "layout/page_areas.h"
#include "view/view_objects.h"
#include "view/view_state.h"

namespace {

constexpr uint32_t kAnchorFlagBits = 0xF0;
// How far below the line's top the marker starts.
constexpr int32_t kMarkerDrop = 17;

// The anchor of the object selected on the view's current drawing layer:
// the anchor record the drawing keeps, else its host item's placement.
bool SelectedAnchor(View* view, MarkerAnchor* out) {
    LayerSelection* s = GetCurrentLayerSelection(view);
    if (!s || !s->selected) return false;
    DrawObject* object = s->layer ? FindObjectByHostItem(s->layer, s->selected) : nullptr;
    if (const ObjectAnchor* a = object ? AnchorOfItemData(object->hostItemData) : nullptr) {
        *out = {a->flags & kAnchorFlagBits, a->paragraph, a->line, a->page, a->section};
        return true;
    }
    *out = AnchorOfHostItem(s->selected);
    return true;
}

// The column number lies above the low twelve bits: 0x2005 gives column 2.
int ColumnOf(const TextRun& run) { return run.areaColumn >> 12; }

const PageFormat* PageFormatOf(const Document* doc, const Paragraph* p) {
    return p->pageFormat < doc->pageFormats.count ? &doc->pageFormats.items[p->pageFormat] : nullptr;
}

// The square left of the column that the paragraph's first line starts in;
// `area` is the laid-out page of the story that shows it and (ox, oy) the
// story page's corner on the page.
void ColumnMarker(const Document* doc, const Story* story, int area, const Paragraph* p, DeviceContext* dc,
                  int32_t ox, int32_t oy, RECT* r) {
    if (!p || p->runCount == 0 || !story || area < 0 || area >= story->areaCount) return;
    const StoryArea& a = story->areas[area];
    const int32_t w = a.width - a.insets[0] - a.insets[2];
    const int32_t x = a.insets[0] + GetColumnsTotalWidth(PageFormatOf(doc, p), w, ColumnOf(p->runs[0]));
    // The height conversion serves this horizontal distance too.
    const int32_t d = DeviceToLogicalHeight(dc, 20);
    // Near the page's left edge the square is held at 0 instead of running off the page: a column
    // at 200 with d = 300 would otherwise start it at -100.
    const int32_t left = std::max<int32_t>(ox + x - d, 0);
    const int32_t top = oy + p->runs[0].lineTop + kMarkerDrop;
    // The side is four fifths of d, which leaves a fifth as the gap before the column: d = 300
    // gives a side of 240 and a gap of 60, unless the limit at 0 moved the square.
    const int32_t s = d * 8 / 10;
    *r = {left, top, left + s, top + s};
}

void CornerMarker(const Document* doc, int section, DeviceContext* dc, RECT* r) {
    if (section < 0 || section >= doc->sections.count) return;
    const Section& s = doc->sections.items[section];
    const int32_t m = std::min(s.marginLeft, s.marginTop) / 10;
    *r = {m, m, m + DeviceToLogicalWidth(dc, 32), m + DeviceToLogicalHeight(dc, 32)};
}

int SectionOfPage(const Document* doc, int page) {
    return page >= 0 && page < doc->pageCount ? doc->pages[page].section : -1;
}

// The anchor the marker stands for: while its marker is dragged, the
// object's anchor moved to the paragraph and line the drag points at.
bool MarkerAnchorOf(Document* doc, View* v, MarkerAnchor* a) {
    if (!SelectedAnchor(v, a)) return false;
    if (v->mouseState == kMouseAnchorDrag) {
        bool footer = false;
        UnpackAnchorDragValue(v->anchorDragValue, &a->paragraph, &a->line, &footer);
        // A header/footer anchor keeps its section and set during the drag; only the footer bit
        // follows the drag value, so the marker can cross between header and footer.
        if (a->flags & kMarkerAnchorHeaderFooter) {
            a->flags = (a->flags & ~kMarkerAnchorFooter) | (footer ? kMarkerAnchorFooter : 0);
        } else {
            const int storyPage = PageOfParagraph(&doc->body, a->paragraph);
            // A paragraph on no laid-out page gives -1, which equals no page from 0 up, so no page
            // shows the marker for it.
            a->page = storyPage < 0 ? -1 : GetPositionPageInfo(&doc->body, storyPage, -1, nullptr);
        }
        return true;
    }
    return v->mouseState == 0 || IsViewDragRunning();
}

}  // namespace

MarkerAnchor AnchorOfHostItem(const InlineObject* host) {
    MarkerAnchor a = {};
    if (!host) return a;
    a.flags = host->placementFlags & kAnchorFlagBits;
    a.paragraph = host->placementParagraph;
    if (a.flags & kMarkerAnchorHeaderFooter) {
        // A header/footer object's placement page is its section twice and its set.
        a.page = host->placementPage & 1;
        // For example, a placement page of 7 is section 3, set 1.
        a.section = host->placementPage >> 1;
    } else {
        a.page = host->placementPage;
        a.section = host->headerSection;
    }
    return a;
}

uint32_t PackAnchorDragValue(int32_t paragraph, int32_t line, bool footer) {
    return uint32_t(uint16_t(int16_t(paragraph))) + (uint32_t(line & 0x7FFF) << 16) + (footer ? 0x80000000u : 0);
}

void UnpackAnchorDragValue(uint32_t value, int32_t* paragraph, int32_t* line, bool* footer) {
    *paragraph = int32_t(value & 0xFFFF);
    *line = int32_t((value >> 16) & 0x7FFF);
    *footer = (value & 0x80000000u) != 0;
}

int PageOfParagraph(const Story* story, int32_t index) {
    if (!story || index < 0) return -1;
    // The paragraphs' indices, walked once for every page's ends.
    std::unordered_map<const Paragraph*, int32_t> ends;
    for (int i = 0; i < story->areaCount; ++i) {
        // emplace leaves an existing entry alone, so a paragraph that ends one page and begins the
        // next is entered once. The -1 stays for a paragraph the walk does not meet, and the range
        // test below then rejects that page.
        ends.emplace(story->areas[i].firstParagraph, -1);
        ends.emplace(story->areas[i].lastParagraph, -1);
    }
    int32_t i = 0;
    for (const Paragraph* p = story->first; p; p = p->next, ++i) {
        auto at = ends.find(p);
        if (at != ends.end()) at->second = i;
    }
    for (int k = 0; k < story->areaCount; ++k) {
        const StoryArea& a = story->areas[k];
        if (!a.firstParagraph || !a.lastParagraph) continue;
        const int32_t first = ends[a.firstParagraph], last = ends[a.lastParagraph];
        // Both ends count, so a paragraph split over pages 2 and 3 is reported on page 2.
        if (first >= 0 && last >= 0 && first <= index && index <= last) return k;
    }
    return -1;
}

int AnchorMarkerRect(Document* doc, int page, DeviceContext* dc, RECT* rect, int* kind) {
    if (!doc || !rect) return 0;
    View* v = doc->firstView;
    if (!v || ((v->flags & kViewPaintActive) && (v->flags & kViewAutoScrolling))) return 0;
    MarkerAnchor a;
    if (!MarkerAnchorOf(doc, v, &a)) return 0;
    *rect = {0, 0, 0, 0};
    bool corner = false;
    int compare = page;
    if (a.flags & kMarkerAnchorHeaderFooter) {
        const int section = SectionOfPage(doc, page);
        if (section != a.section || section < 0 || section >= doc->sections.count) return 0;
        // With facing pages the set goes by the parity of the page index: set 1 shows on odd
        // indices, set 0 on even ones.
        if ((doc->sections.items[section].flags & kSectionFacingPages) && (page & 1) != a.page) return 0;
        // Here a.page is a set index, not a page; comparing it with itself lets the test below
        // pass once section and side have matched.
        compare = a.page;
    }
    if (a.page == compare) {
        if (a.flags & kMarkerAnchorHeaderFooter) {
            const Section& s = doc->sections.items[a.section];
            const HeaderFooterSet* set = a.page >= 0 && a.page < s.frameSetCount ? &s.frameSets[a.page] : nullptr;
            const InlineObject* frame = set ? ((a.flags & kMarkerAnchorFooter) ? set->footer : set->header) : nullptr;
            const Story* story = frame && frame->type == kObjectFrame ? static_cast<const FrameObject*>(frame)->story
                                                                       : nullptr;
            if (story) {
                const Paragraph* p = ParagraphAtIndex(story, a.paragraph);
                if (!p) p = story->first;
                ColumnMarker(doc, story, 0, p, dc, frame->x, frame->y, rect);
            } else {
                corner = true;
                CornerMarker(doc, a.section, dc, rect);
            }
        } else if (a.flags & kMarkerAnchorOnPage) {
            corner = true;
            CornerMarker(doc, SectionOfPage(doc, page), dc, rect);
        } else {
            const Paragraph* p = ParagraphAtIndex(&doc->body, a.paragraph);
            if (p && !(p->flags & kParaObject)) ColumnMarker(doc, &doc->body, page, p, dc, 0, 0, rect);
        }
    }
    if (rect->left == rect->right || rect->top == rect->bottom) return 0;
    // The corner is tested first, so a fixed anchor shown at the corner is reported as a corner
    // marker.
    if (kind) *kind = corner ? kMarkerPageCorner : (a.flags & kMarkerAnchorFixed) ? kMarkerFixed : kMarkerOrdinary;
    return 1;
}

int PaintAnchorMarker(Document* doc, int page, DeviceContext* dc) {
    RECT r;
    int kind = kMarkerOrdinary;
    if (!dc || !AnchorMarkerRect(doc, page, dc, &r, &kind)) return 0;
    // Stock brushes: 4 white, 2 light grey, 3 dark grey, 5 black.
    const int inside = kind == kMarkerFixed ? 3 : kind == kMarkerPageCorner ? 2 : 4;
    // The fill comes first; in the other order it would cover the frame.
    FillLogicalRect(dc, &r, GetStockBrush(inside));
    DrawFrameRect(dc, r.left, r.top, r.right, r.bottom, DeviceToLogicalWidth(dc, 1), DeviceToLogicalHeight(dc, 1),
                  GetStockBrush(5));
    return 1;
}
