/*
 * Prepares the process so that dialog tests can run real dialogs without stopping at a message
 * box. The first test registers the control classes and makes a scratch settings folder that later
 * tests reuse; texts, settings, images, menus and the dialog class are set up again for each test.
 * Refusals pass through a message hook into one shared list that the tests read, and teardown
 * removes the hook and checks that no dialog is left.
 */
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
#include "controls/dialog_fonts.h"
#include "dialogs/message_box.h"
#include "services/application_record.h"
#include "shell/menus.h"
#include "services/settings.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

std::vector<uint32_t> gSectionLayoutShown;
static int Record(uint32_t id) {
    gSectionLayoutShown.push_back(id);
    return IDOK;
}

// Defined here because the header only declares ShippedTexts, and destroying the unique_ptr member
// needs the complete type.
SectionLayoutDialogTest::SectionLayoutDialogTest() = default;
SectionLayoutDialogTest::~SectionLayoutDialogTest() = default;

void SectionLayoutDialogTest::SetUp() {
    // Static, so the folder outlives each test; the pointer also marks the one-time class
    // registration as done.
    static std::unique_ptr<ScratchFolder> settings;
    if (!settings) {
        settings = std::make_unique<ScratchFolder>();
        App().instance = GetModuleHandleW(nullptr);
        RegisterButtonClass(App().instance);
        RegisterScrollBarClass(App().instance);
        RegisterStaticClass(App().instance);
        RegisterEditClass(App().instance);
        RegisterListBoxClass(App().instance);
        RegisterComboBoxClasses(App().instance);
        RegisterListHeaderClass();
    }
    // A refusal shown while setting up is recorded, not left open.
    gSectionLayoutShown.clear();
    SetMessageHook(Record);
    texts_ = std::make_unique<ShippedTexts>();
    SetSettingsFilePath(settings->File(L"qlvconfig.ini").c_str());
    ASSERT_TRUE(texts_->Loaded());
    ReadControlSettings();
    App().instance = GetModuleHandleW(nullptr);
    ASSERT_EQ(1, LoadButtonImages());
    StartMenus();
    DetectUiTheme();
    ASSERT_EQ(1, RegisterDialogClass(App().instance));
    SetMessagesQuiet(false);
    gSectionLayoutShown.clear();
}

void SectionLayoutDialogTest::TearDown() {
    SetMessageHook(nullptr);
    EXPECT_EQ(0, CountBoundInstances());
    EXPECT_EQ(0, DialogDriver::CountDialogs());
}
