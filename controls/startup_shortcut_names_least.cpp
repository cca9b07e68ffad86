/*
 * Builds shortcut names for display from a fixed key table, the language file and the key codes
 * themselves. FormatShortcutName appends the modifier prefixes, then the first key, then a comma
 * and the second key if there is one. It asks GetKeyName for each key and falls back to the code
 * as a character when the key has no name. Nothing is kept between calls.
 */
#include "controls/startup_shortcut_names_least.h"

#include <cwchar>

#include "shell/language_file.h"

namespace {

struct KeyNameRow {
    uint8_t key;
    uint16_t value;  // below 256 a character, else a text id
};

const KeyNameRow kKeyNames[] = {
    {0x13, 18279}, {0x08, 18280}, {0x09, 18281}, {0x03, 18282}, {0x0D, 18283}, {0x1B, 18284}, {0x20, 18285},
    {0x21, 18286}, {0x22, 18287}, {0x23, 18288}, {0x24, 18289}, {0x25, 18290}, {0x26, 18291}, {0x27, 18292},
    {0x28, 18293}, {0x2A, 18294}, {0x2D, 18295}, {0x2E, 18296}, {0x60, 18297}, {0x61, 18298}, {0x62, 18299},
    {0x63, 18300}, {0x64, 18301}, {0x65, 18302}, {0x66, 18303}, {0x67, 18304}, {0x68, 18305}, {0x69, 18306},
    {0x6A, 18307}, {0x6B, 18308}, {0x6D, 18309}, {0x6E, 18310}, {0x6F, 18311}, {0x90, 18312}, {0x91, 18313},
    {0xBA, 0xDC},  {0xBB, '+'},   {0xBD, '-'},   {0xBE, '.'},   {0xBF, '#'},   {0xBC, ','},   {0xC0, 0xD6},
    {0xDB, 0xDF},  {0xDC, '^'},   {0xDD, 0xB4},  {0xDE, 0xC4},  {0xE2, '<'},
};
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == 47, "47 key names");

void AppendText(wchar_t* out, const wchar_t* text) {
    // A full buffer is left as it is and longer text is cut, so the result stays terminated within
    // kShortcutNameCapacity.
    const size_t used = wcslen(out);
    if (used + 1 >= size_t(kShortcutNameCapacity)) return;
    wcsncat(out, text, size_t(kShortcutNameCapacity) - used - 1);
}

void AppendCharacter(wchar_t* out, uint32_t code) {
    const wchar_t text[2] = {wchar_t(code), 0};
    AppendText(out, text);
}

}  // namespace

int GetKeyName(wchar_t* out, int capacity, uint32_t key) {
    if (capacity <= 0) return 0;
    out[0] = 0;
    if (key >= 256) return 0;
    for (const KeyNameRow& row : kKeyNames) {
        if (row.key != key) continue;
        if (row.value >= 256) {
            GetLanguageString(row.value, out, capacity);
        } else if (capacity > 1) {
            out[0] = wchar_t(row.value);
            out[1] = 0;
        }
        // Finding the row is enough for 1; the result of the text lookup is not passed on.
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
    // A high word above 255 is a character and replaces the key code: 0x04240041 shows character
    // 0x0424 instead of A.
    const uint32_t code = (first >> 16) > 255 ? (first >> 16) : (first & 0xFF);
    static const struct {
        uint32_t bit;
        uint32_t textId;
    } kPrefixes[] = {{0x400, 18056}, {0x200, 18057}, {0x100, 18058}};
    // The table order fixes the order of the prefixes. 0x670 gives Alt, Ctrl and then F1.
    for (const auto& prefix : kPrefixes) {
        if (!(first & prefix.bit)) continue;
        wchar_t text[15] = L"";
        GetLanguageString(prefix.textId, text, 15);
        AppendText(out, text);
    }
    wchar_t name[30];
    if (GetKeyName(name, 30, code))
        AppendText(out, name);
    else if (code != 0x12 && code != 0x10 && code != 0x11 && code != 0x14)
        AppendCharacter(out, code);
    const uint32_t low = second & 0xFFFF;
    if (low == 0 || low == 0xFFFF) return out;
    AppendText(out, L",");
    if (GetKeyName(name, 30, low))
        AppendText(out, name);
    else
        AppendCharacter(out, (second >> 16) > 255 ? (second >> 16) : low);
    return out;
}
