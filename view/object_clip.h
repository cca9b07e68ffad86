// Inline objects on the clipboard: a selected object is copied, cut or
// deleted as a whole, and pasted back at the cursor; and the drawing layer
// that objects placed from the text go to.
#pragma once
#include <windows.h>

struct Document;
struct InlineObject;
struct View;

constexpr int kUndoNameObjectCut = 16659;
constexpr int kUndoNameObjectPaste = 26834;
constexpr int kUndoNameObjectPasteWithComments = 16670;

// Mode kClipCopy, kClipCut or kClipDelete on the view's selected object.
// A copy (or the cut object) becomes the clipboard's object; cut and
// delete remove the object's item from its text as a deletion does (under
// change tracking it stays, marked deleted, unless the author inserted
// it). 1, or 0 when memory or the undo record fails.
int CopyOrCutSelectedObject(View* view, int mode);

// Inserts the object at the cursor (none: a copy of the clipboard's
// object) as one undo step and selects it. 1, or 0 on failure.
int PasteObjectAtCursor(View* view, InlineObject* object, int withComments);

// The clipboard holds what this process put there beside the drawing
// module's formats (a drawing of the text copied): it has no owner window
// then, and the program's format carries the process's id.
int IsOwnClipboardMark(HWND window);

// In page view the drawing layer of the page that shows most in the
// window (the top one unless less of it shows than of the bottom one)
// becomes current; in the other views the main text's layer.
void ActivateVisibleDrawingLayer(View* view);
// The page that shows most in the window in the page views; -1 in the
// other views or without pages.
int VisibleLayerPage(View* view);
