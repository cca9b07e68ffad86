// The drawing container: the one owner that all drawing pages of a document
// point to. It holds what those pages share: the OLE container in which the
// document's OLE frames keep their embedded objects, the default
// attributes new objects receive, and the cache of hit-test contours.
#pragma once
#include <windows.h>

#include "drawing/render/attribute_records.h"

class DrawObject;
class RegionCache;
struct Document;
struct OleContainer;
struct OleObjectSite;

// The OLE container's notification: (container, site, event 0..3, value,
// point or null); events 1 and 2 an object dropped or inserted at a point,
// 0 and 3 an object changed.
using DrawingOleNotify = int (*)(OleContainer* container, OleObjectSite* site, int event, int value,
                                   const POINT* point);

// What the container asks of the OLE layer, which installs it at start-up.
// Without it a container has no OLE container, and OLE frames cannot keep
// embedded objects.
struct DrawingOleServices {
    OleContainer* (*createContainer)(void* storage, const wchar_t* name, DrawingOleNotify notify);
    void (*setWindow)(OleContainer* container, HWND window);
    void (*setUserData)(OleContainer* container, void* data);
    void* (*getUserData)(OleContainer* container);
    // Deletes every object site, then closes the storage.
    void (*removeAllObjects)(OleContainer* container);
    // The site's user data: the drawing module's OLE frame.
    void* (*getSiteUserData)(OleObjectSite* site);
};
void SetDrawingOleServices(const DrawingOleServices* services);
const DrawingOleServices& GetDrawingOleServices();

struct DrawingContainer {
    OleContainer* oleContainer;  // null when none could be made
    DefaultAttributeSet defaultAttributes;
    // The process's cache of hit-test contours (object ids are process-wide),
    // held by every container.
    RegionCache* regionCache;
};

// Constructs a container on memory the caller allocated; returns it.
DrawingContainer* DrawingContainerInit(DrawingContainer* container);
// Closes the OLE container with all its objects and lets go of the cache.
void DrawingContainerDestroy(DrawingContainer* container);
// Destroys the container, then frees it when bit 0 of flags is set.
void DeleteDrawingContainer(DrawingContainer* container, int flags);
// A new container (freed by DeleteDrawingContainer with flag 1); null
// without memory.
DrawingContainer* NewDrawingContainer();
// The document's container, made on first use; null without memory.
DrawingContainer* DocumentDrawingContainer(Document* doc);
// The OLE container's notification of a document's drawing container.
int DrawingContainerOnOleEvent(OleContainer* container, OleObjectSite* site, int event, int value,
                               const POINT* point);
// The drawing object found under the last drop point.
DrawObject* LastDropObject();
