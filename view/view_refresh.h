// The views' side of laying out again: the layout's refresh entries
// (layout/relayout.h) with what only the views can do, and the hooks by
// which the layout reaches the views.
#pragma once
#include <cstdint>

#include "layout/relayout.h"

// Every open document repaints once with the changes; with 0x2000000 every
// window's layout is redone too.
void RelayoutAllDocuments(int32_t changes);
// Fills LayoutViewHooks; called once at start-up.
void InstallLayoutViewHooks();
