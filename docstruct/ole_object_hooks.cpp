/*
 * Holds two tables of OLE hooks and picks one by the calling thread. On the main thread
 * GetOleObjectHooks gives the table that can be filled in, which starts with slots that do
 * nothing; on other threads it gives a table whose slots note that the main thread is needed and
 * then answer the same null or 0. The wrappers at the end look the table up at each call, so hooks
 * installed later take effect at once.
 */
#include "docstruct/ole_object_hooks.h"
#include "base/hook_registry.h"
#include "base/thread_roles.h"

namespace {

// T{} gives null for a pointer and 0 for an int, which callers already take as "no object". Slots
// that return nothing call NoteMainThreadNeeded themselves.
template <typename T>
T NeedMain() {
    NoteMainThreadNeeded("an OLE object");
    return T{};
}

OleObjectHooks MakeDefaults() {
    // The braces set every slot to null, and the wrappers call without testing. A slot added to
    // OleObjectHooks therefore needs a function here and in MakeOffMainThreadHooks.
    OleObjectHooks h{};
    // The return type is spelled out because a bare nullptr would give the lambda another type,
    // which does not convert to the slot's.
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

// The OLE container is the main thread's: a document read beside it that
// holds objects is read again there.
OleObjectHooks MakeOffMainThreadHooks() {
    OleObjectHooks h{};
    h.adoptStoredObject = [](Document*, FileObject*) -> OleObjectSite* { return NeedMain<OleObjectSite*>(); };
    h.adoptNamedObject = [](Document*, FileObject*, const char*) -> OleObjectSite* {
        return NeedMain<OleObjectSite*>();
    };
    h.objectLoaded = [](Document*, OleObjectSite*) { NoteMainThreadNeeded("an OLE object"); };
    h.createSite = [](Document*, FileObject*, const wchar_t*, int32_t, int, int32_t, int32_t) -> OleObjectSite* {
        return NeedMain<OleObjectSite*>();
    };
    h.setExtent = [](Document*, OleObjectSite*, int32_t, int32_t) { return NeedMain<int>(); };
    h.setCacheData = [](OleObjectSite*, UINT, HGLOBAL) { return NeedMain<int>(); };
    h.setSiteData = [](OleObjectSite*, void*) { NoteMainThreadNeeded("an OLE object"); };
    h.removeSite = [](Document*, OleObjectSite*) { NoteMainThreadNeeded("an OLE object"); };
    h.drawObject = [](Document*, OleObjectSite*, DeviceContext*, const RECT*) { return NeedMain<int>(); };
    return h;
}

}  // namespace

OleObjectHooks& GetOleObjectHooks() {
    static OleObjectHooks hooks = MakeDefaults();
    // All threads other than the main one share the second table. A slot assigned through the
    // reference obtained there would not reach the main thread's hooks, so installing belongs on
    // the main thread.
    if (IsOffMainThread()) {
        static OleObjectHooks offMain = MakeOffMainThreadHooks();
        return offMain;
    }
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
