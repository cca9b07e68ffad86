// The least of the shortcut-key names that the menus need until the window
// controls name keys themselves: key names from the language file, the
// function keys, and a shortcut's display name with its modifier prefixes.
#pragma once
#include <cstdint>

// Room for a shortcut's display name, terminator included.
constexpr int kShortcutNameCapacity = 102;

// 1 and the name when the plain virtual key (below 256) has one.
int GetKeyName(wchar_t* out, int capacity, uint32_t key);
// The display name of a shortcut: Alt, Ctrl and Shift prefixes, the key's
// name and, for a two-key shortcut, "," and the second key.
wchar_t* FormatShortcutName(uint32_t first, uint32_t second, wchar_t* out);
