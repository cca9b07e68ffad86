/*
 * Implements a list box that works as a control inside a dialog record or in a window of its own.
 * The window procedure settles timers, captured mouse input and unchanged sizes, then hands over
 * to the shared control window code, while HandleListBoxMessage dispatches on the list's record.
 * Rows are separately allocated items reached through a growable pointer array, with check marks
 * in a parallel bit array that has to be reshaped along with it. In a tree, hidden items stay in
 * the array, so row numbers and item indexes differ and are converted here.
 */
#include "controls/list_box.h"

#include <cstring>

#include "base/memory.h"
#include "controls/scroll_bar.h"
#include "controls/dialog_record.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "controls/window_services.h"

using namespace listbox;

namespace {

// The fallback when a list's font cannot be measured. RegisterListBoxClass replaces the 13 with
// the height from the dialog base units, so that call should come before the first list is
// created.
int32_t gDefaultRowHeight = 13;
// CreateListBox copies these eight values into each new list, so LoadListBoxImages has to run
// before the first tree is created; a later load does not reach existing lists.
uintptr_t gTreeImages[8];
const int kTreeImageIds[8] = {6005, 6005, 6006, 6006, 6001, 6003, 6004, 6002};

// A row record with room for its text; data lists keep the owner's pointer.
ListItem* NewItem(ListBoxRecord* l, const wchar_t* text) {
    const bool data = IsDataList(l);
    const size_t length = data || !text ? 0 : wcslen(text);
    // Keeps the byte count below within 32 bits, so the cast to uint32_t loses nothing.
    if (length > 0x7FFF0000u / 2) return nullptr;
    // Record and text share one block, so a single PoolFree releases both.
    auto* item = static_cast<ListItem*>(PoolAlloc(l->pool, uint32_t(sizeof(ListItem) + (length + 1) * 2)));
    if (!item) return nullptr;
    if (data) {
        item->text = const_cast<wchar_t*>(text);
    } else {
        item->text = reinterpret_cast<wchar_t*>(item + 1);
        if (length) memcpy(item->text, text, length * 2);
        item->text[length] = 0;
    }
    return item;
}

int32_t FontHeight(DialogRecord* c, FontObject* font) {
    DeviceContext* dc = GetWindowDeviceContext(c->window);
    if (!dc) return 0;
    FontMetrics m = {};
    // A null font and failed metrics both end as 0, which callers take to mean that the present
    // row height stays. The context is released either way.
    const bool ok = font && UpdateFontMetrics(dc, font, &m);
    ReleaseWindowDeviceContext(c->window, dc);
    return ok ? m.height : 0;
}

bool PrefixMatches(const wchar_t* text, const wchar_t* prefix, int32_t n) {
    const int32_t length = int32_t(wcslen(text));
    // The comparison below reads n characters from both strings, so a text shorter than the prefix
    // has to be refused first.
    if (length < n) return false;
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text, n, prefix, n) == CSTR_EQUAL;
}

// The quicksort of the rows; it recurses into the smaller part only, so
// the depth stays below log2 of the count.
void QuickSort(ListItem** items, int32_t low, int32_t high) {
    while (low < high) {
        // The pivot is kept as an item pointer and not as an index, because the swaps below may
        // move that item to another slot while its text is still needed.
        ListItem* pivot = items[low + (high - low) / 2];
        int32_t i = low, j = high;
        while (i <= j) {
            while (lstrcmpiW(ItemText(items[i]), ItemText(pivot)) < 0) ++i;
            while (lstrcmpiW(ItemText(items[j]), ItemText(pivot)) > 0) --j;
            if (i <= j) {
                ListItem* t = items[i];
                items[i] = items[j];
                items[j] = t;
                ++i;
                --j;
            }
        }
        // Two parts remain, low to j and i to high. With low 0, j 2, i 4 and high 9, the call
        // sorts rows 0 to 2 and the loop goes on with 4 to 9.
        if (j - low < high - i) {
            QuickSort(items, low, j);
            low = i;
        } else {
            QuickSort(items, i, high);
            high = j;
        }
    }
}

// Rounds up to whole bytes and adds one: 0 rows give 1 byte, 8 give 2 and 9 give 3. An empty list
// therefore still asks for a block of nonzero size.
int CheckBytes(int32_t count) { return (count + 7) / 8 + 1; }

}  // namespace

namespace listbox {

int32_t BarThickness() {
    const int32_t w = App().lookMetrics.scrollArrowWidth;
    return w ? w : 16;
}

int32_t RowsThatFit(const ListBoxRecord* l) {
    const int32_t h = l->itemRect.bottom - l->itemRect.top;
    // The added pixel lets a last row that lacks just one pixel count as whole: 64 pixels with
    // rows of 13 give 65 / 13 = 5. A row height of zero or less gives 0 instead of a division by
    // zero.
    return l->rowHeight > 0 ? (h + 1) / l->rowHeight : 0;
}

int32_t RowCount(const ListBoxRecord* l) {
    // Only a tree needs the walk below, which visits each item on each call; keep the result when
    // a loop needs it.
    if (!IsTree(l)) return l->count;
    int32_t n = 0;
    for (int32_t i = 0; i < l->count; ++i)
        if (!(l->items[i]->flags & kTreeHidden)) ++n;
    return n;
}

int32_t LastRow(const ListBoxRecord* l) { return RowCount(l) - 1; }

LRESULT SendToListOwner(DialogRecord* c, ListBoxRecord* l, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallControlSecondHandler(c, l, message, wParam, lParam);
}

LRESULT NotifyListOwner(DialogRecord* c, ListBoxRecord* l, uint32_t code, LPARAM lParam) {
    // Cleared before the owner is called, so whatever its handler does to the flag survives the
    // call.
    if (code == kLnSelection) l->changed = 0;
    // The control id goes in the low word and the code in the high word, as Windows packs
    // WM_COMMAND: id 5 with code 2 becomes 0x20005.
    return SendToListOwner(c, l, WM_COMMAND, WPARAM((l->id & 0xFFFF) | (code << 16)), lParam);
}

void FreeListItem(ListItem* item) { PoolFree(item); }

int GrowItemArray(ListBoxRecord* l, int32_t wanted) {
    if (wanted <= l->capacity) return 1;
    // Grows by half the rows but by at least 20, so adding row by row does not reallocate each
    // time: 100 rows with 101 wanted give 150, and 10 rows with 11 wanted give 30.
    int32_t grow = l->count / 2;
    if (grow < 20) grow = 20;
    int32_t capacity = l->count + grow;
    if (capacity < wanted) capacity = wanted;
    // With pointers of 8 bytes this limit comes to 0x7FFFFFF8 bytes, which the 32-bit size below
    // can hold.
    if (capacity > 0x0FFFFFFF) return 0;
    const uint32_t bytes = uint32_t(capacity) * uint32_t(sizeof(ListItem*));
    void* grown = l->items ? PoolRealloc(l->items, bytes) : PoolAlloc(l->pool, bytes);
    if (!grown) return 0;
    l->items = static_cast<ListItem**>(grown);
    l->capacity = capacity;
    return 1;
}

int32_t ListCheckBit(const ListBoxRecord* l, int32_t index) {
    if (!l->checkBits || index < 0 || index >= l->count) return 0;
    // Row i has bit i % 8 of byte i / 8, counted from the low end: row 10 is bit 2 of byte 1.
    return (l->checkBits[index / 8] >> (index % 8)) & 1;
}

void FlipListCheckBit(ListBoxRecord* l, int32_t index) {
    if (!l->checkBits || index < 0 || index >= l->count) return;
    l->checkBits[index / 8] ^= uint8_t(1 << (index % 8));
}

// The check bits of the rows copied into a new array with a clear bit at
// `index` (the count already includes the new row when `inserting`), or
// without the bit of `index`. Made before the rows change, so that a
// failure changes nothing.
static uint8_t* CopiedCheckBits(ListBoxRecord* l, int32_t index, bool inserting) {
    // InsertListString and DeleteListItem call this while l->count is still the old number, so the
    // new size is worked out here.
    const int32_t newCount = inserting ? l->count + 1 : l->count - 1;
    auto* bits = static_cast<uint8_t*>(PoolAlloc(l->pool, uint32_t(CheckBytes(newCount < 0 ? 0 : newCount))));
    if (!bits) return nullptr;
    // `to` walks the new array and `from` the old one. Inserting at 1 turns bits 1 0 1 into 1 0 0
    // 1; deleting index 1 turns 1 0 1 into 1 1.
    for (int32_t to = 0, from = 0; to < newCount; ++to, ++from) {
        if (inserting && to == index) {
            --from;
            continue;
        }
        if (!inserting && from == index) ++from;
        // Only ones are written, so the result depends on the new block starting as zeros. Without
        // old bits each row comes out unchecked.
        if (l->checkBits && from < l->count && ((l->checkBits[from / 8] >> (from % 8)) & 1))
            bits[to / 8] |= uint8_t(1 << (to % 8));
    }
    return bits;
}

int InsertListCheckBit(DialogRecord*, ListBoxRecord* l, int32_t index) {
    uint8_t* bits = CopiedCheckBits(l, index, true);
    if (!bits) return 0;
    if (l->checkBits) PoolFree(l->checkBits);
    l->checkBits = bits;
    return 1;
}

// Returns the index the row got, -1 for a null text in a list that stores strings, or -2 when
// memory runs out. Everything that can fail comes before the pointers are shifted, so a failure
// leaves rows and count as they were.
int32_t InsertListString(DialogRecord* c, ListBoxRecord* l, int32_t row, const wchar_t* text) {
    if (!text && !IsDataList(l)) return -1;
    if (!GrowItemArray(l, l->count + 1)) return -2;
    ListItem* item = NewItem(l, text);
    if (!item) return -2;
    // An index outside 0 to count means append, unless the sorted branch below picks a place.
    int32_t at = row;
    if (at < 0 || at > l->count) at = l->count;
    // Sorted placing is for -1 alone; an explicit index is obeyed. With redraw off the row is
    // simply appended, and turning redraw on sorts the whole list once.
    if ((l->style & kListSorted) && !IsDataList(l) && !IsTree(l) && row == -1 && l->redraw && l->count > 0) {
        const int32_t n = l->count;
        // Jumps with shrinking steps, then walks. With 8 rows it starts at 4 with step 2; if that
        // row sorts after the new text, it goes to 2 with step 1 and the walk takes over from
        // there. The halving rounds up, so the step never reaches 0.
        int32_t pos = n / 2, step = (n + 3) / 4;
        for (;;) {
            const int cmp = lstrcmpW(ItemText(l->items[pos]), item->text);
            // An equal row ends the search, and the new row goes in front of it.
            if (cmp == 0) break;
            if (step > 1) {
                pos += cmp > 0 ? -step : step;
                if (pos < 0) pos = 0;
                if (pos > n - 1) pos = n - 1;
                step = (step + 1) / 2;
                continue;
            }
            // One row at a time until the comparison changes sign.
            if (cmp > 0) {
                while (pos > 0 && lstrcmpW(ItemText(l->items[pos - 1]), item->text) > 0) --pos;
            } else {
                while (pos < n && lstrcmpW(ItemText(l->items[pos]), item->text) < 0) ++pos;
            }
            break;
        }
        at = pos;
    }
    uint8_t* bits = nullptr;
    if (l->checkBoxes) {
        bits = CopiedCheckBits(l, at, true);
        if (!bits) {
            // The item is not in the array yet, so nothing else would free it.
            PoolFree(item);
            return -2;
        }
    }
    // GrowItemArray has already made room for the pointer that moves past the old end. An append
    // moves nothing.
    memmove(l->items + at + 1, l->items + at, size_t(l->count - at) * sizeof(ListItem*));
    l->items[at] = item;
    ++l->count;
    if (bits) {
        if (l->checkBits) PoolFree(l->checkBits);
        l->checkBits = bits;
    }
    // With redraw off the bars wait until kLbSetRedraw updates them, but a list with horizontal
    // scrolling still takes note of the width of each new row.
    if (l->redraw) {
        const int grew = UpdateListExtentForItem(c, l, item, at);
        if (!l->window.pending)
            UpdateListScrollBars(c, l, (grew || ScrollBarHasRange(l->hBar)) ? 6 : 4);
    } else if (l->style & kListHScroll) {
        UpdateListExtentForItem(c, l, item, at);
    }
    // Counts one row more than fits whole, so a partly visible row is repainted too. With 4 whole
    // rows and a tabCount of 3 in a multi-column list this gives 5 * 3 = 15.
    int32_t visible = RowsThatFit(l) + 1;
    if (IsMultiColumn(l) && l->tabCount > 0) visible *= l->tabCount;
    if (at >= l->topRow && at <= l->topRow + visible) InvalidateListItems(c, l);
    return at;
}

// Returns the row, or -2 when it is out of range or the check bits cannot be copied; in both
// failures nothing has changed yet.
int32_t DeleteListItem(DialogRecord* c, ListBoxRecord* l, int32_t row, int ownerDeletes) {
    if (row < 0 || row >= l->count) return -2;
    uint8_t* bits = nullptr;
    if (l->checkBoxes) {
        bits = CopiedCheckBits(l, row, false);
        if (!bits) return -2;
    }
    // In a data list this frees the item record only; what its text pointer refers to stays with
    // the owner.
    PoolFree(l->items[row]);
    memmove(l->items + row, l->items + row + 1, size_t(l->count - row - 1) * sizeof(ListItem*));
    --l->count;
    if (bits) {
        if (l->checkBits) PoolFree(l->checkBits);
        l->checkBits = bits;
    }
    // Indexes behind the deleted row slide down by one. With current 5, deleting row 3 makes it 4,
    // while deleting row 5 leaves no current row.
    if (l->current == row) l->current = -1;
    else if (l->current > row) --l->current;
    if (l->anchor > row) --l->anchor;
    if (l->caret > row) --l->caret;
    // The caret stays on a row while there is one: deleting the last of 4 rows under the caret
    // moves it from 3 to 2. In an empty list it rests at 0.
    if (l->caret >= l->count) l->caret = l->count > 0 ? l->count - 1 : 0;
    // Scrolls back so that no gap opens below the last row: with 9 rows left, 5 that fit and
    // topRow 5, only 4 would show, so topRow becomes 4.
    const int32_t fit = RowsThatFit(l);
    while (l->topRow > 0 && l->count - l->topRow < fit) --l->topRow;
    if (ownerDeletes && HasVirtualWindow(l)) {
        l->window.ownerDelete = 1;
        AfterVirtualDelete(c, l);
    }
    UpdateListScrollBars(c, l, l->count ? 6 : 5);
    // Comes after the bars are updated, so topRow is held to the vMaximum that is valid then; a
    // negative vMaximum sets no limit.
    if (l->topRow > l->vMaximum && l->vMaximum >= 0) l->topRow = l->vMaximum;
    InvalidateControl(c, l, TRUE);
    return row;
}

void ResetListContent(DialogRecord* c, ListBoxRecord* l) {
    // The rows go first, since their addresses are read from the array that is freed next. With
    // items null and capacity 0 the next insertion allocates a fresh array.
    for (int32_t i = 0; i < l->count; ++i) PoolFree(l->items[i]);
    if (l->items) PoolFree(l->items);
    l->items = nullptr;
    l->capacity = 0;
    l->count = 0;
    l->topRow = 0;
    l->current = l->anchor = l->pending = -1;
    l->caret = 0;
    l->changed = 0;
    // This also wipes the capacity, so the default of 150 has to be put back after it.
    memset(&l->window, 0, sizeof l->window);
    l->window.capacity = 150;
    // Sent once the count is 0 and the window data is reset, so an owner that reads the list in
    // its handler finds it empty.
    NotifyListOwner(c, l, kLnVirtualWindow, 0);
    l->checkBoxes = 0;
    l->boxLeft = kListTextMargin;
    l->boxTop = l->checkWidth = 0;
    if (l->checkBits) PoolFree(l->checkBits);
    l->checkBits = nullptr;
    l->extent = 0;
    l->hOffset = 0;
    InvalidateControl(c, l, TRUE);
    UpdateListScrollBars(c, l, 7);
}

void SortListItems(DialogRecord* c, ListBoxRecord* l) {
    if (!(l->style & kListSorted) || IsDataList(l) || IsTree(l) || l->count < 2) return;
    // These three fields are indexes, which sorting makes stale, so the items are remembered and
    // looked up again. With rows b, a and current 0, the list becomes a, b and current becomes 1.
    // An index that names no row gives null, which matches no item, so its field stays unchanged.
    ListItem* caret = l->caret >= 0 && l->caret < l->count ? l->items[l->caret] : nullptr;
    ListItem* current = l->current >= 0 && l->current < l->count ? l->items[l->current] : nullptr;
    ListItem* anchor = l->anchor >= 0 && l->anchor < l->count ? l->items[l->anchor] : nullptr;
    QuickSort(l->items, 0, l->count - 1);
    for (int32_t i = 0; i < l->count; ++i) {
        if (l->items[i] == caret) l->caret = i;
        if (l->items[i] == current) l->current = i;
        if (l->items[i] == anchor) l->anchor = i;
    }
    InvalidateListItems(c, l);
}

// Searches from the row after start and does not wrap, so -1 starts at the top. Returns a row,
// which in a tree is not the item index, or -1 for no match, null text or, in a string list, an
// empty prefix.
int32_t FindListStringPrefix(const ListBoxRecord* l, int32_t start, const wchar_t* text) {
    const int32_t rows = RowCount(l);
    if (!text || start + 1 < 0 || start + 1 > rows - 1) return -1;
    const int32_t n = IsDataList(l) ? 0 : int32_t(wcslen(text));
    if (!IsDataList(l) && n == 0) return -1;
    for (int32_t row = start + 1; row < rows; ++row) {
        const ListItem* item = GetItemAtRow(l, row);
        if (!item) continue;
        // A data list matches the stored pointer itself; its text is not read as a string.
        if (IsDataList(l) ? item->text == text : PrefixMatches(ItemText(item), text, n)) return row;
    }
    return -1;
}

// Prefers a match in exact case over an earlier row that differs in case only. With rows ABC, abc
// and start -1, searching for abc finds row 1, while Abc finds row 0 as the first candidate.
int32_t FindListStringExact(const ListBoxRecord* l, int32_t start, const wchar_t* text) {
    const int32_t rows = RowCount(l);
    if (!text || start + 1 < 0 || start + 1 > rows - 1) return -1;
    int32_t candidate = -1;
    for (int32_t row = start + 1; row < rows; ++row) {
        const ListItem* item = GetItemAtRow(l, row);
        if (!item) continue;
        if (IsDataList(l)) {
            if (item->text == text) return row;
            continue;
        }
        if (lstrcmpiW(ItemText(item), text) != 0) continue;
        if (lstrcmpW(ItemText(item), text) == 0) return row;
        if (candidate < 0) candidate = row;
    }
    return candidate;
}

int32_t MeasureListItemWidth(DialogRecord* c, ListBoxRecord* l, ListItem* item, int32_t index) {
    if (IsTree(l)) {
        // The left edge is passed in and taken off again, so the result is a width and not a
        // position.
        int32_t start = GetTreeTextStart(l, item, l->itemRect.left, true) - l->itemRect.left;
        DeviceContext* dc = GetDialogDC(c);
        SIZE size = {0, 0};
        if (dc) {
            // The earlier font is put back after measuring, because the context comes from the
            // dialog and is not made for this call.
            FontObject* old = SetDCFont(dc, l->font);
            MeasureTextRun(dc, ItemText(item), int32_t(wcslen(ItemText(item))), &size);
            SetDCFont(dc, old);
        }
        return start + kListTextMargin - 1 + size.cx + 3 + kListTextMargin;
    }
    if (l->style & kListOwnerDraw) {
        // Width and height are filled in beforehand, so an owner that does not answer gets a row
        // as wide as the item area.
        ListMeasureItem m = {2, l->id, index, l->itemRect.right - l->itemRect.left, gDefaultRowHeight,
                             reinterpret_cast<uintptr_t>(item)};
        SendToListOwner(c, l, kMsgOwnerMeasure, WPARAM(l->id), reinterpret_cast<LPARAM>(&m));
        return m.width + kListTextMargin;
    }
    if (IsDataList(l)) return 0;
    const wchar_t* text = ItemText(item);
    // Only the text behind the last tab is measured, and the last tab stop is added. With stops 50
    // and 120 and 20 pixels of text this gives 140 plus the margin.
    const wchar_t* tab = wcsrchr(text, L'\t');
    const wchar_t* last = tab ? tab + 1 : text;
    SIZE size = {0, 0};
    DeviceContext* dc = GetDialogDC(c);
    if (dc) {
        FontObject* old = SetDCFont(dc, l->font);
        MeasureTextRun(dc, last, int32_t(wcslen(last)), &size);
        SetDCFont(dc, old);
    }
    int32_t width = size.cx;
    if (tab && l->tabCount > 0 && l->tabStops) width += l->tabStops[l->tabCount - 1];
    return width + kListTextMargin;
}

// Counts the visible items up to and including index. For items shown, hidden, hidden, shown,
// index 3 gives row 1. A hidden index gives the row of the last visible item before it, or -1 when
// there is none.
int32_t ItemIndexToRow(const ListBoxRecord* l, int32_t index) {
    if (!IsTree(l) || index < 0 || l->count == 0) return index;
    int32_t rows = 0;
    for (int32_t i = 0; i <= index && i < l->count; ++i)
        if (!(l->items[i]->flags & kTreeHidden)) ++rows;
    return rows - 1;
}

// The way back for visible items: in the same four-item tree, row 1 gives index 3. A row past the
// end of a tree gives the last item, hidden or not, so message cases such as kLbGetText compare
// with LastRow first.
int32_t RowToItemIndex(const ListBoxRecord* l, int32_t row) {
    if (!IsTree(l) || row < 0 || l->count == 0) return row;
    for (int32_t i = 0; i < l->count; ++i) {
        if (l->items[i]->flags & kTreeHidden) continue;
        if (row-- == 0) return i;
    }
    return l->count - 1;
}

ListItem* GetItemAtRow(const ListBoxRecord* l, int32_t row) {
    if (l->count == 0) return nullptr;
    const int32_t index = RowToItemIndex(l, row);
    return index >= 0 && index < l->count ? l->items[index] : nullptr;
}

// Compares addresses, so rows with the same text stay distinct. The cost grows with the count.
int32_t FindListItemIndex(const ListBoxRecord* l, const ListItem* item) {
    if (!item) return -1;
    for (int32_t i = 0; i < l->count; ++i)
        if (l->items[i] == item) return i;
    return -1;
}

int32_t FindListItemRow(const ListBoxRecord* l, const ListItem* item) {
    const int32_t index = FindListItemIndex(l, item);
    return index < 0 ? -1 : ItemIndexToRow(l, index);
}

void InvalidateListItems(DialogRecord* c, ListBoxRecord* l) {
    if (!CanShow(l)) return;
    InvalidateControlRect(c, &l->itemRect, FALSE);
}

void InvalidateListRow(DialogRecord* c, ListBoxRecord* l, int32_t row) {
    if (!CanShow(l) || row < 0) return;
    RECT r;
    RECT area = l->itemRect;
    if (!GetListItemRect(c, l, row, &area, &r)) return;
    // The rectangle starts at the left edge of the item area and, outside multi-column lists,
    // reaches the right edge. The clipping keeps a partly visible row from spilling over the frame
    // or the bars.
    r.left = l->itemRect.left;
    if (!IsMultiColumn(l)) r.right = l->itemRect.right;
    IntersectRect(&r, &r, &l->itemRect);
    InvalidateControlRect(c, &r, FALSE);
}

void UpdateListWindow(DialogRecord* c, ListBoxRecord* l) {
    if (CanShow(l) && c->window) UpdateWindow(c->window);
}

}  // namespace listbox

int32_t DefaultListRowHeight() { return gDefaultRowHeight; }

void LoadListBoxImages() {
    for (int i = 0; i < 8; ++i) gTreeImages[i] = LoadProgramIcon(nullptr, kTreeImageIds[i], 1);
}

// Existing lists keep copies of the destroyed values, so this belongs after the last tree has
// painted. The slots are zeroed so that a list made later copies 0 and not a stale value.
void FreeListBoxImages() {
    for (uintptr_t& image : gTreeImages) {
        DestroyIconByName(image);
        image = 0;
    }
}

ControlRecord* CreateListBox(DialogRecord* c, const wchar_t*, const RECT* rect, uint32_t id, uint32_t style,
                             ControlRecord* owner, ControlHandler notify) {
    auto* l = static_cast<ListBoxRecord*>(PoolAlloc(c->pool, sizeof(ListBoxRecord)));
    if (!l) return nullptr;
    SetControlHeader(l, kControlListBox, id, rect, style, owner, HandleListBoxMessage, notify);
    l->pool = c->pool;
    l->itemRect = *rect;
    // Keeps the rows inside the frame: a rectangle of 0, 0, 100, 50 leaves 2, 1, 99, 48 for them.
    if (style & kList3DFrame) {
        l->itemRect.left += 2;
        l->itemRect.top += 1;
        l->itemRect.right -= 1;
        l->itemRect.bottom -= 2;
    }
    l->redraw = 1;
    l->current = l->anchor = l->pending = -1;
    l->rowHeight = gDefaultRowHeight;
    l->columnWidth = l->itemRect.right - l->itemRect.left;
    if (!CreateListScrollBars(c, l)) {
        PoolFree(l);
        return nullptr;
    }
    l->font = GetDialogFont();
    if (const int32_t h = FontHeight(c, l->font)) l->rowHeight = h;
    // The owner is asked with the font's height already filled in and may replace it; an answer of
    // zero or less is ignored.
    if (style & (kListOwnerDraw | kListIcons | kListFlatIcons)) {
        ListMeasureItem m = {2, id, 0, 12, l->rowHeight, 0};
        SendToListOwner(c, l, kMsgOwnerMeasure, WPARAM(id), reinterpret_cast<LPARAM>(&m));
        if (m.height > 0) l->rowHeight = m.height;
    }
    l->indent = 10;
    memcpy(l->treeImages, gTreeImages, sizeof gTreeImages);
    // A tree row is at least 16 pixels high, with its text centred: a height of 13 gives textTop 1
    // and height 16.
    if ((style & kListTree) && l->rowHeight < 16) {
        l->textTop = (16 - l->rowHeight) / 2;
        l->rowHeight = 16;
    }
    // The grid adds a quarter above and below, after the tree minimum has been applied: a row of
    // 16 with textTop 1 becomes 24 with textTop 5.
    if (style & kListGrid) {
        const int32_t quarter = l->rowHeight / 4;
        l->rowHeight += 2 * quarter;
        l->textTop += quarter;
        l->hGrid = l->vGrid = 1;
    }
    // Needs the final row height, so it follows the font, owner, tree and grid steps; the bars are
    // then updated for the fitted list.
    if (!(style & kListNoIntegral)) FitListIntegralHeight(c, l);
    l->window.capacity = 150;
    l->boxLeft = kListTextMargin;
    UpdateListScrollBars(c, l, 6);
    return l;
}

namespace {

LRESULT HandleListMessage(DialogRecord* c, ListBoxRecord* l, UINT message, WPARAM wParam, LPARAM lParam) {
    // Many list messages carry the row in wParam; the cases that use it otherwise read wParam
    // themselves.
    const int32_t row = int32_t(wParam);
    switch (message) {
        case WM_DESTROY:
            // The drag is ended while the record still exists. A nonzero wParam then frees the
            // record, and l must not be touched after that.
            EndListDrag(c, l);
            if (wParam) PoolFree(l);
            return 0;
        case WM_SIZE: {
            int32_t w = LOWORD(lParam), h = HIWORD(lParam);
            ResizeListBox(c, l, &w, &h, 0);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam)) SendToListOwner(c, l, kMsgWantFocus, 1, 0);
            return 0;
        case WM_SETFOCUS: HandleListFocus(c, l, 1); return 0;
        case WM_KILLFOCUS: HandleListFocus(c, l, 0); return 0;
        case WM_ENABLE:
            // The bars are controls with an enabled state of their own, so they have to follow the
            // list.
            SetControlEnabled(c, l, int(wParam));
            if (l->vBar) SetControlEnabled(c, l->vBar, int(wParam));
            if (l->hBar) SetControlEnabled(c, l->hBar, int(wParam));
            return 0;
        case WM_PAINT: PaintListBox(c, l, reinterpret_cast<DeviceContext*>(wParam)); return 0;
        // Raw key messages go to the drag code; HandleListKey gets its keys through WM_CHAR and
        // kMsgKey.
        case WM_KEYDOWN:
        case WM_KEYUP: HandleListDragKey(c, l, wParam); return 0;
        case WM_CHAR: HandleListKey(c, l, wParam, lParam, WM_CHAR); return 0;
        case WM_SYSCHAR: return SendToListOwner(c, l, kMsgUnusedSysChar, wParam, lParam);
        case WM_TIMER: HandleListTimer(c, l, wParam); return 0;
        case WM_HSCROLL: HandleListHScroll(c, l, wParam); return 0;
        case WM_VSCROLL: HandleListVScroll(c, l, wParam); return 0;
        case WM_MOUSEMOVE: HandleListMove(c, l, wParam, lParam); return 0;
        case WM_LBUTTONDOWN: HandleListPress(c, l, wParam, lParam, 0); return 0;
        case WM_LBUTTONUP: return HandleListRelease(c, l, wParam, lParam);
        case WM_LBUTTONDBLCLK: HandleListDoubleClick(c, l, wParam, lParam); return 0;
        case WM_MOUSEWHEEL: HandleListWheel(c, l, wParam); return 0;
        case kMsgKey: HandleListKey(c, l, wParam, lParam, kMsgKey); return 0;
        case kMsgSetFont: {
            l->font = reinterpret_cast<FontObject*>(wParam);
            if (const int32_t h = FontHeight(c, l->font)) l->rowHeight = h + (l->hGrid ? h / 4 : 0);
            if (!(l->style & kListNoIntegral)) FitListIntegralHeight(c, l);
            UpdateListScrollBars(c, l, 6);
            InvalidateControl(c, l, TRUE);
            return 0;
        }
        case kMsgGetFont: return reinterpret_cast<LRESULT>(l->font);
        case kMsgPaintRegion: {
            HRGN region = reinterpret_cast<HRGN>(wParam);
            if (!region) return 0;
            SetRectRgn(region, l->left, l->topRow, l->right, l->bottom);
            return 1;
        }
        // The -1 lets a sorted list choose the place. kLbInsertString turns a negative row into
        // the count instead, so it appends without sorting.
        case kLbAddString: return InsertListString(c, l, -1, reinterpret_cast<const wchar_t*>(lParam));
        case kLbDeleteString: return DeleteListItem(c, l, row, lParam != 0);
        case kLbInsertString: return InsertListString(c, l, row < 0 ? l->count : row, reinterpret_cast<const wchar_t*>(lParam));
        case kLbSetCurrent:
            if (lParam && HasVirtualWindow(l)) return JumpToVirtualIndex(c, l, row, 1, 1);
            return SetCurrentListItem(c, l, row, 1);
        case kLbGetTextLength: {
            const ListItem* item = row >= 0 && row <= LastRow(l) ? GetItemAtRow(l, row) : nullptr;
            // A data list answers with the size of a pointer in bytes, a string list with the
            // number of characters without the terminator.
            return item ? LRESULT(IsDataList(l) ? sizeof(void*) : wcslen(ItemText(item))) : -1;
        }
        case kLbGetText: {
            const ListItem* item = row >= 0 && row <= LastRow(l) ? GetItemAtRow(l, row) : nullptr;
            if (!item || !lParam) return -1;
            if (IsDataList(l)) {
                memcpy(reinterpret_cast<void*>(lParam), &item->text, sizeof(void*));
                return sizeof(void*);
            }
            const size_t n = wcslen(ItemText(item));
            // The terminator is copied too and no size is passed, so the caller's buffer has to
            // hold one character more than kLbGetTextLength reports.
            memcpy(reinterpret_cast<wchar_t*>(lParam), ItemText(item), (n + 1) * 2);
            return LRESULT(n);
        }
        case kLbSelectPrefix: return SelectStringAndScroll(c, l, row, reinterpret_cast<const wchar_t*>(lParam), 0);
        case kLbSelectExact: return SelectStringAndScroll(c, l, row, reinterpret_cast<const wchar_t*>(lParam), 1);
        case kLbFindPrefix: return FindListStringPrefix(l, row, reinterpret_cast<const wchar_t*>(lParam));
        case kLbGetCurrent: return l->current;
        case kLbFindExact: return FindListStringExact(l, row, reinterpret_cast<const wchar_t*>(lParam));
        case kLbGetCount: return RowCount(l);
        case kLbReset: ResetListContent(c, l); return 0;
        case kLbGetSelected: return GetListItemSelected(l, row);
        case kLbCountSelected: return (l->style & (kListMultiple | kListExtended)) ? CountSelectedListItems(l) : -1;
        case kLbGetSelectedRows:
            if (!(l->style & (kListMultiple | kListExtended))) return -1;
            return GetSelectedListItems(l, row, reinterpret_cast<int32_t*>(lParam));
        case kLbSelectRange:
            // Both ends travel as signed 16-bit halves of lParam, so this message cannot name rows
            // above 32767.
            return SelectListRange(c, l, int(wParam & 0xFF), int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
        case kLbSetSelected: return SetListItemSelected(c, l, int(wParam), int32_t(lParam));
        case kLbGetTextPointer: {
            const ListItem* item = row >= 0 && row <= LastRow(l) ? GetItemAtRow(l, row) : nullptr;
            return item ? reinterpret_cast<LRESULT>(item->text) : 0;
        }
        case kLbScrollPrefixToTop: {
            const int32_t found = FindListStringPrefix(l, row, reinterpret_cast<const wchar_t*>(lParam));
            if (found < 0) return 0;
            ScrollItemToTop(c, l, found, 0);
            return found;
        }
        case kLbSetRedraw: {
            const int32_t was = l->redraw;
            l->redraw = wParam ? 1 : 0;
            // Only the change from off to on does work. Rows added meanwhile were appended
            // unsorted and without a bar update, so both are made good here in one go.
            if (l->redraw && !was) {
                SortListItems(c, l);
                UpdateListScrollBars(c, l, 6);
                InvalidateControl(c, l, TRUE);
            }
            return 0;
        }
        case kLbFreeze:
            if (wParam) {
                l->stateBits &= ~1u;
                UpdateListScrollBars(c, l, 6);
            } else {
                l->stateBits |= 1;
            }
            l->pending = -1;
            return 0;
        case kLbQuietPress: HandleListPress(c, l, wParam, lParam, 1); return 0;
        case kLbGetTop:
        case kLbGetTop2: return l->topRow;
        case kLbSetTop:
            l->topRow = row;
            InvalidateListItems(c, l);
            return 0;
        case kLbGetMaximumTop: {
            // The highest topRow that still fills the area: 20 rows with 5 that fit give 15, and a
            // list that fits whole gives 0.
            const int32_t n = RowCount(l) - RowsThatFit(l);
            return n > 0 ? n : 0;
        }
        case kLbGetRowHeight: return l->rowHeight;
        case kLbSetRowHeight:
            // A height of 0 is ignored, which keeps the row height usable as a divisor.
            if (LOWORD(lParam)) l->rowHeight = LOWORD(lParam);
            return 0;
        case kLbTreeInsert: return reinterpret_cast<LRESULT>(InsertTreeItem(c, l, reinterpret_cast<const ListItem*>(lParam), wParam));
        case kLbTreeDelete: return DeleteTreeItem(c, l, reinterpret_cast<ListItem*>(lParam));
        case kLbTreeItemAtRowOrCurrent: {
            // A zero lParam stands for the current row, so row 0 itself is asked for with
            // kLbTreeItemAtRow.
            const int32_t r = lParam ? int32_t(lParam) : l->current;
            return r >= 0 && r <= LastRow(l) ? reinterpret_cast<LRESULT>(GetItemAtRow(l, r)) : 0;
        }
        case kLbTreeSetExpandCallback: l->expandCallback = reinterpret_cast<TreeExpandCallback>(lParam); return 0;
        case kLbTreeExpand: ExpandTreeItem(c, l, reinterpret_cast<ListItem*>(lParam), int(wParam & 1)); return 1;
        case kLbTreeFindPath:
            return reinterpret_cast<LRESULT>(FindTreePath(c, l, wParam, reinterpret_cast<const TreePathQuery*>(lParam)));
        case kLbTreeItemAtRow:
            return row >= 0 && row <= LastRow(l) ? reinterpret_cast<LRESULT>(GetItemAtRow(l, row)) : 0;
        case kLbTreeSetImages:
            return SetTreeImages(l, reinterpret_cast<const uintptr_t*>(lParam));
        case kLbTreeGetImages:
            return GetTreeImages(l, reinterpret_cast<uintptr_t*>(lParam));
        case kLbTreeSelectItem: return SelectTreeItem(c, l, reinterpret_cast<ListItem*>(lParam));
        case kLbTreeWalk: WalkTreeItems(c, l, reinterpret_cast<const TreeWalkRequest*>(lParam)); return 0;
        case kLbSetStyle: {
            const uint32_t old = l->style;
            // -1 asks for the style without changing it. A new style is only stored: no layout or
            // repaint follows here.
            if (int32_t(lParam) != -1) l->style = uint32_t(lParam);
            return LRESULT(old);
        }
        case kLbSetTabStops: SetListTabStops(c, l, row, reinterpret_cast<const int32_t*>(lParam)); return 1;
        case kLbSetColumns: SetListColumns(c, l, uint32_t(lParam)); return 1;
        case kLbSetExtent: return SetListHorizontalExtent(c, l, row);
        case kLbGetExtent: return l->extent;
        case kLbGetOwnerItem:
            return (l->style & kListOwnerDraw) && row >= 0 && row < l->count ? reinterpret_cast<LRESULT>(l->items[row]) : 0;
        case kLbBarShown: {
            ControlRecord* bar = wParam ? l->hBar : l->vBar;
            return bar && ScrollBarHasRange(bar) ? 1 : 0;
        }
        case kLbSetVirtualTotal: l->window.total = row; return 0;
        case kLbGetWindowCapacity: return l->window.capacity;
        case kLbSetWindowCapacity: l->window.capacity = row; return 0;
        case kLbGetRequestedOffset: return l->window.requested;
        case kLbSetWindowOffset: l->window.offset = lParam ? row : 0; return 0;
        case kLbSetGrid:
            if (wParam) l->vGrid = lParam ? 1 : 0;
            else l->hGrid = lParam ? 1 : 0;
            InvalidateListItems(c, l);
            return 0;
        case kLbSetColour: {
            const uint16_t bits[4] = {0x10, 0x20, 0x40, 0x80};
            if (wParam > 3) return 0;
            COLORREF* slots[4] = {&l->gridColour, &l->textColour, &l->backColour, &l->alternateColour};
            // wParam picks the colour and its bit: 2 with a colour of zero or more stores
            // backColour and sets 0x40. A negative lParam clears the bit and leaves the stored
            // colour as it was.
            if (int32_t(lParam) < 0) {
                l->colourBits &= uint16_t(~bits[wParam]);
            } else {
                *slots[wParam] = COLORREF(lParam);
                l->colourBits |= bits[wParam];
            }
            InvalidateListItems(c, l);
            return 0;
        }
        case kLbCheckColumn: SetListCheckColumn(c, l, int(wParam), int32_t(lParam)); return 0;
        case kLbSetCheck: {
            const int32_t at = int32_t(lParam);
            if (at < 0 || at >= l->count || !l->checkBits) return 0;
            // Bits can only be flipped, so both sides are first reduced to yes or no; a row
            // already in the wanted state is left alone.
            if ((ListCheckBit(l, at) != 0) != (wParam != 0)) FlipListCheckBit(l, at);
            return 0;
        }
        case kLbGetCheck: return ListCheckBit(l, row);
        case kLbDeferBars: l->deferBars = wParam ? 1 : 0; return 0;
        case kLbAutoHeight: SetListAutoHeight(c, l, int(wParam)); return 0;
        case kLbGetRect:
            if (lParam) *reinterpret_cast<RECT*>(lParam) = ControlRect(l);
            return 0;
        case kMsgMove: return SetListRect(c, l, reinterpret_cast<const RECT*>(lParam));
        case kLbDragOver: return SendToListOwner(c, l, kLbDragOver, wParam, lParam);
        case kLbRowAtPoint: {
            POINT p = {PointX(lParam), PointY(lParam)};
            // The point arrives in screen coordinates, while itemRect is in client coordinates.
            if (c->window) ScreenToClient(c->window, &p);
            if (p.x < l->itemRect.left || p.x > l->itemRect.right || p.y < l->itemRect.top || p.y > l->itemRect.bottom)
                return -1;
            const int32_t offset = (p.y - l->itemRect.top) / (l->rowHeight > 0 ? l->rowHeight : 1);
            return offset < l->count ? l->topRow + offset : -1;
        }
        case kLbDropHover: SetListDropHover(c, l, wParam, lParam); return 0;
        case kLbSetDragMode:
            l->dragMode = int32_t(wParam);
            l->hoverDelay = int32_t(lParam);
            return 0;
        default:
            // This message number is known only at run time, so it cannot be a case label. Zero
            // means there is none and must not match message 0.
            if (App().wheelMessage && message == App().wheelMessage) HandleListWheel(c, l, wParam);
            return 0;
    }
}

}  // namespace

LRESULT HandleListBoxMessage(DialogRecord* c, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam) {
    // The scope object stays alive for the whole dispatch, calls to the owner included.
    ControlHandlerScope scope(c);
    return HandleListMessage(c, static_cast<ListBoxRecord*>(control), message, wParam, lParam);
}

namespace {

bool ListWindowPasses(UINT m) {
    if (IsInputMessage(m)) return true;
    switch (m) {
        case WM_CREATE:
        case WM_SIZE:
        case WM_ACTIVATE:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_TIMER:
        case kMsgSetFont:
        case kMsgGetFont:
        case kLbSetRedraw:
        case kLbSetTabStops:
        case kLbSetColumns:
        case kLbAutoHeight:
        case kLbDragOver:
        case kLbRowAtPoint:
        case kLbGetTop2:
        case kLbDropHover:
        case kLbSetDragMode: return true;
        default:
            // The ranges depend on the numeric order of the kLb constants: a new message between
            // two of these ends passes without a change here, one outside needs its own case.
            return (m >= kLbAddString && m <= kLbSetSelected) || (m >= kLbGetTop && m <= kLbSetStyle) ||
                   (m >= kLbSetExtent && m <= kLbDeferBars);
    }
}

const ControlClassRoute kListRoute = {CreateListBox, 128, ListWindowPasses, false};

}  // namespace

LRESULT CALLBACK ListBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlWindowRecord* record = GetControlWindowRecord(window);
    // While the window has no record, the shortcuts below are skipped and RunControlWindow deals
    // with the message alone.
    if (record) {
        DialogRecord* c = &record->container;
        // The timer goes straight to the control recorded as its holder, which need not be the
        // list. A timer with another id takes the usual way.
        if (message == WM_TIMER && c->timerControl && wParam == c->timerId)
            return CallControlHandler(c, c->timerControl, message, wParam, lParam);
        // The range covers mouse moves and the left button. While another control in this window
        // holds the capture, it gets these messages even with the pointer over the rows, so a drag
        // begun there can finish there.
        if (message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK && c->captureControl &&
            c->captureControl != record->control)
            return CallControlHandler(c, c->captureControl, message, wParam, lParam);
        if (message == WM_SIZE) {
            ControlRecord* l = record->control;
            const int32_t w = LOWORD(lParam), h = HIWORD(lParam);
            // A size equal to the present one is dropped, so the list is not laid out again for
            // nothing.
            if (w == l->right - l->left && h == l->bottom - l->top) return 0;
        }
        // Done before RunControlWindow handles the message, while the record and its control can
        // still be used.
        if (message == WM_DESTROY) EndListDrag(c, static_cast<ListBoxRecord*>(record->control));
    }
    return RunControlWindow(kListRoute, window, message, wParam, lParam);
}

int RegisterListBoxClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = ListBoxWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"DVLISTBOX";
    // Registering twice is no failure: an existing class counts as success, and the default row
    // height is still refreshed.
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    // The high word holds the vertical base unit. Lists that already exist keep the row height
    // they were created with.
    const int32_t height = int32_t(HIWORD(qlv::GetDialogBaseUnits()));
    if (height > 0) gDefaultRowHeight = height;
    return 1;
}
