/*
 * Runs the page setup dialog on the format of one or more sections. A Section is turned into a
 * layout record and a bin record, the dialog shows and edits those two, and after OK they are
 * written back into the Section. OnPrepare fills the controls, CheckValues guards OK, and OnApply
 * reads the controls back into the records. Throughout, a value can be "not set", and it has to
 * survive the round trip so that an untouched field is not changed. SectionLayoutCommand does this
 * for the selection of a view, RunPageSetupOnFormat for a single format given by its caller.
 */
#include "view/section_layout_dialog.h"

#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "dialogs/bound_members.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "controls/edit_control.h"
#include "dialogs/bound_dialog.h"
#include "dialogs/docmodel/section_page_dialog.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/document.h"
#include "view/view_cursor.h"
#include "graphics/paper_bins.h"
#include "layout/background_layout.h"
#include "graphics/printer_devices.h"
#include "services/application_record.h"

namespace {

// The orientation buttons and the picture beside them.
constexpr int kPortraitId = 11, kLandscapeId = 12;
constexpr int kWidthId = 15, kHeightId = 17, kTopId = 19, kBottomId = 21, kLeftId = 23, kRightId = 25;
constexpr int kFirstBinId = 27, kOtherBinId = 29;
constexpr uint32_t kTextMarginRange = 16035;
constexpr uint32_t kTextTextAreaRange = 16036;
constexpr uint32_t kTextPageLayoutUndo = 16682;
// The text area between the margins: half an inch to 22 inches.
constexpr int32_t kInch = 1200;

// These index measures. OnPrepare and OnApply also count on the order: width and height are
// adjacent, and the margins follow as top, bottom, left, right, matching the arrays shown and
// original.
enum Measure { kWidth, kHeight, kTop, kBottom, kLeft, kRight };

// The second entry spans the ids 19 to 25, which takes in the four margin fields but not width
// (15) or height (17). The zero entry ends the table.
const MessageMapEntry kEntries[] = {
    {WM_COMMAND, kPortraitId, kLandscapeId, 2, 17, MapFn(&SectionLayoutDialog::OnOrientation)},
    {WM_COMMAND, kTopId, kRightId, kEnChanged, 7, MapFn(&SectionLayoutDialog::OnMarginChanged)},
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&SectionLayoutDialog::OnOk)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kMap = {&kWindowObjectMap, kEntries};

// 1 when the value lies outside its limits (the message is shown and the
// control focused).
bool Outside(HWND window, int id, uint32_t text, int32_t minimum, int32_t maximum, int32_t value) {
    return CheckValueRange(window, id, text, kTextBadValueTitle, ToMetricUnits(minimum), ToMetricUnits(maximum),
                           ToMetricUnits(value), 1016, 2, 0, 1) != 0;
}

}  // namespace

void SectionFormatToLayout(const Section* f, SectionLayoutRecord* layout, PaperBinRecord* bins) {
    // The layout uses 1 for portrait, 0 for landscape and -1 for undetermined; the not-set bit is
    // tested first, so it wins over the landscape bit.
    layout->orientation = (f->orientation & kOrientationNotSet) ? -1 : (f->orientation & kOrientationLandscape) ? 0 : 1;
    layout->flags = 0;
    // The values and the targets below are paired by position, in the order width, height, left,
    // top, right, bottom. LayoutToSectionFormat uses the same order.
    const int16_t values[6] = {f->pageWidth, f->pageHeight, f->marginLeft, f->marginTop, f->marginRight,
                               f->marginBottom};
    int32_t* out[6] = {&layout->width, &layout->height, &layout->left, &layout->top, &layout->right, &layout->bottom};
    for (int i = 0; i < 6; ++i) *out[i] = values[i] == kSectionNotSet ? kLayoutNotSet : values[i];
    const PaperSource* sources[2] = {&f->firstPageSource, &f->otherPagesSource};
    for (int i = 0; i < 2; ++i) {
        bins->entries[i].bin = uint16_t(sources[i]->bin);
        bins->entries[i].flags = sources[i]->flags;
    }
}

void LayoutToSectionFormat(const SectionLayoutRecord* layout, const PaperBinRecord* bins, Section* f) {
    PaperSource* sources[2] = {&f->firstPageSource, &f->otherPagesSource};
    for (int i = 0; i < 2; ++i) {
        // A bin that is not set leaves the section's own paper source as it was, whereas a size or
        // margin that is not set is written into the format as kSectionNotSet.
        if (bins->entries[i].flags & kBinNotSet) continue;
        sources[i]->bin = int16_t(bins->entries[i].bin);
        sources[i]->flags = bins->entries[i].flags;
    }
    if (layout->orientation == -1) {
        // Only the not-set bit is added and the landscape bit stays, so an orientation that came
        // in undetermined goes back unchanged.
        f->orientation |= kOrientationNotSet;
    } else {
        f->orientation = uint16_t(f->orientation & ~kOrientationNotSet);
        if (layout->orientation == 1) f->orientation = uint16_t(f->orientation & ~kOrientationLandscape);
        else f->orientation |= kOrientationLandscape;
    }
    const int32_t values[6] = {layout->width, layout->height, layout->left, layout->top, layout->right, layout->bottom};
    int16_t* fields[6] = {&f->pageWidth, &f->pageHeight, &f->marginLeft, &f->marginTop, &f->marginRight,
                          &f->marginBottom};
    for (int i = 0; i < 6; ++i) *fields[i] = values[i] == kLayoutNotSet ? kSectionNotSet : int16_t(values[i]);
}

const MessageMapNode* SectionLayoutDialog::GetMessageMap() const { return &kMap; }

void* SectionLayoutDialog::EnumMembers(int32_t* index) {
    // Members and ids are matched by position, so a control added to one array needs its id at the
    // same place in the other. The orientation box is bound through the id of its first button.
    DialogControl* const members[] = {&orientationBox, &measures[kWidth], &measures[kHeight],
                                      &measures[kTop],  &measures[kBottom], &measures[kLeft],
                                      &measures[kRight], &binLists[0],     &binLists[1]};
    static const int ids[] = {kPortraitId, kWidthId, kHeightId,  kTopId,    kBottomId,
                              kLeftId,        kRightId, kFirstBinId, kOtherBinId};
    return EnumerateBoundMembers(this, members, ids, index);
}

int SectionLayoutDialog::PreCreate() {
    accepted = 0;
    return LoadTemplate(App().instance, kSectionLayoutTemplate, 0);
}

int SectionLayoutDialog::OnPrepare() {
    shownOrientation = layout->orientation;
    if (layout->orientation == -1)
        orientationBox.SetUndetermined(1);
    else if (layout->orientation == 1)
        orientationBox.ChangeItemFlags(kItemPortrait, 0);
    else
        orientationBox.ChangeItemFlags(0, kItemPortrait);
    const int32_t sizes[2] = {layout->width, layout->height};
    for (int i = 0; i < 2; ++i) {
        // Both the size that came in and the size the control reads back are remembered. OnApply
        // compares against the second and, when they agree, restores the first, so 10200 shown and
        // read as 10201 still goes back as 10200.
        originalSize[i] = sizes[i];
        measures[kWidth + i].SetMeasure(sizes[i] == kLayoutNotSet ? -32768 : sizes[i], 1);
        // What the shown text reads back as (8.5 in comes back as 10201).
        int32_t back = -32768;
        shownSize[i] = measures[kWidth + i].GetMeasure(&back, 1) && back != -32768 ? back : sizes[i];
    }
    const int32_t margins[4] = {layout->top, layout->bottom, layout->left, layout->right};
    for (int i = 0; i < 4; ++i) {
        original[i] = margins[i];
        // 945 units do not come back from the shown text: 944 is shown.
        shown[i] = margins[i] == 945 ? 944 : margins[i];
        measures[kTop + i].SetMeasure(shown[i] == kLayoutNotSet ? -32768 : shown[i], 1);
    }
    // The margin items report their changes, so that the limits follow.
    for (int id : {kTopId, kBottomId, kLeftId, kRightId})
        if (DialogItem* item = MeasureItem(id)) item->flags |= kItemNotify;
    wchar_t printer[201] = L"";
    // binsLoaded is set only when the printer and its bins were both found. Otherwise the lists
    // stay empty and OnApply leaves the bin record alone.
    if (GetConfiguredPrinter(printer, 201) && GetPrinterBins(printer, &binCodes, &binNames, &binCount)) {
        binsLoaded = 1;
        for (int e = 0; e < 2; ++e) {
            // The names lie in one block, each taking kBinNameLength characters.
            for (int i = 0; i < binCount; ++i) binLists[e].AddString(binNames + i * kBinNameLength);
            int selected = -1;
            if (!(bins->entries[e].flags & kBinNotSet))
                for (int i = 0; i < binCount; ++i)
                    if (binCodes[i] == int16_t(bins->entries[e].bin)) selected = i;
            // A bin code that the printer does not offer leaves the selection at -1. OnApply turns
            // a negative selection into "not set", and the section then keeps its bin.
            binLists[e].SetSelection(selected);
        }
    }
    return 1;
}

// The page turns: its width and height change places (sections of both
// orientations keep their sizes until one is chosen).
LRESULT SectionLayoutDialog::OnOrientation(uintptr_t id) {
    const int chosen = int(id) == kPortraitId ? 1 : 0;
    const int before = shownOrientation;
    // The choice is recorded before any of the early returns, so OnApply stores it even when the
    // sizes are not exchanged.
    shownOrientation = chosen;
    if (before == -1 || before == chosen) return 1;
    int32_t w = 0, h = 0;
    if (!measures[kWidth].GetMeasure(&w, 1) || !measures[kHeight].GetMeasure(&h, 1)) return 1;
    // A page of 10200 by 13200 becomes 13200 by 10200. The margins keep their sides, and pressing
    // the button already chosen never gets here, so the page does not turn twice.
    measures[kWidth].SetMeasure(h, 1);
    measures[kHeight].SetMeasure(w, 1);
    return 1;
}

// A margin may reach up to the page size along its direction less half a
// unit and the opposite margin (half the size less half a unit when that
// leaves nothing), never below 0.
LRESULT SectionLayoutDialog::OnMarginChanged() {
    int32_t v[6];
    for (int i = 0; i < 6; ++i)
        if (!measures[i].GetMeasure(&v[i], 1)) v[i] = -32768;
    DialogItem* leftItem = MeasureItem(kLeftId);
    // The left margin's divisor serves for all four margins; without that item, or with a divisor
    // of 0, nothing is taken off.
    const int32_t halfUnit = leftItem && leftItem->divisor ? leftItem->divisor / 2 : 0;
    struct Pair {
        int size, margin, opposite, id;
    } pairs[] = {{kWidth, kLeft, kRight, kLeftId},
                 {kWidth, kRight, kLeft, kRightId},
                 {kHeight, kTop, kBottom, kTopId},
                 {kHeight, kBottom, kTop, kBottomId}};
    for (const Pair& p : pairs) {
        DialogItem* item = MeasureItem(p.id);
        // Without a page size there is nothing to measure against, so the item keeps the maximum
        // it had.
        if (!item || v[p.size] == -32768) continue;
        const int32_t opposite = v[p.opposite] == -32768 ? 0 : v[p.opposite];
        // With a width of 10200, a right margin of 1500 and no half unit, the left margin may
        // reach 8700. With a right margin of 11000 the difference is -800, and half the width,
        // 5100, is used instead.
        int32_t limit = v[p.size] - halfUnit - opposite;
        if (limit < 0) limit = v[p.size] / 2 - halfUnit;
        if (limit < 0) limit = 0;
        // The item's maximum is stored in 16 bits, so a larger limit is cut to 32767.
        item->maximum = int16_t(limit > 32767 ? 32767 : limit);
    }
    return 1;
}

// The result is null when the items are not there or none has the id, so callers test it before
// use.
DialogItem* SectionLayoutDialog::MeasureItem(int controlId) {
    for (int i = 0; items && i < itemCount; ++i)
        if (items[i].id == controlId) return &items[i];
    return nullptr;
}

// OK closes the dialog only with values inside their limits.
LRESULT SectionLayoutDialog::OnOk() {
    accepted = CheckValues();
    return accepted;
}

// Each margin is held against the page size first, then the text area that remains. The first
// value outside its limits ends the check with 0, as does a field that cannot be read, and a
// comparison with a value that is not set is skipped.
int SectionLayoutDialog::CheckValues() {
    int32_t v[6];
    for (int i = 0; i < 6; ++i)
        if (!measures[i].GetMeasure(&v[i], 1)) return 0;
    const bool margins = v[kLeft] != -32768 && v[kRight] != -32768;
    if (v[kWidth] != -32768) {
        if (v[kLeft] != -32768 && Outside(window, kLeftId, kTextMarginRange, 0, v[kWidth], v[kLeft])) return 0;
        if (v[kRight] != -32768 && Outside(window, kRightId, kTextMarginRange, 0, v[kWidth], v[kRight])) return 0;
        // The text area must lie between 600 and 26400 units. A width of 3000 with margins of 1300
        // each leaves 400 and is refused, with the focus on the width since neither margin is
        // wrong alone.
        if (margins && Outside(window, kWidthId, kTextTextAreaRange, kInch / 2, 22 * kInch,
                               v[kWidth] - v[kLeft] - v[kRight]))
            return 0;
    }
    if (v[kHeight] != -32768) {
        if (v[kTop] != -32768 && Outside(window, kTopId, kTextMarginRange, 0, v[kHeight], v[kTop])) return 0;
        if (v[kBottom] != -32768 && Outside(window, kBottomId, kTextMarginRange, 0, v[kHeight], v[kBottom]))
            return 0;
        if (v[kTop] != -32768 && v[kBottom] != -32768 &&
            Outside(window, kHeightId, kTextTextAreaRange, kInch / 2, 22 * kInch, v[kHeight] - v[kTop] - v[kBottom]))
            return 0;
    }
    return 1;
}

int SectionLayoutDialog::OnApply() {
    layout->orientation = shownOrientation;
    int32_t v[6];
    for (int i = 0; i < 6; ++i)
        if (!measures[i].GetMeasure(&v[i], 1)) return 0;
    // A size the user left alone goes back as it came.
    for (int i = 0; i < 2; ++i) {
        const int32_t read = v[kWidth + i] == -32768 ? kLayoutNotSet : v[kWidth + i];
        (i ? layout->height : layout->width) = read == shownSize[i] ? originalSize[i] : read;
    }
    int32_t* margins[4] = {&layout->top, &layout->bottom, &layout->left, &layout->right};
    for (int i = 0; i < 4; ++i) {
        // The control's mark for an empty value is turned into the layout's own before the
        // comparison, because shown holds the layout's form.
        const int32_t read = v[kTop + i] == -32768 ? kLayoutNotSet : v[kTop + i];
        *margins[i] = read == shown[i] ? original[i] : read;
    }
    if (binsLoaded) {
        for (int e = 0; e < 2; ++e) {
            const int position = binLists[e].GetSelection();
            if (position < 0) {
                // The flag is what counts here: LayoutToSectionFormat skips an entry with
                // kBinNotSet and never reads its bin.
                bins->entries[e] = {0x8000, kBinNotSet};
            } else {
                bins->entries[e].bin = uint16_t(position < binCount ? binCodes[position] : 0);
                bins->entries[e].flags = 0;
            }
        }
    }
    FreeMem(binCodes);
    FreeMem(binNames);
    // RunSectionLayoutDialog frees these two blocks again after the dialog, so the pointers must
    // be cleared here. When the dialog is cancelled, that later call is the one that releases
    // them.
    binCodes = nullptr;
    binNames = nullptr;
    return 1;
}

// Destroy is called only after a successful Setup, and a failed Setup gives 0. The callers take 1
// alone as OK and drop the records on any other result. The document may be null, as
// RunPageSetupOnFormat passes it.
int RunSectionLayoutDialog(HWND owner, SectionLayoutRecord* layout, Document* doc, PaperBinRecord* bins) {
    auto* dialog = new SectionLayoutDialog;
    dialog->SetInput(layout, doc, bins);
    int result = 0;
    if (dialog->Setup(owner)) {
        result = dialog->Run();
        dialog->Destroy();
    }
    FreeMem(dialog->binCodes);
    FreeMem(dialog->binNames);
    delete dialog;
    return result;
}

namespace {

// The format is written only after OK; on any other result it stays untouched and 0 is returned.
int RunPageSetupOnFormat(HWND owner, Section* format) {
    SectionLayoutRecord layout;
    PaperBinRecord bins;
    SectionFormatToLayout(format, &layout, &bins);
    if (RunSectionLayoutDialog(owner, &layout, nullptr, &bins) != 1) return 0;
    LayoutToSectionFormat(&layout, &bins, format);
    return 1;
}

}  // namespace

// Puts the page setup behind the function pointer gRunSectionPageSetup, so code that calls through
// it needs no link to this dialog.
void InstallSectionPageSetup() { gRunSectionPageSetup = RunPageSetupOnFormat; }

// The sections of the selected paragraphs, in order, each once.
static int SelectedSections(View* view, int* out, int capacity) {
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    int count = 0;
    for (const Paragraph* p = start.paragraph; p && count < capacity; p = p->next) {
        // Only the last section stored is compared, which is enough as long as the paragraphs of a
        // section follow one another: paragraphs in sections 2, 2, 3, 3 give 2, 3. The paragraph
        // at the selection's end is included.
        if (count == 0 || out[count - 1] != p->section) out[count++] = p->section;
        if (p == end.paragraph) break;
    }
    return count;
}

// Returns 0 when there is no document or section, when the dialog is not ended with OK, or when
// the change cannot be applied. OK without a change returns 1.
int SectionLayoutCommand(View* view) {
    Document* doc = view->document;
    if (!doc || doc->sections.count <= 0) return 0;
    constexpr int kMaxSections = 256;
    int sections[kMaxSections];
    // At most 256 sections are gathered, as SelectedSections stops when the array is full.
    const int count = SelectedSections(view, sections, kMaxSections);
    if (count <= 0) return 0;
    Section format;
    CollectSectionFormat(doc, sections, count, &format);
    SectionLayoutRecord layout;
    PaperBinRecord bins;
    SectionFormatToLayout(&format, &layout, &bins);
    if (RunSectionLayoutDialog(view->window, &layout, doc, &bins) != 1) return 0;
    // The copy is taken before the records are written back into the same format, so fields the
    // dialog does not handle are equal on both sides and only real changes show in the comparison.
    const Section collected = format;
    LayoutToSectionFormat(&layout, &bins, &format);
    // OK on the values as they were shown changes nothing.
    if (std::memcmp(&collected, &format, sizeof format) == 0) return 1;
    // Whatever undo record is handed back through this pointer belongs to this function, which
    // frees it.
    SectionUndo* left = nullptr;
    if (!ApplySectionFormatChange(doc, &format, sections, count, kTextPageLayoutUndo, &left)) return 0;
    FreeSectionUndo(left);
    // The pages take their new size and margins at once.
    RepaintDocumentViews(doc, kChangeRelayoutAll);
    return 1;
}
