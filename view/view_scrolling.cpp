/*
 * Turns scroll commands, cursor positions and drags into a scroll origin, and moves the window's
 * contents, bars and rulers to match. The origin and its limits are in document units, while
 * windows work in pixels; the conversions use the view's scale and the screen's dpi.
 * UpdateViewScrollBars derives the limits from the laid-out pages, and the commands clamp against
 * them, so it has to run after the pages or the window size change. Vertical commands and requests
 * to show a position end in ScrollViewTo; horizontal commands go through ScrollViewBy.
 */
#include "view/view_scrolling.h"

#include <cstdio>
#include <cstdio>
#include <cwchar>
#include <utility>

#include "base/int_math.h"
#include "controls/tool_tip.h"
#include "controls/scroll_bar.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "layout/paint_flags.h"
#include "layout/pagination.h"
#include "view/view_device_contexts.h"
#include "view/view_layout.h"
#include "services/language_file.h"
#include "controls/window_services.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/paragraph_settings.h"
#include "view/view_window_layout.h"
#include "view/view_state.h"
#include "view/view_windows.h"
#include "view/ruler_vertical.h"

namespace {

constexpr int32_t kLineStep = 200;
constexpr int32_t kPageOverlap = 400;
constexpr int32_t kHorizontalStep = 300;
bool gPageTipShown = false;
DWORD gLastAutoScroll = 0;

int32_t Scale(const View* view) { return view->scale > 0 ? view->scale : 1200; }

RECT Client(const View* view) {
    RECT r = {0, 0, 0, 0};
    if (view->window) GetClientRect(view->window, &r);
    return r;
}

int32_t UnitsToPixelsY(const View* view, int32_t y) { return MulDivRound(y, ViewDpiY(), Scale(view)); }
int32_t PixelsToUnitsY(const View* view, int32_t p) { return MulDivRound(p, Scale(view), ViewDpiY()); }
int32_t UnitsToPixelsX(const View* view, int32_t x) { return MulDivRound(x, ViewDpiX(), Scale(view)); }
int32_t PixelsToUnitsX(const View* view, int32_t p) { return MulDivRound(p, Scale(view), ViewDpiX()); }
// Rounds to whole pixels and back. At scale 1200 and 96 dpi a pixel is 12.5 units, so 205 becomes
// 16 pixels and returns as 200.
int32_t SnapY(const View* view, int32_t y) { return PixelsToUnitsY(view, UnitsToPixelsY(view, y)); }
int32_t SnapX(const View* view, int32_t x) { return PixelsToUnitsX(view, UnitsToPixelsX(view, x)); }

bool Frozen(const View* view) { return (view->flags & kViewPaintActive) != 0; }

// A page without an area counts as 0 high, so callers may pass an index that the layout has not
// reached.
int32_t AreaHeight(const Document* doc, int page) {
    return page >= 0 && page < doc->body.areaCount ? doc->body.areas[page].height : 0;
}

int32_t WidestArea(const Document* doc) {
    int32_t w = 0;
    for (int i = 0; i < doc->body.areaCount && i < doc->pageCount; ++i)
        if (doc->body.areas[i].width > w) w = doc->body.areas[i].width;
    return w;
}

// The lower edge of the last page laid out so far, which moves down as the layout goes on.
int32_t StripEnd(const Document* doc) {
    const int last = doc->pageCount - 1;
    return last >= 0 ? doc->pages[last].y + AreaHeight(doc, last) : 0;
}

// A click can leave the keyboard focus on a scroll bar; it returns to the parent of the view's
// window, but only if this bar really holds it.
void GiveFocusBack(View* view, HWND bar) {
    if (bar && GetFocus() == bar && view->window) SetFocus(GetParent(view->window));
}

}  // namespace

int32_t ViewDpiX() {
    const int32_t d = GetScreenMetrics().dpiX;
    // The dpi is a divisor in the pixel conversions, so it must not be 0.
    return d > 0 ? d : 96;
}

int32_t ViewDpiY() {
    const int32_t d = GetScreenMetrics().dpiY;
    return d > 0 ? d : 96;
}

int32_t ViewClientWidthUnits(const View* view) {
    const RECT r = Client(view);
    return int32_t(ScaleUnsigned(uint32_t(r.right), uint32_t(Scale(view)), uint32_t(ViewDpiX())));
}

int32_t ViewClientHeightUnits(const View* view) {
    const RECT r = Client(view);
    return int32_t(ScaleUnsigned(uint32_t(r.bottom), uint32_t(Scale(view)), uint32_t(ViewDpiY())));
}

int CreateViewScrollBars(View* view, HWND parent) {
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    HWND vertical = CreateWindowLogged(L"DVSCROLLBAR", L"", 0x50010001, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
    if (vertical) {
        SendMessageW(vertical, kSbSetKeepVisible, 1, 0);
        SetScrollBarRange(vertical, SB_CTL, 0, 100, 0, 0);
        SetScrollBarPos(vertical, SB_CTL, 0, 0);
    }
    view->verticalScrollBar = vertical;
    SetWindowLongPtrW(parent, FrameChildSlot(12), LONG_PTR(vertical));
    // An embedded view gets the vertical bar alone: no horizontal bar and no button strips. The
    // code that uses the other handles has to expect them unset.
    if (!view->embedded) {
        HWND horizontal =
            CreateWindowLogged(L"DVSCROLLBAR", L"", 0x50010000, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
        if (horizontal) {
            SendMessageW(horizontal, kSbSetKeepVisible, 1, 0);
            SetScrollBarRange(horizontal, SB_CTL, 0, 100, 0, 0);
            SetScrollBarPos(horizontal, SB_CTL, 0, 0);
        }
        view->horizontalScrollBar = horizontal;
        SetWindowLongPtrW(parent, FrameChildSlot(16), LONG_PTR(horizontal));
    }
    if (view->embedded) return 1;
    if (!view->windowless) {
        view->upperButtonStrip = CreateVerticalButtonStrip(parent, view, 1);
        SetWindowLongPtrW(parent, FrameChildSlot(24), LONG_PTR(view->upperButtonStrip));
    }
    view->lowerButtonStrip = CreateVerticalButtonStrip(parent, view, 0);
    return 1;
}

void UpdateViewScrollBars(View* view) {
    if (!view || !view->window) return;
    if (!AcquireViewDC(view)) return;
    Document* doc = view->document;
    // The limits come from the pages: a document whose layout has not
    // begun yet gets its first page now.
    if (doc->pageCount <= 0) RelayoutForPaint(doc, 0);
    view->scrollBarPages = doc->pageCount;
    const int32_t side = doc->screenMargins[0];
    const int32_t widest = WidestArea(doc);
    view->scrollMinX = -side;
    view->scrollMaxX = widest + side;
    view->scrollMinY = 0;
    if (doc->pageCount <= 0) {
        ReleaseViewDC(view);
        return;
    }
    // Command 8 moves nothing by itself but brings the old scrollX back within the limits just
    // set, or centres the pages. It must follow the two scrollMaxX and scrollMinX lines.
    ScrollViewBy(view, 8, 0);
    const int32_t top = GetFirstPageTop(doc);
    view->scrollMaxY = StripEnd(doc) + 2 * top;
    const RECT client = Client(view);
    const int32_t clientH = ViewClientHeightUnits(view);
    // When the whole strip of pages fits the window, there is nothing to scroll: the range becomes
    // exactly the window's height and the origin returns to 0.
    const bool fits = view->scrollMaxY < 32767 && UnitsToPixelsY(view, view->scrollMaxY) <= client.bottom;
    if (fits) {
        view->scrollMaxY = view->scrollMinY + clientH;
        view->scrollY = 0;
    }
    view->scrollMinY = SnapY(view, view->scrollMinY);
    view->scrollMaxY = SnapY(view, view->scrollMaxY);
    // Horizontal bar, in document units.
    const int32_t clientW = ViewClientWidthUnits(view);
    // The largest useful scrollX, at which the right end of the range meets the window's right
    // edge.
    int32_t hMax = view->scrollMaxX - clientW;
    if (hMax < 0) hMax = view->scrollMinX < 0 ? view->scrollMinX : 0;
    if (view->horizontalScrollBar) {
        if (hMax <= view->scrollMinX) {
            SetScrollBarRange(view->horizontalScrollBar, SB_CTL, 0, 0, 0, 1);
            SetScrollBarPos(view->horizontalScrollBar, SB_CTL, 0, 1);
        } else {
            const int32_t p = widest > 0 ? int32_t(int64_t(clientW) * 1000 / widest) : 1000;
            // Chosen so that page / (range + page) equals p / 1000, the visible share. From p =
            // 1000 on, the divisor would be 0 or negative, hence the separate case.
            const int32_t page = p >= 1000 ? hMax : int32_t(int64_t(hMax) * p / (1000 - p));
            SetScrollBarRange(view->horizontalScrollBar, SB_CTL, view->scrollMinX, hMax, page, 0);
            SetScrollBarPos(view->horizontalScrollBar, SB_CTL, view->scrollX, 1);
        }
    }
    // Vertical bar, in thumb units.
    const int32_t vMax = fits ? 0 : 1000;
    // Keeps the next line from dividing by 0 when the range is empty.
    if (view->scrollMaxY == view->scrollMinY) view->scrollMaxY += 1;
    int32_t p = int32_t(int64_t(clientH) * 1000 / (view->scrollMaxY - view->scrollMinY));
    if (p > 1000) p = 1000;
    // A window 10000 high over 40000 gives p = 250 and page = 1000 * 250 / 750 = 333, and 333 of
    // 1333 is again a quarter.
    const int32_t page = p >= 1000 ? vMax : int32_t(int64_t(vMax) * p / (1000 - p));
    if (view->verticalScrollBar) {
        SetScrollBarRange(view->verticalScrollBar, SB_CTL, 0, vMax, page, vMax == 0);
        // SetVerticalThumb reads scrollMinY and scrollMaxY, so both must be final by now.
        if (vMax > 0) SetVerticalThumb(view, view->scrollY);
        else SetScrollBarPos(view->verticalScrollBar, SB_CTL, 0, 1);
    }
    ReleaseViewDC(view);
}

void ScrollViewTo(View* view, int32_t x, int32_t y, int updateNow) {
    if (!view->window) return;
    // Snapping comes before the comparison, so a move that rounds to the same pixel ends here
    // without a repaint.
    x = SnapX(view, x);
    // The limit keeps y times the dpi within 32 bits; at 96 dpi it is 22369621. A larger y is left
    // unrounded.
    if (y < 2147483647 / ViewDpiY()) y = SnapY(view, y);
    if (x == view->scrollX && y == view->scrollY) return;
    const int32_t clientH = ViewClientHeightUnits(view);
    const int32_t jump = y > view->scrollY ? y - view->scrollY : view->scrollY - y;
    const bool frozen = Frozen(view);
    // A jump of nearly a window's height leaves hardly anything worth moving, so the whole window
    // is repainted.
    if (jump >= clientH - 480) {
        if (!frozen) InvalidateRect(view->window, nullptr, TRUE);
    } else {
        const int32_t newPixelY = UnitsToPixelsY(view, y);
        // Each position is converted on its own and the pixels are subtracted. Converting the
        // difference instead could round to another distance than the one between the two painted
        // states.
        const int32_t dy = UnitsToPixelsY(view, view->scrollY) - newPixelY;
        y = PixelsToUnitsY(view, newPixelY);
        const int32_t newPixelX = UnitsToPixelsX(view, x);
        const int32_t dx = UnitsToPixelsX(view, view->scrollX) - newPixelX;
        if ((dx || dy) && !frozen) {
            if (Scale(view) >= 500) ScrollWindow(view->window, dx, dy, nullptr, nullptr);
            else InvalidateRect(view->window, nullptr, FALSE);
        }
    }
    // This call stores the new scrollY, so it must come after the pixel distances, which need the
    // old one, and before the ruler update, which reads the new one.
    SetVerticalThumb(view, y);
    UpdateRulerOffset(view);
    if (x != view->scrollX) {
        view->scrollX = x;
        SetScrollBarPos(view->horizontalScrollBar, SB_CTL, x, 1);
        UpdateRulerPosition(view);
    }
    // While a paint is active only the numbers, bars and rulers change; the window and the caret
    // are left alone.
    if (!frozen) {
        if (updateNow) UpdateWindow(view->window);
        if (view->caretWanted) ShowViewCaret(view);
    }
}

// Stores scrollY as well as placing the thumb, on a scale of 0 to 1000. A range of 0 or less puts
// the thumb at 0.
void SetVerticalThumb(View* view, int32_t y) {
    view->scrollY = y;
    const int32_t range = view->scrollMaxY - view->scrollMinY - ViewClientHeightUnits(view);
    const int32_t r = range > 0 ? y - view->scrollMinY : 0;
    uint32_t thumb = 0;
    if (r > 0) {
        const uint32_t ur = uint32_t(r), uR = uint32_t(range);
        // Large distances use a smaller factor and a reduced range, so the product fits 32 bits.
        // At 5000000 of 20000000 the middle case gives 5000000 * 100 / 2000000 = 250, where a
        // factor of 1000 would pass 4294967295.
        if (ur >= 42926081u) thumb = ScaleUnsigned(ur, 10, uR / 100 ? uR / 100 : 1);
        else if (ur >= 4259841u) thumb = ScaleUnsigned(ur, 100, uR / 10 ? uR / 10 : 1);
        else thumb = ScaleUnsigned(ur, 1000, uR ? uR : 1);
    }
    if (thumb > 1000) thumb = 1000;
    SetScrollBarPos(view->verticalScrollBar, SB_CTL, int32_t(thumb), 1);
}

// The inverse of SetVerticalThumb. Above 0x400000 the range is divided first, as 1000 times the
// range could leave 32 bits: thumb 250 of 20000000 gives 250 * 20000 = 5000000 above scrollMinY.
// The division drops the remainder, so the result is slightly coarser there.
int32_t ThumbToScrollY(View* view, int32_t thumb) {
    int32_t range = view->scrollMaxY - view->scrollMinY - ViewClientHeightUnits(view);
    if (range < 0) range = 0;
    if (range > 0x400000) return thumb * (range / 1000) + view->scrollMinY;
    return int32_t(ScaleUnsigned(uint32_t(thumb < 0 ? 0 : thumb), uint32_t(range), 1000)) + view->scrollMinY;
}

void ScrollViewByCommand(View* view, int command, int32_t amount, int updateNow) {
    Document* doc = view->document;
    const int32_t h = ViewClientHeightUnits(view);
    int32_t y = view->scrollY;
    // Commands 0 to 7 behave like the Windows SB_ scroll codes, and 9 moves by `amount` units.
    // Command 8 has no vertical meaning and returns with nothing changed.
    switch (command) {
        case 0: y -= kLineStep; break;
        case 1: y += kLineStep; break;
        // Paging keeps 400 units of the old window in sight: with a window 8000 high it moves
        // 7600. Zoom kind 1 moves the full height, because the step below lines it up with a page
        // top.
        case 2: y = y - h + (view->zoomKind == 1 ? 0 : kPageOverlap); break;
        case 3: y = y + h - (view->zoomKind == 1 ? 0 : kPageOverlap); break;
        case 4:
            HidePageTip(view);
            y = ThumbToScrollY(view, amount);
            break;
        case 5:
            y = ThumbToScrollY(view, amount);
            // The tip names the page at the middle of the window, not the one at its top edge.
            ShowPageTip(view, y + h / 2);
            break;
        case 6: y = 0; break;
        case 7:
            // The end is only known once the remaining pages are laid out, and the bars must be
            // updated next so that the clamp below uses the new scrollMaxY.
            RelayoutToPage(doc, 32767, 0);
            UpdateViewScrollBars(view);
            if (doc->pageCount > 0) y = StripEnd(doc) - h;
            break;
        case 9: y += amount; break;
        default: return;
    }
    if (y > view->scrollMaxY - h) y = view->scrollMaxY - h;
    // The lower limit is applied last, so it wins when the pages are shorter than the window.
    if (y < view->scrollMinY) y = view->scrollMinY;
    if (view->zoomKind == 1 && (command == 2 || command == 3)) {
        const int32_t s = SnapToPageTop(view, y);
        // A page top within 480 units takes over, with 60 units of space above it: y = 15300 near
        // a page top at 15000 becomes 14940.
        if (s - 480 < y && y < s + 480) y = s - 60;
    }
    y = SnapY(view, y);
    ScrollViewTo(view, view->scrollX, y, updateNow);
    UpdateRulerOffset(view);
    GiveFocusBack(view, view->verticalScrollBar);
}

void ScrollViewBy(View* view, int command, int32_t amount) {
    if (!view->window) return;
    const int32_t wc = ViewClientWidthUnits(view);
    int32_t limit = view->scrollMaxX - wc;
    if (limit < view->scrollMinX) limit = view->scrollMinX;
    int32_t x = view->scrollX;
    // scrollMaxX + scrollMinX is the widest page, as the side margins cancel out. With a page of
    // 12000, margins of 500 and a window of 16000, x is -(16000 - 12500 + 500) / 2 = -2000, which
    // leaves 2000 on either side. The command is ignored in this case.
    if (wc > view->scrollMaxX + view->scrollMinX && view->zoomKind != 2) {
        // A window wider than the widest page centres the pages.
        x = SnapX(view, -(wc - view->scrollMaxX - view->scrollMinX) / 2);
    } else {
        switch (command) {
            case 0: x -= kHorizontalStep; break;
            case 1: x += kHorizontalStep; break;
            case 2: x = x - wc < -32767 ? -32767 : x - wc; break;
            case 3: x = x + wc > 32767 ? 32767 : x + wc; break;
            case 4:
            case 5: x = amount; break;
            case 6: x = view->scrollMinX; break;
            case 7: x = limit; break;
            case 8: break;
            case 9: x += amount; break;
            default: return;
        }
        // The clamp depends on the direction, so a command never moves the view the opposite way.
        // If scrollX is 900 with a limit of 700, a step right is cut to 700 and then put back to
        // 900; command 8 below is what brings it to 700.
        if (x < view->scrollX) {
            if (x < view->scrollMinX) x = view->scrollMinX;
        } else {
            if (x > limit) x = limit;
            if (x < view->scrollX) x = view->scrollX;
        }
        if (command == 8) {
            if (x > limit) x = limit;
            if (x < view->scrollMinX) x = view->scrollMinX;
        }
        x = SnapX(view, x);
    }
    if (x != view->scrollX) {
        const int32_t dx = UnitsToPixelsX(view, view->scrollX) - UnitsToPixelsX(view, x);
        if (!Frozen(view)) {
            if (Scale(view) < 500) InvalidateRect(view->window, nullptr, FALSE);
            else ScrollWindow(view->window, dx, 0, nullptr, nullptr);
        }
        view->scrollX = x;
        SetScrollBarPos(view->horizontalScrollBar, SB_CTL, x, 1);
        UpdateRulerPosition(view);
    }
    GiveFocusBack(view, view->horizontalScrollBar);
}

int ShowPositionInView(View* view, Story* story, int area, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t maxHeight, int mode, int updateNow) {
    if (!view->window) return 0;
    // Bit 0x1000 asks for the position to be placed anew even if it is in sight already; the rest
    // of the number is the mode.
    const bool forced = (mode & 0x1000) != 0;
    mode &= ~0x1000;
    PositionPageInfo info = {};
    if (GetLinePageInfo(story, area, y, view->pageHint, &info) < 0) return 0;
    int32_t left, right, top, bottom;
    const int32_t ox = info.originX, oy = info.originY;
    // Turns the rectangle from the story's own axes to the page's. For orientation 1 with origin
    // (5000, 1000), x 200, y 300, width 60 and height 240 give left 4460, right 4700, top 1200 and
    // bottom 1260: width and height change places.
    switch (info.orientation) {
        case 1: left = ox - (y + height); right = ox - y; top = oy + x; bottom = oy + x + width; break;
        case 2: left = ox - (x + width); right = ox - x; top = oy - (y + height); bottom = oy - y; break;
        case 3: left = ox + y; right = ox + y + height; top = oy - (x + width); bottom = oy - x; break;
        default: left = ox + x; right = ox + x + width; top = oy + y; bottom = oy + y + height; break;
    }
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    int32_t hv = ViewClientHeightUnits(view);
    const int32_t wv = ViewClientWidthUnits(view);
    // A smaller maxHeight makes the code below treat only the upper part of the window as visible.
    if (maxHeight && maxHeight < hv) hv = maxHeight;
    const int32_t pageTop = info.page >= 0 && info.page < view->document->pageCount ? view->document->pages[info.page].y : 0;
    const int32_t t = pageTop + top, b = pageTop + bottom;
    int32_t target = view->scrollY;
    // First the case of a position above the window, then the one below it. With scrollY 0, a
    // visible height of 8000 and a line from 9000 to 9240, mode 0 scrolls to 1240 so that the line
    // ends at the bottom edge, mode 1 to 9000 so that it starts at the top, and mode 3 to 1360,
    // which leaves 120 units below it.
    if (t < target || forced) target = mode == 2 ? b - hv : mode == 3 ? t - 120 : t;
    if (target <= b - hv || forced) {
        if (mode == 1) target = t;
        else if (mode == 3) target = t < b - hv + 120 ? t - 120 : b - hv + 120;
        else target = b - hv;
    }
    if (target < 0) target = 0;
    int32_t d = 0;
    // The left edge is tested first, so it stays in sight when the rectangle is wider than the
    // window.
    if (left < view->scrollX) d = left - view->scrollX;
    else if (right - view->scrollX > wv) d = right - wv - view->scrollX;
    if (d) {
        // Sideways moves go in whole steps of a multiple of 8 pixels, rounded up. At scale 1200
        // and 96 dpi a step is 24 pixels or 300 units, so a distance of 350 becomes 600.
        int32_t stepPixels = UnitsToPixelsX(view, kHorizontalStep);
        stepPixels = (stepPixels + 7) / 8 * 8;
        if (stepPixels < 1) stepPixels = 1;
        const int32_t step = PixelsToUnitsX(view, stepPixels);
        const int32_t steps = ((d < 0 ? -d : d) + step - 1) / step;
        d = (d < 0 ? -1 : 1) * steps * step;
    }
    ScrollViewTo(view, view->scrollX + d, target, updateNow);
    return 1;
}

void UpdateRulerOffset(View* view) {
    // FirstVisiblePage returns 0 for a document without pages too, so the count is checked before
    // the page is indexed.
    if (!view->verticalRuler || view->document->pageCount <= 0) return;
    const int page = FirstVisiblePage(view);
    VerticalRulerSetValue(view->verticalRuler, 14, view->document->pages[page].y - view->scrollY,
                          (AreaHeight(view->document, page) & 0xFFFF) + 0xF00000);
}

int FirstVisiblePage(View* view) {
    Document* doc = view->document;
    RelayoutForPaint(doc, 0);
    for (int i = 0; i < doc->pageCount; ++i) {
        if (doc->pages[i].y + AreaHeight(doc, i) >= view->scrollY) return i;
        // At the last known page one more is asked for. The loop reads pageCount afresh each time,
        // so it goes on if the layout added a page.
        if (i == doc->pageCount - 1) RelayoutForPaint(doc, i + 1);
    }
    return doc->pageCount > 0 ? doc->pageCount - 1 : 0;
}

void ScrollToTop(View* view) {
    if (view->window) ScrollViewTo(view, view->scrollX, GetFirstPageTop(view->document), 0);
}

void ScrollToBottom(View* view) {
    // Uses the limit of the last UpdateViewScrollBars and lays out nothing, unlike command 7 of
    // ScrollViewByCommand.
    if (view->window) ScrollViewTo(view, view->scrollX, view->scrollMaxY - ViewClientHeightUnits(view), 0);
}

// Compares the page tops alone: the cursor's place has nothing to do with
// the paging of the window.
int32_t SnapToPageTop(View* view, int32_t y) {
    Document* doc = view->document;
    RelayoutForPaint(doc, 2);
    if (doc->pageCount <= 0) return y;
    int chosen = doc->pageCount - 1;
    for (int i = 1; i < doc->pageCount; ++i) {
        // The first page top at or below y ends the search, and the page before it is the
        // candidate. With tops at 0 and 17000 and y = 10000 the candidate is page 0, but page 1 is
        // nearer (7000 against 10000) and is taken by the next test.
        if (doc->pages[i].y >= y) {
            chosen = i - 1;
            break;
        }
        if (i == doc->pageCount - 1) RelayoutForPaint(doc, i + 1);
    }
    // The nearer of the page top at or above y and the one below it.
    if (chosen + 1 < doc->pageCount && doc->pages[chosen + 1].y - y < y - doc->pages[chosen].y) ++chosen;
    // Steps back if the chosen top would lie beyond the window's lower edge: with y = 10000 and a
    // window 6000 high, 17000 is past 16000, so page 0 is used after all.
    if (chosen > 0 && doc->pages[chosen].y > y + ViewClientHeightUnits(view)) --chosen;
    return doc->pages[chosen].y;
}

bool AutoScrollWhileDragging(View* view, int x, int y) {
    if ((view->tool == 10 || view->tool == 11) && !view->borderDrag[0]) return false;
    const DWORD now = GetTickCount();
    // At most one step in 4 milliseconds. The unsigned difference stays right when the tick count
    // wraps around.
    if (now - gLastAutoScroll < 4) return false;
    gLastAutoScroll = now;
    view->flags |= kViewAutoScrolling;
    const RECT client = Client(view);
    bool scrolled = false, feedbackOff = false;
    if (y < client.top) {
        RedrawTrackingFeedback(view);
        feedbackOff = true;
        // The step equals the pointer's distance from the window, so dragging farther out scrolls
        // faster. Sideways the step is a fixed 16 pixels.
        ScrollViewByCommand(view, 9, -PixelsToUnitsY(view, client.top - y), 1);
        scrolled = true;
    } else if (y > client.bottom) {
        RedrawTrackingFeedback(view);
        feedbackOff = true;
        ScrollViewByCommand(view, 9, PixelsToUnitsY(view, y - client.bottom), 1);
        scrolled = true;
    }
    if (x <= client.left || x > client.right) {
        if (!feedbackOff) RedrawTrackingFeedback(view);
        ScrollViewBy(view, 9, PixelsToUnitsX(view, x <= client.left ? -16 : 16));
        // ScrollViewBy leaves the repaint pending, while the vertical command was told to update
        // at once.
        UpdateWindow(view->window);
        scrolled = true;
    } else if (feedbackOff) {
        // The vertical step turned the feedback off; it comes back below.
    }
    if (scrolled) RedrawTrackingFeedback(view);
    view->flags &= ~kViewAutoScrolling;
    return scrolled;
}

void RedrawTrackingFeedback(View* view) {
    // Guide lines, zoom rectangles, anchored objects and drawing layers
    // draw no tracking feedback yet.
    (void)view;
}

void ShowPageTip(View* view, int32_t y) {
    if (view->embedded || !view->window) return;
    wchar_t format[41] = L"";
    GetLanguageString(16150, format, 40);
    Document* doc = view->document;
    wchar_t text[100] = L"";
    if (!gPageTipShown) {
        // Sized once for the widest number, so that the tip keeps its width.
        const int sample = doc->pageCount <= 9 ? 0 : doc->pageCount <= 99 ? 90 : doc->pageCount <= 999 ? 900 : 1000;
        swprintf(text, 100, format, sample, sample);
        SetToolTipText(nullptr, text);
        gPageTipShown = true;
    }
    swprintf(text, 100, format, GetPageAtY(doc, y) + 1, doc->pageCount);
    SetToolTipText(nullptr, text);
    if (HWND tip = GetToolTipWindow()) UpdateWindow(tip);
}

void HidePageTip(View*) {
    if (!gPageTipShown) return;
    gPageTipShown = false;
    HideToolTip(0, false);
}

namespace {

// The cursor (which 0), or the start (1) or end (2) of the selection, shown
// as a rectangle of the width, within maxHeight of the window (0: all of it).
int ShowCursorInView(View* view, int which, int32_t width, int32_t maxHeight, int updateNow) {
    if (!AcquireViewDC(view)) return 0;
    int result = 0;
    // The number serves twice: it picks the end of the selection here, and it is
    // ShowPositionInView's mode later. That is why `which` is passed on below with its 0x1000 bit.
    const int mode = which & ~0x1000;
    Story* story = nullptr;
    // A copy, so that the changes below leave the view's own cursor as it is.
    ViewCursor c = view->cursor;
    if (view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection) {
        story = view->story;
        if (view->cursorKind == kCursorSelection) {
            TextPosition start{}, end{};
            const int order = GetOrderedSelection(view, &start, &end);
            const bool cursorIsStart = order >= 0;
            // The anchor is used only when the wanted end is not the cursor's. Mode 0 keeps the
            // cursor, whichever end it is.
            if ((mode == 2 && cursorIsStart) || (mode == 1 && !cursorIsStart)) c = view->anchor;
            Paragraph* para = c.pos.paragraph;
            if (para && para->runCount) {
                ResolvePositionRun(&c.pos);
                // A selection end at the very start of a line is moved back to the text before it.
                // The flags are cleared because the stored place belongs to the old position and
                // must be computed again.
                if (c.pos.runOffset == 0 && (para->runs[c.pos.runIndex].flags & kRunLineStart)) {
                    RetreatPosition(story, &c.pos);
                    c.flags = 0;
                }
            }
        }
        if (story && c.pos.paragraph) {
            if (!(c.flags & kCursorLayoutValid)) {
                ResolvePositionRun(&c.pos);
                UpdateCursorLayout(view->document, story, &c, 1);
            }
        }
    }
    if (story && (c.flags & kCursorLayoutValid)) {
        int area = c.areaIndex;
        int32_t y = c.y, h = c.height;
        // The layout may not have reached the cursor's area yet. The bottom of the last area laid
        // out then stands in for it, 2 units above the edge.
        const int laid = GetLastLaidOutArea(story, area);
        if (laid >= 0) {
            const int32_t areaHeight = story->areas[laid].height;
            if (laid == area) {
                if (y > areaHeight) y = areaHeight - 2;
            } else {
                area = laid;
                y = areaHeight - 2;
            }
            // The caret's height is cut at the area's end, so the view does not scroll for space
            // outside the area.
            if (h > areaHeight - y) h = areaHeight - y;
            result = ShowPositionInView(view, story, area, c.x, y, width, h, maxHeight, which, updateNow);
        }
    }
    ReleaseViewDC(view);
    return result;
}

}  // namespace

int ScrollCursorIntoView(View* view, int which, int updateNow) { return ShowCursorInView(view, which, 60, 0, updateNow); }

int ShowCursorWithRoom(View* view, int32_t room, int updateNow) {
    const int32_t half = ViewClientWidthUnits(view) / 2;
    // Room wider than half the window is cut to half, so the request can be met without pushing
    // the cursor out on the left.
    return ShowCursorInView(view, 0, room < half ? room : half, 0, updateNow);
}

int ShowSearchHit(View* view, bool forwardWithText) {
    // Forward, the hit comes up to the window's top unless it stands in the
    // top two inches already (a hit on the bottom line stood under the
    // search dialog); otherwise its end goes to the bottom edge.
    return ShowCursorInView(view, forwardWithText ? 1 : 2, 600, 2400, 1);
}

// Works on the view's own cursor, so the place found here stays stored. Returns 0 without a story,
// -1 when the cursor could not be shown, and otherwise the result of the scroll.
int SyncCursorWithLayout(View* view, int which, int updateNow) {
    if (!view->story) return 0;
    if (!(view->cursor.flags & kCursorLayoutValid)) {
        ResolvePositionRun(&view->cursor.pos);
        view->cursor.flags |= kCursorRunResolved;
        UpdateCursorLayout(view->document, view->story, &view->cursor, 0);
    }
    const int result = ScrollCursorIntoView(view, which, updateNow);
    return result ? result : -1;
}
