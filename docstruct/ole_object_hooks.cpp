#include "docstruct/ole_object_hooks.h"
#include "base/hook_registry.h"

namespace {

OleObjectHooks MakeDefaults() {
    OleObjectHooks h{};
    h.adoptStoredObject = [](Document*, FileObject*) -> OleObjectSite* { return nullptr; };
    h.adoptNamedObject = [](Document*, FileObject*, const char*) -> OleObjectSite* { return nullptr; };
    h.objectLoaded = [](Document*, OleObjectSite*) {};
    h.createSite = [](Document*, FileObject*, const wchar_t*, int32_t, int, int32_t, int32_t) -> OleObjectSite* {
        return nullptr;
    };
    h.setExtent = [](Document*, OleObjectSite*, int32_t, int32_t) { return 0; };
    h.setCacheData = [](OleObjectSite*, UINT, HGLOBAL) { return 0; };
    h.setSiteData = [](OleObjectSite*, void*) {};
    h.removeSite = [](Document*, OleObjectSite*) {};
    h.drawObject = [](Document*, OleObjectSite*, DeviceContext*, const RECT*) { return 0; };
    return h;
}

}  // namespace

OleObjectHooks& GetOleObjectHooks() {
    static OleObjectHooks hooks = MakeDefaults();
    return hooks;
}

OleObjectSite* AdoptStoredOleObject(Document* doc, FileObject* view) {
    return GetOleObjectHooks().adoptStoredObject(doc, view);
}

OleObjectSite* AdoptNamedOleObject(Document* doc, FileObject* view, const char* name) {
    return GetOleObjectHooks().adoptNamedObject(doc, view, name);
}

void NotifyOleObjectLoaded(Document* doc, OleObjectSite* site) { GetOleObjectHooks().objectLoaded(doc, site); }

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("OleObjectHooks", GetOleObjectHooks())
