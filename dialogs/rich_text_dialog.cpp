#include "dialogs/rich_text_dialog.h"

#include <new>

#include "dialogs/bound_members.h"
#include "controls/dialog_record.h"
#include "services/application_record.h"

namespace {

constexpr int kCheckIds[3] = {kRichTextFormatsCheck, kRichTextLineBreaksCheck, kRichTextTabsCheck};

const MessageMapEntry kRichTextEntries[] = {
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&RichTextDialog::OnControlsFilled)},
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&RichTextDialog::AlwaysTrue)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kRichTextMap = {&kWindowObjectMap, kRichTextEntries};

}  // namespace

const MessageMapNode* RichTextDialog::GetMessageMap() const { return &kRichTextMap; }

void* RichTextDialog::EnumMembers(int32_t* index) {
    DialogControl* const members[] = {&checks[0], &checks[1], &checks[2], &heading};
    static const int ids[] = {kCheckIds[0], kCheckIds[1], kCheckIds[2], kRichTextHeading};
    return EnumerateBoundMembers(this, members, ids, index);
}

int RichTextDialog::PreCreate() { return LoadTemplate(App().instance, kRichTextDialogTemplate, 0); }

int RichTextDialog::OnPrepare() {
    for (int i = 0; i < 3; ++i) checks[i].SetCheck(options->values[i] ? 1 : 0);
    if (options->values[0] == 0) checks[0].Enable(0);
    return 1;
}

int RichTextDialog::OnApply() {
    for (int i = 0; i < 3; ++i) options->values[i] = uint16_t(checks[i].GetCheck() ? 1 : 0);
    return 1;
}

int RunRichTextDialog(HWND parent, RichTextOptions* options) {
    if (!options) return 0;
    auto* dialog = new (std::nothrow) RichTextDialog();
    if (!dialog) return 0;
    dialog->options = options;
    if (!dialog->Setup(parent)) {
        delete dialog;
        return 0;
    }
    const int result = dialog->Run();
    dialog->Destroy();
    delete dialog;
    return result;
}
