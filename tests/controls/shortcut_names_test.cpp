// Shortcut-key names, the shortcut test and the key-entry filter.
#include <string>

#include "controls/edit_control.h"
#include "controls/shortcut_names.h"
#include "controls_fixture.h"

namespace {

class ShortcutNames : public ControlsTest {};

std::wstring Name(uint32_t first, uint32_t second = 0) {
    wchar_t out[kShortcutNameCapacity];
    return FormatShortcutName(first, second, out);
}

}  // namespace

TEST_F(ShortcutNames, KeysAreNamedByPrefixTableAndCharacter) {
    const struct {
        uint32_t first, second;
        const wchar_t* name;
    } cases[] = {
        {0x774, 0, L"Alt+Ctrl+Shift+F5"},
        {0x211, 0, L"Ctrl+"},
        {0x14, 0, L""},
        {0xBA, 0, L"\u00DC"},
        {0xE2, 0, L"<"},
        {0x24B, 0x42, L"Ctrl+K,B"},
        {0x24B, 0xFFFF, L"Ctrl+K"},
        {0x5B, 0, L"["},
        {0x2E, 0, L"Del"},
        {0x100 | 0x0D, 0, L"Shift+Enter"},
        {0x6A, 0, L"Num *"},
        {0x7B, 0, L"F12"},
        {0x41 | (0x416u << 16), 0, L"\u0416"},  // a character above 255 names the key
    };
    for (const auto& c : cases) EXPECT_EQ(Name(c.first, c.second), c.name) << std::hex << c.first;
    wchar_t out[4];
    EXPECT_EQ(GetKeyName(out, 4, 0x141), 0);
    EXPECT_STREQ(out, L"");
}

TEST_F(ShortcutNames, OnlyUsableCombinationsAreShortcuts) {
    const struct {
        uint32_t key;
        int allowed;
    } cases[] = {{0x4BD, 0}, {0x6D | 0x400, 0}, {0x2BD, 1}, {0x12E, 1}, {0x2E, 0}, {0x71, 1}, {0x209, 0},
                 {0x211, 0}, {0, 0},           {0x241, 1}, {0x441, 1}, {0x41, 0}, {0x12D, 1}, {0x67B, 1}};
    for (const auto& c : cases) EXPECT_EQ(IsShortcutKeyAllowed(c.key), c.allowed) << std::hex << c.key;
}

TEST_F(ShortcutNames, TheKeyEntryFieldRecordsTwoStrokesAndStartsEmpty) {
    ControlHost host;
    ControlRecord* field = host.Add(kControlEdit, nullptr, {10, 10, 200, 32}, 55, WS_BORDER);
    host.Send(field, kEmSetFilter, 0, LPARAM(&ShortcutKeyFilter));
    host.Focus(field);
    auto text = [&] {
        wchar_t buffer[128] = {};
        host.Send(field, WM_GETTEXT, 128, LPARAM(buffer));
        return std::wstring(buffer);
    };
    host.Key(0x24B);  // Ctrl+K
    EXPECT_EQ(text(), L"Ctrl+K");
    host.Deliver(WM_CHAR, 11, 1);  // the character of Ctrl+K changes nothing
    host.Key(0x42);                // a plain letter key is no shortcut: its character counts
    host.Deliver(WM_CHAR, L'b', 1);
    EXPECT_EQ(text(), L"Ctrl+K,B");
    host.Deliver(WM_CHAR, L'c', 1);  // a further letter replaces the second key
    EXPECT_EQ(text(), L"Ctrl+K,C");
    host.Key(0x74);  // a function key changes nothing
    EXPECT_EQ(text(), L"Ctrl+K,C");
    host.Deliver(WM_CHAR, 8, 1);
    EXPECT_EQ(text(), L"Ctrl+K");
    host.Deliver(WM_CHAR, 8, 1);
    EXPECT_EQ(text(), L"");
    host.Key(0x641);
    uint16_t first = 0, second = 0;
    GetShortcutKeyFilterKeys(&first, &second);
    EXPECT_EQ(first, 0x641);
    // The next field that takes the filter starts empty.
    ControlRecord* other = host.Add(kControlEdit, nullptr, {10, 40, 200, 62}, 56, WS_BORDER);
    host.Send(other, kEmSetFilter, 0, LPARAM(&ShortcutKeyFilter));
    GetShortcutKeyFilterKeys(&first, &second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // Escape, Enter and Tab stay the field's.
    EXPECT_EQ(ShortcutKeyFilter(host.window, 56, kMsgKey, 0, LPARAM(VK_TAB) << 16), 0);
    EXPECT_EQ(ShortcutKeyFilter(host.window, 56, WM_CHAR, 27, 1), 0);
}
