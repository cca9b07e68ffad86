// Prompt dialogs that ask for one line of text, with an optional validator,
// and the filling of message texts with numbers and lengths in the user's
// unit.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "services/measurements.h"

constexpr int kPromptTemplate = 11616;
constexpr int kPromptPlainTemplate = 11617;
constexpr int kPromptPlainTemplate2 = 11618;

using PromptValidator = int (*)(const wchar_t* text, uintptr_t data);

struct PromptParams {
    uint32_t titleId;  // 0 keeps the template's title
    const wchar_t* initialText;
    PromptValidator validator;  // null accepts everything
    uintptr_t validatorData;
};

class PromptDialog : public DialogBase {
public:
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override { return 1; }
    int OnValidate() override { return accepted; }
    LRESULT OnControlsFilled();
    LRESULT OnOk();

    EditControl answerEdit;
    TextControl promptLabel;
    int32_t promptTemplateId = kPromptTemplate;
    const wchar_t* promptText = nullptr;
    wchar_t* answer = nullptr;
    int32_t answerCapacity = 0;
    PromptParams* params = nullptr;
    int32_t accepted = 0;
};

int AskForText(HWND owner, wchar_t* answer, int capacity, uint32_t titleId, uint32_t promptId, int helpContext,
               PromptValidator validator, uintptr_t validatorData);
int AskForTextPlain(HWND owner, wchar_t* answer, int capacity, uint32_t titleId, int helpContext,
                    PromptValidator validator, uintptr_t validatorData);
int AskForTextPlain2(HWND owner, wchar_t* answer, int capacity, uint32_t titleId, int helpContext,
                     PromptValidator validator, uintptr_t validatorData);
PromptDialog* CreatePromptDialog(HWND owner, int templateId, const wchar_t* promptText, wchar_t* answer, int capacity,
                                 PromptParams* params);

