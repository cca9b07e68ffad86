#include "view/view_hit_test.h"

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_scrolling.h"

namespace {

// Walks the line-start runs of a page's body area.
template <typename F>
void ForEachLine(Story* body, int page, F f) {
    if (page < 0 || page >= body->areaCount) return;
    const StoryArea& area = body->areas[page];
    for (Paragraph* p = area.firstParagraph; p; p = p->next) {
        for (int i = 0; i < p->runCount; ++i) {
            const TextRun& r = p->runs[i];
            if ((r.areaColumn & 0x0FFF) != page) continue;
            if (i == 0 || (r.flags & kRunLineStart)) {
                if (!f(p, i)) return;
            }
        }
        if (p == area.lastParagraph) break;
    }
}

}  // namespace

bool FindBodyPositionAt(View* view, int page, int32_t x, int32_t y, TextPosition* out, bool* selectionBar) {
    Story* body = &view->doc->body;
    Paragraph* best = nullptr;
    int bestRun = 0;
    int32_t bestDistance = 0x7FFFFFFF;
    ForEachLine(body, page, [&](Paragraph* p, int i) {
        const TextRun& r = p->runs[i];
        if (p->flags & kParaHidden) return true;
        const int32_t top = r.lineTop, bottom = r.lineTop + r.lineHeight;
        const int32_t d = y < top ? top - y : y >= bottom ? y - bottom + 1 : 0;
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
            bestRun = i;
        }
        return d != 0;
    });
    if (!best) return false;
    TextPosition pos{best, best->runs[bestRun].offset, uint16_t(bestRun), 0};
    if (selectionBar) *selectionBar = x < best->runs[bestRun].leftBound;
    PositionFromX(body, &pos, x);
    *out = pos;
    return true;
}

HitResult HitTestViewPoint(View* view, int32_t windowX, int32_t windowY) {
    HitResult hit = {};
    Document* doc = view->doc;
    if (doc->pageCount <= 0) return hit;
    const int page = GetPageAtWindowY(view, windowY);
    const int32_t scale = view->logicalScale > 0 ? view->logicalScale : 1200;
    hit.page = page;
    hit.x = ScaleSigned(windowX, scale, ViewDpiX()) + view->scrollX;
    hit.y = ScaleSigned(windowY, scale, ViewDpiY()) + view->scrollY - doc->pages[page].y;
    bool bar = false;
    if (FindBodyPositionAt(view, page, hit.x, hit.y, &hit.position, &bar)) {
        hit.kind = kHitText;
        hit.story = &doc->body;
        hit.inSelectionBar = bar ? 1 : 0;
    }
    return hit;
}
