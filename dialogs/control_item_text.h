// An input field that shows and takes a form control's item list.
#pragma once

class ControlItemList;
class DialogControl;
class EditControl;

// The field shows the list's source description (empty without a list).
void SetControlTextFromItemList(EditControl* control, const ControlItemList* list, int flags);
// The field's text parsed into the list; 0 without a list, without memory
// or when the text is not taken.
int ParseControlTextToItemList(DialogControl* control, ControlItemList* list, int flags);
