/*
 * Asks for a password, or for a new one to open or modify a document. The edit's text goes into
 * typed on OK, OnApply moves it to entered and sets confirmed, and RunPasswordDialogPrompt copies
 * it to the caller. Each stage overwrites the copy it no longer needs, and the destructor wipes
 * both buffers even after a cancel.
 */
#include "dialogs/nativefmt/password_dialog.h"

#include <cwchar>
#include <string>

#include "dialogs/bound_members.h"
#include "controls/dialog_record.h"
#include "nativefmt/document_protection.h"
#include "services/application_record.h"

namespace {

constexpr int kPasswordEdit = 11, kPromptText = 13, kNoteText = 14, kNoteFrame = 15;
// The set forms have no note: the window and the note's frame lose it.
constexpr int kNoteHeight = 60;

const MessageMapEntry kPasswordEntries[] = {
    {WM_INITDIALOG, 0, 0, 0, 7, MapFn(&PasswordDialog::PasswordDialogInit)},
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&PasswordDialog::OnOk)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kPasswordMap = {&kWindowObjectMap, kPasswordEntries};

}  // namespace

PasswordDialog::~PasswordDialog() {
    WipePassword(entered, kPasswordDialogChars + 1);
    WipePassword(typed, kPasswordDialogChars + 1);
}

const MessageMapNode* PasswordDialog::GetMessageMap() const { return &kPasswordMap; }

void* PasswordDialog::EnumMembers(int32_t* index) {
    DialogControl* const members[] = {&passwordEdit, &promptLabel, &noteLabel};
    static const int ids[] = {kPasswordEdit, kPromptText, kNoteText};
    return EnumerateBoundMembers(this, members, ids, index);
}

// Type 0 shares the set template with the two set forms. An unknown type loads nothing and returns
// 0.
int PasswordDialog::PreCreate() {
    confirmed = 0;
    if (dialogType == 0 || dialogType == kPasswordSetOpen || dialogType == kPasswordSetModify)
        return LoadTemplate(App().instance, kPasswordSetTemplate, 0);
    if (dialogType == kPasswordAsk) return LoadTemplate(App().instance, kPasswordAskTemplate, 0);
    return 0;
}

LRESULT PasswordDialog::PasswordDialogInit() {
    // The ask form and type 0 keep the template's texts, note and size.
    if (dialogType != kPasswordSetOpen && dialogType != kPasswordSetModify) return 0;
    const bool open = dialogType == kPasswordSetOpen;
    wchar_t text[256] = L"";
    if (GetLanguageString(open ? kTextOpenPasswordTitle : kTextModifyPasswordTitle, text, 256))
        SetWindowTextW(window, text);
    if (GetLanguageString(open ? kTextOpenPasswordPrompt : kTextModifyPasswordPrompt, text, 256))
        promptLabel.SetTextIfChanged(text);
    noteLabel.SetTextIfChanged(L"");
    RECT r;
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - kNoteHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (GetDialogControlRect(window, kNoteFrame, &r)) {
        r.bottom -= kNoteHeight;
        // A frame less than 60 pixels high collapses to zero height instead of turning upside
        // down.
        if (r.bottom < r.top) r.bottom = r.top;
        SetDialogControlRect(window, kNoteFrame, &r);
    }
    return 0;
}

// Must run before OnApply, which takes the password from typed and not from the edit.
LRESULT PasswordDialog::OnOk() {
    WipePassword(typed, kPasswordDialogChars + 1);
    passwordEdit.GetText(typed, kPasswordDialogChars + 1);
    typed[kPasswordDialogChars] = 0;
    return 1;
}

int PasswordDialog::RunModal() {
    // The edit can be cleared only after the base class has finished, since OnOk reads it during
    // the run.
    const int code = DialogBase::RunModal();
    // The edit's own copy is overwritten in place before the window goes,
    // whether the dialog was confirmed or cancelled.
    HWND edit = finishedWindow ? GetDlgItem(finishedWindow, kPasswordEdit) : nullptr;
    if (edit) {
        const int length = GetWindowTextLengthW(edit);
        // The blanks match the old text's length, eight for eight characters, before the edit is
        // emptied.
        if (length > 0) SetWindowTextW(edit, std::wstring(size_t(length), L' ').c_str());
        SetWindowTextW(edit, L"");
    }
    return code;
}

int PasswordDialog::OnApply() {
    wcsncpy(entered, typed, kPasswordDialogChars);
    // wcsncpy writes no terminator when typed fills the whole length.
    entered[kPasswordDialogChars] = 0;
    WipePassword(typed, kPasswordDialogChars + 1);
    confirmed = 1;
    return 1;
}

bool RunPasswordDialogPrompt(int dialogType, wchar_t* entered, int capacity) {
    if (!entered || capacity <= 0) return false;
    // Cleared up front, so a cancelled or failed dialog leaves the caller an empty text.
    entered[0] = 0;
    auto* dialog = new PasswordDialog();
    dialog->dialogType = dialogType;
    bool confirmed = false;
    if (dialog->Setup(App().frameWindow)) {
        dialog->Run();
        dialog->Destroy();
        confirmed = dialog->confirmed != 0;
        if (confirmed) {
            // The copy must precede the delete, which wipes the source. A longer password is cut
            // to capacity - 1 characters.
            wcsncpy(entered, dialog->entered, size_t(capacity - 1));
            entered[capacity - 1] = 0;
        }
    }
    delete dialog;  // wipes its buffers
    return confirmed;
}
