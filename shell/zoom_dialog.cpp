/*
 * Runs the zoom dialog and applies its result to the view. OnPrepare fits the list to the view
 * mode and shows the current zoom, ValidateZoomEntry turns the combo's live state into
 * chosenPercent and selection, and RunZoomDialog reads these after OK. The two index members
 * record where whole page and page width stand in the shortened list, with -1 for an entry that is
 * not offered.
 */
#include "shell/zoom_dialog.h"

#include <cwchar>

#include "dialogs/bound_members.h"
#include "base/int_math.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "shell/view_options.h"
#include "view/view_cursor.h"
#include "view/view_zoom.h"

namespace {

constexpr uint32_t kTextBadZoom = TEXT_ID(16142);
constexpr int kMinZoomPercent = 30;
constexpr int kMaxZoomPercent = 1000;
// View modes above 1 show no pages; with this option neither a whole page.
constexpr uint32_t kOptionNoWholePage = 0x10;

const MessageMapEntry kZoomEntries[] = {
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&ZoomDialog::ValidateZoomEntry)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kZoomMap = {&kWindowObjectMap, kZoomEntries};

// The leading decimal number of the text; false without one.
bool LeadingNumber(const wchar_t* text, int* out) {
    const wchar_t* p = text;
    while (*p == L' ') ++p;
    bool negative = false;
    // Either sign is stepped over, but only a minus negates.
    if (*p == L'-' || *p == L'+') negative = *p++ == L'-';
    if (*p < L'0' || *p > L'9') return false;
    long value = 0;
    // Once the value has six digits, further ones are skipped without being added, so a long entry
    // cannot overflow: 1234567 gives 123456, still far out of range.
    for (; *p >= L'0' && *p <= L'9'; ++p)
        if (value < 100000) value = value * 10 + (*p - L'0');
    *out = int(negative ? -value : value);
    return true;
}

// The shown list starts one entry later (the template's strings stay in
// their block).
void DropFirstEntry(ComboControl& combo) {
    DialogItem* item = combo.BindItem();
    if (!item || !item->table || item->count == 0) return;
    // Only the pointer moves, so no string is copied or freed. Each call hides one more entry.
    item->table = const_cast<wchar_t**>(ItemStrings(item) + 1);
    --item->count;
}

}  // namespace

// Zoom values run inversely to the percentage: 2400 is 50 %. Zero or less counts as 100 %.
int ZoomPercentOf(int32_t zoom) { return zoom > 0 ? int(MulDivUnsigned(1200, 100, uint32_t(zoom))) : 100; }

// The reverse of ZoomPercentOf: 200 % gives 600, and zero or less gives 1200.
int32_t ZoomValueOf(int percent) { return percent > 0 ? int32_t(MulDivUnsigned(1200, 100, uint32_t(percent))) : 1200; }

const MessageMapNode* ZoomDialog::GetMessageMap() const { return &kZoomMap; }

void* ZoomDialog::EnumMembers(int32_t* index) {
    // Controls and ids are matched by position, so both arrays must keep the same order.
    DialogControl* const members[] = {&zoomCombo};
    static const int ids[] = {kZoomComboId};
    return EnumerateBoundMembers(this, members, ids, index);
}

int ZoomDialog::PreCreate() { return LoadTemplate(App().instance, kZoomTemplate, 0); }

int ZoomDialog::OnPrepare() {
    const int percent = ZoomPercentOf(view->zoom);
    int selected = -1;
    if (view->zoomKind == kZoomWholePage) selected = 1;
    else if (view->zoomKind == kZoomPageWidth) selected = 0;
    // Modes without pages offer no page width, and maybe no whole page.
    wholePageIndex = 1;
    pageWidthIndex = 0;
    if (doc->viewMode > 1) {
        DropFirstEntry(zoomCombo);
        // The selection follows the entry it stood for. Whole page moves from 1 to 0, and page
        // width loses its entry and becomes -1, so the percentage is shown instead.
        if (selected > 0) --selected;
        else if (selected == 0) selected = -1;
        wholePageIndex = 0;
        pageWidthIndex = -1;
        // This second removal takes out whole page, which is now the first entry.
        if (GlobalViewOptions(1) & kOptionNoWholePage) {
            DropFirstEntry(zoomCombo);
            if (selected > 0) --selected;
            else if (selected == 0) selected = -1;
            wholePageIndex = -1;
        }
    }
    if (selected >= 0) {
        zoomCombo.SetSelection(selected);
    } else {
        wchar_t text[16];
        std::swprintf(text, 16, L"%d%%", percent);
        zoomCombo.SetText(text);
    }
    return 1;
}

// Returns 1 when the entry is acceptable, and 0 after showing the error message.
LRESULT ZoomDialog::ValidateZoomEntry() {
    // What the combo shows now; the bound item is read back only later.
    selection = int(int16_t(SendDialogControlMessage(window, kZoomComboId, 1248, 0, 0)));
    wchar_t text[64] = L"";
    zoomCombo.GetLiveText(text, 64);
    int percent = 0;
    // Text after the number is ignored, so "75%" gives 75. A text without a leading number gives
    // 0, and the selection decides.
    chosenPercent = LeadingNumber(text, &percent) ? percent : 0;
    // A typed text that matches no entry leaves no selection.
    if (selection >= 0 && selection <= 2) {
        wchar_t entry[64] = L"";
        zoomCombo.GetItemText(selection, entry, 64);
        // The text still equals the selected entry, so it needs no range check; this also lets
        // entries without a number through.
        if (text[0] == 0 || std::wcscmp(entry, text) == 0) return 1;
        // The text was edited after the selection was made, so the old selection must not be
        // applied.
        selection = -1;
    }
    if (chosenPercent >= kMinZoomPercent && chosenPercent <= kMaxZoomPercent) return 1;
    chosenPercent = 0;
    ShowErrorMessage(window, kTextBadZoom);
    return 0;
}

// The choice was taken from the live combo when OK was checked.
int ZoomDialog::OnApply() { return 1; }

int RunZoomDialog(View* view, ZoomChoice* applied) {
    // Kind 3 stays in force when neither a percentage nor a known entry was chosen, and leads to
    // RestoreZoomMode.
    ZoomChoice choice{3, 0};
    if (!view || !view->document) return 0;
    auto* dialog = new ZoomDialog();
    dialog->view = view;
    dialog->doc = view->document;
    if (!dialog->Setup(view->window)) {
        delete dialog;
        return 0;
    }
    const int ok = dialog->Run();
    if (ok) {
        // A percentage wins over the selection: 150 becomes the zoom value 800.
        if (dialog->chosenPercent > 0) choice = {0, ZoomValueOf(dialog->chosenPercent)};
        else if (dialog->selection >= 0 && dialog->selection == dialog->wholePageIndex) choice.kind = kZoomWholePage;
        else if (dialog->selection >= 0 && dialog->selection == dialog->pageWidthIndex) choice.kind = kZoomPageWidth;
        switch (choice.kind) {
            case kZoomPercentage: SetViewZoom(view, choice.zoom, 1); break;
            case kZoomWholePage: ZoomToWholePage(view, 1); break;
            case kZoomPageWidth: ZoomToPageWidth(view, 1); break;
            default: RestoreZoomMode(view); break;
        }
        if (applied) *applied = choice;
    }
    // The results were read above, because the dialog object does not outlive this point.
    dialog->Destroy();
    delete dialog;
    return ok ? 1 : 0;
}
