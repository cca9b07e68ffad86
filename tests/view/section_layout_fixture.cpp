#include "tests/view/section_layout_fixture.h"

#include <windows.h>

#include <memory>

#include "controls/button_images.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/control_painters.h"
#include "controls/list_box.h"
#include "controls/list_header.h"
#include "dialogs/bound_dialog.h"
#include "dialogs/dialog_fonts.h"
#include "dialogs/message_box.h"
#include "shell/services/application_record.h"
#include "shell/menus.h"
#include "shell/services/settings.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

std::vector<uint32_t> gSectionLayoutShown;
static int Record(uint32_t id) {
    gSectionLayoutShown.push_back(id);
    return IDOK;
}

void SectionLayoutDialogTest::SetUp() {
    static std::unique_ptr<ShippedTexts> texts;
    static std::unique_ptr<ScratchFolder> settings;
    if (!texts) {
        texts = std::make_unique<ShippedTexts>();
        settings = std::make_unique<ScratchFolder>();
        SetSettingsFilePath(settings->File(L"qlvconfig.ini").c_str());
        App().instance = GetModuleHandleW(nullptr);
        RegisterButtonClass(App().instance);
        RegisterScrollBarClass(App().instance);
        RegisterStaticClass(App().instance);
        RegisterEditClass(App().instance);
        RegisterListBoxClass(App().instance);
        RegisterComboBoxClasses(App().instance);
        RegisterListHeaderClass();
    }
    ASSERT_TRUE(texts->Loaded());
    ReadControlSettings();
    App().instance = GetModuleHandleW(nullptr);
    ASSERT_EQ(1, LoadButtonImages());
    StartMenus();
    DetectUiTheme();
    ASSERT_EQ(1, RegisterDialogClass(App().instance));
    SetMessagesQuiet(false);
    gSectionLayoutShown.clear();
    SetMessageHook(Record);
}

void SectionLayoutDialogTest::TearDown() {
    SetMessageHook(nullptr);
    EXPECT_EQ(0, CountBoundInstances());
    EXPECT_EQ(0, DialogDriver::CountDialogs());
}
