/*
 * Prepares what real dialogs need in a test process: language text, a scratch settings file,
 * window classes, button images, menus and the theme. The language and settings scopes are held in
 * globals, so they outlive the test that made them and later calls reuse them. The remaining steps
 * run again on later calls, which puts settings and message handling back to a known state.
 */
#include "tests/support/docdlg_shipped_dialogs.h"

#include <memory>

#include "controls/button_images.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/control_painters.h"
#include "controls/list_box.h"
#include "controls/list_header.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "shell/menus.h"
#include "services/settings.h"
#include "controls/window_services.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {
std::unique_ptr<LanguageFolderScope> gLanguage;
std::unique_ptr<ScratchFolder> gSettings;
bool gRegistered = false;
}  // namespace

int PrepareShippedDialogs() {
    if (!gLanguage) {
        gLanguage = std::make_unique<LanguageFolderScope>(TestProgramFolder());
        if (LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId) != 1) return 0;
        gSettings = std::make_unique<ScratchFolder>();
        // The path is set before any setting is read or written below, so tests work on the
        // scratch file.
        SetSettingsFilePath(gSettings->File(L"qlvconfig.ini").c_str());
    }
    ReadControlSettings();
    App().instance = GetModuleHandleW(nullptr);
    // Windows refuses to register the same class name twice for one module, so later calls skip
    // this block.
    if (!gRegistered) {
        RegisterButtonClass(App().instance);
        RegisterScrollBarClass(App().instance);
        RegisterStaticClass(App().instance);
        RegisterEditClass(App().instance);
        RegisterListBoxClass(App().instance);
        RegisterComboBoxClasses(App().instance);
        RegisterListHeaderClass();
        gRegistered = true;
    }
    if (LoadButtonImages() != 1) return 0;
    // The classic look, as the dialog framework's tests use.
    WriteSettingInt(SettingId(1012), SettingId(18332), 1);
    StartMenus();
    DetectUiTheme();
    if (RegisterDialogClass(App().instance) != 1) return 0;
    // A hook or quiet mode left by an earlier test would change how messages appear in this one.
    SetMessageHook(nullptr);
    SetMessagesQuiet(false);
    return 1;
}
