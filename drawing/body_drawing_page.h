// The document's body drawing page, made the first time something is placed
// on it, and what the text engine asks of any drawing page.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct DrawContext;
struct LayerSelection;
struct DrawObject;
struct Document;
struct DrawingPage;
struct InlineObject;

// The body page, created when the document has none yet; null without memory.
DrawingPage* BodyDrawingPage(Document* doc);

// The page's objects, bottom first; null outside the page.
int32_t DrawingPageObjectCount(const DrawingPage* page);
DrawObject* DrawingPageObjectAt(const DrawingPage* page, int32_t index);
// 1 when the object is on the page, as a member of a group too.
int DrawingPageContains(const DrawingPage* page, const DrawObject* object);
// The comment frames of a comment layer (DrawingPage::AddCommentFrame and
// RemoveCommentFrame); 1 when the host item's object was there to remove.
InlineObject* AddPageCommentFrame(DrawingPage* page, DrawContext* context, const void* itemData);
int RemovePageCommentFrame(DrawingPage* page, const InlineObject* host);

// The selection frames and handles of a view's layer, painted by the
// layer's drawing selection (made for the window when it has none), which
// takes the object whose host item the view chose unless it holds more
// than one object of its own.
void PaintLayerSelectionFrames(LayerSelection* layer, HWND window, const InlineObject* chosen, DrawContext* context,
                               DeviceContext* dc, const RECT* clip);
