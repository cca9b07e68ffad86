#include "ole/ole_commands.h"

#include <cstring>
#include <cwchar>

#include "base/scratch.h"
#include "dialogs/bound_dialog.h"
#include "graphics/device_context.h"
#include "ole/ole_app_state.h"
#include "ole/ole_client_site.h"
#include "ole/ole_container.h"
#include "ole/ole_link_dialogs.h"
#include "ole/ole_object_life.h"
#include "ole/ole_object_site.h"
#include "ole/ole_support.h"
#include "ole/ole_ui_routines.h"
#include "services/help_context.h"

namespace {

// Written when an insert is cancelled or fails and not reset on success, so it tells something
// only after an insert has returned null.
int gLastStatus = 0;
constexpr int kFileUnits = 256;
constexpr int kUserTypeUnits = 128;
constexpr int kMaxListedFormats = 20;

template <typename Function>
Function DialogFunction(const char* name) {
    // A missing entry point comes back as null, and each caller tests for that before the call.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(OleDialog(name)));
}

// A dialog the system's library lacks (absent, or a stub that says the
// call is not implemented): the program's own stands in.
bool SystemDialogMissing(bool present, UINT result) {
    // Callers clear the last error before the dialog. A leftover ERROR_CALL_NOT_IMPLEMENTED would
    // otherwise make an ordinary OLEUI_FALSE look like a stub.
    return !present || (result == OLEUI_FALSE && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED);
}

// The dialogs' hooks: centred on the screen; help answered with the
// program's help context.
UINT CALLBACK HelpHook(HWND window, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        CenterWindowOnScreen(window);
        return FALSE;
    }
    if (message == WM_HELP || (message == WM_COMMAND && LOWORD(wParam) == IDC_OLEUIHELP)) {
        // The help context is switched only while help is being shown and then put back, so help
        // asked for elsewhere keeps its own topic.
        const int previous = SetHelpContext(kOleHelpContext);
        ShowContextHelp(window, HELP_CONTEXT);
        SetHelpContext(previous);
        return TRUE;
    }
    return FALSE;
}

// Used when ConvertState runs because of an error; unlike HelpHook it leaves help messages to the
// dialog.
UINT CALLBACK CentreHook(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) CenterWindowOnScreen(window);
    return FALSE;
}

// Some system libraries show these dialogs without calling their hooks, so
// they would open at the screen's corner: while one runs, a window hook of
// this thread centres the dialog its owner gets over the frame as it first
// comes up, as the program's own dialogs are.
class DialogsCentred {
public:
    explicit DialogsCentred(HWND owner) {
        // A nested instance sets no hook, and its destructor then does nothing, so the outer one
        // stays in force until it ends.
        if (gOwner) return;  // one dialog of these at a time
        gOwner = owner;
        gCentred = nullptr;
        hook = SetWindowsHookExW(WH_CBT, Centre, nullptr, GetCurrentThreadId());
    }
    ~DialogsCentred() {
        if (!hook) return;
        UnhookWindowsHookEx(hook);
        gOwner = gCentred = nullptr;
    }
    DialogsCentred(const DialogsCentred&) = delete;
    DialogsCentred& operator=(const DialogsCentred&) = delete;

private:
    static LRESULT CALLBACK Centre(int code, WPARAM wParam, LPARAM lParam) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = L"";
        // The window is looked at only for HCBT_ACTIVATE, where wParam is a window handle. It must
        // be owned by the frame and have the system's dialog class, #32770, so boxes opened by the
        // dialog itself are left alone. Remembering the centred window keeps a later activation
        // from pulling back a dialog the user has moved.
        if (code == HCBT_ACTIVATE && window != gCentred && GetWindow(window, GW_OWNER) == gOwner &&
            GetClassNameW(window, name, 16) && std::wcscmp(name, L"#32770") == 0) {
            gCentred = window;
            CenterWindow(window);
        }
        // The hook's result must come from the chain, since a non-zero answer would stop the
        // window from being activated.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND gOwner = nullptr, gCentred = nullptr;
    HHOOK hook = nullptr;
};

// What the verb menu asks of an object that is not loaded, answered from
// the registry entries of its stored class: building a menu starts none
// of the object's code.
class RegisteredVerbsObject : public IOleObject {
public:
    explicit RegisteredVerbsObject(const CLSID& id) : classId(id) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        // No reference is added because the counts are fixed at 1 and the object lives on a stack.
        // A caller must not keep the pointer after the call it was passed to.
        if (!out) return E_POINTER;
        *out = iid == IID_IUnknown || iid == IID_IOleObject ? static_cast<IOleObject*>(this) : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    // Lives on its caller's stack for one call.
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // Verbs and type name are read from the registry by class. The methods from SetClientSite on
    // only complete the interface and refuse.
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** out) override { return OleRegEnumVerbs(classId, out); }
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* out) override { return OleRegGetUserType(classId, form, out); }
    STDMETHODIMP GetUserClassID(CLSID* out) override {
        if (!out) return E_POINTER;
        *out = classId;
        return S_OK;
    }
    STDMETHODIMP SetClientSite(IOleClientSite*) override { return E_NOTIMPL; }
    STDMETHODIMP GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP Close(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return E_NOTIMPL; }
    STDMETHODIMP IsUpToDate() override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

private:
    CLSID classId;
};

// The first offered entry of the application's paste list, or -1.
int BestPasteEntry(IDataObject* data) {
    OleAppState& app = GetOleAppState();
    return MarkPasteEntries(data, app.pasteEntries, app.pasteEntryCount);
}

// Makes an object from clipboard or dropped data. It reports nothing on failure and does not free
// iconPicture, which stays with the caller.
OleObjectSite* CreateSiteFromData(OleContainer* container, IDataObject* data, int kind, UINT format, int icon,
                                  HGLOBAL iconPicture) {
    wchar_t name[kStorageNameUnits];
    MakeUniqueStorageName(container, name);
    OleObjectSite* site = NewObjectSite();
    if (!site) return nullptr;
    OleObjectState* state = CreateOleObjectFromData(container, data, kind, format, icon, iconPicture, name);
    if (!state) {
        // The site is not yet in the container's list, so freeing its record is the whole undo.
        FreeOleRecord(site);
        return nullptr;
    }
    ConnectSiteAndState(site, state);
    LinkObjectSite(container, site);
    return site;
}

// Insert Object and creation by class name, from the choice on.
OleObjectSite* CreateChosenObject(OleContainer* container, int kind, REFCLSID classId, const wchar_t* file, int icon,
                                  HGLOBAL iconPicture) {
    OleWaitCursor wait;
    wchar_t name[kStorageNameUnits];
    MakeUniqueStorageName(container, name);
    OleObjectSite* site = NewObjectSite();
    OleObjectState* state = site ? CreateOleObject(kind, container, classId, file, icon, iconPicture, name) : nullptr;
    FreeMetafilePicture(iconPicture);
    OleAppState& app = GetOleAppState();
    if (!state) {
        FreeOleRecord(site);
        ShowOleMessage(&app, kTextInsertObjectFailed);
        gLastStatus = kOleStatusFailed;
        return nullptr;
    }
    ConnectSiteAndState(site, state);
    RefreshCachedExtent(state, nullptr);
    if (kind == kCreateNew) {
        // Only a brand-new object is opened for editing at once. If it cannot be shown, the user
        // is told, but the object stays and is still linked into the container.
        if (!ExecuteObjectVerb(state, OLEIVERB_SHOW, nullptr, 1, 1)) ShowOleMessage(&app, kTextShowObjectFailed);
        CopyObjectStorage(state, state->storage, state->storage, 1);
    }
    SetContainerDirty(container, 1);
    LinkObjectSite(container, site);
    return site;
}

}  // namespace

int GetLastOleCommandStatus() { return gLastStatus; }

// The order of the list is fixed: the embedded object at 0, the caller's items from 1 to count,
// the link source at count + 1. With 3 items there are 5 entries and the link is at 4.
// PasteSpecial and CanPasteObject rely on these positions. The names are not copied, so items must
// outlive the list, which the caller frees with FreeOleRecord.
OLEUIPASTEENTRYW* BuildPasteEntryList(const PasteItem* items, int count) {
    if (count < 0) count = 0;
    auto* list = static_cast<OLEUIPASTEENTRYW*>(AllocOleRecord(sizeof(OLEUIPASTEENTRYW) * size_t(count + 2)));
    if (!list) return nullptr;
    const OleAppState& app = GetOleAppState();
    auto entry = [](OLEUIPASTEENTRYW* e, UINT format, DWORD tymed, const wchar_t* name, const wchar_t* result,
                    DWORD flags) {
        e->fmtetc = {CLIPFORMAT(format), nullptr, DVASPECT_CONTENT, -1, tymed};
        e->lpstrFormatName = name;
        e->lpstrResultText = result;
        e->dwFlags = flags;
    };
    // The dialog replaces %s with the type name of the object that the clipboard describes.
    entry(&list[0], app.cfEmbeddedObject, TYMED_ISTORAGE, L"%s", L"%s", OLEUIPASTE_PASTE | OLEUIPASTE_ENABLEICON);
    for (int i = 0; i < count; ++i) {
        const UINT f = items[i].format;
        // The medium follows from the format: bitmaps are GDI handles, metafile pictures have
        // their own type, and other formats are taken to be global memory.
        const DWORD tymed = f == CF_BITMAP ? TYMED_GDI : f == CF_METAFILEPICT ? TYMED_MFPICT : TYMED_HGLOBAL;
        entry(&list[i + 1], f, tymed, items[i].formatName, items[i].resultText, 0);
    }
    entry(&list[count + 1], app.cfLinkSource, TYMED_ISTREAM, L"%s", L"%s",
          OLEUIPASTE_LINKTYPE1 | OLEUIPASTE_ENABLEICON);
    return list;
}

OleObjectSite* InsertOleObjectDialog(OleContainer* container) {
    const auto dialog = DialogFunction<UINT(WINAPI*)(LPOLEUIINSERTOBJECTW)>("OleUIInsertObjectW");
    OleAppState& app = GetOleAppState();
    wchar_t file[kFileUnits] = L"";
    OLEUIINSERTOBJECTW io{};
    io.cbStruct = sizeof(io);
    io.dwFlags = IOF_SHOWHELP | IOF_SELECTCREATENEW;
    io.hWndOwner = app.frameWindow;
    io.lpfnHook = HelpHook;
    io.lpszFile = file;
    io.cchFile = kFileUnits;
    BeginOleModal(&app);
    // With a null container no dialog is shown, and the call ends as if the user had cancelled.
    UINT result = OLEUI_CANCEL;
    if (container) {
        const DialogsCentred centred(io.hWndOwner);
        SetLastError(0);
        result = dialog ? dialog(&io) : OLEUI_FALSE;
        // Where the library's wide entry is a stub, its 8-bit one shows the dialog.
        if (SystemDialogMissing(dialog != nullptr, result)) result = SubstituteOleUIInsertObjectW(&io);
    }
    // Modal state is left before the result is examined, so a cancelled dialog restores it as
    // well.
    EndOleModal(&app);
    if (result != OLEUI_OK) {
        gLastStatus = kOleStatusCancelled;
        return nullptr;
    }
    const int icon = (io.dwFlags & IOF_CHECKDISPLAYASICON) ? 1 : 0;
    // Create New decides first; otherwise the Link box separates a link to the file from an object
    // made out of its contents.
    const int kind = (io.dwFlags & IOF_SELECTCREATENEW) ? kCreateNew
                     : (io.dwFlags & IOF_CHECKLINK)     ? kCreateLinkToFile
                                                        : kCreateFromFile;
    return CreateChosenObject(container, kind, io.clsid, file, icon, io.hMetaPict);
}

// Does what Insert Object does after its dialog, for a new object of a known class.
OleObjectSite* CreateOleObjectFromProgId(OleContainer* container, const wchar_t* progId) {
    if (!container || !progId) return nullptr;
    wchar_t name[256];
    std::wcsncpy(name, progId, 255);
    // wcsncpy adds no terminator when it fills its limit, so a name of 255 characters or more is
    // ended here.
    name[255] = 0;
    CLSID classId = CLSID_NULL;
    if (FAILED(CLSIDFromProgID(name, &classId))) {
        ShowOleMessage(&GetOleAppState(), kTextInsertObjectFailed);
        gLastStatus = kOleStatusFailed;
        return nullptr;
    }
    return CreateChosenObject(container, kCreateNew, classId, nullptr, 0, nullptr);
}

OleObjectSite* PasteOleObject(OleContainer* container) {
    if (!container) return nullptr;
    IDataObject* data = nullptr;
    if (FAILED(OleGetClipboard(&data)) || !data) return nullptr;
    OleObjectSite* site = nullptr;
    // The application's own paste list decides whether anything usable is on the clipboard. The
    // object is always embedded, not linked, and no message is shown on failure.
    if (BestPasteEntry(data) >= 0) site = CreateSiteFromData(container, data, kFromDataEmbed, 0, 0, nullptr);
    data->Release();
    return site;
}

// The chosen format is reported even when no object is returned. For one of the caller's own items
// the result is null with chosen set, and the caller does the pasting itself; after a cancel
// chosen stays 0.
OleObjectSite* PasteSpecial(HWND owner, OleContainer* container, const PasteItem* items, int count, UINT* chosen) {
    if (chosen) *chosen = 0;
    if (!container) return nullptr;
    OLEUIPASTEENTRYW* list = BuildPasteEntryList(items, count);
    if (!list) return nullptr;
    IDataObject* data = nullptr;
    if (FAILED(OleGetClipboard(&data)) || !data) {
        FreeOleRecord(list);
        return nullptr;
    }
    OleAppState& app = GetOleAppState();
    OLEUIPASTESPECIALW ps{};
    ps.cbStruct = sizeof(ps);
    ps.dwFlags = PSF_SHOWHELP | PSF_SELECTPASTE;
    ps.hWndOwner = owner;
    ps.lpszCaption = L"Paste Special";
    ps.lpfnHook = HelpHook;
    ps.lpSrcDataObj = data;
    ps.arrPasteEntries = list;
    ps.cPasteEntries = count + 2;
    ps.arrLinkTypes = app.linkTypes;
    ps.cLinkTypes = app.linkTypeCount;
    const auto dialog = DialogFunction<UINT(WINAPI*)(LPOLEUIPASTESPECIALW)>("OleUIPasteSpecialW");
    OleObjectSite* site = nullptr;
    const DialogsCentred centred(owner);
    // The index is checked against the list's full length, the caller's items plus the two object
    // entries, before it is used.
    if (dialog && dialog(&ps) == OLEUI_OK && ps.nSelectedIndex >= 0 && ps.nSelectedIndex < count + 2) {
        const OLEUIPASTEENTRYW& e = list[ps.nSelectedIndex];
        if (chosen) *chosen = e.fmtetc.cfFormat;
        // Only the first and last entries produce an object here. Whether it is linked or embedded
        // follows the dialog's Paste Link button, not the entry.
        if (ps.nSelectedIndex == 0 || ps.nSelectedIndex == count + 1) {
            const int kind = (ps.dwFlags & PSF_SELECTPASTELINK) ? kFromDataLink : kFromDataEmbed;
            site = CreateSiteFromData(container, data, kind, e.fmtetc.cfFormat,
                                      (ps.dwFlags & PSF_CHECKDISPLAYASICON) ? 1 : 0, ps.hMetaPict);
        }
    }
    // CreateSiteFromData leaves the picture alone, so it is freed here, also when the dialog was
    // cancelled.
    FreeMetafilePicture(ps.hMetaPict);
    data->Release();
    FreeOleRecord(list);
    return site;
}

int CanPasteObject(const PasteItem* items, int count) {
    OLEUIPASTEENTRYW* list = BuildPasteEntryList(items, count);
    if (!list) return 0;
    IDataObject* data = nullptr;
    int result = 0;
    if (SUCCEEDED(OleGetClipboard(&data)) && data) {
        // Only a first match at index 0, the embedded object, counts. A clipboard offering just
        // one of the plain formats or a link source gives 0.
        result = MarkPasteEntries(data, list, count + 2) == 0 ? 1 : 0;
        data->Release();
    }
    FreeOleRecord(list);
    return result;
}

// Data that can be linked is accepted for either purpose. Otherwise an embedding is still possible
// if the data fits the application's paste list, but a link is not.
int CanAcceptDataObject(IDataObject* data, int asLink) {
    if (!data) return 0;
    if (OleQueryLinkFromData(data) == S_OK) return 1;
    return !asLink && BestPasteEntry(data) >= 0 ? 1 : 0;
}

BOOL AddObjectVerbMenu(int shortType, OleObjectSite* site, HMENU menu, UINT position, UINT firstVerb, UINT lastVerb,
                       BOOL addConvert, UINT convertId, HMENU* popup) {
    using Fn = BOOL(WINAPI*)(LPOLEOBJECT, LPCWSTR, HMENU, UINT, UINT, UINT, BOOL, UINT, HMENU*);
    const auto fn = DialogFunction<Fn>("OleUIAddVerbMenuW");
    OleObjectState* state = site ? site->state : nullptr;
    if (!fn) return FALSE;
    // An object not loaded (one read from a document) stays so: its verbs
    // are those registered for its class; the user's verb loads it.
    CLSID stored = CLSID_NULL;
    const bool loaded = state && state->oleObject;
    // The class is read from storage only for an object that is neither loaded nor busy. If none
    // is found, stored remains CLSID_NULL and the menu function gets a null object below.
    RegisteredVerbsObject registered(state && !loaded && !state->isBusy && ReadStoredClass(state, &stored) ? stored
                                                                                                             : CLSID_NULL);
    IOleObject* object = loaded ? state->oleObject : stored != CLSID_NULL ? &registered : nullptr;
    // A null type name makes the library ask the object for its full user type.
    const wchar_t* type = shortType && state ? state->shortTypeName : nullptr;
    return fn(object, type, menu, position, firstVerb, lastVerb, addConvert, convertId, popup);
}

// Returns 1 whether or not the verb ran, so the result says nothing about success.
int DoOleVerb(OleContainer*, OleObjectSite* site, LONG verb) {
    OleWaitCursor wait;
    if (site && site->state) ExecuteObjectVerb(site->state, verb, nullptr, 1, 1);
    return 1;
}

UINT RunEditLinksDialog(HWND owner, OleContainer* container) {
    if (!container) return 0;
    const auto dialog = DialogFunction<UINT(WINAPI*)(LPOLEUIEDITLINKSW)>("OleUIEditLinksW");
    OLEUIEDITLINKSW el{};
    el.cbStruct = sizeof(el);
    el.dwFlags = ELF_SHOWHELP;
    el.hWndOwner = owner;
    el.lpfnHook = HelpHook;
    // The dialog lists, updates and changes links through this interface while it is open.
    el.lpOleUILinkContainer = GetLinkContainer(container);
    OleAppState& app = GetOleAppState();
    BeginOleModal(&app);
    const DialogsCentred centred(owner);
    SetLastError(0);
    UINT result = dialog ? dialog(&el) : OLEUI_FALSE;
    if (SystemDialogMissing(dialog != nullptr, result)) result = RunOwnEditLinksDialog(&el);
    EndOleModal(&app);
    // A cancelled dialog counts too, since OLEUI_CANCEL is not zero: updates made while the dialog
    // was open have already taken effect and Cancel does not undo them.
    if (result) SetContainerDirty(container, 1);
    return result;
}

void RunContainerEditLinksDialog(OleContainer* container) {
    if (container) RunEditLinksDialog(container->ownerWindow, container);
}

namespace {

// Describes the object to the Convert dialog, then applies the answer in a fixed order: new class,
// new aspect or icon, a run of the server, then notice to the owner. Returns 1 when the user
// confirmed and nothing failed, even if nothing changed; cancel and failure give 0. A non-zero
// fromError selects the plainer hook and touches an unchanged-aspect icon only if the dialog says
// it was changed.
int ConvertState(HWND owner, OleContainer* container, OleObjectState* state, int fromError) {
    if (!container || !state) return 0;
    OleAppState& app = GetOleAppState();
    int errorText = kTextConvertFailed;
    OLEUICONVERTW cv{};
    cv.cbStruct = sizeof(cv);
    cv.dwFlags = CF_SHOWHELPBUTTON;
    cv.hWndOwner = owner;
    cv.lpfnHook = fromError ? CentreHook : HelpHook;
    auto* data = static_cast<IDataObject*>(QueryObjectInterface(state, IID_IDataObject));
    cv.fIsLinkedObject = IsLinkedObject(state);
    cv.dvAspect = DWORD(state->drawAspect);
    wchar_t* label = nullptr;
    wchar_t* userType = nullptr;
    CLIPFORMAT format = 0;
    bool haveClass = false;
    if (state->oleLink) {
        state->oleLink->GetSourceDisplayName(&label);
    } else if (state->storage) {
        haveClass = SUCCEEDED(ReadClassStg(state->storage, &cv.clsid)) && cv.clsid != CLSID_NULL;
        if (FAILED(ReadFmtUserTypeStg(state->storage, &format, &userType))) userType = nullptr;
    }
    // The class written in an embedded object's storage comes first. The object itself is asked
    // only when there is none, as with a link, whose storage is not read here.
    if (!haveClass && (!state->oleObject || FAILED(state->oleObject->GetUserClassID(&cv.clsid)))) cv.clsid = CLSID_NULL;
    wchar_t registered[kUserTypeUnits] = L"";
    if (!userType) {
        // Format and type name belong together: when the stored name cannot be used, the format is
        // dropped with it and the name comes from the class.
        format = 0;
        GetUserTypeOfClass(cv.clsid, registered, kUserTypeUnits, nullptr);
    }
    cv.wFormat = format;
    // This may point to task memory or to the local buffer, so the cleanup frees userType and not
    // this field.
    cv.lpszUserType = userType ? userType : registered;
    cv.lpszDefLabel = label;
    STGMEDIUM iconMedium{};
    if (cv.dvAspect == DVASPECT_ICON && data)
        cv.hMetaPict = GetDataHandle(data, CF_METAFILEPICT, DVASPECT_ICON, TYMED_MFPICT, &iconMedium);
    const auto dialog = DialogFunction<UINT(WINAPI*)(LPOLEUICONVERTW)>("OleUIConvertW");
    BeginOleModal(&app);
    const DialogsCentred centred(owner);
    SetLastError(0);
    UINT result = dialog ? dialog(&cv) : OLEUI_FALSE;
    if (SystemDialogMissing(dialog != nullptr, result)) result = RunOwnConvertDialog(&cv);
    EndOleModal(&app);
    OleWaitCursor wait;
    int done = 0;
    bool failed = false;
    if (result == OLEUI_OK) {
        bool changed = false, presentation = false, activate = false, mustRun = false;
        const CLSID oldClass = cv.clsid;
        if ((cv.dwFlags & CF_SELECTCONVERTTO) && cv.clsidNew != oldClass) {
            errorText = kTextConvertTo;
            // The object must be saved and unloaded before its storage is marked with the new
            // class. The load that follows then brings up the new class on the current data.
            UnloadOleObject(state, OLECLOSE_SAVEIFDIRTY);
            wchar_t newType[kUserTypeUnits] = L"";
            GetUserTypeOfClass(cv.clsidNew, newType, kUserTypeUnits, nullptr);
            if (!state->storage || FAILED(ConvertStorageClass(state->storage, cv.clsidNew, newType)) ||
                !LoadOleObject(state)) {
                failed = true;
            } else {
                mustRun = changed = true;
            }
        } else if ((cv.dwFlags & CF_SELECTACTIVATEAS) && cv.clsidNew != oldClass) {
            errorText = kTextActivateAs;
            // Activate As concerns the class, not this one object, so all its objects in the
            // container are unloaded first and come back under the other class. CoTreatAsClass
            // records the substitution in the registry, and the stored data keeps its class.
            UnloadObjectsOfClass(container, oldClass, OLECLOSE_SAVEIFDIRTY);
            CoTreatAsClass(oldClass, cv.clsidNew);
            if (!LoadOleObject(state)) failed = true;
            else activate = true;
        }
        if (!failed && state->oleObject && int32_t(cv.dvAspect) != state->drawAspect) {
            DWORD aspect = DWORD(state->drawAspect);
            BOOL run = FALSE;
            if (SUCCEEDED(SwitchDisplayAspect(state->oleObject, &aspect, cv.dvAspect, cv.hMetaPict, !fromError, TRUE,
                                              AsInterface<IAdviseSink>(&state->adviseSinkImpl), &run))) {
                // The value is taken from the call and not from the dialog, because the switch
                // writes back the aspect that is in effect.
                state->drawAspect = int32_t(aspect);
                presentation = changed = true;
                if (run) mustRun = true;
                if (aspect == DVASPECT_ICON && cv.hMetaPict) SetIconInCache(state->oleObject, cv.hMetaPict);
            }
        } else if (!failed && state->oleObject && cv.dvAspect == DVASPECT_ICON && cv.hMetaPict &&
                   (!fromError || cv.fObjectsIconChanged)) {
            if (SUCCEEDED(SetIconInCache(state->oleObject, cv.hMetaPict))) presentation = true;
        }
        if (!failed && (activate || mustRun) && state->oleObject) {
            // Noted before the run, so that an object the user already had open is not closed
            // below merely because its icon or class was looked at.
            const bool wasRunning = OleIsRunning(state->oleObject) != FALSE;
            const HRESULT hr = RunOleObject(state);
            // OLE_E_STATIC is no failure here: a static object is only a picture and has no server
            // to run.
            if (changed && FAILED(hr) && hr != OLE_E_STATIC) {
                UnloadOleObject(state, OLECLOSE_NOSAVE);
                // Unloading without a save and reverting the storage drops the changes that were
                // not yet committed.
                if (state->storage) state->storage->Revert();
                failed = true;
            } else if (changed) {
                if (state->drawAspect == DVASPECT_CONTENT) {
                    IOleCache* cache = nullptr;
                    if (SUCCEEDED(state->oleObject->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache)))) {
                        // Format 0 with no medium asks for a view cache and lets the object choose
                        // the format. ADVF_PRIMEFIRST has the new picture delivered at once,
                        // before the object is closed.
                        FORMATETC f = {0, nullptr, DVASPECT_CONTENT, -1, TYMED_NULL};
                        DWORD connection = 0;
                        cache->Cache(&f, ADVF_PRIMEFIRST, &connection);
                        cache->Release();
                    }
                }
                // A changed object is closed without the no-save flag, while one that was run only
                // for activation, with nothing changed, is closed with it.
                CloseOleObject(state, 0);
            } else if (!wasRunning) {
                CloseOleObject(state, kCloseNoSave);
            }
        }
        if (!failed) {
            if (presentation) {
                RefreshCachedExtent(state, nullptr);
                if (container->notify && state->site)
                    container->notify(container, state->site, kNotifyPresentationChanged, 0, 0);
            }
            if (changed || presentation) SetContainerDirty(container, 1);
            // The verb runs last, once the extent, the owner and the dirty mark are up to date.
            if (activate) ExecuteObjectVerb(state, OLEIVERB_PRIMARY, nullptr, 0, 0);
            done = 1;
        }
    }
    if (data) data->Release();
    CoTaskMemFree(label);
    CoTaskMemFree(userType);
    // The dialog may have put a new icon in place of the object's.
    if (cv.hMetaPict && (!iconMedium.tymed || cv.hMetaPict != iconMedium.hGlobal)) FreeMetafilePicture(cv.hMetaPict);
    // An icon fetched from the object belongs to its medium and is freed here, while a picture the
    // dialog put in its place was freed separately above. Freeing both ways would release the same
    // handle twice.
    if (iconMedium.tymed) ReleaseStgMedium(&iconMedium);
    if (failed) ShowOleMessage(&app, errorText);
    return done;
}

}  // namespace

int RunConvertDialog(HWND owner, OleContainer* container, OleObjectSite* site) {
    return site ? ConvertState(owner, container, site->state, 0) : 0;
}

void RunStateConvertDialog(OleContainer* container, OleObjectState* state, int fromError) {
    if (container) ConvertState(container->ownerWindow, container, state, fromError);
}

// Draws into a rectangle given as left, top, right and bottom, and returns 1 only for a complete
// drawing. With skip set the object is not drawn, yet the shading and the link update still take
// place and the result is 0.
int DrawOleObject(OleContainer*, OleObjectSite* site, DeviceContext* dc, const int32_t* rect, int skip) {
    if (!site || !dc || !rect) return 0;
    int32_t points[4] = {rect[0], rect[1], rect[2], rect[3]};
    MapPointsToDevice(dc, points, 2);
    OleObjectState* state = site->state;
    if (!state || state->isBusy) return 0;
    HRESULT hr = S_FALSE;
    RECTL bounds = {points[0], points[1], points[2], points[3]};
    if (!skip) {
        // The object's drawing code may change pens, mapping or clipping, so the context is saved
        // around it. Text alignment is set to a known value because the object would otherwise
        // inherit the program's.
        const int saved = SaveDC(dc->hdc);
        SetTextAlign(dc->hdc, TA_LEFT);
        // An object that is not loaded (one from a document, before the
        // user's verb) shows its stored presentation; its server stays off.
        if (state->viewObject)
            hr = state->viewObject->Draw(DWORD(state->drawAspect), -1, nullptr, nullptr, nullptr, dc->hdc, &bounds,
                                         nullptr, nullptr, 0);
        else
            hr = DrawCachedPresentation(state, dc->hdc, &bounds);
        RestoreDC(dc->hdc, saved);
    }
    // An object open in its own window is shaded over its picture, so this has to follow the
    // drawing.
    if (state->isOpen) {
        RECT r = {points[0], points[1], points[2], points[3]};
        DrawObjectShading(dc->hdc, &r);
    }
    // Automatic links are brought up to date from here, after the picture already at hand has been
    // drawn.
    if (state->linkUpdateOption == OLEUPDATE_ALWAYS) UpdateAutomaticLink(state);
    return !skip && hr == S_OK ? 1 : 0;
}

// Returns 1 when the object offers no format to read, or has no data interface at all, and 0 as
// soon as one format is listed.
int ObjectHasNoData(OleContainer*, OleObjectSite* site) {
    auto* data = site && site->state ? static_cast<IDataObject*>(QueryObjectInterface(site->state, IID_IDataObject))
                                     : nullptr;
    if (!data) return 1;
    IEnumFORMATETC* formats = nullptr;
    int result = 1;
    if (SUCCEEDED(data->EnumFormatEtc(DATADIR_GET, &formats)) && formats) {
        FORMATETC list[kMaxListedFormats];
        ULONG fetched = 0;
        // Next returns S_FALSE when it has fewer than the 20 asked for, so its result is ignored
        // and the fetched count decides.
        formats->Next(kMaxListedFormats, list, &fetched);
        // Each target device block was allocated for the caller and must be freed, though only the
        // number of formats matters.
        for (ULONG i = 0; i < fetched && i < kMaxListedFormats; ++i) CoTaskMemFree(list[i].ptd);
        if (fetched >= 1 && fetched <= kMaxListedFormats) result = 0;
        formats->Release();
    }
    data->Release();
    return result;
}

// Answers 0 when the object lists at least one verb and -1 when it lists none. A link gives -1
// without being loaded; a missing object or one that cannot be loaded gives 0.
int ObjectHasVerbs(int, OleObjectSite* site) {
    OleObjectState* state = site ? site->state : nullptr;
    if (!state) return 0;
    if (IsLinkedObject(state)) return -1;
    if (!LoadOleObject(state)) return 0;
    IEnumOLEVERB* verbs = nullptr;
    if (FAILED(state->oleObject->EnumVerbs(&verbs)) || !verbs) return -1;
    OLEVERB verb{};
    ULONG fetched = 0;
    const bool any = verbs->Next(1, &verb, &fetched) == S_OK && fetched == 1;
    // The verb's name was allocated for the caller and is freed even though only its presence
    // counts.
    if (any) CoTaskMemFree(verb.lpszVerbName);
    verbs->Release();
    return any ? 0 : -1;
}

// Embeds dropped or supplied data and lets the container's owner accept or refuse it; links are
// turned away at the start. Returns 1 only if the object stays.
int InsertObjectFromData(OleContainer* container, IDataObject* data, int asLink, int value) {
    if (!container || !data || asLink) return 0;
    OleAppState& app = GetOleAppState();
    const int entry = BestPasteEntry(data);
    if (entry < 0) return 0;
    HGLOBAL icon = nullptr;
    int asIcon = 0;
    STGMEDIUM descriptorMedium;
    if (HGLOBAL block = GetDataHandle(data, CLIPFORMAT(app.cfObjectDescriptor), DVASPECT_CONTENT, TYMED_HGLOBAL,
                                      &descriptorMedium)) {
        // The block comes from another program, so its size is checked before the descriptor's
        // fields are read. Without a usable descriptor the object is shown as content.
        if (GlobalSize(block) >= sizeof(OBJECTDESCRIPTOR)) {
            if (auto* d = static_cast<OBJECTDESCRIPTOR*>(GlobalLock(block))) {
                asIcon = d->dwDrawAspect == DVASPECT_ICON;
                GlobalUnlock(block);
            }
        }
        ReleaseStgMedium(&descriptorMedium);
    }
    STGMEDIUM iconMedium{};
    if (asIcon) icon = GetDataHandle(data, CF_METAFILEPICT, DVASPECT_ICON, TYMED_MFPICT, &iconMedium);
    OleObjectSite* site =
        CreateSiteFromData(container, data, kFromDataEmbed, app.pasteEntries[entry].fmtetc.cfFormat, asIcon, icon);
    // The icon handle is part of its medium and is needed until the object has been created, so
    // the medium is released only now.
    if (icon) ReleaseStgMedium(&iconMedium);
    if (!site) return 0;
    // The object is already in the container when the owner is asked. A zero answer, or no
    // callback at all, takes it out again.
    const int accepted = container->notify ? container->notify(container, site, kNotifyInsertedFromData, 0, value) : 0;
    if (!accepted) {
        RemoveOleObject(container, site);
        return 0;
    }
    return 1;
}

// Passes a notice that concerns no particular object, so the site is null; without a callback the
// answer is 0.
int NotifyContainerOwner(OleContainer* container, int a, int b) {
    if (!container || !container->notify) return 0;
    return container->notify(container, nullptr, kNotifyGeneral, a, b);
}

int ReleaseSelectionLink() { return 0; }
