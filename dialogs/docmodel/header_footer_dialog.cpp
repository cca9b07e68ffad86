/*
 * Edits the tab positions of one header/footer set, together with header/footer options of the
 * document, on two dialog pages. AddPages gives the first page its own copies of both position
 * lists; Add and Remove change these copies, and the page's OnApply hands them to the set.
 * HeaderFooterDialog::Apply depends on its order: make a missing set, record undo, let the pages
 * store their values, then mark the document modified and refresh views. The two pages share one
 * options record, and each fetches it afresh before writing so that it keeps the fields the other
 * has changed. RunHeaderFooterDialog owns the dialog from creation to deletion.
 */
#include "dialogs/docmodel/header_footer_dialog.h"

#include <cwchar>

#include "base/memory.h"
#include "dialogs/bound_dialog.h"
#include "dialogs/bound_members.h"
#include "controls/dialog_record.h"
#include "services/service_hooks.h"
#include "services/measurements.h"
#include "docmodel/document.h"
#include "docmodel/header_footer_options.h"
#include "docmodel/section.h"
#include "docmodel/undo_kinds.h"
#include "services/application_record.h"
#include "docstruct/header_footer_sets.h"
#include "docmodel/position_lists.h"
#include "docmodel/view_notifications.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int kPositionField = 10, kAddButton = 11, kRemoveButton = 12, kPositionList = 13;
constexpr int kSwitchCheck = 15, kHeaderChoice = 16, kFooterChoice = 17, kOptionCheck = 18, kDistanceField = 19;
constexpr int kHeaderEdgeField = 20, kFooterEdgeField = 21, kLineCountField = 22, kViewOptionCheck = 23;
constexpr uint32_t kTextPositionRange = 16168;
constexpr int32_t kLengthDivisor = 1200;

// The page shown when the dialog closed last.
int gLastPage = 0;

// The choice entry spans ids 16 to 17, so both buttons reach OnChoice, which tells them apart by
// the id it is given. The zero entry ends the table.
const MessageMapEntry kTabsEntries[] = {
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&HeaderFooterTabsPage::OnControlsFilled)},
    {WM_COMMAND, kAddButton, kAddButton, 2, 7, MapFn(&HeaderFooterTabsPage::OnAdd)},
    {WM_COMMAND, kRemoveButton, kRemoveButton, 2, 7, MapFn(&HeaderFooterTabsPage::OnRemove)},
    {WM_COMMAND, kHeaderChoice, kFooterChoice, 2, 17, MapFn(&HeaderFooterTabsPage::OnChoice)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kTabsMap = {&kWindowObjectMap, kTabsEntries};

uint16_t UpperHalf(uint32_t word) { return uint16_t(word >> 16); }
// Replaces the upper 16 bits and keeps the lower ones: 0x00050007 with half 9 gives 0x00090007.
uint32_t WithUpperHalf(uint32_t word, uint16_t half) { return (word & 0xFFFFu) | (uint32_t(half) << 16); }

}  // namespace

// ---------------------------------------------------------------- first page

HeaderFooterTabsPage::~HeaderFooterTabsPage() { FreeLists(); }

const MessageMapNode* HeaderFooterTabsPage::GetMessageMap() const { return &kTabsMap; }

void* HeaderFooterTabsPage::EnumMembers(int32_t* index) {
    // The two arrays run in parallel, so a control and its id must stand at the same index. The
    // header/footer choice is bound through the first id of its pair.
    DialogControl* members[] = {&positionField, &choice, &distanceField, &positionList, &switchCheck, &optionCheck};
    static const int kIds[] = {kPositionField, kHeaderChoice, kDistanceField, kPositionList, kSwitchCheck, kOptionCheck};
    return EnumerateBoundMembers(this, members, kIds, index);
}

// Can run repeatedly, because each freed pointer is set to null. Cleanup, Destroy and the
// destructor rely on that.
void HeaderFooterTabsPage::FreeLists() {
    for (int16_t*& list : lists) {
        if (list) PoolFree(list);
        list = nullptr;
    }
}

void HeaderFooterTabsPage::ShowList() {
    positionList.SuspendRedraw();
    positionList.Clear();
    // Element 0 holds the count and the positions follow from index 1, so {2, 720, 1440} fills two
    // rows. A null list leaves the box empty.
    const int16_t* list = lists[shownList];
    // The rows use the unit of the position field, so they read like what the user types there;
    // inches stand in when the field has no item.
    const uint32_t unit = positionField.BindItem() ? (positionField.item->flags & kUnitMask) : kUnitInch;
    for (int i = 0; list && i < list[0]; ++i) {
        wchar_t text[kMeasureTextCapacity];
        FormatMeasurement(list[1 + i], kLengthDivisor, 2, unit, text, kMeasureTextCapacity);
        positionList.AddString(text);
    }
    positionList.ResumeRedraw();
}

int HeaderFooterTabsPage::OnPrepare() {
    const Document::HeaderFooterOptions o = GetHeaderFooterOptions(doc);
    optionCheck.SetCheck(o.optionByte ? 1 : 0);
    distanceField.PutMeasure(o.distance);
    switchCheck.SetCheck(switchWord & 1);
    // The choice counts from 1 while shownList counts from 0: the header list 0 shows as value 1,
    // the footer list 1 as value 2.
    choice.SetValue(shownList + 1);
    ShowList();
    return 1;
}

LRESULT HeaderFooterTabsPage::OnControlsFilled() {
    // A nonzero passValue2 opens the header list and zero the footer list, the same rule AddPages
    // uses.
    shownList = passValue2 ? 0 : 1;
    choice.SetValue(shownList + 1);
    positionField.PutMeasure(int16_t(passValue1));
    ShowList();
    return 0;
}

bool HeaderFooterTabsPage::ReadPosition(int16_t* position) {
    DialogItem* item = positionField.BindItem();
    if (!item) return false;
    const int read = ReadBoundControls(window, item, 0);
    // Without a known page width the limit is 32767, the largest value an int16_t list entry can
    // hold.
    const int32_t limit = pageWidth > 0 ? pageWidth : 0x7FFF;
    // A failed read is passed on as a flag, so this one check covers both unreadable and
    // out-of-range input. A nonzero result means the value is refused, and the caller's position
    // stays untouched.
    if (CheckValueRange(window, kPositionField, kTextPositionRange, kTextBadValueTitle, 0, limit,
                        int16_t(item->value), kLengthDivisor, 2, item->flags | (read ? 0 : kItemReadFailed), 1))
        return false;
    *position = int16_t(item->value);
    return true;
}

LRESULT HeaderFooterTabsPage::OnAdd() {
    int16_t position = 0;
    if (!ReadPosition(&position)) return 0;
    // A reference to the array slot, because the call below returns the list to use from now on
    // and the slot must take it. On null the old list stays in place.
    int16_t*& list = lists[shownList];
    const int before = list ? list[0] : 0;
    int16_t* grown = AddPositionToList(doc, list, position);
    if (!grown) return 0;
    list = grown;
    // The box is refilled only when the count changed, so an add that leaves the count alone
    // causes no redraw.
    if (list[0] != before) ShowList();
    return 0;
}

LRESULT HeaderFooterTabsPage::OnRemove() {
    int16_t position = 0;
    if (!ReadPosition(&position)) return 0;
    int16_t* list = lists[shownList];
    const int before = list ? list[0] : 0;
    // Removal works on the list in place, so the count is read again from the same pointer and
    // compared with the one taken before.
    if (RemovePositionFromList(list, position) && list && list[0] != before) ShowList();
    return 0;
}

LRESULT HeaderFooterTabsPage::OnChoice(uintptr_t id) {
    const int shown = int(id) == kFooterChoice ? 1 : 0;
    // A click on the button already chosen leaves the list box as it is.
    if (shown == shownList) return 0;
    shownList = shown;
    ShowList();
    return 0;
}

int HeaderFooterTabsPage::OnApply() {
    // The set owns the lists from now on.
    set->headerTabs = lists[0];
    set->footerTabs = lists[1];
    // Cleared so that the later FreeLists calls do not free memory the set now points to.
    lists[0] = lists[1] = nullptr;
    Document::HeaderFooterOptions o = GetHeaderFooterOptions(doc);
    // Bit 0 comes from the check box and the other bits from the word taken in AddPages: 6 with
    // the box checked becomes 7.
    o.switchWord = uint16_t((switchWord & ~1u) | (switchCheck.GetCheck() ? 1u : 0u));
    o.optionByte = uint8_t(optionCheck.GetCheck() ? 1 : 0);
    int32_t distance = 0;
    // A distance that can't be read leaves the stored one unchanged.
    if (distanceField.ReadMeasure(&distance, 0)) o.distance = distance;
    SetHeaderFooterOptions(doc, o);
    return 1;
}

// --------------------------------------------------------------- second page

void* HeaderFooterOptionsPage::EnumMembers(int32_t* index) {
    DialogControl* members[] = {&headerEdge, &footerEdge, &lineCount, &viewOptionCheck};
    static const int kIds[] = {kHeaderEdgeField, kFooterEdgeField, kLineCountField, kViewOptionCheck};
    return EnumerateBoundMembers(this, members, kIds, index);
}

int HeaderFooterOptionsPage::OnPrepare() {
    const Document::HeaderFooterOptions o = GetHeaderFooterOptions(doc);
    // The edge distance is the upper half of the word, read as signed: 0x02D00000 gives 720.
    headerEdge.PutMeasure(int16_t(UpperHalf(o.words[0])));
    footerEdge.PutMeasure(int16_t(UpperHalf(o.words[1])));
    lineCount.SetNumber(int32_t(o.words[2] & 0xFFFF));
    viewOptionCheck.SetCheck((ProgramViewOptions(2) & kHeaderFooterViewOption) ? 1 : 0);
    return 1;
}

int HeaderFooterOptionsPage::OnApply() {
    Document::HeaderFooterOptions o = GetHeaderFooterOptions(doc);
    int32_t v = 0;
    // A field that can't be read keeps its old half, and the lower half of the word is kept in
    // either case.
    if (headerEdge.ReadMeasure(&v, 0)) o.words[0] = WithUpperHalf(o.words[0], uint16_t(v));
    if (footerEdge.ReadMeasure(&v, 0)) o.words[1] = WithUpperHalf(o.words[1], uint16_t(v));
    o.words[2] = (o.words[2] & 0xFFFF0000u) | uint16_t(lineCount.GetNumber());
    SetHeaderFooterOptions(doc, o);
    const uint32_t options = ProgramViewOptions(2);
    const bool on = viewOptionCheck.GetCheck() != 0;
    // The view option is written only when the box differs from it. viewOptionChanged then makes
    // HeaderFooterDialog::Apply choose the wider repaint.
    if (on != ((options & kHeaderFooterViewOption) != 0)) {
        SetProgramViewOptions(2, on ? (options | kHeaderFooterViewOption) : (options & ~kHeaderFooterViewOption));
        viewOptionChanged = 1;
    }
    return 1;
}

// -------------------------------------------------------------- the dialog

int HeaderFooterDialog::AddPages() {
    if (!LoadTemplate(App().instance, kHeaderFooterFrameTemplate, 0)) return 0;
    // Clearing bit 15 keeps the value from turning negative when OnControlsFilled narrows it to
    // int16_t: 0x82D0 becomes 0x02D0, which is 720.
    passValue1 &= ~0x8000;
    HeaderFooterSet* set = nullptr;
    if (doc && sectionIndex >= 0 && sectionIndex < doc->sections.count) {
        Section& s = doc->sections.items[sectionIndex];
        if (s.frameSets && setIndex >= 0 && setIndex < s.frameSetCount) set = &s.frameSets[setIndex];
    }
    // A section without this set is left alone here; Apply makes the set, so cancelling the dialog
    // adds none.
    makeSet = set ? 0 : 1;
    tabsPage.lists[0] = CopyCountedString(doc, set ? set->headerTabs : nullptr);
    if (!tabsPage.lists[0]) return 0;
    tabsPage.lists[1] = CopyCountedString(doc, set ? set->footerTabs : nullptr);
    // Setup needs both copies. When the second fails, the first is released before giving up.
    if (!tabsPage.lists[1]) {
        tabsPage.FreeLists();
        return 0;
    }
    tabsPage.doc = doc;
    tabsPage.set = set;
    if (sectionIndex >= 0 && sectionIndex < doc->sections.count) {
        tabsPage.pageHeight = doc->sections.items[sectionIndex].pageHeight;
        tabsPage.pageWidth = doc->sections.items[sectionIndex].pageWidth;
    }
    tabsPage.passValue1 = passValue1;
    tabsPage.passValue2 = passValue2;
    tabsPage.switchWord = GetHeaderFooterOptions(doc).switchWord;
    tabsPage.shownList = passValue2 ? 0 : 1;
    if (!AddPage(&tabsPage, App().instance, kHeaderFooterTabsTemplate, 0, 0)) return 0;
    optionsPage.doc = doc;
    return AddPage(&optionsPage, App().instance, kHeaderFooterOptionsTemplate, 0, 0);
}

int HeaderFooterDialog::Apply() {
    applied = 0;
    if (makeSet) {
        HeaderFooterSet* set = GetSectionHeaderFooterSet(doc, sectionIndex, setIndex);
        if (!set) return 0;
        tabsPage.set = set;
    }
    // The record keeps the old lists; the page hands the set its new ones.
    if (!RecordHeaderFooterSetUndo(doc, sectionIndex, setIndex, kHeaderFooterUndoName)) return 0;
    if (!TabbedDialog::Apply()) return 0;
    SetDocumentModified(doc);
    // Without an option change, marking this document's views for relayout is enough. The view
    // option belongs to the program, so a change walks the nextView chain instead and repaints the
    // views that have a window.
    if (!optionsPage.viewOptionChanged) {
        for (View* v = doc->firstView; v; v = v->nextInDocument) v->updateFlags |= kViewRelayout;
    } else {
        for (View* v = GetViewNotifications().firstView(); v; v = v->nextView) {
            if (!v->window) continue;
            if (HDC dc = GetDC(v->window)) {
                ReleaseDC(v->window, dc);
                InvalidateRect(v->window, nullptr, TRUE);
                UpdateWindow(v->window);
            }
        }
    }
    // Set only after every step has succeeded; RunHeaderFooterDialog reports 1 only when this is
    // set as well.
    applied = 1;
    return 1;
}

int HeaderFooterDialog::Cleanup() {
    tabsPage.FreeLists();
    return 1;
}

int HeaderFooterDialog::Destroy() {
    Cleanup();
    return TabbedDialog::Destroy();
}

int RunHeaderFooterDialog(Document* doc, int sectionIndex, int setIndex, int32_t passValue1, int32_t passValue2) {
    if (!doc) return 0;
    auto* dialog = new HeaderFooterDialog();
    dialog->doc = doc;
    dialog->sectionIndex = sectionIndex;
    dialog->setIndex = setIndex;
    dialog->passValue1 = passValue1;
    dialog->passValue2 = passValue2;
    HWND owner = doc->firstView ? doc->firstView->window : nullptr;
    int result = 0;
    if (dialog->Setup(owner)) {
        dialog->SetStartPage(gLastPage);
        result = dialog->Run() && dialog->applied ? 1 : 0;
        // The page must be read before Destroy. It is remembered after a cancel too, so the next
        // dialog opens on it.
        gLastPage = dialog->GetCurrentPage();
    }
    dialog->Destroy();
    delete dialog;
    return result;
}

int EditHeaderFooterAtCursor(View* view, int32_t passValue) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    const int page = GetViewNotifications().cursorPage(view);
    int section = 0, set = 0;
    // A cursor page outside the document falls back to section 0 and set 0.
    if (page >= 0 && page < doc->pageCount) {
        section = doc->pages[page].section;
        const int slot = GetPageHeaderSlot(doc, page);
        // Slots above 0 share set 1, so slots 1 and 2 both give 1, while 0 and negative slots give
        // set 0.
        set = slot > 0 ? 1 : 0;
    }
    // passValue arrives as passValue2 and so selects the header list when nonzero, the footer list
    // when zero. The position field starts from 0.
    return RunHeaderFooterDialog(doc, section, set, 0, passValue);
}
