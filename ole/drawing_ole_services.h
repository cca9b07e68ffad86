// The drawing module's OLE frames and OLE object streams reach the
// container through tables this layer fills at start-up.
#pragma once

#include <windows.h>

struct Document;
struct OleContainer;
struct OleObjectSite;

void InstallDrawingOleServices();
// The OLE container of the document's drawing container (made with it
// when `make` is set); null without one.
OleContainer* DrawingOleContainerOf(Document* doc, int make);
// The site (copied into a container of its own) saved as a compound object
// file at the path: its storage and its record in the contents stream. 1,
// also when no copy could be made (nothing is saved then); 0 when saving
// failed.
int WriteOleObjectToFile(OleContainer* container, OleObjectSite* site, const wchar_t* path);
