// Drawings in running text as a view places, inserts and edits them:
// each type-13 object's drawing stands on the document's inline drawing
// page at the place its line gives it on its page.
#pragma once
#include <cstdint>

struct DeviceContext;
struct DrawingInlineObject;
struct View;

// The view's flag while it places or edits an inline drawing (the drawing
// host's questions of size then answer for the cursor's line).
constexpr uint32_t kViewPlacingInlineDrawing = 0x1000;
// Flag of PlaceInlineDrawingObject: the drawing is not told of its new frame.
constexpr uint32_t kPlaceQuietly = 0x2;

// Puts the object's drawing on the document's inline drawing page (made on
// first use) and gives it its frame on the page of the object's line: at
// the object's box in that line, of the object's own size. Nothing for an
// object without a drawing; the frame is left alone while the object's
// line is not laid out.
void PlaceInlineDrawingObject(View* view, DeviceContext* dc, DrawingInlineObject* object, uint32_t flags);

// A new drawing of the kind in the text at the view's cursor, at the kind's
// default size, named by default and without wrap distances, with an undo
// step; 1, or 0 when nothing was made (the document stays as it was).
int InsertDrawingObject(View* view, int32_t kind);

// Commands of EditDrawingInlineObject: -2 links, -1 and 0 the properties
// (0 runs an OLE frame's object that can run), n > 0 the object's verb n.
constexpr int kEditInlineLinks = -2;
constexpr int kEditInlineProperties = -1;
// Commands from this id on are the drawing commands' own ids.
constexpr int kFirstDrawingCommand = 26808;
// Answer bits: the command ran; the object changed (its size, wrap
// distances, name or display flags followed the drawing).
constexpr int kEditInlineRan = 1;
constexpr int kEditInlineChanged = 2;
// Runs one drawing command on the object's drawing in a selection of its
// own on the inline drawing page; a drawing the command replaced becomes
// the object's. 0 for an object without a drawing.
int EditDrawingInlineObject(View* view, DrawingInlineObject* object, int command);
