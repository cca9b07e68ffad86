#include "view/view_drawing_points.h"

#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/drawing_anchors.h"
#include "layout/pagination.h"
#include "view/view_caret_display.h"

int ViewPointToPagePosition(View* view, POINT point, PagePosition* out) {
    *out = PagePosition{};
    out->page = -1;
    Document* doc = view ? view->document : nullptr;
    if (!doc || doc->pageCount <= 0) return 0;
    const int32_t y = point.y + view->scrollY;
    const int page = GetPageAtY(doc, y);
    if (page < 0 || page >= doc->pageCount || page >= doc->body.areaCount) return 0;
    const StoryArea& area = doc->body.areas[page];
    out->story = &doc->body;
    out->page = page;
    const int32_t x = point.x + view->scrollX, py = y - doc->pages[page].y;
    out->x = std::max<int32_t>(0, std::min<int32_t>(x, area.width));
    out->y = std::max<int32_t>(0, std::min<int32_t>(py, area.height));
    return out->x == x && out->y == py ? 1 : 0;
}

void ViewPointsToDocPoints(View* view, int n, const POINT* points, POINT* out) {
    for (int i = 0; i < n; ++i) {
        PagePosition p;
        ViewPointToPagePosition(view, points[i], &p);
        out[i] = {0, 0};
        if (p.page >= 0) PagePositionToDocPoint(view->document, -1, p, &out[i]);
    }
}

void DocPointsToViewPoints(View* view, int n, const POINT* points, POINT* out) {
    const Document* doc = view->document;
    for (int i = 0; i < n; ++i) {
        PagePosition p;
        DocPointToPagePosition(doc, points[i], &p);
        const int32_t top = p.story && p.page >= 0 && p.page < doc->pageCount ? doc->pages[p.page].y : 0;
        out[i] = {p.x - view->scrollX, top + p.y - view->scrollY};
    }
}

int LayerPageForSection(Document* doc, int section, int odd, int wanted) {
    if (!doc || section < 0 || section >= doc->sections.count) return -1;
    const Section& s = doc->sections.items[section];
    // The section's pages, laying out more while the layout goes on.
    int end = s.firstPage;
    for (;;) {
        while (end < doc->pageCount && doc->pages[end].section == section) ++end;
        if (end < doc->pageCount || !doc->mainLayout) break;
        const int before = doc->pageCount;
        RelayoutToPage(doc, before + 1, 0);
        if (doc->pageCount == before) break;
    }
    int candidate = s.firstPage + (doc->viewMode != 1 && s.titlePage > 0 ? s.titlePage : 0);
    if (s.flags & kSectionFacingPages) {
        const int parity = odd ? 1 : 0;
        if ((candidate & 1) != parity) ++candidate;
        if ((wanted & 1) != parity) wanted += wanted > candidate ? -1 : 1;
    }
    auto inSection = [&](int page) { return page >= s.firstPage && page < end; };
    if (inSection(wanted) && wanted >= candidate) return wanted;
    return inSection(candidate) ? candidate : -1;
}
