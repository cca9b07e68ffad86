/*
 * Runs the print dialog for printing, mail merge and fax, and writes the answers into the caller's
 * PrintSettings. RunPrintDialog calls SetUp, which picks the template and counts the records;
 * OnPrepare then loads the bound controls from the settings, and OnControlsFilled finishes what
 * needs the live window. The handlers keep pages, records and printer options consistent while the
 * user works, some writing to the settings at once. OnOk checks the record range first, then
 * stores the printer and the remaining answers. okResult says whether the dialog was confirmed,
 * while accepted lets a cancelled fax step bring the dialog up again.
 */
#include "printing/print_dialog.h"

#include <cstdio>
#include <cwchar>

#include "dialogs/bound_members.h"
#include "base/memory.h"
#include "controls/combo_box.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "datasources/data_source.h"
#include "docstruct/document_data_source.h"
#include "printing/print_document.h"
#include "graphics/printer_devices.h"
#include "dialogs/graphics/printer_list.h"
#include "ole/fax_drivers.h"
#include "ole/fax_sending.h"
#include "services/application_record.h"
#include "printing/print_page_ranges.h"

namespace {

constexpr uint32_t kTextSelectionPages = TEXT_ID(16243), kTextClose = TEXT_ID(16183);
constexpr uint32_t kTextBadRecordRange = TEXT_ID(16061);
constexpr uint32_t kModeMerge = 0x01, kModeFax = 0x02;

// The mode of the current run, taken from the settings' flags in SetUp and read through the
// dialog's mode pointer, so later changes to the flags leave it alone.
uint32_t gModeBits = 0;

// The printer name of a "name,port" entry.
void EntryPrinterName(const wchar_t* entry, wchar_t* name) {
    // name needs room for kPrinterTextLength + 1 characters. "Office,LPT1:" gives "Office"; a null
    // entry gives the empty string.
    name[0] = 0;
    if (!entry) return;
    wcsncpy(name, entry, kPrinterTextLength);
    name[kPrinterTextLength] = 0;
    if (wchar_t* comma = wcschr(name, L',')) *comma = 0;
}

// A printer that sends faxes: one of the known fax drivers, or one that
// says so in its name ("Fax", as the system names its own).
bool LooksLikeFaxPrinter(const wchar_t* name) {
    if (IsFaxPrinter(name)) return true;
    for (const wchar_t* p = name; *p; ++p)
        if (_wcsnicmp(p, L"fax", 3) == 0) return true;
    return false;
}

// The first fax printer of the list, -1 when it has none.
int FirstFaxPrinterEntry(const PrinterList* list) {
    const wchar_t* entry = list->names;
    // names holds the entries one after another, each ended by a zero, so the next one starts one
    // character past the end of this one.
    for (int i = 0; entry && i < list->count; ++i, entry += wcslen(entry) + 1) {
        wchar_t name[kPrinterTextLength + 1];
        EntryPrinterName(entry, name);
        if (LooksLikeFaxPrinter(name)) return i;
    }
    return -1;
}

// After the message come the first and last control id and the notification code: ids 22 to 23
// share one handler, and id 16 has a row for each of two codes.
const MessageMapEntry kPrintEntries[] = {
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&PrintJobDialog::OnOk)},
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&PrintJobDialog::OnControlsFilled)},
    {WM_COMMAND, 10, 10, 3, 7, MapFn(&PrintJobDialog::OnPrinterChanged)},
    {WM_COMMAND, 29, 29, 2, 7, MapFn(&PrintJobDialog::OnProperties)},
    {WM_COMMAND, 31, 31, 2, 7, MapFn(&PrintJobDialog::OnNetworkPrinter)},
    {WM_COMMAND, 13, 13, 2, 7, MapFn(&PrintJobDialog::OnAllPages)},
    {WM_COMMAND, 14, 14, 2, 7, MapFn(&PrintJobDialog::OnSelectionPages)},
    {WM_COMMAND, 16, 16, 0, 7, MapFn(&PrintJobDialog::OnPageText)},
    {WM_COMMAND, 16, 16, 3, 7, MapFn(&PrintJobDialog::OnPageText)},
    {WM_COMMAND, 19, 19, 2, 7, MapFn(&PrintJobDialog::OnCollate)},
    {WM_COMMAND, 32, 32, 2, 7, MapFn(&PrintJobDialog::OnClose)},
    {WM_COMMAND, 22, 23, 2, 7, MapFn(&PrintJobDialog::OnWholeRecordSet)},
    {WM_COMMAND, 24, 24, 2, 7, MapFn(&PrintJobDialog::OnFirstRecords)},
    {WM_COMMAND, 26, 27, 0, 7, MapFn(&PrintJobDialog::OnRecordFocus)},
    {WM_COMMAND, 26, 26, 3, 7, MapFn(&PrintJobDialog::OnFirstRecordChanged)},
    {WM_COMMAND, 27, 27, 3, 7, MapFn(&PrintJobDialog::OnLastRecordChanged)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kPrintMap = {&kWindowObjectMap, kPrintEntries};

int ChosenTemplate(uint32_t flags) {
    const bool merge = flags & kModeMerge, fax = flags & kModeFax;
    return merge ? (fax ? kMergeFaxPrintDialogTemplate : kMergePrintDialogTemplate)
                 : (fax ? kFaxPrintDialogTemplate : kPrintDialogTemplate);
}

// The record set a choice of the Records group prints, as its label says:
// All, Selected (those of the table's selection file), The first (a range
// from record 1) and From-to; 0 where the dialog has no such group.
int RecordSetOfChoice(int choice) {
    // Choices 3 and 4 give the same set, so the numbers in the two record fields decide.
    static const int kSets[] = {0, kRecordsAll, kRecordsSelected, kRecordsRange, kRecordsRange};
    return choice >= 0 && choice < 5 ? kSets[choice] : 0;
}

void SetRangeText(EditControl& edit, int first, int last) {
    wchar_t text[32];
    swprintf(text, 32, L"%d-%d", first, last);
    edit.SetText(text);
}

}  // namespace

const MessageMapNode* PrintJobDialog::GetMessageMap() const { return &kPrintMap; }

void* PrintJobDialog::EnumMembers(int32_t* index) {
    DialogControl* const members[] = {&printerCombo,   &copiesEdit,   &pageGroup,     &selectionRadio, &pageText,
                                      &toFileCheck,    &collateCheck, &drawingsCheck, &recordGroup,    &firstRecordEdit,
                                      &lastRecordEdit, &closeButton,  &pagesCombo,    &reverseCheck,   &fineFaxCheck,
                                      &faxProgramCheck};
    // Runs parallel to members: a control added to one needs its id at the same place in the
    // other.
    static const int ids[] = {10, 11, 13, 14, 16, 18, 19, 20, 22, 26, 27, 32, 33, 34, 35, 38};
    return EnumerateBoundMembers(this, members, ids, index);
}

// Has to run before the dialog is created, as PreCreate loads the template chosen here, and again
// before it is shown another time, to put okResult back to 0.
void PrintJobDialog::SetUp(Document* document, PrintSettings* record, PrinterList* list, uint32_t* modeBits,
                           int* acceptedFlag) {
    doc = document;
    settings = record;
    printers = list;
    mode = modeBits;
    accepted = acceptedFlag;
    *mode = settings->flags;
    // The records the range may name: those of the document's data source,
    // less the first when it holds the field names.
    recordCount = 0;
    if (DocumentMergeData* m = doc ? GetDocumentMergeData(doc) : nullptr; m && m->dataSourcePath[0]) {
        recordCount = ProbeDataSource(m->dataSourcePath, m->dataSourceType, doc->fileName, 2);
        // A failed count leaves 0 records, and with 0 OnOk refuses any record range.
        if (recordCount < 0) recordCount = 0;
        // 101 rows with a heading row give records 1 to 100.
        if (recordCount > 0 && m->firstRecordNames) --recordCount;
    }
    templateId = ChosenTemplate(settings->flags);
    rangeUnfilled = 1;
    okResult = 0;
}

int PrintJobDialog::PreCreate() { return LoadTemplate(App().instance, templateId, 0); }

int PrintJobDialog::OnPrepare() {
    SetOutputDeviceKind((*mode & kModeFax) ? 1 : 0);
    // The settings count the choice from 0, the group from 1; OnOk takes the 1 off again.
    pageGroup.SetValue(settings->pageChoice + 1);
    toFileCheck.SetCheck(settings->toFile ? 1 : 0);
    collateCheck.SetCheck(settings->collate ? 1 : 0);
    drawingsCheck.SetCheck(settings->printDrawings ? 1 : 0);
    reverseCheck.SetCheck(0);
    pagesCombo.SetSelection(0);
    wchar_t list[300] = L"";
    FormatPageRanges(settings, list, 300);
    pageText.SetText(list);
    copiesEdit.SetNumber(settings->copies);
    wchar_t printer[kPrinterTextLength + 1] = L"";
    // Without a configured printer, or with one that PrinterSupportsCopyCount turns down,
    // collating is not offered.
    if (!GetConfiguredPrinter(printer, kPrinterTextLength + 1) || !PrinterSupportsCopyCount(printer)) {
        collateCheck.SetCheck(0);
        collateCheck.Enable(0);
    }
    recordGroup.SetValue(1);
    if (*mode & kModeMerge) {
        // No record range is chosen yet: its numbers show empty.
        firstRecordEdit.SetUndetermined(1);
        lastRecordEdit.SetUndetermined(1);
    }
    if (*mode & kModeFax) {
        const FaxRecipientSet* set = doc ? FindFaxRecipientSet(doc) : nullptr;
        fineFaxCheck.SetCheck(set && (set->flags & kFaxFineResolution) ? 1 : 0);
    }
    return 1;
}

LRESULT PrintJobDialog::OnControlsFilled() {
    copiesEdit.Focus();
    // Bit 1 will stand for another printer chosen, bit 2 for changed properties; TakePrinterChoice
    // looks at bit 1.
    printers->changes = 0;
    FillPrinterList(window, printers, 10, 1);
    if (settings->selFirstPage != settings->selLastPage) selectionRadio.SetTextById(kTextSelectionPages);
    // -1 marks a list of pages, whose text OnPrepare has already set; otherwise the field shows
    // the first and last page, such as 3-7.
    if (settings->firstPage != -1) SetRangeText(pageText, settings->firstPage, settings->lastPage);
    if (*mode & kModeFax) {
        // With no fax printer chosen yet the list stands at the system's
        // default printer, which is rarely one: a fax printer of the list
        // is offered instead, and OK makes it the fax printer.
        SetOutputDeviceKind(1);
        if (ReadConfiguredPrinter(GetOutputDeviceSection(), nullptr, 0) != 0) {
            const int fax = FirstFaxPrinterEntry(printers);
            if (fax >= 0) {
                SendDialogControlMessage(window, 10, kCbSetCurrent, WPARAM(fax), 0);
                printerCombo.SetSelection(fax);
                printers->changes |= 1;
            }
        }
        ShowFaxChecks();
    }
    copiesEdit.Focus();
    return 0;
}

// The fine-resolution and fax-program checks follow the chosen printer:
// only a known fax driver takes them.
void PrintJobDialog::ShowFaxChecks() {
    wchar_t name[kPrinterTextLength + 1];
    EntryPrinterName(GetListSelectionEntry(printers, printerCombo.GetSelection()), name);
    // Stricter than LooksLikeFaxPrinter: a printer that merely has "fax" in its name may be
    // offered, but gets neither check.
    const bool fax = name[0] && IsFaxPrinter(name);
    faxProgramCheck.SetCheck(fax ? GetFaxProgramSwitch() : 0);
    faxProgramCheck.Enable(fax ? 1 : 0);
    if (!fax || !FaxDriverHasResolution(name)) {
        fineFaxCheck.SetCheck(0);
        fineFaxCheck.Enable(0);
    } else {
        fineFaxCheck.Enable(1);
    }
}

LRESULT PrintJobDialog::OnPrinterChanged() {
    printers->changes |= 1;
    // From now on the button does more than cancel: OnClose stores the chosen printer.
    closeButton.SetTextById(kTextClose);
    if (*mode & kModeFax) {
        ShowFaxChecks();
    } else {
        wchar_t name[kPrinterTextLength + 1];
        EntryPrinterName(GetListSelectionEntry(printers, printerCombo.GetSelection()), name);
        if (ValidatePrinterName(name)) {
            collateCheck.Enable(1);
            // OnCollate stores the tick at once, so it comes back here after a detour over a
            // printer that cannot collate.
            collateCheck.SetCheck(settings->collate ? 1 : 0);
        } else {
            collateCheck.SetCheck(0);
            collateCheck.Enable(0);
        }
    }
    return 1;
}

LRESULT PrintJobDialog::OnProperties() {
    const wchar_t* entry = GetListSelectionEntry(printers, printerCombo.GetSelection());
    if (entry && PrinterPropertiesDialog(window, entry)) {
        printers->changes |= 2;
        closeButton.SetTextById(kTextClose);
    }
    return 0;
}

LRESULT PrintJobDialog::OnNetworkPrinter() {
    // Refilling the list can move the entries, so the old choice is found again by its full text,
    // port included. When it is gone, the selection stays as FillPrinterList left it.
    wchar_t remembered[kPrinterTextLength + 1] = L"";
    if (const wchar_t* entry = GetListSelectionEntry(printers, printerCombo.GetSelection()))
        wcsncpy(remembered, entry, kPrinterTextLength);
    ConnectToPrinterDlg(window, 0);
    FillPrinterList(window, printers, 10, 1);
    const wchar_t* entry = printers->names;
    for (int i = 0; entry && i < printers->count; ++i, entry += wcslen(entry) + 1)
        if (wcscmp(entry, remembered) == 0) {
            printerCombo.SetSelection(i);
            break;
        }
    return 0;
}

LRESULT PrintJobDialog::OnAllPages() {
    // Goes into the settings at once, without waiting for OK; with no document the range is page
    // 1.
    settings->firstPage = 1;
    settings->lastPage = doc ? doc->pageCount : 1;
    SetRangeText(pageText, settings->firstPage, settings->lastPage);
    return 1;
}

LRESULT PrintJobDialog::OnSelectionPages() {
    // Page 0 means that no selection pages are known; page 1 stands in.
    if (settings->selFirstPage == 0) settings->selFirstPage = settings->selLastPage = 1;
    settings->firstPage = settings->selFirstPage;
    settings->lastPage = settings->selLastPage;
    SetRangeText(pageText, settings->firstPage, settings->lastPage);
    return 1;
}

LRESULT PrintJobDialog::OnPageText() {
    pageGroup.SetValue(3);
    return 1;
}

LRESULT PrintJobDialog::OnCollate() {
    settings->collate = collateCheck.GetCheck() ? 1 : 0;
    return 0;
}

// Does nothing unless bit 1 is set and an entry is selected, so an untouched printer choice is not
// saved again.
void PrintJobDialog::TakePrinterChoice() {
    const wchar_t* entry = GetListSelectionEntry(printers, printerCombo.GetSelection());
    if (!(printers->changes & 1) || !entry) return;
    SetOutputDeviceKind((*mode & kModeFax) ? 1 : 0);
    SaveConfiguredPrinter(entry);
    SelectOutputDevice(entry, (*mode & kModeFax) ? 1 : 0, nullptr);
}

// okResult is not set to 1 here, so RunPrintDialog reports 0 although the printer has been stored.
LRESULT PrintJobDialog::OnClose() {
    TakePrinterChoice();
    EndWithOk();
    return 0;
}

// A negative number leaves its field as it is; two negative ones empty both. showingRange is up
// while the fields are written, because change messages set off by this would otherwise come back
// into the record handlers and move the group to from-to.
void PrintJobDialog::ShowRecordRange(int first, int last) {
    showingRange = true;
    if (first >= 0) {
        firstRecordEdit.SetUndetermined(0);
        firstRecordEdit.SetNumber(first);
    }
    if (last >= 0) {
        lastRecordEdit.SetUndetermined(0);
        lastRecordEdit.SetNumber(last);
    }
    if (first < 0 && last < 0) {
        firstRecordEdit.SetUndetermined(1);
        lastRecordEdit.SetUndetermined(1);
    }
    showingRange = false;
}

LRESULT PrintJobDialog::OnWholeRecordSet() {
    ShowRecordRange(-1, -1);
    return 1;
}

LRESULT PrintJobDialog::OnFirstRecords() {
    recordGroup.SetValue(4);
    ShowRecordRange(1, recordCount);
    return 1;
}

LRESULT PrintJobDialog::OnRecordFocus() {
    if (showingRange) return 1;
    recordGroup.SetValue(4);
    // Filled at the first focus alone, so that returning to a field does not overwrite numbers
    // typed meanwhile.
    if (rangeUnfilled) {
        rangeUnfilled = 0;
        ShowRecordRange(1, recordCount);
    }
    return 1;
}

LRESULT PrintJobDialog::OnFirstRecordChanged() {
    if (showingRange || recordGroup.GetValue() == 4) return 1;
    recordGroup.SetValue(4);
    // Fills the other end alone, so what is being typed stays: 5 typed among 80 records gives 5 to
    // 80. OnLastRecordChanged mirrors this, and 20 typed there gives 1 to 20.
    ShowRecordRange(-1, recordCount);
    return 1;
}

LRESULT PrintJobDialog::OnLastRecordChanged() {
    if (showingRange || recordGroup.GetValue() == 4) return 1;
    recordGroup.SetValue(4);
    ShowRecordRange(1, -1);
    return 1;
}

LRESULT PrintJobDialog::OnOk() {
    okResult = 1;
    const int firstRecord = firstRecordEdit.GetNumber(), lastRecord = lastRecordEdit.GetNumber();
    const int recordSet = RecordSetOfChoice(recordGroup.GetValue());
    // A range outside the records would print nothing without a word.
    if (recordSet == kRecordsRange && (firstRecord < 1 || lastRecord < firstRecord || lastRecord > recordCount)) {
        ShowErrorMessage(window, kTextBadRecordRange);
        firstRecordEdit.Focus();
        okResult = 0;
        return 0;
    }
    TakePrinterChoice();
    if ((*mode & kModeFax) && doc) {
        const FaxRecipientSet* set = FindFaxRecipientSet(doc);
        const bool fine = set && (set->flags & kFaxFineResolution);
        // Written on a real change alone, so that an unchanged check does not mark the document as
        // modified; as the two are known to differ, a flip is enough.
        if (fine != (fineFaxCheck.GetCheck() != 0))
            if (FaxRecipientSet* changed = EnsureFaxRecipientSet(doc)) {
                changed->flags ^= kFaxFineResolution;
                SetDocumentModified(doc);
            }
    }
    settings->pageChoice = pageGroup.GetValue() - 1;
    settings->toFile = toFileCheck.GetCheck() ? 1 : 0;
    settings->collate = collateCheck.GetCheck() ? 1 : 0;
    settings->printDrawings = drawingsCheck.GetCheck() ? 1 : 0;
    if (reverseCheck.GetCheck()) settings->flags |= kPrintReverse;
    // Both bits go first: choice 0 prints all pages, and a bit left from an earlier run would
    // otherwise narrow them.
    settings->flags &= ~uint32_t(kPrintEvenPages | kPrintOddPages);
    const int pages = pagesCombo.GetSelection();
    if (pages == 1) settings->flags |= kPrintOddPages;
    if (pages == 2) settings->flags |= kPrintEvenPages;
    wchar_t text[257] = L"";
    pageText.GetText(text, 257);
    ParsePageRanges(settings, text);
    // Follows the parse so that the mark stands; OnControlsFilled reads -1 as a page list.
    if (settings->pageChoice == 2) settings->firstPage = -1;
    settings->copies = copiesEdit.GetNumber();
    settings->recordChoice = recordSet;
    settings->firstRecord = firstRecord;
    settings->lastRecord = lastRecord;
    if (*mode & kModeFax) {
        // ShowFaxChecks clears and disables the check for printers that are no known fax driver;
        // that forced 0 must not overwrite the stored switch.
        if (faxProgramCheck.IsEnabled()) SetFaxProgramSwitch(faxProgramCheck.GetCheck() ? 1 : 0);
        SetOutputDeviceKind(1);
        *accepted = 1;
        // A fax through the fax program asks for its recipient first.
        wchar_t printer[kPrinterTextLength + 1] = L"";
        if (GetFaxProgramSwitch() && GetConfiguredPrinter(printer, kPrinterTextLength + 1) && IsFaxPrinter(printer)) {
            const bool merge = (*mode & kModeMerge) != 0;
            *accepted = RunFaxDialog(window, doc, merge ? 17 : 1) == 1 ? 1 : 0;
            if (!merge) FillFaxRecipient(doc, false);
            // A merged fax needs both the fax dialog and the notice confirmed; either refusal
            // leaves 0, and RunPrintDialog shows the print dialog again.
            if (merge && *accepted) *accepted = ShowSerialFaxNotice(window) == 1 ? 1 : 0;
        }
    }
    return 1;
}

int RunPrintDialog(HWND owner, Document* doc, PrintSettings* settings) {
    auto* dialog = new PrintJobDialog();
    int accepted = 1;
    int result = 0;
    do {
        // A repeated pass starts from the settings the last OK wrote, so the user finds copies and
        // page choice as they were left.
        dialog->SetUp(doc, settings, GetProgramPrinterList(), &gModeBits, &accepted);
        if (!dialog->Setup(owner)) break;
        dialog->Run();
        dialog->Destroy();
        result = dialog->okResult;
    } while (dialog->okResult == 1 && accepted == 0);
    delete dialog;
    return result;
}
