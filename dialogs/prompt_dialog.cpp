#include "dialogs/prompt_dialog.h"

#include <cstdio>
#include <cwchar>

#include "dialogs/bound_members.h"
#include "base/string_functions.h"
#include "controls/dialog_record.h"
#include "services/application_record.h"
#include "services/help_context.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"

namespace {

const MessageMapEntry kPromptEntries[] = {
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&PromptDialog::OnControlsFilled)},
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&PromptDialog::OnOk)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kPromptMap = {&kWindowObjectMap, kPromptEntries};

int Ask(HWND owner, wchar_t* answer, int capacity, uint32_t titleId, const wchar_t* prompt, int templateId,
        int helpContext, PromptValidator validator, uintptr_t validatorData) {
    const int previous = SetHelpContext(helpContext & 0xFFFF);
    PromptParams params = {titleId, answer, validator, validatorData};
    PromptDialog* dialog = CreatePromptDialog(owner, templateId, prompt, answer, capacity, &params);
    int result = 0;
    if (dialog) {
        result = dialog->Run();
        dialog->Destroy();
        delete dialog;
    }
    SetHelpContext(previous);
    return result && answer[0] ? 1 : 0;
}

}  // namespace

const MessageMapNode* PromptDialog::GetMessageMap() const { return &kPromptMap; }

void* PromptDialog::EnumMembers(int32_t* index) {
    DialogControl* const members[] = {&promptLabel, &answerEdit};
    static const int ids[] = {10, 11};
    return EnumerateBoundMembers(this, members, ids, index);
}

int PromptDialog::PreCreate() {
    accepted = 0;
    return LoadTemplate(App().instance, promptTemplateId, 0);
}

int PromptDialog::OnPrepare() {
    if (params && params->initialText) answerEdit.SetText(params->initialText);
    if (promptText) promptLabel.SetTextIfChanged(promptText);
    return 1;
}

LRESULT PromptDialog::OnControlsFilled() {
    if (params && params->titleId) {
        wchar_t title[101];
        if (GetLanguageString(params->titleId, title, 101)) SetWindowTextW(window, title);
    }
    return 0;
}

LRESULT PromptDialog::OnOk() {
    wchar_t text[1024] = L"";
    const int n = answerCapacity > 0 && answerCapacity < 1024 ? answerCapacity : 1024;
    answerEdit.GetText(text, n);
    int verdict;
    if (params && params->initialText && CompareWideStrings(text, params->initialText, 0) == 0)
        verdict = 1;
    else
        verdict = !params || !params->validator || params->validator(text, params->validatorData) ? 1 : 0;
    accepted = verdict;
    if (verdict && answer && answerCapacity > 0) {
        wcsncpy(answer, text, size_t(answerCapacity - 1));
        answer[answerCapacity - 1] = 0;
    }
    return verdict;
}

PromptDialog* CreatePromptDialog(HWND owner, int templateId, const wchar_t* promptText, wchar_t* answer, int capacity,
                                 PromptParams* params) {
    auto* dialog = new PromptDialog();
    dialog->promptTemplateId = templateId;
    dialog->promptText = promptText;
    dialog->answer = answer;
    dialog->answerCapacity = capacity;
    dialog->params = params;
    if (!dialog->Setup(owner)) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

int AskForText(HWND owner, wchar_t* answer, int capacity, uint32_t titleId, uint32_t promptId, int helpContext,
               PromptValidator validator, uintptr_t validatorData) {
    wchar_t prompt[101] = L"";
    GetLanguageString(promptId, prompt, 101);
    return Ask(owner, answer, capacity, titleId, prompt, kPromptTemplate, helpContext, validator, validatorData);
}

int AskForTextPlain(HWND owner, wchar_t* answer, int capacity, uint32_t titleId, int helpContext,
                    PromptValidator validator, uintptr_t validatorData) {
    return Ask(owner, answer, capacity, titleId, answer, kPromptPlainTemplate, helpContext, validator, validatorData);
}

int AskForTextPlain2(HWND owner, wchar_t* answer, int capacity, uint32_t titleId, int helpContext,
                     PromptValidator validator, uintptr_t validatorData) {
    return Ask(owner, answer, capacity, titleId, answer, kPromptPlainTemplate2, helpContext, validator, validatorData);
}

