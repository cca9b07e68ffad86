/*
 * Lets the user pick a reference target and inserts the reference at the cursor. Choosing a kind
 * refills the target and show lists, and OnOk turns the three selections into a
 * CrossReferenceChoice. The chosen flag carries the outcome: OnValidate returns it, so it must be
 * 1 for the choice to count as complete. RunCrossReferenceDialog inserts after the dialog has been
 * destroyed.
 */
#include "dialogs/docstruct/cross_reference_dialog.h"

#include <cwchar>

#include "base/memory.h"
#include "controls/list_box_messages.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "docmodel/editing_view.h"

namespace {

constexpr uint32_t kShowChoicesList = LIST_ID(15020);
constexpr int kKinds = 4;

const MessageMapEntry kCrossReferenceEntries[] = {
    {WM_COMMAND, 10, 10, kLnSelection, 7, MapFn(&CrossReferenceDialog::OnKindChanged)},
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&CrossReferenceDialog::OnOk)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kCrossReferenceMap = {&kWindowObjectMap, kCrossReferenceEntries};

}  // namespace

const MessageMapNode* CrossReferenceDialog::GetMessageMap() const { return &kCrossReferenceMap; }

void* CrossReferenceDialog::EnumMembers(int32_t* index) {
    ListControl* members[] = {&kindList, &showList, &targetList};
    // Index -1 binds the lists to ids 10, 11 and 12 and reports the count, and -2 reports the
    // count alone. Other values fetch one member, or null outside 0 to 2.
    if (*index == -1) {
        for (int i = 0; i < 3; ++i) members[i]->BindTo(this, 10 + i);
        *index = 3;
        return nullptr;
    }
    if (*index == -2) {
        *index = 3;
        return nullptr;
    }
    return *index >= 0 && *index < 3 ? members[*index] : nullptr;
}

int CrossReferenceDialog::PreCreate() {
    chosen = 0;
    return LoadTemplate(App().instance, kCrossReferenceTemplate, 0);
}

int CrossReferenceDialog::OnPrepare() {
    kindList.SetSelection(0);
    FillForKind(0);
    return 1;
}

void CrossReferenceDialog::FillForKind(int kind) {
    targetList.Clear();
    int count = 0;
    if (wchar_t** targets = ListReferenceTargets(view->document, kind, &count)) {
        for (int i = 0; i < count; ++i) targetList.AddString(targets[i]);
        // One call frees the array; its strings are not freed one by one. The list must have
        // received them before this.
        FreeMem(targets);
    }
    // With no targets the selection is -1, which OnOk takes as nothing to insert.
    targetList.SetSelection(count > 0 ? 0 : -1);
    // The show choices the kind allows; the selection stays when it still
    // names one of them.
    int previous = showList.GetSelection();
    // The selection had to be read above, before this empties the list.
    showList.Clear();
    int names = 0;
    void* list = LoadLanguageStringList(kShowChoicesList, &names);
    const int allowed = ReferenceShowChoices(kind);
    // Stops at whichever is smaller, the choices the kind allows or the names loaded.
    for (int i = 0; list && i < allowed && i < names; ++i) showList.AddString(static_cast<wchar_t**>(list)[i]);
    FreeLanguageStringList(list);
    // A choice the new kind lacks falls back to the first: with 2 allowed, a previous 2 becomes 0
    // while 1 stays.
    if (previous < 0 || previous >= allowed) previous = 0;
    showList.SetSelection(previous);
}

LRESULT CrossReferenceDialog::OnKindChanged() {
    const int kind = kindList.GetSelection();
    if (kind >= 0 && kind < kKinds) FillForKind(kind);
    return 1;
}

LRESULT CrossReferenceDialog::OnOk() {
    chosen = 0;
    const int kind = kindList.GetSelection();
    const int show = showList.GetSelection();
    const int target = targetList.GetSelection();
    wchar_t text[kReferenceNameUnits + 1] = L"";
    if (target >= 0) targetList.GetItemText(target, text, kReferenceNameUnits + 1);
    // A missing show selection counts as the first one, but kind and target must both be chosen.
    if (kind >= 0 && target >= 0 && MakeReferenceChoice(view->document, kind, show < 0 ? 0 : show, target, text, &choice))
        chosen = 1;
    // Without a chosen target there is nothing to insert: the dialog stays.
    return chosen;
}

int RunCrossReferenceDialog(View* view) {
    if (!view || !view->document) return 1;
    CrossReferenceDialog dialog;
    dialog.view = view;
    if (!dialog.Setup(view->window)) return 1;
    const int confirmed = dialog.Run();
    dialog.Destroy();
    // The dialog object outlives its window, so its choice can still be read here after Destroy.
    if (confirmed) InsertChosenReference(view, &dialog.choice);
    return 1;
}
