// The layout options dialog on a document's option word, and the yes/no
// prompt for a named file, each from its shipped template.
#include <gtest/gtest.h>

#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "dialogs/layout/file_prompt_dialog.h"
#include "dialogs/layout/layout_options_dialog.h"
#include "services/application_record.h"
#include "tests/support/editing_fixtures.h"
#include "dialog_fixture.h"

namespace {

class LayoutOptionsDialogs : public DialogTest {};
class FilePrompt : public DialogTest {};

int Checked(HWND w, int id) { return int(SendDialogControlMessage(w, id, kMsgGetCheck, 0, 0)); }

uint32_t RunWith(Document* doc, DialogDriver& d) {
    return uint32_t(d.Run([&] { return int(RunLayoutOptionsDialog(nullptr, doc)); }));
}

}  // namespace

// Every box shows its bit (two of them inverted); ticking a box changes
// that bit and no other, the bits without a box included.
TEST_F(LayoutOptionsDialogs, EachBoxShowsAndChangesItsOwnBit) {
    EditingFixture f;
    const uint32_t hidden = 0x40000 | 0x100000 | 0x80000000;
    for (const LayoutOptionBox& box : kLayoutOptionBoxTable) {
        SCOPED_TRACE(box.controlId);
        f.doc->compatibilityFlags = hidden | 0x1 | 0x200;  // both inverted boxes clear
        f.doc->modified = 0;
        f.doc->changeWord = 0;
        DialogDriver d;
        d.Then([&box](HWND w) {
            for (const LayoutOptionBox& other : kLayoutOptionBoxTable)
                EXPECT_EQ(Checked(w, other.controlId), 0) << other.controlId;
            if (box.controlId == 112) {
                EXPECT_TRUE(SaveDialogPng(w, L"docdlg_layout_options.png"));
            }
            DialogDriver::Click(w, box.controlId);
        });
        d.Then([&box](HWND w) {
            EXPECT_EQ(Checked(w, box.controlId), 1);
            DialogDriver::Command(w, IDOK);
        });
        EXPECT_EQ(RunWith(f.doc, d), kLayoutOptionsChanged);
        EXPECT_EQ(f.doc->compatibilityFlags, (hidden | 0x1 | 0x200) ^ box.bit);
        EXPECT_EQ(f.doc->modified, 1);
        EXPECT_EQ(f.doc->changeWord & 0x40000000u, 0x40000000u);
    }
    EXPECT_EQ(ShownLayoutOptionBits(), 0xBFFFFu);
}

// OK with nothing changed, and Cancel after a change, leave the document
// as it was and report no change.
TEST_F(LayoutOptionsDialogs, NoChangeAndCancelLeaveTheDocumentAlone) {
    EditingFixture f;
    f.doc->compatibilityFlags = 0x20 | 0x20000;
    f.doc->modified = 0;
    DialogDriver ok;
    ok.Then([](HWND w) {
        EXPECT_EQ(Checked(w, 111), 1) << "bit 0x1 clear: its inverted box is ticked";
        EXPECT_EQ(Checked(w, 115), 1);
        EXPECT_EQ(Checked(w, 128), 1);
        EXPECT_EQ(Checked(w, 117), 0);
        DialogDriver::Command(w, IDOK);
    });
    EXPECT_EQ(RunWith(f.doc, ok), 0u);
    DialogDriver cancel;
    cancel.Then([](HWND w) { DialogDriver::Click(w, 117); });
    cancel.Then([](HWND w) { DialogDriver::Command(w, IDCANCEL); });
    EXPECT_EQ(RunWith(f.doc, cancel), 0u);
    EXPECT_EQ(f.doc->compatibilityFlags, 0x20u | 0x20000u);
    EXPECT_EQ(f.doc->modified, 0);
}

// Buttons 10 and 11 answer 1 and 2; the other buttons and closing answer 0.
TEST_F(FilePrompt, TheButtonThatClosesItIsTheAnswer) {
    struct Case {
        int button;
        int answer;
    } cases[] = {{10, 1}, {11, 2}, {12, 0}, {IDCANCEL, 0}};
    const int savedBeep = App().messageBeep;
    App().messageBeep = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        DialogDriver d;
        d.Then([&c](HWND w) {
            EXPECT_EQ(DialogControlText(w, 14),
                      L"The document refers to the file \"linked.doc\". Do you want to use it?");
            if (c.button == 10) {
                EXPECT_TRUE(SaveDialogPng(w, L"docdlg_file_prompt.png"));
            }
            if (c.button == IDCANCEL)
                DialogDriver::Key(w, VK_ESCAPE);
            else
                DialogDriver::Click(w, c.button);
        });
        EXPECT_EQ(d.Run([] { return ShowYesNoPrompt(nullptr, L"C:\\some folder\\linked.doc"); }), c.answer);
    }
    App().messageBeep = savedBeep;
}
