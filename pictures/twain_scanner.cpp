/*
 * Gets an image from the default TWAIN source by climbing the protocol's states and coming back
 * down: load and open the manager, open the source, set capabilities, enable its user interface,
 * pump messages until a transfer or a close request, then undo these steps in reverse.
 * Acquisition, source selection and the availability test share the loader and one window, held in
 * twainWindow. LoadTwainSourceManager makes that window even when it returns null, so
 * UnloadTwainSourceManager has to follow in both cases.
 */
#include "pictures/twain_scanner.h"

#include <cstring>
#include <cwchar>

namespace {

HWND twainWindow = nullptr;
int twainAvailable = -1;

LRESULT CALLBACK TwainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

void MakeTwainWindow() {
    if (twainWindow && IsWindow(twainWindow)) return;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TwainWindowProc;
    wc.cbWndExtra = 40;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DVTwain";
    RegisterClassW(&wc);  // fails harmlessly when registered already
    // It has no size and is not visible; it serves as the parent that the manager and the source
    // are given.
    twainWindow = CreateWindowExW(WS_EX_TOPMOST, L"DVTwain", L"TWAIN", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
}

TwainIdentity ApplicationIdentity() {
    TwainIdentity id = {};
    id.version.majorNum = 1;
    id.version.minorNum = 0;
    id.version.language = 13;  // English
    id.version.country = 1;    // USA
    strcpy(id.version.info, "V 1.0");
    id.protocolMajor = 1;
    id.protocolMinor = 9;
    id.supportedGroups = kTwDgControl | kTwDgImage;
    strcpy(id.manufacturer, "Dravinel Software GmbH");
    strcpy(id.productFamily, "Quillora Viewer");
    strcpy(id.productName, "Quillora Viewer");
    return id;
}

// A manager whose version text is "1,6,0,1" is not used.
bool RefusedVersion(const wchar_t* path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    // A file without version data is not refused, nor is one whose strings stand under another
    // language and code page than the one queried below.
    if (!size) return false;
    void* block = HeapAlloc(GetProcessHeap(), 0, size);
    if (!block) return false;
    bool refused = false;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (GetFileVersionInfoW(path, 0, size, block) &&
        VerQueryValueW(block, L"\\StringFileInfo\\040904E4\\FileVersion", reinterpret_cast<void**>(&value), &length) &&
        value && wcscmp(value, L"1,6,0,1") == 0)
        refused = true;
    HeapFree(GetProcessHeap(), 0, block);
    return refused;
}

}  // namespace

void GetTwainSourceManagerPath(wchar_t* buffer, int capacity) {
    buffer[0] = 0;
    wchar_t folder[MAX_PATH + 1];
#ifdef _WIN64
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH + 1);
    const wchar_t* name = L"twain_32.dll";
#else
    const UINT n = GetWindowsDirectoryW(folder, MAX_PATH + 1);
    const wchar_t* name = L"TWAIN_32.DLL";
#endif
    // n is the length without the terminator, or the size needed when the folder does not fit,
    // hence the test against MAX_PATH. For C:\Windows the result needs 10 + 1 + 12 + 1 = 24
    // characters. On failure the caller finds an empty string.
    if (!n || n > MAX_PATH || size_t(n) + 1 + wcslen(name) + 1 > size_t(capacity)) return;
    wcscpy(buffer, folder);
    if (buffer[n - 1] != L'\\') wcscat(buffer, L"\\");
    wcscat(buffer, name);
}

HWND GetTwainWindow() { return twainWindow; }

HMODULE LoadTwainSourceManager(TwainEntry* entry) {
    if (entry) *entry = nullptr;
    HMODULE library = nullptr;
    wchar_t path[MAX_PATH + 20];
    GetTwainSourceManagerPath(path, MAX_PATH + 20);
    if (path[0] && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES && !RefusedVersion(path)) {
        // The altered search path makes the library's own folder the first place searched for the
        // modules it depends on; it needs a full path.
        library = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        auto found = library ? reinterpret_cast<TwainEntry>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(1)))) : nullptr;
        if (library && !found) {
            FreeLibrary(library);
            library = nullptr;
        }
        if (entry) *entry = found;
    }
    MakeTwainWindow();
    return library;
}

// Takes null too, to remove the window after a failed load. It has to run on the thread that
// loaded, since a window can be destroyed by its own thread alone.
void UnloadTwainSourceManager(HMODULE library) {
    if (twainWindow) DestroyWindow(twainWindow);
    twainWindow = nullptr;
    if (library) FreeLibrary(library);
}

// After 1 the caller owns the container and frees it; after 0 there is nothing to free.
int MakeTwainOneValue(TwainCapability* capability, uint16_t id, uint16_t itemType, uint32_t value) {
    if (!capability) return 0;
    capability->cap = id;
    capability->conType = kTwOneValue;
    capability->container = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(TwainOneValue));
    if (!capability->container) return 0;
    auto* one = static_cast<TwainOneValue*>(GlobalLock(capability->container));
    one->itemType = itemType;
    one->item = value;
    GlobalUnlock(capability->container);
    return 1;
}

// Turns a one-bit image whose colour 1 is black into one whose colour 0 is black and colour 1
// white. Inverting the bits along with the palette keeps a black-on-white picture looking the
// same; other images are left as they are.
void NormaliseMonochromeDib(HGLOBAL dib) {
    if (!dib) return;
    const SIZE_T size = GlobalSize(dib);
    auto* data = static_cast<uint8_t*>(GlobalLock(dib));
    if (!data) return;
    BITMAPINFOHEADER h;
    if (size >= 40 + 8) {
        memcpy(&h, data, 40);
        // Rows are padded to 4 bytes: a width of 100 gives 131 / 32 * 4 = 16.
        const uint64_t stride = (uint64_t(h.biWidth > 0 ? h.biWidth : 0) + 31) / 32 * 4;
        // A negative height marks a top-down image; widening before the minus keeps the lowest
        // 32-bit value from overflowing.
        const uint64_t rows = uint64_t(h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight);
        const uint64_t colours = h.biClrUsed ? h.biClrUsed : 2;
        const uint64_t bitsAt = uint64_t(h.biSize) + colours * 4;
        uint8_t* entry1 = data + h.biSize + 4;
        // The size test comes before the palette bytes are read, so a header that claims more than
        // the block holds is left alone.
        if (h.biBitCount == 1 && h.biSize >= 40 && colours >= 2 && bitsAt + stride * rows <= size &&
            entry1[0] == 0 && entry1[1] == 0 && entry1[2] == 0) {
            for (uint64_t i = 0; i < stride * rows; ++i) data[bitsAt + i] = uint8_t(~data[bitsAt + i]);
            uint8_t* entry0 = data + h.biSize;
            entry0[0] = entry0[1] = entry0[2] = 0;
            entry1[0] = entry1[1] = entry1[2] = 255;
        }
    }
    GlobalUnlock(dib);
}

HGLOBAL AcquireFromScanner(HWND window, int pixelType) {
    TwainEntry dsm = nullptr;
    HMODULE library = LoadTwainSourceManager(&dsm);
    if (!library) {
        UnloadTwainSourceManager(nullptr);
        return nullptr;
    }
    TwainIdentity app = ApplicationIdentity(), source = {};
    HGLOBAL image = nullptr;
    HWND parent = twainWindow;
    if (dsm(&app, nullptr, kTwDgControl, kTwDatParent, kTwMsgOpenDsm, &parent) == kTwrcSuccess) {
        // The empty identity asks for the default source, and the manager fills in the record used
        // from here on.
        if (dsm(&app, nullptr, kTwDgControl, kTwDatIdentity, kTwMsgOpenDs, &source) == kTwrcSuccess) {
            struct Setting {
                uint16_t cap, type;
                uint32_t value;
            } settings[] = {{kCapXferCount, kTwTyInt16, 1}, {kIcapBrightness, kTwTyFix32, 0},
                            {kIcapContrast, kTwTyFix32, 0}, {kIcapPixelType, kTwTyUInt16, 0}};
            // Pixel type stands last so that 0 can leave it out and keep the source's own.
            const int count = pixelType ? 4 : 3;
            settings[3].value = pixelType == 1 ? 0 : pixelType == 2 ? 1 : pixelType == 4 ? 2 : 3;
            for (int i = 0; i < count; ++i) {
                TwainCapability cap = {};
                if (!MakeTwainOneValue(&cap, settings[i].cap, settings[i].type, settings[i].value)) continue;
                // The result is not looked at: a source that refuses a setting goes on with its
                // own value.
                dsm(&app, &source, kTwDgControl, kTwDatCapability, kTwMsgSet, &cap);
                GlobalFree(cap.container);
            }
            TwainUserInterface ui = {1, 0, twainWindow};
            if (dsm(&app, &source, kTwDgControl, kTwDatUserInterface, kTwMsgEnableDs, &ui) == kTwrcSuccess) {
                // The loop below also dispatches messages for the thread's other windows, so the
                // caller's window is disabled to keep the user from working in it meanwhile.
                if (window) EnableWindow(window, FALSE);
                MSG msg;
                bool done = false;
                while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
                    TwainEvent event = {&msg, kTwMsgNull};
                    // The source sees the message first; its transfer and close requests come back
                    // in event.message, which is tested before rc.
                    const uint16_t rc = dsm(&app, &source, kTwDgControl, kTwDatEvent, kTwMsgProcessEvent, &event);
                    if (event.message == kTwMsgXferReady) {
                        HANDLE handle = nullptr;
                        const uint16_t xfer = dsm(&app, &source, kTwDgImage, kTwDatImageNativeXfer, kTwMsgGet, &handle);
                        if (xfer == kTwrcCancel) continue;
                        if (xfer == kTwrcXferDone) {
                            image = static_cast<HGLOBAL>(handle);
                            NormaliseMonochromeDib(image);
                            TwainPendingTransfers pending = {};
                            dsm(&app, &source, kTwDgControl, kTwDatPendingXfers, kTwMsgEndXfer, &pending);
                            // More images may be waiting although one was asked for; they are
                            // discarded so that the source can be disabled.
                            if (pending.count)
                                dsm(&app, &source, kTwDgControl, kTwDatPendingXfers, kTwMsgReset, &pending);
                        }
                        done = true;
                    } else if (event.message == kTwMsgCloseDsReq) {
                        done = true;
                    } else if (rc != kTwrcDsEvent) {
                        TranslateMessage(&msg);
                        DispatchMessageW(&msg);
                    }
                }
                if (window) EnableWindow(window, TRUE);
                dsm(&app, &source, kTwDgControl, kTwDatUserInterface, kTwMsgDisableDs, &ui);
            }
            dsm(&app, nullptr, kTwDgControl, kTwDatIdentity, kTwMsgCloseDs, &source);
        }
        dsm(&app, nullptr, kTwDgControl, kTwDatParent, kTwMsgCloseDsm, &parent);
    }
    UnloadTwainSourceManager(library);
    return image;
}

// Tells whether a default source exists, so a cancelled choice still gives 1.
int SelectTwainSource(HWND, int letUserChoose) {
    TwainEntry dsm = nullptr;
    HMODULE library = LoadTwainSourceManager(&dsm);
    if (!library) {
        UnloadTwainSourceManager(nullptr);
        return 0;
    }
    TwainIdentity app = ApplicationIdentity(), source = {};
    HWND parent = twainWindow;
    int result = 0;
    if (dsm(&app, nullptr, kTwDgControl, kTwDatParent, kTwMsgOpenDsm, &parent) == kTwrcSuccess) {
        if (dsm(&app, nullptr, kTwDgControl, kTwDatIdentity, kTwMsgGetDefault, &source) == kTwrcSuccess) {
            result = 1;
            if (letUserChoose) {
                // The selection names the program by its short family.
                TwainIdentity choice = app;
                strcpy(choice.productFamily, "PXLB");
                TwainIdentity chosen = {};
                // The manager keeps the choice as the default that AcquireFromScanner opens later,
                // so the returned identity is not needed.
                dsm(&choice, nullptr, kTwDgControl, kTwDatIdentity, kTwMsgUserSelect, &chosen);
            }
        }
        dsm(&app, nullptr, kTwDgControl, kTwDatParent, kTwMsgCloseDsm, &parent);
    }
    UnloadTwainSourceManager(library);
    return result;
}

int ShowTwainSourceDialog(HWND window) {
    SelectTwainSource(window, 1);
    return 1;
}

// Looks once and keeps the answer: a manager installed later is not noticed until the program
// starts again.
int IsTwainAvailable() {
    if (twainAvailable < 0) {
        TwainEntry entry = nullptr;
        HMODULE library = LoadTwainSourceManager(&entry);
        twainAvailable = library && entry ? 1 : 0;
        UnloadTwainSourceManager(library);
    }
    return twainAvailable;
}
