// The least of the tool strips' item texts that the Word import needs until
// the strips show them: the last text of each item is kept, so that the
// progress of a long load can be read back.
#pragma once
#include <cstdint>

int SetItemTextOnStrips(int item, const wchar_t* text, int repaint);
// The last text set for the item (empty when none).
const wchar_t* GetStripItemText(int item);
// How many times a text was set for the item.
int GetStripItemTextCount(int item);
