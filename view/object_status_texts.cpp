/*
 * Works out, as a text id, what the view has selected and what a paste would insert, and steps the
 * selection along linked text frames. View state 0 being zero means object mode, where the drawing
 * layer's selection and its editor answer; otherwise the view's cursor kind does. The paste answer
 * goes by this program's own clipboard record first and falls back to the formats that other
 * programs offer. The frame functions reduce a drawing object to its text frame and follow that
 * frame's links; SelectLinkedFrame then turns the frame found back into a drawing.
 */
#include "view/object_status_texts.h"

#include <windows.h>

#include "docmodel/clipboard_record.h"
#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/story.h"
#include "docstruct/frame_chain.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/layer_editor.h"
#include "drawing/object_mode.h"
#include "shapes/text_box_shape.h"
#include "view/clipboard_state.h"
#include "view/view_drawing_tools.h"
#include "view/view_objects.h"
#include "view/view_record.h"
#include "view/view_state.h"

namespace {

bool InObjectMode(const View* view) { return !GetViewState(view, 0); }

// Format id 0, which a failed registration gives, counts as not offered.
bool Offered(UINT format) { return format && IsClipboardFormatAvailable(format); }

// Registering a name again returns the id it already has, so this can run on each query.
bool OfferedByName(const char* name) { return Offered(RegisterClipboardFormatA(name)); }

// The single object selected on the body layer, or null.
DrawObject* SingleSelected(View* view) {
    if (view->drawingLayerSection >= 0) return nullptr;
    LayerSelection* s = GetViewLayerSelection(view);
    DrawingSelection* editor = s ? LayerEditor(s, view->window) : nullptr;
    // Two or more objects in the editor give null: this return needs exactly one, and the fallback
    // below needs an empty or absent editor.
    if (editor && editor->SelectedCount() == 1) return editor->GetFirstSelected();
    // Frames the view selects itself (in link mode) are not the editor's.
    return s && s->selected && s->layer && (!editor || editor->SelectedCount() == 0)
               ? FindObjectByHostItem(s->layer, s->selected)
               : nullptr;
}

}  // namespace

int GetSelectionStatusText(View* view, int command) {
    if (!view) return kStatusNothingSelected;
    if (!InObjectMode(view)) {
        switch (view->cursorKind) {
            case kCursorSelection: return kStatusTextSelected;
            case kCursorCells: return kStatusCellsSelected;
            case kCursorFrame: return kStatusObjectSelected;
            default: return kStatusNothingSelected;
        }
    }
    LayerSelection* s = GetCurrentLayerSelection(view);
    const int count = s && s->editor ? s->editor->SelectedCount() : 0;
    // Copying changes nothing: the object the view shows selected is copied
    // also from a document that cannot be edited, where the drawing module
    // refuses its commands.
    const bool copied = command == 5702 && s && s->selected;
    // The drawing command whose state decides depends on the caller's command: 5702 asks about
    // 26836, other numbers about 26830.
    if (!copied && !IsDrawingCommandEnabled(view, command == 5702 ? 26836 : 26830)) return kStatusNothingSelected;
    // The count can be 0 here, when the layer selection names an object that the editor does not
    // hold; that reports one object, as a count of 1 does.
    return count < 2 ? kStatusObjectSelected : kStatusObjectsSelected;
}

int GetPasteStatusText(View* view) {
    if (!view) return kStatusNothingToPaste;
    const ClipboardState* clip = GetClipboardState();
    // Both are needed: the format shows that the clipboard holds the program's data, the record
    // tells its kind. If either is absent, the general formats decide.
    const bool own = Offered(ProgramClipboardFormat()) && clip;
    const bool textCursor = GetViewState(view, 1) != 0;
    if (!InObjectMode(view)) {
        // With own data the kind settles the answer, in object mode too, so formats offered beside
        // it are not looked at.
        if (own) {
            switch (clip->kind) {
                case kClipboardParagraphs: return textCursor ? kStatusPastesText : kStatusNothingToPaste;
                case kClipboardObject:
                    return textCursor || view->cursorKind == kCursorFrame ? kStatusPastesObject : kStatusNothingToPaste;
                case kClipboardTableCells:
                    return view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection ? kStatusPastesTable
                           : view->cursorKind == kCursorCells                                      ? kStatusPastesCells
                                                                                                   : kStatusNothingToPaste;
                case kClipboardDrawingPage: return kStatusPastesObject;
                default: return kStatusNothingToPaste;
            }
        }
        // Text wins when text and a picture are both offered. A selected frame skips the text
        // formats and goes on to the pictures; the remaining cursor kinds end here.
        if (textCursor) {
            if (Offered(RtfClipboardFormat()) || Offered(HtmlClipboardFormat()) || Offered(CF_UNICODETEXT) ||
                Offered(CF_TEXT))
                return kStatusPastesText;
        } else if (view->cursorKind != kCursorFrame) {
            return kStatusNothingToPaste;
        }
    } else if (own) {
        switch (clip->kind) {
            case kClipboardParagraphs: {
                // One object alone in the copied text pastes as that object.
                const Paragraph* p = ClipboardChain(clip);
                // The length test is what makes the object stand alone: one more character in the
                // paragraph makes it longer than the escape, and object mode then has nothing to
                // paste.
                return p && p->length == kObjectEscUnits && p->text && p->text[0] == kEscObject ? kStatusPastesObject
                                                                                    : kStatusNothingToPaste;
            }
            case kClipboardObject:
            case kClipboardDrawingPage: return kStatusPastesObject;
            default: return kStatusNothingToPaste;
        }
    }
    if (Offered(CF_DIB) || Offered(CF_METAFILEPICT) || Offered(CF_BITMAP) || Offered(OleClipboardFormat()) ||
        OfferedByName("Office Drawing Shape Format"))
        return kStatusPastesObject;
    return kStatusNothingToPaste;
}

FrameObject* FrameOfDrawing(const DrawObject* object) {
    if (!object) return nullptr;
    // A text box's frame comes first, the host item is the fallback. Its type must be tested
    // before the cast, as a host item need not be a frame.
    if (FrameObject* frame = TextBoxFrame(object)) return frame;
    InlineObject* host = object->hostItem;
    return host && host->type == kObjectFrame ? static_cast<FrameObject*>(host) : nullptr;
}

bool HasLinkedFrameOfDrawing(const DrawObject* object, int next) {
    return HasLinkedFrame(FrameOfDrawing(object), next);
}

bool SelectionHasLinkedFrame(View* view, int next) {
    return view && HasLinkedFrameOfDrawing(SingleSelected(view), next);
}

int SelectLinkedFrame(View* view, int next) {
    DrawObject* selected = view ? SingleSelected(view) : nullptr;
    const FrameObject* frame = FrameOfDrawing(selected);
    if (!frame) return 0;
    const FrameObject* other = next ? frame->nextFrame : frame->previousFrame;
    LayerSelection* s = GetViewLayerSelection(view);
    // The refusals, here and after the search, come before SelectLayerObject, so a result of 0
    // leaves the selection as it was.
    if (!other || !s || !s->layer) return 0;
    // The drawing that shows the other frame: its host item or text box.
    DrawObject* target = FindObjectByHostItem(s->layer, const_cast<FrameObject*>(other));
    // Runs when no object has the frame as its host item: the layer is searched for the text box
    // that shows it. Null entries are skipped and the first match ends the loop.
    for (int32_t i = 0; !target && i < s->layer->count; ++i)
        if (DrawObject* o = s->layer->objects[i]; o && TextBoxFrame(o) == other) target = o;
    if (!target) return 0;
    SelectLayerObject(view, s, target);
    UpdateDrawingToolStates(view, kToolStatesSelected);
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
    return 1;
}
