// Windowless lists in the control host with an owner that records what the
// list reports and answers its requests.
#pragma once
#include <functional>
#include <vector>

#include "controls/list_box.h"
#include "controls_fixture.h"

struct OwnerCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class ListOwner {
public:
    ListOwner();
    ~ListOwner();
    // The list's notify function: records the call and asks `answer`.
    static LRESULT Notify(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam);
    ListBoxRecord* Add(ControlHost& host, RECT rect, uint32_t style, uint32_t id = 7);
    std::vector<uint32_t> Codes() const;  // WM_COMMAND codes in order
    std::vector<OwnerCall> Calls(UINT message) const;
    void Clear() { calls.clear(); }
    std::vector<OwnerCall> calls;
    std::function<LRESULT(DialogRecord*, ControlRecord*, UINT, WPARAM, LPARAM)> answer;
};

void Fill(ControlHost& host, ControlRecord* list, std::initializer_list<const wchar_t*> texts);
std::wstring RowText(ControlHost& host, ControlRecord* list, int row);
inline int RowsThatFitForTest(const ListBoxRecord* l) { return listbox::RowsThatFit(l); }
