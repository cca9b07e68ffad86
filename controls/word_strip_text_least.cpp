/*
 * Keeps the last text set for each item number and how often it was set, in a map created on first
 * use.
 */
#include "controls/word_strip_text_least.h"

#include <map>
#include <string>

namespace {
struct ItemText {
    std::wstring text;
    int count = 0;
};
std::map<int, ItemText>& Items() {
    static std::map<int, ItemText> items;
    return items;
}
}  // namespace

int SetItemTextOnStrips(int item, const wchar_t* text, int) {
    ItemText& entry = Items()[item];
    entry.text = text ? text : L"";
    ++entry.count;
    return 0;  // no strip shows yet
}

// The pointer stays valid until this item's text is set again; an unknown item gives an empty
// string.
const wchar_t* GetStripItemText(int item) {
    auto it = Items().find(item);
    return it == Items().end() ? L"" : it->second.text.c_str();
}

int GetStripItemTextCount(int item) {
    auto it = Items().find(item);
    return it == Items().end() ? 0 : it->second.count;
}
