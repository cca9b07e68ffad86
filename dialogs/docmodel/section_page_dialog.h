// The section page of the object properties dialog: how the section
// starts, its section and page numbering, facing pages with the gutter and
// the title page, on a copy of a (possibly merged) section format that
// replaces the caller's on OK.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "docmodel/section.h"

constexpr int kSectionPageTemplate = 11000;

// The page setup dialog over a section format's orientation, page size,
// margins and paper sources. It lives with the view, which installs it at
// start-up; 1 when confirmed, the format then holding the new values.
using SectionPageSetupHook = int (*)(HWND owner, Section* format);
extern SectionPageSetupHook gRunSectionPageSetup;

class SectionPropertiesPage : public PresetItemDialog {
public:
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int OnPrepare() override;
    int OnApply() override;

    LRESULT OnNumbering(uintptr_t id);
    LRESULT OnNumberTyped(uintptr_t id);
    LRESULT OnChoiceClicked(uintptr_t id);
    LRESULT OnPageSetup();
    LRESULT OnInitDialog();

    // The caller's format: read into the page's copy, replaced on apply.
    void Attach(Section* format);

    Section copy = {};
    Section* callerFormat = nullptr;
    DialogControl startChoice, sectionNumbering, sectionNumberField, pageNumbering, pageNumberField;
    DialogControl facingCheck, gutterField, titlePageField;
};
