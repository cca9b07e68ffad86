// The least of the tool strips' item texts that layout needs: the status
// message (item 1) shown on every tool strip. Tests read the last text.
#pragma once

void SetItemTextOnStrips(int item, const wchar_t* text, int repaintNow);
const wchar_t* GetStripItemText(int item);
int GetStripTextSetCount();
