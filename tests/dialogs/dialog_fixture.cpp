/*
 * Gives each dialog test the same start and checks that it leaves nothing open. The language
 * scope, the scratch settings folder and the control classes are made once and kept in globals for
 * the tests that follow. The settings, images, menus, theme and message state are set again before
 * each test. TearDown then counts what is left over.
 */
#include "dialog_fixture.h"

#include <memory>

#include "base/int_math.h"
#include "controls/button_images.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/control_painters.h"
#include "controls/list_box.h"
#include "controls/list_header.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "controls/window_services.h"
#include "shell/menus.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {
std::unique_ptr<LanguageFolderScope> gLanguage;
std::unique_ptr<ScratchFolder> gSettings;
bool gRegistered = false;
}  // namespace

void DialogTest::SetUp() {
    if (!gLanguage) {
        gLanguage = std::make_unique<LanguageFolderScope>(WindowsPathOf(QLV_TEST_DIALOG_LANGUAGE));
        ASSERT_EQ(1, LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId));
        gSettings = std::make_unique<ScratchFolder>();
        // The path is set before ReadControlSettings, so the first read already finds the scratch
        // file.
        SetSettingsFilePath(gSettings->File(L"qlvconfig.ini").c_str());
    }
    ReadControlSettings();
    App().instance = GetModuleHandleW(nullptr);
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
    ASSERT_EQ(1, LoadButtonImages());
    WriteSettingInt(SettingId(1012), SettingId(18332), 1);
    StartMenus();
    DetectUiTheme();
    ASSERT_EQ(1, RegisterDialogClass(App().instance));
    // A test that stops at a failed ASSERT may leave its hook set; the next one must not inherit
    // it.
    SetMessageHook(nullptr);
    SetMessagesQuiet(false);
}

void DialogTest::TearDown() {
    EXPECT_EQ(0, CountBoundInstances()) << "a bound dialog was left behind";
    EXPECT_EQ(0, DialogDriver::CountDialogs()) << "a dialog window was left open";
}

// The low word of the base units is the width, the high word the height. With base units 8 by 16,
// 10 units give 10 * 8 / 4 = 20 pixels across and 10 * 16 / 8 = 20 down.
int AcrossUnits(int units) { return int(MulDivUnsigned(uint32_t(units), qlv::GetDialogBaseUnits() & 0xFFFF, 4)); }
int DownUnits(int units) { return int(MulDivUnsigned(uint32_t(units), qlv::GetDialogBaseUnits() >> 16, 8)); }
