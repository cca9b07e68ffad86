#include "view/view_caret_display.h"

#include <windows.h>

#include <utility>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "graphics/device_context.h"
#include "layout/vertical_pages.h"
#include "layout/paint_flags.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "view/view_device_contexts.h"
#include "view/view_layout.h"
#include "view/view_cursor.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"

namespace {

// A line's height in whole pixels, rounded down: rounded to the nearest,
// apart from its top, it could reach a pixel into the next line's caret.
// The same height gives the same caret wherever the line stands.
int32_t CaretLength(const DeviceContext* dc, int32_t l, bool vertical) {
    int32_t d = vertical ? LogicalToDeviceHeight(dc, l) : LogicalToDeviceWidth(dc, l);
    if ((vertical ? DeviceToLogicalHeight(dc, d) : DeviceToLogicalWidth(dc, d)) > l) --d;
    return d < 1 ? 1 : d;
}

}  // namespace

// Layout keeps no stale mark on its areas (a changed area is laid out
// again at once), so the nearest laid-out area is the index clamped.
int GetLastLaidOutArea(const Story* story, int index) {
    if (!story || story->areaCount <= 0 || index < 0) return -1;
    return index >= story->areaCount ? story->areaCount - 1 : index;
}

bool GetCaretRect(View* view, Story* story, ViewCursor* c, CaretRect* out, int* outOrientation) {
    if (!story || story->areaCount <= 0) return false;
    RelayoutCurrentCell(view);
    if (!UpdateCursorLayout(view->document, story, c, 0)) return false;
    DeviceContext* dc = view->dc;
    if (!dc) return false;
    int32_t x = c->x, y = c->y, h = c->height;
    const int32_t w = DeviceToLogicalWidth(dc, 2);
    const int area = GetLastLaidOutArea(story, c->areaIndex);
    if (area < 0) return false;
    PositionPageInfo info = {};
    if (GetLinePageInfo(story, area, y, view->pageHint, &info) < 0) return false;
    int32_t areaW = story->areas[area].width, areaH = story->areas[area].height;
    // A vertical page's lines run down it.
    if (story == &view->document->body && BodyPageTurns(view->document, area)) std::swap(areaW, areaH);
    if (area != c->areaIndex) y = areaH + 1;
    if (!MapDCToViewPage(view, info.page, dc)) return false;
    if (y < areaH && y + h >= areaH) {
        h = areaH - y;
    } else if (y > areaH) {
        h = DeviceToLogicalHeight(dc, 2);
        y = areaH - h;
    }
    if (x < 0) x = 0;
    else if (x + w >= areaW) x = areaW - w;
    const int32_t ox = info.originX, oy = info.originY;
    CaretRect r = {};
    switch (info.orientation) {
        case 1:
            r = {MapXToDevice(dc, ox - y - h), MapYToDevice(dc, oy + x) - 1, CaretLength(dc, h, false), LogicalToDeviceHeight(dc, w)};
            break;
        case 2:
            r = {MapXToDevice(dc, ox - x - w) - 1, MapYToDevice(dc, oy - y - h), LogicalToDeviceWidth(dc, w), CaretLength(dc, h, true)};
            break;
        case 3:
            r = {MapXToDevice(dc, ox + y), MapYToDevice(dc, oy - x - w) - 1, CaretLength(dc, h, false), LogicalToDeviceHeight(dc, w)};
            break;
        default: {
            const int32_t a = view->cursor.pos.runOffset != 0 ? DeviceToLogicalWidth(dc, 1) - 1 : 0;
            r = {MapXToDevice(dc, ox + x + a) - 1, MapYToDevice(dc, oy + y), LogicalToDeviceWidth(dc, w), CaretLength(dc, h, true)};
            break;
        }
    }
    *out = r;
    if (outOrientation) *outOrientation = info.orientation;
    return true;
}

namespace {

// The thread's caret stands in the window: its rectangle there.
bool ViewOwnsCaret(HWND window, RECT* rect) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || info.hwndCaret != window) return false;
    *rect = info.rcCaret;
    return true;
}

}  // namespace

void ShowViewCaret(View* view) {
    // A window not on the screen (made hidden, or its frame not redrawn for
    // now) gets its caret from its first paint when it shows: making it
    // before costs round trips for nothing.
    if (!view || (view->window && !IsWindowVisible(view->window))) return;
    if (!AcquireViewDC(view)) return;
    if (GetViewState(view, 0) && view->cursorKind == kCursorCaret && view->hasFocus && !view->windowless && view->window &&
        view->story && (view->cursor.flags & kCursorLayoutValid)) {
        CaretRect r = {};
        if (GetCaretRect(view, view->story, &view->cursor, &r, nullptr)) {
            // A caret of this size the window has already is moved, not
            // made again: making one takes several round trips to the
            // window system, and the view puts its caret back after every
            // paint and every move of the cursor.
            RECT had = {};
            if (!ViewOwnsCaret(view->window, &had) || had.right - had.left != r.width ||
                had.bottom - had.top != r.height) {
                CreateCaret(view->window, nullptr, r.width, r.height);
                SetCaretPos(r.x, r.y);
            } else if (had.left != r.x || had.top != r.y) {
                SetCaretPos(r.x, r.y);
            }
            ShowCaret(view->window);
        } else {
            DestroyCaret();
        }
    }
    ReleaseViewDC(view);
}

void DestroyViewCaret(View*) { DestroyCaret(); }

void RedrawChangedLines(View* view, const ViewCursor* from, const ViewCursor* to) {
    if (!view || !view->window || !view->story) return;
    // The highlight is painted with the pages: the lines between the two
    // ends are painted again.
    ViewCursor a = *from, b = *to;
    CaretRect ra = {}, rb = {};
    RECT client = {};
    GetClientRect(view->window, &client);
    bool placed = false;
    if (AcquireViewDC(view)) {
        placed = (a.flags & kCursorLayoutValid) && (b.flags & kCursorLayoutValid) &&
                 GetCaretRect(view, view->story, &a, &ra, nullptr) && GetCaretRect(view, view->story, &b, &rb, nullptr);
        ReleaseViewDC(view);
    }
    if (!placed) {
        InvalidateRect(view->window, nullptr, FALSE);
        return;
    }
    RECT band = client;
    band.top = ra.y < rb.y ? ra.y : rb.y;
    band.bottom = (ra.y + ra.height > rb.y + rb.height ? ra.y + ra.height : rb.y + rb.height) + 1;
    InvalidateRect(view->window, &band, FALSE);
}

int GetPageAtY(Document* doc, int32_t y) {
    const int32_t gap = GetPageGap(doc);
    int i = 1;
    for (;;) {
        for (; i < doc->pageCount; ++i)
            if (y < doc->pages[i].y - gap) return i - 1;
        const int before = doc->pageCount;
        if (!doc->mainLayout) break;
        RelayoutToPage(doc, before + 1, 0);
        if (doc->pageCount == before) break;
    }
    return doc->pageCount > 0 ? doc->pageCount - 1 : 0;
}

int GetPageAtWindowY(View* view, int32_t windowY) {
    const int32_t y = ScaleSigned(windowY, view->scale, ViewDpiY()) + view->scrollY;
    return GetPageAtY(view->document, y);
}

bool IsPageAreaVisible(View* view) {
    Document* doc = view->document;
    if (doc->pageCount <= 0) return false;
    RECT r = {0, 0, 0, 0};
    if (view->window) GetClientRect(view->window, &r);
    const int32_t bottom = ScaleSigned(r.bottom, view->scale, ViewDpiY()) + view->scrollY;
    const int last = doc->pageCount - 1;
    const int32_t height = last < doc->body.areaCount ? doc->body.areas[last].height : 0;
    return bottom < doc->pages[last].y + height;
}
