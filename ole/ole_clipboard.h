// Objects on the OLE clipboard (a clipboard copy container holding one
// copied object) and the one-format data object that hands a stored
// picture to an object's cache.
#pragma once
#include <windows.h>
#include <ole2.h>

struct OleContainer;
struct OleObjectSite;

void CopyObjectToClipboard(OleContainer* container, OleObjectSite* site);
OleContainer* MakeClipboardCopy(OleContainer* container, OleObjectSite* site);
HGLOBAL MakeClipboardObjectDescriptor(OleContainer* copy);
// The data belongs to the cache (or is released) afterwards.
int SetObjectCacheData(OleObjectSite* site, UINT format, HGLOBAL data);
IDataObject* CreatePresentationDataObject();
HGLOBAL GetObjectMetafilePicture(OleObjectSite* site);
// Fills the clipboard copy's IDataObject table behind the three IUnknown
// methods of the container.
void FillClipboardDataObjectTable(void** table, void* queryInterface, void* addRef, void* release);
