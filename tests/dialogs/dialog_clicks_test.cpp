// Every control of every dialog of the language file takes a click at its
// middle: no other control lies over it there. A drop-down box covers its
// closed field only, not the list it opens below (a template gives its
// height with the list's).
#include <cstdio>
#include <string>
#include <vector>

#include "base/memory.h"
#include "controls/control_framework.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "dialogs/graphics/colour_picker.h"
#include "dialog_fixture.h"
#include "services/application_record.h"

namespace {

constexpr int kHyperlinkTemplate = 11823;

// The dialogs stay hidden: nothing here needs them painted, and each
// window shown and destroyed costs the display a round of its own.
LRESULT CALLBACK QuietDialogProc(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CREATE)
        if (DialogRecord* record = GetDialogRecord(window)) {
            record->noShow = 1;
            ReleaseDialogRecord(record);
        }
    return message == WM_INITDIALOG ? 1 : 0;
}

struct Clickable {
    int id;
    int kind;
    RECT area;
};

bool TakesClicks(const DialogControlEntry& e) {
    switch (e.kind) {
        case kSlotButton:
        case kSlotCombo:
        case kSlotList:
        case kSlotEdit:
        case kSlotScrollBar:
        case kSlotListHeader:
        case kSlotSpin: return e.handler && (e.style & kStyleVisible) && !(e.style & kStyleDisabled);
        default: return false;
    }
}

std::vector<Clickable> ClickableControls(HWND dialog) {
    std::vector<Clickable> out;
    DialogRecord* record = GetDialogRecord(dialog);
    if (!record) return out;
    for (int i = 0; i < record->count; ++i) {
        const DialogControlEntry& e = record->controls[i];
        if (!TakesClicks(e)) continue;
        const RECT area = ControlHitRect(record, i);
        if (area.right > area.left && area.bottom > area.top) out.push_back({e.id, e.kind, area});
    }
    ReleaseDialogRecord(record);
    return out;
}

// A list a click opened goes again, as Escape would close it.
void ClosePopup(HWND dialog) {
    if (DialogRecord* record = GetDialogRecord(dialog)) {
        DestroyControlPopup(record);
        ReleaseDialogRecord(record);
    }
}

}  // namespace

TEST_F(DialogTest, EveryControlOfEveryDialogTakesAClickAtItsMiddle) {
    RegisterColourPickerClass();
    int dialogs = 0, controls = 0;
    std::string faults;
    for (int templateId = 10000; templateId < 13000; ++templateId) {
        WindowTemplate* t = LoadWindowTemplate(App().instance, templateId);
        if (!t) continue;
        WindowTemplateInfo info;
        const bool sound = ParseWindowTemplate(t, &info);
        FreeMem(t);
        // Windows of their own classes (strips) and the frames of tabbed
        // dialogs (whose pages are templates of their own) place their
        // controls themselves; the hyperlink dialog shows one of its four
        // groups of controls at a time, in one place.
        if (!sound || info.className[0] || (info.style & kDialogTabbedFrame) || templateId == kHyperlinkTemplate)
            continue;
        HWND dialog = CreateDialogById(App().instance, templateId, nullptr, QuietDialogProc);
        if (!dialog) {
            faults += "dialog " + std::to_string(templateId) + " was not made\n";
            continue;
        }
        ++dialogs;
        std::string clicked;
        for (const Clickable& c : ClickableControls(dialog)) {
            ++controls;
            clicked += " " + std::to_string(c.id);
            const int x = (c.area.left + c.area.right) / 2, y = (c.area.top + c.area.bottom) / 2;
            SendMessageW(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
            const LRESULT taken = SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            SendMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            ClosePopup(dialog);
            if (taken != c.id)
                faults += "dialog " + std::to_string(templateId) + ": control " + std::to_string(c.id) + " (kind " +
                          std::to_string(c.kind) + ") at " + std::to_string(x) + "," + std::to_string(y) +
                          " clicked, taken by " + std::to_string(taken) + "\n";
        }
        DestroyWindow(dialog);
        // The list of what was clicked, for the record of the run.
        std::printf("dialog %d:%s\n", templateId, clicked.c_str());
    }
    EXPECT_GT(dialogs, 60);
    EXPECT_GT(controls, 400);
    EXPECT_EQ(faults, "");
}
