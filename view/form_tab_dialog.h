// The tab-order dialog: the document's form items by name in their tab
// order, moved to the top, one up, one down or to the bottom, or sorted by
// their place in the document; on OK the list order becomes the order.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "view/form_tab_order.h"

struct Document;
struct View;

constexpr int kTabOrderTemplate = 11050;
// The move buttons' pictures: top, up, down, bottom.
constexpr int kTabOrderPictures[4] = {6092, 6090, 6091, 6093};

class TabOrderDialog : public DialogBase {
public:
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;
    int OnDestroy() override;
    LRESULT OnDrawButton(uintptr_t request);
    LRESULT OnUpdateButtons();
    LRESULT OnMove(uintptr_t id);
    LRESULT OnSortByPosition();
    void Fill();
    void UpdateButtons();

    ListControl list;
    Document* doc = nullptr;
    TabOrderItem* items = nullptr;
    int32_t count = 0;
    uint32_t pictures[4] = {};  // image numbers, 0 when missing
};

// Runs the dialog over the view's window; 1 when the user confirmed (the
// new orders are then in the objects and the document is modified).
int RunTabOrderDialog(View* view);
