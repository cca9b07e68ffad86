#include <gtest/gtest.h>

#include <vector>

#include "services/application_record.h"
#include "shell/shortcut_sets.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

class ShortcutSets : public ::testing::Test {
protected:
    void TearDown() override {
        FreeShortcutSets();
        App().currentShortcutSet = 0;
    }
    ScratchFolder folder;
};
}  // namespace

TEST_F(ShortcutSets, BuiltInSetsAndChords) {
    ReadShortcutFileFrom(folder.File(L"missing.dat").c_str());
    ASSERT_EQ(2, App().shortcutSetCount);
    EXPECT_EQ(79, App().shortcutSets[0].count);
    EXPECT_EQ(132, App().shortcutSets[1].count);
    App().currentShortcutSet = 1;
    KeyTable* table = BuildShortcutTable(1);
    EXPECT_EQ(1310, LookupKeyTable(table, 0x200 | 'K'));
    EXPECT_EQ(1225, LookupKeyTable(table, 0x400 | VK_F4));
    EXPECT_EQ(7024, LookupKeyTable(table, 0x200 | 0xBD));
    FreeKeyTable(table);
    EXPECT_EQ(5603, FindChordCommand(1310, 'S'));
    EXPECT_EQ(5603, FindChordCommand(1310, 's'));
    EXPECT_EQ(0, FindChordCommand(1310, 'B'));
    EXPECT_EQ(1, IsShortcutAssigned(0x200 | 'K', 0));
    EXPECT_EQ(0, IsShortcutAssigned(0x200 | 'B', 0));
    App().currentShortcutSet = 0;
    table = BuildShortcutTable(0);
    EXPECT_EQ(6250, LookupKeyTable(table, 0x700 | VK_F12));
    EXPECT_EQ(5005, LookupKeyTable(table, 0x300 | 0x6B));
    FreeKeyTable(table);

    wchar_t text[] = L"Save && close &&&x";
    CollapseDoubleAmpersands(text);
    EXPECT_STREQ(L"Save & close &&x", text);
}

TEST_F(ShortcutSets, FilesOfBothFormsAndDamagedOnes) {
    std::vector<uint8_t> modern;
    Put16(modern, 0x8FE3);
    Put16(modern, 7);
    Put16(modern, 1);
    for (int i = 0; i < 40; ++i) Put16(modern, i < 4 ? uint16_t(L"Mine"[i]) : 0);
    Put16(modern, 3);
    for (int e = 0; e < 3; ++e) {
        Put16(modern, uint16_t(0x200 | ('A' + e)));
        Put16(modern, 0);
        Put16(modern, uint16_t(6000 + e));
    }
    std::vector<uint8_t> old;
    Put16(old, 2);
    for (int s = 0; s < 2; ++s) {
        char name[40] = {};
        name[0] = char('X' + s);
        name[1] = char(0xE9);
        old.insert(old.end(), name, name + 40);
        Put16(old, 0);
    }
    std::vector<uint8_t> truncated = modern;
    truncated.resize(truncated.size() - 4);
    std::vector<uint8_t> tooMany;
    Put16(tooMany, 0x8FE3);
    Put16(tooMany, 1);
    Put16(tooMany, 0x7FFF);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int sets;
    } cases[] = {{"current form", modern, 1},     {"older form", old, 2},
                 {"truncated set", truncated, 2}, {"count beyond the data", tooMany, 2},
                 {"empty file", {}, 2}};
    for (const Case& c : cases) {
        std::wstring path = folder.File(L"qlvkeys.dat");
        WriteBytesFile(path, c.bytes);
        App().currentShortcutSet = 5;
        ReadShortcutFileFrom(path.c_str());
        EXPECT_EQ(c.sets, App().shortcutSetCount) << c.name;
        EXPECT_EQ(0, App().currentShortcutSet) << c.name;
    }
    WriteBytesFile(folder.File(L"k.dat"), modern);
    ReadShortcutFileFrom(folder.File(L"k.dat").c_str());
    EXPECT_STREQ(L"Mine", App().shortcutSets[0].name);
    EXPECT_EQ(6002, App().shortcutSets[0].entries[2].command);
    // Written back, the file reads the same.
    ASSERT_EQ(1, WriteShortcutFileTo(folder.File(L"again.dat").c_str()));
    std::vector<uint8_t> again = ReadBytesFile(folder.File(L"again.dat"));
    modern[2] = 1;  // the version is written as 1
    EXPECT_EQ(modern, again);

    WriteBytesFile(folder.File(L"old.dat"), old);
    ReadShortcutFileFrom(folder.File(L"old.dat").c_str());
    EXPECT_EQ(L'X', App().shortcutSets[0].name[0]);
    EXPECT_EQ(2u, wcslen(App().shortcutSets[1].name));
}
