// The rich-text control's options dialog: what of a formatted text is kept
// when it is taken over (its character formats, line breaks and tabs), as
// three check boxes over a record of three 16-bit values.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"

constexpr int kRichTextDialogTemplate = 11627;
constexpr int kRichTextFormatsCheck = 24;
constexpr int kRichTextLineBreaksCheck = 21;
constexpr int kRichTextTabsCheck = 22;
constexpr int kRichTextHeading = 20;

// Value 0: character formats are kept (0 also means the text has none to
// keep, and its box is disabled); 1: line breaks; 2: tabs. Each 0 or 1.
struct RichTextOptions {
    uint16_t values[3];
};

class RichTextDialog : public DialogBase {
public:
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;
    LRESULT OnControlsFilled() { return 0; }

    CheckControl checks[3];
    TextControl heading;
    RichTextOptions* options = nullptr;
};

// Runs the dialog on `options` (changed only by OK); the run's result (1
// for OK, 0 for Cancel), 0 when it could not be set up.
int RunRichTextDialog(HWND parent, RichTextOptions* options);
