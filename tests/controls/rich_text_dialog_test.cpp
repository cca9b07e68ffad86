// The rich-text control's options dialog from its shipped template: the
// three boxes show the record, the formats box is off limits when the text
// has no formats, OK writes the boxes back and Cancel leaves the record.
#include <windows.h>

#include "dialogs/rich_text_dialog.h"
#include "controls_fixture.h"
#include "controls/dialog_fonts.h"
#include "controls/dialog_record.h"
#include "services/application_record.h"
#include "tests/support/dialog_driver.h"

namespace {

class RichTextOptionsDialog : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_EQ(RegisterDialogClass(App().instance), 1);
    }
};

int Checked(HWND w, int id) { return int(SendDialogControlMessage(w, id, kMsgGetCheck, 0, 0)); }

TEST_F(RichTextOptionsDialog, ShowsTheRecordAndWritesItBackOnOk) {
    const struct {
        RichTextOptions before;
        int click;  // control toggled before the button
        int button;
        int result;
        RichTextOptions after;
        bool formatsEnabled;
    } cases[] = {
        {{{1, 0, 1}}, kRichTextLineBreaksCheck, IDOK, 1, {{1, 1, 1}}, true},
        {{{1, 1, 0}}, kRichTextFormatsCheck, IDOK, 1, {{0, 1, 0}}, true},
        {{{0, 1, 1}}, kRichTextTabsCheck, IDOK, 1, {{0, 1, 0}}, false},
        {{{1, 1, 1}}, kRichTextTabsCheck, IDCANCEL, 0, {{1, 1, 1}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click);
        RichTextOptions options = c.before;
        DialogDriver d;
        d.Then([&](HWND w) {
            EXPECT_EQ(Checked(w, kRichTextFormatsCheck), c.before.values[0] ? 1 : 0);
            EXPECT_EQ(Checked(w, kRichTextLineBreaksCheck), c.before.values[1] ? 1 : 0);
            EXPECT_EQ(Checked(w, kRichTextTabsCheck), c.before.values[2] ? 1 : 0);
            EXPECT_EQ(IsDialogControlEnabled(w, kRichTextFormatsCheck) != 0, c.formatsEnabled);
            if (c.click == kRichTextFormatsCheck) {
                EXPECT_TRUE(SaveDialogPng(w, L"rich_text_dialog.png"));
            }
            DialogDriver::Click(w, c.click);
        });
        d.Then([&](HWND w) { DialogDriver::Command(w, c.button); });
        EXPECT_EQ(d.Run([&] { return RunRichTextDialog(nullptr, &options); }), c.result);
        EXPECT_FALSE(d.Stuck());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(options.values[i], c.after.values[i]) << i;
    }
    EXPECT_EQ(RunRichTextDialog(nullptr, nullptr), 0);
}

}  // namespace
