#include "ole/ole_site_least.h"

#include "base/memory.h"

OleObjectSite* NewOleObjectSite(Document*) { return static_cast<OleObjectSite*>(AllocMem(sizeof(OleObjectSite))); }

void SetObjectSiteData(OleObjectSite* site, void* userData) { site->userData = userData; }

void RemoveOleObject(Document*, OleObjectSite* site) {
    if (!site) return;
    if (site->previous) site->previous->next = site->next;
    if (site->next) site->next->previous = site->previous;
    FreeMem(site);
}
