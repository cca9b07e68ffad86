/*
 * Turns virtual keys with modifier bits into display text, and records a shortcut of one or two
 * keys typed into a field. A key message offers a combination, IsShortcutKeyAllowed judges it, and
 * an accepted key goes into a file-wide variable. Character messages handle Backspace and the
 * second letter, and ShowName writes the formatted result back to the field. The two variables
 * serve all fields at once, so ResetShortcutKeyFilter has to run before another field starts
 * recording.
 */
#include "controls/shortcut_names.h"

#include <cstdio>
#include <cstring>

#include "controls/dialog_record.h"
#include "services/language_file.h"

namespace {

struct KeyNameRow {
    uint8_t key;
    uint16_t value;  // a character below 256, else a text id
};

// The OEM keys show the caps of the German layout.
const KeyNameRow kKeyNames[] = {
    {0x13, 18279}, {0x08, 18280}, {0x09, 18281}, {0x03, 18282}, {0x0D, 18283}, {0x1B, 18284}, {0x20, 18285},
    {0x21, 18286}, {0x22, 18287}, {0x23, 18288}, {0x24, 18289}, {0x25, 18290}, {0x26, 18291}, {0x27, 18292},
    {0x28, 18293}, {0x2A, 18294}, {0x2D, 18295}, {0x2E, 18296}, {0x60, 18297}, {0x61, 18298}, {0x62, 18299},
    {0x63, 18300}, {0x64, 18301}, {0x65, 18302}, {0x66, 18303}, {0x67, 18304}, {0x68, 18305}, {0x69, 18306},
    {0x6A, 18307}, {0x6B, 18308}, {0x6D, 18309}, {0x6E, 18310}, {0x6F, 18311}, {0x90, 18312}, {0x91, 18313},
    {0xBA, 0xDC},  {0xBB, '+'},   {0xBD, '-'},   {0xBE, '.'},   {0xBF, '#'},   {0xBC, ','},   {0xC0, 0xD6},
    {0xDB, 0xDF},  {0xDC, '^'},   {0xDD, 0xB4},  {0xDE, 0xC4},  {0xE2, '<'},
};
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == 47);

uint16_t gFirstKey = 0, gSecondKey = 0;

void Append(wchar_t* out, const wchar_t* text, int capacity) {
    // The room left excludes the terminator, which wcsncat writes beyond its count; text that does
    // not fit is cut.
    const size_t used = wcslen(out);
    if (int(used) >= capacity - 1) return;
    wcsncat(out, text, size_t(capacity - 1) - used);
}

// Modifier bits are masked off, so Ctrl+K (0x24B) counts as a letter key too.
bool IsLetterKey(uint32_t key) { return (key & 0xFF) >= 'A' && (key & 0xFF) <= 'Z'; }

void ShowName(HWND container, uint32_t id, uint32_t first, uint32_t second) {
    wchar_t name[kShortcutNameCapacity];
    FormatShortcutName(first, second, name);
    SendDialogControlMessage(container, int(id), WM_SETTEXT, 0, LPARAM(L""));
    SendDialogControlMessage(container, int(id), WM_SETTEXT, 0, LPARAM(name));
}

}  // namespace

int GetKeyName(wchar_t* out, int capacity, uint32_t key) {
    if (!out || capacity <= 0) return 0;
    out[0] = 0;
    if (key >= 256) return 0;
    for (const KeyNameRow& row : kKeyNames) {
        if (row.key != key) continue;
        if (row.value < 256) {
            if (capacity >= 2) {
                out[0] = wchar_t(row.value);
                out[1] = 0;
            }
        } else if (!GetLanguageString(row.value, out, capacity)) {
            out[0] = 0;
        }
        // A key with a row counts as named even when its text could not be loaded; the caller then
        // gets 1 with an empty name.
        return 1;
    }
    if (key >= 0x70 && key <= 0x7B) {
        swprintf(out, size_t(capacity), L"F%d", int(key - 0x6F));
        return 1;
    }
    return 0;
}

wchar_t* FormatShortcutName(uint32_t first, uint32_t second, wchar_t* out) {
    out[0] = 0;
    const uint32_t high = first >> 16;
    const uint32_t code = high > 255 ? high : (first & 0xFF);
    const uint32_t prefixes[3][2] = {{kKeyAlt, 18056}, {kKeyCtrl, 18057}, {kKeyShift, 18058}};
    for (const auto& p : prefixes) {
        if (!(first & p[0])) continue;
        wchar_t prefix[15];
        if (GetLanguageString(p[1], prefix, 15)) Append(out, prefix, kShortcutNameCapacity);
    }
    wchar_t name[30];
    if (!GetKeyName(name, 30, code)) {
        // Alt, Shift, Ctrl and Caps Lock have no character to show, so as the main key they add
        // nothing after the prefixes.
        if (code == 0x12 || code == 0x10 || code == 0x11 || code == 0x14) {
            name[0] = 0;
        } else {
            // Letters and digits need no table row because their key code is the character: 0x244
            // gives the Ctrl prefix and then D.
            name[0] = wchar_t(code);
            name[1] = 0;
        }
    }
    Append(out, name, kShortcutNameCapacity);
    // Only the low word decides whether there is a second key, because the key filter may pass a
    // character in the high word with no key below it.
    if ((second & 0xFFFF) == 0 || (second & 0xFFFF) == 0xFFFF) return out;
    if (!GetKeyName(name, 30, second & 0xFFFF)) {
        const uint32_t secondHigh = second >> 16;
        name[0] = wchar_t(secondHigh > 255 ? secondHigh : (second & 0xFFFF));
        name[1] = 0;
    }
    Append(out, L",", kShortcutNameCapacity);
    Append(out, name, kShortcutNameCapacity);
    return out;
}

int IsShortcutKeyAllowed(uint32_t key) {
    const uint32_t vk = key & 0xFF;
    if (vk == 0 || vk == 0x12 || vk == 0x10 || vk == 0x11) return 0;
    if (vk >= 0x70 && vk <= 0x7B) return 1;
    if (vk == 0x09) return 0;
    if ((vk == 0x6D || vk == 0xBD) && (key & kKeyAlt) && !(key & kKeyCtrl)) return 0;
    if (key & (kKeyCtrl | kKeyAlt)) return 1;
    // Without Ctrl or Alt, only the function keys accepted above and these two, Shift+Insert and
    // Shift+Delete, may be shortcuts.
    if ((vk == 0x2D || vk == 0x2E) && (key & kKeyShift)) return 1;
    return 0;
}

LRESULT ShortcutKeyFilter(HWND container, uint32_t id, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR || message == WM_SYSCHAR) {
        const wchar_t ch = wchar_t(wParam);
        if (ch == 27 || ch == 13 || ch == 9) return 0;
        // Bits 16 to 23 of lParam hold the scan code. Backspace (0x0E) is even and the H key
        // (0x23) is odd, so Ctrl+H, which also yields character 8, does not erase. The second key
        // goes first, then the first.
        if (ch == 8 && !(lParam & 0x10000)) {
            if (gSecondKey)
                gSecondKey = 0;
            else
                gFirstKey = 0;
            ShowName(container, id, gFirstKey, gSecondKey);
            return 1;
        }
        if (gFirstKey && IsLetterKey(gFirstKey)) {
            wchar_t upper[2] = {ch, 0};
            CharUpperW(upper);
            const wchar_t letter = upper[0];
            // After Ctrl+K, a plain D fails the key test below for lack of a modifier and is
            // recorded here from its character.
            if (message == WM_CHAR && letter >= L'A' && letter <= L'Z') gSecondKey = uint16_t(letter);
            ShowName(container, id, gFirstKey | (uint32_t(letter) << 16), gSecondKey | (uint32_t(letter) << 16));
            return 1;
        }
        ShowName(container, id, gFirstKey, gSecondKey);
        return 1;
    }
    if (message == 1125) {
        const uint32_t key = HIWORD(lParam);
        const uint32_t vk = key & 0xFF;
        if (vk == VK_ESCAPE || vk == VK_RETURN || key == VK_TAB || key == 0x109) return 0;
        if (!IsShortcutKeyAllowed(key)) return 0;
        // The first key keeps its modifiers, the second is stored as a bare letter. Once a first
        // key is set, a further key that does not make a pair of letters changes nothing.
        if (!gFirstKey)
            gFirstKey = uint16_t(key);
        else if (IsLetterKey(vk) && IsLetterKey(gFirstKey))
            gSecondKey = uint16_t(vk);
        ShowName(container, id, gFirstKey, gSecondKey);
        return 1;
    }
    return 0;
}

void ResetShortcutKeyFilter() { gFirstKey = gSecondKey = 0; }

void GetShortcutKeyFilterKeys(uint16_t* first, uint16_t* second) {
    if (first) *first = gFirstKey;
    if (second) *second = gSecondKey;
}
