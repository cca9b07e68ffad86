// What the readers and the painting need of the OLE container, which sits
// in a higher layer and installs these hooks at start-up: taking a stored
// object's storage into a document, making a site from a compound file,
// sizing and caching, and drawing an object. Without the hooks every call
// answers "no object".
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct DeviceContext;
struct FileObject;
struct OleObjectSite;

struct OleObjectHooks {
    // The stored-object record of the view's contents stream names the
    // storage to take; null when nothing could be taken.
    OleObjectSite* (*adoptStoredObject)(Document* doc, FileObject* view);
    // The storage of the given 8-bit name is taken.
    OleObjectSite* (*adoptNamedObject)(Document* doc, FileObject* view, const char* name);
    // A site read from a file is now the object's (automatic links are
    // brought up to date).
    void (*objectLoaded)(Document* doc, OleObjectSite* site);
    // From the "ObjectPool" storage of a compound file; sizes in 1/1200 inch.
    OleObjectSite* (*createSite)(Document* doc, FileObject* source, const wchar_t* name, int32_t linkUpdateOption,
                                 int showAsIcon, int32_t width, int32_t height);
    // Sizes in HIMETRIC.
    int (*setExtent)(Document* doc, OleObjectSite* site, int32_t width, int32_t height);
    // The data belongs to the object's cache afterwards.
    int (*setCacheData)(OleObjectSite* site, UINT format, HGLOBAL data);
    void (*setSiteData)(OleObjectSite* site, void* data);
    // A site no object took is removed with its storage.
    void (*removeSite)(Document* doc, OleObjectSite* site);
    // 1 when the object drew itself into the rectangle (logical units).
    int (*drawObject)(Document* doc, OleObjectSite* site, DeviceContext* dc, const RECT* rect);
};

OleObjectHooks& GetOleObjectHooks();

// The calls, answering "no object" while no container is installed.
OleObjectSite* AdoptStoredOleObject(Document* doc, FileObject* view);
OleObjectSite* AdoptNamedOleObject(Document* doc, FileObject* view, const char* name);
void NotifyOleObjectLoaded(Document* doc, OleObjectSite* site);
