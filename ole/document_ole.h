// The OLE container of each open document (its drawing container holds
// it and closes it with the document), and the services the readers,
// the painting and the drawing objects reach it through.
#pragma once
#include <windows.h>

#include <cstdint>

class PictureRecord;
struct DeviceContext;
struct Document;
struct OleContainer;
struct OleObjectSite;

// The document's container (made on first use); null without memory or OLE
// storage.
OleContainer* GetDocumentOleContainer(Document* doc);
// The container when the document has one, else null.
OleContainer* FindDocumentOleContainer(const Document* doc);
// Removes every object and closes the container; at document close.
void CloseDocumentOleContainer(Document* doc);
void RemoveDocumentOleObject(Document* doc, OleObjectSite* site);
// The object drawn into a placeable metafile picture at its cached extent,
// or null.
PictureRecord* MakeObjectPicture(OleObjectSite* site);
// A drawing item for the text holding an OLE frame that shows the object
// at its size (the site's owner from then on); null without memory.
struct InlineObject;
InlineObject* NewOleDrawingItem(Document* doc, OleObjectSite* site);
int DrawDocumentOleObject(Document* doc, OleObjectSite* site, DeviceContext* dc, const RECT* rect);
// What the document's container tells its owner: pictures of changed
// objects are taken again and the document's views repainted.
int DocumentOleNotify(OleContainer* container, OleObjectSite* site, int code, int a, int b);
// Fills the hooks of the lower layers; start-up and the tests call it.
void InstallOleObjectHooks();
