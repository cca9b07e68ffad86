// The open-drop-down tracker of the combo boxes, until the combo box class
// is built: no drop-down is ever open, so closing does nothing.
#pragma once

void CloseComboDropDown();
int IsComboDropDownOpen();
