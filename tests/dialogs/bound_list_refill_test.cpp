// A bound list filled again while its dialog runs keeps the row the user
// chose, on the item and on the live list, and a row set by the code
// during the refill is the one shown afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/list_box_messages.h"
#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "controls/dialog_record.h"
#include "dialog_fixture.h"
#include "services/application_record.h"

namespace {

class BoundListRefill : public DialogTest {};

class RefillDialog : public DialogBase {
public:
    void* EnumMembers(int32_t* index) override {
        if (*index == -1) {
            list.BindTo(this, 401);
            *index = 1;
            return nullptr;
        }
        if (*index == -2) {
            *index = 1;
            return nullptr;
        }
        return *index == 0 ? &list : nullptr;
    }
    int PreCreate() override { return LoadTemplate(App().instance, 60070, 0); }
    int OnPrepare() override {
        for (const wchar_t* s : {L"alpha", L"beta", L"gamma"}) list.AddString(s);
        list.SetSelection(1);
        return 1;
    }
    void Refill(const std::vector<const wchar_t*>& rows, bool suspended) {
        if (suspended) list.SuspendRedraw();
        list.Clear();
        for (const wchar_t* s : rows) list.AddString(s);
        if (suspended) list.ResumeRedraw();
    }
    ListControl list;
};

int LiveSelection(HWND w) { return int(SendDialogControlMessage(w, 401, kLbGetCurrent, 0, 0)); }

}  // namespace

TEST_F(BoundListRefill, TheChosenRowSurvivesARefill) {
    for (bool suspended : {false, true}) {
        SCOPED_TRACE(suspended ? "redraw suspended" : "redraw on");
        RefillDialog dialog;
        DialogDriver d;
        d.Then([&](HWND w) {
            EXPECT_EQ(LiveSelection(w), 1);
            // The user picks the third row.
            SendDialogControlMessage(w, 401, kLbSetCurrent, 2, 0);
            SendMessageW(w, WM_COMMAND, MAKEWPARAM(401, kLnSelection), 0);
            dialog.Refill({L"one", L"two", L"three", L"four"}, suspended);
            EXPECT_EQ(dialog.list.GetSelection(), 2);
            EXPECT_EQ(LiveSelection(w), 2);
            // A row chosen by the code during a refill is the one shown.
            dialog.list.SuspendRedraw();
            dialog.list.Clear();
            for (const wchar_t* s : {L"x", L"y"}) dialog.list.AddString(s);
            dialog.list.SetSelection(0);
            dialog.list.ResumeRedraw();
            EXPECT_EQ(LiveSelection(w), 0);
            DialogDriver::Command(w, IDOK);
        });
        ASSERT_TRUE(dialog.Setup(nullptr));
        EXPECT_EQ(d.Run([&] { return dialog.Run(); }), 1);
        dialog.Destroy();
    }
}
