/*
 * Ties the static notify function of the lists to the owner object created last, through one
 * file-level pointer. Add creates a list that reports to Notify, which logs the message before
 * answering it, and Codes and Calls filter that log afterwards. Two owners cannot work side by
 * side, since the second takes over the pointer and either destructor clears it.
 */
#include "list_fixture.h"

namespace {
ListOwner* gOwner = nullptr;
}

ListOwner::ListOwner() { gOwner = this; }
ListOwner::~ListOwner() { gOwner = nullptr; }

LRESULT ListOwner::Notify(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!gOwner) return 0;
    gOwner->calls.push_back({message, wParam, lParam});
    // A test's answer replaces the default handling entirely, focus requests included.
    if (gOwner->answer) return gOwner->answer(container, control, message, wParam, lParam);
    if (message == kMsgWantFocus) return DefDialogHandler(container, control, message, wParam, lParam);
    return 0;
}

ListBoxRecord* ListOwner::Add(ControlHost& host, RECT rect, uint32_t style, uint32_t id) {
    ControlRecord* c = CreateWindowlessControl(&host.record, nullptr, &rect, id, style, kControlListBox, nullptr, Notify);
    // A failed creation is not adopted; the caller gets the null.
    if (c) host.Adopt(c, kControlListBox, rect, id, style);
    return static_cast<ListBoxRecord*>(c);
}

std::vector<uint32_t> ListOwner::Codes() const {
    std::vector<uint32_t> out;
    for (const OwnerCall& c : calls)
        if (c.message == WM_COMMAND) out.push_back(HIWORD(c.wParam));
    return out;
}

std::vector<OwnerCall> ListOwner::Calls(UINT message) const {
    std::vector<OwnerCall> out;
    for (const OwnerCall& c : calls)
        if (c.message == message) out.push_back(c);
    return out;
}

void Fill(ControlHost& host, ControlRecord* list, std::initializer_list<const wchar_t*> texts) {
    for (const wchar_t* t : texts) host.Send(list, kLbAddString, 0, LPARAM(t));
}

std::wstring RowText(ControlHost& host, ControlRecord* list, int row) {
    const auto* p = reinterpret_cast<const wchar_t*>(host.Send(list, kLbGetTextPointer, WPARAM(row)));
    return p ? p : L"<none>";
}
