/*
 * Moves text between an edit control and a form control's item list: the list describes itself
 * into the field, and the field's text comes back through a temporary buffer freed after parsing.
 */
#include "dialogs/control_item_text.h"

#include "base/memory.h"
#include "base/text_holder.h"
#include "dialogs/control_wrappers.h"
#include "drawing/forms/control_item_list.h"

void SetControlTextFromItemList(EditControl* control, const ControlItemList* list, int flags) {
    if (!control) return;
    WideTextHolder text;
    if (list) list->DescribeSource(&text, flags);
    control->SetText(text.GetText());
}

int ParseControlTextToItemList(DialogControl* control, ControlItemList* list, int flags) {
    if (!control || !list) return 0;
    const int length = control->GetTextLength();
    if (length < 0) return 0;
    auto* buffer = static_cast<wchar_t*>(AllocMem(uint32_t(length + 1) * sizeof(wchar_t)));
    if (!buffer) return 0;
    control->GetText(buffer, length + 1);
    // Ends the text at the length measured before, whatever GetText delivered.
    buffer[length] = 0;
    const int result = list->ParseInput(buffer, flags);
    FreeMem(buffer);
    return result;
}
