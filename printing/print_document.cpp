/*
 * Carries a print or fax request from its options to the last page sent. PrintDocument settles the
 * settings, the device and the printer text and opens the progress dialog; PrintCopy then walks
 * the ranges and merge records, and PrintRange sends their pages through PrintPage. The printer
 * text, progress window and cancel flag are file-level state that describes one run at a time. A
 * click on Cancel reaches that flag only while ContinuePrinting pumps messages, and the loops stop
 * on it. Afterwards the view options, view mode and device kind are put back and the document is
 * laid out again where the run changed its pages.
 */
#include "printing/print_document.h"

#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cwchar>

#include "base/memory.h"
#include "controls/dialog_record.h"
#include "dialogs/bound_dialog.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "graphics/device_context.h"
#include "graphics/print_job.h"
#include "graphics/printer_devices.h"
#include "layout/page_areas.h"
#include "layout/paint_pages.h"
#include "layout/document_changes.h"
#include "layout/pagination.h"
#include "ole/fax_drivers.h"
#include "ole/fax_sending.h"
#include "pictures/linked_pictures.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/debug_log.h"
#include "services/language_file.h"
#include "services/shell_text.h"
#include "datasources/data_source.h"
#include "docstruct/document_data_source.h"
#include "printing/print_dialog.h"
#include "view/view_cursor.h"

namespace {

constexpr int kPrintProgressTemplate = 11017, kFaxProgressTemplate = 11018;
constexpr uint32_t kTextUntitled = TEXT_ID(16145);
constexpr uint32_t kTextPrinting = TEXT_ID(16050), kTextPrintingOn = TEXT_ID(16051);
constexpr uint32_t kTextFaxing = TEXT_ID(16052), kTextFaxingOn = TEXT_ID(16053);
constexpr uint32_t kTextFaxTo = TEXT_ID(16054), kTextFaxName = TEXT_ID(16055);
constexpr uint32_t kTextFaxNoRecipient = TEXT_ID(16056), kTextFaxNoName = TEXT_ID(16057);
constexpr uint32_t kTextNoFaxRecipient = TEXT_ID(16162);
// The document's second option word: laid out for the fax printer.
constexpr uint16_t kFormattedForFax = 0x20;

// The current run's printer text. It must be final, with any ",FILE" ending, before the progress
// dialog is created, because the dialog shows its parts.
wchar_t gPrinterText[kPrinterTextLength + 1];
Document* gPrinting = nullptr;
HWND gProgress = nullptr;
// The mail session of a fax sent through the mail system (none is opened).
MapiSession gFaxMail = 0;
bool gCancelled = false;
// The collate choice of the last run that got as far as its layout; InitPrintSettings offers it to
// the next request.
int gCollateDefault = 0;
void (*gPageHook)(int) = nullptr;

// Returns a pointer into path, not a copy: "C:\a\b.rtf" gives "b.rtf", and a path that ends in a
// separator gives an empty text.
const wchar_t* BaseName(const wchar_t* path) {
    const wchar_t* name = path;
    for (const wchar_t* c = path; *c; ++c)
        if (*c == L'\\' || *c == L'/' || *c == L':') name = c + 1;
    return name;
}

// The document's file name with extension, or "Untitled N".
void DocumentTitle(const Document* doc, wchar_t* out, int size) {
    if (doc->fileName[0]) {
        // wcsncpy writes no terminator when the name fills the room, so the last element is set by
        // hand.
        wcsncpy(out, BaseName(doc->fileName), size_t(size) - 1);
        out[size - 1] = 0;
        return;
    }
    wchar_t untitled[64] = L"";
    GetLanguageString(kTextUntitled, untitled, 64);
    swprintf(out, size_t(size), L"%ls %d", untitled, doc->untitledNumber);
}

// The dialog's controls are the framework's: reached by their ids.
void SetControlText(HWND dialog, int id, const wchar_t* text) {
    SendDialogControlMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// A missing pattern leaves the control as it was. Arguments beyond the pattern's placeholders are
// ignored, so b may be null for a pattern that uses only one.
void SetFormattedText(HWND dialog, int id, uint32_t format, const wchar_t* a, const wchar_t* b) {
    wchar_t pattern[256] = L"", widened[256] = L"", text[600] = L"";
    if (!GetLanguageString(format, pattern, 256)) return;
    WidenPrintfFormat(pattern, widened, 256);
    swprintf(text, 600, widened, a, b);
    SetControlText(dialog, id, text);
}

LRESULT ProgressProc(HWND window, UINT message, WPARAM wParam, bool fax) {
    switch (message) {
        case WM_INITDIALOG: {
            gCancelled = false;
            RECT r, screen;
            GetWindowRect(window, &r);
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
            // Adding the edges centres the window even when the work area does not start at 0:
            // from 60 to 1920 with a window 400 wide, the left edge is (1980 - 400) / 2 = 790.
            SetWindowPos(window, nullptr, (screen.left + screen.right - (r.right - r.left)) / 2,
                         (screen.top + screen.bottom - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            wchar_t title[300] = L"", escaped[600] = L"";
            if (gPrinting) DocumentTitle(gPrinting, title, 300);
            EscapeAmpersands(escaped, title, 600);
            SetFormattedText(window, 10, fax ? kTextFaxing : kTextPrinting, escaped, nullptr);
            // The split works on a copy, so gPrinterText stays whole for opening the job.
            wchar_t text[kPrinterTextLength + 1];
            wcsncpy(text, gPrinterText, kPrinterTextLength);
            text[kPrinterTextLength] = 0;
            wchar_t *name, *port;
            SplitDeviceString(text, &name, &port);
            SetFormattedText(window, 11, fax ? kTextFaxingOn : kTextPrintingOn, name, port);
            if (fax) {
                // Both recipient lines stay empty until RunFaxStage knows whom the fax goes to.
                SetControlText(window, 20, L"");
                SetControlText(window, 30, L"");
            }
            return 1;
        }
        case WM_COMMAND:
            // The dialog framework's notification 2: clicked.
            if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == 2) gCancelled = true;
            return 0;
        case WM_DESTROY:
            // Cleared here as well, so that ContinuePrinting and RunFaxStage do not use the handle
            // of a destroyed window.
            gProgress = nullptr;
            return 0;
        default:
            return 0;
    }
}

// Asks the user for the file a print to file writes; false on Cancel.
// The system's dialog opens over the frame, as the program's own do (it
// stood at the screen's left edge).
UINT_PTR CALLBACK CentrePrintFileDialog(HWND child, UINT message, WPARAM, LPARAM lParam) {
    // An Explorer-style dialog gives its hook a child window, so the dialog itself is the parent.
    // CDN_INITDONE comes once the system has finished arranging it.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE)
        CenterWindow(GetParent(child));
    return 0;
}

bool AskPrintFileName(HWND owner, wchar_t* path, int size) {
    // The dialog takes the buffer's content as the proposed file name, so it has to start out
    // empty.
    path[0] = 0;
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFile = path;
    ofn.nMaxFile = DWORD(size);
    // Pairs of shown text and pattern. The literal's own terminator after the last \0 makes the
    // double null that ends the list.
    ofn.lpstrFilter = L"*.prn\0*.prn\0*.*\0*.*\0";
    ofn.lpstrDefExt = L"prn";
    // OFN_ENABLEHOOK makes the dialog use lpfnHook, and with a hook OFN_EXPLORER is needed to keep
    // the Explorer style that sends CDN_INITDONE.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn.lpfnHook = CentrePrintFileDialog;
    return GetSaveFileNameW(&ofn) != 0;
}

// Page counts from 0. A page or section out of range counts as portrait from bin 0, and so does a
// document without pages.
bool PageIsPortrait(Document* doc, int page, int16_t* bin) {
    *bin = 0;
    if (!doc->pages || page < 0 || page >= doc->pageCount) return true;
    const int s = doc->pages[page].section;
    if (s < 0 || s >= doc->sections.count) return true;
    const Section& section = doc->sections.items[s];
    // A section's first page can draw from another paper source: with pages 0 to 2 in section 0
    // and page 3 in section 1, pages 0 and 3 use firstPageSource.
    const bool firstOfSection = page == 0 || doc->pages[page - 1].section != s;
    const PaperSource& source = firstOfSection ? section.firstPageSource : section.otherPagesSource;
    *bin = (source.flags & 0x100) ? 0 : source.bin;
    return !(section.orientation & kOrientationLandscape);
}

void LayOutWholeDocument(Document* doc) {
    RestartLayoutAtPage(doc, 0, 1);
    RelayoutToPage(doc, 0x7FFF, 1);
    // PrintPage indexes body.areas by page number, so the page count must not exceed the areas
    // that exist.
    if (doc->pageCount > doc->body.areaCount) doc->pageCount = doc->body.areaCount;
}

}  // namespace

void MakePrintToFileText(wchar_t* printerText, int size) {
    wchar_t* comma = wcschr(printerText, L',');
    // The 6 is ",FILE" with its terminator. "Laser,winspool,LPT1:" has its comma at 5, so it needs
    // a size of 11 and becomes "Laser,FILE". A text without a comma, or with too little room,
    // stays unchanged.
    if (!comma || int(comma - printerText) + 6 > size) return;
    wcscpy(comma, L",FILE");
}

void InitPrintSettings(View* view, PrintSettings* s) {
    // The zeros already mean all pages, no page list, no merge records and no flags; only the
    // other defaults are set below.
    memset(s, 0, sizeof(*s));
    Document* doc = view ? view->document : nullptr;
    s->copies = 1;
    s->firstPage = 1;
    s->lastPage = doc ? doc->pageCount : 1;
    s->collate = gCollateDefault;
    s->printDrawings = 1;
    s->selFirstPage = s->selLastPage = 1;
}

// Takes null settings and leaves pageList null, so a second call does nothing. The next pointer is
// read before its node is freed.
void FreePageRanges(PrintSettings* s) {
    while (s && s->pageList) {
        PageRange* next = s->pageList->next;
        FreeMem(s->pageList);
        s->pageList = next;
    }
}

HWND GetPrintProgressWindow() { return gProgress; }
void SetPrintPageHook(void (*hook)(int)) { gPageHook = hook; }

bool ContinuePrinting() {
    if (gCancelled) return false;
    // With the draw guard set the queue is left alone, and a waiting click on Cancel is seen by a
    // later call.
    if (IsDrawGuardSet()) return true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit message is posted again for the program's main loop. Without the break this
            // loop would fetch it again and never end.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // IsDialogMessageW gives the dialog its keyboard handling. A message it has processed must
        // not be translated or dispatched a second time.
        if (!gProgress || !IsDialogMessageW(gProgress, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return !gCancelled;
}

LRESULT PrintProgressDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    return ProgressProc(window, message, wParam, false);
}

LRESULT FaxProgressDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    return ProgressProc(window, message, wParam, true);
}

// The index counts from 0. The caller must go on with the returned context instead of the one it
// passed, and null means that no further page can be sent on this job.
DeviceContext* PrintPage(DeviceContext* dc, View* view, int index, const wchar_t* printerText, PrintJob* job) {
    Document* doc = view->document;
    int16_t bin = 0;
    const int16_t portrait = PageIsPortrait(doc, index, &bin) ? 1 : 0;
    const StoryArea& area = doc->body.areas[index];
    const int16_t width = int16_t(area.width), height = int16_t(area.height);
    // The job remembers the orientation, bin and size of the page before. While they stay the
    // same, the open context is used again; a landscape page after a portrait one goes through
    // OpenPrintJob first.
    if (!dc || job->portrait != portrait || job->bin != bin || job->pageWidth != width || job->pageHeight != height) {
        job->portrait = portrait;
        job->bin = bin;
        job->pageWidth = width;
        job->pageHeight = height;
        dc = OpenPrintJob(dc, printerText, job, ContinuePrinting);
        if (!dc) return nullptr;
    }
    SetDCTextAlign(dc, TA_BASELINE);
    SetDCBackColour(dc, kTransparent);
    if (!StartJobPage(dc)) return nullptr;
    // A fax's first page carries the command for the fax software.
    if ((job->faxFlags & 1) && !ExpandFaxCommand(dc, printerText, FindFaxRecipientSet(doc), 0)) {
        AbortPrintJob(dc);
        return nullptr;
    }
    // Only the first page sent after RunFaxStage carries the command, so the flags are used up
    // here.
    job->faxFlags = 0;
    // Set a second time because the page start and the fax command have used the same context
    // since.
    SetDCTextAlign(dc, TA_BASELINE);
    ReleaseMeasureContext(dc);
    if (DrawPageForPrinting(view, dc, index, GetPageDrawFlags(view, dc, 0), 0) != 0) return nullptr;
    if (!EndJobPage(dc)) {
        AbortPrintJob(dc);
        return nullptr;
    }
    return dc;
}

namespace {

// What one print request holds while its loops run.
struct PrintRun {
    Document* doc;
    HWND parent;
    PrintSettings* s;
    uint32_t flags;
    PrintJob job;
    // Null until a page is sent, and again after RunFaxStage has ended a fax; PrintPage then opens
    // a new job.
    DeviceContext* dc;
    DataSource* source;  // mail merge
    bool fax;
    bool stop;           // the loops end; the result is false
    // 0 means not known yet; the first page sent fills it from the job.
    int copiesLeft;
};

// The fax stage before a range's pages: the previous fax job is closed,
// the recipient is checked and handed to the fax software. True when the
// range is to be skipped.
bool RunFaxStage(PrintRun& r) {
    // Each range of a fax is a job of its own, so the one before is ended and finished before the
    // next recipient is set. FinishFaxSend runs even when ending the job failed.
    if (r.dc) {
        const bool ended = EndPrintJob(r.dc);
        r.dc = nullptr;
        FinishFaxSend(gPrinterText, r.doc);
        if (!ended) {
            r.stop = true;
            return true;
        }
    }
    const FaxRecipientSet* stored = FindFaxRecipientSet(r.doc);
    // Value 1 asks PrintPage for the fax command on the next page, and 2 is added for fine
    // resolution, which gives 3 or 1.
    r.job.faxFlags = stored && (stored->flags & kFaxFineResolution) ? 3 : 1;
    if (!IsFaxPrinter(gPrinterText)) return false;
    FaxRecipientSet* set = EnsureFaxRecipientSet(r.doc);
    if (!set) {
        r.stop = true;
        return true;
    }
    // In a merge the recipient comes from the current record, so it has to be filled in before the
    // number and name are read.
    if (r.flags & kPrintMailMerge) FillFaxRecipient(r.doc, false);
    wchar_t number[100] = L"";
    if (const wchar_t* text = GetFaxRecipientString(set, kFaxNumber)) CopyWideText(number, text, 100);
    IsSimpleText(number);
    SetFaxRecipientString(set, number, int(wcslen(number)) + 1, kFaxNumber, false);
    const wchar_t* name = GetFaxRecipientString(set, kFaxName);
    if (!number[0] || !name || !name[0]) {
        // With the standard error title and stop icon.
        ShowErrorMessage(r.parent, kTextNoFaxRecipient);
        const int answer = RunFaxDialog(r.parent, r.doc, 6);
        // An answer of 2 passes over this range alone, 1 goes on with it, and any other ends the
        // run.
        if (answer == 2) return true;
        if (answer != 1) {
            r.stop = true;
            return true;
        }
    }
    if (gProgress) {
        wchar_t format[256] = L"", widened[256] = L"", line[400] = L"", escaped[200] = L"";
        // Read from the set again, since the dialog above may have replaced the strings.
        const wchar_t* first = GetFaxRecipientString(set, kFaxNumber);
        GetLanguageString(first ? kTextFaxTo : kTextFaxNoRecipient, format, 256);
        WidenPrintfFormat(format, widened, 256);
        swprintf(line, 400, widened, first ? first : L"");
        SetControlText(gProgress, 20, line);
        const wchar_t* fourth = GetFaxRecipientString(set, kFaxName);
        EscapeAmpersands(escaped, fourth ? fourth : L"", 200);
        GetLanguageString(fourth ? kTextFaxName : kTextFaxNoName, format, 256);
        WidenPrintfFormat(format, widened, 256);
        swprintf(line, 400, widened, escaped);
        SetControlText(gProgress, 30, line);
    }
    if (SendFaxRecipient(gProgress, gPrinterText, r.doc, r.s, &gFaxMail) == 2) {
        // A result of 2 skips the range; without a mail session it also ends the run.
        if (!gFaxMail) r.stop = true;
        return true;
    }
    return false;
}

// The pages of one range, for the copies the program makes itself.
void PrintRange(PrintRun& r, const PageRange* range, bool fromList) {
    Document* doc = r.doc;
    // The pages are drawn through a view made for this range, so the window's own view is left out
    // of it. It has to be freed on the way out.
    View* printView = NewView(doc);
    if (!printView) {
        r.stop = true;
        return;
    }
    printView->windowless = 1;
    // When all pages are asked for, the end comes from the new layout, not from the count the
    // settings were made with. With 10 pages, a range of 3 to 20 prints 3 to 10, and 5 to 2 prints
    // page 5 alone.
    int last = r.s->pageChoice == 0 && !fromList ? doc->pageCount : range->last;
    if (last > doc->pageCount) last = doc->pageCount;
    const int first = range->first < 1 ? 1 : range->first;
    if (last < first) last = first;
    // For 12 to 15 in a document of 10 pages, last becomes 11 and the loop does not run; otherwise
    // PrintPage would index pages that do not exist.
    if (first > doc->pageCount) last = first - 1;  // nothing on this range
    const bool reverse = (r.flags & kPrintReverse) != 0;
    for (int n = 0; n <= last - first && !r.stop; ++n) {
        // Pages 3 to 5 are sent as indices 2, 3, 4, or in reverse as 4, 3, 2.
        const int index = reverse ? last - 1 - n : first - 1 + n;
        r.job.copies = int16_t(r.s->copies);
        // The index is one below the page's position, so an even index is an odd page. With both
        // flags set nothing is sent.
        if ((r.flags & kPrintEvenPages) && index % 2 == 0) continue;
        if ((r.flags & kPrintOddPages) && index % 2 == 1) continue;
        r.dc = PrintPage(r.dc, printView, index, gPrinterText, &r.job);
        if (!r.dc) {
            r.stop = true;
            break;
        }
        // Read back from the job after PrintPage, so that a copy count changed while the job was
        // opened is the one that counts.
        if (r.copiesLeft == 0) r.copiesLeft = r.job.copies;
        if (gPageHook) gPageHook(index);
        // The spooler may never call the abort procedure between pages:
        // the loop asks itself.
        if (!ContinuePrinting()) r.stop = true;
    }
    FreeView(printView);
}

// The shown record number grows by the deleted records skipped; false
// when the source fails.
bool SkipDeleted(PrintRun& r) {
    const int skipped = CountDataRecords(r.source);
    if (skipped < 0) return false;
    r.doc->mergeValue += skipped;
    return true;
}

// The data source at the first record of the run's record set.
bool StartRecords(PrintRun& r) {
    const DocumentMergeData* m = FindDocumentMergeData(r.doc);
    // When the source's first record holds the field names, the user's record 1 is the source's
    // record 2, and a range of 1 to 3 becomes 2 to 4.
    const int names = m && m->firstRecordNames ? 1 : 0;
    if (r.s->recordChoice == kRecordsRange &&
        !SetDataRecordRange(r.source, r.s->firstRecord + names, r.s->lastRecord + names))
        return false;
    r.doc->mergeValue = 1;
    if (!GoToDataRecord(r.source, r.s->recordChoice)) return false;
    // The record of the field names is no letter of its own.
    if (names && r.source->currentRecord == 1 && !NextDataRecord(r.source)) return false;
    return SkipDeleted(r);
}

// One pass over the ranges (and, in a mail merge, the records) for one copy.
void PrintCopy(PrintRun& r) {
    const bool merge = r.source != nullptr;
    if (merge && !StartRecords(r)) {
        r.stop = true;
        return;
    }
    const int copiesAtStart = r.copiesLeft;
    for (;;) {
        // A plain first and last page is wrapped as a list of one, so both cases run through the
        // same loop.
        PageRange single = {r.s->firstPage, r.s->lastPage, nullptr};
        const bool fromList = r.s->firstPage == -1;
        for (const PageRange* range = fromList ? r.s->pageList : &single; range && !r.stop; range = range->next) {
            r.job.lastValidBin = r.job.bin = 0;
            if (merge) {
                // The fields show the record; the pages are made again.
                ApplyDocumentChanges(r.doc, kChangeDataRecord);
                LayOutWholeDocument(r.doc);
            }
            // The fax stage follows the new layout of the merge record. Outside a fax it does not
            // run, and the open job carries on from range to range.
            const bool skip = r.fax && GetFaxProgramSwitch() && RunFaxStage(r);
            if (r.stop) break;
            // Ranges before the last go back to the count the pass began with. On the first pass
            // that is 0, so each of them takes it from the job again.
            if (range->next) r.copiesLeft = copiesAtStart;
            if (!skip) {
                PrintRange(r, range, fromList);
            } else {
                // A skipped range still settles the copy count, as PrintRange would have done.
                r.job.copies = int16_t(r.s->copies);
                if (r.copiesLeft == 0) r.copiesLeft = r.s->copies;
            }
            Sleep(0);
        }
        if (r.stop || !merge) return;
        ++r.doc->mergeValue;
        // Running out of records ends the pass without setting stop, so the run still counts as a
        // success and a further copy begins again at StartRecords.
        if (!NextDataRecord(r.source) || !SkipDeleted(r)) return;
    }
}

}  // namespace

bool PrintDocument(View* view, HWND owner, HWND parent, const wchar_t* printerText, const PrintSettings* given,
                   uint32_t flags) {
    if (!view || !view->document) return false;
    Document* doc = view->document;
    PrintSettings s;
    // The copy is shallow: the page list of given passes to this call, which frees it on each
    // return from here on.
    if (given)
        s = *given;
    else
        InitPrintSettings(view, &s);
    const int kind = (flags & kPrintFax) ? 1 : 0;
    // The device kind outlives this call, so each later return has to put the saved one back.
    const int savedKind = GetOutputDeviceKind();
    SetOutputDeviceKind(kind);
    s.flags = flags | (given ? given->flags : 0);
    // A fax keeps the pages its recipient dialog chose, once.
    if (kind == 1 && FindFaxRecipientSet(doc))
        ApplyStoredFaxPages(EnsureFaxRecipientSet(doc), &s.firstPage, &s.lastPage, &s.printDrawings);
    if (!(flags & kPrintNoDialog) && !RunPrintDialog(parent, doc, &s)) {
        FreePageRanges(&s);
        SetOutputDeviceKind(savedKind);
        return false;
    }
    // Read back because the print dialog works on s and may have changed the flags.
    flags = s.flags;
    // The document is laid out on the device it prints on: a printer of its
    // own for a named one, else the shared device of the job's kind.
    const bool namedPrinter = printerText && printerText[0];
    const int documentKind = (doc->optionsB & kFormattedForFax) ? 1 : 0;
    bool deviceChanged = false;
    // A document already laid out for this kind keeps its device unless a printer is named.
    // deviceChanged records that the end of the run has to bring the document's own device back.
    if (namedPrinter || documentKind != kind) {
        if (namedPrinter)
            deviceChanged = SelectOutputDevice(printerText, -1, doc);
        else if (GetSharedFormattingDevice(kind))
            UseSharedFormattingDevice(doc, kind), deviceChanged = true;
        else
            deviceChanged = SelectOutputDevice(nullptr, kind, doc);
        SetOutputDeviceKind(kind);
    }
    if (namedPrinter) {
        wcsncpy(gPrinterText, printerText, kPrinterTextLength - 1);
        gPrinterText[kPrinterTextLength - 1] = 0;
    } else if (!GetConfiguredPrinter(gPrinterText, kPrinterTextLength + 1)) {
        FreePageRanges(&s);
        SetOutputDeviceKind(savedKind);
        return false;
    }
    wchar_t outputFile[MAX_PATH] = L"";
    if (s.toFile) {
        // The spooler writes to a file only when the document names one.
        if (!AskPrintFileName(parent, outputFile, MAX_PATH)) {
            FreePageRanges(&s);
            SetOutputDeviceKind(savedKind);
            return false;
        }
        MakePrintToFileText(gPrinterText, kPrinterTextLength + 1);
    }
    if (App().frameWindow) UpdateWindow(App().frameWindow);
    // The loops pump messages, so the owner is disabled to keep the user from working in it during
    // the run.
    if (owner) EnableWindow(owner, FALSE);
    // Pictures loaded for the screen are loaded again at the printer's size.
    FreePictureCache();
    // Has to be set before the dialog is created, because WM_INITDIALOG takes the title from it.
    gPrinting = doc;
    gCancelled = false;
    gProgress = CreateDialogById(App().instance, kind ? kFaxProgressTemplate : kPrintProgressTemplate, parent,
                                 kind ? FaxProgressDialogProc : PrintProgressDialogProc);
    bool result = false;
    const uint32_t screenBits = doc->layoutFlags;
    const int32_t screenMode = doc->viewMode;
    const bool ownPagesMode = screenMode == 2 || screenMode == 3;
    const bool merge = (flags & kPrintMailMerge) != 0;
    DocumentMergeData* m = merge ? GetDocumentMergeData(doc) : nullptr;
    // Without a progress window there is no way to cancel, so nothing is printed and the result
    // stays false.
    if (gProgress) {
        UpdateWindow(gProgress);
        PrintRun r = {};
        r.doc = doc;
        r.parent = parent;
        r.s = &s;
        r.flags = flags;
        r.fax = kind == 1;
        // These flags lack the value 1, so no fax command is written unless RunFaxStage asks for
        // one.
        if (r.fax) {
            // A stored recipient set asks for its resolution.
            if (const FaxRecipientSet* set = FindFaxRecipientSet(doc))
                r.job.faxFlags = (set->flags & kFaxFineResolution) ? 6 : 4;
        }
        r.job.unitsX = r.job.unitsY = 1200;
        // Collating applies only when first and last page differ and no records are merged: pages
        // 1 to 1 give 0 whatever was chosen.
        r.job.collate = int16_t(s.firstPage != s.lastPage && !merge ? s.collate : 0);
        r.job.supportsCopyCount = PrinterSupportsCopyCount(gPrinterText) ? 1 : 0;
        // Points at this call's own buffer, which lasts long enough because the job is ended or
        // aborted before the return.
        r.job.outputFile = outputFile[0] ? outputFile : nullptr;
        DocumentTitle(doc, r.job.title, 260);
        // The pages are laid out with the print set of view options (comment
        // balloons only when comments print, deletions as printed).
        doc->layoutFlags |= kStateSecondOptions;
        // Printed from the normal or outline view, the pages are still the
        // page layout's: their headers, footers, margins and paper.
        if (ownPagesMode) doc->viewMode = 0;
        // A merge is laid out in PrintCopy instead, once each record's values are in the fields.
        // The options and view mode above must be set first, as they decide the pages.
        if (!merge) LayOutWholeDocument(doc);
        gCollateDefault = s.collate;
        LogPrintf(0, L"PrintDocument <%s> on <%s>", doc->fileName, gPrinterText);
        if (merge) {
            if (m) {
                EnsureDataFieldNames(doc);
                m->keepNames = true;
                r.source = OpenDocumentDataSource(doc);
                m->printSource = r.source;
            }
            if (!r.source) {
                ShowErrorMessage(gProgress, kTextNoMergeSource);
                r.stop = true;
            }
        }
        while (!r.stop) {
            PrintCopy(r);
            if (r.stop) break;
            // A pass that sent no page leaves 0, and the asked number is used so that the
            // countdown still ends. With 3 copies the count goes 3, 2, 1, 0 over three passes.
            if (r.copiesLeft == 0) r.copiesLeft = s.copies;
            if (--r.copiesLeft <= 0) break;
        }
        result = !r.stop;
        if (merge && m) {
            doc->mergeValue = 0;
            CloseDataSource(r.source);
            // The source is closed, so the merge data must not keep pointing at it.
            m->printSource = nullptr;
            m->keepNames = false;
            FreeDataFieldNames(doc);
            ClearMergeFieldNames(doc);
        }
        // A stopped run drops its open job, and a failed end still turns the result to false.
        // Without an open context the result stands as the loops left it.
        if (r.dc) {
            if (r.stop)
                AbortPrintJob(r.dc);
            else
                result = EndPrintJob(r.dc);
            // RunFaxStage finishes only the faxes before the last; the last one is finished here.
            if (r.fax) FinishFaxSend(gPrinterText, doc);
        }
    }
    // The screen's set again: the window's pages are laid out with it.
    const bool printSet = gProgress && !(screenBits & kStateSecondOptions);
    // The bit is cleared only when the run set it; a screen that already used these options keeps
    // them.
    if (printSet) doc->layoutFlags &= ~kStateSecondOptions;
    doc->viewMode = screenMode;
    // Enabled before the progress window is destroyed; with the owner still disabled, Windows
    // could activate another program's window.
    if (owner) EnableWindow(owner, TRUE);
    if (gProgress) DestroyWindow(gProgress);
    gProgress = nullptr;
    MapiLogoff(&gFaxMail);
    if (merge) {
        // The document shows its fields as they were before the run.
        ApplyDocumentChanges(doc, kChangeDataRecord);
        LayOutWholeDocument(doc);
    }
    gPrinting = nullptr;
    if (parent) SetFocus(parent);
    // The pages still fit the printing device, so the document goes back to the device of its own
    // kind and is laid out for it. If the device stayed, a merge needs no further layout, having
    // just had one.
    if (deviceChanged) {
        UseSharedFormattingDevice(doc, documentKind);
        LayOutWholeDocument(doc);
    } else if ((printSet || ownPagesMode) && !merge) {
        LayOutWholeDocument(doc);
    }
    FreePageRanges(&s);
    SetOutputDeviceKind(savedKind);
    return result;
}

// The frame is disabled during the run, while the view's window is the parent of the dialogs and
// gets the focus back. A null view is turned away by PrintDocument.
void PrintCommand(View* view, uint32_t flags) {
    PrintDocument(view, App().frameWindow, view ? view->window : nullptr, nullptr, nullptr, flags);
}

void PrintWithoutDialog(View* view) { PrintCommand(view, kPrintNoDialog); }

