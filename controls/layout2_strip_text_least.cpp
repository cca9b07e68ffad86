/*
 * Keeps the latest text of items 0 to 3, cut to 200 characters, and counts accepted calls; null is
 * stored as empty text and other items are ignored.
 */
#include "controls/layout2_strip_text_least.h"

#include <cwchar>

namespace {
constexpr int kItems = 4;
constexpr int kTextUnits = 201;
wchar_t gTexts[kItems][kTextUnits];
int gSetCount = 0;
}  // namespace

void SetItemTextOnStrips(int item, const wchar_t* text, int) {
    if (item < 0 || item >= kItems) return;
    std::wcsncpy(gTexts[item], text ? text : L"", kTextUnits - 1);
    gTexts[item][kTextUnits - 1] = 0;
    ++gSetCount;
}

const wchar_t* GetStripItemText(int item) { return item >= 0 && item < kItems ? gTexts[item] : L""; }
int GetStripTextSetCount() { return gSetCount; }
