/*
 * Brings the process and each test to a known starting state. The language files, the scratch
 * settings file and the window classes are set up once and shared by all later tests, while the
 * settings, the images and look 1 are loaded again for every test. A look travels through the
 * registry and the settings file, so UseLook writes both before it starts the menus and detects
 * the theme. TearDown resets the colour name and the hooks, so one test does not act on the next.
 */
#include "controls_fixture.h"

#include "controls/button_images.h"
#include "controls/combo_box.h"
#include "controls/list_box.h"
#include "controls/control_painters.h"
#include "controls/ui_bitmaps.h"
#include "dialogs/message_box.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "shell/menus.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

std::unique_ptr<LanguageFolderScope> gLanguage;
std::unique_ptr<ScratchFolder> gSettingsFolder;
bool gRegistered = false;

const wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";

void SetColourName(const wchar_t* name) {
    HKEY key;
    if (RegCreateKeyW(HKEY_CURRENT_USER, kThemeKey, &key) != ERROR_SUCCESS) return;
    // The size is in bytes and includes the terminating zero: "NormalColor" has 11 characters and
    // is written as (11 + 1) * 2 = 24 bytes. A null name deletes the value.
    if (name)
        RegSetValueExW(key, L"ColorName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                       DWORD((wcslen(name) + 1) * 2));
    else
        RegDeleteValueW(key, L"ColorName");
    RegCloseKey(key);
}

}  // namespace

void ControlsTest::SetUp() {
    if (!gLanguage) {
        gLanguage = std::make_unique<LanguageFolderScope>(TestProgramFolder());
        ASSERT_EQ(1, LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId));
        gSettingsFolder = std::make_unique<ScratchFolder>();
        SetSettingsFilePath(gSettingsFolder->File(L"qlvconfig.ini").c_str());
    }
    ReadControlSettings();
    App().instance = GetModuleHandleW(nullptr);
    // A window class can be registered only once under its name in a process, so the flag outlives
    // the single test.
    if (!gRegistered) {
        RegisterButtonClass(App().instance);
        RegisterScrollBarClass(App().instance);
        RegisterStaticClass(App().instance);
        RegisterEditClass(App().instance);
        RegisterListBoxClass(App().instance);
        RegisterComboBoxClasses(App().instance);
        gRegistered = true;
    }
    SetMessagesQuiet(true);
    ASSERT_EQ(1, LoadButtonImages());
    LoadListBoxImages();
    UseLook(1);
}

void ControlsTest::TearDown() {
    SetColourName(nullptr);
    WriteSettingString(SettingId(1012), SettingId(18332), nullptr);
    SetPopupMenuHook(nullptr);
    SetMessageHook(nullptr);
}

void ControlsTest::UseLook(int look, const wchar_t* colourName) {
    SetColourName(colourName);
    WriteSettingInt(SettingId(1012), SettingId(18332), look);
    StartMenus();
    DetectUiTheme();
}

SysColourScope::SysColourScope(std::initializer_list<std::pair<int, COLORREF>> colours) {
    std::vector<COLORREF> values;
    for (const auto& c : colours) {
        indexes.push_back(c.first);
        // All old colours are read before SetSysColors is called once for the whole list, so even
        // an index listed twice saves its original colour. The saved colours stay in step with the
        // indexes, as the destructor passes both as parallel arrays.
        saved.push_back(GetSysColor(c.first));
        values.push_back(c.second);
    }
    SetSysColors(int(indexes.size()), indexes.data(), values.data());
}

// System colours are shared by the whole desktop, so the change lasts beyond the test unless this
// scope is left normally.
SysColourScope::~SysColourScope() { SetSysColors(int(indexes.size()), indexes.data(), saved.data()); }
