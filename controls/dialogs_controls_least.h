// The least of the window controls that the dialog framework calls and the
// controls do not provide yet.
#pragma once

// Lets go of a push button held down by the mouse, when one is; the button
// class keeps no record of such a button yet, so there is nothing to do.
void ResetPressedButton();
