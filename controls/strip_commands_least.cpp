#include "controls/strip_commands_least.h"

#include <cwchar>
#include <map>
#include <string>

#include "shell/language_file.h"

namespace {

constexpr int kMessageSetText = 12;
constexpr int kMessageGetText = 13;
constexpr int kTextUnits = 21;
constexpr int kSlots = 8;

struct StripText {
    int id;
    wchar_t text[kTextUnits];
};
StripText gTexts[kSlots];
int gUsed = 0;

StripText* SlotOf(int id, bool make) {
    for (int i = 0; i < gUsed; ++i)
        if (gTexts[i].id == id) return &gTexts[i];
    if (!make || gUsed == kSlots) return nullptr;
    gTexts[gUsed] = StripText{id, {}};
    return &gTexts[gUsed++];
}

}  // namespace

intptr_t BroadcastStripCommand(int id, int message, intptr_t value, int) {
    if (message == kMessageSetText) {
        StripText* slot = SlotOf(id, true);
        const auto* text = reinterpret_cast<const wchar_t*>(value);
        if (!slot) return 0;
        wcsncpy(slot->text, text ? text : L"", kTextUnits - 1);
        slot->text[kTextUnits - 1] = 0;
        return 1;
    }
    if (message == kMessageGetText) {
        auto* out = reinterpret_cast<wchar_t*>(value);
        const StripText* slot = SlotOf(id, false);
        if (!out) return 0;
        wcsncpy(out, slot ? slot->text : L"", kTextUnits - 1);
        out[kTextUnits - 1] = 0;
        return intptr_t(wcslen(out));
    }
    return 0;
}

namespace {
std::map<int, std::wstring> gItemTexts;
}  // namespace

intptr_t SetItemTextOnStrips(int item, intptr_t textOrId, int) {
    wchar_t text[256] = L"";
    if (textOrId > 0 && textOrId < 0x10000)
        GetLanguageString(uint32_t(textOrId), text, 256);
    else if (textOrId >= 0x10000)
        wcsncpy(text, reinterpret_cast<const wchar_t*>(textOrId), 255);
    text[255] = 0;
    gItemTexts[item] = text;
    return 0;
}

const wchar_t* LastItemTextOnStrips(int item) {
    auto it = gItemTexts.find(item);
    return it == gItemTexts.end() ? L"" : it->second.c_str();
}
