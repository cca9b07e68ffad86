// Key tables in their grouped block, and the key names the menus show.
#include <windows.h>

#include <gtest/gtest.h>

#include "controls/shortcut_names.h"
#include "services/application_record.h"
#include "controls/key_table.h"
#include "services/language_file.h"
#include "shell/shortcut_sets.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

// A key code carries its modifiers in the high byte (0x200 Ctrl, 0x400 Alt, 0x700 all three), and
// that byte picks the group. Groups share one array, so a group's first index is the sum of the
// counts before it. Alt+F4 enters at 2, 'A' pushes it to 3 and Ctrl+X to 4, where it stays because
// the second Ctrl+C only replaces a command.
TEST(KeyTable, GroupsGrowMoveAndKeepTheirOrder) {
    KeyTable* table = AllocKeyTable(2);
    ASSERT_TRUE(table);
    struct Step {
        uint16_t key;
        uint16_t command;
    } steps[] = {
        {0x200 | 'C', 5702}, {0x200 | 'V', 5703}, {0x400 | VK_F4, 1225}, {'A', 100},
        {0x200 | 'X', 5701}, {0x200 | 'C', 5704},  // replaces the command of Ctrl+C
        {0x700 | VK_F12, 6250},
    };
    for (const Step& s : steps) {
        // Six different keys go into a table allocated for 2, so the returned pointer has to
        // replace the old one.
        table = SetKeyTableEntry(table, s.key, s.command);
        ASSERT_TRUE(table);
    }
    EXPECT_EQ(CountKeyTableEntries(table), 6);
    EXPECT_EQ(table->groups[0].first, 0);
    EXPECT_EQ(table->groups[0].count, 1);
    EXPECT_EQ(table->groups[2].first, 1);
    EXPECT_EQ(table->groups[2].count, 3);
    EXPECT_EQ(table->groups[4].first, 4);  // moved by each Ctrl insertion
    EXPECT_EQ(table->groups[7].first, 5);
    struct Lookup {
        uint16_t key;
        int command;
    } lookups[] = {{0x200 | 'C', 5704}, {0x200 | 'V', 5703}, {0x200 | 'X', 5701}, {0x400 | VK_F4, 1225},
                   {'A', 100},          {0x700 | VK_F12, 6250}, {'C', 0},        {0x100 | 'A', 0}};
    // The modifiers are part of the match: plain C and Shift+A give 0 although Ctrl+C and A are
    // present.
    for (const Lookup& l : lookups) EXPECT_EQ(LookupKeyTable(table, l.key), l.command) << l.key;

    KeyTable* copy = CopyKeyTable(table);
    ASSERT_TRUE(copy);
    // The copy has room for exactly its six entries, so the new key below fits without growth only
    // in the emptied slot.
    EXPECT_EQ(copy->capacity, 6);
    for (const Lookup& l : lookups) EXPECT_EQ(LookupKeyTable(copy, l.key), l.command) << l.key;
    // A free slot (command 0) of the group is reused before the block grows.
    copy->entries[copy->groups[2].first].command = 0;
    copy = SetKeyTableEntry(copy, 0x200 | 'Z', 1204);
    EXPECT_EQ(CountKeyTableEntries(copy), 6);
    EXPECT_EQ(LookupKeyTable(copy, 0x200 | 'Z'), 1204);
    FreeKeyTable(copy);
    FreeKeyTable(table);
}

TEST(ShortcutNames, NamesOfKeysAndShortcuts) {
    LanguageFolderScope scope(TestProgramFolder());
    LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId);
    struct Case {
        uint32_t first, second;
        const wchar_t* name;
    } cases[] = {
        {0x200 | 'C', 0, L"Ctrl+C"},
        {0x700 | VK_F12, 0, L"Alt+Ctrl+Shift+F12"},
        {0x200 | 'K', 'S', L"Ctrl+K,S"},
        {0x100 | VK_DELETE, 0xFFFF, L"Shift+Del"},
        {0x200 | 0xBB, 0, L"Ctrl++"},
        {0x200 | VK_SHIFT, 0, L"Ctrl+"},
        {0x200 | VK_NUMPAD5, 0, L"Ctrl+Num 5"},
    };
    // Modifiers come out as Alt, Ctrl, Shift whatever the key, a second key follows a comma, and
    // both 0 and 0xFFFF mean that there is none. A key without a name leaves the bare "Ctrl+".
    for (const Case& c : cases) {
        wchar_t out[kShortcutNameCapacity];
        EXPECT_STREQ(FormatShortcutName(c.first, c.second, out), c.name);
    }
    wchar_t name[30];
    // GetKeyName finds no name for a code that still has its Ctrl bit. The buffer starts
    // uninitialized, so the empty string also shows that a failed call terminates it.
    EXPECT_EQ(GetKeyName(name, 30, 0x200 | 'C'), 0);
    EXPECT_STREQ(name, L"");
}

TEST(ShortcutNames, MenuTextOfACommandIsItsFirstKey) {
    LanguageFolderScope scope(TestProgramFolder());
    LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId);
    ScratchFolder folder;
    // The file is never created, so Ctrl+C has to come from sets that need no file.
    ReadShortcutFileFrom(folder.File(L"none.dat").c_str());
    App().currentShortcutSet = 0;
    wchar_t text[kShortcutTextCapacity];
    GetShortcutText(5702, text);
    EXPECT_STREQ(text, L"\t Ctrl+C");
    // A command without a key gives an empty text, without even the tab that sets off the key in a
    // menu.
    GetShortcutText(1, text);
    EXPECT_STREQ(text, L"");
    FreeShortcutSets();
}

}  // namespace
