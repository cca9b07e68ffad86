/*
 * Runs the mouse mode that links one text frame to the next, so that text continues from the first
 * into the second. The command either cuts the chain after the selected frame, starts the mode, or
 * ends it when it is running. In the mode, view->tool tells whether the next click picks the
 * source or the target, and gSource holds the source between the two clicks. Tracking and clicking
 * find their frame through the same lookup, so the pointer and the click agree on which frames
 * count. A click in the target step ends the mode, whether or not a link was made.
 */
#include "view/frame_link_mode.h"

#include <windows.h>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "drawing/object_mode.h"
#include "view/object_status_texts.h"
#include "shapes/text_box_shape.h"
#include "view/view_edit_modes.h"
#include "services/language_file.h"
#include "docstruct/frame_chain.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_messages.h"
#include "view/view_objects.h"
#include "view/view_record.h"
#include "view/view_strip_states.h"
#include "view/view_windows.h"

namespace {

constexpr uint16_t kToolRunning = 0x01;
constexpr wchar_t kCaption[] = L"Quillora Viewer";

// The source of the link being made. One mouse runs the program, so one
// source: it counts only for the view that chose it, and only while the
// object is still on that view's layer.
struct LinkSource {
    const View* view;
    DrawObject* object;
};
LinkSource gSource = {};

DrawingPage* BodyLayer(const View* view) { return view->document ? view->document->objectLayer : nullptr; }

// Compares addresses only, so the stored source is not followed until it has been found among the
// layer's objects.
bool OnLayer(const DrawingPage* layer, const DrawObject* object) {
    if (!layer || !object) return false;
    for (int32_t i = 0; i < layer->count; ++i)
        if (layer->objects[i] == object) return true;
    return false;
}

FrameObject* SourceFrame(const View* view) { return FrameOfDrawing(FrameLinkSource(view)); }

// Tool and source are set together: the source step passes null, which also drops a source left
// from an earlier run.
void SetTool(View* view, uint16_t tool, DrawObject* source) {
    view->tool = tool;
    view->toolFlags = uint16_t(view->toolFlags | kToolRunning);
    gSource = {view, source};
    SetCursor(GetViewCursorSlot(tool == kToolLinkTarget ? kLinkPointerFollowed : kLinkPointerContinued));
}

// Leaves the strip buttons as they are; callers refresh them afterwards.
void EndLinking(View* view) {
    gSource = {};
    EndViewMouseMode(view);
}

void Repaint(View* view) {
    view->updateFlags |= kViewRelayout;
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
}

// The single selected drawing object of the body layer, or null.
DrawObject* SelectedDrawing(View* view, LayerSelection* s) {
    return s && s->selected ? FindObjectByHostItem(BodyLayer(view), s->selected) : nullptr;
}

// The selection is kept twice, in the layer selection and in the view's own fields, and both must
// name the same item and page.
void Select(View* view, LayerSelection* s, DrawObject* object) {
    if (!s || !object) return;
    s->selected = object->hostItem;
    s->part = object->hostItem ? object->hostItem->placementPage : 0;
    view->selectedFrame = s->selected;
    view->objectMode = 1;
    view->drawingLayerPage = s->part;
}

bool Ask(View* view, uint32_t text) {
    return ShowFormattedMessage(view->window, TEXT_ID(text), reinterpret_cast<uintptr_t>(kCaption),
                                MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Refuse(View* view, uint32_t text) {
    ShowFormattedMessage(view->window, TEXT_ID(text), reinterpret_cast<uintptr_t>(kCaption), MB_OK | MB_ICONWARNING);
}

// Used for the pointer only. FrameLinkClick tests the same three conditions one by one, because it
// can offer to cut an existing link first.
bool TakesLink(const FrameObject* source, const FrameObject* target) {
    return !target->previousFrame && !IsChainLoop(source, target) && StoryHasNoText(target->story);
}

}  // namespace

// Looks at the tool alone, so the mode can be on while FrameLinkSource finds no valid source.
bool InFrameLinkMode(const View* view) {
    return view && (view->tool == kToolLinkSource || view->tool == kToolLinkTarget);
}

DrawObject* FrameLinkSource(const View* view) {
    if (!view || view->tool != kToolLinkTarget || gSource.view != view) return nullptr;
    return OnLayer(BodyLayer(view), gSource.object) ? gSource.object : nullptr;
}

// Also the way into the mode: when it is not running and the body layer (-1) is active, this
// starts linking or cuts a chain; in other cases it ends the mode.
void EndFrameLinkMode(View* view, int deselect) {
    if (!view) return;
    LayerSelection* s = GetViewLayerSelection(view);
    if (s && view->drawingLayerSection == -1 && !InFrameLinkMode(view)) {
        // Done before the selection is read, so the lookup below sees what the command left
        // selected.
        if (deselect) {
            LayerHandleCommand(s, kLayerDeselect);
            view->selectedFrame = nullptr;
        }
        DrawObject* selected = SelectedDrawing(view, s);
        FrameObject* frame = FrameOfDrawing(selected);
        if (frame && frame->nextFrame) {
            // The command on a frame that continues cuts the chain there.
            UnlinkTextFramesWithUndo(view->document, frame);
            Repaint(view);
        } else {
            if (view->editMode != 1) EnterObjectMode(view);
            // A selected frame already serves as the source, so the first click is skipped and the
            // target is asked for at once.
            if (frame) {
                Select(view, s, selected);
                SetTool(view, kToolLinkTarget, selected);
            } else {
                SetTool(view, kToolLinkSource, nullptr);
            }
        }
    } else {
        EndLinking(view);
    }
    UpdateAllStripButtons(view);
}

DrawObject* FindDrawingObjectForHit(View* view, int answer, InlineObject* object) {
    if (!object || (answer != kObjectAnswerItem && answer != kObjectAnswerInFront && answer != kObjectAnswerBehind))
        return nullptr;
    return FindObjectByHostItem(BodyLayer(view), object);
}

FrameObject* GetLinkableFrameAtPointer(View* view, DrawObject* drawObject, InlineObject* frame) {
    if (!InFrameLinkMode(view)) return nullptr;
    // The target lies on the source's layer.
    if (view->tool == kToolLinkTarget && drawObject && !OnLayer(BodyLayer(view), drawObject)) return nullptr;
    // An inline frame under the pointer comes before the frame of the drawing object. The story is
    // checked here because the target tests read it without checking again.
    FrameObject* f = frame && frame->type == kObjectFrame ? static_cast<FrameObject*>(frame) : FrameOfDrawing(drawObject);
    if (!f || f->type != kObjectFrame || !f->story) return nullptr;
    // Text boxes are the frames that link; others only when marked so.
    const bool textBox = drawObject && TextBoxFrame(drawObject) == f;
    return textBox || (f->flags & kFrameLinkable) ? f : nullptr;
}

int FrameLinkTrack(View* view, const HitResult&, int, DrawObject* drawObject, InlineObject* frame) {
    FrameObject* f = GetLinkableFrameAtPointer(view, drawObject, frame);
    if (!f) return kLinkPointerNone;
    if (view->tool == kToolLinkSource) return f->nextFrame ? kLinkPointerContinued : kLinkPointerSource;
    FrameObject* source = SourceFrame(view);
    // A frame that already has a predecessor shows the "followed" pointer, yet a click on it can
    // still link once the user agrees to cut the old link.
    return source && TakesLink(source, f) ? kLinkPointerTarget : kLinkPointerFollowed;
}

void FrameLinkClick(View* view, const HitResult&, int, DrawObject* drawObject, InlineObject* frame) {
    FrameObject* f = GetLinkableFrameAtPointer(view, drawObject, frame);
    if (!f) {
        EndLinking(view);
        UpdateAllStripButtons(view);
        return;
    }
    Document* doc = view->document;
    if (view->tool == kToolLinkSource) {
        if (f->nextFrame) {
            // Answering No here keeps the mode and the source step, so another frame can be
            // clicked; No in the target step ends the mode.
            if (!Ask(view, 16254)) return;
            UnlinkTextFramesWithUndo(doc, f);
            Repaint(view);
        }
        DrawObject* object = drawObject ? drawObject : FindObjectByHostItem(BodyLayer(view), f);
        if (!object) {
            EndLinking(view);
            return;
        }
        // The body layer is made active first, so that the selection fetched next is that layer's.
        SetActiveDrawingLayer(view, -1);
        Select(view, GetViewLayerSelection(view), object);
        SetTool(view, kToolLinkTarget, object);
        if (view->window) InvalidateRect(view->window, nullptr, FALSE);
        UpdateAllStripButtons(view);
        return;
    }
    FrameObject* source = SourceFrame(view);
    bool link = source != nullptr;
    if (link && f->previousFrame) {
        link = Ask(view, 16254);
        // The cut is made after the frame passed in, so the predecessor is named here: in a chain
        // A, B, C, a click on B passes A and parts A from B, while B and C stay linked.
        if (link) UnlinkTextFramesWithUndo(doc, f->previousFrame);
    }
    // Both tests come after the cut and judge the chains as it left them. The loop is tested
    // first, so a target failing both gets only the loop message.
    if (link && IsChainLoop(source, f)) {
        Refuse(view, 16256);
        link = false;
    } else if (link && !StoryHasNoText(f->story)) {
        Refuse(view, 16255);
        link = false;
    }
    if (link) LinkTextFramesWithUndo(doc, source, f);
    EndLinking(view);
    Repaint(view);
    UpdateAllStripButtons(view);
}

// The click has already done all the work, so nothing is left for the release.
void FrameLinkRelease(View*) {}
