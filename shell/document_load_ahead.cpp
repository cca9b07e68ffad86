#include "shell/document_load_ahead.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/thread_roles.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "graphics/colours.h"
#include "graphics/measure_contexts.h"
#include "graphics/printer_devices.h"
#include "nativefmt/load_dispatch.h"
#include "services/debug_log.h"
#include "shell/command_line.h"
#include "shell/default_page.h"
#include "view/document_life.h"

namespace {

struct ReadAhead {
    std::wstring path;
    int type = 0;
    Document* doc = nullptr;
    HANDLE thread = nullptr;
    // Written by the reading thread, read once it has ended.
    int loaded = 0;
    bool needsMainThread = false;
    std::string why;
    std::vector<FontEntry> fonts;
};
ReadAhead* gAhead = nullptr;

DWORD WINAPI ReadOnItsThread(void* data) {
    auto* ahead = static_cast<ReadAhead*>(data);
    // Font name indexes an earlier read beside the main thread left.
    FlushFontCache(nullptr);
    wchar_t buffer[262];
    swprintf(buffer, 262, L"%ls", ahead->path.c_str());
    ahead->loaded = LoadDocumentByType(ahead->doc, buffer, ahead->type, 0);
    ahead->needsMainThread = MainThreadNeeded();
    ahead->why = MainThreadNeededReason();
    int count = 0;
    const FontEntry* fonts = GetInstalledFonts(&count);
    ahead->fonts.assign(fonts, fonts + count);
    return 0;
}

// The read looked its fonts up in the list this thread's read would have.
bool SameFonts(const std::vector<FontEntry>& fonts) {
    int count = 0;
    const FontEntry* installed = GetInstalledFonts(&count);
    return size_t(count) == fonts.size() && (count == 0 || memcmp(installed, fonts.data(), sizeof(FontEntry) * size_t(count)) == 0);
}

void EndRead(ReadAhead* ahead) {
    WaitForSingleObject(ahead->thread, INFINITE);
    CloseHandle(ahead->thread);
}

}  // namespace

void StartReadAhead(const std::vector<std::wstring>& items) {
    if (gAhead) return;
    std::wstring path;
    for (const std::wstring& item : items) {
        const CommandLineItem parsed = ParseCommandLineItem(item);
        if (parsed.print) return;
        if (!path.empty() || parsed.path.empty()) continue;
        const std::wstring resolved = ResolveCommandLinePath(parsed.path);
        // A table becomes a data source, not a document.
        if (resolved.size() >= 4 && _wcsicmp(resolved.c_str() + resolved.size() - 4, L".dbf") == 0) return;
        path = resolved;
    }
    if (path.empty()) return;
    auto* ahead = new ReadAhead;
    ahead->path = path;
    ahead->doc = NewDocument(GetDefaultPageRecord(), 0);
    if (!ahead->doc) {
        delete ahead;
        return;
    }
    NameMainThread();
    ahead->thread = CreateThread(nullptr, 0, ReadOnItsThread, ahead, 0, nullptr);
    if (!ahead->thread) {
        FreeDocument(ahead->doc);
        delete ahead;
        return;
    }
    gAhead = ahead;
}

Document* TakeReadAhead(const wchar_t* path, int type) {
    ReadAhead* ahead = gAhead;
    if (!ahead || !path || type != ahead->type || _wcsicmp(path, ahead->path.c_str()) != 0) return nullptr;
    gAhead = nullptr;
    const ULONGLONG waitFrom = GetTickCount64();
    EndRead(ahead);
    const int waited = int(GetTickCount64() - waitFrom);
    Document* doc = ahead->doc;
    const bool taken = ahead->loaded && !ahead->needsMainThread && SameFonts(ahead->fonts);
    LogPrintf(1, L"ReadAhead <%s>: %s after waiting %d ms%hs%hs", ahead->path.c_str(), taken ? L"taken" : L"read again",
              waited, ahead->why.empty() ? "" : ": ", ahead->why.c_str());
    delete ahead;
    if (!taken) {
        FreeDocument(doc);
        return nullptr;
    }
    // As a document made now is: measured on the device the documents are
    // formatted on (made meanwhile); and as a read here leaves them: the
    // document's colours chosen.
    doc->measuringDevice = GetDocumentFormattingDevice(0);
    SelectDocumentColours(&doc->colours);
    return doc;
}

void DropReadAhead() {
    ReadAhead* ahead = gAhead;
    if (!ahead) return;
    gAhead = nullptr;
    EndRead(ahead);
    FreeDocument(ahead->doc);
    delete ahead;
}
