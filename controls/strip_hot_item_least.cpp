/*
 * Gives callers a TrackStripHotItem that ignores its arguments and does nothing.
 */
#include "controls/strip_hot_item_least.h"

void TrackStripHotItem(HWND, int) {}
