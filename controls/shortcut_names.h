// Names of keys and keyboard shortcuts as the user sees them (beside menu
// commands, in the shortcut customisation), the test which combinations
// may be shortcuts, and the key-entry filter that makes an edit field
// record a key combination instead of taking text.
#pragma once
#include <windows.h>

#include <cstdint>

// Key codes: virtual key in bits 0-7, Shift 0x100, Ctrl 0x200, Alt 0x400.
constexpr uint32_t kKeyShift = 0x100;
constexpr uint32_t kKeyCtrl = 0x200;
constexpr uint32_t kKeyAlt = 0x400;
// Room that FormatShortcutName needs: three prefixes, two names, a comma.
constexpr int kShortcutNameCapacity = 102;

// 1 and the name when the plain virtual key has one, else 0 and "".
int GetKeyName(wchar_t* out, int capacity, uint32_t key);
// The display name of a shortcut of one or two keys (a second key of 0 or
// 0xFFFF is none). A first key's high word carries the character the key
// produced, used when above 255. `out` holds kShortcutNameCapacity units.
wchar_t* FormatShortcutName(uint32_t first, uint32_t second, wchar_t* out);
int IsShortcutKeyAllowed(uint32_t key);
// The character and key filter of a key-entry field (edit message 1157).
LRESULT ShortcutKeyFilter(HWND container, uint32_t controlId, UINT message, WPARAM wParam, LPARAM lParam);
// The filter's two keys: emptied whenever a field takes the filter, and read back.
void ResetShortcutKeyFilter();
void GetShortcutKeyFilterKeys(uint16_t* first, uint16_t* second);
