/*
 * Gives the tracker's two calls fixed answers without any state.
 */
#include "controls/combo_least.h"

void CloseComboDropDown() {}
int IsComboDropDownOpen() { return 0; }
