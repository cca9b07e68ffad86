#include "shell/view_options.h"

#include "shell/settings.h"

namespace {

uint32_t gWords[2] = {0, 0};

// One option bit: its key, default and place.
struct OptionBit {
    uint32_t key;
    int defaultValue;
    int word;
    uint32_t bit;
};
const OptionBit kOptionBits[] = {
    {16753, 1, 1, kOptionBackupBeforeSave},
    {16754, 1, 1, kOptionOpenInNewWindow},
    {16814, 0, 1, 0x10},
    {16747, 1, 2, 0x10},
};

SettingName Section() { return SettingId(1012); }

}  // namespace

void LoadViewOptions() {
    for (const OptionBit& o : kOptionBits)
        if (GetSettingInt(Section(), SettingId(o.key), o.defaultValue)) gWords[o.word - 1] |= o.bit;
}

void SaveViewOptions() {
    for (const OptionBit& o : kOptionBits) {
        const int on = (gWords[o.word - 1] & o.bit) ? 1 : 0;
        WriteSettingString(Section(), SettingId(o.key), on == o.defaultValue ? nullptr : on ? L"1" : L"0");
    }
}

uint32_t GlobalViewOptions(int word) { return word == 1 || word == 2 ? gWords[word - 1] : 0; }

void SetGlobalViewOptions(int word, uint32_t value) {
    if (word == 1 || word == 2) gWords[word - 1] = value;
}
