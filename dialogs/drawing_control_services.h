// Fills the services that the drawing module's own child windows take
// from the dialog framework and the window controls.
#pragma once

void InstallDrawingControlServices();
