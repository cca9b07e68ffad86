// The cross-reference dialog: what kind of target (bookmark, note, named
// object, list style), what the reference shows and which target; on OK
// the reference is inserted at the cursor as one undo step.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "docstruct/cross_reference.h"

struct View;

constexpr int kCrossReferenceTemplate = 11088;

class CrossReferenceDialog : public DialogBase {
public:
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnValidate() override { return chosen; }
    LRESULT OnKindChanged();
    LRESULT OnOk();
    // Refills the target and show lists for the kind.
    void FillForKind(int kind);

    ListControl kindList, showList, targetList;
    View* view = nullptr;
    CrossReferenceChoice choice = {};
    int32_t chosen = 0;
};

// 1 (whether or not a reference was inserted).
int RunCrossReferenceDialog(View* view);
