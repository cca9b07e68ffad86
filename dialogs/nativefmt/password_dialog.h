// The password dialog: asks for the password of a protected document
// (type 1), or for the password to open (4) or to change (5) a document,
// and the generic form (0). The program installs it at start-up as the
// prompt that the readers of protected documents call.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "services/language_file.h"

constexpr int kPasswordSetTemplate = 11814;  // types 0, 4 and 5
constexpr int kPasswordAskTemplate = 11815;  // type 1
constexpr uint32_t kTextOpenPasswordTitle = TEXT_ID(19196);
constexpr uint32_t kTextModifyPasswordTitle = TEXT_ID(19197);
constexpr uint32_t kTextOpenPasswordPrompt = TEXT_ID(19198);
constexpr uint32_t kTextModifyPasswordPrompt = TEXT_ID(19199);
// Most characters the dialog takes.
constexpr int kPasswordDialogChars = 30;

class PasswordDialog : public DialogBase {
public:
    ~PasswordDialog() override;
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnApply() override;
    int OnValidate() override { return 1; }
    // Blanks the edit's own copy of the text on every way out, Cancel too.
    int RunModal() override;
    LRESULT PasswordDialogInit();
    LRESULT OnOk();

    EditControl passwordEdit;
    TextControl promptLabel;
    TextControl noteLabel;
    int32_t dialogType = 0;
    int32_t confirmed = 0;
    wchar_t entered[kPasswordDialogChars + 1] = {};
    wchar_t typed[kPasswordDialogChars + 1] = {};
};

// The prompt the readers call: runs the dialog of the type over the frame
// window and copies at most capacity - 1 characters of what was typed;
// false when cancelled or the type has no dialog. Every buffer that held
// the password is wiped before it returns.
bool RunPasswordDialogPrompt(int dialogType, wchar_t* entered, int capacity);
