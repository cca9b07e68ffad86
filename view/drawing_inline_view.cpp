/*
 * Puts the drawing of an inline object where its line stands on the page. It finds the run that
 * holds the object, asks for the page origin of that run, and sets the drawing's bounds from the
 * run's position and the object's size. When there is no such run or origin, the drawing still
 * joins the page but keeps its old bounds.
 */
#include "view/drawing_inline_view.h"

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "drawing/text_host/drawing_inline.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "view/view_hit_test.h"
#include "view/view_state.h"

namespace {

// The run that holds the object's escape (the anchor's run index is not
// kept up to date by every edit); -1 when none does.
int RunOfObject(const Document* doc, const Paragraph* p, const InlineObject* object) {
    for (int i = 0; p && i < p->runCount; ++i)
        if ((p->runs[i].flags & kRunObject) && GetInlineObjectOfRun(doc, p, i) == object) return i;
    return -1;
}

}  // namespace

void PlaceInlineDrawingObject(View* view, DeviceContext*, DrawingInlineObject* object, uint32_t flags) {
    DrawObject* drawing = object ? object->drawObject : nullptr;
    if (!view || !drawing) return;
    const bool wasPlacing = (view->flags & kViewPlacingInlineDrawing) != 0;
    view->flags |= kViewPlacingInlineDrawing;
    Document* doc = view->document;
    if (DrawingPage* page = GetInlineDrawingPage(doc)) {
        bool onPage = false;
        for (int32_t i = 0; i < page->count && !onPage; ++i) onPage = page->objects[i] == drawing;
        if (!onPage) AddDrawingObject(page, drawing);
    }
    Paragraph* p = object->anchorParagraph;
    const int run = RunOfObject(doc, p, object);
    PositionPageInfo info{};
    if (run >= 0 && object->anchorStory &&
        GetPositionPageInfo(object->anchorStory, p->runs[run].areaColumn & 0x0FFF, view->pageHint, &info) >= 0) {
        const TextRun& r = p->runs[run];
        int32_t top = r.y;
        // Outside a kParaObject paragraph the object stands on the baseline: with y 100, baseline
        // 40, baseline offset 5 and ascent 30, the top is 100 + 40 - 5 - 30 = 105.
        if (!(p->flags & kParaObject))
            top = r.y + (r.baseline & 0x7FFF) - GetBaselineOffset(doc, r.charFormat) - object->ascent;
        int32_t width, height;
        GetInlineDrawingAnchorSize(object, &width, &height);
        const RECT rect = {info.originX + r.x, info.originY + top, info.originX + r.x + width,
                           info.originY + top + height};
        const RECT before = drawing->bounds;
        // The drawing keeps its own turn and flips: only its frame moves.
        drawing->SetBounds(rect);
        // The bounds are read back after SetBounds, so the drawing is told only when its frame
        // really differs.
        if (!(flags & kPlaceQuietly) && !EqualRect(&before, &drawing->bounds)) drawing->TouchGeometry();
    }
    // Cleared only when this call set it, since a caller may already be placing.
    if (!wasPlacing) view->flags &= ~kViewPlacingInlineDrawing;
}

