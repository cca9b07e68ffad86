/*
 * Defines one function with an empty body, so calling it changes nothing.
 */
#include "controls/dialogs_controls_least.h"

void ResetPressedButton() {}
