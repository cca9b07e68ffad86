// The list box class: rows of text or owner data with single, multiple or
// extended selection, tab columns, grid lines, check boxes, tree rows, a
// virtual window over more rows than it holds, its own scroll bars and drag
// and drop between lists. A window of class DVLISTBOX, a windowless control
// (kind 4) of dialogs, and the list of the combo box's drop-down.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/control_framework.h"
#include "controls/list_box_messages.h"

struct FontObject;
struct DeviceContext;
struct MemPool;

enum ListStyle : uint32_t {
    kListMultiple = 0x1,
    kListNoIntegral = 0x4,
    kListWantsKeys = 0x8,
    kListOwnerDraw = 0x10,
    kListSorted = 0x40,
    kListExtended = 0x80,
    kListNoFocusClick = 0x100,
    kListGrid = 0x200,
    kListIcons = 0x400,
    kListFlatIcons = 0x800,
    kListTree = 0x1000,
    kListMultiColumn = 0x2000,
    kListTabColumns = 0x4000,
    kListHScroll = 0x100000,
    kListVScroll = 0x200000,
    kList3DFrame = 0x800000,
    kListHotTrack = 0x80000000,
};

enum TreeItemFlags : uint16_t {
    kTreeImage = 0x1,
    kTreeHasChildren = 0x2,
    kTreeSelectedImage = 0x4,
    kTreeFolder = 0x8,
    kTreeExpanded = 0x10,
    kTreeHidden = 0x40,
    kTreeExpandedOnce = 0x80,
    kTreeEmptied = 0x100,
    kTreeKeepOrder = 0x200,
};

constexpr UINT_PTR kListAutoScrollTimer = 0x7000;
constexpr UINT_PTR kListTypeAheadTimer = 0x7004;
constexpr int32_t kListTextMargin = 2;

struct ListItem {
    uint8_t selected;
    uint8_t level;
    uint16_t flags;
    ListItem* self;  // in a template: the sibling to insert after
    ListItem* parent;
    ListItem* next;
    ListItem* firstChild;
    int16_t childCount;
    uintptr_t images[4];  // closed, open, closed selected, open selected
    uint32_t userValue;
    wchar_t* text;  // in the record itself; for data lists the owner's data pointer
};

using TreeExpandCallback = void (*)(DialogRecord* container, ControlRecord* list, ListItem* item, int zero);
using TreeWalkCallback = int (*)(DialogRecord* container, ControlRecord* list, ListItem* item, void* user);

struct TreePathQuery {
    ListItem* start;
    const wchar_t* path;
    wchar_t separator;
};

struct TreeWalkRequest {
    ListItem* start;
    TreeWalkCallback function;
    void* user;
};

struct ListVirtualWindow {
    int32_t pending;
    int32_t offset;
    int32_t total;
    int32_t capacity;
    int32_t lastShift;
    int32_t ownerDelete;
    int32_t requested;
};

struct ListBoxRecord : ControlRecord {
    RECT itemRect;
    uint32_t stateBits;  // 1 frozen, 2 no focus rectangle
    int32_t count;
    ListItem** items;
    int32_t capacity;  // entries the pointer array holds
    FontObject* font;
    int32_t tracking;
    int32_t pressInside;
    int32_t pointerInside;
    int32_t redraw;
    int32_t focusState;
    int32_t autoScroll;
    int32_t lastX, lastY;
    int32_t topRow;
    int32_t rowHeight;
    int32_t anchor;
    int32_t current;
    int32_t caret;
    int32_t vMaximum;
    ControlRecord* vBar;
    ControlRecord* hBar;
    int32_t extent;
    int32_t hMaximum;
    int32_t hOffset;
    ListVirtualWindow window;
    int32_t onTreeButton;
    int32_t indent;
    int32_t textTop;
    uintptr_t treeImages[8];
    TreeExpandCallback expandCallback;
    int32_t columnWidth;
    int32_t tabCount;
    int32_t* tabStops;
    int32_t pending;
    int32_t changed;
    int32_t typeAheadTimer;
    wchar_t typeAhead[256];
    int32_t hGrid, vGrid;
    uint16_t colourBits;  // 0x10 grid, 0x20 text, 0x40 background, 0x80 alternate rows
    COLORREF gridColour, textColour, backColour, alternateColour;
    int32_t deferBars;
    int32_t checkBoxes;
    int32_t boxLeft, boxTop, checkWidth;
    uint8_t* checkBits;
    int32_t dropDown;
    int32_t dragMode;
    int32_t dropAllowed;
    int32_t hoverDelay;
    int32_t autoHeight;
    RECT autoHeightRestore;
    uint32_t edgeAdjust;
    int32_t currentAtPress;  // the current row when the button went down
    MemPool* pool;  // the host's pool, which holds the items and arrays
};

// Class, creation and the default tree images.
int RegisterListBoxClass(HINSTANCE instance);
LRESULT CALLBACK ListBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void LoadListBoxImages();
void FreeListBoxImages();
ControlRecord* CreateListBox(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                             uint32_t style, ControlRecord* owner, ControlHandler notify);
LRESULT HandleListBoxMessage(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                             LPARAM lParam);
int32_t DefaultListRowHeight();

// For tests: the drop-target hover timer fires.
void FireListHoverTimer();

// Tree paths (the file dialog's folder tree).
int JoinNodePath(const ListItem* item, wchar_t separator, wchar_t* buffer, int32_t n);
ListItem* RootOfTreeItem(ListItem* item);
ListItem* AddTreePath(DialogRecord* container, int listId, const wchar_t* path, uint16_t itemFlags,
                      uint32_t userValue, wchar_t separator, ListItem* templ, int unsorted);

// What the parts of the list share (list_box*.cpp, list_tree.cpp).
namespace listbox {

inline bool IsTree(const ListBoxRecord* l) { return (l->style & kListTree) != 0; }
inline bool IsDataList(const ListBoxRecord* l) { return (l->style & (kListIcons | kListFlatIcons)) != 0; }
inline bool IsMultiColumn(const ListBoxRecord* l) { return (l->style & kListMultiColumn) != 0; }
inline bool IsMultiSelect(const ListBoxRecord* l) { return (l->style & kListMultiple) != 0; }
inline bool IsExtended(const ListBoxRecord* l) { return (l->style & kListExtended) != 0; }
inline bool IsFrozen(const ListBoxRecord* l) { return (l->stateBits & 1) != 0; }
inline bool CanShow(const ListBoxRecord* l) { return l->redraw && !IsFrozen(l); }
inline bool HasVirtualWindow(const ListBoxRecord* l) { return l->window.total > l->count; }
inline const wchar_t* ItemText(const ListItem* item) { return item->text ? item->text : L""; }

int32_t BarThickness();
int32_t RowsThatFit(const ListBoxRecord* l);
int32_t RowCount(const ListBoxRecord* l);
int32_t LastRow(const ListBoxRecord* l);

// Rows and items (identities for flat lists).
int32_t ItemIndexToRow(const ListBoxRecord* l, int32_t index);
int32_t RowToItemIndex(const ListBoxRecord* l, int32_t row);
ListItem* GetItemAtRow(const ListBoxRecord* l, int32_t row);
int32_t FindListItemIndex(const ListBoxRecord* l, const ListItem* item);
int32_t FindListItemRow(const ListBoxRecord* l, const ListItem* item);

// Owner.
LRESULT NotifyListOwner(DialogRecord* c, ListBoxRecord* l, uint32_t code, LPARAM lParam = 0);
LRESULT SendToListOwner(DialogRecord* c, ListBoxRecord* l, UINT message, WPARAM wParam, LPARAM lParam);

// Store.
int32_t InsertListString(DialogRecord* c, ListBoxRecord* l, int32_t row, const wchar_t* text);
int32_t DeleteListItem(DialogRecord* c, ListBoxRecord* l, int32_t row, int ownerDeletes);
void ResetListContent(DialogRecord* c, ListBoxRecord* l);
void SortListItems(DialogRecord* c, ListBoxRecord* l);
int32_t FindListStringPrefix(const ListBoxRecord* l, int32_t start, const wchar_t* text);
int32_t FindListStringExact(const ListBoxRecord* l, int32_t start, const wchar_t* text);
int32_t MeasureListItemWidth(DialogRecord* c, ListBoxRecord* l, ListItem* item, int32_t index);
int GrowItemArray(ListBoxRecord* l, int32_t wanted);
int32_t ListCheckBit(const ListBoxRecord* l, int32_t index);
void FlipListCheckBit(ListBoxRecord* l, int32_t index);
int InsertListCheckBit(DialogRecord* c, ListBoxRecord* l, int32_t index);

// Scrolling and geometry.
void ScrollListRows(DialogRecord* c, ListBoxRecord* l, int32_t amount, int mode, int dropFlags);
void ScrollListColumns(DialogRecord* c, ListBoxRecord* l, int32_t amount, int mode);
int GetListItemRect(DialogRecord* c, const ListBoxRecord* l, int32_t row, const RECT* area, RECT* out);
void ScrollItemIntoView(DialogRecord* c, ListBoxRecord* l, int32_t row, int toTop, int dropFlags);
int32_t ScrollItemToTop(DialogRecord* c, ListBoxRecord* l, int32_t row, int dropFlags);
void HandleListVScroll(DialogRecord* c, ListBoxRecord* l, WPARAM wParam);
void HandleListHScroll(DialogRecord* c, ListBoxRecord* l, WPARAM wParam);
LRESULT ListVScrollBarHandler(DialogRecord* c, ControlRecord* bar, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListHScrollBarHandler(DialogRecord* c, ControlRecord* bar, UINT message, WPARAM wParam, LPARAM lParam);
void UpdateListScrollBars(DialogRecord* c, ListBoxRecord* l, int flags);
void SetListVScrollPos(DialogRecord* c, ListBoxRecord* l, int32_t position);
int CreateListScrollBars(DialogRecord* c, ListBoxRecord* l);
void FitListIntegralHeight(DialogRecord* c, ListBoxRecord* l);
// Where a bar goes in the list's present rectangle, with the other bar
// shown or not.
RECT GetListScrollBarRect(const ListBoxRecord* l, bool vertical, bool otherShown);
// After the horizontal bar came or went, an integral-height list whose
// height is no whole number of rows is cut to whole rows again.
void FitListToHScrollBar(DialogRecord* c, ListBoxRecord* l);
int ResizeListBox(DialogRecord* c, ListBoxRecord* l, int32_t* width, int32_t* height, int fromSetRect);
int MoveListBox(DialogRecord* c, ListBoxRecord* l, int32_t dx, int32_t dy);
void StoreListControlRect(DialogRecord* c, ListBoxRecord* l);
int SetListRect(DialogRecord* c, ListBoxRecord* l, const RECT* rect);
void SetListColumns(DialogRecord* c, ListBoxRecord* l, uint32_t columnsAndRows);
void SetListTabStops(DialogRecord* c, ListBoxRecord* l, int32_t count, const int32_t* stops);
int SetListHorizontalExtent(DialogRecord* c, ListBoxRecord* l, int32_t extent);
int UpdateListExtentForItem(DialogRecord* c, ListBoxRecord* l, ListItem* item, int32_t index);
int JumpToVirtualIndex(DialogRecord* c, ListBoxRecord* l, int32_t row, int virtualTerms, int updateBars);
void SetListAutoHeight(DialogRecord* c, ListBoxRecord* l, int on);
void HandleListWheel(DialogRecord* c, ListBoxRecord* l, WPARAM wParam);
void AfterVirtualDelete(DialogRecord* c, ListBoxRecord* l);

// Selection and input.
int SetCurrentListItem(DialogRecord* c, ListBoxRecord* l, int32_t row, int select);
int32_t SelectStringAndScroll(DialogRecord* c, ListBoxRecord* l, int32_t start, const wchar_t* text, int exact);
int SelectListRange(DialogRecord* c, ListBoxRecord* l, int state, int32_t first, int32_t last);
int SetListItemSelected(DialogRecord* c, ListBoxRecord* l, int state, int32_t row);
int32_t GetListItemSelected(const ListBoxRecord* l, int32_t row);
int32_t CountSelectedListItems(const ListBoxRecord* l);
int32_t GetSelectedListItems(const ListBoxRecord* l, int32_t maximum, int32_t* rows);
void HandleListKey(DialogRecord* c, ListBoxRecord* l, WPARAM wParam, LPARAM lParam, UINT message);
bool IsTypeAheadChar(wchar_t ch);
void HandleListPress(DialogRecord* c, ListBoxRecord* l, WPARAM keys, LPARAM point, int quiet);
void HandleListMove(DialogRecord* c, ListBoxRecord* l, WPARAM keys, LPARAM point);
int HandleListRelease(DialogRecord* c, ListBoxRecord* l, WPARAM keys, LPARAM point);
void HandleListDoubleClick(DialogRecord* c, ListBoxRecord* l, WPARAM keys, LPARAM point);
void HandleListTimer(DialogRecord* c, ListBoxRecord* l, WPARAM id);
void HandleListFocus(DialogRecord* c, ListBoxRecord* l, int gained);
void DrawListFocusRect(DialogRecord* c, ListBoxRecord* l, DeviceContext* dc);
void HideListFocusRect(DialogRecord* c, ListBoxRecord* l);
void ShowListFocusRect(DialogRecord* c, ListBoxRecord* l);
void EndListDrag(DialogRecord* c, ListBoxRecord* l);
void HandleListDragKey(DialogRecord* c, ListBoxRecord* l, WPARAM key);
void SetListDropHover(DialogRecord* c, ListBoxRecord* l, WPARAM value, LPARAM row);
void InvalidateListRow(DialogRecord* c, ListBoxRecord* l, int32_t row);
void InvalidateListItems(DialogRecord* c, ListBoxRecord* l);
void UpdateListWindow(DialogRecord* c, ListBoxRecord* l);

// Painting.
void PaintListBox(DialogRecord* c, ListBoxRecord* l, DeviceContext* dc);
// The owner-draw record of a row: who draws, the item and the context,
// with the list's text colour set on it.
void InitListDrawItem(DialogRecord* c, ListBoxRecord* l, ListDrawItem* d, DeviceContext* dc, int32_t row);
void SetListCheckColumn(DialogRecord* c, ListBoxRecord* l, int on, int32_t width);

// Tree rows.
ListItem* InsertTreeItem(DialogRecord* c, ListBoxRecord* l, const ListItem* templ, WPARAM flags);
// A new record from a template, its text copied behind it (a data list
// keeps the template's pointer); not yet linked or in the array.
ListItem* CopyTreeItemTemplate(ListBoxRecord* l, const ListItem* templ);
int DeleteTreeItem(DialogRecord* c, ListBoxRecord* l, ListItem* item);
// Frees the item and its descendants and takes them out of the array; the
// rows they took.
int32_t DeleteTreeSubtree(ListBoxRecord* l, ListItem* item);
// Takes one record out of the array and frees it; its next sibling.
ListItem* RemoveTreeItemRecord(ListBoxRecord* l, ListItem* item);
int ExpandTreeItem(DialogRecord* c, ListBoxRecord* l, ListItem* item, int expand);
ListItem* FindTreePath(DialogRecord* c, ListBoxRecord* l, WPARAM flags, const TreePathQuery* query);
void WalkTreeItems(DialogRecord* c, ListBoxRecord* l, const TreeWalkRequest* request);
int SelectTreeItem(DialogRecord* c, ListBoxRecord* l, ListItem* item);
int32_t IndexAfterSubtree(const ListBoxRecord* l, const ListItem* item);
uintptr_t GetTreeItemImage(const ListBoxRecord* l, const ListItem* item, int selected);
// The tree text's start and, with a device context, its rectangle.
int32_t GetTreeTextStart(const ListBoxRecord* l, const ListItem* item, int32_t rowLeft, bool withImage);
// The text start; without a device context it leaves the image out, with
// one it also fills the text band's left and right in rect (when given).
int32_t GetTreeTextRect(const ListBoxRecord* l, const ListItem* item, int32_t rowLeft, DeviceContext* dc, RECT* rect);
// The list's eight default images (messages 1213 and 1214).
int SetTreeImages(ListBoxRecord* l, const uintptr_t* images);
int GetTreeImages(const ListBoxRecord* l, uintptr_t* images);
// The walk function of "*": expands items with children or folders.
int ExpandIfParent(DialogRecord* c, ControlRecord* list, ListItem* item, void* user);
void DrawTreeRowLines(DeviceContext* dc, const ListBoxRecord* l, const ListItem* item, const RECT* row,
                      int32_t* textStart);
void TreeKeyLeft(DialogRecord* c, ListBoxRecord* l, int shift);
void TreeKeyRight(DialogRecord* c, ListBoxRecord* l, int shift);
void ExpandWholeSubtree(DialogRecord* c, ListBoxRecord* l, int32_t row);
void FreeListItem(ListItem* item);
bool MeasureTreeText(DeviceContext* dc, const ListBoxRecord* l, const ListItem* item, SIZE* size);

}  // namespace listbox
