// Which layer a point of the view belongs to: the text, a comment frame,
// a drawing object of the body layer (in front of the text or behind it)
// or the handles of the selected object; whether a click there goes to the
// text or to the objects; and the view's object mode around the layer's
// own mouse handling.
#pragma once
#include <cstdint>

class DrawObject;
class DrawUndoAction;
struct Document;
struct DeviceContext;
struct HitResult;
struct InlineObject;
struct LayerSelection;
struct View;

// What a hit test of the view's objects looks at: bits of
// ComputeObjectHitFlags.
using ObjectHitFlags = uint32_t;
constexpr uint32_t kObjectHitBody = 0x01;
constexpr uint32_t kObjectHitPageAnchored = 0x02;
constexpr uint32_t kObjectHitSection = 0x04;
constexpr uint32_t kObjectHitGuides = 0x08;
constexpr uint32_t kObjectHitHeaderFooter = 0x10;
constexpr uint32_t kObjectHitTextWins = 0x20;
constexpr uint32_t kObjectHitHandlesFirst = 0x40;
constexpr uint32_t kObjectHitComments = 0x80;

// Answers of HitTestViewObjects.
constexpr int kObjectAnswerText = 0;
constexpr int kObjectAnswerItem = 1;      // a frame or comment frame (`out`)
constexpr int kObjectAnswerInFront = 2;   // a drawing object over the text
constexpr int kObjectAnswerBehind = 3;    // a drawing object under the text
constexpr int kObjectAnswerVerticalGuide = 4;
constexpr int kObjectAnswerHorizontalGuide = 5;
constexpr int kObjectAnswerSelectedBox = 6;
constexpr int kObjectAnswerAnchorMarker = 7;  // the selected object's anchor marker

ObjectHitFlags ComputeObjectHitFlags(View* view, int ignoreSelection);
// The box (page coordinates) of an object anchored to the page; flags out:
// 1 when it is a header or footer object. 0 for an object anchored
// elsewhere or to another page.
int GetPageObjectBox(const Document* doc, int page, DeviceContext* dc, const InlineObject* object, RECT* box,
                     uint32_t* flags);
// Whether a press on the page may go to the current layer's objects: in
// the header and footer view with the selection tool only pages that show
// a header or footer take them.
bool IsPageOpenForObjects(View* view, int page);
// After a click on a form control (it toggled or opened its list): the
// text around its host is laid out again and the view repainted.
void ClickFormControl(View* view, DrawObject* object);
// The point of `at` (a view hit with its page and page point); the hit
// object goes to `out`. With maySwitch (a press) the layer that answered (a
// section's layer of headers and footers, or the body layer) becomes the
// view's current one, and a guide that answers becomes the pressed guide.
int HitTestViewObjects(View* view, const HitResult& at, int ignoreSelection, InlineObject** out, int maySwitch = 0);
// The index, in its page's list, of the guide line the last press answered.
int GuideIndexOfLastHit();
// 0 the click goes to the text, 1 to the objects.
int ClassifyClick(View* view, int answer, const InlineObject* object);
// Objects take precedence over the text (sticky object selection).
bool ObjectsFirst(const View* view);
// The view's selection on the body layer, made on first use (null without
// memory or without a layer).
LayerSelection* GetViewLayerSelection(View* view);
void FreeViewLayerSelection(View* view);
// The selection of the view's current layer: the body's, or that of the
// section whose header/footer objects were last hit.
LayerSelection* GetCurrentLayerSelection(View* view);
// The layer's mouse in object mode; 1 when the press started a drag.
int ObjectModeMouseDown(View* view, const HitResult& at, uint32_t keys);
void ObjectModeMouseMove(View* view, const HitResult& at, uint32_t keys);
void ObjectModeMouseUp(View* view, const HitResult& at, uint32_t keys);
// A double click in the current layer at a view hit: the drawing being
// created ends there, or the object under it answers (its pivot reset, its
// OLE object opened); the drawing selection's answer.
int ObjectModeDoubleClick(View* view, const HitResult& at, uint32_t keys);
// The current layer's drawing selection is creating a drawing.
bool ObjectCreationRunning(View* view);
// The pointer over a point in object mode without a drag.
void ObjectModeHover(View* view, const HitResult& at);
// The object becomes the layer's selection (its only selected object) and
// the view's selected frame.
void SelectLayerObject(View* view, LayerSelection* selection, DrawObject* object);
// Undoes a drawing action of the view's layer (-1 the body's, n section
// n's) through the layer's drawing selection; the inverse, one reference.
DrawUndoAction* ApplyViewDrawingUndo(View* view, int layer, DrawUndoAction* action);
// Back to the text: the object selection goes.
void LeaveViewObjectMode(View* view);

// The mouse tool that moves the selected object anchored to its page,
// across pages.
constexpr uint16_t kToolPageObjectMove = 14;
// The point lies in the box of the body layer's selected object, which is
// anchored to that page.
bool IsPageObjectMoveAt(View* view, const HitResult& at);
// Starts the move (false on the object's handles, which size it).
bool BeginPageObjectMove(View* view, const HitResult& at);
void TrackPageObjectMove(View* view, const HitResult& at);
// Puts the object on the page under the point, one undo step, and lays the
// pages out again from the earlier of the two.
void EndPageObjectMove(View* view, const HitResult& at);
