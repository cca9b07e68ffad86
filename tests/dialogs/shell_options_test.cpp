// The program options page run under Wine: the languages offered are the
// ones whose files exist and belong to this build, and the probes leave the
// file in use loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "controls/dialog_record.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/language_table.h"
#include "shell/program_options_page.h"
#include "services/settings.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

class OptionsPageTest : public DialogTest {};

HWND Page(HWND frame) { return GetTabbedDialogRecord(frame)->currentWindow; }

// A language table line like the built-in one, with its own name, id and
// file suffix.
std::string Line(const char* name, const char* id, const char* suffix) {
    return std::string("\"") + name + "\",\"" + id + "\",\"" + suffix +
           "\",\"_en.hlp\"\"useng.hyp\",\"useng.dcn\",\"useng.udc\",\"useng.thn\",\"45\",\"3\","
           "\"Sunday\",\"Sun\",\"Monday\",\"Mon\",\"Tuesday\",\"Tue\",\"Wednesday\",\"Wed\",\"Thursday\",\"Thu\","
           "\"Friday\",\"Fri\",\"Saturday\",\"Sat\",\"January\",\"Jan\",\"February\",\"Feb\",\"March\",\"Mar\","
           "\"April\",\"Apr\",\"May\",\"May\",\"June\",\"Jun\",\"July\",\"Jul\",\"August\",\"Aug\",\"September\","
           "\"Sep\",\"October\",\"Oct\",\"November\",\"Nov\",\"December\",\"Dec\"\r\n";
}

std::vector<std::wstring> ComboEntries(HWND page, int id) {
    std::vector<std::wstring> out;
    const int count = int(SendDialogControlMessage(page, id, 1257, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[100] = L"";
        SendDialogControlMessage(page, id, 1252, WPARAM(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

}  // namespace

TEST_F(OptionsPageTest, OffersTheLanguagesOfThisBuildAndKeepsTheFileInUse) {
    const std::wstring folder = App().programFolder;
    // A second language of this build, one of another build, one missing.
    const std::wstring shipped = folder + L"qlv_us.dwr";
    WriteBytesFile(folder + L"qlv_de.dwr", ReadBytesFile(shipped));
    LanguageFileBuilder other;
    other.AddString(18445, "453");
    WriteBytesFile(folder + L"qlv_fr.dwr", other.Build());
    ScratchFolder scratch;
    const std::string table = Line("English (US)", "0x0409", "_us.dwr") + Line("Deutsch", "0x0407", "_de.dwr") +
                              Line("Francais", "0x040C", "_fr.dwr") + Line("Italiano", "0x0410", "_it.dwr");
    WriteBytesFile(scratch.File(L"language.cfn"), std::vector<uint8_t>(table.begin(), table.end()));
    ReadLanguageTableFrom(scratch.File(L"language.cfn").c_str());
    ASSERT_EQ(App().languageCount, 4);
    WriteSettingString(SettingId(1012), SettingId(18393), nullptr);
    const int displayFlags = App().displayFlags;
    App().displayFlags = 3;  // large buttons in force

    std::vector<std::wstring> languages;
    int selected = -2;
    DialogDriver d;
    d.Then([&](HWND frame) {
        languages = ComboEntries(Page(frame), 231);
        selected = int(int16_t(SendDialogControlMessage(Page(frame), 231, 1248, 0, 0)));
        EXPECT_TRUE(SaveDialogPng(frame, L"shell_options_page.png"));
    });
    d.Then([](HWND frame) { DialogDriver::Command(frame, IDOK); });
    EXPECT_EQ(d.Run([] { return RunProgramOptionsDialog(nullptr, nullptr, nullptr); }), 1);
    EXPECT_FALSE(d.Stuck());
    EXPECT_EQ(languages, (std::vector<std::wstring>{L"English (US)", L"Deutsch"}));
    EXPECT_EQ(selected, 0);
    // The file in use is loaded again after the probes.
    const std::wstring path = GetLanguageResourcePath();
    EXPECT_EQ(path.substr(path.size() - 10), L"qlv_us.dwr");
    wchar_t check[11] = L"";
    GetLanguageString(18445, check, 11);
    EXPECT_STREQ(check, L"454");
    // The same language again writes nothing; the large buttons stay on.
    EXPECT_EQ(GetSettingInt(SettingId(1012), SettingId(18393), -1), -1);
    EXPECT_EQ(App().interfaceLanguage, 1033);
    EXPECT_EQ(App().displayFlags, 3);

    App().displayFlags = displayFlags;
    DeleteFileW((folder + L"qlv_de.dwr").c_str());
    DeleteFileW((folder + L"qlv_fr.dwr").c_str());
    ReadLanguageTableFrom((folder + L"no-such-language-table.cfn").c_str());
}
