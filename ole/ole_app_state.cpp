#include "ole/ole_app_state.h"

#include <cstring>
#include <cwchar>

#include "dialogs/message_box.h"
#include "ole/ole_container.h"
#include "ole/ole_ui_routines.h"
#include "services/busy_state.h"
#include "services/language_file.h"

// {5C6F3A71-2E0B-4D8C-9A41-7B3E51D0C2A8}
const CLSID kQlvLinkSourceClassId = {0x5c6f3a71, 0x2e0b, 0x4d8c, {0x9a, 0x41, 0x7b, 0x3e, 0x51, 0xd0, 0xc2, 0xa8}};

namespace {

OleAppState gState;
CLSID gLinkSourceClass = kQlvLinkSourceClassId;
wchar_t gAppTitle[kAppTitleUnits + 1];
int gTitleTextId = kTextAppTitle;
UINT gHelpMessage = 0;

constexpr int kOleMessageUnits = 256;

HRESULT STDMETHODCALLTYPE AppQueryInterface(void* self, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown) {
        *out = self;
        ++gState.comRefCount;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}
ULONG STDMETHODCALLTYPE AppAddRef(void*) { return ULONG(++gState.comRefCount); }
// The application object lives as long as the program: nothing is freed.
ULONG STDMETHODCALLTYPE AppRelease(void*) { return ULONG(--gState.comRefCount); }

void* gAppUnknownTable[3];

FORMATETC Format(UINT format, DWORD tymed) { return FORMATETC{CLIPFORMAT(format), nullptr, DVASPECT_CONTENT, -1, tymed}; }

OLEUIPASTEENTRYW PasteEntry(UINT format, DWORD tymed, const wchar_t* name, const wchar_t* result, DWORD flags) {
    OLEUIPASTEENTRYW e{};
    e.fmtetc = Format(format, tymed);
    e.lpstrFormatName = name;
    e.lpstrResultText = result;
    e.dwFlags = flags;
    return e;
}

void RegisterOleFormats(OleAppState* s) {
    s->cfEmbedSource = RegisterClipboardFormatW(L"Embed Source");
    s->cfEmbeddedObject = RegisterClipboardFormatW(L"Embedded Object");
    s->cfLinkSource = RegisterClipboardFormatW(L"Link Source");
    s->cfFileName = RegisterClipboardFormatW(L"FileName");
    s->cfObjectDescriptor = RegisterClipboardFormatW(L"Object Descriptor");
    s->cfLinkSourceDescriptor = RegisterClipboardFormatW(L"Link Source Descriptor");
}

void FillFormatLists(OleAppState* s) {
    s->offeredFormatCount = kOfferedFormatCount;
    s->offeredFormats[0] = Format(s->cfEmbeddedObject, TYMED_ISTORAGE);
    s->offeredFormats[1] = Format(s->cfObjectDescriptor, TYMED_HGLOBAL);
    s->offeredFormats[2] = Format(CF_METAFILEPICT, TYMED_MFPICT);
    s->offeredFormats[3] = Format(s->cfLinkSource, TYMED_ISTREAM);
    s->offeredFormats[4] = Format(s->cfLinkSourceDescriptor, TYMED_HGLOBAL);
    s->pasteEntryCount = kPasteEntryCount;
    s->pasteEntries[0] = PasteEntry(s->cfEmbeddedObject, TYMED_ISTORAGE, L"%s", L"%s",
                                    OLEUIPASTE_PASTE | OLEUIPASTE_ENABLEICON);
    s->pasteEntries[1] = PasteEntry(CF_METAFILEPICT, TYMED_MFPICT, L"Picture (Metafile)", L"a static picture", 0);
    s->pasteEntries[2] = PasteEntry(CF_DIB, TYMED_HGLOBAL, L"Picture (DIB)", L"a static picture", 0);
    s->pasteEntries[3] = PasteEntry(CF_BITMAP, TYMED_GDI, L"Picture (Bitmap)", L"a static picture", 0);
    s->pasteEntries[4] = PasteEntry(s->cfLinkSource, TYMED_ISTREAM, L"%s", L"%s",
                                    OLEUIPASTE_LINKTYPE1 | OLEUIPASTE_ENABLEICON);
    s->linkTypeCount = 1;
    s->linkTypes[0] = s->cfLinkSource;
}

}  // namespace

OleAppState& GetOleAppState() { return gState; }
const CLSID& GetLinkSourceClassId() { return gLinkSourceClass; }

const wchar_t* GetOleAppTitle() {
    // The language file may be loaded after OLE's stage of the start-up.
    if (!gAppTitle[0]) GetLanguageString(uint32_t(gTitleTextId), gAppTitle, kAppTitleUnits + 1);
    return gAppTitle;
}

int IsOleVersionUsable(DWORD version) { return HIWORD(version) == 23 && LOWORD(version) >= 639 ? 1 : 0; }

int InitDocumentLinkSource(HINSTANCE, REFCLSID linkSourceClass, int titleTextId) {
    gLinkSourceClass = linkSourceClass;
    gTitleTextId = titleTextId;
    gAppTitle[0] = 0;
    GetLanguageString(uint32_t(titleTextId), gAppTitle, kAppTitleUnits + 1);
    return InitOle(&gState);
}

int RegisterAppUnknownTable() {
    gAppUnknownTable[0] = Slot(&AppQueryInterface);
    gAppUnknownTable[1] = Slot(&AppAddRef);
    gAppUnknownTable[2] = Slot(&AppRelease);
    return TableIsComplete(gAppUnknownTable, 3);
}

int EnsureOleTables() {
    static int built = 0;
    if (!built) {
        built = BuildDocumentLinkInterfaces();
        InitInterfaceBlock(&gState.unknownImpl, gAppUnknownTable, &gState);
        RegisterOleFormats(&gState);
        FillFormatLists(&gState);
    }
    return built;
}

int InitOle(OleAppState* s) {
    if (!IsOleVersionUsable(OleBuildVersion())) return 0;
    if (FAILED(OleInitialize(nullptr))) {
        ShowOleMessage(s, kTextOleInitFailed);
        return 0;
    }
    s->oleInitialized = 1;
    // The system's OLE dialogs load when one is first shown (without them
    // the program's own stand in); the tables register the clipboard formats.
    if (!EnsureOleTables()) return 0;
    s->comRefCount = 0;
    s->documentLocks = 0;
    s->modalDepth = 0;
    s->messageFilter = nullptr;
    s->messageFilterCallback = OnPendingMessage;
    s->messageFilter = CreateStandardMessageFilter(s->frameWindow, GetOleAppTitle(), OnPendingMessage);
    IMessageFilter* previous = nullptr;
    if (!s->messageFilter || FAILED(CoRegisterMessageFilter(s->messageFilter, &previous))) {
        if (s->messageFilter) s->messageFilter->Release();
        s->messageFilter = nullptr;
        ShowOleMessage(s, kTextMessageFilterFailed);
        return 0;
    }
    if (previous) previous->Release();
    EnableFilterBusyDialog(s->messageFilter, FALSE);
    gHelpMessage = RegisterWindowMessageW(L"OLEUI_MSG_HELP");
    return 1;
}

BOOL OnPendingMessage(MSG* message) {
    if (message && message->message == WM_PAINT && PeekMessageW(message, message->hwnd, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageW(message);
    return FALSE;
}

void SetOleContainerFrame(HWND frame) { gState.frameWindow = frame; }

void TerminateOle() {
    if (gState.messageFilter) {
        IMessageFilter* previous = nullptr;
        CoRegisterMessageFilter(nullptr, &previous);
        if (previous) previous->Release();
        gState.messageFilter->Release();
        gState.messageFilter = nullptr;
    }
    OleUiUninitialize();
    if (gState.oleInitialized) OleUninitialize();
    gState.oleInitialized = 0;
}

void BeginOleModal(OleAppState* s) {
    if (s->modalDepth == 0) SetFilterCallStatus(s->messageFilter, SERVERCALL_RETRYLATER);
    ++s->modalDepth;
    SuspendMessageHook();
}

void EndOleModal(OleAppState* s) {
    if (s->modalDepth > 0 && --s->modalDepth == 0) SetFilterCallStatus(s->messageFilter, SERVERCALL_ISHANDLED);
    ResumeMessageHook();
}

void SuspendBusyDialogs(OleAppState* s, BOOL* busy, BOOL* notResponding) {
    *busy = *notResponding = FALSE;
    if (!s->messageFilter) return;
    *notResponding = EnableFilterNotRespondingDialog(s->messageFilter, FALSE);
    *busy = EnableFilterBusyDialog(s->messageFilter, FALSE);
}

void RestoreBusyDialogs(OleAppState* s, BOOL busy, BOOL notResponding) {
    if (!s->messageFilter) return;
    EnableFilterNotRespondingDialog(s->messageFilter, notResponding);
    EnableFilterBusyDialog(s->messageFilter, busy);
}

void ShowOleMessage(OleAppState* s, int textId) {
    if (!s->frameWindow || !IsWindowVisible(s->frameWindow)) return;
    wchar_t text[kOleMessageUnits + 1] = L"";
    if (!GetLanguageString(uint32_t(textId), text, kOleMessageUnits + 1) || !text[0]) return;
    BeginOleModal(s);
    ShowMessageBox(s->frameWindow, reinterpret_cast<uintptr_t>(text), reinterpret_cast<uintptr_t>(L" "),
                   MB_ICONEXCLAMATION);
    EndOleModal(s);
}

HRESULT LockApplicationObject(OleAppState* s) {
    ++s->documentLocks;
    IUnknown* unknown = AsInterface<IUnknown>(&s->unknownImpl);
    unknown->AddRef();
    const HRESULT hr = CoLockObjectExternal(unknown, TRUE, FALSE);
    unknown->Release();
    return hr;
}
