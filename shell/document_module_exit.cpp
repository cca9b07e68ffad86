/*
 * Sets up the shared painting resources at start-up and takes down the document side at exit.
 * ExitDocumentModule runs the whole shutdown: settings are written first, then the clipboard data,
 * fonts, device contexts, brushes, key tables and menus are released. It works on the application
 * record and clears the pointers there to what it has freed.
 */
#include "shell/document_module_exit.h"

#include <initializer_list>

#include "dialogs/quick_path.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "layout/line_records.h"
#include "view/view_device_contexts.h"
#include "shell/about_splash.h"
#include "services/application_record.h"
#include "layout/hyphenation_engine.h"
#include "controls/key_table.h"
#include "shell/menus.h"
#include "shell/message_loop.h"
#include "graphics/painting_resources.h"
#include "graphics/pattern_tables.h"
#include "graphics/printer_devices.h"
#include "services/settings.h"
#include "shell/view_options.h"
#include "view/clipboard_state.h"
#include "view/view_cursor.h"

void DeleteObsoleteSettings() {
    const SettingName program = SettingId(kProgramSectionId);
    // A null value removes the key; below, a null key removes the whole section.
    for (const wchar_t* key : {L"OLE", L"CtrlStrip", L"StatusStrip"}) WriteSettingString(program, key, nullptr);
    for (const wchar_t* section : {L"Setup", L"Btnbar", L"SpellCheck", L"History"})
        WriteSettingString(section, nullptr, nullptr);
}

int CreateDocumentBrushes(HINSTANCE instance) {
    // A missing brush only draws less: start-up goes on.
    CreatePaintingResources();
    // Neither this call nor the one before it is checked, so the result is 1 whatever could be
    // made.
    LoadPatternBitmaps(instance);
    return 1;
}

// Frees more than CreateDocumentBrushes makes: the border pens and the layout-context pool go here
// too.
void FreeDocumentModuleBrushes() {
    FreeBorderPens();
    FreePaintingResources();
    FreePatternBitmaps();
    FreeLayoutContextPool();
}

void ExitDocumentModule() {
    DeleteObsoleteSettings();
    WriteWin32Info();
    SaveViewOptions();
    ApplicationRecord& app = App();
    // What the clipboard still holds of ours was rendered when the frame
    // went; the fonts of documents still open go out of the font cache.
    ReleaseClipboardData();
    // Goes by view, so a document shown in two views is flushed twice; views without a document
    // are passed over.
    for (View* view = FirstView(); view; view = view->nextView)
        if (view->document) FlushFontCache(view->document);
    FreeSharedViewDC();
    EndFormattingDevices();
    FreeDocumentModuleBrushes();
    // The active table is let go before the global one is freed, as they may be the same table.
    SetActiveKeyTable(nullptr);
    FreeKeyTable(app.globalKeyTable);
    app.globalKeyTable = app.activeKeyTable = nullptr;
    CloseHyphenationEngine();
    FreeHyphenationCache();
    FreeQuickPaths();
    DestroyOwnMenu(app.documentMenu);
    app.documentMenu = nullptr;
    // Cleared without a destroy call of its own; only documentMenu is handed to DestroyOwnMenu.
    app.windowMenu = nullptr;
}
