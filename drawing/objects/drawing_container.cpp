/*
 * Builds and tears down the container that a document's drawing pages share, making it the first
 * time it is asked for. The OLE layer is reached through one process-wide table of function
 * pointers, so a container gets an OLE container only if the services were installed before it was
 * made. One notification handler serves the containers made here and remembers the object under
 * the last drop point.
 */
#include "drawing/objects/drawing_container.h"

#include <cwchar>

#include "base/memory.h"
#include "docmodel/document.h"
#include "drawing/host/drawing_host.h"
#include "drawing/render/render_caches.h"
#include "services/untitled_count.h"
#include "services/language_file.h"

namespace {

DrawingOleServices gOle = {};
DrawObject* gLastDropObject = nullptr;

constexpr uint32_t kContainerNameText = 16145;
constexpr int kContainerNameUnits = 40;

}  // namespace

// Null resets the table to null pointers, which is why the calls below test a pointer before they
// use it.
void SetDrawingOleServices(const DrawingOleServices* services) { gOle = services ? *services : DrawingOleServices{}; }
const DrawingOleServices& GetDrawingOleServices() { return gOle; }

DrawingContainer* DrawingContainerInit(DrawingContainer* c) {
    c->oleContainer = nullptr;
    c->regionCache = GetRegionCache();
    // This reference is given back by DrawingContainerDestroy.
    if (c->regionCache) c->regionCache->AddRef();
    wchar_t text[kContainerNameUnits + 1] = {};
    GetLanguageString(kContainerNameText, text, kContainerNameUnits);
    wchar_t name[kContainerNameUnits + 16];
    // The count plus one numbers the name: with two untitled documents it ends in 3.
    swprintf(name, sizeof name / sizeof name[0], L"%ls %d", text, UntitledDocumentCount() + 1);
    if (gOle.createContainer) c->oleContainer = gOle.createContainer(nullptr, name, DrawingContainerOnOleEvent);
    if (c->oleContainer) {
        if (gOle.setWindow) gOle.setWindow(c->oleContainer, nullptr);
        if (gOle.setUserData) gOle.setUserData(c->oleContainer, c);
    }
    InitDefaultAttributeSet(&c->defaultAttributes);
    return c;
}

void DrawingContainerDestroy(DrawingContainer* c) {
    if (!c) return;
    if (c->oleContainer && gOle.removeAllObjects) gOle.removeAllObjects(c->oleContainer);
    // Clearing both pointers lets a second destroy pass without effect.
    c->oleContainer = nullptr;
    if (c->regionCache) c->regionCache->Release(1);
    c->regionCache = nullptr;
}

void DeleteDrawingContainer(DrawingContainer* c, int flags) {
    if (!c) return;
    DrawingContainerDestroy(c);
    if (flags & 1) FreeMem(c);
}

DrawingContainer* NewDrawingContainer() {
    // AllocMem runs no constructor, so the init function has to set each field.
    auto* c = static_cast<DrawingContainer*>(AllocMem(sizeof(DrawingContainer)));
    return c ? DrawingContainerInit(c) : nullptr;
}

DrawingContainer* DocumentDrawingContainer(Document* doc) {
    if (!doc) return nullptr;
    if (!doc->drawing) doc->drawing = NewDrawingContainer();
    return doc->drawing;
}

// Events 1 and 2 drop an object into the view under the point, events 0
// and 3 renew an OLE frame's picture; both need the drawing selection and
// the OLE frames, which this build does not have: the drop object is
// remembered and the notification answered.
int DrawingContainerOnOleEvent(OleContainer*, OleObjectSite*, int event, int, const POINT* point) {
    if (event > 3) return 0;
    if ((event == 1 || event == 2) && point) gLastDropObject = HostObjectAtScreenPoint(*point);
    return 0;
}

DrawObject* LastDropObject() { return gLastDropObject; }
