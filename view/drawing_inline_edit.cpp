/*
 * Inserts a new drawing into the text and runs drawing commands on one that already stands there.
 * Both work on the document's inline drawing page and mark the view as placing while the drawing
 * code runs. The inline object holds a counted reference to its drawing and the drawing points
 * back through hostItem, so the two links are set together. After a command, the object takes over
 * the size, wrap distances, name and display flags the drawing then has.
 */
#include "view/drawing_inline_view.h"

#include <cwchar>

#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/undo_kinds.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_host_context.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_name.h"
#include "drawing/draw_object.h"
#include "drawing/edit/creation_tool.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/objects/frame_drawing_flags.h"
#include "drawing/ole_frame_pictures.h"
#include "view/view_refresh.h"
#include "services/language_file.h"
#include "view/view_scrolling.h"

namespace {

// Undo text of inserting a drawing in the text.
constexpr int kUndoInsertDrawing = 16660;
// Drawing commands: properties, the first object verb, links.
constexpr int kCommandProperties = 26810;
constexpr int kCommandFirstVerb = 26811;
constexpr int kCommandLinks = 26823;
constexpr uint16_t kOptionShowHiddenDrawings = 0x0001;

// Marks the view busy with drawing work for the scope's time, unless it was.
struct PlacingScope {
    // Remembers whether the flag was set before, so that a nested scope leaves it on for the outer
    // one.
    explicit PlacingScope(View* v) : view(v), was((v->flags & kViewPlacingInlineDrawing) != 0) {
        view->flags |= kViewPlacingInlineDrawing;
    }
    ~PlacingScope() {
        if (!was) view->flags &= ~kViewPlacingInlineDrawing;
    }
    View* view;
    bool was;
};

bool OnPage(const DrawingPage* page, const DrawObject* object) {
    for (int32_t i = 0; page && i < page->count; ++i)
        if (page->objects[i] == object) return true;
    return false;
}

void PutOnPage(DrawingPage* page, DrawObject* object) {
    // Adding only a missing drawing keeps it from being listed twice; a null page or object does
    // nothing.
    if (page && object && !OnPage(page, object)) AddDrawingObject(page, object);
}

// Turns an inline command into a drawing command id: -2 gives 26823, -1 gives 26810, verb 2 gives
// 26811 + 2 = 26813, and ids from 26808 up pass unchanged.
int ChooseCommand(const DrawObject* drawing, int command) {
    // A drawing command's own id stands for itself.
    if (command >= kFirstDrawingCommand) return command;
    if (command == kEditInlineLinks) return kCommandLinks;
    if (command == kEditInlineProperties) return kCommandProperties;
    if (command == 0) {
        // An OLE frame whose object can run opens it; others show properties.
        return IsOleFrameRunning(drawing) ? kCommandFirstVerb : kCommandProperties;
    }
    return kCommandFirstVerb + command;
}

}  // namespace

// Makes the inline object, then its drawing, links the two and puts the object at the cursor. A
// step that fails takes back what was made before it and returns 0.
int InsertDrawingObject(View* view, int32_t kind) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    DrawingPage* page = GetInlineDrawingPage(doc);
    if (!page) return 0;
    auto* object = static_cast<DrawingInlineObject*>(
        NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectInText));
    if (!object) return 0;
    DrawObject* drawing = nullptr;
    {
        PlacingScope busy(view);
        DrawContext context;
        InitDrawContext(&context, view, doc, nullptr);
        drawing = CreatePageObject(&context, page, kind);
    }
    if (!drawing) {
        FreeInlineObject(doc, object);
        return 0;
    }
    drawing->AddRef();  // the object's reference; the page keeps its own
    drawing->hostItem = object;
    object->drawObject = drawing;
    MakeDefaultObjectName(doc, object->name, kObjectNameUnits, drawing, 1);
    const int16_t none[4] = {0, 0, 0, 0};
    drawing->SetWrapDistances(none);
    // The object copies the size the drawing was created with, so that both agree from the start.
    RECT b = drawing->bounds;
    object->width = b.right - b.left;
    object->height = b.bottom - b.top;
    object->flags |= kObjectPlacedUnsized;
    Paragraph* para = nullptr;
    // The undo step has to be recorded before the text changes. Without it nothing is inserted,
    // and para stays null for the cleanup below.
    if (RecordTextChangeUndo(view, TEXT_ID(kUndoInsertDrawing), 1)) para = InsertObjectAtCursor(view, object, 0);
    if (!para) {
        DeleteDrawingObject(page, drawing);
        FreeInlineObject(doc, object);
        return 0;
    }
    InvalidateParagraphLayout(doc, view->story, para);
    SetDocumentModified(doc);
    view->updateFlags |= kViewRelayout | kViewTextChanged;
    UpdateViewScrollBars(view);
    return 1;
}

// Brings the drawing in line with the object, runs the command with the drawing selected, then
// copies back what differs. The answer is 0 too when the page or the selection cannot be had.
int EditDrawingInlineObject(View* view, DrawingInlineObject* object, int command) {
    DrawObject* drawing = object ? object->drawObject : nullptr;
    if (!view || !view->document || !drawing) return 0;
    Document* doc = view->document;
    DrawingPage* page = GetInlineDrawingPage(doc);
    if (!page) return 0;
    const int id = ChooseCommand(drawing, command);
    // An OLE frame's anchor says it lies on the inline page, so that the host
    // finds the view of its object.
    if (IsOleFrame(drawing))
        if (ObjectAnchor* anchor = AnchorOfItemData(drawing->hostItemData)) anchor->flags |= kAnchorInlineDrawing;
    // The object's wrap distances and name go to the drawing first, so that a difference found
    // after the command comes from the command and not from an older mismatch.
    drawing->SetWrapDistances(object->wrapDistances);
    wchar_t name[kObjectNameUnits + 1];
    // wcsncpy writes no terminator when the name fills all its units, hence the extra unit and the
    // zero set by hand.
    wcsncpy(name, object->name, kObjectNameUnits);
    name[kObjectNameUnits] = 0;
    drawing->SetName(name);
    PutOnPage(page, drawing);
    // Kept from before the command, as the end of the method compares the visible bit with it.
    const uint32_t flagsBefore = drawing->flags;

    int result = 0;
    DrawingSelection* selection = NewDrawingSelection(page, view->window);
    if (!selection) return 0;
    {
        PlacingScope busy(view);
        DrawContext context;
        InitDrawContext(&context, view, doc, nullptr);
        HostContextScope scope;
        scope.Enter(&context, page);
        selection->Select(drawing, 0);
        if (selection->HandleCommand(&context, id)) result |= kEditInlineRan;
        // A command that replaced the drawing (a conversion) leaves the new
        // one selected: the object takes it.
        DrawObject* now = selection->GetFirstSelected();
        if (now && now != drawing) {
            // The new drawing gets its reference before the old one loses its own, so the object
            // never points at a drawing it does not hold. From here on, drawing means the new one,
            // and the comparisons below read from it.
            now->AddRef();
            now->hostItem = object;
            PutOnPage(page, now);
            if (drawing->hostItem == object) drawing->hostItem = nullptr;
            drawing->Release();
            object->drawObject = drawing = now;
        }
        scope.Leave();
    }
    ReleaseDrawingSelection(selection);

    // The object follows what the command did to the drawing.
    bool changed = false;
    const int32_t width = drawing->bounds.right - drawing->bounds.left;
    const int32_t height = drawing->bounds.bottom - drawing->bounds.top;
    // An empty or inverted frame is not taken over; the object then keeps its last usable size.
    if (width > 0 && height > 0 && (width != object->width || height != object->height)) {
        object->width = width;
        object->height = height;
        changed = true;
    }
    int16_t wrap[4];
    drawing->GetWrapDistances(wrap);
    for (int i = 0; i < 4; ++i)
        if (wrap[i] != object->wrapDistances[i]) {
            object->wrapDistances[i] = wrap[i];
            changed = true;
        }
    wchar_t after[kObjectNameUnits + 1] = {};
    drawing->CopyName(after, kObjectNameUnits);
    if (wcsncmp(after, object->name, 40 < kObjectNameUnits ? 40 : kObjectNameUnits) != 0) {
        wcsncpy(object->name, after, kObjectNameUnits - 1);
        object->name[kObjectNameUnits - 1] = 0;
        changed = true;
    }
    // The next call writes into the object, so the old display flags are kept here to tell whether
    // they changed.
    const uint16_t display = object->displayFlags;
    CopyDrawingFlagsToFrame(drawing, object);
    if (display != object->displayFlags) changed = true;
    // The XOR leaves the bits that differ. While hidden drawings are not shown, a switch of the
    // visible bit counts as a change even if size, name and flags stayed equal.
    if (!(doc->optionsA & kOptionShowHiddenDrawings) && ((flagsBefore ^ drawing->flags) & kDrawFlagVisible))
        changed = true;
    if (changed) result |= kEditInlineChanged;
    return result;
}
