/*
 * Gives the dialog framework a focus notice that does nothing.
 */
#include "shell/dialogs_shell_least.h"

void ShowStripsFocus(int) {}
