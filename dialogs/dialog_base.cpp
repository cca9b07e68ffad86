/*
 * Carries a modal dialog from its loaded item table to an applied result. LoadTemplate writes the
 * object's address into the first item; DialogProcTrampoline finds it there for each message and
 * passes the message through AttachDialog to Dispatch. Run wraps RunModal with the steps before
 * and after it. The table stays allocated until Destroy, and done tells the destructor whether the
 * destroy step is still owed.
 */
#include "dialogs/dialog_base.h"

#include "base/memory.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "controls/window_services.h"

DialogBase::DialogBase() { InitOnce(); }

DialogBase::~DialogBase() {
    // Destroy sets done, so the step is not run twice. By now the derived part is gone, hence the
    // base version.
    if (!done) {
        DialogBase::OnDestroy();
        done = 1;
    }
}

LRESULT DialogBase::DefaultProc(UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == 0) return AlwaysTrue();
    if (message == kMsgMayAcceptPage) return 1;
    return 0;
}

DialogItem* DialogBase::GetItemTable(int) { return items; }

int DialogBase::LoadTemplate(HINSTANCE instanceHandle, int id, uintptr_t data) {
    state = 1;
    instance = instanceHandle;
    templateId = id;
    userData = data;
    window = nullptr;
    pageIndex = 0;
    int count = 0;
    items = LoadDialogTemplate(instanceHandle, id, &count);
    itemCount = count;
    if (!items) return 0;
    // DialogProcTrampoline answers 0 to every message while this is null, so it must be set before
    // RunModal.
    if (count > 0) items[0].owner = this;
    done = 0;
    return 1;
}

int PresetItemDialog::LoadTemplate(HINSTANCE instanceHandle, int id, uintptr_t data) {
    // Leaves items, itemCount, pageIndex and done alone, so a table put in beforehand survives the
    // call.
    state = 1;
    instance = instanceHandle;
    templateId = id;
    userData = data;
    window = nullptr;
    return 1;
}

LRESULT DialogBase::AttachDialog(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    window = w;
    return Dispatch(w, message, wParam, lParam);
}

int DialogBase::RunModal() {
    return RunDialogTemplateEx(instance, templateId, parent, DialogProcTrampoline, items, itemCount, userData,
                               &finishedWindow, &focusWindow);
}

int DialogBase::Destroy() {
    // OnDestroy runs before the table is freed, so an override can still read the items.
    const int result = OnDestroy();
    if (items) {
        FreeMem(items);
        items = nullptr;
    }
    done = 1;
    return result;
}

int DialogBase::Setup(HWND owner) {
    BindMembers();
    parent = owner;
    return PreCreate();
}

int DialogBase::Run() {
    finishedWindow = nullptr;
    if (!Prepare()) return 0;
    int result = 0;
    // -1 means no window was made: nothing was confirmed, so nothing applies.
    const int code = RunModal();
    // Code 1 with a failing Validate skips Apply and returns 0. Apply's own result is ignored. The
    // finished window is destroyed only after both steps.
    if (code != 0 && code != -1 && Validate()) {
        Apply();
        result = 1;
    }
    if (finishedWindow) {
        DestroyWindowSafe(finishedWindow);
        if (focusWindow && IsWindow(focusWindow)) SetFocus(focusWindow);
        finishedWindow = nullptr;
    }
    return result;
}

void DialogBase::UpdateControls() {
    if (window && IsWindow(window)) ExchangeDialogItems(window, 0);
}

void DialogBase::EndWithOk() { EndBoundDialog(window, 1); }

int DialogBase::SetDefaultButton(int controlId) {
    DialogRecord* record = GetDialogRecord(window);
    if (record) {
        const int cur = record->current;
        // The marks change only when the current control's kind is above 1. Otherwise just the
        // stored index changes, and only if the id is found.
        if (cur >= 0 && cur < record->count && record->controls[cur].kind > 1) {
            if (record->defaultButton >= 0 && record->defaultButton < record->count)
                SendDialogControlMessage(window, record->controls[record->defaultButton].id, kMsgSetDefault, 0, 0);
            SendDialogControlMessage(window, controlId, kMsgSetDefault, 1, 0);
        }
        const int i = FindControlIndex(record, controlId);
        if (i >= 0) record->defaultButton = i;
    }
    ReleaseDialogRecord(record);
    return 1;
}

LRESULT DialogProcTrampoline(DialogItem* items, DialogItem* item, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam, uintptr_t userData) {
    auto* object = items ? static_cast<DialogBase*>(items[0].owner) : nullptr;
    if (!object) return 0;
    // The slot holds the address as a WindowObject, so code reading it back must cast to that type
    // first.
    if (window) SetWindowLongPtrW(window, kWindowObjectSlot, reinterpret_cast<LONG_PTR>(static_cast<WindowObject*>(object)));
    object->procItems = items;
    object->currentItem = item;
    object->procUserData = userData;
    return object->AttachDialog(window, message, wParam, lParam);
}
