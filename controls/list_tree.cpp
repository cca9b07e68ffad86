// Tree rows of the list box: items with parents, children and levels kept
// in the list's one array in pre-order, expanding and collapsing, paths
// found and joined, and the lines, buttons and images of each row.
#include <cstring>

#include "base/memory.h"
#include "controls/list_box.h"
#include "controls/scroll_bar.h"
#include "controls/dialog_record.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"

namespace listbox {

namespace {

// A folder flag alone is enough, so an empty folder still gets a button and can be expanded.
bool HasButton(const ListItem* item) { return (item->flags & (kTreeHasChildren | kTreeFolder)) != 0; }
bool HasImage(const ListItem* item) { return (item->flags & (kTreeImage | kTreeHasChildren | kTreeSelectedImage)) != 0; }

// Hooks the item into the singly linked sibling chain and takes level and visibility from the
// parent. The item array isn't touched, so InsertTreeItem still has to place the record there.
void LinkTreeItem(ListItem* item, ListItem* parent, ListItem* previous, ListItem* next) {
    item->parent = parent;
    item->next = next;
    // A new first root has neither previous nor parent. No link is written for it, because
    // FirstSibling finds the first root at items[0].
    if (previous)
        previous->next = item;
    else if (parent)
        parent->firstChild = item;
    if (parent) {
        ++parent->childCount;
        item->level = uint8_t(parent->level + 1);
        // Visibility is inherited: a child of a hidden or collapsed parent starts hidden,
        // otherwise row counts would include a row nobody can see.
        if ((parent->flags & kTreeHidden) || !(parent->flags & kTreeExpanded)) item->flags |= kTreeHidden;
        else item->flags &= uint16_t(~kTreeHidden);
    }
}

// Top-level items have no parent record to hold the head of their chain. Pre-order puts the first
// of them at index 0, so that entry serves as the head.
ListItem* FirstSibling(const ListBoxRecord* l, const ListItem* parent) {
    if (parent) return parent->firstChild;
    return l->count ? l->items[0] : nullptr;
}

// Shows the children of an item and, recursively, those of its expanded
// children; the count of rows that appear.
int32_t ShowTreeChildren(ListItem* item) {
    int32_t shown = 0;
    for (ListItem* child = item->firstChild; child; child = child->next) {
        // A child that is already visible isn't counted, so the result is the number of rows
        // added. With A expanded over two hidden children and B collapsed over three, all hidden,
        // the result is 4: A, its two children and B.
        if (child->flags & kTreeHidden) ++shown;
        child->flags &= uint16_t(~kTreeHidden);
        if (child->flags & kTreeExpanded) shown += ShowTreeChildren(child);
    }
    return shown;
}

void Line(DeviceContext* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int brush) {
    RECT r = {x0, y0, x1, y1};
    // Right and bottom are exclusive, so a line from y to y + 1 is one pixel thick. An empty or
    // reversed span draws nothing.
    if (r.right > r.left && r.bottom > r.top) FillLogicalRect(dc, &r, GetStockBrush(brush));
}

// Collapses and expands again, so that hidden flags, row positions and the scroll range are worked
// out afresh. The collapse has to come first, because ExpandTreeItem returns early when the state
// already matches. Expanded flags below the item survive, so nested branches reopen.
void ReExpand(DialogRecord* c, ListBoxRecord* l, ListItem* item) {
    if (!item || !(item->flags & kTreeExpanded)) return;
    ExpandTreeItem(c, l, item, 0);
    ExpandTreeItem(c, l, item, 1);
}

bool SegmentMatches(const wchar_t* segment, size_t n, const wchar_t* text) {
    const size_t length = wcslen(text);
    // An item text may have one backslash more than the segment, so "C:" matches an item named
    // "C:\".
    if (length != n && !(length == n + 1 && text[n] == L'\\')) return false;
    return n == 0 || CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, segment, int(n), text, int(n)) == CSTR_EQUAL;
}

}  // namespace

// Finds where a subtree ends by climbing until the item or an ancestor has a next sibling, whose
// index is the end. With A, A1, A2, B in the array, A2 has no next, so the climb reaches A, whose
// next is B at index 3. For B nothing follows and the count, 4, is returned.
int32_t IndexAfterSubtree(const ListBoxRecord* l, const ListItem* item) {
    for (const ListItem* at = item; at; at = at->parent)
        if (at->next) {
            const int32_t index = FindListItemIndex(l, at->next);
            return index < 0 ? l->count : index;
        }
    return l->count;
}

// Makes the list's own record from a caller's template. In a data list the text pointer is copied
// as it is; otherwise the characters are copied too, and a single PoolFree releases record and
// text together.
ListItem* CopyTreeItemTemplate(ListBoxRecord* l, const ListItem* templ) {
    const bool data = IsDataList(l);
    const size_t length = data || !templ->text ? 0 : wcslen(templ->text);
    // One extra character holds the terminator: a text of 5 characters adds 12 bytes to the
    // record.
    auto* item = static_cast<ListItem*>(PoolAlloc(l->pool, uint32_t(sizeof(ListItem) + (length + 1) * 2)));
    if (!item) return nullptr;
    *item = *templ;
    // The template's self may name a sibling to insert after, as InsertTreeItem reads it, so the
    // copy has to be pointed at itself.
    item->self = item;
    item->selected = 0;
    // Links copied from the template would lead to another item's relatives. The parent is kept
    // here and set again by LinkTreeItem.
    item->next = item->firstChild = nullptr;
    item->childCount = 0;
    if (data) {
        item->text = templ->text;
    } else {
        // The text lives behind the record, in the same block.
        item->text = reinterpret_cast<wchar_t*>(item + 1);
        if (length) memcpy(item->text, templ->text, length * 2);
        item->text[length] = 0;
    }
    return item;
}

// Adds a copy of the template under templ->parent and returns the new record, or null when memory
// fails. The array is grown and the copy made before any link changes, so a failure leaves the
// tree as it was.
ListItem* InsertTreeItem(DialogRecord* c, ListBoxRecord* l, const ListItem* templ, WPARAM flags) {
    if (!templ) return nullptr;
    if (!GrowItemArray(l, l->count + 1)) return nullptr;
    const bool data = IsDataList(l);
    ListItem* item = CopyTreeItemTemplate(l, templ);
    if (!item) return nullptr;
    ListItem* parent = templ->parent;
    const bool listSorted = (l->style & kListSorted) && !data;
    // Bit 0 of flags asks for a sorted place even where the list's style doesn't sort.
    const bool sorted = listSorted || (flags & 1);
    ListItem* previous = nullptr;
    ListItem* cur = FirstSibling(l, parent);
    if (sorted) {
        const bool folder = (item->flags & kTreeFolder) != 0;
        // In sorted order folders stand before the other siblings, so a plain item first passes
        // the leading folders, while a folder stops at the first sibling that isn't one.
        if (!folder)
            while (cur && (cur->flags & kTreeFolder)) previous = cur, cur = cur->next;
        while (cur && (!folder || (cur->flags & kTreeFolder))) {
            // An item that keeps its order is not compared by text. In a list with the sorted
            // style it takes the first place of its group, elsewhere it runs on to the end of the
            // group.
            if (item->flags & kTreeKeepOrder) {
                if (listSorted) break;
            } else if (!(cur->flags & kTreeKeepOrder) && lstrcmpiW(ItemText(cur), item->text) > 0) {
                break;
            }
            previous = cur;
            cur = cur->next;
        }
    } else if (templ->self && templ->self->parent == parent) {
        // Without sorting, the template's self names the sibling to insert after. It counts only
        // if it has the same parent; otherwise the item goes to the end of the chain.
        previous = templ->self;
        cur = previous->next;
    } else {
        while (cur) previous = cur, cur = cur->next;
    }
    if (!parent) item->flags &= uint16_t(~kTreeHidden);
    // Linking has to come before the index is looked up, because IndexAfterSubtree follows the new
    // item's next and parent. The item has no children yet, so the end of its subtree is its own
    // place: adding A2 under A in A, A1, B gives index 2.
    LinkTreeItem(item, parent, previous, cur);
    const int32_t at = IndexAfterSubtree(l, item);
    memmove(l->items + at + 1, l->items + at, size_t(l->count - at) * sizeof(ListItem*));
    l->items[at] = item;
    ++l->count;
    if (!(item->flags & kTreeHidden)) {
        const int32_t row = ItemIndexToRow(l, at);
        // Current, anchor, caret and topRow count visible rows, not array entries, so they move
        // down by one when a visible row appears at or above them. A value of -1 stays as it is.
        if (l->current >= row) ++l->current;
        if (l->anchor >= row) ++l->anchor;
        if (l->caret > 0 && l->caret >= row) ++l->caret;
        if (l->topRow >= row && RowCount(l) > RowsThatFit(l)) ++l->topRow;
        if (l->redraw) {
            UpdateListExtentForItem(c, l, item, at);
            UpdateListScrollBars(c, l, 6);
            if (row >= l->topRow && row <= l->topRow + RowsThatFit(l)) InvalidateListItems(c, l);
        }
    }
    if (parent) {
        // Read before the flags below change, since afterwards a parent that just gained its first
        // child couldn't be told from one that already had some.
        const bool gainsButton = !(parent->flags & (kTreeHasChildren | kTreeFolder)) || (parent->flags & kTreeEmptied);
        parent->flags &= uint16_t(~kTreeEmptied);
        parent->flags |= kTreeHasChildren;
        // Only a parent whose button just appeared needs its row again.
        if (gainsButton && l->redraw && !(parent->flags & kTreeHidden))
            InvalidateListRow(c, l, FindListItemRow(l, parent));
    }
    return item;
}

// Closes the gap in the array and frees the record. Sibling and parent links are left to the
// caller, and children must already be gone. Null comes back both for an item that isn't in the
// list and for one without a next sibling.
ListItem* RemoveTreeItemRecord(ListBoxRecord* l, ListItem* item) {
    const int32_t index = FindListItemIndex(l, item);
    if (index < 0) return nullptr;
    ListItem* next = item->next;
    memmove(l->items + index, l->items + index + 1, size_t(l->count - index - 1) * sizeof(ListItem*));
    --l->count;
    PoolFree(item);
    return next;
}

// Removes an item with everything below it and returns how many visible rows went, which
// DeleteTreeItem needs to correct the row positions. Hidden items are removed but not counted.
int32_t DeleteTreeSubtree(ListBoxRecord* l, ListItem* item) {
    if (FindListItemIndex(l, item) < 0) return 0;
    int32_t rows = (item->flags & kTreeHidden) ? 0 : 1;
    // Children first (each takes its own subtree), then the record itself.
    for (ListItem* child = item->firstChild; child;) {
        // The child is freed by the recursive call, so its next link has to be read first.
        ListItem* next = child->next;
        rows += DeleteTreeSubtree(l, child);
        child = next;
    }
    RemoveTreeItemRecord(l, item);
    return rows;
}

// Deletes an item and its subtree, then repairs links, row positions and the parent's button.
// Returns 0 when the item isn't in the list, otherwise 1.
int DeleteTreeItem(DialogRecord* c, ListBoxRecord* l, ListItem* item) {
    const int32_t index = FindListItemIndex(l, item);
    if (index < 0) return 0;
    ListItem* parent = item->parent;
    ListItem* previous = nullptr;
    // Siblings are linked forwards only, so the one before is found by walking from the head of
    // the chain.
    for (ListItem* s = FirstSibling(l, parent); s && s != item; s = s->next) previous = s;
    // The row has to be taken while the item is still in the array. A hidden item gives -1, and
    // the positions then stay untouched.
    const int32_t row = (item->flags & kTreeHidden) ? -1 : ItemIndexToRow(l, index);
    // The sibling link is mended before the item's record goes.
    ListItem* next = item->next;
    // This call frees the item, so row, parent and both neighbours are read above it and the links
    // are written below it.
    const int32_t rowsGone = DeleteTreeSubtree(l, item);
    if (previous)
        previous->next = next;
    else if (parent)
        parent->firstChild = next;
    if (row >= 0) {
        auto fix = [&](int32_t& r) {
            // Positions after the gap move up; those inside it go to the row before. With row 3
            // and two rows gone, 6 becomes 4 and 4 becomes 2. At row 0 they go to 0, or to -1 when
            // no rows are left.
            if (r >= row + rowsGone) r -= rowsGone;
            else if (r >= row) r = row > 0 ? row - 1 : (RowCount(l) ? 0 : -1);
        };
        fix(l->current);
        fix(l->anchor);
        fix(l->caret);
        if (l->caret < 0) l->caret = 0;
        const int32_t maximum = RowCount(l) - RowsThatFit(l);
        // Fewer rows can leave topRow beyond the last full page, so it is pulled back, but not
        // below 0.
        if (l->topRow > maximum) l->topRow = maximum > 0 ? maximum : 0;
    }
    if (parent) {
        --parent->childCount;
        if (parent->childCount > 0) {
            ReExpand(c, l, parent);
        } else {
            // The last child is gone: the item loses its children flag and is marked emptied,
            // which InsertTreeItem clears again. The branch above is refreshed instead, and
            // ReExpand accepts null when the parent is a top-level item.
            parent->flags |= kTreeEmptied;
            parent->flags &= uint16_t(~kTreeHasChildren);
            ReExpand(c, l, parent->parent);
        }
    }
    UpdateListScrollBars(c, l, 6);
    InvalidateListItems(c, l);
    return 1;
}

// Opens or closes an item and keeps current, anchor, caret and topRow on sensible rows. Items
// without a button, already in the wanted state or not in the list are left alone; the result is 1
// in every case.
int ExpandTreeItem(DialogRecord* c, ListBoxRecord* l, ListItem* item, int expand) {
    if (!item || !HasButton(item)) return 1;
    if (((item->flags & kTreeExpanded) != 0) == (expand != 0)) return 1;
    const int32_t index = FindListItemIndex(l, item);
    if (index < 0) return 1;
    const int32_t row = ItemIndexToRow(l, index);
    int32_t added = 0;
    if (expand) {
        // The flag is set before the callback runs, so that children inserted by it under a
        // visible item start visible. InsertTreeItem has then already moved the positions for
        // them, and ShowTreeChildren doesn't count them a second time.
        item->flags |= kTreeExpanded;
        if (!(item->flags & kTreeExpandedOnce)) {
            item->flags |= kTreeExpandedOnce;
            if (l->expandCallback) l->expandCallback(c, l, item, 0);
        }
        if (!(item->flags & kTreeHidden)) {
            added = ShowTreeChildren(item);
        } else {
            // Under a collapsed ancestor nothing may show yet, so the children stay hidden and no
            // rows are added. They appear when ShowTreeChildren comes down from the ancestor.
            for (ListItem* child = item->firstChild; child; child = child->next) child->flags |= kTreeHidden;
        }
        if (l->current > row) l->current += added;
        if (l->anchor > row) l->anchor += added;
        if (l->caret > row) l->caret += added;
    } else {
        const int32_t end = IndexAfterSubtree(l, item);
        int32_t hidden = 0;
        // Pre-order keeps the whole subtree in one run of the array, so a plain loop hides it.
        // Expanded flags of the descendants are kept, and the same branches reopen later.
        for (int32_t i = index + 1; i < end; ++i) {
            if (!(l->items[i]->flags & kTreeHidden)) ++hidden;
            l->items[i]->flags |= kTreeHidden;
        }
        item->flags &= uint16_t(~kTreeExpanded);
        auto fix = [&](int32_t& r) {
            // Rows below the hidden ones move up, and positions inside them go to the collapsed
            // item. With row 2 and three rows hidden, 6 becomes 3 and 4 becomes 2.
            if (r > row + hidden) r -= hidden;
            else if (r > row) r = row;
        };
        fix(l->current);
        fix(l->caret);
        fix(l->anchor);
        added = -hidden;
        const int32_t maximum = RowCount(l) - RowsThatFit(l);
        if (l->topRow > maximum) l->topRow = maximum > 0 ? maximum : 0;
    }
    if (!l->redraw) return 1;
    // No row came or went, so nothing but the item's own row, with its button, needs painting.
    if (added == 0) {
        InvalidateListRow(c, l, row);
        return 1;
    }
    if (added > 0 && row >= 0) {
        const int32_t fit = (l->itemRect.bottom - l->itemRect.top + ((l->style & kListNoIntegral) ? 0 : 1)) /
                            (l->rowHeight > 0 ? l->rowHeight : 1);
        // Scrolls far enough to show the new rows, but not past the expanded item. With topRow 0,
        // row 8, five rows added and room for 10, scroll is 4 and rows 4 to 13 show. With twenty
        // added it would be 19 and is held at 8, which puts the item at the top.
        int32_t scroll = (row - l->topRow) + added - fit + 1;
        if (scroll > row - l->topRow) scroll = row - l->topRow;
        if (scroll > 0) l->topRow += scroll;
    }
    UpdateListScrollBars(c, l, 6);
    InvalidateListItems(c, l);
    return 1;
}

// Calls the function for each item before its children, either for the subtree at start or for all
// top-level items. The links are read after the call, so the function must not free the item it
// gets, and children it adds are visited as well.
void WalkTreeItems(DialogRecord* c, ListBoxRecord* l, const TreeWalkRequest* request) {
    if (!request || !request->function) return;
    struct Walker {
        static void Visit(DialogRecord* c, ListBoxRecord* l, ListItem* item, const TreeWalkRequest* r) {
            r->function(c, l, item, r->user);
            for (ListItem* child = item->firstChild; child; child = child->next) Visit(c, l, child, r);
        }
    };
    if (request->start) {
        Walker::Visit(c, l, request->start, request);
        return;
    }
    for (ListItem* top = l->count ? l->items[0] : nullptr; top; top = top->next) Walker::Visit(c, l, top, request);
}

// Walks the path one segment at a time down the tree and returns the item of the last segment, or
// null. In flags, 4 skips items without a button, 2 changes the state of the items passed on the
// way, and 1 says whether that means expanding or collapsing.
ListItem* FindTreePath(DialogRecord* c, ListBoxRecord* l, WPARAM flags, const TreePathQuery* query) {
    if (!query || !query->path) return nullptr;
    const wchar_t sep = query->separator;
    const wchar_t* path = query->path;
    ListItem* siblings = query->start ? query->start->firstChild : (l->count ? l->items[0] : nullptr);
    bool first = true;
    while (*path) {
        size_t n;
        if (first && path[0] == sep && path[1] == L'\\' && path[2] && path[2] != L'\\') {
            // A network path: server and share make the first segment.
            const wchar_t* server = wcschr(path + 2, sep);
            const wchar_t* share = server ? wcschr(server + 1, sep) : nullptr;
            // For "\\srv\share\dir" with a backslash as separator the cut falls at 11, so
            // "\\srv\share" is compared as one name.
            n = share ? size_t(share - path) : wcslen(path);
        } else if (first && path[0] == sep && siblings && wcscmp(ItemText(siblings), L"\\") == 0) {
            n = 1;
        } else {
            const wchar_t* cut = wcschr(path, sep);
            n = cut ? size_t(cut - path) : wcslen(path);
        }
        // An empty segment, as left by a doubled separator, ends the search without a result.
        if (n == 0) return nullptr;
        ListItem* match = nullptr;
        for (ListItem* s = siblings; s; s = s->next) {
            if ((flags & 4) && !HasButton(s)) continue;
            if (SegmentMatches(path, n, ItemText(s))) {
                match = s;
                break;
            }
        }
        if (!match) return nullptr;
        const wchar_t* next = path + n;
        // The matched text has a trailing backslash that the segment lacks. JoinNodePath writes
        // "C:\\dir" for dir under "C:\": n is 2, and both separators have to be passed so that the
        // next segment is "dir" and not empty.
        if (wcslen(ItemText(match)) == n + 1 && *next && *next != sep) ++next;
        else if (wcslen(ItemText(match)) == n + 1 && *next == sep && next[1] == sep) ++next;
        if (*next == sep) ++next;
        // A trailing separator is accepted. The final item returns here, before the expansion
        // step, so its own state doesn't change.
        if (*next == 0) return match;
        // Has to come before firstChild is read, because a first expansion runs the list's
        // callback, which may insert the children searched next.
        if (flags & 2) ExpandTreeItem(c, l, match, int(flags & 1));
        path = next;
        siblings = match->firstChild;
        first = false;
    }
    return nullptr;
}

// Makes the item visible by opening its ancestors and then selects it. Returns -1 when the item
// isn't in the list.
int SelectTreeItem(DialogRecord* c, ListBoxRecord* l, ListItem* item) {
    if (FindListItemIndex(l, item) < 0) return -1;
    ListItem* chain[256];
    int n = 0;
    // Ancestors are collected from the inside out and expanded from the outside in, so each one is
    // already visible when its children are shown. At most 256 levels, counted from the item
    // upwards, are opened.
    for (ListItem* p = item->parent; p && n < 256; p = p->parent) chain[n++] = p;
    while (n > 0) ExpandTreeItem(c, l, chain[--n], 1);
    // The row is looked up after the expansions, since each of them can shift it.
    SetCurrentListItem(c, l, FindListItemRow(l, item), 1);
    return 0;
}

// Picks one of four slots: 1 is added for an expanded parent and 2 for a selected item that has a
// selected image. The item's own image wins; otherwise the list's set is used, 4 further on for
// items with a button. An expanded, selected parent thus falls back from slot 3 to treeImages[7].
uintptr_t GetTreeItemImage(const ListBoxRecord* l, const ListItem* item, int selected) {
    if (!HasImage(item)) return 0;
    int slot = ((item->flags & kTreeHasChildren) && (item->flags & kTreeExpanded)) ? 1 : 0;
    if ((item->flags & kTreeSelectedImage) && selected) slot += 2;
    if (item->images[slot]) return item->images[slot];
    return l->treeImages[slot + (HasButton(item) ? 4 : 0)];
}

// With level 2, an indent of 16, a button and an image, the text starts at x0 + 32 + 5 + 27 = x0 +
// 64; without the image it is x0 + 43.
int32_t GetTreeTextStart(const ListBoxRecord* l, const ListItem* item, int32_t x0, bool withImage) {
    const int32_t b = HasButton(item) ? 1 : 0;
    const int32_t base = x0 + item->level * l->indent + 5 * b;
    return base + (withImage && HasImage(item) ? 27 : 6);
}

// Returns the start and, given both a device context and a rectangle, sets left and right from the
// measured text. Top and bottom stay as the caller had them.
int32_t GetTreeTextRect(const ListBoxRecord* l, const ListItem* item, int32_t x0, DeviceContext* dc, RECT* rect) {
    // Without a device context the hit tests want the start before the image.
    const int32_t start = GetTreeTextStart(l, item, x0, dc != nullptr);
    if (dc && rect) {
        SIZE size = {0, 0};
        MeasureTreeText(dc, l, item, &size);
        rect->left = start + kListTextMargin - 1;
        rect->right = rect->left + size.cx + 3;
    }
    return start;
}

int SetTreeImages(ListBoxRecord* l, const uintptr_t* images) {
    // The whole array is copied, so the caller's buffer must hold as many entries as treeImages.
    // Null changes nothing.
    if (images) memcpy(l->treeImages, images, sizeof l->treeImages);
    return 1;
}

int GetTreeImages(const ListBoxRecord* l, uintptr_t* images) {
    if (images) memcpy(images, l->treeImages, sizeof l->treeImages);
    return 1;
}

// Has the form that WalkTreeItems calls, which makes it usable for opening a whole branch.
int ExpandIfParent(DialogRecord* c, ControlRecord* list, ListItem* item, void*) {
    if (item->flags & (kTreeHasChildren | kTreeFolder)) ExpandTreeItem(c, static_cast<ListBoxRecord*>(list), item, 1);
    return 0;
}

// Paints the row's background, image, button and connecting lines, and hands back where the text
// begins. The background covers the full row, so the text has to be drawn after this call.
void DrawTreeRowLines(DeviceContext* dc, const ListBoxRecord* l, const ListItem* item, const RECT* row,
                      int32_t* textStart) {
    const int32_t saved = SaveDCState(dc);
    IntersectClipLogicalRect(dc, row->left, row->top, row->right, row->bottom);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    BrushObject* windowBrush = CreateBrush(kBrushSolid, window, 0, window);
    if (windowBrush) FillLogicalRect(dc, row, windowBrush);
    const int32_t x0 = row->left - l->hOffset;
    const int32_t k = item->level * l->indent;
    const int32_t m = (row->top + row->bottom) / 2;
    const bool button = HasButton(item);
    const int32_t start = GetTreeTextStart(l, item, x0, true);
    const int32_t rowIndex = FindListItemRow(l, item);
    const bool selected = rowIndex == l->current;
    if (const uintptr_t image = GetTreeItemImage(l, item, selected ? 1 : 0)) {
        const int32_t ix = start - 18 - 3, iy = row->top + 2 - 2;
        DrawIconAt(dc, ix, iy, image, row, 1);
        if (button || item->parent) Line(dc, ix - 3, m, ix, m + 1, 2);
    }
    const int32_t boxLeft = x0 + k + 2;
    if (button) {
        if (item->flags & kTreeEmptied) {
            Line(dc, boxLeft, m, boxLeft + 9, m + 1, 2);
        } else {
            // The box is 9 by 9 pixels around the middle line. Filling the inside one pixel
            // smaller leaves the frame, then a bar makes the minus and an upright stroke turns it
            // into a plus for a collapsed item.
            RECT box = {boxLeft, m - 4, boxLeft + 9, m + 5};
            FillLogicalRect(dc, &box, GetStockBrush(3));
            RECT inner = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
            if (windowBrush) FillLogicalRect(dc, &inner, windowBrush);
            Line(dc, boxLeft + 2, m, boxLeft + 7, m + 1, 5);
            if (!(item->flags & kTreeExpanded)) Line(dc, boxLeft + 4, m - 2, boxLeft + 5, m + 3, 5);
            if ((item->flags & kTreeExpanded) && item->firstChild) Line(dc, boxLeft + 4, m + 5, boxLeft + 5, row->bottom, 2);
        }
    }
    if (item->parent) {
        // The parent's box starts 2 pixels into its level and its centre is 4 further, hence the
        // 6. The line therefore hangs straight below the parent's button.
        const int32_t parentLine = x0 + (item->level - 1) * l->indent + 6;
        const int32_t to = button ? boxLeft : x0 + k + 6;
        Line(dc, parentLine, m, to, m + 1, 2);
        // The last sibling's upright line ends at the middle of the row; the others run through to
        // meet the next sibling.
        Line(dc, parentLine, row->top, parentLine + 1, item->next ? row->bottom : m + 1, 2);
        int32_t level = item->level - 2;
        // Each ancestor that has a later sibling needs its line carried through this row. For an
        // item of level 3 the parent's column is 1 * indent + 6, then the grandparent's is 6. A
        // top-level ancestor ends the loop.
        for (const ListItem* a = item->parent; a && a->parent && level >= 0; a = a->parent, --level) {
            const int32_t x = x0 + level * l->indent + 6;
            if (a->next) Line(dc, x, row->top, x + 1, row->bottom, 2);
        }
    }
    if (windowBrush) DestroyBrush(windowBrush);
    RestoreDCState(dc, saved);
    if (textStart) *textStart = start;
}

// An expanded item collapses; any other moves the selection to its parent and tells the owner. A
// top-level item that isn't expanded does nothing.
void TreeKeyLeft(DialogRecord* c, ListBoxRecord* l, int shift) {
    ListItem* item = GetItemAtRow(l, l->caret < 0 ? l->current : l->caret);
    if (!item) return;
    if (item->flags & kTreeExpanded) {
        ExpandTreeItem(c, l, item, 0);
    } else if (item->parent) {
        SetCurrentListItem(c, l, FindListItemRow(l, item->parent), 1);
        NotifyListOwner(c, l, kLnSelection);
    }
    (void)shift;
}

// The first press expands an item, the next moves to the row below it. An item that can't expand
// stays where it is.
void TreeKeyRight(DialogRecord* c, ListBoxRecord* l, int shift) {
    ListItem* item = GetItemAtRow(l, l->caret < 0 ? l->current : l->caret);
    if (!item) return;
    if (!(item->flags & kTreeExpanded) && HasButton(item)) {
        ExpandTreeItem(c, l, item, 1);
    } else if ((item->flags & kTreeExpanded) && (item->firstChild || item->next)) {
        const int32_t row = FindListItemRow(l, item) + 1;
        if (row <= LastRow(l)) {
            SetCurrentListItem(c, l, row, 1);
            NotifyListOwner(c, l, kLnSelection);
        }
    }
    (void)shift;
}

}  // namespace listbox

using namespace listbox;

// Joins the texts from the root down to the item. The walk goes upwards, so the buffer is filled
// from its end and moved to the front afterwards. Returns 0 with an empty string when the path
// doesn't fit.
int JoinNodePath(const ListItem* item, wchar_t separator, wchar_t* buffer, int32_t n) {
    if (n <= 0 || !buffer) return 0;
    buffer[0] = 0;
    if (!item) return 0;
    int32_t at = n - 1;
    buffer[at] = 0;
    for (const ListItem* p = item; p; p = p->parent) {
        const wchar_t* text = ItemText(p);
        const int32_t length = int32_t(wcslen(text));
        const int32_t need = length + (p != item ? 1 : 0);
        // One place stays reserved for the terminator: with n = 4, "a\b" just fits, as b leaves at
        // = 2 and the separator with "a" needs exactly 2.
        if (need > at) {
            buffer[0] = 0;
            return 0;
        }
        if (p != item) buffer[--at] = separator;
        at -= length;
        memcpy(buffer + at, text, size_t(length) * 2);
    }
    // Source and target can overlap, so memmove is required. The n - at characters include the
    // terminator.
    memmove(buffer, buffer + at, size_t(n - at) * 2);
    return 1;
}

ListItem* RootOfTreeItem(ListItem* item) {
    if (!item) return nullptr;
    while (item->parent) item = item->parent;
    return item;
}

// Follows a path through the list's messages, adding the nodes that aren't there, and returns the
// node of the last segment. On a failure it returns null, and nodes added up to then remain.
ListItem* AddTreePath(DialogRecord* container, int listId, const wchar_t* path, uint16_t itemFlags,
                      uint32_t userValue, wchar_t separator, ListItem* templ, int unsorted) {
    if (!container || !path) return nullptr;
    const int index = FindControlIndex(container, listId);
    if (index < 0) return nullptr;
    ControlRecord* list = container->controls[index].handler;
    ListItem* node = nullptr;
    const wchar_t* segment = path;
    wchar_t part[261];
    while (*segment) {
        const wchar_t* cut = wcschr(segment, separator);
        const size_t n = cut ? size_t(cut - segment) : wcslen(segment);
        // Leading or doubled separators give an empty segment and end the call. The limit keeps
        // segment and terminator inside part.
        if (n == 0 || n >= 260) return nullptr;
        memcpy(part, segment, n * 2);
        part[n] = 0;
        // A trailing separator doesn't open another segment, so "a\b\" ends at b.
        const bool last = !cut || !cut[1];
        TreePathQuery query = {node, part, separator};
        ListItem local = templ ? *templ : ListItem{};
        local.parent = node;
        // Cleared so that the template's self isn't taken for a sibling to insert after.
        local.self = nullptr;
        local.text = part;
        ListItem* found;
        if (!last) {
            found = reinterpret_cast<ListItem*>(CallControlHandler(container, list, kLbTreeFindPath, 4, LPARAM(&query)));
            if (!found) {
                local.flags = itemFlags;
                found = reinterpret_cast<ListItem*>(CallControlHandler(container, list, kLbTreeInsert, 1, LPARAM(&local)));
            }
        } else {
            found = nullptr;
            // The last segment is matched against children that are neither parents nor folders,
            // so a leaf may share its name with a branch.
            for (ListItem* s = node ? node->firstChild : nullptr; s; s = s->next)
                if (!(s->flags & (kTreeHasChildren | kTreeFolder)) && lstrcmpiW(ItemText(s), part) == 0) found = s;
            if (!node) {
                found = reinterpret_cast<ListItem*>(CallControlHandler(container, list, kLbTreeFindPath, 0, LPARAM(&query)));
                if (found && (found->flags & (kTreeHasChildren | kTreeFolder))) found = nullptr;
            }
            if (!found) {
                local.flags = uint16_t(itemFlags & ~kTreeFolder);
                // The value goes to a newly added leaf; one that was already there keeps its own.
                local.userValue = userValue;
                found = reinterpret_cast<ListItem*>(
                    CallControlHandler(container, list, kLbTreeInsert, unsorted ? 0 : 1, LPARAM(&local)));
            }
        }
        if (!found) return nullptr;
        node = found;
        if (last) return node;
        segment = cut + 1;
    }
    return node;
}
