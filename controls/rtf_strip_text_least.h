// The least of the tool strips' item texts that the readers need until
// the strips are here: the text of item 1 (the status message) is kept.
#pragma once
#include <cstdint>

// Sets the item's text (a text pointer) on every strip; returns 1.
intptr_t SetItemTextOnStrips(int item, intptr_t textOrId, int repaintNow);
// The status message last set.
const wchar_t* GetStripStatusText();
