/*
 * Shows the document's named objects in tab order and lets the user move them or sort them by
 * position. Moves change only the rows of the list box, not the items array. OnApply matches each
 * row's text back to an object and stores the row's number in newOrder. RunTabOrderDialog writes
 * those numbers to the document once the dialog is confirmed.
 */
#include "view/form_tab_dialog.h"

#include <cstdlib>
#include <cwchar>

#include "dialogs/bound_members.h"
#include "base/memory.h"
#include "controls/button.h"
#include "controls/button_images.h"
#include "controls/list_box_messages.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "docstruct/formula_internal.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "services/application_record.h"
#include "view/view_cursor.h"

namespace {

constexpr int kListId = 10;
constexpr int kSortId = 11;
constexpr int kTopId = 13, kUpId = 14, kDownId = 15, kBottomId = 16;
// What a list entry keeps of a name.
constexpr int kEntryUnits = 34;

// The four move buttons share one entry through the id range 13 to 16, and OnMove tells them apart
// by the id in wParam. Their ids must therefore stay consecutive.
const MessageMapEntry kTabOrderEntries[] = {
    {kMsgDrawItem, 0, 0, 0, 9, MapFn(&TabOrderDialog::OnDrawButton)},
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&TabOrderDialog::OnUpdateButtons)},
    {WM_COMMAND, kListId, kListId, kLnSelection, 7, MapFn(&TabOrderDialog::OnUpdateButtons)},
    {WM_COMMAND, kTopId, kBottomId, 2, 8, MapFn(&TabOrderDialog::OnMove)},
    {WM_COMMAND, kSortId, kSortId, 2, 7, MapFn(&TabOrderDialog::OnSortByPosition)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kTabOrderMap = {&kWindowObjectMap, kTabOrderEntries};

// The object's name as the list shows it; empty when it has none.
void ItemName(const Document* doc, const TabOrderItem& item, wchar_t* out) {
    out[0] = 0;
    // The index counts in the document's named objects. One out of range, or an entry without an
    // object, leaves the name empty, and Fill then shows no row for it.
    if (!doc || item.index < 0 || item.index >= doc->namedCount) return;
    const NamedObjectEntry& entry = doc->namedObjects[item.index];
    if (!entry.object) return;
    // The entry's pointer carries no type of its own; isDrawing decides which of the two types it
    // is read as.
    if (entry.isDrawing) {
        static_cast<const DrawObject*>(entry.object)->CopyName(out, kDrawObjectNameUnits);
    } else {
        wcsncpy(out, static_cast<const InlineObject*>(entry.object)->name, kObjectNameUnits - 1);
        out[kObjectNameUnits - 1] = 0;
    }
}

}  // namespace

const MessageMapNode* TabOrderDialog::GetMessageMap() const { return &kTabOrderMap; }

void* TabOrderDialog::EnumMembers(int32_t* index) {
    DialogControl* const members[] = {&list};
    static const int ids[] = {kListId};
    return EnumerateBoundMembers(this, members, ids, index);
}

int TabOrderDialog::PreCreate() {
    // The pictures stand in the order of the button ids, because OnDrawButton picks one by id -
    // kTopId.
    for (int i = 0; i < 4; ++i) pictures[i] = FindButtonImageNumber(kTabOrderPictures[i]);
    return LoadTemplate(App().instance, kTabOrderTemplate, 0);
}

int TabOrderDialog::OnPrepare() {
    // Sorting comes first, as Fill adds the rows in array order.
    if (count > 0) qsort(items, size_t(count), sizeof(TabOrderItem), CompareTabOrderItemsByOrder);
    Fill();
    UpdateButtons();
    return 1;
}

void TabOrderDialog::Fill() {
    list.SetSorted(0);  // the list shows the tab order, not the alphabet
    list.Clear();
    for (int i = 0; i < count; ++i) {
        wchar_t name[kDrawObjectNameUnits];
        ItemName(doc, items[i], name);
        // Leaving out nameless items means a row's number can differ from its index in items, so
        // the two must not be mixed up.
        if (name[0]) list.AddString(name);
    }
    if (list.GetCount() > 0) list.SetSelection(0);
}

void TabOrderDialog::UpdateButtons() {
    if (!window) return;
    const int n = list.GetCount();
    const int selected = list.GetSelection();
    // Nothing can move with fewer than two rows or without a selection. With three rows and row 0
    // selected, top and up are off, down and bottom are on.
    const bool several = n > 1 && selected >= 0;
    EnableDialogControl(window, kTopId, several && selected > 0);
    EnableDialogControl(window, kUpId, several && selected > 0);
    EnableDialogControl(window, kDownId, several && selected < n - 1);
    EnableDialogControl(window, kBottomId, several && selected < n - 1);
}

LRESULT TabOrderDialog::OnUpdateButtons() {
    UpdateButtons();
    return 1;
}

LRESULT TabOrderDialog::OnDrawButton(uintptr_t request) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(request);
    // The range check also keeps the index into pictures within its four entries.
    if (!item || item->CtlID < UINT(kTopId) || item->CtlID > UINT(kBottomId)) return 0;
    const int enabled = window && IsDialogControlEnabled(window, int(item->CtlID)) ? 1 : 0;
    DrawIconButtonItem(item, pictures[item->CtlID - kTopId], enabled, 1, 0);
    return 1;
}

// Answers 1 so that the moved list reaches its control.
LRESULT TabOrderDialog::OnMove(uintptr_t wParam) {
    const int id = LOWORD(wParam);
    const int n = list.GetCount();
    const int selected = list.GetSelection();
    if (selected < 0 || n < 2) return 1;
    int to = selected;
    switch (id) {
        case kTopId: to = 0; break;
        case kUpId: to = selected - 1; break;
        case kDownId: to = selected + 1; break;
        case kBottomId: to = n - 1; break;
        default: return 1;
    }
    // Up from the first row gives -1 and down from the last gives n; both end here, as does a move
    // to the row's own place.
    if (to < 0 || to >= n || to == selected) return 1;
    wchar_t text[kEntryUnits + 1] = L"";
    list.GetItemText(selected, text, kEntryUnits + 1);
    list.DeleteString(selected);
    // The list is one row shorter now, so the target is already the final place. Moving row 1 of 4
    // to place 3 leaves 3 rows, and 3 >= 3 appends.
    if (to >= list.GetCount()) list.AddString(text);
    else list.InsertString(text, to);
    list.SetSelection(to);
    UpdateButtons();
    return 1;
}

LRESULT TabOrderDialog::OnSortByPosition() {
    // The rows are built anew from the sorted items, so moves made by hand are lost and the
    // selection goes back to the first row.
    if (count > 0) qsort(items, size_t(count), sizeof(TabOrderItem), CompareTabOrderItemsByPosition);
    Fill();
    UpdateButtons();
    return 1;
}

int TabOrderDialog::OnApply() {
    const int n = list.GetCount();
    for (int i = 0; i < n; ++i) {
        wchar_t text[kEntryUnits + 1] = L"";
        list.GetItemText(i, text, kEntryUnits + 1);
        int length = 0;
        const int index = MatchNamedObject(doc, text, &length);
        // A row that matches no object is passed over but still uses up its number: with the
        // second of three rows unmatched, the others get 1 and 3.
        if (index < 0) continue;
        for (int k = 0; k < count; ++k)
            if (items[k].index == index) items[k].newOrder = i + 1;
    }
    return 1;
}

int TabOrderDialog::OnDestroy() {
    for (uint32_t& picture : pictures) picture = 0;
    return 1;
}

int RunTabOrderDialog(View* view) {
    if (!view || !view->document) return 0;
    TabOrderDialog dialog;
    dialog.doc = view->document;
    int count = 0;
    // The dialog only borrows this array; it must live until the new orders have been read below.
    dialog.items = BuildTabOrderItems(view->document, &count);
    dialog.count = count;
    int confirmed = 0;
    if (dialog.Setup(view->window)) {
        confirmed = dialog.Run();
        dialog.Destroy();
    }
    if (confirmed) {
        // Entries the list did not show (no name) keep their order.
        for (int k = 0; k < count; ++k)
            if (dialog.items[k].newOrder > 0)
                SetEntryTabOrder(view->document, dialog.items[k].index, dialog.items[k].newOrder);
        SetDocumentModified(view->document);
    }
    // Reached whether the dialog was confirmed, cancelled or could not be set up, so the array is
    // freed on each of these ways.
    FreeMem(dialog.items);
    dialog.items = nullptr;
    return confirmed ? 1 : 0;
}
