// Drawing objects on the internal clipboard: the objects selected on the
// view's drawing layer are copied onto a page of their own, which the
// clipboard holds (and copies into a private document when their document
// closes); a paste into text makes the first of them an object in the text.
#pragma once

struct Document;
struct DrawingPage;
struct InlineObject;
struct View;

// A new page (one reference) with copies of the objects selected on the
// view's drawing layer, each with a copy of its host item in the view's
// document. Null for kClipDelete, with nothing selected or without memory.
DrawingPage* CopySelectedDrawingObjects(View* view, int mode);
// The page becomes the clipboard's content (it takes a reference of its
// own) and the program's format is announced. 1, or 0 for an empty page or
// a busy clipboard (the clipboard is then released).
int PutDrawingObjectsOnClipboard(Document* doc, DrawingPage* page);
// A new page with a copy of every object of `page` whose host items are
// copies in `target`; null without memory.
DrawingPage* CopyDrawingPageToDocument(Document* source, const DrawingPage* page, Document* target);
// Drops a reference to a page made by the functions above; the last one
// frees the host item copies in `doc` with the page.
void ReleaseDrawingObjectPage(Document* doc, DrawingPage* page);
// The copy command on the drawing layer's selection; 1 when the objects
// are on the clipboard.
int CopyDrawingLayerSelection(View* view);

// An object for the text made of the page's first object: a text frame
// becomes a frame of the text with the frame's story, any other drawing an
// object holding a copy of the drawing. In `doc`, taken from `source`;
// null for an empty page or without memory.
InlineObject* InlineObjectFromDrawingList(Document* doc, Document* source, const DrawingPage* page);
// The paste command for drawing objects: the first of them at the cursor,
// as one undo step. 1 or 0.
int PasteClipboardDrawing(View* view);
