// The view and edit options of section 1012: defaults leave no line in the
// settings file, other values go back as they were read.
#include <gtest/gtest.h>

#include <string>

#include "services/application_record.h"
#include "view/view_device_contexts.h"
#include "shell/document_module_exit.h"
#include "graphics/pattern_tables.h"
#include "services/settings.h"
#include "shell/view_options.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

class ViewOptions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(texts.Loaded());
        SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
        ResetViewOptionsForTest();
    }
    void TearDown() override {
        FlushIniFiles();
        SetSettingsFilePath(L"");
        ResetViewOptionsForTest();
    }
    std::wstring Stored(uint32_t key) {
        wchar_t value[40] = L"";
        GetSettingString(SettingId(1012), SettingId(key), L"<none>", value, 40);
        return value;
    }
    ShippedTexts texts;
    ScratchFolder folder;
};

}  // namespace

TEST_F(ViewOptions, DefaultsLeaveOnlyTheScriptOption) {
    LoadViewOptions();
    EXPECT_EQ(GlobalViewOptions(1) & 0x3, 0x3u);  // backups, new windows
    EXPECT_EQ(GlobalViewOptions(2) & 0x80, 0u);    // key 16749 stores its bit inverted
    EXPECT_EQ(GetViewOptionValue(16762), 8);
    EXPECT_EQ(App().messageBeep, 1);
    SaveViewOptions();
    EXPECT_TRUE(Stored(16815) == L"0" || Stored(16815) == L"1");
    for (uint32_t key : {16753u, 16743u, 16749u, 16745u, 16762u, 16779u, 18333u, 17073u, 17115u})
        EXPECT_EQ(Stored(key), L"<none>") << key;
}

TEST_F(ViewOptions, ValuesOtherThanTheDefaultsGoBack) {
    const struct {
        uint32_t key;
        const wchar_t* value;
        int word;
        uint32_t bits, expected;
    } cases[] = {
        {16753, L"0", 1, 0x1, 0},          {16752, L"1", 2, 0x8000, 0x8000}, {16749, L"0", 2, 0x80, 0x80},
        {16745, L"5", 2, 0xF00, 0},        {16745, L"1280", 2, 0xF00, 0x500}, {17115, L"1", 1, 0x20000, 0x20000},
        {17073, L"0", 2, 0x1, 0},          {16815, L"1", 1, 0x80, 0x80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ResetViewOptionsForTest();
        WriteSettingString(SettingId(1012), SettingId(c.key), c.value);
        LoadViewOptions();
        EXPECT_EQ(GlobalViewOptions(c.word) & c.bits, c.expected);
        SaveViewOptions();
        // The masked group keeps only its bits: 5 has none of 0xF00.
        const std::wstring expected = c.key == 16745 && c.expected == 0 ? L"<none>" : c.value;
        EXPECT_EQ(Stored(c.key), expected);
        WriteSettingString(SettingId(1012), SettingId(c.key), nullptr);
    }
    WriteSettingString(SettingId(1012), SettingId(16762), L"12");
    WriteSettingString(SettingId(1012), SettingId(18333), L"0");
    ResetViewOptionsForTest();
    LoadViewOptions();
    EXPECT_EQ(GetViewOptionValue(16762), 12);
    EXPECT_EQ(App().messageBeep, 0);
    SaveViewOptions();
    EXPECT_EQ(Stored(16762), L"12");
    EXPECT_EQ(Stored(18333), L"0");
    App().messageBeep = 1;
}

// At exit the settings older versions left go, the others stay, the build
// string is written, and what the document windows shared is freed.
TEST_F(ViewOptions, ExitRemovesObsoleteSettingsAndWritesTheBuild) {
    const SettingName program = SettingId(1012);
    WriteSettingString(program, L"OLE", L"1");
    WriteSettingString(program, L"StatusStrip", L"1");
    WriteSettingString(program, SettingId(16753), L"0");
    WriteSettingString(L"Btnbar", L"Count", L"3");
    WriteSettingString(L"History", L"File1", L"a.doc");
    LoadViewOptions();
    ApplicationRecord& app = App();
    app.documentMenu = CreateMenu();
    const HMENU documentMenu = app.documentMenu;
    SetPatternBitmap(0, false, CreateBitmap(8, 8, 1, 1, nullptr));
    ASSERT_TRUE(CreateSharedViewDC(nullptr, 64, 16));
    ExitDocumentModule();
    EXPECT_FALSE(IsMenu(documentMenu));
    EXPECT_EQ(app.documentMenu, nullptr);
    EXPECT_EQ(GetPatternBitmap(0, false), nullptr);
    EXPECT_EQ(GetSharedViewDC(), nullptr);
    wchar_t value[80] = L"";
    const auto stored = [&](SettingName section, SettingName key) {
        GetSettingString(section, key, L"<none>", value, 80);
        return std::wstring(value);
    };
    EXPECT_EQ(L"<none>", stored(program, L"OLE"));
    EXPECT_EQ(L"<none>", stored(program, L"StatusStrip"));
    EXPECT_EQ(L"<none>", stored(L"Btnbar", L"Count"));
    EXPECT_EQ(L"<none>", stored(L"History", L"File1"));
    EXPECT_EQ(L"0", stored(program, SettingId(16753)));
    EXPECT_NE(L"<none>", stored(program, L"Win32Info"));
}
