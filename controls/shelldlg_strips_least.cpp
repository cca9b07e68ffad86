/*
 * Answers the strips stage of start-up with success, creating nothing.
 */
#include "controls/shelldlg_strips_least.h"

int CreateToolStrips(HWND) { return 1; }
