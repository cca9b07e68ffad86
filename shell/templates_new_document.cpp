#include "shell/templates_new_document.h"

#include <cwchar>

#include "base/paths.h"
#include "base/time_values.h"
#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "shell/default_page.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "shell/document_activation.h"
#include "view/document_life.h"
#include "shell/document_open.h"
#include "shell/frame_window.h"
#include "services/settings.h"
#include "shell/templates_folder.h"
#include "view/view_windows.h"

namespace {

constexpr uint32_t kDefaultFormatKey = 18384;

// The save format a new document takes from the default-format setting
// (0 keeps the one the reader set).
int DefaultFormatCode(int setting) {
    if (setting == 1) return 15;
    if (setting == 2) return 2;
    return 13;
}

// The next free untitled number among the open document windows.
int NextUntitledNumber() {
    int highest = 0;
    HWND client = App().mdiClientWindow;
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
        if (const Document* doc = DocumentOfWindow(c))
            if (doc->untitledNumber > highest) highest = doc->untitledNumber;
    return highest + 1;
}

// A document window for a document read already; it owns the document from
// now on (freed when the window cannot be made).
HWND OpenWindowOfNewDocument(Document* doc) {
    BuildDocumentKeyTable(doc);
    doc->untitledNumber = NextUntitledNumber();
    wchar_t title[300];
    FormatWindowTitle(nullptr, title, 300, doc->untitledNumber, kDocumentTitleSuffixText);
    return CreateDocumentChildWindow(doc, title);
}

}  // namespace

int LoadDocumentAsNew(Document* doc, const wchar_t* path) {
    if (!doc || !path || !path[0]) return 0;
    wchar_t buffer[262];
    swprintf(buffer, 262, L"%ls", path);
    SetDocumentLoading(true);
    // Read as a copy: the template file is never kept open by the document.
    const int loaded = LoadDocumentByType(doc, buffer, 0, 1) ? 1 : 0;
    SetDocumentLoading(false);
    if (!loaded) return 0;
    int32_t now = 0;
    GetCurrentTime(&now);
    doc->creationTime = now;
    const int setting = GetSettingInt(SettingId(1012), SettingId(kDefaultFormatKey), 0);
    if (setting) doc->detectedFormat = DefaultFormatCode(setting);
    // A write-protected template still gives a document the user may save.
    doc->readOnly = 0;
    doc->fileName[0] = 0;
    doc->modified = 0;
    return 1;
}

void GetDefaultTemplatePath(wchar_t* out, int capacity) {
    if (capacity <= 0) return;
    out[0] = 0;
    wchar_t name[261];
    GetDefaultTemplateName(name, 261);
    wchar_t path[522];
    if (IsAbsolutePath(name))
        swprintf(path, 522, L"%ls", name);
    else
        swprintf(path, 522, L"%ls%ls", TemplateFolder(), name);
    if (int(wcslen(path)) >= capacity || !ReadTemplateDescription(path, nullptr)) return;
    wcscpy(out, path);
}

int NewFromDefaultTemplate(View*, int flag) {
    if (!App().mdiClientWindow) return 0;
    wchar_t path[261];
    GetDefaultTemplatePath(path, 261);
    if (!path[0]) return OpenDocumentWindow(nullptr) && !flag ? 1 : 0;
    SetBusyCursor(App().frameWindow, 16009);
    Document* doc = NewDocument(GetDefaultPageRecord(), 0);
    const bool loaded = doc && LoadDocumentAsNew(doc, path);
    SetBusyCursor(nullptr, 0);
    if (!loaded) {
        FreeDocument(doc);
        // The reader said why; the user still gets the new document asked for.
        return OpenDocumentWindow(nullptr) && !flag ? 1 : 0;
    }
    HWND child = OpenWindowOfNewDocument(doc);
    return child && !flag ? 1 : 0;
}
