// The options dialog: a sheet of the view page (what the document windows
// show: boundaries, marks, rulers, scroll bars, wrapping) and the program
// page, applied to every open document after OK.
#pragma once
#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "dialogs/tabbed_dialog.h"
#include "shell/program_options_page.h"

struct Document;
struct View;

constexpr int kOptionsFrameTemplate = 10007;
constexpr int kViewOptionsTemplate = 10008;
// The pages the sheet holds.
constexpr uint32_t kOptionsViewPage = 0x02, kOptionsProgramPage = 0x20;
// What the view page's changes ask for: the documents laid out again, the
// document windows' rulers and scroll bars placed again.
constexpr int32_t kOptionsRelayout = int32_t(0x80000000u);
constexpr int32_t kOptionsWindowLayout = 0x02000000;

// One check of the view page: its control, the bit of the option word it
// shows, and whether the check shows the bit inverted.
struct ViewOptionCheck {
    int control;
    int word;  // 1 or 2
    uint32_t bit;
    bool inverted;
    int32_t refresh;  // what a change of it asks for
};
extern const ViewOptionCheck kViewOptionChecks[14];

class ViewOptionsPage : public PresetItemDialog {
public:
    void* EnumMembers(int32_t* index) override;
    int OnPrepare() override;
    int OnApply() override;

    CheckControl checks[14];
    int shown[14] = {};
    int32_t refresh = 0;   // the changes' layout requests
    bool wrapChanged = false;
};

class OptionsSheet : public TabbedDialog {
public:
    int PreCreate() override;
    uint32_t pageMask = kOptionsViewPage | kOptionsProgramPage;
    ViewOptionsPage viewPage;
    ProgramOptionsPage programPage;
};

// Opens the sheet over the view's window (the frame without one); 1 after
// OK, when the changes are saved and shown.
int RunOptionsDialog(View* view);
