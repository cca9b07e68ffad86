// Start-up of the drawing module's host: the clipboard format of drawing
// objects, the host callback with its setup, and the hooks through which
// the host's answers and the module reach the view and the program's icons.
#pragma once

// Installs the host; the result of the module's installation (1).
int RegisterDrawingHost();
