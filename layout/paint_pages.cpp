/*
 * Paints document pages into a window through a temporary bitmap, or onto a printer context.
 * DrawViewArea turns the clip into a band of document units, finds the first page for it and draws
 * page after page until the band is filled, asking the relayout hook for more pages when the table
 * runs out. DrawPage works in the page's own coordinates, which MapDCToViewPage sets up from the
 * scroll position and the view's pageOffsetX and pageOffsetY. Those offsets are shared state: the
 * bitmap paths set them before drawing and zero them afterwards. The printer path can draw a page
 * twice, first to collect rectangles and then into a bitmap that covers them.
 */
#include "layout/paint_pages.h"
#include "base/hook_registry.h"

#include "base/int_math.h"
#include "base/memory.h"
#include "pictures/picture_file_fill.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/list_style.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "layout/fast_update.h"
#include "layout/paint_comments.h"
#include "layout/paint_flags.h"
#include "layout/paint_layers.h"
#include "layout/paint_lines.h"
#include "layout/paint_snap.h"
#include "layout/vertical_pages.h"
#include "layout/positioned_object_anchors.h"
#include "graphics/screen_contexts.h"
#include "layout/relayout.h"
#include "docstruct/header_footer_sets.h"
#include "graphics/painting_resources.h"
#include "docmodel/editing_view.h"
#include "docmodel/view_notifications.h"

namespace {

// Null until SetPageRelayoutHook fills it; Relayout then does nothing and the page table stays as
// it is.
PageRelayoutHook gRelayout = nullptr;

// A resolution of zero or less becomes 96, because the results are used as divisors when pixels
// are turned into document units.
DCPair ScreenDpi() {
    DCPair r = GetScreenResolution();
    if (r.x <= 0) r.x = 96;
    if (r.y <= 0) r.y = 96;
    return r;
}

// Document units per inch at the view's zoom. With 1200 and 96 dpi a pixel is 12.5 units; the
// fallback also keeps a zero scale from becoming a divisor.
int32_t ViewScale(const View* view) { return view->scale > 0 ? view->scale : 1200; }

// The hook may lengthen the page table, so callers read doc->pageCount again after this call.
void Relayout(Document* doc, int page) {
    if (gRelayout) gRelayout(doc, page);
}

// Either bit keeps the pages from being drawn; DrawViewArea then just fills the clip with the
// background.
bool Paintable(const Document* doc) { return !(doc->optionsA & 0x8000) && !(doc->outputOptions & 1); }

}  // namespace

void SetPageRelayoutHook(PageRelayoutHook hook) { gRelayout = hook; }

// The paint is ended even when no context came back, so that BeginPaintDC is matched by
// EndPaintDC.
void PaintViewWindow(View* view) {
    if (!view || !view->window) return;
    PAINTSTRUCT ps = {};
    DeviceContext* dc = BeginPaintDC(view->window, &ps);
    if (dc) DrawViewArea(view, dc, 0);
    EndPaintDC(view->window, &ps);
}

// A print target gets kPaintPrinter alone, without the screen options, so boundaries and gridlines
// do not reach paper. The off-screen print pass counts as printing although its context is a
// bitmap.
uint32_t GetPageDrawFlags(View* view, DeviceContext* dc, int direct) {
    if (IsPrintTargetDC(dc) || view->offscreenPrint) return kPaintPrinter;
    uint32_t flags = view->windowless ? 0 : kPaintWindow;
    const uint32_t options = GetPaintViewOptions();
    if (options & kViewOptTextAndFrames) flags |= kPaintBoundaries;
    if (options & kViewOptGridlines) flags |= kPaintGridlines;
    if (direct) flags |= kPaintDirect;
    return flags;
}

// The search keeps page lo above the band (or at 0) and page hi at or below its top. With 20 pages
// 1000 units apart, a band top of 5500 gives page 5. A band top of exactly 5000 gives page 4, so
// the separator below that page is still considered. Up to 12 pages the paint loop simply starts
// at 0.
int FindFirstPaintPage(Document* doc, int32_t bandTop) {
    if (doc->pageCount <= 12) return 0;
    int lo = 0, hi = doc->pageCount;
    while (lo < hi - 1) {
        const int mid = (lo + hi) / 2;
        if (doc->pages[mid].y < bandTop) lo = mid;
        else hi = mid;
    }
    return lo;
}

int DrawViewArea(View* view, DeviceContext* dc, int direct) {
    Document* doc = view->document;
    RECT clip = {};
    GetClipBox(GetDCHandle(dc), &clip);
    // Leaves before kViewPaintActive is set and the caret is hidden, so there is nothing to undo.
    if (!Paintable(doc)) {
        FillRectWithBrush(dc, &clip, GetViewBackgroundBrush(doc));
        return 0;
    }
    view->flags |= kViewPaintActive;
    // The caret is taken down while the window paints and put back after.
    const bool caretWanted = view->caretWanted && !(view->flags & kViewPaintNoCaret);
    if (view->hasFocus && caretWanted && view->cursorKind == kCursorCaret) GetViewNotifications().setCaretVisible(view, 0);
    // A due reformat runs before the scroll position and the page table are read below, so the
    // band is worked out from the new layout.
    if ((view->flags & kViewPaintReformat) && !IsFastUpdatePending(doc)) RelayoutAtCursor(view);
    const DCPair dpi = ScreenDpi();
    const int32_t scale = ViewScale(view);
    // A clip top of 96 pixels at 96 dpi and scale 1200 becomes 1200 units plus the scroll
    // position. Negative edges are cut to 0 first, since the unsigned scaling would read them as
    // huge values.
    const int32_t bandTop = int32_t(ScaleUnsigned(uint32_t(clip.top < 0 ? 0 : clip.top), uint32_t(scale), uint32_t(dpi.y))) + view->scrollY;
    const int32_t bandBottom = int32_t(ScaleUnsigned(uint32_t(clip.bottom < 0 ? 0 : clip.bottom), uint32_t(scale), uint32_t(dpi.y))) + view->scrollY;
    const uint32_t flags = GetPageDrawFlags(view, dc, direct);
    DeviceContext* target = dc;
    DeviceContext* mem = nullptr;
    const int32_t w = clip.right - clip.left, h = clip.bottom - clip.top;
    if (!(flags & kPaintPrinter)) {
        // The bitmap has 32 spare pixels each way; the final copy takes just the clip's own size.
        mem = CreatePaintBufferDeviceContext(dc, w + 32, h + 32);
        if (mem) {
            SetLogicalScale(mem, scale, scale, nullptr);
            SetDeviceScale(mem, dpi.x, dpi.y, nullptr);
            // The clip's corner in document units. MapDCToViewPage adds it to the page origin, so
            // that this corner falls on pixel 0,0 of the bitmap.
            view->pageOffsetX = MulDivRound(clip.left, scale, dpi.x);
            view->pageOffsetY = MulDivRound(clip.top, scale, dpi.y);
            SetLogicalOrigin(mem, view->pageOffsetX, view->pageOffsetY, nullptr);
            SetDCTextAlign(mem, TA_BASELINE);
            SetDCBackColour(mem, COLORREF(-1));
            target = mem;
        }
    }
    // Without a bitmap, for print output or when none could be made, the pages are drawn straight
    // into the given context.
    if (!mem) PrepareViewDC(dc, view);
    view->flags &= ~kViewPaintCleared;
    FillViewBackground(view, target);
    // Page 0 is asked for before the first page is looked up, so the search sees what the hook has
    // laid out.
    Relayout(doc, 0);
    const int32_t gap = GetPageGap(doc);
    for (int i = FindFirstPaintPage(doc, bandTop); i < doc->pageCount; ++i) {
        // A page without a body area counts as having no height.
        const int32_t height = i < doc->body.areaCount ? doc->body.areas[i].height : 0;
        const int32_t end = doc->pages[i].y + height;
        // The separator lies in the gap under the page, so it can be visible when the page is not.
        // With a page end of 10000, a gap of 200 and a band top of 10100, the line is drawn and
        // the page skipped.
        if (end + gap >= bandTop) DrawPageSeparatorLines(view, target, i, flags);
        if (end >= bandTop) {
            view->paintingPage = i;
            DrawPage(view, target, i, flags, 1);
        }
        // Tested after drawing, so the page that crosses the lower edge of the band is still
        // painted.
        if (end + 2 * gap > bandBottom) break;
        // The band is not full and this is the last known page, so one more is asked for. If the
        // hook adds it, the loop condition sees the larger count and goes on; otherwise the loop
        // ends here.
        if (i == doc->pageCount - 1) Relayout(doc, i + 1);
    }
    if (mem) {
        SetLogicalOrigin(mem, view->pageOffsetX, view->pageOffsetY, nullptr);
        BitBlt(GetDCHandle(dc), clip.left, clip.top, w, h, GetDCHandle(mem), 0, 0, SRCCOPY);
        ReleaseMeasureContext(mem);
        ReleaseMemoryDeviceContext(mem);
        // Back to zero, so that a later mapping of a window context is not shifted by this paint's
        // clip corner.
        view->pageOffsetX = view->pageOffsetY = 0;
    } else {
        ReleaseMeasureContext(dc);
    }
    if (caretWanted) GetViewNotifications().setCaretVisible(view, 1);
    view->flags &= ~kViewPaintActive;
    return 0;
}

// Sets origins and scale so that 0,0 is the page's top left corner. Print contexts keep their
// device origin and may be rescaled to the sheet; window contexts are placed from the page table
// and the scroll position.
int MapDCToViewPage(View* view, int page, DeviceContext* dc) {
    Document* doc = view->document;
    if (page < 0 || page >= doc->pageCount || page >= doc->body.areaCount) return 0;
    const StoryArea& area = doc->body.areas[page];
    if (IsPrintTargetDC(dc) || view->offscreenPrint) {
        SetDCOrientation(dc, 0);
        SetLogicalOrigin(dc, 0, 0, nullptr);
        DCPair remembered;
        // The device origin is set to zero and its former value kept: it gives the side offset
        // used for fitting, and it is put back when no fitting is needed.
        SetDeviceOrigin(dc, 0, 0, &remembered);
        const int32_t offsetX = DeviceToLogicalWidth(dc, remembered.x);
        const int section = doc->pages[page].section;
        int32_t pw = area.width, ph = area.height;
        if (section >= 0 && section < doc->sections.count) {
            pw = doc->sections.items[section].pageWidth;
            ph = doc->sections.items[section].pageHeight;
        }
        // Per-mille factor for a page whose area width differs from its section's page width; 0
        // means no fitting. An area of 12000 on a 15000 wide page without offset gives 800, so
        // scale 1200 becomes 960. The test for a positive sum keeps the divisor above zero.
        const int32_t factor = pw != area.width && pw + 2 * offsetX > 0 ? MulDivRound(area.width, 1000, pw + 2 * offsetX) : 0;
        if (factor) {
            const int32_t s = MulDivRound(factor, ViewScale(view), 1000);
            SetLogicalScale(dc, s, s, nullptr);
            // Half the difference between the scaled and the full page height: factor 800 and a
            // height of 20000 give a shift of -2000 units.
            SetDeviceOrigin(dc, 0, LogicalToDeviceHeight(dc, (factor * ph / 1000 - ph) / 2), nullptr);
        } else {
            SetDeviceOrigin(dc, remembered.x, remembered.y, nullptr);
        }
        // Moves the corner of the collected rectangle to the corner of the bitmap that
        // DrawPageForPrinting draws into.
        if (view->offscreenPrint) ShiftDeviceOrigin(dc, -view->pageOffsetX, -view->pageOffsetY, nullptr);
        return 1;
    }
    const DCPair dpi = ScreenDpi();
    const int32_t scale = ViewScale(view);
    // The trip through device units rounds the position to whole pixels. At 12.5 units a pixel,
    // 130 units become 10 pixels and then 125 units.
    const int32_t x0 = DeviceToLogicalWidth(dc, LogicalToDeviceWidth(dc, view->scrollX));
    int32_t y = DeviceToLogicalHeight(dc, LogicalToDeviceHeight(dc, doc->pages[page].y)) - view->scrollY;
    // These view modes leave out the top margin, so the page is moved up by its top inset and
    // rounded to whole pixels again.
    if (doc->viewMode == 2 || doc->viewMode == 3) {
        y -= area.insets[1];
        y = DeviceToLogicalHeight(dc, LogicalToDeviceHeight(dc, y));
    }
    int32_t top;
    // The limit applies to pixels, not document units. At 96 dpi and scale 1200 a y of 40000 is
    // pixel 3200 and passes, while 500000 is pixel 40000 and is refused.
    if (y > -32767 && y < 32767) {
        top = MulDivRound(y, dpi.y, scale);
    } else {
        top = ScaleSigned(y, dpi.y, scale);
        if (top <= -32767 || top >= 32767) return 0;
    }
    const int32_t bottom = top + MulDivRound(area.height, dpi.y, scale);
    if (bottom >= 32767) return 0;
    // The context is first changed here. A new range test belongs above this line, or a return of
    // 0 would leave a half-mapped context.
    SetDCOrientation(dc, 0);
    // The origin is the negative of the page's place in the window: a page top 3000 units down
    // gives -3000, which is pixel 240 at scale 1200 and 96 dpi.
    SetLogicalOrigin(dc, view->pageOffsetX + x0, view->pageOffsetY - y, nullptr);
    SetDeviceOrigin(dc, 0, 0, nullptr);
    // Patterns (the text boundaries' dots, shading) keep to the page: what a
    // scroll moves then matches what is painted fresh beside it, whatever
    // part of the window a paint covers.
    SetDCBrushOrigin(dc, MapXToDevice(dc, 0) & 7, MapYToDevice(dc, 0) & 7, nullptr);
    return 1;
}

namespace {

// The body's lines of a page; a vertical page's turned a quarter.
void DrawBodyLines(View* view, DeviceContext* dc, int page, uint32_t flags) {
    Document* doc = view->document;
    // The story's lines and the fast-update lines share one page state, and the value returned
    // here has to reach EndDrawingPageLines to undo it.
    const int saved = BeginDrawingPageLines(doc, dc, page);
    if (page < doc->body.areaCount && doc->body.areas[page].firstParagraph)
        DrawStoryOnPage(view, dc, &doc->body, page, flags);
    PaintFastUpdateLines(view, dc, page, flags);
    EndDrawingPageLines(doc, dc, page, saved);
}

// Works from back to front: surface, header and footer, objects with layer argument 0, body lines,
// objects with 1, comments, margin marks. Mode 1 leaves out the body; modes other than 0 and 1
// leave out the surface and the header and footer.
int DrawPageContent(View* view, DeviceContext* dc, int page, uint32_t flags, int exclude) {
    Document* doc = view->document;
    // A page that device coordinates cannot hold is left out.
    if (!MapDCToViewPage(view, page, dc)) return 0;
    RECT rect = {};
    GetAreaRect(&doc->body, page, &rect);
    const int saved = SaveDCState(dc);
    // The page clip is set only when the state could be saved, as it could not be taken away again
    // otherwise.
    if (saved) IntersectClipLogicalRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    const int mode = doc->viewMode;
    if (mode == 0 || mode == 1) {
        if (!(flags & kPaintPrinter)) DrawPageBackground(dc, view, page);
        DrawPageHeaderFooterLayer(view, dc, page, flags);
    }
    if (mode != 1) {
        const bool objects = mode == 0 || (mode == 2 && PageObjectsEnabled(doc));
        if (objects) DrawPageObjects(view, dc, page, 0, flags);
        DrawBodyLines(view, dc, page, flags);
        if (objects) DrawPageObjects(view, dc, page, 1, flags);
        DrawPageComments(view, dc, page, flags);
    }
    if ((mode == 0 || mode == 1) && !(flags & kPaintPrinter) &&
        ((mode == 0 && !(GetPaintViewOptions() & kViewOptNoMarginMarks)) || mode == 1)) {
        if (HeaderFooterSet* set = GetPageHeaderFooterSet(doc, page, 0)) DrawPageMarginMarks(doc, dc, set, &rect);
    }
    if (saved) RestoreDCState(dc, -1);
    // The selection marks stand half outside an object's box, so an object
    // at the area's edge (a picture that starts or ends an HTML page) keeps
    // them whole.
    if ((flags & kPaintWindow) && (mode == 0 || mode == 1 || (mode == 2 && PageObjectsEnabled(doc))) && view->objectMode)
        DrawObjectSelection(view, dc, page, flags);
    // Takes the finished page out of the clip, so that later drawing in this context stays off it.
    if (exclude) ExcludeClipLogicalRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    return 0;
}
}  // namespace

int DrawPage(View* view, DeviceContext* dc, int page, uint32_t flags, int exclude) {
    // Painting edits nothing: the labels of a page's lists reuse one
    // another's walks back for their higher levels, and those of the
    // pages painted before.
    BeginReadingListNumberingPass();
    const int result = DrawPageContent(view, dc, page, flags, exclude);
    EndListNumberingPass();
    return result;
}

// The first pass draws normally while SetViewPageClip collects rectangles. If there were any, a
// second pass draws the page into a bitmap as large as their union, which is then copied over the
// first result.
int DrawPageForPrinting(View* view, DeviceContext* dc, int page, uint32_t flags, int exclude) {
    view->printCollected = 0;
    view->printPass = 1;
    int result = DrawPage(view, dc, page, flags, exclude);
    if (view->printCollected) {
        view->printCollected = 0;
        // Collecting is switched off before the second pass, so its own SetViewPageClip calls are
        // ignored.
        view->printPass = 0;
        const RECT c = view->printCollectedRect;
        const int32_t w = c.right - c.left + 32, h = c.bottom - c.top + 32;
        DeviceContext* mem = CreateMemoryDeviceContext(dc, w, h);
        if (mem) {
            RECT all = {0, 0, w, h};
            // Where the page draws nothing, the copy must show white paper and not the bitmap's
            // initial contents.
            FillRect(GetDCHandle(mem), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            // The bitmap takes over the printer's scales and origins, so that the second pass
            // draws at the same size as the first.
            DCPair p;
            GetLogicalScale(dc, &p);
            SetLogicalScale(mem, p.x, p.y, nullptr);
            GetDeviceScale(dc, &p);
            SetDeviceScale(mem, p.x, p.y, nullptr);
            GetDeviceOrigin(dc, &p);
            SetDeviceOrigin(mem, p.x, p.y, nullptr);
            GetLogicalOrigin(dc, &p);
            SetLogicalOrigin(mem, p.x, p.y, nullptr);
            view->pageOffsetX = c.left;
            view->pageOffsetY = c.top;
            SetDCTextAlign(mem, TA_BASELINE);
            SetDCBackColour(mem, COLORREF(-1));
            // Makes MapDCToViewPage use its print branch with the shift for this bitmap. It has to
            // be off again before the printer context is mapped below, or the shift would be
            // applied there too.
            view->offscreenPrint = 1;
            result = DrawPage(view, mem, page, flags, 0);
            view->offscreenPrint = 0;
            // The page's mapping in the printer context places the bitmap.
            MapDCToViewPage(view, page, dc);
            SetLogicalOrigin(mem, 0, 0, nullptr);
            SetDeviceOrigin(mem, 0, 0, nullptr);
            DCPair origin;
            GetDeviceOrigin(dc, &origin);
            // The collected rectangle is relative to the page's device origin: a left edge of 200
            // with an origin of 50 is copied to 250. The 32 spare pixels stay behind.
            BitBlt(GetDCHandle(dc), c.left + origin.x, c.top + origin.y, c.right - c.left, c.bottom - c.top,
                   GetDCHandle(mem), 0, 0, SRCCOPY);
            view->pageOffsetX = view->pageOffsetY = 0;
            ReleaseMeasureContext(mem);
            ReleaseMemoryDeviceContext(mem);
        }
    }
    // Also reached when no bitmap could be made; the result of the first pass then stands.
    view->printCollected = 0;
    view->printPass = 0;
    return result;
}

// Grows one rectangle over the calls of a pass: {100,100,200,200} and {150,300,400,350} give
// {100,100,400,350}. The first call replaces the old value, so nothing of an earlier page gets in.
// Outside the first print pass it does nothing.
void SetViewPageClip(View* view, const RECT* rect) {
    if (!view->printPass) return;
    if (!view->printCollected) {
        view->printCollectedRect = *rect;
        view->printCollected = 1;
        return;
    }
    RECT u;
    UnionRect(&u, &view->printCollectedRect, rect);
    view->printCollectedRect = u;
}

// In the area's own coordinates, from 0,0; a null story or an index out of range gives an empty
// rectangle.
void GetAreaRect(Story* story, int i, RECT* out) {
    *out = {0, 0, 0, 0};
    if (story && i >= 0 && i < story->areaCount) *out = {0, 0, story->areas[i].width, story->areas[i].height};
}

// The insets are ordered left, top, right, bottom. A width of 12000 with a right inset of 1800
// puts the right edge at 10200.
void GetPageTextRect(Document* doc, int page, RECT* out) {
    *out = {0, 0, 0, 0};
    if (page < 0 || page >= doc->body.areaCount) return;
    const StoryArea& a = doc->body.areas[page];
    *out = {a.insets[0], a.insets[1], a.width - a.insets[2], a.height - a.insets[3]};
}

BrushObject* GetViewBackgroundBrush(Document* doc) {
    if (doc->noPageDisplay) return GetStockBrush(8);
    if (doc->viewMode == 0 || doc->viewMode == 1) return GetStockBrush(7);
    // Page colours are stored one higher than the colour index, so that 0 can mean none: a value
    // of 3 paints colour 2.
    if (doc->pageColour > 0) return PaintColourBrush(uint16_t(doc->pageColour - 1));
    return GetStockBrush(8);
}

void FillViewBackground(View* view, DeviceContext* dc) {
    RECT client = {};
    // A view without a window has no client area, so what the context may draw on is filled
    // instead.
    if (view->window) GetClientRect(view->window, &client);
    else GetClipBox(GetDCHandle(dc), &client);
    int32_t p[4] = {client.left, client.top, client.right, client.bottom};
    // The client rectangle is in window pixels; the off-screen bitmap's
    // pixels start at the clip's corner.
    if (view->pageOffsetX || view->pageOffsetY) {
        const int32_t dx = LogicalToDeviceWidth(dc, view->pageOffsetX), dy = LogicalToDeviceHeight(dc, view->pageOffsetY);
        p[0] -= dx; p[2] -= dx; p[1] -= dy; p[3] -= dy;
    }
    MapPointsToLogical(dc, p, 2);
    RECT r = {p[0], p[1], p[2], p[3]};
    FillLogicalRect(dc, &r, GetViewBackgroundBrush(view->document));
}

void FillPageSurface(DeviceContext* dc, const RECT* rect, Document* doc) {
    BrushObject* brush = doc->pageColour > 0 ? PaintColourBrush(uint16_t(doc->pageColour - 1)) : GetStockBrush(8);
    const wchar_t* names[3] = {doc->backgroundPicture, nullptr, nullptr};
    DrawPictureFileOrFill(dc, rect, names, 0, 0, brush);
}

// Paints the surface and a one-pixel outline, then the text boundaries and the grid if they are
// switched on. Only modes 0 and 1 with page display get this far.
int DrawPageBackground(DeviceContext* dc, View* view, int page) {
    Document* doc = view->document;
    RECT rect = {};
    GetAreaRect(&doc->body, page, &rect);
    if ((doc->viewMode != 0 && doc->viewMode != 1) || doc->noPageDisplay) return 0;
    FillPageSurface(dc, &rect, doc);
    PenObject* previous = SetDCPen(dc, GetPaintingResources().blackPen);
    // The far edges are moved one device pixel inwards, because the rectangle's right and bottom
    // already lie outside the page and its clip.
    const int32_t right = MapXToLogical(dc, MapXToDevice(dc, rect.right) - 1);
    const int32_t bottom = MapYToLogical(dc, MapYToDevice(dc, rect.bottom) - 1);
    MoveToLogical(dc, rect.left, rect.top);
    LineToLogical(dc, right, rect.top);
    MoveToLogical(dc, rect.left, rect.top);
    LineToLogical(dc, rect.left, bottom);
    MoveToLogical(dc, right, rect.top);
    // A line leaves out its end point, so this one runs a pixel further to fill the lower right
    // corner.
    LineToLogical(dc, right, bottom + DeviceToLogicalHeight(dc, 1));
    MoveToLogical(dc, rect.left, bottom);
    LineToLogical(dc, right, bottom);
    SetDCPen(dc, previous);
    const uint32_t options = GetPaintViewOptions();
    const bool boundaries = (options & kViewOptTextBoundaries) != 0;
    const bool grid = (options & kViewOptGrid) != 0;
    if (!boundaries && !grid) return 0;
    RECT t = {};
    GetPageTextRect(doc, page, &t);
    BrushObject* line = doc->pageColour > 0 ? GetPatternBrush(GetColourRGB(uint16_t(doc->pageColour - 1)))
                                            : GetStockBrush(40);
    const int32_t px = DeviceToLogicalWidth(dc, 1), py = DeviceToLogicalHeight(dc, 1);
    // The guides are filled rectangles one device pixel thick, because they are painted with a
    // brush and not a pen.
    auto vline = [&](int32_t x, int32_t top, int32_t bottomY) {
        RECT r = {x, top, x + px, bottomY};
        FillLogicalRect(dc, &r, line);
    };
    auto hline = [&](int32_t y, int32_t left, int32_t rightX) {
        RECT r = {left, y, rightX, y + py};
        FillLogicalRect(dc, &r, line);
    };
    // The left and top guides stand one pixel outside the text rectangle, and the right and bottom
    // ones start on its edge, so none covers the text area.
    const int32_t tl = t.left - px, tt = t.top - py;
    if (boundaries) {
        // Boundaries stop a pixel short of the page edges and so leave the outline whole.
        vline(tl, rect.top + py, rect.bottom - py);
        vline(t.right, rect.top + py, rect.bottom - py);
        hline(tt, rect.left + px, rect.right - px);
        hline(t.bottom, rect.left + px, rect.right - px);
    }
    if (grid) {
        // The grid words are spacings in 1/65536 units, as snapping reads them
        // (SnapToGrid); a spacing under one unit takes the default.
        const int64_t sx = doc->gridHorizontal >= 0x10000u ? int64_t(doc->gridHorizontal) : int64_t(236) << 16;
        const int64_t sy = doc->gridVertical >= 0x10000u ? int64_t(doc->gridVertical) : int64_t(236) << 16;
        auto step = [](int64_t spacing, int k) { return int32_t((spacing * k + 32768) >> 16); };
        // The cap of 4096 bounds the number of lines whatever the page size.
        for (int k = 0; tl + step(sx, k) < t.right && k < 4096; ++k) vline(tl + step(sx, k), tt, t.bottom);
        for (int k = 0; tt + step(sy, k) < t.bottom && k < 4096; ++k) hline(tt + step(sy, k), tl, t.right);
    }
    return 0;
}

void DrawPageSeparatorLines(View* view, DeviceContext* dc, int page, uint32_t flags) {
    (void)flags;
    Document* doc = view->document;
    if ((doc->viewMode != 2 && doc->viewMode != 3) || doc->noPageDisplay) return;
    // Maps the page itself, because it runs before DrawPage, and sets no page clip, since the line
    // lies below the page's area.
    if (page >= doc->body.areaCount || !MapDCToViewPage(view, page, dc)) return;
    const StoryArea& a = doc->body.areas[page];
    const int32_t gap = GetPageGap(doc);
    // The last pixel row of the gap, found in device units so that rounding cannot push the line
    // past it.
    const int32_t y = MapYToLogical(dc, MapYToDevice(dc, a.height + gap) - 1);
    PenObject* previous = SetDCPen(dc, GetStockPen(22));
    MoveToLogical(dc, 0, y);
    LineToLogical(dc, a.width, y);
    if (doc->viewMode == 3) {
        MoveToLogical(dc, 0, -gap);
        LineToLogical(dc, 0, y);
        MoveToLogical(dc, a.width, -gap);
        LineToLogical(dc, a.width, y);
    }
    SetDCPen(dc, previous);
}

// Each list holds its count in element 0 and the positions after it: {2, 1440, 14400} draws two
// lines. The headerTabs values are heights and give horizontal lines; the footerTabs values give
// vertical ones.
int DrawPageMarginMarks(Document* doc, DeviceContext* dc, const HeaderFooterSet* marks, const RECT* pageRect) {
    (void)doc;
    BrushObject* brush = GetPaintingResources().darkCyanBrush;
    if (marks->headerTabs) {
        const int n = marks->headerTabs[0];
        for (int i = 1; i <= n; ++i) {
            const int32_t top = marks->headerTabs[i];
            RECT r = {pageRect->left, top, pageRect->right, MapYToLogical(dc, MapYToDevice(dc, top) + 1)};
            FillLogicalRect(dc, &r, brush);
        }
    }
    if (marks->footerTabs) {
        const int n = marks->footerTabs[0];
        for (int i = 1; i <= n; ++i) {
            const int32_t left = marks->footerTabs[i];
            RECT r = {left, pageRect->top, MapXToLogical(dc, MapXToDevice(dc, left) + 1), pageRect->bottom};
            FillLogicalRect(dc, &r, brush);
        }
    }
    return 0;
}

// Compares the page with the scrolled window. At scroll 5000, a window 800 pixels high at 96 dpi
// and scale 1200 shows 5000 to 15000, so a page starting at 15500 gives 3. A page that just
// touches an edge counts as visible, and so does any valid area of another story.
int GetStoryAreaVisibility(View* view, Story* story, int i) {
    Document* doc = view->document;
    if (!story || i < 0 || i >= story->areaCount) return 0;
    if (story != &doc->body) return 2;
    if (i >= doc->pageCount) return 0;
    const int32_t top = doc->pages[i].y, bottom = top + story->areas[i].height;
    RECT client = {0, 0, 0, 0};
    if (view->window) GetClientRect(view->window, &client);
    else client.bottom = 0x7FFF;
    const DCPair dpi = ScreenDpi();
    const int32_t bandTop = view->scrollY;
    const int32_t bandBottom = view->scrollY + MulDivRound(client.bottom, ViewScale(view), dpi.y);
    if (bottom < bandTop) return 1;
    if (top > bandBottom) return 3;
    return 2;
}

// Works from area `from` on, a negative value meaning 0. Block arrays are freed only where the
// count is above one; an area with a single block is left as it is.
void FreeAreaColumnBlocks(Story* story, int from, int freeArray) {
    if (!story || !story->areas) return;
    for (int i = from < 0 ? 0 : from; i < story->areaCount; ++i)
        if (story->areas[i].blockCount > 1) {
            PoolFree(story->areas[i].blocks);
            story->areas[i].blocks = nullptr;
            story->areas[i].blockCount = 0;
        }
    // The area array goes as a whole, whatever `from` is, and the zeroed counts keep later index
    // checks from reaching it.
    if (freeArray) {
        PoolFree(story->areas);
        story->areas = nullptr;
        story->areaCount = story->areaCapacity = 0;
    }
}

// The program fills the hook at start-up (the wiring check looks).
QLV_HOOK_TABLE("PageRelayoutHook", gRelayout)
