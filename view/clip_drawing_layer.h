// Drawing objects on the internal clipboard: the objects selected on the
// view's drawing layer are copied onto a page of their own, which the
// clipboard holds (and copies into a private document when their document
// closes); a paste into text makes the first of them an object in the text,
// and an object of the text pasted in object mode goes onto the layer.
#pragma once
#include <windows.h>

#include <cstdint>

class DrawObject;
struct Document;
struct DrawingPage;
struct FrameObject;
struct InlineObject;
struct View;

// A new page (one reference) with copies of the objects selected on the
// view's drawing layer, each with a copy of its host item in the view's
// document. Null for kClipDelete, with nothing selected or without memory.
DrawingPage* CopySelectedDrawingObjects(View* view, int mode);
// Empties the system clipboard and puts the page's objects there as other
// programs take drawings: "Office Drawing Shape Format" and a picture of
// them (CF_DIB). 1 when something was written.
int WriteDrawingPageFormats(HWND window, const DrawingPage* page);
// The page becomes the clipboard's content (it takes a reference of its
// own) and the program's format is announced beside what the clipboard
// holds. 1, or 0 for an empty page or a busy clipboard (the clipboard is
// then released).
int PutDrawingObjectsOnClipboard(Document* doc, DrawingPage* page);
// A new page with a copy of every object of `page` whose host items are
// copies in `target`; null without memory.
DrawingPage* CopyDrawingPageToDocument(Document* source, const DrawingPage* page, Document* target);
// The drawings that go with a copy of the body paragraphs first ..
// first + count - 1 (with toEnd, the rest of the body too): a new page with
// copies of the objects of the document's drawing layer anchored to those
// paragraphs, or fixed on a page that one of them begins, each anchored as
// in a text whose first paragraph is `first` (an object fixed on a page
// to that page's first paragraph, placed on its page as before). Null when
// no object is anchored there or without memory.
DrawingPage* CopyDrawingsAnchoredInParagraphs(Document* doc, int first, int count, int toEnd);
// Copies of the page's objects (hosts copied from `source`) join the
// target's body drawing layer; 0 without memory.
int AddDrawingPageToBodyLayer(Document* source, const DrawingPage* page, Document* target);
// Drops a reference to a page made by the functions above; the last one
// frees the host item copies in `doc` with the page.
void ReleaseDrawingObjectPage(Document* doc, DrawingPage* page);
// The copy command on the drawing layer's selection; 1 when the objects
// are on the clipboard.
int CopyDrawingLayerSelection(View* view);

// An object for the view's text made of the page's first object: a text
// frame becomes a frame of the text with the frame's story, sized and
// bordered from its drawing; any other drawing an object holding a copy of
// the drawing. Taken from `source`; null for an empty page or without
// memory.
InlineObject* InlineObjectFromDrawingList(View* view, Document* source, const DrawingPage* page);
// The same for the first drawing object the system clipboard holds in
// `format` (0: the first format that gives one): read onto the document's
// inline page, the others dropped; null when none came.
InlineObject* InlineObjectFromClipboardDrawing(View* view, int format);
// The drawing of an object of the view's text written to the system
// clipboard by the drawing module (the clipboard is emptied first; an OLE
// frame goes as its object): it is put on the document's inline page when
// not there. 1 when the module wrote it.
int CopyDrawingObjectToClipboard(View* view, DrawObject* drawing);
// The first drawing object of the clipboard format read onto the
// document's inline page, which holds it (the page's reference); the
// others go again. Null when none came.
DrawObject* PasteFirstDrawingObject(View* view, int format);
// A frame's size rules, inner distances and object format (borders and
// shading) from the drawing that showed it on a layer, the frame growing
// at most to the available size. The object format's index, or -1.
int FrameFormatFromDrawing(Document* doc, const DrawObject* drawing, FrameObject* frame, int32_t availableWidth,
                           int32_t availableHeight);

// The object (of `source`) goes onto the body's drawing layer as a copy:
// a frame as a text box with its story, a drawing or picture as a copy of
// its drawing, a drop-down field as a list control, a check-box field as a
// check-box control, placed on the page that shows most in the window, as
// one undo step, and selected there. 1 when placed; 0 for objects that have
// no drawing of their own (tables, rules) or on failure.
int PlaceInlineObjectOnLayer(View* view, Document* source, const InlineObject* object);
// Copies of the page's objects onto the body's drawing layer, as one undo
// step; 1 or 0.
int PasteDrawingObjectsOnLayer(View* view, Document* source, const DrawingPage* page);
// Copies of the objects (with copies of their hosts from `source`) onto the
// body's drawing layer at the view's place for them, as one undo step, and
// selected there; 1 when one was placed.
int PasteDrawingObjectList(View* view, Document* source, DrawObject* const* objects, int count);
// The cut and delete of the layer's selected object: it leaves the layer
// as one undo step (a cut copies it to the clipboard first). 1 when done.
int CutOrDeleteLayerSelection(View* view, int mode);
// The paste command for drawing objects: the first of them at the cursor,
// as one undo step. 1 or 0.
int PasteClipboardDrawing(View* view);
