// The go-to dialog: a target kind (page, section, bookmark, note, heading,
// field kind, comment and others) and a number or name, Go To, Previous
// and Next. The kind chosen last is remembered for the program run.
#pragma once
#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"

struct View;

constexpr int kGoToKindCount = 17;

class GoToDialog : public DialogBase {
public:
    ~GoToDialog() override;
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    LRESULT OnInitDone();
    LRESULT OnKindChanged();
    LRESULT OnEntryPicked();
    LRESULT OnGoTo();
    LRESULT OnPrevious();
    LRESULT OnNext();
    void FreeLists();
    // The entry as an index of the kind's targets, or -1; the item text in
    // the buffer (100 units).
    int ReadTargetEntry(int kind, wchar_t* text);
    void GoToTarget(int kind, int index, const wchar_t* text);
    void UpdateButtons(int kind, int index);
    int TargetCount(int kind);
    void Step(int delta);

    View* view = nullptr;
    wchar_t** bookmarks = nullptr;
    int32_t bookmarkCount = 0;
    wchar_t** notes = nullptr;
    int32_t noteCount = 0;
    wchar_t** sections = nullptr;
    int32_t sectionCount = 0;
    wchar_t** headings = nullptr;
    int32_t headingCount = 0;
    void* fieldKinds = nullptr;
    int32_t fieldKindCount = 0;
    int32_t direction = 0;  // 0 forward, 1 backward (field kinds)
    ListControl kinds;
    TextControl label, hint, previous, next, goTo;
    ComboControl entry;
};

// Runs the dialog: preset 0 on the remembered kind, 1 on pages, 2 and 3 on
// sections (the remembered kind is then restored).
int RunGoToDialog(View* view, int preset);
// The field type and subtype of a row of the field-kind list; false for a
// name that is not in the list.
bool LookUpFieldKind(const wchar_t* name, void* list, int count, int* type, int* subtype);
