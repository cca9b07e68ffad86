#include "layout/layout_input.h"

#include "services/service_hooks.h"
#include "services/language_file.h"
#include "services/busy_state.h"
#include "services/input_queue.h"

namespace {
constexpr uint32_t kTextLayingOut = TEXT_ID(16014);
constexpr int kStatusUnits = 200;
constexpr int kStatusItem = 1;
}  // namespace

void SetLayoutBusy(int on) {
    HWND target = GetIdleMessageTarget();
    if (on) SetBusyCursor(target ? target : GetDesktopWindow(), int(kTextLayingOut));
    else SetBusyCursor(nullptr, 0);
}

void ShowLayoutStatus() {
    wchar_t text[kStatusUnits + 1] = L"";
    GetLanguageString(kTextLayingOut, text, kStatusUnits + 1);
    ShowStripItemText(kStatusItem, reinterpret_cast<intptr_t>(text), 1);
}
