/*
 * Shows the start, numbering, facing-page, gutter and title-page settings of a section and stores
 * the answers. Attach copies the caller's Section, OnPrepare turns the copy's flags and numbers
 * into control states, and OnApply does the reverse before overwriting the caller's Section. In
 * between, the click and typing handlers keep each continue/restart choice in step with its number
 * field. A setting without a single value is marked by a not-set flag bit or by kSectionNotSet; it
 * appears as an undetermined control and is stored as the same marker if the user leaves it alone.
 */
#include "dialogs/docmodel/section_page_dialog.h"

#include "dialogs/bound_members.h"
#include "controls/dialog_record.h"

SectionPageSetupHook gRunSectionPageSetup = nullptr;

namespace {

constexpr int kSectionContinue = 10, kSectionRestart = 11, kSectionNumberField = 12;
constexpr int kStartOdd = 13, kStartEven = 14, kStartNewPage = 15;
constexpr int kPageContinue = 16, kPageRestart = 17, kPageNumberField = 18;
constexpr int kFacingCheck = 20, kGutterField = 21, kTitlePageField = 22, kPageSetupButton = 23;
// The edit notifications that mean the user typed.
constexpr int kEditFocus = 0, kEditChanged = 3;

// Start kinds by button: 13 odd (1), 14 even (0), 15 new page (2).
constexpr uint32_t kStartKindOfButton[3] = {1, 0, 2};

// Each number field has two entries, for focus and for changed text, and both lead to
// OnNumberTyped. Entering a field therefore already counts as choosing restart.
const MessageMapEntry kEntries[] = {
    {WM_INITDIALOG, 0, 0, 0, 7, MapFn(&SectionPropertiesPage::OnInitDialog)},
    {WM_COMMAND, kSectionContinue, kSectionRestart, 2, 17, MapFn(&SectionPropertiesPage::OnNumbering)},
    {WM_COMMAND, kPageContinue, kPageRestart, 2, 17, MapFn(&SectionPropertiesPage::OnNumbering)},
    {WM_COMMAND, kSectionNumberField, kSectionNumberField, kEditFocus, 17, MapFn(&SectionPropertiesPage::OnNumberTyped)},
    {WM_COMMAND, kSectionNumberField, kSectionNumberField, kEditChanged, 17,
     MapFn(&SectionPropertiesPage::OnNumberTyped)},
    {WM_COMMAND, kPageNumberField, kPageNumberField, kEditFocus, 17, MapFn(&SectionPropertiesPage::OnNumberTyped)},
    {WM_COMMAND, kPageNumberField, kPageNumberField, kEditChanged, 17, MapFn(&SectionPropertiesPage::OnNumberTyped)},
    {WM_COMMAND, kStartOdd, kStartNewPage, 2, 17, MapFn(&SectionPropertiesPage::OnChoiceClicked)},
    {WM_COMMAND, kFacingCheck, kFacingCheck, 2, 17, MapFn(&SectionPropertiesPage::OnChoiceClicked)},
    {WM_COMMAND, kPageSetupButton, kPageSetupButton, 2, 7, MapFn(&SectionPropertiesPage::OnPageSetup)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kMap = {&kWindowObjectMap, kEntries};

// A two-button choice from its flag and not-set bit.
void ShowChoice(DialogControl& choice, uint32_t flags, uint32_t bit, uint32_t notSet) {
    // The not-set bit wins, whatever the value bit says. Otherwise value 1 is the first button
    // (bit clear) and 2 the second (bit set).
    if (flags & notSet) {
        choice.SetUndetermined(1);
    } else {
        choice.SetUndetermined(0);
        choice.SetValue((flags & bit) ? 2 : 1);
    }
}

// A number field: empty when not set, enabled only while restart is chosen.
void ShowNumber(DialogControl& field, int16_t value, bool restart) {
    if (value == kSectionNotSet) {
        field.SetUndetermined(1);
    } else {
        field.SetUndetermined(0);
        field.SetNumber(value);
    }
    field.Enable(restart ? 1 : 0);
}

// Turns an undetermined field back into the marker, so a number that was not set survives an OK
// without being replaced by one.
int16_t NumberOrNotSet(DialogControl& field) {
    return field.IsUndetermined() ? kSectionNotSet : int16_t(field.GetNumber());
}

// The group's bits from a two-button choice (an undetermined one sets the
// not-set bit).
void StoreChoice(DialogControl& choice, uint32_t* flags, uint32_t bit, uint32_t notSet) {
    *flags &= ~(bit | notSet);
    // Both bits were cleared above, so at most one is set afterwards: an unanswered choice sets
    // the not-set bit, value 2 sets the value bit, and value 1 leaves both clear.
    if (choice.IsUndetermined() || choice.GetValue() == kItemNoValue || choice.GetValue() == 0)
        *flags |= notSet;
    else if (choice.GetValue() == 2)
        *flags |= bit;
}

}  // namespace

const MessageMapNode* SectionPropertiesPage::GetMessageMap() const { return &kMap; }

void* SectionPropertiesPage::EnumMembers(int32_t* index) {
    // Controls and ids are paired by index. A button group is bound through its first id, such as
    // 13 for the three start buttons.
    DialogControl* members[] = {&startChoice,      &sectionNumbering, &sectionNumberField, &pageNumbering,
                                &pageNumberField, &facingCheck,      &gutterField,        &titlePageField};
    static const int kIds[] = {kStartOdd,        kSectionContinue, kSectionNumberField, kPageContinue,
                               kPageNumberField, kFacingCheck,     kGutterField,        kTitlePageField};
    return EnumerateBoundMembers(this, members, kIds, index);
}

// Keeps the pointer as well as the copy, so the caller's Section must stay alive until OnApply has
// run. Call it before the page is prepared, since OnPrepare reads the copy.
void SectionPropertiesPage::Attach(Section* format) {
    callerFormat = format;
    copy = *format;
}

int SectionPropertiesPage::OnPrepare() {
    const uint32_t f = copy.flags;
    if (f & kSectionStartNotSet) {
        startChoice.SetUndetermined(1);
    } else {
        startChoice.SetUndetermined(0);
        const uint32_t kind = f & kSectionStartKind;
        // The inverse of kStartKindOfButton: kind 1 selects button 1, kind 0 button 2, and the
        // remaining kind button 3. A change to one mapping needs the same change in the other.
        startChoice.SetValue(kind == 1 ? 1 : kind == 0 ? 2 : 3);
    }
    ShowChoice(sectionNumbering, f, kSectionNumberSet, kSectionNumberNotSet);
    // The field is open for typing only when restart is definitely chosen: the restart bit is set
    // and the not-set bit is clear.
    ShowNumber(sectionNumberField, copy.sectionNumber, !(f & kSectionNumberNotSet) && (f & kSectionNumberSet));
    ShowChoice(pageNumbering, f, kSectionRestartPages, kSectionRestartNotSet);
    ShowNumber(pageNumberField, copy.pageNumberStart, !(f & kSectionRestartNotSet) && (f & kSectionRestartPages));
    if (f & kSectionFacingNotSet) {
        facingCheck.SetUndetermined(1);
        // OnApply tests for kItemNoValue as well as for the undetermined state, so either one
        // keeps the facing setting not set.
        facingCheck.SetValue(kItemNoValue);
    } else {
        facingCheck.SetUndetermined(0);
        facingCheck.SetValue((f & kSectionFacingPages) ? 1 : 0);
    }
    if (copy.gutter == kSectionNotSet) {
        gutterField.SetUndetermined(1);
    } else {
        gutterField.SetUndetermined(0);
        gutterField.PutMeasure(copy.gutter);
    }
    if (copy.titlePage == kSectionNotSet) {
        titlePageField.SetUndetermined(1);
    } else {
        titlePageField.SetUndetermined(0);
        // The stored value is one lower than the one shown: 0 appears as 1, and OnApply subtracts
        // the 1 again.
        titlePageField.SetNumber(copy.titlePage + 1);
    }
    return 1;
}

// The button has no item: it is offered once its window is there, while
// there is a page setup dialog to open.
LRESULT SectionPropertiesPage::OnInitDialog() {
    EnableDialogControl(window, kPageSetupButton, gRunSectionPageSetup ? 1 : 0);
    return 0;
}

LRESULT SectionPropertiesPage::OnNumbering(uintptr_t id) {
    const bool sectionGroup = id == kSectionContinue || id == kSectionRestart;
    DialogControl& field = sectionGroup ? sectionNumberField : pageNumberField;
    DialogControl& choice = sectionGroup ? sectionNumbering : pageNumbering;
    choice.SetUndetermined(0);
    if (id == kSectionContinue || id == kPageContinue) {
        // Continuing has no number of its own. The undetermined field makes OnApply store
        // kSectionNotSet.
        field.SetUndetermined(1);
        field.Enable(0);
    } else {
        field.SetUndetermined(0);
        field.SetNumber(1);
        // Enabled before Focus, because a disabled window can't take the keyboard focus.
        field.Enable(1);
        field.Focus();
    }
    return 0;
}

LRESULT SectionPropertiesPage::OnNumberTyped(uintptr_t id) {
    const bool sectionGroup = id == kSectionNumberField;
    DialogControl& choice = sectionGroup ? sectionNumbering : pageNumbering;
    DialogControl& field = sectionGroup ? sectionNumberField : pageNumberField;
    // Typing a number implies restart. The choice is touched only when it doesn't say so yet, not
    // on each further keystroke.
    if (choice.GetValue() != 2 || choice.IsUndetermined()) {
        choice.SetUndetermined(0);
        choice.SetValue(2);
    }
    field.Enable(1);
    wchar_t text[16];
    // The text is read only to see whether there is any. An empty field gets 1, so restart has a
    // number to start from.
    if (field.GetLiveText(text, 16) == 0) {
        field.SetUndetermined(0);
        field.SetNumber(1);
    }
    return 0;
}

LRESULT SectionPropertiesPage::OnChoiceClicked(uintptr_t id) {
    // The message map sends only the facing check and the three start buttons here, so any id
    // other than the check means the start choice.
    DialogControl& control = id == kFacingCheck ? facingCheck : startChoice;
    // Once chosen, the control no longer offers the undetermined state.
    if (DialogItem* item = control.BindItem()) item->flags &= ~(kItemUndetermined | kItemUndeterminedToo);
    return 0;
}

// The page values of the copy in the page setup dialog; what it confirms
// goes back into the copy. The header and footer frames need no change:
// layout places them from the section's margins.
LRESULT SectionPropertiesPage::OnPageSetup() {
    if (!gRunSectionPageSetup) return 0;
    // The setup dialog works on a second copy, so a cancel leaves the page's own copy as it was.
    // Answers still in this page's controls are not in either copy yet; OnApply writes them over
    // the result.
    Section edited = copy;
    if (gRunSectionPageSetup(window, &edited) == 1) copy = edited;
    return 0;
}

int SectionPropertiesPage::OnApply() {
    // Starts from the existing flags and clears one group at a time, so bits this page doesn't
    // show pass through unchanged.
    uint32_t f = copy.flags;
    f &= ~(kSectionStartKind | kSectionStartNotSet);
    // Values 1 to 3 index kStartKindOfButton after subtracting 1: the second button gives kind 0.
    // Anything outside the range becomes not set.
    const int start = startChoice.GetValue();
    if (startChoice.IsUndetermined() || start < 1 || start > 3)
        f |= kSectionStartNotSet;
    else
        f |= kStartKindOfButton[start - 1];
    StoreChoice(sectionNumbering, &f, kSectionNumberSet, kSectionNumberNotSet);
    StoreChoice(pageNumbering, &f, kSectionRestartPages, kSectionRestartNotSet);
    f &= ~(kSectionFacingPages | kSectionFacingNotSet);
    const int facing = facingCheck.GetValue();
    if (facingCheck.IsUndetermined() || facing == kItemNoValue)
        f |= kSectionFacingNotSet;
    else if (facing)
        f |= kSectionFacingPages;
    copy.flags = f;
    copy.sectionNumber = NumberOrNotSet(sectionNumberField);
    copy.pageNumberStart = NumberOrNotSet(pageNumberField);
    int32_t gutter = 0;
    // A gutter that can't be read is stored as not set, just like an undetermined one.
    copy.gutter = gutterField.IsUndetermined() || !gutterField.ReadMeasure(&gutter, 0) ? kSectionNotSet : int16_t(gutter);
    copy.titlePage = titlePageField.IsUndetermined() ? kSectionNotSet : int16_t(titlePageField.GetNumber() - 1);
    // The caller's Section changes only here, in one assignment, so leaving without OK has no
    // effect on it.
    if (callerFormat) *callerFormat = copy;
    return 1;
}
