/*
 * Answers whether a body page is set vertically and turns stored page geometry between two views
 * of the same page: as shown, and as its lines run. The turns swap width with height and rotate
 * the four margins one place, and the two area turns undo each other. Drawing brackets its work
 * with a begin and end pair that turns the body's stored area in place, so other readers of that
 * area see the turned form until the end call.
 */
#include "layout/vertical_pages.h"

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "graphics/device_context.h"
#include "layout/paint_snap.h"

bool IsVerticalPageSection(const Document* doc, int section) {
    if (!doc || section < 0 || section >= doc->sections.count) return false;
    if (doc->viewMode != 0 && doc->viewMode != 1) return false;
    return (doc->sections.items[section].flags & kSectionVerticalText) != 0;
}

int BodyPageTurns(const Document* doc, int page) {
    if (!doc || page < 0 || page >= doc->pageCount || page >= doc->body.areaCount || !doc->pages) return 0;
    return IsVerticalPageSection(doc, doc->pages[page].section) ? 1 : 0;
}

bool ObjectStandsUpright(const Document* doc, const Story* story, const Paragraph* para, const InlineObject* object) {
    if (!doc || !para || !object || story != &doc->body) return false;
    if (object->type != kObjectDrawing && object->type != kObjectOle) return false;
    return IsVerticalPageSection(doc, para->section);
}

void UprightObjectReach(const InlineObject* object, int ascent, int descent, int* above, int* below) {
    const int width = object->width > 0 ? object->width : 0;
    // The text's middle lies (ascent - descent) / 2 above the baseline: width 100, ascent 80 and
    // descent 20 give 50 + 30 = 80 above and 20 below.
    int up = width / 2 + (ascent - descent) / 2;
    // Clamping keeps both reaches from going negative: width 20 with the same text gives 40, cut
    // to 20, so the object stands on the baseline.
    if (up > width) up = width;
    if (up < 0) up = 0;
    *above = up;
    *below = width - up;
}

void TurnPageGeometryForLines(int32_t size[2], int16_t margins[4]) {
    const int32_t w = size[0];
    size[0] = size[1];
    size[1] = w;
    // Turned back a quarter: the page's top edge is where the lines start,
    // its right edge where the first line stands.
    const int16_t m[4] = {margins[0], margins[1], margins[2], margins[3]};
    margins[0] = m[1];
    margins[1] = m[2];
    margins[2] = m[3];
    margins[3] = m[0];
}

void TurnAreaForView(StoryArea* area) {
    const int32_t w = area->width;
    area->width = area->height;
    area->height = w;
    const int16_t m[4] = {area->insets[0], area->insets[1], area->insets[2], area->insets[3]};
    // Reverses the margin order of TurnPageGeometryForLines: {1, 2, 3, 4} becomes {2, 3, 4, 1}
    // there and returns to {1, 2, 3, 4} here.
    area->insets[0] = m[3];
    area->insets[1] = m[0];
    area->insets[2] = m[1];
    area->insets[3] = m[2];
}

void TurnAreaForLines(StoryArea* area) {
    int32_t size[2] = {area->width, area->height};
    TurnPageGeometryForLines(size, area->insets);
    area->width = size[0];
    area->height = size[1];
}

int BeginDrawingPageLines(Document* doc, DeviceContext* dc, int page) {
    if (!BodyPageTurns(doc, page)) return 0;
    const int saved = SaveDCState(dc);
    if (!saved) return 0;
    StoryArea& area = doc->body.areas[page];
    // Taken while the area is still in the view's form, so its height becomes the lines' width;
    // after TurnAreaForLines the sides would be exchanged twice.
    const SIZE lines = {LONG(area.height), LONG(area.width)};
    MoveOriginAndTurn(dc, 0, 0, &lines, 1);
    dc->uprightEastAsian = 1;
    TurnAreaForLines(&area);
    return saved;
}

void EndDrawingPageLines(Document* doc, DeviceContext* dc, int page, int saved) {
    if (!saved) return;
    TurnAreaForView(&doc->body.areas[page]);
    // Restores the most recent save, so saves made since the begin call must already be undone;
    // the saved value only tells whether anything was turned.
    RestoreDCState(dc, -1);
}
