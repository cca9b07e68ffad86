// The zoom dialog of a document view: one combo box with the page width,
// the whole page, preset percentages, or a typed percentage from 30 to
// 1000.
#pragma once
#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"

struct Document;
struct View;

constexpr int kZoomTemplate = 11039;
constexpr int kZoomComboId = 10;

class ZoomDialog : public DialogBase {
public:
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;
    int OnValidate() override { return 1; }
    LRESULT ValidateZoomEntry();

    ComboControl zoomCombo;
    View* view = nullptr;
    Document* doc = nullptr;
    int32_t chosenPercent = 0;
    int32_t wholePageIndex = 0;
    int32_t pageWidthIndex = 0;
    int32_t selection = -1;  // the list selection read on OK
};

// The percentage of a zoom value and back (1200 is 100 %).
int ZoomPercentOf(int32_t zoom);
int32_t ZoomValueOf(int percent);
// What the dialog applied: kind 0 a zoom value, 1 whole page, 2 page
// width (the view's zoom modes), 3 the view's previous zoom mode.
struct ZoomChoice {
    int kind;
    int32_t zoom;
};
// 1 after OK (the choice applied to the view), 0 after Cancel or when the
// dialog could not be set up.
int RunZoomDialog(View* view, ZoomChoice* applied = nullptr);
