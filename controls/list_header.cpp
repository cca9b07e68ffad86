/*
 * Implements a header control: a row or column of sized items with draggable dividers and optional
 * button behaviour. WM_NCHITTEST turns the pointer position into a hit code and stores the item in
 * hitItem; the button press that follows reads that code and starts either sizing (dragState 1) or
 * a press (dragState 2), and later mouse messages are dispatched on dragState. Layout, hit testing
 * and painting derive positions from the running sum of item widths less the scroll offset, so a
 * changed width moves all items behind it. Item and drag changes are reported through kLhNotify,
 * and some answers can refuse or stop the action. The window procedure at the end hosts one such
 * control in a window of its own.
 */
#include "controls/list_header.h"

#include <cstring>

#include "base/memory.h"
#include "controls/control_painters.h"
#include "controls/dialog_record.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"

namespace {

// Parallel to gCursors; WM_SETCURSOR picks the index as 0 divider, 1 hidden divider, 2 vertical
// divider, 3 hidden vertical divider.
const int kCursorIds[4] = {8000, 8001, 8002, 8003};
// Shared by all headers. A null entry means not loaded yet: either LoadListHeaderCursors fills it
// or the first hover that needs it.
HCURSOR gCursors[4];

using Header = ListHeaderRecord;

bool Vertical(const Header* h) { return (h->style & kHeaderVertical) != 0; }
// The frame is one pixel thick when bit 4 of the look is set, the mode in which it is drawn in a
// single colour, and two pixels otherwise.
int32_t FrameWidth() { return (UiLook() & 4) ? 1 : 2; }
bool Framed(const Header* h) { return (h->style & (kHeaderTopFrame | kHeaderBottomFrame)) != 0; }
// Subtract this from ItemStart to get a client coordinate; a larger offset moves the items towards
// the near end.
int32_t Offset(const Header* h) { return Vertical(h) ? h->vOffset : h->hOffset; }

// The frame takes both ends along the axis but one side across it: the near side with the top
// frame style, else the far side. A horizontal header of 0,0,200,20 with a top frame of 2 leaves
// 2,2,198,20.
RECT ItemsArea(const Header* h) {
    RECT r = ControlRect(h);
    if (!Framed(h)) return r;
    const int32_t b = FrameWidth();
    if (Vertical(h)) {
        r.top += b;
        r.bottom -= b;
        if (h->style & kHeaderTopFrame) r.left += b;
        else r.right -= b;
    } else {
        r.left += b;
        r.right -= b;
        if (h->style & kHeaderTopFrame) r.top += b;
        else r.bottom -= b;
    }
    return r;
}

// The near edge of item i along the axis, before the offset.
int32_t ItemStart(const Header* h, int32_t i) {
    int32_t at = (Vertical(h) ? h->top : h->left) + (Framed(h) ? FrameWidth() : 0);
    // The bound on count lets i equal count, which yields the end of the last item: widths 50 and
    // 30 from 0 give 80 for i = 2.
    for (int32_t k = 0; k < i && k < h->count; ++k) at += h->items[k].width;
    return at;
}

// Reads items[i], so i must be below count. The result is not clipped to the items area: a
// scrolled item may begin before it or end behind it.
RECT ItemRect(const Header* h, int32_t i) {
    RECT area = ItemsArea(h);
    const int32_t start = ItemStart(h, i) - Offset(h), end = start + h->items[i].width;
    if (Vertical(h)) return RECT{area.left, start, area.right, end};
    return RECT{start, area.top, end, area.bottom};
}

// A control hosted in its own window reports to that window's parent, one inside a dialog to the
// dialog window itself. The result may be null, and callers then drop the message.
HWND NotifyTarget(DialogRecord* c, Header* h) {
    if (h->notify == WindowedControlNotify) return c->window ? GetParent(c->window) : nullptr;
    return c->window;
}

// Sends synchronously with the record on the stack, so the receiver must not keep its address. A
// wParam of -1 stands for the control id. Without a target the result is 0, which callers that
// look at the answer take as consent. kHnBeginTrack alone also carries the address of dragState.
LRESULT SendNotify(DialogRecord* c, Header* h, int32_t code, int32_t item, int32_t button, HeaderItem* pointer,
                   WPARAM wParamOverride = WPARAM(-1)) {
    HeaderNotify n = {c->window, h->id, code, item, button, pointer, code == kHnBeginTrack ? &h->dragState : nullptr};
    HWND target = NotifyTarget(c, h);
    if (!target) return 0;
    return SendMessageW(target, kLhNotify, wParamOverride == WPARAM(-1) ? WPARAM(h->id) : wParamOverride,
                        reinterpret_cast<LPARAM>(&n));
}

// A horizontal dialog unit is a quarter of the base width: with a base of 8, a width of 40 becomes
// 80 pixels.
int32_t FromDialogUnits(int32_t width) { return MulDiv(width, int32_t(LOWORD(qlv::GetDialogBaseUnits())), 4); }
int32_t ToDialogUnits(int32_t width) {
    const int32_t unit = int32_t(LOWORD(qlv::GetDialogBaseUnits()));
    // MulDiv reports a zero divisor as -1, so a zero base unit passes the width through unchanged.
    return unit ? MulDiv(width, 4, unit) : width;
}

// The copy belongs to the header's pool and is released with PoolFree when the item is removed or
// its text replaced. Null comes back both for null text and for a failed allocation.
wchar_t* CopyText(Header* h, const wchar_t* text) {
    if (!text) return nullptr;
    const size_t n = wcslen(text);
    auto* copy = static_cast<wchar_t*>(PoolAlloc(h->pool, uint32_t((n + 1) * 2)));
    if (copy) memcpy(copy, text, (n + 1) * 2);
    return copy;
}

// Tells the owner that an item's data value is going away, so it has to run while the entry still
// holds the old value. Items without data, or with data 0, are not reported.
void ReportDeleted(DialogRecord* c, Header* h, int32_t index) {
    const HeaderItem& item = h->items[index];
    if (!(item.mask & kHiData) || !item.data) return;
    // Laid out field by field like DELETEITEMSTRUCT, which is what a WM_DELETEITEM receiver reads.
    struct {
        UINT type, id, item;
        HWND window;
        ULONG_PTR data;
    } d = {100, h->id, UINT(index), c->window, item.data};
    if (HWND target = NotifyTarget(c, h)) SendMessageW(target, WM_DELETEITEM, WPARAM(h->id), reinterpret_cast<LPARAM>(&d));
}

// Where an item's caption stands for a width: the caption fitted to it and
// its x (and width) inside the item.
struct FittedCaption {
    wchar_t text[256];
    // The measured extent of the fitted text, not the room that was available for it.
    SIZE size;
    int32_t x;
};

// Repeats the caption arithmetic of PaintHeader; the two must agree, or scrolled captions would
// not stand where a repaint puts them. Right-aligned example: start 100, width 80 leaves 72; a
// caption 40 wide gets x = 103 + 72 - 40 = 135 and ends 5 pixels before the item does.
FittedCaption FitCaption(DeviceContext* dc, const HeaderItem& item, int32_t start, int32_t width) {
    FittedCaption f{};
    const int32_t align = item.format & kHfAlignMask;
    const int32_t available = width - 6 - (align == 1 ? 2 : 0);
    // Goes in as the limit for EllipsizeText and comes back as the measured size.
    f.size = {available, 0};
    EllipsizeText(dc, item.text, f.text, 256, &f.size, nullptr, nullptr);
    f.x = start + 3;
    if (align == 1) f.x += available - f.size.cx;
    else if (align == 2) f.x += (available - f.size.cx) / 2;
    // In very narrow items the available width is negative and would pull x in front of the item;
    // a width of 4, right-aligned, gives start - 1 before this clamp.
    if (f.x < start + 3) f.x = start + 3;
    return f;
}

// The following items moved by a size change of item i: their pixels are
// scrolled; a caption that moves inside the item (right-aligned, centred)
// is scrolled too, and only the rest of the item is repainted. A narrower
// item moves its caption first, before the following items cover its end;
// a wider one after they made room.
void MoveFollowingItems(DialogRecord* c, Header* h, int32_t i, int32_t oldSize, int32_t newSize, bool notify) {
    const int32_t delta = newSize - oldSize;
    RECT area = ItemsArea(h);
    // Callers have already stored the new width, so this is the item at its new size. Its start
    // depends just on the items before it and is the same for both sizes.
    RECT item = ItemRect(h, i);
    RECT repaint = item;
    if (c->window && delta) {
        const HeaderItem* it = i < h->count ? &h->items[i] : nullptr;
        // Captions are scrolled in horizontal headers alone, and when the item stays visible and
        // has text to show. In all other cases dc is null and the whole item is repainted.
        DeviceContext* dc = !Vertical(h) && newSize && it && (it->format & kHfShowText) && it->text && it->text[0]
                                ? GetDialogDC(c)
                                : nullptr;
        FittedCaption before{}, after{};
        if (dc) {
            FontObject* oldFont = SetDCFont(dc, h->font);
            before = FitCaption(dc, *it, item.left, oldSize);
            after = FitCaption(dc, *it, item.left, newSize);
            SetDCFont(dc, oldFont);
        }
        // The two fitted captions may be cut at different places, so no more than the width they
        // have in common is worth moving.
        const int32_t narrower = before.size.cx < after.size.cx ? before.size.cx : after.size.cx;
        auto scrollCaption = [&]() {
            // A left-aligned caption has the same x before and after, so it ends here.
            if (!dc || before.x == after.x || narrower <= 0) return;
            const int32_t height = before.size.cy;
            const int32_t top = item.top + ((item.bottom - item.top) - height) / 2;
            // The band reaches from the old caption to the new one: bits
            // only land inside the scrolled rectangle.
            RECT band = {before.x < after.x ? before.x : after.x, top,
                         (before.x > after.x ? before.x : after.x) + narrower, top + height};
            // With x going from 135 to 155 and 40 common pixels, the band is 135 to 195 and moves
            // by 20.
            ScrollWindow(c->window, after.x - before.x, 0, &band, &band);
            // Paints what the scroll uncovered at once, before another scroll can carry the
            // invalid pixels along.
            UpdateWindow(c->window);
        };
        if (delta < 0) scrollCaption();
        RECT scroll = area;
        // The following items still stand on screen where the old size put them. An item at 100
        // shrinking from 80 to 60 scrolls everything from 180 on by -20, so the next item lands at
        // 160.
        if (Vertical(h)) scroll.top = item.top + oldSize;
        else scroll.left = item.left + oldSize;
        if (scroll.right > scroll.left && scroll.bottom > scroll.top) {
            if (Vertical(h)) ScrollWindow(c->window, 0, delta, &scroll, &area);
            else ScrollWindow(c->window, delta, 0, &scroll, &area);
        }
        // Shrinking pulls the pixels away from the far end. With the area ending at 400 and a
        // delta of -20, the strip from 380 to 400 has to be drawn anew.
        if (delta < 0) {
            RECT strip = area;
            if (Vertical(h)) strip.top = strip.bottom + delta;
            else strip.left = strip.right + delta;
            InvalidateRect(c->window, &strip, TRUE);
        }
        UpdateWindow(c->window);
        if (delta > 0) scrollCaption();
        if (dc) {
            // A different cut can leave the shared pixels valid while the tail differs, for
            // example where the dots begin, so the text and its width are both compared.
            const bool sameText = wcscmp(before.text, after.text) == 0 && before.size.cx == after.size.cx;
            if (!sameText) {
                // The shared part was put in place by the scroll or never moved; repainting starts
                // right behind it, or at the item's start when nothing is shared.
                repaint.left = narrower ? after.x + narrower : item.left;
            } else {
                // With an unchanged caption the repaint starts 3 pixels before the smaller end,
                // which takes in the edge lines drawn there at the old size. An item at 100
                // growing from 80 to 100 is repainted from 177.
                const int32_t keep = item.left + (oldSize < newSize ? oldSize : newSize) - 3;
                repaint.left = keep > item.left ? keep : item.left;
            }
        }
    }
    // An item shrunk to nothing has an empty rectangle and needs no repaint.
    if (repaint.right > repaint.left) InvalidateControlRect(c, &repaint, FALSE);
    if (notify) SendNotify(c, h, kHnChanged, i, 0, i < h->count ? &h->items[i] : nullptr);
}

// Returns 1 on success and 0 for a null template or when memory runs out. An index out of range is
// clamped, so a large one appends. fromCreate leaves out the redraw and the notification while the
// window is still being created.
int InsertItem(DialogRecord* c, Header* h, int32_t index, const HeaderItem* templ, bool fromCreate) {
    if (!templ) return 0;
    if (index < 0) index = 0;
    if (index > h->count) index = h->count;
    // The array grows by five entries at a time. The pointer and the capacity are replaced only
    // once the allocation has succeeded.
    if (h->count == h->capacity) {
        const uint32_t bytes = uint32_t(h->capacity + 5) * sizeof(HeaderItem);
        void* grown = h->items ? PoolRealloc(h->items, bytes) : PoolAlloc(h->pool, bytes);
        if (!grown) return 0;
        h->items = static_cast<HeaderItem*>(grown);
        h->capacity += 5;
    }
    HeaderItem item = *templ;
    // Replaces the pointer copied from the template, so the array does not hold on to the caller's
    // string. The bitmap handles are taken over as they are.
    item.text = (templ->mask & kHiText) ? CopyText(h, templ->text) : nullptr;
    // Stored widths are in pixels. Clearing the flag records that the conversion is done. A
    // negative width such as -1 is still negative after it (-2 with a base of 8), so the fill rule
    // below still applies.
    if ((item.mask & kHiFormat) && (item.format & kHfDialogUnits) && (item.mask & kHiWidth)) {
        item.width = FromDialogUnits(item.width);
        item.format &= uint16_t(~kHfDialogUnits);
    }
    // Moves entries in place, so pointers to items at or behind index name other items afterwards.
    memmove(h->items + index + 1, h->items + index, size_t(h->count - index) * sizeof(HeaderItem));
    h->items[index] = item;
    ++h->count;
    HeaderItem& stored = h->items[index];
    // A negative width asks for all the room up to the far end. With the end at 300 and 200 pixels
    // of items in front, the item gets 100; if the items in front already reach 350, it gets 0.
    if ((stored.mask & kHiWidth) && stored.width < 0) {
        const int32_t end = (Vertical(h) ? h->bottom : h->right) - (Framed(h) ? FrameWidth() : 0);
        const int32_t w = end - ItemStart(h, index);
        stored.width = w > 0 ? w : 0;
    }
    if (!(stored.mask & kHiWidth)) stored.width = 0;
    if (!fromCreate) {
        // Treated as an item growing from 0, which pushes the following items aside.
        MoveFollowingItems(c, h, index, 0, stored.width, false);
        SendNotify(c, h, kHnChanged, index, 0, &stored, 0);
    }
    return 1;
}

// Frees the text and reports the data while the entry is still in the array, then closes the gap.
// Returns 0 for an index out of range.
int RemoveItem(DialogRecord* c, Header* h, int32_t index) {
    if (index < 0 || index >= h->count) return 0;
    if (h->items[index].text) PoolFree(h->items[index].text);
    ReportDeleted(c, h, index);
    const int32_t width = h->items[index].width;
    memmove(h->items + index, h->items + index + 1, size_t(h->count - index - 1) * sizeof(HeaderItem));
    --h->count;
    // An item of width 0 leaves no gap on screen, so neither a repaint nor a notification follows.
    if (width) {
        if (c->window) InvalidateControl(c, h, TRUE);
        // The array has already closed up, so index now names the item that followed; the pointer
        // is null when the last item was removed.
        SendNotify(c, h, kHnChanged, index, 0, index < h->count ? &h->items[index] : nullptr, 0);
    }
    return 1;
}

// Applies the fields selected by templ->mask. Returns 0 if the index or template is invalid or if
// the receiver refuses the change.
int ChangeItem(DialogRecord* c, Header* h, int32_t index, const HeaderItem* templ) {
    if (index < 0 || index >= h->count || !templ) return 0;
    // Asked before anything is touched, so a refusal leaves the item as it was. The receiver sees
    // the caller's template itself, and whatever it edits there is what gets applied below.
    if (SendNotify(c, h, kHnChanging, index, 0, const_cast<HeaderItem*>(templ))) return 0;
    HeaderItem& item = h->items[index];
    const int32_t oldWidth = item.width;
    if (templ->mask & kHiText) {
        // Copied before the old text is freed, so the template may point at the item's own text.
        wchar_t* copy = CopyText(h, templ->text);
        if (item.text) PoolFree(item.text);
        item.text = copy;
        item.mask |= kHiText;
    }
    if (templ->mask & kHiFormat) {
        // formatMask names the bits to replace. Format 5 with mask 3 and new value 2 becomes (5 &
        // ~3) | 2 = 6. An item without a format yet takes just the masked bits, here 2.
        item.format = (item.mask & kHiFormat) ? uint16_t((item.format & ~templ->formatMask) | templ->format)
                                              : uint16_t(templ->formatMask & templ->format);
        item.mask |= kHiFormat;
    }
    if (templ->mask & kHiData) {
        // The owner has to hear about the old value before it is overwritten.
        ReportDeleted(c, h, index);
        item.data = templ->data;
        item.mask |= kHiData;
    }
    if (templ->mask & kHiWidth) {
        item.width = (templ->mask & kHiFormat) && (templ->format & kHfDialogUnits) ? FromDialogUnits(templ->width)
                                                                                    : templ->width;
        item.mask |= kHiWidth;
    }
    if (templ->mask & kHiBitmap) {
        // The old bitmap is deleted only if the item already owned it; otherwise it stays with
        // whoever supplied it.
        if ((item.mask & kHiOwnsBitmaps) && item.bitmap) DeleteObject(item.bitmap);
        item.bitmap = templ->bitmap;
    }
    if (templ->mask & kHiMaskBitmap) {
        if ((item.mask & kHiOwnsBitmaps) && item.maskBitmap) DeleteObject(item.maskBitmap);
        item.maskBitmap = templ->maskBitmap;
    }
    if (templ->mask & kHiBitmapSize) {
        item.bitmapWidth = templ->bitmapWidth;
        item.bitmapHeight = templ->bitmapHeight;
    }
    // Merged after the deletions above, so the old bitmaps are judged by the old ownership bit and
    // not by the one the template brings.
    item.mask |= templ->mask & (kHiBitmap | kHiMaskBitmap | kHiBitmapSize | kHiOwnsBitmaps);
    SendNotify(c, h, kHnChanged, index, 0, &item);
    // A new width moves everything behind the item; any other change stays within the item's own
    // rectangle.
    if (item.width != oldWidth) {
        MoveFollowingItems(c, h, index, oldWidth, item.width, false);
    } else {
        RECT r = ItemRect(h, index);
        InvalidateControlRect(c, &r, TRUE);
    }
    return 1;
}

// out->mask selects the fields to fill. The text goes into the caller's buffer, so out->text and
// textCapacity must be set beforehand.
int ReadItem(Header* h, int32_t index, HeaderItem* out) {
    if (index < 0 || index >= h->count || !out) return 0;
    const HeaderItem& item = h->items[index];
    if ((out->mask & kHiText) && out->text && out->textCapacity > 0) {
        const wchar_t* text = item.text ? item.text : L"";
        // Leaves room for the terminator: a capacity of 4 turns "Name" into "Nam".
        const size_t n = wcslen(text) < size_t(out->textCapacity - 1) ? wcslen(text) : size_t(out->textCapacity - 1);
        memcpy(out->text, text, n * 2);
        out->text[n] = 0;
    }
    // out->format carries the caller's wish for dialog units here, so the width has to be read
    // before the next step overwrites that field.
    if (out->mask & kHiWidth)
        out->width = (out->format & kHfDialogUnits) ? ToDialogUnits(item.width) : item.width;
    if (out->mask & kHiFormat) out->format = item.format;
    if (out->mask & kHiData) out->data = item.data;
    if (out->mask & kHiMaskBitmap) out->maskBitmap = item.maskBitmap;
    if (out->mask & kHiBitmapSize) {
        out->bitmapWidth = item.bitmapWidth;
        out->bitmapHeight = item.bitmapHeight;
    }
    return 1;
}

// The walk of the hit test along the axis; `along` is the point's
// coordinate in the control's client space. Returns the code and sets the
// hit item. Flags for message 1313: 1 nowhere, 2 item, 4 divider, 8 divider
// next to hidden items.
int32_t HitWalk(const Header* h, int32_t along, int32_t frame, int32_t* hit, uint32_t* flags) {
    *hit = -1;
    if (flags) *flags = 1;
    // The code for a divider next to hidden items is returned as this value plus one, so each pair
    // of codes has to stay adjacent.
    const int32_t divider = Vertical(h) ? kHitDividerVertical : kHitDivider;
    // The same origin as ItemStart less the offset, carried forward item by item instead of being
    // summed again.
    int32_t edge = (Vertical(h) ? h->top : h->left) + (Framed(h) ? FrameWidth() : 0) - Offset(h);
    for (int32_t i = 0; i < h->count; ++i) {
        const int32_t start = edge, end = start + h->items[i].width;
        // The first pixels of an item still belong to the divider before it; the first item has
        // none before it. With widths 100 and 80 and a frame of 4, 102 hits the divider of item 0,
        // while 150 hits item 1 itself.
        if (along >= start && along <= start + frame && !(i == 0)) {
            // A run of items no wider than the frame counts as hidden, and the last of the run is
            // taken so that a drag opens it. With widths 100, 0 and 80, position 101 gives item 1
            // and the hidden code, while 99 still gives the divider of item 0.
            int32_t k = i, last = -1;
            while (k < h->count && h->items[k].width <= frame) last = k++;
            *hit = last >= 0 ? last : i - 1;
            if (flags) *flags = last >= 0 ? 8 : 4;
            return last >= 0 ? divider + 1 : divider;
        }
        if (along >= end - frame && along <= end) {
            *hit = i;
            if (flags) *flags = 4;
            return divider;
        }
        if (along >= start && along < end) {
            *hit = i;
            if (flags) *flags = 2;
            // Without the button style an item reports HTCLIENT, so no press starts and the click
            // is sent on button release instead. The hit item is set in both cases.
            return (h->style & kHeaderButtons) ? kHitItem : HTCLIENT;
        }
        edge = end;
    }
    return HTCLIENT;
}

int32_t AlongOf(const Header* h, int32_t x, int32_t y) { return Vertical(h) ? y : x; }
// The system's sizing border serves as the grab distance on either side of a divider.
int32_t SizingFrame(const Header* h) { return GetSystemMetrics(Vertical(h) ? SM_CYFRAME : SM_CXFRAME); }

void Repaint(DialogRecord* c, Header* h, int32_t i, BOOL erase) {
    if (i < 0 || i >= h->count) return;
    RECT r = ItemRect(h, i);
    InvalidateControlRect(c, &r, erase);
}

// Prepares the drag limits from hitItem, so a hit test must have come first. dragState becomes 1
// only after the target has agreed.
void StartSizing(DialogRecord* c, Header* h) {
    h->dragState = 0;
    const int32_t i = h->hitItem;
    if (i < 0 || i >= h->count) return;
    const RECT area = ItemsArea(h);
    // The tracked position is the item's far end in client coordinates and the minimum is its
    // start. An item at 100 with width 80 starts at 180 and can go back to 100, which is width 0.
    h->trackPosition = ItemStart(h, i) + h->items[i].width - Offset(h);
    h->trackMinimum = ItemStart(h, i) - Offset(h);
    h->totalWidth = 0;
    for (int32_t k = 0; k < h->count; ++k) h->totalWidth += h->items[k].width;
    if (Vertical(h)) {
        h->trackMaximum = area.bottom;
    } else {
        // The start of an item scrolled partly out of view lies before the area, where the pointer
        // should not drag the divider.
        if (h->trackMinimum < area.left) h->trackMinimum = area.left;
        h->trackMaximum = area.right;
    }
    // A nonzero answer refuses the drag before the capture is taken.
    if (SendNotify(c, h, kHnBeginTrack, i, 0, &h->items[i])) return;
    SetControlCapture(c, h);
    h->dragState = 1;
}

// Clamps first, then applies the distance from the last position: from 180 to 150 a width of 80
// becomes 50. Clamping also absorbs pointer moves beyond the limits, which give a delta of 0 and
// no notification.
void TrackSizing(DialogRecord* c, Header* h, int32_t along) {
    if (along < h->trackMinimum) along = h->trackMinimum;
    if (along > h->trackMaximum) along = h->trackMaximum;
    const int32_t delta = along - h->trackPosition;
    if (!delta) return;
    HeaderItem& item = h->items[h->hitItem];
    const int32_t old = item.width;
    item.width += delta;
    MoveFollowingItems(c, h, h->hitItem, old, item.width, false);
    h->trackPosition = along;
    h->totalWidth += delta;
    // A nonzero answer ends the drag early. The width reached so far is kept, and the target still
    // gets its kHnEndTrack.
    if (SendNotify(c, h, kHnTracking, h->hitItem, delta, &item)) {
        SendNotify(c, h, kHnEndTrack, h->hitItem, 0, &item);
        h->dragState = 0;
        ReleaseControlCapture(c);
    }
}

// Used for button release and for WM_CANCELMODE alike: cancelling keeps the last width and does
// not restore the one from before the drag.
void EndSizing(DialogRecord* c, Header* h) {
    SendNotify(c, h, kHnEndTrack, h->hitItem, 0, h->hitItem >= 0 && h->hitItem < h->count ? &h->items[h->hitItem] : nullptr);
    h->dragState = 0;
    ReleaseControlCapture(c);
}

void StartPress(DialogRecord* c, Header* h) {
    const int32_t i = h->hitItem;
    if (i < 0 || i >= h->count) return;
    // In reorder mode EndPress leaves the dragged range marked as pressed, so the marks of the
    // previous drag are removed when the next one begins.
    if (h->style & kHeaderReorder)
        for (int32_t k = 0; k < h->count; ++k)
            if (h->items[k].format & kHfPressed) {
                h->items[k].format &= uint16_t(~kHfPressed);
                Repaint(c, h, k, TRUE);
            }
    h->items[i].format |= kHfPressed;
    h->dragState = 2;
    // Later moves and the release test the pointer against this rectangle to tell whether it is
    // still on the button.
    h->pressedRect = ItemRect(h, i);
    Repaint(c, h, i, TRUE);
    if (h->style & kHeaderReorder) {
        SendNotify(c, h, kHnBeginDrag, i, 0, &h->items[i]);
        // Starting on the item itself means that no drop target is reported until the pointer
        // reaches a different item.
        h->dropTarget = i;
    }
    SetControlCapture(c, h);
}

void TrackPress(DialogRecord* c, Header* h, int32_t x, int32_t y) {
    const POINT p = {x, y};
    // A plain button follows the pointer: pressed while inside its rectangle, released outside. It
    // is toggled and repainted only on a change.
    if (!(h->style & kHeaderReorder)) {
        HeaderItem& item = h->items[h->hitItem];
        const bool inside = PtInRect(&h->pressedRect, p) != 0;
        if (inside != ((item.format & kHfPressed) != 0)) {
            item.format ^= kHfPressed;
            Repaint(c, h, h->hitItem, TRUE);
        }
        return;
    }
    int32_t target = -1;
    // A frame of 0 reduces the divider zones to the exact boundary, so practically every position
    // yields the item under the pointer.
    HitWalk(h, AlongOf(h, x, y), 0, &target, nullptr);
    // Outside all items the last target stays in force.
    if (target < 0 || target == h->dropTarget) return;
    h->dropTarget = target;
    h->pressedRect = ItemRect(h, target);
    // All items between the dragged one and the target are shown pressed. Dragging item 1 to 3
    // marks 1, 2 and 3; going back to 2 releases 3.
    const int32_t a = h->hitItem < target ? h->hitItem : target, b = h->hitItem < target ? target : h->hitItem;
    for (int32_t k = 0; k < h->count; ++k) {
        const bool pressed = k >= a && k <= b;
        if (pressed != ((h->items[k].format & kHfPressed) != 0)) {
            h->items[k].format ^= kHfPressed;
            Repaint(c, h, k, TRUE);
        }
    }
    SendNotify(c, h, kHnDropTarget, target, 0, &h->items[target]);
}

// A cancelled press sends no click, whatever the coordinates are. In reorder mode kHnEndDrag is
// sent on cancel too, and it names the dragged item; the target was reported earlier by
// kHnDropTarget.
void EndPress(DialogRecord* c, Header* h, int32_t x, int32_t y, bool cancel) {
    h->dragState = 0;
    const int32_t i = h->hitItem;
    if (h->style & kHeaderReorder) {
        SendNotify(c, h, kHnEndDrag, i, 0, i >= 0 && i < h->count ? &h->items[i] : nullptr);
    } else if (i >= 0 && i < h->count) {
        h->items[i].format &= uint16_t(~kHfPressed);
        Repaint(c, h, i, TRUE);
        const POINT p = {x, y};
        if (!cancel && PtInRect(&h->pressedRect, p)) SendNotify(c, h, kHnClick, i, 0, &h->items[i]);
    }
    ReleaseControlCapture(c);
}

// Draws lines as filled rectangles with exclusive right and bottom, so a one-pixel line needs r =
// l + 1 or b = t + 1. Empty rectangles are ignored, which spares callers a check for tiny items.
void Line(DeviceContext* dc, int32_t l, int32_t t, int32_t r, int32_t b, int colour) {
    if (r <= l || b <= t) return;
    RECT rr = {l, t, r, b};
    const COLORREF rgb = GetSysColor(colour);
    if (BrushObject* brush = CreateBrush(kBrushSolid, rgb, 0, rgb)) {
        FillLogicalRect(dc, &rr, brush);
        DestroyBrush(brush);
    }
}

void PaintButton(DeviceContext* dc, const Header* h, const RECT& r, bool pressed) {
    // The scheme is shared state: the previous one is put back at the end, so this function must
    // not return early.
    const int old = SelectFrameColourScheme(2);
    Line(dc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
    // In this look a pressed button is filled completely, and a single line on the right separates
    // the items.
    if (UiLook() & 4) {
        if (pressed) Line(dc, r.left, r.top, r.right, r.bottom, COLOR_WINDOWFRAME);
        Line(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_WINDOWFRAME);
    } else if (!pressed) {
        // The bottom frame style drops the top highlight, and the top frame style drops the bottom
        // shadow and outline.
        if (!(h->style & kHeaderBottomFrame)) Line(dc, r.left, r.top, r.right, r.top + 1, COLOR_BTNHIGHLIGHT);
        Line(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_BTNHIGHLIGHT);
        Line(dc, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
        if (!(h->style & kHeaderTopFrame)) Line(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
        Line(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_WINDOWFRAME);
        if (!(h->style & kHeaderTopFrame)) Line(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_WINDOWFRAME);
    } else {
        Line(dc, r.left, r.top, r.right, r.top + 1, COLOR_WINDOWFRAME);
        Line(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_WINDOWFRAME);
        Line(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_WINDOWFRAME);
        Line(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_WINDOWFRAME);
        Line(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 2, COLOR_BTNSHADOW);
        Line(dc, r.left + 1, r.top + 1, r.left + 2, r.bottom - 1, COLOR_BTNSHADOW);
    }
    SelectFrameColourScheme(old);
}

// Draws into the given context, or into the dialog's own when none is passed. erase also selects
// backgrounds and edges; without it captions and bitmaps alone are drawn over what is there.
void PaintHeader(DialogRecord* c, Header* h, DeviceContext* dc, bool erase) {
    if (!dc) dc = GetDialogDC(c);
    if (!dc) return;
    RECT clip;
    if (!GetClipBoxLogical(dc, &clip)) clip = ControlRect(h);
    FontObject* oldFont = SetDCFont(dc, h->font);
    const COLORREF oldBack = SetDCBackColour(dc, kTransparent);
    const UINT oldAlign = SetDCTextAlign(dc, TA_LEFT | TA_TOP);
    const RECT area = ItemsArea(h);
    // Saved after font, colour and alignment were set, so RestoreDCState undoes just the clip;
    // those three are put back by hand at the end.
    const int32_t saved = SaveDCState(dc);
    IntersectClipLogicalRect(dc, area.left, area.top, area.right, area.bottom);
    const bool buttons = (h->style & kHeaderButtons) != 0;
    // Ends up at the far edge of the last item, hidden ones included, which is where the empty
    // remainder starts. With no items it stays at the area's start.
    int32_t end = Vertical(h) ? area.top : area.left;
    for (int32_t i = 0; i < h->count; ++i) {
        const HeaderItem& item = h->items[i];
        RECT r = ItemRect(h, i);
        end = Vertical(h) ? r.bottom : r.right;
        if (item.width == 0) continue;
        if ((Vertical(h) ? r.bottom : r.right) < (Vertical(h) ? clip.top : clip.left)) continue;
        const bool pressed = (item.format & kHfPressed) != 0;
        // The owner draws the whole item, background included. The record resembles
        // DRAWITEMSTRUCT, but its dc field holds a DeviceContext pointer and not an HDC.
        if (item.format & kHfOwnerDraw) {
            struct {
                UINT type, id, item, action, state;
                HWND window;
                DeviceContext* dc;
                RECT rect;
                ULONG_PTR data;
            } d = {100, h->id, UINT(i), 1, pressed ? 1u : 0u, c->window, dc, r, item.data};
            if (HWND target = NotifyTarget(c, h)) SendMessageW(target, WM_DRAWITEM, WPARAM(h->id), LPARAM(&d));
            continue;
        }
        if (erase) {
            if (buttons) {
                RECT b = r;
                if (pressed && !(h->style & kHeaderReorder)) OffsetRect(&b, -1, -1);
                PaintButton(dc, h, r, pressed);
            } else {
                // Bit 0x10 marks a colour set through kLhSetColour. It takes effect without the
                // button style only, as PaintButton uses the system colours.
                BrushObject* back = CreateBrush(kBrushSolid, (h->colourFlags & 0x10) ? h->backColour : GetSysColor(COLOR_BTNFACE), 0, 0);
                if (back) {
                    FillLogicalRect(dc, &r, back);
                    DestroyBrush(back);
                }
                Line(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_BTNHIGHLIGHT);
                Line(dc, r.left, r.bottom - 2, r.right, r.bottom - 1, COLOR_BTNSHADOW);
                Line(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_BTNHIGHLIGHT);
                Line(dc, r.right - 2, r.top, r.right - 1, r.bottom, COLOR_BTNSHADOW);
            }
        }
        if ((item.format & kHfShowText) && item.text && item.text[0]) {
            RECT t = r;
            // A pressed caption moves by one pixel with the button, except in the look where
            // pressing is shown by the fill colour.
            if (pressed && !(UiLook() & 4)) OffsetRect(&t, 1, 1);
            const int32_t align = item.format & kHfAlignMask;
            wchar_t fitted[256];
            SIZE size = {(t.right - t.left) - 6 - (align == 1 ? 2 : 0), 0};
            EllipsizeText(dc, item.text, fitted, 256, &size, nullptr, nullptr);
            // Computed again because EllipsizeText has replaced size.cx with the measured width.
            const int32_t available = (t.right - t.left) - 6 - (align == 1 ? 2 : 0);
            int32_t x = t.left + 3;
            if (align == 1) x += available - size.cx;
            else if (align == 2) x += (available - size.cx) / 2;
            if (x < t.left + 3) x = t.left + 3;
            const int32_t y = t.top + ((t.bottom - t.top) - size.cy) / 2;
            // Taken from the unshifted item, so the caption of a pressed button still keeps its
            // margin to the edges.
            RECT textClip = {r.left + 3, r.top, r.right - 3, r.bottom};
            // Bit 0x20 marks a text colour of the control's own. Otherwise a pressed item in the
            // filled look needs COLOR_WINDOW, since COLOR_WINDOWFRAME is its background there.
            SetDCTextColour(dc, (h->colourFlags & 0x20) ? h->textColour
                                                         : GetSysColor(pressed && (UiLook() & 4) ? COLOR_WINDOW : COLOR_WINDOWFRAME));
            DrawTextRun(dc, x, y, 4, &textClip, fitted, int32_t(wcslen(fitted)), nullptr, 0);
        } else if ((item.format & kHfShowBitmap) && item.bitmap) {
            HDC hdc = GetDCHandle(dc);
            HDC memory = CreateCompatibleDC(hdc);
            const int32_t bw = item.bitmapWidth, bh = item.bitmapHeight;
            const int32_t align = item.format & kHfAlignMask;
            int32_t x = r.left + (align == 1 ? (r.right - r.left) - bw : align == 2 ? ((r.right - r.left) - bw) / 2 : 0);
            const int32_t y = r.top + ((r.bottom - r.top) - bh) / 2;
            int32_t p[2] = {x, y};
            // BitBlt works on the raw handle, so the logical position is mapped to the device
            // first.
            MapPointsToDevice(dc, p, 1);
            if (item.maskBitmap) {
                HGDIOBJ old = SelectObject(memory, item.maskBitmap);
                // SRCERASE keeps the inverted background where the mask is white and clears it
                // where the mask is black; SRCINVERT then adds the image. The image must be white
                // where the background shows through: 0x30 becomes 0xCF, and XOR with 0xFF gives
                // 0x30 again.
                BitBlt(hdc, p[0], p[1], bw, bh, memory, 0, 0, SRCERASE);
                SelectObject(memory, item.bitmap);
                BitBlt(hdc, p[0], p[1], bw, bh, memory, 0, 0, SRCINVERT);
                SelectObject(memory, old);
            } else {
                HGDIOBJ old = SelectObject(memory, item.bitmap);
                BitBlt(hdc, p[0], p[1], bw, bh, memory, 0, 0, SRCCOPY);
                SelectObject(memory, old);
            }
            DeleteDC(memory);
        }
    }
    // After the last item, an empty button over the rest.
    RECT rest = area;
    if (Vertical(h)) rest.top = end;
    else rest.left = end;
    if (rest.right > rest.left && rest.bottom > rest.top && erase) PaintButton(dc, h, rest, false);
    // The frame lies outside the items area, so the clip has to be lifted before it is drawn.
    RestoreDCState(dc, saved);
    if (Framed(h)) {
        const RECT o = ControlRect(h);
        const int look4 = UiLook() & 4;
        auto edge = [&](int32_t l, int32_t t, int32_t r, int32_t b, int outer) { Line(dc, l, t, r, b, look4 ? COLOR_WINDOWFRAME : outer); };
        edge(o.left, o.top, o.left + 1, o.bottom, COLOR_BTNSHADOW);
        edge(o.right - 1, o.top, o.right, o.bottom, COLOR_BTNHIGHLIGHT);
        if (h->style & kHeaderTopFrame) edge(o.left, o.top, o.right, o.top + 1, COLOR_BTNSHADOW);
        if (h->style & kHeaderBottomFrame) edge(o.left, o.bottom - 1, o.right, o.bottom, COLOR_BTNHIGHLIGHT);
    }
    SetDCTextAlign(dc, oldAlign);
    SetDCBackColour(dc, oldBack);
    SetDCFont(dc, oldFont);
}

bool ScreenToClientOf(DialogRecord* c, LPARAM lParam, int32_t* x, int32_t* y) {
    POINT p = {PointX(lParam), PointY(lParam)};
    // Without a window the point stays in screen coordinates.
    if (c->window) ScreenToClient(c->window, &p);
    *x = p.x;
    *y = p.y;
    return true;
}

}  // namespace

int32_t EllipsizeText(DeviceContext* dc, const wchar_t* text, wchar_t* out, int32_t capacity, SIZE* size,
                      int32_t* prefixWidth, int32_t* dotsWidth) {
    // size is both input and output: cx brings the width limit, and the measured extent of the
    // result replaces it. The return value is the length written, without the terminator.
    if (!out || capacity <= 0 || !size) return 0;
    const int32_t available = size->cx;
    int32_t n = text ? int32_t(wcslen(text)) : 0;
    if (n > capacity - 1) n = capacity - 1;
    if (n > 0) memcpy(out, text, size_t(n) * 2);
    out[n] = 0;
    if (prefixWidth) *prefixWidth = 0;
    if (dotsWidth) *dotsWidth = 0;
    SIZE dots = {0, 0}, measured = {0, 0};
    MeasureTextRun(dc, L"...", 3, &dots);
    // Measures a prefix of the output buffer, so it is valid only until the dots are written over
    // it.
    auto width = [&](int32_t length) {
        SIZE s = {0, 0};
        if (length > 0) MeasureTextRun(dc, out, length, &s);
        return s.cx;
    };
    // Not even three dots fit, so the text gives way to as many dots as do, and to no more than it
    // has characters. With 4 pixels per dot and 9 available the result is two dots.
    if (available < dots.cx) {
        const int32_t most = n < 3 ? n : 3;
        int32_t k = 0;
        SIZE one = {0, 0};
        for (; k < most; ++k) {
            MeasureTextRun(dc, L"...", k + 1, &one);
            if (one.cx > available) break;
        }
        for (int32_t i = 0; i < k; ++i) out[i] = L'.';
        out[k] = 0;
        n = k;
        if (dotsWidth && k) {
            MeasureTextRun(dc, L"...", k, &one);
            *dotsWidth = one.cx;
        }
    } else if (width(n) > available) {
        // Shortens character by character until the dots fit behind. With 8 pixels per character,
        // 12 for the dots and 50 available, "Description" is cut to "Desc..." at 44 pixels.
        int32_t keep = n;
        while (keep > 0 && width(keep) > available - dots.cx) --keep;
        // Leaves room for three dots and the terminator; a capacity of 256 keeps at most 252
        // characters.
        if (keep > capacity - 4) keep = capacity - 4;
        if (keep < 0) keep = 0;
        if (prefixWidth) *prefixWidth = width(keep);
        memcpy(out + keep, L"...", 6);
        n = keep + 3;
        out[n] = 0;
        if (dotsWidth) *dotsWidth = dots.cx;
    } else if (prefixWidth) {
        *prefixWidth = width(n);
    }
    MeasureTextRun(dc, out, n, &measured);
    // Empty text still reports the height of a line, so callers can centre it like any other.
    if (n == 0) {
        SIZE any = {0, 0};
        MeasureTextRun(dc, L"X", 1, &any);
        measured.cy = any.cy;
    }
    *size = measured;
    return n;
}

ControlRecord* CreateListHeaderControl(DialogRecord* c, const wchar_t*, const RECT* rect, uint32_t id,
                                       uint32_t style, ControlRecord* owner, ControlHandler notify) {
    auto* h = static_cast<Header*>(PoolAlloc(c->pool, sizeof(Header)));
    if (!h) return nullptr;
    RECT r = *rect;
    // The control is one pixel wider than the rectangle asked for. WM_SIZE and kMsgMove add the
    // same pixel and have to stay in step.
    r.right += 1;
    SetControlHeader(h, kControlListHeader, id, &r, style, owner, ListHeaderHandleMessage, notify);
    h->pool = c->pool;
    h->font = GetDialogFont();
    // No item is hit until the first hit test. Item array, count, capacity and offsets are not set
    // here and must already be zero when the first item is inserted.
    h->hitItem = -1;
    c->hasListHeader = 1;
    return h;
}

LRESULT ListHeaderHandleMessage(DialogRecord* c, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlHandlerScope scope(c);
    auto* h = static_cast<Header*>(control);
    switch (message) {
        case WM_CREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            const auto* items = cs ? static_cast<const HeaderItem*>(cs->lpCreateParams) : nullptr;
            // The creation parameter is an array of items ended by an entry whose mask is 0; null
            // creates an empty header.
            for (int32_t i = 0; items && items[i].mask; ++i) InsertItem(c, h, h->count, &items[i], true);
            return 0;
        }
        case WM_DESTROY:
            if (wParam) PoolFree(h);
            return 0;
        case WM_MOVE: return 0;
        case WM_SIZE:
            h->right = h->left + LOWORD(lParam) + 1;
            h->bottom = h->top + HIWORD(lParam);
            return 0;
        case WM_PAINT: PaintHeader(c, h, reinterpret_cast<DeviceContext*>(wParam), true); return 0;
        case WM_CANCELMODE:
            if (h->dragState == 1) EndSizing(c, h);
            else if (h->dragState == 2) EndPress(c, h, 0, 0, true);
            return 0;
        case WM_SETCURSOR: {
            HCURSOR cursor = LoadCursorW(nullptr, IDC_ARROW);
            if (reinterpret_cast<HWND>(wParam) == c->window) {
                const int code = int16_t(LOWORD(lParam));
                // The range check covers the four divider codes; kHitItem is excluded by name in
                // case its value falls between them.
                if (code >= kHitDivider && code <= kHitDividerHiddenVertical && code != kHitItem) {
                    const int index = code == kHitDivider ? 0 : code == kHitDividerHidden ? 1 : code == kHitDividerVertical ? 2 : 3;
                    // Loaded on the first hover over a divider, not at start.
                    if (!gCursors[index]) gCursors[index] = LoadCursorW(App().instance, MAKEINTRESOURCEW(kCursorIds[index]));
                    if (gCursors[index]) cursor = gCursors[index];
                }
            }
            SetCursor(cursor);
            return 0;
        }
        case WM_NCHITTEST: {
            // TrackSizing keeps using hitItem during a drag, so a hit test must not replace it
            // then.
            if (h->dragState == 1) return HTCLIENT;
            h->hitItem = -1;
            int32_t x, y;
            ScreenToClientOf(c, lParam, &x, &y);
            const POINT p = {x, y};
            const RECT whole = ControlRect(h);
            if (!PtInRect(&whole, p)) return HTNOWHERE;
            int32_t hit;
            const int32_t code = HitWalk(h, AlongOf(h, x, y), SizingFrame(h), &hit, nullptr);
            // Storing the item is what the button, double-click and release messages rely on; they
            // carry just a code or a position.
            h->hitItem = hit;
            return code;
        }
        case WM_NCLBUTTONDOWN:
            switch (int(wParam)) {
                case kHitDivider:
                case kHitDividerHidden:
                case kHitDividerVertical:
                case kHitDividerHiddenVertical: StartSizing(c, h); return 0;
                case kHitItem: StartPress(c, h); return 0;
                default: return c->window ? DefWindowProcW(c->window, message, wParam, lParam) : 0;
            }
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDBLCLK: {
            const int32_t button = message == WM_NCLBUTTONDBLCLK ? 0 : message == WM_NCRBUTTONDBLCLK ? 1 : 2;
            SendNotify(c, h, int(wParam) == kHitItem ? kHnItemDoubleClick : kHnDividerDoubleClick, h->hitItem, button,
                       h->hitItem >= 0 && h->hitItem < h->count ? &h->items[h->hitItem] : nullptr);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (h->dragState == 1) TrackSizing(c, h, AlongOf(h, PointX(lParam), PointY(lParam)));
            else if (h->dragState == 2) TrackPress(c, h, PointX(lParam), PointY(lParam));
            return 0;
        case WM_LBUTTONUP:
            // With no drag running, this is a release over a header without buttons; the click
            // goes to the item of the last hit test.
            if (h->dragState == 1) EndSizing(c, h);
            else if (h->dragState == 2) EndPress(c, h, PointX(lParam), PointY(lParam), false);
            else if (h->hitItem >= 0 && h->hitItem < h->count)
                SendNotify(c, h, kHnClick, h->hitItem, 0, &h->items[h->hitItem], 0);
            return 0;
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (h->hitItem >= 0 && h->hitItem < h->count)
                SendNotify(c, h, kHnClick, h->hitItem, message == WM_RBUTTONUP ? 1 : 2, &h->items[h->hitItem]);
            return 0;
        case kMsgSetFont:
            // Only the pointer is stored, so the font has to outlive its use here.
            h->font = reinterpret_cast<FontObject*>(wParam);
            InvalidateControl(c, h, TRUE);
            if (c->window) UpdateWindow(c->window);
            return 0;
        case kMsgGetFont: return reinterpret_cast<LRESULT>(h->font);
        case kMsgMove: {
            const RECT* r = reinterpret_cast<const RECT*>(lParam);
            if (!r) return 0;
            RECT wider = *r;
            wider.right += 1;
            return SetControlRect(c, h, &wider);
        }
        case kLhLayout: {
            struct Layout {
                RECT* rect;
                WINDOWPOS* position;
            };
            const auto* layout = reinterpret_cast<const Layout*>(lParam);
            if (!layout || !layout->rect || !layout->position) return 0;
            WINDOWPOS* wp = layout->position;
            wp->x = layout->rect->left;
            wp->y = layout->rect->top;
            // The header takes the full length of the rectangle along its axis and keeps its
            // present thickness across it.
            if (Vertical(h)) {
                wp->cx = h->right - h->left;
                wp->cy = layout->rect->bottom - layout->rect->top;
            } else {
                wp->cx = layout->rect->right - layout->rect->left;
                wp->cy = h->bottom - h->top;
            }
            return 1;
        }
        case kLhRemoveItem: return RemoveItem(c, h, int32_t(wParam));
        case kLhInsertItem: return InsertItem(c, h, int32_t(wParam), reinterpret_cast<const HeaderItem*>(lParam), false);
        case kLhChangeItem: return ChangeItem(c, h, int32_t(wParam), reinterpret_cast<const HeaderItem*>(lParam));
        case kLhReadItem: return ReadItem(h, int32_t(wParam), reinterpret_cast<HeaderItem*>(lParam));
        case kLhHitTest: {
            auto* q = reinterpret_cast<HeaderHitQuery*>(lParam);
            if (!q) return -1;
            int32_t hit;
            // Items of width 0 count as hidden here.
            HitWalk(h, AlongOf(h, q->x, q->y), SizingFrame(h), &hit, &q->flags);
            q->item = hit;
            return hit;
        }
        case kLhScroll: {
            // A reference, so the same code updates the offset of either axis.
            int32_t& offset = Vertical(h) ? h->vOffset : h->hOffset;
            const int32_t old = offset, now = int32_t(wParam);
            if (now == old) return old;
            offset = now;
            if (c->window) {
                RECT area = ItemsArea(h);
                // Going from offset 0 to 30 moves the picture by -30, so the items run against the
                // offset. The former offset is returned.
                if (Vertical(h)) ScrollWindow(c->window, 0, old - now, &area, &area);
                else ScrollWindow(c->window, old - now, 0, &area, &area);
                UpdateWindow(c->window);
            }
            return old;
        }
        case kLhGetOffset: return Offset(h);
        case kLhSetColour: {
            const COLORREF colour = COLORREF(lParam);
            // wParam 0 sets the background, any other value the text colour. A negative value
            // returns to the system colour, as does a background equal to the button face.
            if (wParam == 0) {
                if (int32_t(lParam) < 0 || colour == GetSysColor(COLOR_BTNFACE)) h->colourFlags &= uint16_t(~0x10);
                else h->backColour = colour, h->colourFlags |= 0x10;
            } else {
                if (int32_t(lParam) < 0) h->colourFlags &= uint16_t(~0x20);
                else h->textColour = colour, h->colourFlags |= 0x20;
            }
            InvalidateControl(c, h, TRUE);
            return 1;
        }
        case kLhSetButtons:
            if (wParam) h->style |= kHeaderButtons;
            else h->style &= ~uint32_t(kHeaderButtons);
            InvalidateControl(c, h, TRUE);
            return 1;
        default: return 0;
    }
}

namespace {

// WM_CREATE is absent because the window procedure delivers it to the handler itself.
bool HeaderPasses(UINT m) {
    switch (m) {
        case WM_MOVE:
        case WM_SIZE:
        case WM_CANCELMODE:
        case WM_SETCURSOR:
        case WM_NCHITTEST:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_TIMER:
        case kMsgSetFont:
        case kMsgGetFont: return true;
        // The two ranges depend on the numeric order of the message constants; a new message
        // inside them is passed on automatically.
        default: return (m >= kLhLayout && m <= kLhHitTest) || (m >= kLhScroll && m <= kLhSetButtons);
    }
}

const ControlClassRoute kHeaderRoute = {CreateListHeaderControl, 64, HeaderPasses, false};

}  // namespace

LRESULT CALLBACK ListHeaderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlWindowRecord* record = GetControlWindowRecord(window);
    if (record) {
        DialogRecord* c = &record->container;
        // While another control holds the capture, mouse messages belong to it, wherever the
        // pointer is.
        if (message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK && c->captureControl &&
            c->captureControl != record->control)
            return CallControlHandler(c, c->captureControl, message, wParam, lParam);
        // Borders and other non-client parts answer first; only a point in the client area is
        // offered to the header.
        if (message == WM_NCHITTEST) {
            const LRESULT system = DefWindowProcW(window, message, wParam, lParam);
            if (system != HTCLIENT) return system;
        }
        if (message == WM_NCLBUTTONDOWN || message == WM_NCHITTEST || message == WM_SETCURSOR)
            return CallControlHandler(c, record->control, message, wParam, lParam);
        if (message == WM_CANCELMODE) {
            // The header ends its drag first, then the system does its own cancelling.
            CallControlHandler(c, record->control, message, wParam, lParam);
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }
    const LRESULT result = RunControlWindow(kHeaderRoute, window, message, wParam, lParam);
    // The control exists only after RunControlWindow has handled the message, so the initial items
    // are inserted now. Returning -1 makes window creation fail.
    if (message == WM_CREATE) {
        ControlWindowRecord* made = GetControlWindowRecord(window);
        if (!made) return -1;
        CallControlHandler(&made->container, made->control, WM_CREATE, wParam, lParam);
    }
    return result;
}

int RegisterListHeaderClass() {
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ListHeaderWndProc;
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.hInstance = App().instance;
    wc.hCursor = ArrowCursor();
    wc.lpszClassName = L"DVLISTHEAD";
    if (RegisterClassW(&wc)) return 1;
    // A class that is already registered counts as success, so repeated calls do no harm.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}

// Stops at the first cursor that fails; those loaded before it stay in gCursors until
// FreeListHeaderCursors.
int LoadListHeaderCursors() {
    for (int i = 0; i < 4; ++i) {
        gCursors[i] = LoadCursorW(App().instance, MAKEINTRESOURCEW(kCursorIds[i]));
        if (!gCursors[i]) return 0;
    }
    return 1;
}

void FreeListHeaderCursors() {
    for (HCURSOR& cursor : gCursors) {
        if (cursor) DestroyCursor(cursor);
        // Clearing the entry lets a later hover load the cursor again.
        cursor = nullptr;
    }
}

HWND CreateListHeaderWindow(uint32_t style, int32_t x, int32_t y, int32_t thickness, HWND parent, uint32_t id,
                            const HeaderItem* items) {
    // Adds up the positive widths; items that ask to fill the rest add nothing. At least 4 pixels
    // remain.
    int32_t length = 0;
    for (int32_t i = 0; items && items[i].mask; ++i) length += items[i].width > 0 ? items[i].width : 0;
    if (length < 4) length = 4;
    // Without a given thickness the base font height plus 6 is used, at least 20, plus the frame.
    // A height of 16 with a frame of 2 gives 24.
    if (thickness <= 0) {
        int32_t fontHeight = int32_t(HIWORD(qlv::GetDialogBaseUnits())) + 6;
        if (fontHeight < 20) fontHeight = 20;
        thickness = fontHeight + ((style & (kHeaderTopFrame | kHeaderBottomFrame)) ? FrameWidth() : 0);
    }
    const bool vertical = (style & kHeaderVertical) != 0;
    const DWORD windowStyle = (style & 0x1E30FFFF) | WS_CHILD;
    // The items go along as the creation parameter and are copied during WM_CREATE, so the
    // caller's array and strings need to last just until this call returns.
    return CreateWindowExW(0, L"DVLISTHEAD", L"", windowStyle, x, y, vertical ? thickness : length,
                           vertical ? length : thickness, parent, reinterpret_cast<HMENU>(uintptr_t(id)), App().instance,
                           const_cast<HeaderItem*>(items));
}
