#include "ole/startup_link_least.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

bool ResolveShortcutTarget(const wchar_t* linkPath, wchar_t* target) {
    target[0] = 0;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    IPersistFile* file = nullptr;
    bool ok = false;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(linkPath, STGM_READ)) &&
            SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) && target[0])
            ok = true;
        file->Release();
    }
    link->Release();
    return ok;
}
