#include "controls/frame_strips.h"

#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "controls/strip_commands.h"
#include "controls/strip_window.h"
#include "controls/tool_tip.h"
#include "services/application_record.h"
#include "services/debug_log.h"
#include "services/language_file.h"
#include "services/program_folders.h"

namespace {

// The review strip is on because the change-tracking rule brought it up for
// a document, not because the user switched it on; the user switched it
// off since it last came up. What the strip was last seen as tells a
// change of the user's (the menu, the close box, the Toolbars dialog, the
// settings at start) from the rule's.
bool gReviewStripByRule = false;
bool gReviewStripDeclined = false;
bool gReviewStripSeenOn = false;

void NoteReviewStripChange() {
    const int slot = FindStripSlotById(kReviewStripId);
    if (slot < 0) return;
    const bool on = App().stripSwitchedOn[slot] != 0;
    if (on == gReviewStripSeenOn) return;
    gReviewStripSeenOn = on;
    gReviewStripByRule = false;
    gReviewStripDeclined = !on;
}

// The built-in strips: id, title text, switched on at first start.
struct BuiltinStrip {
    int id;
    int title;
    bool on;
};
constexpr BuiltinStrip kBuiltinStrips[] = {
    {2001, 18038, true},  {2002, 16400, true},  {2005, 18037, true},
    {2007, 16397, false}, {2019, 16540, false}, {2003, 16546, true},  {2006, 16543, false},
};
// Every built-in strip may show in every context.
constexpr uint16_t kAllContexts = 0xFFFF;

// The last few texts of each item, newest last, and how many were set.
constexpr size_t kKeptTexts = 4;
struct ItemTexts {
    std::vector<std::wstring> recent;
    int count = 0;
    DWORD repaintedAt = 0;  // the tick of the last repaint asked for at once
    bool heldBack = false;  // the newest text waits for the item's timer
};
// An item asked to show at once repaints its strip at most this often: a
// reader's percentage repainted the status line a hundred times while a
// file was read, which cost a third of the read, and at 50 ms still a
// fifth of a read at start-up. A text set in between is not even handed
// to the strips (each one given leaves a repaint that a reader's check
// for Escape carries out at once): a timer shows the newest when the
// time is up.
constexpr DWORD kImmediateRepaintMs = 250;
std::map<int, ItemTexts> gItemTexts;
UINT_PTR gHeldBackTimer = 0;

intptr_t SendTextToStrips(int item, const wchar_t* text, bool repaintNow) {
    const ApplicationRecord& app = App();
    intptr_t answer = 0;
    for (int i = 0; i < app.stripCount; ++i) {
        if (!app.stripShown[i] || !app.stripWindow[i]) continue;
        answer = SendStripItemMessage(app.stripWindow[i], item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        // Only a strip that holds the item paints at once: the others may
        // still wait for their first paint, which the message loop gives them.
        if (repaintNow && IsWindowVisible(app.stripWindow[i]) &&
            SendStripItemMessage(app.stripWindow[i], item, WM_GETTEXTLENGTH, 0, 0) >= 0)
            UpdateWindow(app.stripWindow[i]);
    }
    return answer;
}

void CALLBACK ShowHeldBackTexts(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (timer == gHeldBackTimer) gHeldBackTimer = 0;
    const DWORD now = GetTickCount();
    for (auto& [item, kept] : gItemTexts) {
        if (!kept.heldBack) continue;
        kept.heldBack = false;
        kept.repaintedAt = now;
        SendTextToStrips(item, kept.recent.empty() ? L"" : kept.recent.back().c_str(), true);
    }
}

StripRecord* LockedStrip(int slot, DialogRecord** record) {
    *record = GetStripRecord(App().stripWindow[slot]);
    return StripOf(*record);
}

}  // namespace

int CreateToolStrips(HWND frame) {
    ApplicationRecord& app = App();
    HINSTANCE instance = app.instance ? app.instance : GetModuleHandleW(nullptr);
    RegisterToolTipClass(instance);
    if (!App().toolTipWindow) PrepareToolTipWindow(instance, frame);
    RegisterStripClass(instance);
    for (const BuiltinStrip& b : kBuiltinStrips) {
        wchar_t title[kStripTitleUnits] = L"";
        GetLanguageString(uint32_t(b.title), title, kStripTitleUnits);
        CreateToolStrip(b.id, kAllContexts, 1, b.on ? 1 : 0, title);
    }
    // A fresh start has no strip changes to keep.
    app.stripsModified = 2;
    MarkStripsModified();
    SetStripContext(0, 32);
    return 1;
}

int SaveToolStrips() {
    ApplicationRecord& app = App();
    if (app.stripsModified != 1 || app.stripCount <= 0) return 1;
    std::vector<UserStripEntry> entries;
    std::vector<DialogRecord*> locked;
    for (int i = 0; i < app.stripCount; ++i) {
        DialogRecord* record = nullptr;
        StripRecord* s = LockedStrip(i, &record);
        if (!s) {
            ReleaseStripRecord(record);
            continue;
        }
        locked.push_back(record);
        UserStripEntry e = {};
        e.strip = s->definition;
        e.title = s->title;
        e.switchedOn = app.stripSwitchedOn[i];
        e.dockSide = uint16_t(StripDockSide(s->definition));
        e.hasFloatingRect = !(s->flags & kStripUnplaced);
        e.floatingRect = RECT{s->floatLeft, s->floatTop, s->floatWidth, s->floatHeight};
        entries.push_back(e);
    }
    wchar_t path[MAX_PATH + 1];
    const int written = entries.empty()
                            ? 1
                            : WriteUserStrips(GetProgramFileName(kFileUserStrips, path), entries.data(),
                                              int(entries.size()));
    for (DialogRecord* r : locked) ReleaseStripRecord(r);
    if (written) app.stripsModified = 0;
    return written;
}

void DestroyToolStrips() {
    ApplicationRecord& app = App();
    for (int i = app.stripCount - 1; i >= 0; --i)
        if (app.stripWindow[i] && IsWindow(app.stripWindow[i])) DestroyWindow(app.stripWindow[i]);
    app.stripCount = 0;
    app.stripFocusWindow = app.hotStripWindow = nullptr;
}

int SetStripContext(uint16_t maskAll, uint16_t maskAny) {
    NoteReviewStripChange();
    ApplicationRecord& app = App();
    app.stripContextAll = maskAll;
    app.stripContextAny = maskAny;
    bool changed = false;
    for (int i = 0; i < app.stripCount; ++i) {
        DialogRecord* record = nullptr;
        StripRecord* s = LockedStrip(i, &record);
        const uint16_t mask = s ? s->contextMask : 0;
        const bool wanted =
            app.stripSwitchedOn[i] && ((mask & maskAll) == maskAll || (mask & maskAny) != 0);
        if (wanted && s) {
            if (!app.stripShown[i]) changed = true;
            app.stripShown[i] = 1;
            SetStripVisible(app.stripWindow[i], 1);
        } else if (wanted) {
            app.stripSwitchedOn[i] = 0;
        } else if (app.stripShown[i]) {
            app.stripShown[i] = 0;
            if (s) SetStripVisible(app.stripWindow[i], 0);
            changed = true;
        }
        ReleaseStripRecord(record);
    }
    if (changed && app.frameWindow) SendMessageW(app.frameWindow, kMessageStripRelayout, 0, 0);
    return 0;
}

void DockFrameStrips(RECT* area) {
    const ApplicationRecord& app = App();
    bool first = true;
    for (int i = 0; i < app.stripCount; ++i) {
        if (!app.stripWindow[i] || !app.stripSwitchedOn[i] || !app.stripShown[i]) continue;
        DockStrip(app.stripWindow[i], area, false, first);
        first = false;
    }
}

bool HandleStripFrameCommand(HWND frame, int command, int code) {
    ApplicationRecord& app = App();
    const int slot = FindStripSlotById(command);
    if (slot < 0) return false;
    switch (code) {
        case kStripNotifyFocus: FocusFirstStrip(frame); break;
        case kStripNotifyClosed:
            app.stripSwitchedOn[slot] = 0;
            app.stripShown[slot] = 0;
            MarkStripsModified();
            SendMessageW(frame, kMessageStripRelayout, 0, 0);
            break;
        case kStripNotifyMoved: MarkStripsModified(); break;
        default: break;
    }
    return true;
}

bool ToggleStripSlot(int command) {
    ApplicationRecord& app = App();
    const int slot = command - 1270;
    if (slot < 0 || slot > 18 || slot >= app.stripCount) return false;
    // The user's choice: the review strip is no longer the rule's.
    app.stripSwitchedOn[slot] = app.stripSwitchedOn[slot] ? 0 : 1;
    SetStripContext(app.stripContextAll, app.stripContextAny);
    MarkStripsModified();
    return true;
}

intptr_t SetItemTextOnStrips(int item, intptr_t textOrId, int repaintNow) {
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
    // With "/debug2" the log keeps what the status line said, for those
    // who look at the program from outside (its items draw themselves).
    LogPrintf(2, L"Status %d: %s", item, text);
    if (repaintNow) {
        const DWORD now = GetTickCount();
        const DWORD since = now - kept.repaintedAt;
        if (repaintNow != kStripTextAtOnce && kept.count > 1 && since < kImmediateRepaintMs) {
            kept.heldBack = true;
            if (!gHeldBackTimer) gHeldBackTimer = SetTimer(nullptr, 0, kImmediateRepaintMs - since, ShowHeldBackTexts);
            // Without a timer the text goes to the strips now, unpainted.
            if (gHeldBackTimer) return 1;
            kept.heldBack = false;
            repaintNow = 0;
        } else {
            kept.repaintedAt = now;
        }
    }
    // A text given now replaces one held back.
    kept.heldBack = false;
    return SendTextToStrips(item, text, repaintNow != 0);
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

int FocusFirstStrip(HWND window) {
    ApplicationRecord& app = App();
    if (app.stripFocusLocked) return 0;
    for (int i = 0; i < app.stripCount; ++i) {
        if (!app.stripSwitchedOn[i] || !app.stripWindow[i]) continue;
        if (app.mdiClientWindow) SendMessageW(app.mdiClientWindow, WM_MDIICONARRANGE, 0, 0);
        MarkStripsModified();
        SetFocus(window);
        app.stripKeyboardFocus = 1;
        return 1;
    }
    return 0;
}

int ShowStripsFocus(int deactivate) {
    const ApplicationRecord& app = App();
    if (app.uiStyle & 1) return 1;
    for (int i = 0; i < app.stripCount; ++i) {
        if (!app.stripShown[i] || !app.stripSwitchedOn[i] || !app.stripWindow[i]) continue;
        DialogRecord* record = GetStripRecord(app.stripWindow[i]);
        if (record && record->count > 0 && record->controls[0].window) {
            HWND first = record->controls[0].window;
            SendMessageW(first, WM_ACTIVATE, deactivate ? WA_INACTIVE : WA_ACTIVE, 0);
            EnableWindow(first, deactivate ? FALSE : TRUE);
        }
        ReleaseStripRecord(record);
    }
    return 1;
}

ReviewStripState GetReviewStripState() {
    NoteReviewStripChange();
    const ApplicationRecord& app = App();
    const int slot = FindStripSlotById(kReviewStripId);
    if (slot < 0) return ReviewStripState{0, 0, 0, 0, 0};
    // The built-in review strip is the kind that appears by itself.
    return ReviewStripState{1, 7, app.stripSwitchedOn[slot], app.stripSwitchedOn[slot] && gReviewStripByRule,
                            gReviewStripDeclined};
}

void ApplyReviewStripState(const ReviewStripState& state) {
    ApplicationRecord& app = App();
    NoteReviewStripChange();
    const int slot = FindStripSlotById(kReviewStripId);
    if (slot < 0 || (state.switchedOn != 0) == (app.stripSwitchedOn[slot] != 0)) return;
    // Only the rule's own strip is taken down again.
    if (!state.switchedOn && !gReviewStripByRule) return;
    app.stripSwitchedOn[slot] = state.switchedOn ? 1 : 0;
    gReviewStripSeenOn = gReviewStripByRule = state.switchedOn != 0;
    if (state.switchedOn) gReviewStripDeclined = false;
    MarkStripsModified();
    SetStripContext(app.stripContextAll, app.stripContextAny);
}

void RepaintToolStrips() {
    const ApplicationRecord& app = App();
    for (int i = 0; i < app.stripCount; ++i) {
        DialogRecord* record = GetStripRecord(app.stripWindow[i]);
        if (record) LayoutStrip(record);
        ReleaseStripRecord(record);
    }
    if (app.frameWindow) SendMessageW(app.frameWindow, kMessageStripRelayout, 0, 0);
}
