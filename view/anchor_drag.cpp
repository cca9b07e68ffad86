/*
 * Moves the anchor of the selected drawing object with the mouse. StartAnchorDrag packs the
 * current paragraph, line and footer flag into the view, TrackAnchorDrag replaces that value as
 * the nearest line changes, and FinishAnchorDrag computes the target afresh from the release
 * position and writes it to the object. All three look the selection up again, so no object
 * pointer is kept between mouse events. ComputeDraggedAnchor serves both tracking and release, and
 * falls back on the packed value, so a drag has to be started first.
 */
#include "view/anchor_drag.h"

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_drawing.h"
#include "view/anchor_markers.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_host_context.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/layer_editor.h"
#include "drawing/object_mode.h"
#include "layout/paint_layers.h"
#include "view/view_refresh.h"
#include "view/view_objects.h"
#include "view/view_state.h"
#include "view/view_windows.h"

namespace {

constexpr uint32_t kDocDrawingFeedback = 0x100;
constexpr int kUndoAnchorMove = 16952;
constexpr int kUndoSnapshot = 25074;
constexpr int kAnchorCursorSlot = 16;  // cursor resource 8034
constexpr uint16_t kRunStartsLine = 0x0002;

struct Selected {
    LayerSelection* layer = nullptr;
    DrawObject* object = nullptr;
    ObjectAnchor* anchor = nullptr;
};

// Object and anchor come together or not at all: an object without an anchor is reported as no
// object. Callers may therefore test either one. The anchor points to the object's own data, so
// writing through it changes the object.
Selected SelectedObject(View* view) {
    Selected s;
    s.layer = view ? GetCurrentLayerSelection(view) : nullptr;
    if (!s.layer || !s.layer->selected || !s.layer->layer) return s;
    s.object = FindObjectByHostItem(s.layer->layer, s.layer->selected);
    s.anchor = s.object ? AnchorOfItemData(s.object->hostItemData) : nullptr;
    if (!s.anchor) s.object = nullptr;
    return s;
}

int DocumentPageOf(const PagePosition& at) {
    return at.story ? GetPositionPageInfo(at.story, at.page, -1, nullptr) : -1;
}

// The footer bit means something only together with the header/footer bit.
bool InFooter(const ObjectAnchor& a) { return (a.flags & kAnchorHeaderFooter) && (a.flags & kAnchorInFooter); }

const FrameObject* FrameOf(const InlineObject* o) {
    return o && o->type == kObjectFrame ? static_cast<const FrameObject*>(o) : nullptr;
}

// Line record n of the paragraph (its last when it has fewer): the left
// edge and the vertical anchoring position; false without lines.
bool LineOf(const Paragraph* p, int n, int32_t* left, int32_t* top) {
    if (!p || p->runCount == 0 || !p->runs) return false;
    int line = 0, at = 0;
    for (int i = 1; i < p->runCount && line < n; ++i)
        if (p->runs[i].flags & kRunStartsLine) {
            ++line;
            at = i;
        }
    *left = p->runs[at].leftBound;
    *top = p->runs[at].lineTop;
    return true;
}

bool StoryHoldsFormFields(const Document* doc, const Story* story) {
    for (const Paragraph* p = story ? story->first : nullptr; p; p = p->next)
        for (int i = 0; i + kObjectEscUnits <= p->length; ++i) {
            if (p->text[i] != kEscObject) continue;
            // Handles count from 1: handle 1 is objects[0].
            const uint32_t handle = HandleAt(p->text + i + 2);
            const InlineObject* o =
                handle > 0 && int32_t(handle) <= doc->objectHandles.count ? doc->objectHandles.objects[handle - 1] : nullptr;
            if (o && (o->type == kObjectCheckBox || o->type == kObjectDropDown)) return true;
            // Together with the loop's own ++i this steps over the whole escape, so that the units
            // of its handle aren't taken for another escape.
            i += kObjectEscUnits - 1;
        }
    return false;
}

}  // namespace

int ComputeDraggedAnchor(View* view, const ObjectAnchor& anchor, const PagePosition& at, ObjectAnchor* out,
                         PagePosition* local) {
    if (!view || !view->document || !out) return 0;
    Document* doc = view->document;
    const int page = DocumentPageOf(at);
    int32_t fallbackParagraph = 0, fallbackLine = 0;
    bool fallbackFooter = false;
    UnpackAnchorDragValue(view->anchorDragValue, &fallbackParagraph, &fallbackLine, &fallbackFooter);
    *out = anchor;
    PagePosition where = at;
    bool footer = false;
    if (anchor.flags & kAnchorHeaderFooter) {
        // A header/footer anchor belongs to one section, and its page field is an index into that
        // section's frame sets, not a page number. With facing pages the set must match the page's
        // parity: page index 4 accepts only set 0, page index 5 only set 1.
        const int section = page >= 0 && page < doc->pageCount ? doc->pages[page].section : -1;
        if (section != anchor.section || section < 0 || section >= doc->sections.count) return 0;
        const Section& s = doc->sections.items[section];
        if ((s.flags & kSectionFacingPages) && (page & 1) != anchor.page) return 0;
        if (anchor.page < 0 || anchor.page >= s.frameSetCount) return 0;
        const FrameObject* h = FrameOf(s.frameSets[anchor.page].header);
        const FrameObject* f = FrameOf(s.frameSets[anchor.page].footer);
        // A frame without a story has no paragraph to anchor to and counts as missing.
        if (h && !h->story) h = nullptr;
        if (f && !f->story) f = nullptr;
        if (!h && !f) return 0;
        // With both frames present, the footer begins at its top edge and everything above it goes
        // to the header. With only one, that one is taken wherever the mouse is on the page.
        footer = f && (!h || at.y >= f->y);
        const FrameObject* frame = footer ? f : h;
        where = {frame->story, 0, at.x - frame->x, at.y - frame->y};
    }
    int line = 0;
    int paragraph = NearestAnchorLine(doc, where, nullptr, &line);
    if (paragraph < 0) {
        // Over empty space the drag keeps the anchor it shows.
        paragraph = fallbackParagraph;
        line = fallbackLine;
        footer = fallbackFooter;
    }
    out->paragraph = int16_t(paragraph);
    out->line = int16_t(line);
    out->flags &= ~kAnchorInFooter;
    if (footer) out->flags |= kAnchorInFooter;
    if (local) *local = where;
    return 1;
}

void DrawAnchorDragFeedback(View*) { DrawAfterTextHook(); }

void StartAnchorDrag(View* view, const PagePosition& at) {
    const Selected s = SelectedObject(view);
    if (!s.anchor) return;
    // From here on the mouse state marks the drag.
    view->mouseState = kMouseAnchorDrag;
    view->anchorDragValue = PackAnchorDragValue(s.anchor->paragraph, s.anchor->line, InFooter(*s.anchor));
    // Stays set for the length of the drag; FinishAnchorDrag clears it.
    view->document->stateFlags |= kDocDrawingFeedback;
    view->anchorDragPage = DocumentPageOf(at);
    if (HCURSOR cursor = GetViewCursorSlot(kAnchorCursorSlot)) SetCursor(cursor);
}

void TrackAnchorDrag(View* view, const PagePosition& at) {
    const Selected s = SelectedObject(view);
    ObjectAnchor moved;
    if (!s.anchor || !ComputeDraggedAnchor(view, *s.anchor, at, &moved, nullptr)) return;
    const uint32_t value = PackAnchorDragValue(moved.paragraph, moved.line, InFooter(moved));
    // Mouse moves within the same line end here, without any redrawing.
    if (value == view->anchorDragValue) return;
    // Drawn on both sides of the change: first while the view still holds the old page and value,
    // then with the new ones. Storing the new values earlier would lose the old position.
    DrawAnchorDragFeedback(view);
    view->anchorDragPage = DocumentPageOf(at);
    view->anchorDragValue = value;
    DrawAnchorDragFeedback(view);
}

int RecordAnchorUndo(View* view) {
    const Selected s = SelectedObject(view);
    if (!s.object) return 0;
    DrawingSelection* editor = LayerEditor(s.layer, view->window);
    if (!editor) return 0;
    // The snapshot is made from the editor's selection, so the object has to be in it.
    if (!editor->IsSelected(s.object)) editor->Select(s.object, 0);
    DrawUndoAction* action = editor->MakeUndoAction(kUndoSnapshot, 1);
    if (!action) return 0;
    const int recorded = RecordDrawingUndo(view, action, kUndoAnchorMove);
    // Released whether or not the recording succeeded.
    action->Release(1);
    return recorded;
}

// Reads the text of the frame that hosts the object, not of the story it is anchored in.
// FinishAnchorDrag uses the answer to lay out again even when the page is unchanged.
int HostFrameHasFormFields(DrawingPage*, DrawObject* object) {
    const FrameObject* frame = object ? FrameOf(object->hostItem) : nullptr;
    return frame && frame->story && StoryHoldsFormFields(frame->story->doc, frame->story) ? 1 : 0;
}

void FinishAnchorDrag(View* view, const PagePosition& at) {
    Document* doc = view ? view->document : nullptr;
    if (!doc) return;
    const Selected s = SelectedObject(view);
    ObjectAnchor moved;
    PagePosition local = {};
    if (s.anchor && ComputeDraggedAnchor(view, *s.anchor, at, &moved, &local)) {
        const ObjectAnchor old = *s.anchor;
        // Dropping the marker back on its own line leaves p null: no undo step, and the document
        // isn't marked as modified.
        const bool same = moved.paragraph == old.paragraph && moved.line == old.line &&
                          (moved.flags & kAnchorInFooter) == (old.flags & kAnchorInFooter);
        const Paragraph* p = same ? nullptr : ParagraphAtIndex(local.story, moved.paragraph);
        // The undo step must come before the anchor is overwritten, since the snapshot has to hold
        // the old one. If it can't be recorded, the anchor isn't moved.
        if (p && RecordAnchorUndo(view)) {
            int32_t ox = 0, oy = 0;
            // Line positions in another story are relative to that story, so its origin on the
            // page is added below. For the body the origin stays 0.
            if (local.story != &doc->body) {
                PositionPageInfo info{};
                if (GetPositionPageInfo(local.story, local.page, moved.page, &info) >= 0) {
                    ox = info.originX;
                    oy = info.originY;
                }
            }
            int relayout = 0;
            // Only here does page change. For a header/footer anchor it stays the set index, so
            // the comparison with the old page further down finds no difference and no relayout
            // follows.
            if (!(moved.flags & kAnchorHeaderFooter)) {
                const int storyPage = PageOfParagraph(local.story, moved.paragraph);
                if (storyPage >= 0) moved.page = int16_t(GetPositionPageInfo(&doc->body, storyPage, -1, nullptr));
                relayout = HostFrameHasFormFields(doc->objectLayer, s.object);
            }
            // The object keeps its place on the page: offsets from the
            // anchor paragraph are taken from the new line.
            int32_t left = 0, top = 0;
            if (LineOf(p, moved.line, &left, &top)) {
                // For example, with x = 3000, a line edge at 400 and a story origin of 1000, the
                // offset becomes 3000 - (400 + 1000) = 1600. Other modes and references don't
                // measure from the paragraph and keep their offsets.
                if ((moved.horizontalMode == 0 || moved.horizontalMode == 1) && moved.horizontalReference == 2)
                    moved.horizontalOffset = moved.x - (left + ox);
                if ((moved.verticalMode == 0 || moved.verticalMode == 1) && moved.verticalReference == 2)
                    moved.verticalOffset = moved.y - (top + oy);
            }
            const bool relayoutFrom = moved.page != old.page || relayout;
            *s.anchor = moved;
            SetDocumentModified(doc);
            if (relayoutFrom) {
                // From the earlier of the two anchors' pages.
                InlineObject* host = s.layer->selected;
                // Moving from page 5 to page 3, or from 3 to 5, gives 3 in both cases, so the page
                // the object left and the one it reached are both covered.
                const int page = old.page < moved.page ? old.page : moved.page;
                RelayoutObjectText(doc, host);
                RelayoutObjectRecord(doc, host, page);
                ResetEarliestAnchor();
            }
        }
    }
    // Reached on every path once there is a document, so a refused or unchanged drop ends the
    // feedback too.
    doc->stateFlags &= ~kDocDrawingFeedback;
}
