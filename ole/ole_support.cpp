#include "ole/ole_support.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <cstring>
#include <cwchar>

#include "dialogs/message_box.h"
#include "services/application_record.h"
#include "services/language_file.h"

namespace {

constexpr int kShortTextUnits = 64;

void ShowStorageMessage(int textId) {
    wchar_t text[kShortTextUnits + 1] = L"";
    if (!GetLanguageString(uint32_t(textId), text, kShortTextUnits + 1) || !text[0]) return;
    ShowMessageBox(nullptr, reinterpret_cast<uintptr_t>(text), reinterpret_cast<uintptr_t>(L" "), MB_ICONEXCLAMATION);
}

}  // namespace

IStorage* CreateRootStorage(const wchar_t* name, DWORD mode) {
    const DWORD full = name ? mode | STGM_TRANSACTED | STGM_READWRITE
                            : mode | STGM_DELETEONRELEASE | STGM_TRANSACTED | STGM_READWRITE;
    IStorage* storage = nullptr;
    if (SUCCEEDED(StgCreateDocfile(name, full, 0, &storage)) && storage) return storage;
    ShowMessageBox(App().frameWindow, TEXT_ID(name ? kTextNamedStorageFailed : kTextTempStorageFailed), TEXT_ID(1011),
                   MB_ICONSTOP);
    return nullptr;
}

IStorage* OpenRootStorage(const wchar_t* name, DWORD mode) {
    IStorage* storage = nullptr;
    if (name && SUCCEEDED(StgOpenStorage(name, nullptr, mode | STGM_TRANSACTED, nullptr, 0, &storage)) && storage)
        return storage;
    ShowStorageMessage(kTextOpenStorageFailed);
    return nullptr;
}

IStorage* OpenOrCreateRootStorage(const wchar_t* name, DWORD mode) {
    mode |= STGM_TRANSACTED | STGM_READWRITE;
    IStorage* storage = nullptr;
    if (name) {
        const HRESULT hr = StgOpenStorage(name, nullptr, mode, nullptr, 0, &storage);
        if (SUCCEEDED(hr) && storage) return storage;
        if (hr != STG_E_FILENOTFOUND && hr != STG_E_FILEALREADYEXISTS) return nullptr;
    }
    if (SUCCEEDED(StgCreateDocfile(name, mode, 0, &storage)) && storage) return storage;
    ShowStorageMessage(kTextCreateStorageFailed);
    return nullptr;
}

int CommitStorageWithRetry(IStorage* storage) {
    if (!storage) return 0;
    HRESULT hr = storage->Commit(STGC_DEFAULT);
    if (hr == STG_E_MEDIUMFULL) hr = storage->Commit(STGC_OVERWRITE);
    if (SUCCEEDED(hr)) return 1;
    ShowStorageMessage(kTextCommitFailed);
    return 0;
}

int GetUserTypeOfClass(REFCLSID classId, wchar_t* out, int capacity, HKEY key) {
    if (!out || capacity <= 0) return 0;
    out[0] = 0;
    HKEY root = key;
    if (!root && RegOpenKeyExW(HKEY_CLASSES_ROOT, nullptr, 0, KEY_READ, &root) != ERROR_SUCCESS) return 0;
    int result = 0;
    wchar_t* classText = nullptr;
    if (SUCCEEDED(StringFromCLSID(classId, &classText)) && classText) {
        wchar_t path[64];
        swprintf(path, 64, L"CLSID\\%ls", classText);
        LONG bytes = LONG(capacity * sizeof(wchar_t));
        if (RegQueryValueW(root, path, out, &bytes) == ERROR_SUCCESS && out[0]) {
            out[capacity - 1] = 0;
            result = int(bytes);
        } else {
            out[0] = 0;
            GetLanguageString(kTextUnknownClass, out, capacity);
            result = int(std::wcslen(out));
            if (CoIsOle1Class(classId)) {
                result = 0;
                wchar_t* progId = nullptr;
                if (SUCCEEDED(ProgIDFromCLSID(classId, &progId)) && progId) {
                    bytes = LONG(capacity * sizeof(wchar_t));
                    if (RegQueryValueW(root, progId, out, &bytes) == ERROR_SUCCESS) {
                        out[capacity - 1] = 0;
                        result = int(bytes);
                    }
                    CoTaskMemFree(progId);
                }
            }
        }
        CoTaskMemFree(classText);
    }
    if (!key) RegCloseKey(root);
    return result;
}

wchar_t* LinkedTypeName(const wchar_t* typeName) {
    constexpr int kUnits = 80;
    wchar_t pattern[kUnits + 1] = L"";
    if (!GetLanguageString(kTextLinkedType, pattern, kUnits + 1) || !std::wcsstr(pattern, L"%s"))
        std::wcscpy(pattern, L"Linked %s");
    // The text's "%s" takes the name (the text is not used as a format).
    const wchar_t* at = std::wcsstr(pattern, L"%s");
    const size_t before = size_t(at - pattern);
    const size_t nameUnits = typeName ? std::wcslen(typeName) : 0;
    const size_t units = std::wcslen(pattern) - 2 + nameUnits + 1;
    auto* text = static_cast<wchar_t*>(CoTaskMemAlloc(units * sizeof(wchar_t)));
    if (!text) return nullptr;
    std::wmemcpy(text, pattern, before);
    if (nameUnits) std::wmemcpy(text + before, typeName, nameUnits);
    std::wcscpy(text + before + nameUnits, at + 2);
    return text;
}

HGLOBAL BuildObjectDescriptor(REFCLSID classId, DWORD aspect, SIZEL size, POINTL point, DWORD status,
                              const wchar_t* typeName, const wchar_t* source) {
    if (!typeName) typeName = source;
    if (!source) source = typeName;
    const size_t typeBytes = typeName ? (std::wcslen(typeName) + 1) * sizeof(wchar_t) : 0;
    const size_t sourceBytes = source ? (std::wcslen(source) + 1) * sizeof(wchar_t) : 0;
    static_assert(sizeof(OBJECTDESCRIPTOR) == 52);
    const size_t total = sizeof(OBJECTDESCRIPTOR) + typeBytes + sourceBytes;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, total);
    if (!block) return nullptr;
    auto* d = static_cast<OBJECTDESCRIPTOR*>(GlobalLock(block));
    if (!d) {
        GlobalFree(block);
        return nullptr;
    }
    d->cbSize = DWORD(total);
    d->clsid = classId;
    d->dwDrawAspect = aspect;
    d->sizel = size;
    d->pointl = point;
    d->dwStatus = status;
    auto* bytes = reinterpret_cast<uint8_t*>(d);
    if (typeBytes) {
        d->dwFullUserTypeName = sizeof(OBJECTDESCRIPTOR);
        std::memcpy(bytes + sizeof(OBJECTDESCRIPTOR), typeName, typeBytes);
    }
    if (sourceBytes) {
        d->dwSrcOfCopy = DWORD(sizeof(OBJECTDESCRIPTOR) + typeBytes);
        std::memcpy(bytes + sizeof(OBJECTDESCRIPTOR) + typeBytes, source, sourceBytes);
    }
    GlobalUnlock(block);
    return block;
}

HGLOBAL GetObjectDescriptorData(IOleObject* object, const wchar_t* sourceOfCopy, DWORD aspect, HGLOBAL,
                                POINTL point, const SIZEL* size) {
    CLSID classId = CLSID_NULL;
    if (!object || FAILED(object->GetUserClassID(&classId))) classId = CLSID_NULL;
    wchar_t* typeName = nullptr;
    if (object) object->GetUserType(USERCLASSTYPE_FULL, &typeName);
    IOleLink* link = nullptr;
    wchar_t* source = nullptr;
    if (object && SUCCEEDED(object->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&link))) && link) {
        wchar_t* linked = LinkedTypeName(typeName);
        CoTaskMemFree(typeName);
        typeName = linked;
        link->GetSourceDisplayName(&source);
        link->Release();
    } else if (!sourceOfCopy && object) {
        IMoniker* moniker = nullptr;
        if (SUCCEEDED(object->GetMoniker(OLEGETMONIKER_TEMPFORUSER, OLEWHICHMK_OBJFULL, &moniker)) && moniker) {
            IBindCtx* bind = nullptr;
            if (SUCCEEDED(CreateBindCtx(0, &bind)) && bind) {
                moniker->GetDisplayName(bind, nullptr, &source);
                bind->Release();
            }
            moniker->Release();
        }
    }
    SIZEL extent = {0, 0};
    if (size) {
        extent = *size;
    } else if (object && FAILED(object->GetExtent(aspect, &extent))) {
        extent = {0, 0};
    }
    DWORD status = 0;
    if (object && FAILED(object->GetMiscStatus(aspect, &status))) status = 0;
    HGLOBAL block =
        BuildObjectDescriptor(classId, aspect, extent, point, status, typeName, source ? source : sourceOfCopy);
    CoTaskMemFree(typeName);
    CoTaskMemFree(source);
    return block;
}

DVTARGETDEVICE* BuildTargetDevice(const PRINTDLGW* printDialog) {
    if (!printDialog || !printDialog->hDevNames || !printDialog->hDevMode) return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(printDialog->hDevNames));
    auto* mode = static_cast<DEVMODEW*>(GlobalLock(printDialog->hDevMode));
    DVTARGETDEVICE* device = nullptr;
    if (names && mode) {
        // The names part ends with the string at the largest of its offsets.
        WORD last = names->wDriverOffset;
        if (names->wDeviceOffset > last) last = names->wDeviceOffset;
        if (names->wOutputOffset > last) last = names->wOutputOffset;
        const wchar_t* lastText = reinterpret_cast<const wchar_t*>(names) + last;
        const size_t namesBytes = (size_t(last) + std::wcslen(lastText) + 1) * sizeof(wchar_t);
        const size_t modeBytes = size_t(mode->dmSize) + mode->dmDriverExtra;
        const size_t total = 4 + namesBytes + modeBytes;
        device = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(total));
        if (device) {
            auto* bytes = reinterpret_cast<uint8_t*>(device);
            std::memcpy(bytes + 4, names, namesBytes);
            device->tdSize = DWORD(total);
            // Offsets count from the block's start: the size word moves them on.
            device->tdDriverNameOffset = WORD(names->wDriverOffset * sizeof(wchar_t) + 4);
            device->tdDeviceNameOffset = WORD(names->wDeviceOffset * sizeof(wchar_t) + 4);
            device->tdPortNameOffset = WORD(names->wOutputOffset * sizeof(wchar_t) + 4);
            device->tdExtDevmodeOffset = WORD(namesBytes + 4);
            std::memcpy(bytes + 4 + namesBytes, mode, modeBytes);
        }
    }
    if (names) GlobalUnlock(printDialog->hDevNames);
    if (mode) GlobalUnlock(printDialog->hDevMode);
    return device;
}

void CenterWindowOnScreen(HWND window) {
    RECT r{};
    if (!window || !GetWindowRect(window, &r)) return;
    const int width = r.right - r.left, height = r.bottom - r.top;
    MoveWindow(window, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
               width, height, TRUE);
}

HRESULT ResolveShellLink(HWND owner, const wchar_t* path, wchar_t* out) {
    IShellLinkW* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link));
    if (FAILED(hr)) return hr;
    IPersistFile* file = nullptr;
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr)) hr = file->Load(path, STGM_READ);
    if (SUCCEEDED(hr)) hr = link->Resolve(owner, SLR_ANY_MATCH);
    wchar_t target[MAX_PATH + 1] = L"";
    if (SUCCEEDED(hr)) hr = link->GetPath(target, MAX_PATH + 1, nullptr, SLGP_SHORTPATH);
    if (SUCCEEDED(hr) && hr != S_FALSE) {
        target[MAX_PATH] = 0;
        std::wcscpy(out, target);  // the caller may pass `path` itself
    }
    if (file) file->Release();
    link->Release();
    return hr;
}

HRESULT CreateShellLink(const wchar_t* target, const wchar_t* shortcut, const wchar_t* description) {
    IShellLinkW* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link));
    if (FAILED(hr)) return hr;
    link->SetPath(target);
    link->SetDescription(description ? description : L"");
    IPersistFile* file = nullptr;
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr)) {
        hr = file->Save(shortcut, TRUE);
        file->Release();
    }
    link->Release();
    return hr;
}

BOOL GetWindowClientRect(const HWND* window, RECT* rect) { return GetClientRect(window ? *window : nullptr, rect); }
