// The drawing-object layers of a page in the order page painting calls
// for: the header/footer layer with its frames, the body layer behind and
// in front of the text with the page-bottom notes, the selection marks,
// tracking feedback and invalidating a document's views.
#pragma once
#include <windows.h>

#include <cstdint>

struct View;
struct Document;
struct DeviceContext;
struct DrawContext;
struct InlineObject;

void DrawPageHeaderFooterLayer(View* view, DeviceContext* dc, int page, uint32_t flags);
// The page-bottom notes of a page, the separator above the first.
void DrawPageNotes(View* view, DeviceContext* dc, int page, uint32_t flags);
void DrawPageObjects(View* view, DeviceContext* dc, int page, int inFront, uint32_t flags);
int PageHasLayerObjects(Document* doc, int page, int inFront);
void DrawObjectSelection(View* view, DeviceContext* dc, int page, uint32_t flags);
// The drawing host's hook for the text of a drawing object's text frame,
// drawn as the object paints in a page pass.
void DrawLayerItemText(DrawContext* context, InlineObject* item);
void GetVisiblePagePart(HWND window, DeviceContext* dc, int32_t yShift, const RECT* area, RECT* out);
int DrawViewDrawingLayer(View* view, DeviceContext* dc, const RECT* rect);
void DrawTrackingFrame(DeviceContext* dc, const RECT* rect);
void InvalidateDocumentViews(Document* doc, const RECT* rect, int32_t margin);
// The pages stacked without gaps: the y of the page's top edge, by which a
// point on one page is taken over to another.
int32_t BodyLayerPageTop(const Document* doc, int32_t page);
void DrawAfterTextHook();
