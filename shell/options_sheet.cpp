/*
 * Runs the options sheet and carries accepted changes into the open documents, strips and menus.
 * RunOptionsDialog sets up the sheet, whose pages depend on pageMask; the view page compares its
 * boxes with the state it showed, writes the differences and records the refresh they need. After
 * OK, the layout changes go to RelayoutAllDocuments first, then the follow-up bits shared through
 * ProgramOptionChangeBits go to RunOptionFollowUps.
 */
#include "shell/options_sheet.h"

#include <windows.h>

#include "controls/strip_commands.h"
#include "dialogs/bound_members.h"
#include "docmodel/editing_view.h"
#include "docstruct/field_evaluation.h"
#include "graphics/colours.h"
#include "graphics/fills.h"
#include "pictures/foreign_filters.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "shell/document_activation.h"
#include "shell/document_open.h"
#include "shell/menus.h"
#include "shell/version_texts.h"
#include "shell/view_options.h"
#include "view/ruler_horizontal.h"
#include "view/view_window_layout.h"
#include "view/view_windows.h"
#include "view/view_modes.h"
#include "view/view_record.h"
#include "view/view_refresh.h"
#include "view/view_strip_states.h"

namespace {

// The page shown last, shown first the next time.
int gLastPage = 0;

// Follow-ups the pages ask for (ProgramOptionChangeBits).
constexpr uint32_t kFollowMenusOfView = 0x01, kFollowLanguage = 0x02, kFollowMenus = 0x04,
                   kFollowFilters = 0x40, kFollowWrap = 0x80, kFollowStyle = 0x20;
constexpr uint32_t kComboGetSelection = 1248, kComboReset = 1249, kComboSelect = 1242;

// The strips' colour box of the command filled again from the built-in
// colours, each keeping the entry it had selected.
void RefillStripColourBoxes(int command, int kind) {
    const ApplicationRecord& app = App();
    // Taken from the size of the record's array, so the local selections cover as many strips as
    // the record can hold.
    constexpr int kMaxStrips = int(sizeof app.stripWindow / sizeof app.stripWindow[0]);
    int selected[kMaxStrips];
    for (int i = 0; i < app.stripCount && i < kMaxStrips; ++i) {
        HWND strip = app.stripWindow[i];
        selected[i] = strip ? int(SendStripItemMessage(strip, command, kComboGetSelection, 0, 0)) : -1;
        if (strip) SendStripItemMessage(strip, command, kComboReset, 0, 0);
    }
    // This call stands between the two loops because the selections must be read before the boxes
    // are emptied and can be set only once they are filled. They are kept as positions, not as
    // colours, and -1 leaves a box alone.
    RefreshStripControls(kind, 1);
    for (int i = 0; i < app.stripCount && i < kMaxStrips; ++i)
        if (HWND strip = app.stripWindow[i]; strip && selected[i] >= 0)
            SendStripItemMessage(strip, command, kComboSelect, WPARAM(selected[i]), 0);
}

// What the sheet's changes ask for once it closed, in this order: the
// language's texts, the picture filters, the page views' wrapping, the
// frame's look, the menus; then the colour lists.
void RunOptionFollowUps(View* view, uint32_t bits) {
    ApplicationRecord& app = App();
    if (bits & kFollowLanguage) {
        // A language that fails to load is replaced by 0 in the record and in the settings, so the
        // failing choice is not kept for the next start.
        if (!LoadLanguageResourcesOrFail(app.interfaceLanguage, kBuildNumber, kBuildCheckTextId)) {
            app.interfaceLanguage = 0;
            WriteSettingInt(SettingId(kProgramSectionId), SettingId(TEXT_ID(18393)), 0);
        }
        UpdateStripTitles();
        ReloadFieldPlaceholderTexts();
    }
    if (bits & kFollowFilters) {
        // The old table is released before the new one is built in its place.
        FreeForeignFilterTable();
        BuildForeignFilterTable();
    }
    if (bits & kFollowWrap) {
        RelayoutPageViews(0);
        // Sends the strips 1 or 0 from the same option bit that check box 150 switches.
        BroadcastStripCommand(5818, 1280, (GlobalViewOptions(1) & 0x10) ? 1 : 0, 0);
    }
    if (bits & kFollowStyle) {
        // The frame, the strips, the rulers and the document windows in the
        // new style at once.
        SelectFrameColourScheme(0);
        // SendMessageW returns only after the frame has handled the relayout, so the strips,
        // rulers and document windows below follow the frame's new layout.
        if (app.frameWindow) SendMessageW(app.frameWindow, kMessageRelayout, 0, 0);
        RefreshStripControls(4, 0);
        RefreshStripControls(1, 0);
        SendToAllRulers(1, kRulerRepaint, 0, 0);
        SendToAllRulers(0, kRulerRepaint, 0, 0);
        for (View* v = FirstView(); v; v = v->nextView)
            if (v->window) LayoutDocumentWindow(v);
        if (app.frameWindow)
            RedrawWindow(app.frameWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (bits & kFollowMenus) {
        // Both menus anew (a maximised window restored meanwhile), the
        // active window's on the frame.
        RebuildMenus();
        // The language bit sits in the loop condition: when only the menus changed, no view is
        // visited and the titles stay as they are.
        for (View* v = FirstView(); (bits & kFollowLanguage) && v; v = v->nextView)
            if (v->window && v->document && IsWindowVisible(GetParent(v->window)))
                SetDocumentWindowTitle(v->document, v->window, nullptr, kDocumentTitleSuffixText);
        // This bit counts only together with kFollowMenus, since it is tested inside that branch.
        if ((bits & kFollowMenusOfView) && view && view->document) ActivateDocumentMenus(view->document, view, false);
    }
    // Done after every accepted sheet, even with no bit set. The colours are loaded first because
    // the boxes are refilled from them.
    LoadBuiltInColours();
    RefillStripColourBoxes(kStripTextColourCommand, 2);
    RefillStripColourBoxes(kStripHighlightCommand, 3);
}

}  // namespace

// Each row gives the control number, the option word, its bit, whether a set bit means an unticked
// box, and the refresh a change needs. The row number also indexes checks and shown, so a new row
// needs a member there and the count of 14 raised wherever it is used.
const ViewOptionCheck kViewOptionChecks[14] = {
    {110, 2, 0x0008, false, kOptionsRelayout},      // table gridlines
    {111, 2, 0x0004, false, kOptionsRelayout},      // frame boundaries
    {124, 2, 0x2000, false, kOptionsRelayout},      // object frames
    {125, 2, 0x4000, false, kOptionsRelayout},      // text boundaries
    {116, 2, 0x0080, true, kOptionsRelayout},       // guide lines
    {120, 2, 0x0800, false, kOptionsRelayout},      // all formatting marks
    {117, 2, 0x0100, false, kOptionsRelayout},      // paragraph marks
    {118, 2, 0x0200, false, kOptionsRelayout},      // tabs
    {119, 2, 0x0400, false, kOptionsRelayout},      // spaces
    {114, 2, 0x0010, false, kOptionsWindowLayout},  // horizontal ruler
    {115, 2, 0x0020, false, kOptionsWindowLayout},  // vertical ruler
    {128, 2, 0x0001, false, kOptionsWindowLayout},  // horizontal scroll bar
    {129, 2, 0x0002, false, kOptionsWindowLayout},  // vertical scroll bar
    {150, 1, 0x0010, false, 0},                     // wrap to the window
};

void* ViewOptionsPage::EnumMembers(int32_t* index) {
    DialogControl* const members[14] = {&checks[0], &checks[1], &checks[2],  &checks[3],  &checks[4],
                                        &checks[5], &checks[6], &checks[7],  &checks[8],  &checks[9],
                                        &checks[10], &checks[11], &checks[12], &checks[13]};
    static int ids[14];
    // Filled from the table so that the control numbers stand in one place; members and ids must
    // keep the same order.
    for (int i = 0; i < 14; ++i) ids[i] = kViewOptionChecks[i].control;
    return EnumerateBoundMembers(this, members, ids, index);
}

int ViewOptionsPage::OnPrepare() {
    for (int i = 0; i < 14; ++i) {
        const ViewOptionCheck& c = kViewOptionChecks[i];
        const bool set = (GlobalViewOptions(c.word) & c.bit) != 0;
        // For an inverted row the comparison turns the bit round: with the guide lines' 0x0080
        // set, true != true gives 0 and the box is unticked. The result is also the state OnApply
        // compares with.
        shown[i] = set != c.inverted ? 1 : 0;
        checks[i].SetCheck(shown[i]);
    }
    return 1;
}

int ViewOptionsPage::OnApply() {
    refresh = 0;
    wrapChanged = false;
    for (int i = 0; i < 14; ++i) {
        const int now = checks[i].GetCheck() ? 1 : 0;
        if (now == shown[i]) continue;
        const ViewOptionCheck& c = kViewOptionChecks[i];
        // The box differs from what was shown, so flipping the bit is right for plain and inverted
        // rows alike. Ticking guide lines, shown as 0 while 0x0080 was set, clears that bit.
        SetGlobalViewOptions(c.word, GlobalViewOptions(c.word) ^ c.bit);
        refresh |= c.refresh;
        // The wrap row has no refresh bits of its own; this flag leads to kFollowWrap instead.
        if (c.control == 150) wrapChanged = true;
        // The new state becomes the one to compare with; otherwise a second apply would flip the
        // bit back.
        shown[i] = now;
    }
    return 1;
}

int OptionsSheet::PreCreate() {
    if (!LoadTemplate(App().instance, kOptionsFrameTemplate, 0)) return 0;
    if ((pageMask & kOptionsViewPage) && !AddPage(&viewPage, App().instance, kViewOptionsTemplate, 0, 0)) return 0;
    if ((pageMask & kOptionsProgramPage) && !AddPage(&programPage, App().instance, kProgramOptionsTemplate, 0, 0))
        return 0;
    // Set after the pages are added, as it selects one of them by its position.
    SetStartPage(gLastPage);
    return 1;
}

int RunOptionsDialog(View* view) {
    auto* sheet = new OptionsSheet();
    SetProgramOptionsContext(&sheet->programPage, view, view ? view->document : nullptr);
    // The bits are global, so they are emptied before the sheet runs and again at the end;
    // leftovers would trigger follow-ups for a later sheet.
    ProgramOptionChangeBits() = 0;
    HWND owner = view && view->window ? view->window : App().frameWindow;
    int ok = 0;
    if (sheet->Setup(owner)) {
        ok = sheet->Run() ? 1 : 0;
        // Read before Destroy, and remembered after a cancel too.
        gLastPage = sheet->GetCurrentPage();
        sheet->Destroy();
    }
    if (ok) {
        SaveViewOptions();
        // The sheet's window is gone by now, but the object and its pages live until the delete
        // below, so their results can still be read.
        int32_t changes = sheet->viewPage.refresh;
        if (GetProgramOptionsChanges(&sheet->programPage) & kOptionsDocumentFontChanged) changes |= kOptionsRelayout;
        // What the documents show changed: laid out again from the start.
        if (changes & kOptionsRelayout) changes |= 0x40000000;
        if (changes) RelayoutAllDocuments(changes);
        // Must be added before the follow-ups run, as they act on the bits passed to them.
        if (sheet->viewPage.wrapChanged) ProgramOptionChangeBits() |= kFollowWrap;
        RunOptionFollowUps(view, ProgramOptionChangeBits());
        // The strips' switches show the new options.
        for (View* v = FirstView(); v; v = v->nextView)
            if (v->document) UpdateToggleCommands(v->document);
    }
    ProgramOptionChangeBits() = 0;
    delete sheet;
    return ok;
}
