/*
 * Checks how the program's folders and file names are put together from the program folder, the
 * documents folder and names held in the language file. The fixture writes a small language file
 * into a scratch folder and makes that the language folder, which then also serves as the program
 * folder. The tests share application-wide state, namely the portable switch, the settings folder,
 * the cached maker folder and a Windows profile entry, so the fixture resets these around them.
 * The last test runs the settings stage of the start-up and checks the folder and settings it
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/application_record.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "services/program_folders.h"
#include "services/settings.h"
#include "services/shell_text.h"
#include "shell/startup.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {
class ProgramFolders : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageFileBuilder file;
        file.AddString(18445, "454");
        file.AddString(18485, "Maker");
        file.AddString(18486, "Settings");
        file.AddString(18484, "Docs");
        // The file must exist before the language folder is switched and loaded. Strings 18485,
        // 18486 and 18484 return below as the parts of Maker\Settings and Maker\Docs.
        WriteBytesFile(folder.File(L"qlv_us.dwr"), file.Build());
        scope = new LanguageFolderScope(folder.Path());
        ASSERT_EQ(1, LoadLanguageResources(L"454", kBuildCheckTextId));
        // A maker folder worked out by an earlier test would otherwise be answered again here.
        ResetMakerFolderCache();
    }
    void TearDown() override {
        delete scope;
        App().portableMode = 0;
        App().settingsFolder[0] = 0;
        // A null value deletes the entry. It is stored outside the process and would redirect the
        // maker folder in later runs, so it is removed here, which also happens after a failed
        // assertion.
        WriteProfileStringW(L"Dravinel", L"DravinelPath", nullptr);
        ResetMakerFolderCache();
    }
    ScratchFolder folder;
    // A pointer, because the scope may only begin once SetUp has written the language file, later
    // than the members are constructed.
    LanguageFolderScope* scope = nullptr;
};
}  // namespace

TEST_F(ProgramFolders, FoldersAndFileNames) {
    std::wstring program = folder.Path() + L"\\";
    EXPECT_EQ(program, GetProgramFolder(kFolderInstall));
    EXPECT_EQ(program + L"inst\\", GetProgramFolder(kFolderInstallParts));
    EXPECT_EQ(program + L"html\\", GetProgramFolder(kFolderHtmlHelp));
    // One shared buffer: a second call overwrites the first result.
    const wchar_t* first = GetProgramFolder(kFolderInstall);
    GetProgramFolder(kFolderConverters);
    EXPECT_EQ(program + L"w4w\\", first);

    App().portableMode = 1;
    EXPECT_EQ(program + L"Maker\\Settings\\", GetProgramFolder(kFolderSettings));
    EXPECT_EQ(program + L"Maker\\Docs\\", GetProgramFolder(kFolderMakerDocuments));

    // The folder is put before the name as it stands, so it has to end in a backslash. Settings
    // and shortcut sets follow it, while button images and the language table stay in the program
    // folder.
    CopyWideText(App().settingsFolder, L"C:\\set\\", 261);
    wchar_t name[261];
    EXPECT_STREQ(L"C:\\set\\qlvconfig.ini", GetProgramFileName(kFileSettings, name));
    EXPECT_STREQ(L"C:\\set\\qlvkeys.dat", GetProgramFileName(kFileShortcutSets, name));
    EXPECT_EQ(program + L"qlv.iwr", GetProgramFileName(kFileButtonImages, name));
    EXPECT_EQ(program + L"language.cfg", GetProgramFileName(kFileLanguageTable, name));
    // The mere presence of language.cfn, even empty, makes it win over language.cfg.
    WriteBytesFile(folder.File(L"language.cfn"), {});
    EXPECT_EQ(program + L"language.cfn", GetProgramFileName(kFileLanguageTable, name));
    // A file number that isn't known leaves the caller's buffer as it was.
    wcscpy(name, L"unchanged");
    EXPECT_STREQ(L"unchanged", GetProgramFileName(13, name));
}

TEST_F(ProgramFolders, ProfileRedirectsTheMakerFolder) {
    WriteProfileStringW(L"Dravinel", L"DravinelPath", L"C:\\elsewhere");
    wchar_t maker[261];
    // The entry has no final backslash; the result gets one, so that names can be appended
    // directly.
    EXPECT_STREQ(L"C:\\elsewhere\\", GetMakerFolder(maker));
}

TEST_F(ProgramFolders, DeleteFolderTreeRemovesEverything) {
    std::wstring root = folder.File(L"tree");
    CreateDirectoryW(root.c_str(), nullptr);
    CreateDirectoryW((root + L"\\sub").c_str(), nullptr);
    WriteBytesFile(root + L"\\a.txt", {1});
    WriteBytesFile(root + L"\\sub\\b.txt", {2});
    EXPECT_EQ(1, DeleteFolderTree(root.c_str(), 1));
    // Windows doesn't remove a folder that still has contents, so the missing root shows that both
    // files and the subfolder went too.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(root.c_str()));
}

// The start-up's settings stage puts the settings into the settings folder
// (inside the maker folder of the documents folder, or of the program folder
// when portable), whatever folder the program was started from.
TEST_F(ProgramFolders, SettingsLiveInTheSettingsFolderWhateverTheCurrentFolder) {
    wchar_t startedIn[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, startedIn);
    // The current folder is moved away from where the test began, so a settings path that depended
    // on it would show up as a wrong one.
    SetCurrentDirectoryW(folder.Path().c_str());
    wchar_t personal[261];
    GetPersonalFolder(personal);
    for (int portable : {0, 1}) {
        App().portableMode = portable;
        // The cached maker folder belongs to the previous mode, and the country settings are
        // emptied so that values read in the first pass can't satisfy the second.
        ResetMakerFolderCache();
        gCountrySettings = {};
        ASSERT_EQ(1, StartSettingsStage()) << portable;
        // The locale's dates and numbers are read at start-up, not only when
        // the user changes them.
        EXPECT_NE(0, gCountrySettings.dateSeparator[0]) << portable;
        EXPECT_NE(0, gCountrySettings.decimalSeparator[0]) << portable;
        EXPECT_NE(0, gCountrySettings.measurementUnit) << portable;
        const std::wstring expected = (portable ? folder.Path() + L"\\" : std::wstring(personal)) + L"Maker\\Settings\\";
        EXPECT_EQ(expected, App().settingsFolder) << portable;
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(expected.c_str())) << "the folder is created";
        EXPECT_EQ(expected + L"qlvconfig.ini", GetSettingsFilePath());
        wchar_t tools[261];
        EXPECT_EQ(expected + L"qlvtools.dat", GetProgramFileName(kFileUserStrips, tools));
        EXPECT_NE(0, App().userName[0]);
        EXPECT_STREQ(L"DVDIALOG", App().dialogClassName);
        EXPECT_STREQ(L"DVCTLSTRIP", App().stripClassName);
        EXPECT_STREQ(L"WPCHILD", App().childClassName);
    }
    // The inner folder goes first, since RemoveDirectoryW takes only empty ones. For the same
    // reason a Maker folder with other contents survives this.
    RemoveDirectoryW((std::wstring(personal) + L"Maker\\Settings").c_str());
    RemoveDirectoryW((std::wstring(personal) + L"Maker").c_str());
    // Windows can't delete a folder that is the current one of a process, so this has to happen
    // before the scratch folder is cleaned up.
    SetCurrentDirectoryW(startedIn);
}
