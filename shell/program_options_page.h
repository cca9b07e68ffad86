// The program page of the options dialog: interface style, interface
// language (only languages whose files exist and belong to this build),
// two font choices and three switches.
#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "dialogs/tabbed_dialog.h"

struct Document;
struct View;

constexpr int kProgramOptionsTemplate = 10807;
constexpr uint32_t kOptionsLanguageChanged = 0x4F;
constexpr uint32_t kOptionsDocumentFontChanged = 0x80000000u;

class ProgramOptionsPage : public PresetItemDialog {
public:
    void* EnumMembers(int32_t* index) override;
    int OnPrepare() override;
    int OnApply() override;

    View* view = nullptr;
    Document* doc = nullptr;
    uint32_t changes = 0;
    std::vector<int> languageIds;  // in the order of the language combo
    int languageListBuilt = 0;
    ComboControl styleCombo, documentFontCombo, dialogFontCombo, languageCombo;
    CheckControl previewCheck, largeButtonsCheck, systemFileDialogCheck;
    int shownStyle = -1, shownDocumentFont = -1, shownDialogFont = -1;
};

void SetProgramOptionsContext(ProgramOptionsPage* page, View* view, Document* doc);
uint32_t GetProgramOptionsChanges(const ProgramOptionsPage* page);
// The change bits shared with the options dialog.
uint32_t& ProgramOptionChangeBits();

class ProgramOptionsDialog : public TabbedDialog {
public:
    int PreCreate() override;
    ProgramOptionsPage page;
};
// 1 after OK.
int RunProgramOptionsDialog(HWND owner, View* view, Document* doc);
