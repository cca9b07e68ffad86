// Dragging a selected drawing object's anchor marker: the drag follows the
// paragraph and line nearest to the mouse (in the header or footer story
// for a header/footer object), and the release moves the object's anchor
// there with an undo step, re-expressing offsets from the anchor paragraph
// so that the object stays where it is on the page.
#pragma once
#include <cstdint>

class DrawObject;
struct DrawingPage;
struct ObjectAnchor;
struct PagePosition;
struct View;

void StartAnchorDrag(View* view, const PagePosition& at);
void TrackAnchorDrag(View* view, const PagePosition& at);
// Applies the drag; the view's button-up handler then ends its mouse state.
void FinishAnchorDrag(View* view, const PagePosition& at);
// The anchor the position points at (paragraph, line and footer flag of
// `anchor` changed) and the position in the story it lies in; 0 when the
// position is on a page of another section or of the other parity of a
// header/footer set, or the set has no frame.
int ComputeDraggedAnchor(View* view, const ObjectAnchor& anchor, const PagePosition& at, ObjectAnchor* out,
                         PagePosition* local);
// A snapshot of the selected objects recorded as the anchor's undo step; 0
// when none could be made.
int RecordAnchorUndo(View* view);
// 1 when the object's own host item is a text frame whose story holds form
// fields.
int HostFrameHasFormFields(DrawingPage* layer, DrawObject* object);
// The tracking feedback of the drag (drawn by the renderer's after-text hook).
void DrawAnchorDragFeedback(View* view);
