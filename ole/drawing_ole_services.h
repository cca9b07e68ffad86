// The drawing module's OLE frames and OLE object streams reach the
// container through tables this layer fills at start-up.
#pragma once

void InstallDrawingOleServices();
