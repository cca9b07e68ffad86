// The states of the menu bar's items as the program gives them when a user
// opens each popup, for scenarios that check what is greyed.
#pragma once
#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <map>
#include <string>

#include "tests/acceptance/acceptance_driver.h"

struct MenuState {
    std::map<UINT, bool> enabled;  // by command
    int popups = 0;
};

// Opens each popup of the menu bar with Alt and its letter; the program
// started with /debug logs the states it gave the popup's items
// ("Menu: 5601+ 5602- ...", "-" greyed), since Wine lets no other process
// read its menus.
inline MenuState ReadMenuBar(ProgramSession& qlv) {
    MenuState state;
    const wchar_t letters[] = {L'F', L'E', L'V', L'X', L'W', L'H'};
    for (wchar_t letter : letters) {
        const size_t before = qlv.Log().size();
        SetForegroundWindow(qlv.Frame());
        qlv.Press(WORD(letter), kAlt);
        qlv.Press(VK_ESCAPE);
        qlv.Press(VK_ESCAPE);
        const std::wstring log = qlv.Log();
        for (size_t at = log.find(L"Menu: ", before); at != std::wstring::npos; at = log.find(L"Menu: ", at + 1)) {
            ++state.popups;
            const size_t end = log.find_first_of(L"\r\n", at);
            const std::wstring line = log.substr(at + 6, end == std::wstring::npos ? std::wstring::npos : end - at - 6);
            for (size_t p = 0; p < line.size();) {
                wchar_t* stop = nullptr;
                const unsigned long id = wcstoul(line.c_str() + p, &stop, 10);
                if (stop == line.c_str() + p) break;
                p = size_t(stop - line.c_str());
                if (p < line.size()) state.enabled[UINT(id)] = line[p] == L'+';
                while (p < line.size() && !iswdigit(line[p])) ++p;
            }
        }
    }
    return state;
}

