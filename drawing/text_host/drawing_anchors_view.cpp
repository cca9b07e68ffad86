// The anchor operations that start from a view: view points and page
// positions, the area objects may take, where new objects go, and
// snapping dragged points to the grid, the guides and the margins.
#include <algorithm>
#include <cstdlib>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "base/memory.h"
#include "docstruct/comments.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_host.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/inline_object.h"
#include "graphics/device_context.h"

namespace {

// One flag for the whole process, not one per view. ObjectArea reads it, and while it is nonzero
// an object on the body layer may take the whole body instead of one page.
int gKeyboardDrawingCommand = 0;

// The index is checked against both ends, so the -1 that SectionOfPage gives for an unknown page
// comes back as null here.
const Section* SectionAt(const Document* doc, int index) {
    return doc && index >= 0 && index < doc->sections.count ? &doc->sections.items[index] : nullptr;
}

const StoryArea* BodyPage(const Document* doc, int page) {
    return doc && page >= 0 && page < doc->body.areaCount ? &doc->body.areas[page] : nullptr;
}

// Adds up the body areas before the page; a page past the end gives the height of the whole body.
// With areas 15000 high, page 2 starts at 30000.
int32_t HeightAbove(const Document* doc, int page) {
    int32_t y = 0;
    for (int i = 0; i < page && i < doc->body.areaCount; ++i) y += doc->body.areas[i].height;
    return y;
}

int SectionOfPage(const Document* doc, int page) {
    return page >= 0 && page < doc->pageCount && doc->pages ? doc->pages[page].section : -1;
}

// The laid-out page whose band in the view's column holds y: the pages
// stand half a gap below their tops' predecessors.
int PageAtColumnY(const Document* doc, int32_t y) {
    // The half gap above the first page still counts as that page, and only points higher up give
    // -1. There is no lower limit: a point below the last page belongs to the last page. With tops
    // at 100 and 1200 and a half gap of 50, y 1149 is page 0, 1150 is page 1 and 49 is no page.
    if (!doc->pages || doc->pageCount <= 0 || y < doc->pages[0].y - doc->halfPageGap) return -1;
    int page = 0;
    while (page + 1 < doc->pageCount && y >= doc->pages[page + 1].y - doc->halfPageGap) ++page;
    return page;
}

// The header/footer set a page shows of its section: 1 on odd pages of a
// section whose odd and even pages differ.
int SetOfPage(const Section& s, int page) { return (s.flags & kSectionFacingPages) && (page & 1) ? 1 : 0; }

// The anchor of a layer point: a header/footer anchor of the page's
// section in the header/footer view mode, else a body anchor.
void AnchorOfPosition(const Document* doc, const PagePosition& p, ObjectAnchor* a) {
    *a = ObjectAnchor{};
    a->x = p.x;
    a->y = p.y;
    const Section* s = SectionAt(doc, SectionOfPage(doc, p.page));
    // Without a known section the point falls through to a body anchor even in the header/footer
    // view mode.
    if (doc->viewMode == 1 && s) {
        a->flags = kAnchorHeaderFooter;
        a->section = int16_t(SectionOfPage(doc, p.page));
        // In a header/footer anchor the page field holds the set, 0 or 1, and not a page number,
        // because the pages of a section share its sets. Code that reads the field has to test
        // kAnchorHeaderFooter first.
        a->page = int16_t(SetOfPage(*s, p.page));
        return;
    }
    a->page = int16_t(p.page);
}

// Converts at 1200 units to the inch: 100 pixels at 96 dpi become 1250. The division drops the
// remainder. If no screen context can be had, 96 dpi is assumed, and a resolution of zero returns
// the pixels unscaled.
int32_t ScreenPixelsToUnits(int32_t pixels, int index) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, index) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? pixels * 1200 / dpi : pixels;
}

void MergeAnchor(const void* anchor, void*) {
    // The reference leads to the batch's shared anchor, so the assignment at the end changes it
    // for later callers. Merging into a copy leaves the shared anchor alone when the merge reports
    // no result.
    ObjectAnchor& earliest = BatchEarliestAnchor();
    ObjectAnchor merged = earliest;
    if (anchor && MergeEarliestAnchor(earliest, *static_cast<const ObjectAnchor*>(anchor), &merged)) earliest = merged;
}

// The nearest guide of a counted list (count, then positions) within the
// tolerance; the first of equal distances.
bool NearestGuide(const int16_t* list, int32_t at, int32_t tolerance, int32_t* guide) {
    if (!list || list[0] <= 0) return false;
    bool found = false;
    int32_t best = 0;
    for (int i = 1; i <= list[0]; ++i) {
        const int32_t d = std::abs(at - list[i]);
        // A distance equal to the tolerance still counts. The >= keeps the earlier guide on a tie:
        // with guides at 100 and 120, a point at 110 and a tolerance of 17, the result is 100. If
        // nothing is near enough, the caller's guide value is left untouched.
        if (d > tolerance || (found && d >= best)) continue;
        found = true;
        best = d;
        *guide = list[i];
    }
    return found;
}

}  // namespace

// Returns 1 only if the point lies on the page itself. A point beside the page or in a gap returns
// 0 but still yields a page and the nearest position on it, so callers that can use a clamped
// position test the page for -1 instead of testing the result.
int ViewPointToPagePosition(const View* view, POINT point, PagePosition* out) {
    *out = PagePosition{nullptr, -1, 0, 0};
    const Document* doc = view ? view->document : nullptr;
    if (!doc) return 0;
    const int32_t y = point.y + view->scrollY;
    const int page = PageAtColumnY(doc, y);
    const StoryArea* area = BodyPage(doc, page);
    if (!area) return 0;
    // Scrolling is added first, then the page's top is taken off y alone, as the left edge of a
    // page is x 0 of the column. With scrollY 2000 and a page top of 1200, a point at y 500 stands
    // 1300 down the page.
    const int32_t x = point.x + view->scrollX, py = y - doc->pages[page].y;
    *out = {const_cast<Story*>(&doc->body), page, std::clamp<int32_t>(x, 0, area->width),
            std::clamp<int32_t>(py, 0, area->height)};
    return out->x == x && out->y == py ? 1 : 0;
}

void ViewPointsToDocPoints(const View* view, const POINT* points, int n, POINT* out) {
    for (int i = 0; i < n; ++i) {
        PagePosition p;
        ViewPointToPagePosition(view, points[i], &p);
        // A point that meets no page comes out as the origin; one beside a page is converted from
        // its clamped position. The input has been read by now, so out may be the same array as
        // points.
        out[i] = {0, 0};
        if (p.page >= 0) PagePositionToDocPoint(view->document, -1, p, &out[i]);
    }
}

void DocPointsToViewPoints(const View* view, const POINT* points, int n, POINT* out) {
    const Document* doc = view ? view->document : nullptr;
    for (int i = 0; i < n; ++i) {
        PagePosition p;
        // The entry is zeroed before its point is read, so out must be a different array from
        // points. Points that can't be placed on a laid-out page stay at the origin.
        out[i] = {0, 0};
        if (!doc || !DocPointToPagePosition(doc, points[i], &p) || p.page >= doc->pageCount) continue;
        out[i] = {p.x - view->scrollX, doc->pages[p.page].y + p.y - view->scrollY};
    }
}

// Chooses the page on which to show a section's layer: the wanted page if it lies in the section,
// after a move of one page to suit the set, else the first page that can show the set. Gives -1 if
// the section has no such page.
int LayerPageForSection(Document* doc, int section, int odd, int wanted) {
    const Section* s = SectionAt(doc, section);
    if (!s || s->firstPage < 0) return -1;
    const int first = s->firstPage;
    // After the loop this is one past the section's last page, so the tests below use a strict
    // upper bound.
    int last = first;
    while (last < doc->pageCount && SectionOfPage(doc, last) == section) ++last;
    // Outside the header/footer mode the fallback page starts after the section's title pages.
    int candidate = first + (doc->viewMode != 1 && s->titlePage > 0 ? s->titlePage : 0);
    if (s->flags & kSectionFacingPages) {
        // The odd set shows on odd pages, the even set on even ones.
        const int parity = odd ? 1 : 0;
        if ((candidate & 1) != parity) ++candidate;
        // The wanted page moves one step towards the candidate to get the right parity. In a
        // facing section on pages 4 to 7 without title pages, the odd set has candidate 5: wanted
        // 6 becomes 5, while wanted 2 becomes 3, lies outside the section and gives way to 5.
        if ((wanted & 1) != parity) wanted += wanted < candidate ? 1 : -1;
    }
    if (wanted >= first && wanted < last) return wanted;
    return candidate >= first && candidate < last ? candidate : -1;
}

void SetKeyboardDrawingCommand(int running) { gKeyboardDrawingCommand = running; }

// Gives the limits in layer coordinates. An active header/footer layer allows one page of its
// section, a keyboard command allows the whole body, and otherwise the current page is the limit.
// Without a document the 32767 square stands.
void ObjectArea(const View* view, RECT* out) {
    *out = {0, 0, 32767, 32767};
    const Document* doc = view ? view->document : nullptr;
    if (!doc) return;
    if (const Section* s = SectionAt(doc, view->drawingLayerSection)) {
        out->right = s->pageWidth;
        out->bottom = s->pageHeight;
        const int page = view->drawingLayerPage;
        // The second set stands one page height below the first on the layer, so both edges move
        // down. With pages 15000 high its area runs from 15000 to 30000.
        if ((SectionOfPage(doc, page) == view->drawingLayerSection || page > s->firstPage) && SetOfPage(*s, page)) {
            out->top += s->pageHeight;
            out->bottom += s->pageHeight;
        }
        // Leaves before the comment column is taken off, which narrows body areas only.
        return;
    }
    // The limits never fall below 32767 here, and the height of the whole body is added, so that
    // an object can be moved across page boundaries.
    if (gKeyboardDrawingCommand) {
        int32_t widest = 32767;
        for (int i = 0; i < doc->body.areaCount; ++i) widest = std::max(widest, doc->body.areas[i].width);
        out->right = widest;
        out->bottom = 32767 + HeightAbove(doc, doc->body.areaCount);
    } else {
        // A negative layer page is taken as the first. If that page has no body area yet, the
        // first section's page size stands in for it.
        const int page = std::max(view->drawingLayerPage, 0);
        out->top = HeightAbove(doc, page);
        if (const StoryArea* area = BodyPage(doc, page)) {
            out->right = area->width;
            out->bottom = out->top + area->height;
        } else if (const Section* first = SectionAt(doc, 0)) {
            out->right = first->pageWidth;
            out->bottom = out->top + first->pageHeight;
        }
    }
    // Shown comments take their column off the right.
    if (doc->optionsA & 0x400) return;
    for (int i = 0; i < doc->comments.count; ++i)
        if (IsLiveComment(doc->comments.items[i])) {
            out->right -= doc->commentAreaWidth + 94;
            // One live comment is enough to show the column, so its width must come off once and
            // not once per comment.
            break;
        }
}

// Builds a square anchor near the top left of what the view shows, inside the left and top insets
// of that page. Both outputs are optional, and neither is written when the view has no document.
void DefaultAnchor(View* view, ObjectAnchor* anchor, POINT* corner) {
    Document* doc = view ? view->document : nullptr;
    if (!doc) return;
    PagePosition p;
    ViewPointToPagePosition(view, {472, 472}, &p);
    // With no page under the point, the first page's origin is used, and the insets below then
    // push it in to the text area.
    if (p.page < 0) p = {&doc->body, 0, 0, 0};
    const StoryArea* area = BodyPage(doc, p.page);
    if (area) {
        p.x = std::max<int32_t>(p.x, area->insets[0]);
        p.y = std::max<int32_t>(p.y, area->insets[1]);
    }
    ObjectAnchor a;
    AnchorOfPosition(doc, p, &a);
    // Only a body anchor is tied to a paragraph and line. If no line is found, paragraph 0 is
    // used.
    if (!(a.flags & kAnchorHeaderFooter)) {
        int line = 0;
        const int paragraph = NearestAnchorLine(doc, p, nullptr, &line);
        a.paragraph = int16_t(paragraph < 0 ? 0 : paragraph);
        a.line = int16_t(line);
        a.section = 0;
    }
    a.horizontalOffset = p.x;
    a.verticalOffset = p.y;
    a.width = a.height = 472;
    if (corner) {
        RECT r;
        RectFromAnchor(doc, a, &r);
        *corner = {r.left, r.top};
    }
    if (anchor) *anchor = a;
}

// Completes an anchor whose size and modes the caller has set: picks the page, ties the anchor to
// a paragraph or to the page alone, and fills in the offsets. In the header/footer mode the given
// x and y are kept as they are.
void PlaceNewObject(View* view, ObjectAnchor* a) {
    Document* doc = view ? view->document : nullptr;
    if (!doc || !a) return;
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    int page = hooks.pageAtWindowLine ? hooks.pageAtWindowLine(view, 1) : std::max(view->drawingLayerPage, 0);
    const Section* s = SectionAt(doc, SectionOfPage(doc, page));
    if (doc->viewMode == 1) {
        a->flags |= kAnchorHeaderFooter;
        a->paragraph = 0;
        a->section = int16_t(SectionOfPage(doc, page) < 0 ? 0 : SectionOfPage(doc, page));
        a->page = int16_t(s ? SetOfPage(*s, page) : 0);
    } else {
        // An anchor still at zero in position and paragraph counts as not yet placed, and goes a
        // third of the way into the window. A client area 900 pixels wide at 96 dpi gives 300
        // pixels, or 3750 units.
        if (a->x == 0 && a->y == 0 && a->paragraph == 0 && view->window) {
            RECT client = {};
            GetClientRect(view->window, &client);
            const POINT third = {ScreenPixelsToUnits(client.right / 3, LOGPIXELSX),
                                 ScreenPixelsToUnits(client.bottom / 3, LOGPIXELSY)};
            PagePosition p;
            ViewPointToPagePosition(view, third, &p);
            if (p.page >= 0) {
                a->x = p.x;
                a->y = p.y;
                // The page must follow the point, since the window's third may fall on another
                // page than the one picked above.
                page = p.page;
            }
            a->flags |= kAnchorBehindText;
        }
        a->flags &= ~kAnchorHeaderFooter;
        int line = 0;
        const int paragraph = NearestAnchorLine(doc, {&doc->body, page, a->x, a->y}, nullptr, &line);
        a->page = int16_t(page);
        a->section = -1;
        a->line = int16_t(line);
        if (paragraph < 0) {
            // With no paragraph to hold the object, the paragraph field carries the page number,
            // and kAnchorPageOnly tells readers to take it so.
            a->paragraph = int16_t(page);
            a->flags |= kAnchorPageOnly;
        } else {
            a->paragraph = int16_t(paragraph);
        }
    }
    // Modes 0 and 1 measure from x directly. For other modes the caller's reference and offset are
    // kept, and the same goes for the vertical axis below.
    if (a->horizontalMode == 0 || a->horizontalMode == 1) {
        a->horizontalReference = 0;
        a->horizontalOffset = a->x;
    }
    if (a->verticalMode == 0 || a->verticalMode == 1) {
        a->verticalReference = 0;
        a->verticalOffset = a->y;
    }
}

int DevicePointToLayerPoint(View* view, POINT* point) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    Document* doc = view ? view->document : nullptr;
    // From here on the view's context is held, so a new early return has to release it first. On
    // failure the caller's point is unchanged.
    DeviceContext* dc = doc && hooks.acquireViewDC ? hooks.acquireViewDC(view) : nullptr;
    if (!dc) return 0;
    const POINT logical = {DeviceToLogicalWidth(dc, point->x), DeviceToLogicalHeight(dc, point->y)};
    PagePosition p;
    ViewPointToPagePosition(view, logical, &p);
    // A point that meets no page becomes the first page's origin, as x and y are both zero in that
    // case.
    if (p.page < 0) p = {&doc->body, 0, p.x, p.y};
    ObjectAnchor a;
    AnchorOfPosition(doc, p, &a);
    if (a.flags & kAnchorHeaderFooter) {
        // The second set stands one page height below the first on the layer.
        const Section* s = SectionAt(doc, a.section);
        // The set is folded into y and the page field then cleared, so the anchor describes one
        // tall layer for the section.
        if (s && a.page == 1) a.y += s->pageHeight;
        a.page = 0;
    }
    // Besides converting the point, this switches the view's active layer: the section for a
    // header/footer point, -1 for the body.
    if (hooks.setActiveDrawingLayer) hooks.setActiveDrawingLayer(view, (a.flags & kAnchorHeaderFooter) ? a.section : -1);
    RECT r;
    RectFromAnchor(doc, a, &r);
    *point = {r.left, r.top};
    if (hooks.releaseViewDC) hooks.releaseViewDC(view);
    return 1;
}

void MergeSelectionAnchors(View* view) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    // The merge adds to what the batch anchor already holds and doesn't reset it first. The result
    // is read through BatchEarliestAnchor.
    if (view && hooks.forEachSelectedAnchor) hooks.forEachSelectedAnchor(view, MergeAnchor, nullptr);
}

// The work is done on a copy that is written back at the end, so a failed allocation leaves the
// points as they were. Two points are treated as a pair: when one snaps, the other shifts by the
// same amount and the distance between them is kept.
void SnapPoints(Document* doc, POINT* points, int n, int inverted) {
    if (!doc || !points || n <= 0) return;
    bool grid = doc->snapToGrid != 0;
    bool guides = (doc->snapSecond & 1) != 0, margins = doc->gridOption != 0;
    // Inverting swaps the grid setting but turns guides and margins off, whatever their settings.
    if (inverted) {
        grid = !grid;
        guides = margins = false;
    }
    auto* copy = static_cast<POINT*>(AllocMem(uint32_t(n) * sizeof(POINT)));
    if (!copy) return;
    std::copy(points, points + n, copy);
    auto shiftOthers = [&](int i, int32_t dx, int32_t dy) {
        if (n != 2) return;
        copy[1 - i].x += dx;
        copy[1 - i].y += dy;
    };
    PagePosition p;
    if (grid && DocPointToPagePosition(doc, copy[0], &p)) {
        const StoryArea& area = doc->body.areas[p.page];
        // The step is the part above the low 16 bits. At least 1 is enforced because the step is a
        // divisor below.
        const int32_t stepX = std::max<int32_t>(int32_t(doc->gridHorizontal >> 16), 1);
        const int32_t stepY = std::max<int32_t>(int32_t(doc->gridVertical >> 16), 1);
        const int32_t left = area.insets[0], top = area.insets[1];
        // Rounds to the nearest grid line counted from the inset, by adding half a step before
        // dividing. With an inset of 1800 and a step of 240, x 2000 gives 320 / 240 = 1, so the
        // line is 2040 and dx is 40.
        const int32_t dx = left + stepX * ((p.x - left + stepX / 2) / stepX) - p.x;
        const int32_t dy = top + stepY * ((p.y - top + stepY / 2) / stepY) - p.y;
        copy[0].x += dx;
        copy[0].y += dy;
        shiftOthers(0, dx, dy);
    }
    const int32_t tolerance = 17 * int32_t(doc->snapTolerance);
    // Guides, then margins: the points from their unsnapped places, until
    // both axes have snapped; a later step wins on its axis.
    for (int step = 0; step < 2; ++step) {
        if (step == 0 ? !guides : !margins) continue;
        bool doneX = false, doneY = false;
        for (int i = 0; i < n && !(doneX && doneY); ++i) {
            if (!DocPointToPagePosition(doc, points[i], &p)) continue;
            const StoryArea& area = doc->body.areas[p.page];
            int32_t gx = 0, gy = 0;
            bool hitX = false, hitY = false;
            if (step == 0) {
                const HeaderFooterSet* set = GetPageHeaderFooterSet(doc, p.page, 0);
                // The set's headerTabs list serves as guide positions across the page and its
                // footerTabs list as positions down the page.
                hitX = !doneX && set && NearestGuide(set->headerTabs, p.x, tolerance, &gx);
                hitY = !doneY && set && NearestGuide(set->footerTabs, p.y, tolerance, &gy);
            } else {
                const int32_t right = area.width - area.insets[2], bottom = area.height - area.insets[3];
                // The left and top margins are tested first, so they win if the opposite margin is
                // within the tolerance too.
                if (!doneX && std::abs(p.x - area.insets[0]) <= tolerance) hitX = true, gx = area.insets[0];
                else if (!doneX && std::abs(p.x - right) <= tolerance) hitX = true, gx = right;
                if (!doneY && std::abs(p.y - area.insets[1]) <= tolerance) hitY = true, gy = area.insets[1];
                else if (!doneY && std::abs(p.y - bottom) <= tolerance) hitY = true, gy = bottom;
            }
            const int32_t dx = hitX ? gx - p.x : 0, dy = hitY ? gy - p.y : 0;
            // Starts from the original point and not from the copy, so a guide or margin replaces
            // a grid shift on this axis instead of adding to it.
            if (hitX) copy[i].x = points[i].x + dx, doneX = true;
            if (hitY) copy[i].y = points[i].y + dy, doneY = true;
            if (n == 2 && (hitX || hitY)) {
                if (hitX) copy[1 - i].x = points[1 - i].x + dx;
                if (hitY) copy[1 - i].y = points[1 - i].y + dy;
            }
        }
    }
    std::copy(copy, copy + n, points);
    FreeMem(copy);
}
