// The entry of a document's OLE object list as far as inline objects use
// it before the OLE container is built: made and removed with its owner.
#pragma once
#include <cstdint>

struct Document;

struct OleObjectSite {
    uint32_t state;
    void* userData;  // the owning inline object
    OleObjectSite* next;
    OleObjectSite* previous;
};

OleObjectSite* NewOleObjectSite(Document* doc);
void SetObjectSiteData(OleObjectSite* site, void* userData);
// Unlinks the site from the document's list and deletes it.
void RemoveOleObject(Document* doc, OleObjectSite* site);
