#include "controls/strip_commands_least.h"

#include <cwchar>
#include <map>
#include <vector>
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
// The last few texts of each item, newest last, and how many were set.
constexpr size_t kKeptTexts = 4;
struct ItemTexts {
    std::vector<std::wstring> recent;
    int count = 0;
};
std::map<int, ItemTexts> gItemTexts;
}  // namespace

intptr_t SetItemTextOnStrips(int item, intptr_t textOrId, int) {
    wchar_t text[256] = L"";
    if (textOrId > 0 && textOrId < 0x10000)
        GetLanguageString(uint32_t(textOrId), text, 256);
    else if (textOrId >= 0x10000)
        wcsncpy(text, reinterpret_cast<const wchar_t*>(textOrId), 255);
    text[255] = 0;
    ItemTexts& kept = gItemTexts[item];
    if (kept.recent.size() == kKeptTexts) kept.recent.erase(kept.recent.begin());
    kept.recent.emplace_back(text);
    ++kept.count;
    return 0;
}

const wchar_t* LastItemTextOnStrips(int item, int back) {
    auto it = gItemTexts.find(item);
    if (it == gItemTexts.end() || back < 0 || size_t(back) >= it->second.recent.size()) return L"";
    return it->second.recent[it->second.recent.size() - 1 - size_t(back)].c_str();
}

int ItemTextOnStripsCount(int item) {
    auto it = gItemTexts.find(item);
    return it == gItemTexts.end() ? 0 : it->second.count;
}
