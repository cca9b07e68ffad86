// Turning laid-out pages into pixels: the paint of a document window
// through one off-screen bitmap, the mapping of a device context onto a
// page, the page surface, the layer order of one page, and the printer path
// that renders transparent drawing objects through a white bitmap.
#pragma once
#include <windows.h>

#include <cstdint>

struct View;
struct Document;
struct DeviceContext;
struct Story;
struct BrushObject;
struct HeaderFooterSet;

void PaintViewWindow(View* view);
int DrawViewArea(View* view, DeviceContext* dc, int direct);
uint32_t GetPageDrawFlags(View* view, DeviceContext* dc, int direct);
// 0 when the page lies outside what 16-bit device coordinates hold; the
// context is then unchanged.
int MapDCToViewPage(View* view, int page, DeviceContext* dc);
int DrawPage(View* view, DeviceContext* dc, int page, uint32_t flags, int exclude);
int DrawPageForPrinting(View* view, DeviceContext* dc, int page, uint32_t flags, int exclude);
void SetViewPageClip(View* view, const RECT* rect);
int DrawPageBackground(DeviceContext* dc, View* view, int page);
void FillViewBackground(View* view, DeviceContext* dc);
BrushObject* GetViewBackgroundBrush(Document* doc);
void FillPageSurface(DeviceContext* dc, const RECT* rect, Document* doc);
void GetAreaRect(Story* story, int i, RECT* out);
void GetPageTextRect(Document* doc, int page, RECT* out);
void DrawPageSeparatorLines(View* view, DeviceContext* dc, int page, uint32_t flags);
int DrawPageMarginMarks(Document* doc, DeviceContext* dc, const HeaderFooterSet* marks, const RECT* pageRect);
// 0 out of range, 1 above the window, 2 visible, 3 below it.
int GetStoryAreaVisibility(View* view, Story* story, int i);
void FreeAreaColumnBlocks(Story* story, int from, int freeArray);

// Lays out the body when a page is wanted that is not laid out yet; the
// layout driver installs it (null: what is laid out is all there is).
using PageRelayoutHook = void (*)(Document* doc, int page);
void SetPageRelayoutHook(PageRelayoutHook hook);
// The first page the paint loop looks at for a band top (a binary search
// over the page table for more than 12 pages).
int FindFirstPaintPage(Document* doc, int32_t bandTop);
