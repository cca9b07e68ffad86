// The least of the tool strips that the document's mail-merge side needs
// until the strips exist: messages to the strip controls of an id. Only
// the text messages are answered: 12 sets a control's text, 13 reads it
// (at most 20 characters into the buffer the value points at); the texts
// are kept here by control id.
#pragma once
#include <cstdint>

intptr_t BroadcastStripCommand(int id, int message, intptr_t value, int zero);

// Until the strips exist, an item's text (a text, or a text id below
// 65536) is only kept, so that the last one can be read back; item 1 is
// the status message. Answers 0: no strip shows it.
intptr_t SetItemTextOnStrips(int item, intptr_t textOrId, int repaintNow);
// The last text given to the item (`back` texts before it, up to 3), empty
// when none; and how many texts the item was given.
const wchar_t* LastItemTextOnStrips(int item, int back = 0);
int ItemTextOnStripsCount(int item);
