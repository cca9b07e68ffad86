/*
 * Checks how ids map to help topics, how the current topic is set and restored, and what reaches
 * the debug log at each level. Both services keep process-wide state, so the first test puts the
 * outer topic back and the second ends with level 0 and empty log and settings paths.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/debug_log.h"
#include "services/help_context.h"
#include "services/settings.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

TEST(HelpContext, MappingAndRestoring) {
    struct Case {
        int id, topic;
    } cases[] = {{1025, 5601}, {1030, 1030}, {6800, 6032}, {6851, 6851}, {-1, 1},
                 {9535, 5707}, {26865, 27000}, {16013, 26822}, {5504, 5504}};
    for (const Case& c : cases) EXPECT_EQ(c.topic, MapHelpContext(c.id)) << c.id;
    int outer = SetHelpContext(5900);
    EXPECT_EQ(5900, SetHelpContext(1025));
    EXPECT_EQ(5601, GetHelpContext());
    SetHelpContext(5900);
    EXPECT_EQ(5900, SetHelpContext(outer));
    // The setter maps whatever it is given, a restored value included, so the expected topic is
    // the mapped outer one.
    EXPECT_EQ(MapHelpContext(outer), GetHelpContext());
}

TEST(DebugLog, LinesPrefixAndSecrets) {
    ScratchFolder folder;
    std::wstring log = folder.File(L"qllog.txt");
    SetLogPath(log.c_str());
    SetLogLevel(0);
    LogPrintf(0, L"nothing %d", 1);
    // At level 0 not even an empty file may appear, so the test asks for its attributes.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(log.c_str()));

    SetLogLevel(1);
    LogPrintf(0, L"comInit: %s", L"settings");
    LogPrintf(0, L"%s", std::wstring(1500, L'x').c_str());
    // A cached settings file is logged with its names, never its values.
    std::wstring ini = folder.File(L"qlvconfig.ini");
    SetSettingsFilePath(ini.c_str());
    WriteSettingString(L"Mail", L"Password", L"hunter2");
    LogCachedIniFiles();
    std::vector<uint8_t> bytes = ReadBytesFile(log);
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(0u, text.find("[  0s]: comInit: settings\r\n"));
    // Of 1500 characters the line keeps 999 and still gets its line end. This search and the next
    // pin the cut from both sides.
    EXPECT_NE(std::string::npos, text.find(std::string(999, 'x') + "\r\n"));
    EXPECT_EQ(std::string::npos, text.find(std::string(1000, 'x')));
    EXPECT_NE(std::string::npos, text.find("Password="));
    EXPECT_EQ(std::string::npos, text.find("hunter2"));

    // The next run's first line starts a new log.
    SetLogPath(log.c_str());
    LogPrintf(0, L"second run");
    bytes = ReadBytesFile(log);
    EXPECT_EQ("[  0s]: second run\r\n", std::string(bytes.begin(), bytes.end()));
    SetLogLevel(0);
    SetLogPath(L"");
    FlushIniFiles();
    SetSettingsFilePath(L"");
    DeleteFileW(ini.c_str());
}
