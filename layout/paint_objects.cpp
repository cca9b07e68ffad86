#include "layout/paint_objects.h"

#include <initializer_list>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "graphics/device_context.h"
#include "graphics/primitives.h"
#include "layout/paint_borders.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "layout/paint_snap.h"
#include "layout/paint_tables.h"
#include "shell/paint_resources_least.h"
#include "view/view_cursor.h"

InlineObject* RunObject(Document* doc, const Paragraph* para, const TextRun& run) {
    if (!para->text || run.offset + kObjectEscUnits > para->length || para->text[run.offset] != kEscObject)
        return nullptr;
    return ObjectFromHandle(doc, HandleAt(para->text + run.offset + 2));
}

void DrawInlineObjectBorder(Document* doc, DeviceContext* dc, InlineObject* object, uint32_t flags) {
    if (object->type != 1) return;
    auto* frame = static_cast<FrameObject*>(object);
    if (frame->objectFormat < 0 || frame->objectFormat >= doc->objectFormats.count) return;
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
    if (object->type == 10 || object->type == 11) return;
    int32_t top = 0;
    if (object->type == 9) top = object->ascent + run.textHeight / 2 - (run.baseline & 0x7FFF) - object->height / 2;
    const int32_t px = DeviceToLogicalWidth(dc, 1), py = DeviceToLogicalHeight(dc, 1);
    DrawFrameRect(dc, 0, top, object->width, top + object->height, px, py, GetPaintingResources().redBrush);
}

void DrawObjectRun(View* view, DeviceContext* dc, Paragraph* para, int runIndex, uint32_t flags) {
    Document* doc = view->doc;
    const TextRun& run = para->runs[runIndex];
    InlineObject* object = RunObject(doc, para, run);
    if (!object) return;
    const int32_t ascent = (run.baseline & 0x7FFF) - GetBaselineOffset(doc, run.charFormat);
    const int32_t x = run.x;
    const int32_t y = (para->flags & kParaObject) ? run.y : run.y + ascent - object->ascent;
    const int saved = SaveDCState(dc);
    if (!saved) return;
    MoveOriginAndTurn(dc, x, y, nullptr, 0);
    const bool selected = (flags & kPaintWindow) && view->cursorKind == kCursorFrame && view->selectedObject == object;
    DrawInlineObjectBorder(doc, dc, object, flags);
    switch (object->type) {
        case 1: {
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
        case 11:
            DrawDropDownObject(view, dc, static_cast<DropDownObject*>(object), run.charFormat, object->ascent,
                               selected, int(flags));
            break;
        default: break;
    }
    if (selected) DrawSelectedObjectFrame(doc, dc, object, run);
    RestoreDCState(dc, -1);
}
