/*
 * Paints the object that a run of text stands for, such as a frame, table, drawing, rule or form
 * field. DrawObjectRun finds the object through a handle stored in the text, moves the device
 * origin to the object's corner, and then draws border, content, revision marks and selection
 * frame, each over the one before. The helpers it calls work from that moved origin, so run
 * coordinates must have the origin subtracted before they are used there. DrawDropDownButton
 * stands apart: it works in the run's own coordinates and repeats the baseline arithmetic, so a
 * change to one placement must be made to the other.
 */
#include "layout/paint_objects.h"

#include <initializer_list>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "docstruct/revisions.h"
#include "docmodel/char_format.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "layout/paint_revisions.h"
#include "layout/paint_tabs.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "drawing/text_host/drawing_host_context.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "docstruct/ole_object_hooks.h"
#include "graphics/primitives.h"
#include "layout/paint_borders.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "layout/paint_snap.h"
#include "layout/paint_tables.h"
#include "layout/layout_measure.h"
#include "layout/vertical_pages.h"
#include "graphics/painting_resources.h"
#include "docmodel/editing_view.h"

// The object's place in the text is an escape unit, one more unit, then the handle, which is why
// reading starts at offset + 2. The length test comes before the escape test so that neither the
// escape nor the handle is read past the paragraph's end. Null means the run holds no object
// escape or the lookup found nothing.
InlineObject* RunObject(Document* doc, const Paragraph* para, const TextRun& run) {
    if (!para->text || run.offset + kObjectEscUnits > para->length || para->text[run.offset] != kEscObject)
        return nullptr;
    return ObjectFromHandle(doc, HandleAt(para->text + run.offset + 2));
}

void DrawInlineObjectBorder(Document* doc, DeviceContext* dc, InlineObject* object, uint32_t flags) {
    if (object->type != 1) return;
    auto* frame = static_cast<FrameObject*>(object);
    // The index is checked at both ends because it goes straight into the document's format array;
    // a frame without a valid format gets no border or shading, not even boundary lines.
    if (frame->objectFormat < 0 || frame->objectFormat >= doc->objectFormats.count) return;
    // A copy, because the boundary lines filled in below are for display and must not reach the
    // document's stored format.
    ObjectFormat format = doc->objectFormats.items[frame->objectFormat];
    if (flags & kPaintBoundaries) {
        for (BorderLine* line : {&format.borders.top, &format.borders.bottom, &format.borders.left,
                                 &format.borders.right})
            if (!line->type) *line = {1, 0, 1, 0, 0, 15};
    }
    RECT box = {0, 0, object->width, object->height};
    DrawObjectBorders(doc, dc, &box, &format.borders, &format.shading, int(flags & kPaintPrinter));
}

void DrawSelectedObjectFrame(Document* doc, DeviceContext* dc, InlineObject* object, const TextRun& run) {
    (void)doc;
    // These two kinds are told of the selection when they are drawn and get no frame here.
    if (object->type == 10 || object->type == 11) return;
    int32_t top = 0, width = object->width, height = object->height;
    if (object->type == kObjectDrawing) {
        // The drawing's own size wins.
        if (DrawObject* drawing = static_cast<DrawingInlineObject*>(object)->drawObject) {
            RECT own;
            drawing->GetBounds(&own);
            if (own.right > own.left && own.bottom > own.top) {
                width = own.right - own.left;
                height = own.bottom - own.top;
            }
        }
    }
    // Centres the frame on the run's text height. The origin lies object->ascent above the
    // baseline, so with no baseline offset the terms cancel to run.y + textHeight / 2 - height /
    // 2: a text height of 240 and an object height of 40 put the frame 100 below run.y.
    if (object->type == 9) top = object->ascent + run.textHeight / 2 - (run.baseline & 0x7FFF) - object->height / 2;
    // One device pixel in logical units, so the frame's lines stay one pixel thick at any scale.
    const int32_t px = DeviceToLogicalWidth(dc, 1), py = DeviceToLogicalHeight(dc, 1);
    DrawFrameRect(dc, 0, top, width, top + height, px, py, GetPaintingResources().redBrush);
}

namespace {

// A bar across the run below or through the object, snapped to pixels.
void FillRevisionBar(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF colour) {
    RECT r = {left, top, right, bottom};
    // Snapping comes before the fill and may move the edges, so the bar drawn can differ slightly
    // from the rectangle asked for.
    SnapRectToDevice(dc, &r);
    if (BrushObject* brush = CreateBrush(kBrushSolid, colour, 0, colour)) {
        FillLogicalRect(dc, &r, brush);
        DestroyBrush(brush);
    }
}

// The marks of one revision kind over an object drawn at 0, 0; the run's
// own x is `runX` in these coordinates.
void DrawObjectRevisionMark(DeviceContext* dc, const InlineObject* object, const TextRun& run, int32_t runX, int style,
                            COLORREF colour) {
    const int32_t w = object->width, h = object->height;
    switch (style) {
        case 1: {
            PenObject* pen = CreatePenObject(2, 1, colour);
            if (!pen) return;
            const int32_t px = DeviceToLogicalWidth(dc, 1), py = DeviceToLogicalHeight(dc, 1);
            PenObject* old = SetDCPen(dc, pen);
            MoveToLogical(dc, 0, 0);
            // The right and bottom lines are pulled in by one pixel to stay inside the box: with w
            // = 1440 and px = 15 the right line runs at 1425, not at 1440.
            LineToLogical(dc, w - px, 0);
            LineToLogical(dc, w - px, h - py);
            LineToLogical(dc, 0, h - py);
            LineToLogical(dc, 0, 0);
            // The old pen goes back first, since a pen must not be destroyed while it is selected
            // in the device context.
            SetDCPen(dc, old);
            DestroyPen(pen);
            break;
        }
        case 4:
        case 5:
            // The bars lie below the object's bottom edge and span the run's width, not the
            // object's. For h = 600 the first fills 617 to 634 and the second, for style 5, 650 to
            // 667.
            FillRevisionBar(dc, runX, h + 17, runX + run.width, h + 34, colour);
            if (style == 5) FillRevisionBar(dc, runX, h + 50, runX + run.width, h + 67, colour);
            break;
        case 6: FillRevisionBar(dc, runX, h / 2, runX + run.width, h / 2 + 17, colour); break;
        default: break;
    }
}

void DrawObjectRevisionMarks(Document* doc, DeviceContext* dc, const InlineObject* object, const TextRun& run,
                             int32_t runX) {
    const ChangeTrackingSettings& t = doc->tracking;
    const CharFormat* cf =
        run.charFormat < doc->charFormats.count ? &doc->charFormats.items[run.charFormat] : nullptr;
    // The formatting revision comes from the object itself, the deletion and insertion from the
    // run's character format. The order is also the drawing order, so where marks overlap the
    // insertion's lies on top.
    const struct {
        int index;
        int style;
    } kinds[3] = {{object->revision, t.formatChangeMark},
                  {cf ? cf->deletionRevision : 0, t.deletionMark},
                  {cf ? cf->insertionRevision : 0, t.insertionMark}};
    for (const auto& k : kinds) {
        // An index of zero or less means no revision of that kind, and style 0 means its mark is
        // turned off; the lookup also drops indexes that have no revision.
        if (k.index <= 0 || !k.style || !GetRevision(doc, k.index)) continue;
        DrawObjectRevisionMark(dc, object, run, runX, k.style, GetRevisionColour(doc, k.index, nullptr));
    }
}

// An inline drawing paints no text of its own: with the layout option for
// it, its run's strike-through and underline become bars across the run
// (the drawing itself is painted by the drawing module).
constexpr uint32_t kLayoutOptDrawingTextLines = 0x0100;
void DrawInlineDrawingBars(Document* doc, DeviceContext* dc, const TextRun& run, int32_t x, int32_t y) {
    if (!(doc->paintLayoutOptions & kLayoutOptDrawingTextLines) || run.charFormat >= doc->charFormats.count) return;
    const CharFormat& cf = doc->charFormats.items[run.charFormat];
    // A negative text colour is drawn as colour 0.
    const COLORREF colour = GetColourRGB(uint16_t(cf.textColour > 0 ? cf.textColour : 0));
    // x and y are the origin already set on the device, so they are taken off each run coordinate.
    // With run.y = 1000, textHeight = 240 and y = 900, the strike bar runs from 220 to 237.
    const int32_t left = run.x - x, right = left + run.width;
    const int32_t baseline = run.y + (run.baseline & 0x7FFF) - y;
    if (cf.attrFlags & kCharStrike) {
        const int32_t top = run.y + run.textHeight / 2 - y;
        FillRevisionBar(dc, left, top, right, top + 17, colour);
    }
    if (cf.attrFlags & 0x0030) FillRevisionBar(dc, left, baseline + 17, right, baseline + 34, colour);
}

// An inline drawing sits on the document's inline-drawing page and is
// painted into the object's own box at the run.
void DrawInlineDrawing(View* view, DeviceContext* dc, DrawingInlineObject* object, uint32_t flags) {
    DrawObject* drawing = object->drawObject;
    if (!drawing) return;
    Document* doc = view->document;
    DrawingPage* page = GetInlineDrawingPage(doc);
    if (!page) return;
    bool placed = false;
    // The drawing is added to the page just once, however often it is painted; the search keeps
    // repaints from piling up duplicates.
    for (int32_t i = 0; i < page->count && !placed; ++i) placed = page->objects[i] == drawing;
    if (!placed) AddDrawingObject(page, drawing);
    DrawContext context;
    InitDrawContext(&context, view, doc, dc);
    PagePaintPass record = {flags, -1, 0, 0};
    // The context keeps a pointer to this local record, so the record must live until the drawing
    // is done.
    context.spare = &record;
    HostContextScope scope;
    scope.Enter(&context, page);
    RECT own;
    // Group geometry is brought up to date before the bounds are read, as the size below depends
    // on them.
    drawing->ComputeGroupGeometry();
    drawing->GetBounds(&own);
    const int32_t w = own.right - own.left, h = own.bottom - own.top;
    // Each side falls back separately to the object's stored size when the drawing's own bounds
    // are empty in that direction.
    const SIZE size = {w > 0 ? w : object->width, h > 0 ? h : object->height};
    page->PlaceObjectInRect(&context, drawing, size, dc, (flags & kPaintPrinter) ? 0 : 1);
    scope.Leave();
}

}  // namespace

void DrawObjectRun(View* view, DeviceContext* dc, Story* story, Paragraph* para, int runIndex, uint32_t flags) {
    Document* doc = view->document;
    const TextRun& run = para->runs[runIndex];
    InlineObject* object = RunObject(doc, para, run);
    if (!object || !IsObjectShown(doc, object, (flags & kPaintPrinter) != 0)) return;
    // Distance from the run's top to the baseline the object sits on, shifted by the character
    // format's baseline offset. The mask keeps the top bit of the field out of the distance.
    const int32_t ascent = (run.baseline & 0x7FFF) - GetBaselineOffset(doc, run.charFormat);
    const int32_t x = run.x;
    int32_t above = object->ascent;
    // On a vertical page a picture is turned back to stand upright in the
    // box its line gave it (its height along the line, its width across).
    const bool upright = ObjectStandsUpright(doc, story, para, object);
    if (upright) {
        int fontAscent = 0, fontDescent = 0, below = 0;
        if (!SelectMeasureFont(doc, run.charFormat, L'x', &fontAscent, &fontDescent)) fontAscent = fontDescent = 0;
        UprightObjectReach(object, fontAscent, fontDescent, &above, &below);
    }
    // Puts the object's baseline on the run's: with run.y = 1000, ascent = 300 and above = 200 the
    // top is at 1100. In an object paragraph the run's own top is used as it is.
    const int32_t y = (para->flags & kParaObject) ? run.y : run.y + ascent - above;
    const int saved = SaveDCState(dc);
    // Without a saved state the origin could not be put back, so nothing is drawn. Past this point
    // every path must reach the restore at the end, so the cases below break and do not return.
    if (!saved) return;
    const SIZE box = {LONG(object->width), LONG(object->height)};
    MoveOriginAndTurn(dc, x, y, upright ? &box : nullptr, upright ? 3 : 0);
    // The selection shows in window painting alone, and for this very object, not for others of
    // its kind.
    const bool selected = (flags & kPaintWindow) && view->cursorKind == kCursorFrame && view->selectedFrame == object;
    DrawInlineObjectBorder(doc, dc, object, flags);
    switch (object->type) {
        case 1: {
            // This local hides the outer story: what is drawn is area 0 of the frame's own text,
            // and from the moved origin.
            Story* story = static_cast<FrameObject*>(object)->story;
            if (story && story->areaCount > 0 && story->areas[0].firstParagraph)
                DrawStoryOnPage(view, dc, story, 0, flags);
            break;
        }
        case 2: {
            Table* table = static_cast<TableObject*>(object)->table;
            if (table) DrawTableFragment(view, dc, table, runIndex, flags);
            break;
        }
        case 13:
            DrawInlineDrawing(view, dc, static_cast<DrawingInlineObject*>(object), flags);
            // The bars are worked out along an unturned line, so they are left out when the origin
            // has been turned.
            if (!upright) DrawInlineDrawingBars(doc, dc, run, x, y);
            break;
        case 8: {
            // An embedded object draws itself, or its stored picture.
            auto* ole = static_cast<OleInlineObject*>(object);
            const RECT box = {0, 0, object->width, object->height};
            if (ole->site) GetOleObjectHooks().drawObject(doc, ole->site, dc, &box);
            break;
        }
        case 9: DrawHorizontalRule(doc, dc, static_cast<HorizontalRuleObject*>(object), run, flags); break;
        case 10:
            DrawCheckBoxObject(view, dc, static_cast<CheckBoxObject*>(object), run.charFormat, object->ascent,
                               selected, int(flags));
            break;
        case 11:
            DrawDropDownObject(view, dc, static_cast<DropDownObject*>(object), run.charFormat, object->ascent,
                               selected, int(flags));
            break;
        default: break;
    }
    // Tables are left out here. As x is run.x, the last argument is 0 and the bars begin at the
    // object's left edge.
    if (object->type != 2 && RevisionMarksShown(doc, flags)) DrawObjectRevisionMarks(doc, dc, object, run, run.x - x);
    if (selected) DrawSelectedObjectFrame(doc, dc, object, run);
    RestoreDCState(dc, -1);
}

void DrawDropDownButton(View* view, Story* story, int area, DeviceContext* dc) {
    if (view->cursorKind != kCursorFrame || !view->selectedFrame) return;
    InlineObject* object = view->selectedFrame;
    // The anchor must be in the story being painted, and the area is compared further down, so the
    // button appears in the pass over its own area.
    if (object->type != kObjectDropDown || object->anchorStory != story || !object->anchorParagraph) return;
    if (static_cast<DropDownObject*>(object)->entryCount < 1) return;
    Paragraph* para = object->anchorParagraph;
    const int runIndex = object->anchorRun;
    // The range tests must stay ahead of RunArea, which indexes the runs.
    if (runIndex < 0 || runIndex >= para->runCount || RunArea(para->runs[runIndex]) != area) return;
    const TextRun& run = para->runs[runIndex];
    Document* doc = view->document;
    const int32_t baseline = run.y + (run.baseline & 0x7FFF) - GetBaselineOffset(doc, run.charFormat);
    // The button is a square to the right of the field: an ascent of 200 and a descent of 40 give
    // a side of 240.
    const int32_t left = run.x + object->width, width = object->ascent + object->descent;
    RECT r = {left, baseline - object->ascent, left + width, baseline + object->descent};
    if (width <= 0) return;
    const int32_t px = DeviceToLogicalWidth(dc, 1), py = DeviceToLogicalHeight(dc, 1);
    FillLogicalRect(dc, &r, GetStockBrush(9));
    RECT edge = {r.left, r.top, r.right, r.top + py};
    FillLogicalRect(dc, &edge, GetStockBrush(11));
    edge = {r.left, r.top, r.left + px, r.bottom};
    FillLogicalRect(dc, &edge, GetStockBrush(11));
    // The bottom and right edges are filled after the top and left ones, so they own the corners
    // they share.
    edge = {r.left, r.bottom - py, r.right, r.bottom};
    FillLogicalRect(dc, &edge, GetStockBrush(10));
    edge = {r.right - px, r.top, r.right, r.bottom};
    FillLogicalRect(dc, &edge, GetStockBrush(10));
    // A black triangle pointing down, centred.
    const int32_t d = width / 4, mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    const POINT triangle[3] = {{mx - d, my - d / 2}, {mx + d, my - d / 2}, {mx, my + d / 2}};
    DrawPolygon(dc, triangle, 3, GetStockPen(20), GetStockBrush(5));
    DrawFrameRect(dc, r.left, r.top, r.right, r.bottom, 5, 5, GetStockBrush(5));
}
