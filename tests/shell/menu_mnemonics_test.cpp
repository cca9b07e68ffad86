// The shipped menus as the keyboard reaches them: in every popup each item
// has an underlined letter no other item of that popup has, also in the
// texts some items take in turn (a letter shared by two items selects the
// first and runs neither, so the second can't be chosen by its letter).
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "services/language_file.h"
#include "shell/menus.h"
#include "tests/support/shell_language_builder.h"

namespace {

wchar_t Mnemonic(const std::wstring& text) {
    const size_t at = text.find(L'&');
    return at != std::wstring::npos && at + 1 < text.size() ? wchar_t(towlower(text[at + 1])) : 0;
}

std::wstring LanguageText(uint32_t id) {
    wchar_t text[128] = L"";
    GetLanguageString(TEXT_ID(id), text, 128);
    return text;
}

// The texts an item shows: its own and those the menu rules give it.
std::vector<std::wstring> ItemTexts(HMENU menu, int position) {
    wchar_t own[128] = L"";
    GetMenuEntryText(menu, UINT(position), own, 128, MF_BYPOSITION);
    std::vector<std::wstring> texts{own};
    static const std::map<UINT, std::vector<uint32_t>> kTurns = {
        {6007, {16215, 16217}}, {6008, {16216, 16218}},         {5712, {16219, 16220}},
        {7121, {17060, 17062, 17064}}, {7122, {17061, 17063, 17065}}, {1204, {16193}}, {1205, {16194}}};
    const auto turns = kTurns.find(GetMenuItemID(menu, position));
    if (turns != kTurns.end())
        for (const uint32_t id : turns->second) texts.push_back(LanguageText(id));
    return texts;
}

void CheckPopup(HMENU menu, const std::string& where) {
    const int count = GetMenuItemCount(menu);
    std::vector<std::vector<std::wstring>> items;
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) CheckPopup(sub, where + " > " + std::to_string(i));
        items.push_back(GetMenuItemID(menu, i) == 0 ? std::vector<std::wstring>{} : ItemTexts(menu, i));
    }
    for (int i = 0; i < count; ++i)
        for (const std::wstring& text : items[size_t(i)]) {
            const wchar_t letter = Mnemonic(text);
            if (!letter) continue;
            for (int j = 0; j < count; ++j)
                if (j != i && !items[size_t(j)].empty() && Mnemonic(items[size_t(j)][0]) == letter)
                    ADD_FAILURE() << where << ": item " << i << " shares its letter '" << char(letter)
                                  << "' with item " << j;
        }
}

}  // namespace

TEST(MenuMnemonics, EveryItemOfAPopupHasALetterOfItsOwn) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    for (const int id : {900, 2000, 30002, 30070, 3550, 3560, 3680}) {
        HMENU menu = LoadMenuResource(GetModuleHandleW(nullptr), id);
        ASSERT_NE(menu, nullptr) << "menu " << id;
        CheckPopup(menu, "menu " + std::to_string(id));
        DestroyOwnMenu(menu);
    }
}
