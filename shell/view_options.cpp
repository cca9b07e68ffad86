/*
 * Moves the program's view options between the settings and two words of bits, with a few plain
 * numbers beside them. One table drives both loading and saving, so an option's key, default and
 * bits are stated once. LoadViewOptions must run before SaveViewOptions, or the defaults in memory
 * would replace what is stored.
 */
#include "shell/view_options.h"

#include <cwchar>

#include "shell/document_files.h"
#include "services/application_record.h"
#include "services/language_ids.h"
#include "services/settings.h"
#include "shell/startup.h"
#include "view/view_record.h"

namespace {

// Same order as kValues, since both are used with one index.
int gValues[3] = {8, 5, 1};  // keys 16762, 16779 and 16804
bool gLoaded = false;

// How a key is stored: a bit kept as it stands, a bit stored inverted
// (set by a stored 0), or a group of bits read as one number.
enum class Stored { kBit, kInverted, kMasked };

// One option of the two words: its key, default and place.
struct OptionBit {
    uint32_t key;
    int defaultValue;
    int word;
    uint32_t bits;
    Stored stored;
};
const OptionBit kOptionBits[] = {
    {16753, 1, 1, kOptionBackupBeforeSave, Stored::kBit},
    {16754, 1, 1, kOptionOpenInNewWindow, Stored::kBit},
    {16743, 1, 2, 0x8, Stored::kBit},
    {16744, 1, 2, 0x4, Stored::kBit},
    {16750, 1, 2, 0x2000, Stored::kBit},
    {16751, 1, 2, 0x4000, Stored::kBit},
    {16752, 0, 2, 0x8000, Stored::kBit},
    {16814, 0, 1, 0x10, Stored::kBit},
    {17068, 0, 1, 0x200, Stored::kBit},
    {17069, 0, 1, 0x40, Stored::kBit},
    {17070, 0, 1, 0x8000, Stored::kBit},
    {17071, 0, 1, 0x10000, Stored::kBit},
    {16745, 0, 2, 0xF00, Stored::kMasked},
    {16747, 1, 2, 0x10, Stored::kBit},
    {16748, 0, 2, 0x20, Stored::kBit},
    {16749, 1, 2, 0x80, Stored::kInverted},
    {16761, 1, 1, 0x100, Stored::kBit},
    {16778, 0, 1, 0x800, Stored::kBit},
    {16764, 0, 1, 0x4, Stored::kBit},
    {16765, 1, 1, 0x8, Stored::kBit},
    {16766, 0, 1, 0x20, Stored::kBit},
    {17074, 1, 2, 0x2, Stored::kBit},
    {17073, 1, 2, 0x1, Stored::kBit},
    {17115, 0, 1, 0x20000, Stored::kBit},
};
// Word 1 bit 0x80: by default set for complex-script and East Asian user
// languages; always written.
constexpr uint32_t kScriptOptionKey = 16815, kScriptOptionBit = 0x80;
// Single values and their defaults (16804 is read, never written here).
const struct {
    uint32_t key;
    int defaultValue;
    bool written;
} kValues[] = {{16762, 8, true}, {16779, 5, true}, {16804, 1, false}};

SettingName Section() { return SettingId(1012); }

void WriteInt(uint32_t key, int value) {
    wchar_t text[16];
    swprintf(text, 16, L"%d", value);
    WriteSettingString(Section(), SettingId(key), text);
}

}  // namespace

void LoadViewOptions() {
    if (gLoaded) return;
    // Later calls return at once, so they can't overwrite options changed since the first load.
    gLoaded = true;
    uint32_t words[2] = {0, 0};
    for (const OptionBit& o : kOptionBits) {
        const int v = GetSettingInt(Section(), SettingId(o.key), o.defaultValue);
        uint32_t& word = words[o.word - 1];
        switch (o.stored) {
            case Stored::kBit: if (v) word |= o.bits; break;
            // For key 16749 the default 1 leaves bit 0x80 clear, and a stored 0 sets it.
            case Stored::kInverted: if (!v) word |= o.bits; break;
            // The number is kept at its place in the word, not shifted down: 0x300 is stored as
            // 768.
            case Stored::kMasked: word |= uint32_t(v) & o.bits; break;
        }
    }
    const int script = GetSettingInt(Section(), SettingId(kScriptOptionKey), 2);
    const int language = GetUserDefaultUILanguage();
    // 2 stands for no choice stored, and then the user interface language decides; a stored 0 or 1
    // wins over it.
    if (script == 2 ? (IsComplexScriptLanguage(language) || IsEastAsianLanguage(language)) : script != 0)
        words[0] |= kScriptOptionBit;
    // Replaces both words whole, so bits without an entry above become 0.
    SetViewOptionWords(words[0], words[1]);
    for (int i = 0; i < 3; ++i) gValues[i] = GetSettingInt(Section(), SettingId(kValues[i].key), kValues[i].defaultValue);
    App().messageBeep = GetSettingInt(Section(), SettingId(18333), 1);
    SetDefaultExtensions();
}

void SaveViewOptions() {
    SaveAppSettings();
    const uint32_t words[2] = {GetViewOptionWordA(), GetViewOptionWordB()};
    for (const OptionBit& o : kOptionBits) {
        const uint32_t bits = words[o.word - 1] & o.bits;
        const wchar_t* value = nullptr;  // at the default: no line in the file
        switch (o.stored) {
            case Stored::kBit:
                // With default 1, a clear bit writes "0" and a set bit leaves the value null,
                // which removes the key.
                if ((bits != 0) != (o.defaultValue != 0)) value = bits ? L"1" : L"0";
                break;
            case Stored::kInverted:
                if (bits) value = L"0";
                break;
            case Stored::kMasked:
                if (bits) {
                    WriteInt(o.key, int(bits));
                    // Skips the write below, which would remove the number just stored.
                    continue;
                }
                break;
        }
        WriteSettingString(Section(), SettingId(o.key), value);
    }
    // Written even when it equals the default, because that default depends on the user's
    // language; once saved, the choice no longer follows it.
    WriteSettingString(Section(), SettingId(kScriptOptionKey), (words[0] & kScriptOptionBit) ? L"1" : L"0");
    for (int i = 0; i < 3; ++i) {
        if (!kValues[i].written) continue;
        if (gValues[i] == kValues[i].defaultValue)
            WriteSettingString(Section(), SettingId(kValues[i].key), nullptr);
        else
            WriteInt(kValues[i].key, gValues[i]);
    }
    // The beep is on by default, so only "off" is stored.
    WriteSettingString(Section(), SettingId(18333), App().messageBeep ? nullptr : L"0");
}

// One copy of the words: the document view's, which its commands toggle.
uint32_t GlobalViewOptions(int word) {
    return word == 1 ? GetViewOptionWordA() : word == 2 ? GetViewOptionWordB() : 0;
}

// Sets one word and passes the other back unchanged; any other word number is ignored.
void SetGlobalViewOptions(int word, uint32_t value) {
    if (word == 1) SetViewOptionWords(value, GetViewOptionWordB());
    else if (word == 2) SetViewOptionWords(GetViewOptionWordA(), value);
}

int GetViewOptionValue(uint32_t key) {
    for (int i = 0; i < 3; ++i)
        if (kValues[i].key == key) return gValues[i];
    // An unknown key reads as 0.
    return 0;
}

// Changes only the value in memory, which reaches the settings with SaveViewOptions; unknown keys
// are ignored.
void SetViewOptionValue(uint32_t key, int value) {
    for (int i = 0; i < 3; ++i)
        if (kValues[i].key == key) gValues[i] = value;
}

void ResetViewOptionsForTest() {
    // The single values keep their contents here and are replaced by the next load.
    gLoaded = false;
    SetViewOptionWords(0, 0);
}
