// The drawing module's OLE frames and OLE object streams reach the
// container through tables this layer fills at start-up.
#pragma once

struct Document;
struct OleContainer;

void InstallDrawingOleServices();
// The OLE container of the document's drawing container (made with it
// when `make` is set); null without one.
OleContainer* DrawingOleContainerOf(Document* doc, int make);
