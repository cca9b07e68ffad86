// What choosing an item of a tool strip's colour box does before the
// choice goes on to the strip's owner: the extra item at the end opens the
// colour editor, and the box then shows the colour chosen there.
#pragma once
#include <windows.h>

// After a choice in the strip's colour box of `command`. A colour item
// needs nothing: 1. The extra item runs the colour editor over the current
// document's colours (owned by `owner`), starting from the colour the box
// showed before; when confirmed the box is filled again (a leading entry
// that is no colour, such as "no background", stays first) and shows the
// colour chosen, an unnamed one as its custom colour name after the
// colours: 1. When cancelled the box shows the colour it showed before and
// there is no choice to pass on: 0.
int TakeStripColourChoice(HWND strip, int command, HWND owner);
