// The class of every modal dialog: it loads its item table, lets the
// engine create and run the dialog window with it, receives the dialog's
// messages through its message map and answers the fixed steps prepare,
// run, validate, apply and destroy. Users construct it, set their
// parameters, call Setup (owner) and, when that succeeds, Run, Destroy,
// then delete it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/bound_dialog.h"
#include "dialogs/window_object.h"

class DialogBase : public WindowObject {
public:
    DialogBase();
    ~DialogBase() override;

    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DialogItem* GetItemTable(int index) override;

    virtual int LoadTemplate(HINSTANCE instanceHandle, int id, uintptr_t data);
    virtual int PreCreate() { return 1; }
    virtual LRESULT AttachDialog(HWND w, UINT message, WPARAM wParam, LPARAM lParam);
    virtual int OnPrepare() { return 1; }
    virtual int Prepare() { return OnPrepare(); }
    virtual int OnApply() { return 1; }
    virtual int Apply() { return OnApply(); }
    virtual int RunModal();
    virtual int OnValidate() { return 1; }
    int Validate() { return OnValidate(); }
    virtual int OnDestroy() { return 1; }
    virtual int Destroy();

    int Setup(HWND owner);
    int Run();
    void UpdateControls();
    void EndWithOk();
    int SetDefaultButton(int controlId);
    void BeforeSetup(int) {}
    LRESULT AlwaysTrue() { return 1; }
    LRESULT OnCancel() { return 1; }

    int32_t templateId = 0;
    uintptr_t userData = 0;
    HWND finishedWindow = nullptr;
    HWND focusWindow = nullptr;
    int32_t itemCount = 0;
    DialogItem* items = nullptr;
    int32_t pageIndex = 0;
    int32_t done = 0;
    DialogItem* currentItem = nullptr;
    DialogItem* procItems = nullptr;
    uintptr_t procUserData = 0;
};

// Pages whose item table the owning tabbed dialog supplies.
class PresetItemDialog : public DialogBase {
public:
    int LoadTemplate(HINSTANCE instanceHandle, int id, uintptr_t data) override;
};

LRESULT DialogProcTrampoline(DialogItem* items, DialogItem* item, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam, uintptr_t userData);
