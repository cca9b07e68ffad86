// The user buttons read from the settings: defaults of the first three,
// labels of unused buttons, built-in pictures for the default icon names in
// any case, a file's own icon through the icon cache, and the texts and
// pictures of commands.
#include <windows.h>

#include <string>

#include "controls/button_images.h"
#include "controls/tool_user_buttons.h"
#include "controls_fixture.h"
#include "services/settings.h"
#include "tests/support/test_paths.h"
#include "test_locations.h"

namespace {

class UserButtons : public ControlsTest {
protected:
    void TearDown() override {
        FreeUserButtons();
        ControlsTest::TearDown();
    }
    static void Set(int number, const wchar_t* key, const wchar_t* value) {
        const std::wstring section = L"UserButton" + std::to_wstring(number);
        WriteSettingString(section.c_str(), key, value);
    }
    static std::wstring Text(int command) {
        wchar_t text[300] = L"";
        GetCommandText(command, text, 300, false);
        return text;
    }
};

TEST_F(UserButtons, SettingsDefaultsTextsAndPictures) {
    const std::wstring icon = WindowsPathOf(QLV_TEST_DATA) + L"\\..\\..\\resources\\file_dialog_quick_path.ico";
    Set(2, L"Program", L"charmap.exe");
    Set(2, L"IconFile", L"dvchrmap.ico");
    Set(4, L"Program", L"notepad.exe");
    Set(6, L"Program", L"write.exe");
    Set(6, L"Label", L"Letters");
    Set(6, L"IconFile", icon.c_str());
    LoadUserButtons();

    const struct {
        int command;
        const wchar_t* program;  // null: none
        const wchar_t* text;
    } cases[] = {
        {31025, L"CALC.EXE", L"Calculator"},        // the defaults of button 1
        {31026, L"charmap.exe", L"Character Map"},  // its settings, the default label
        {31027, L"CONTROL.EXE", L"Control Panel"},
        {31028, L"notepad.exe", L"notepad.exe"},    // no label: the program
        {31029, nullptr, L"User button 5"},         // no program: the button's number
        {31030, L"write.exe", L"Letters"},
        {31040, nullptr, L"User button 16"},
        {5600, nullptr, L"New document"},           // another command: its language text
    };
    for (const auto& c : cases) {
        wchar_t program[300] = L"";
        EXPECT_EQ(GetUserButtonProgram(c.command, program, 300), c.program != nullptr) << c.command;
        if (c.program) {
            EXPECT_STREQ(program, c.program) << c.command;
        }
        EXPECT_EQ(Text(c.command), c.text) << c.command;
    }
    EXPECT_FALSE(GetUserButtonProgram(31024, nullptr, 0));
    EXPECT_EQ(GetUserButton(31041), nullptr);

    // Default icon names in any case give the built-in pictures.
    EXPECT_EQ(GetUserButtonImage(10191), FindButtonImageNumber(10209));
    EXPECT_EQ(GetUserButtonImage(10192), FindButtonImageNumber(10208));
    EXPECT_EQ(GetUserButtonImage(10195), FindButtonImageNumber(10195));
    // Another icon file: its first icon, as a pseudo handle of the cache.
    const uintptr_t own = GetUserButtonImage(10196);
    EXPECT_GE(own, 0x10000u);
    EXPECT_NE(LookUpCachedIcon(own, true), nullptr);
    EXPECT_EQ(GetIconFileImage(L"missing.ico", 10195), FindButtonImageNumber(10195));
    EXPECT_EQ(GetIconFileImage(L"", 0), 1u);

    // Command pictures: the table's row, the copy commands' substitutes,
    // the fallback only when not asked for exactly.
    EXPECT_EQ(GetCommandImage(5600, true), FindButtonImageNumber(10126));
    EXPECT_EQ(GetCommandImage(3060, true), GetCommandImage(5702, true));
    EXPECT_EQ(GetCommandImage(31029, true), FindButtonImageNumber(10195));
    EXPECT_EQ(GetCommandImage(999, true), 0u);
    EXPECT_EQ(GetCommandImage(999, false), FindButtonImageNumber(10006));
    EXPECT_NE(FindButtonImageNumber(10006), 0u);

    // A changed button written back reads the same after a new start.
    wcscpy(GetUserButton(31028)->label, L"Notes");
    ASSERT_EQ(SaveUserButton(4), 1);
    EXPECT_EQ(SaveUserButton(17), 0);
    LoadUserButtons();
    EXPECT_EQ(Text(31028), L"Notes");
}

}  // namespace
