/*
 * Prints or faxes a document page by page while a progress window offers Cancel. PrintDocument
 * gathers the settings, picks the printer text, lays the document out, then passes one device
 * context and one PrintJob through PrintPage for each page; PrintPage opens the spooler job, or
 * changes its settings when a page needs another size, orientation or bin. ContinuePrinting is
 * asked by the page loop and by the spooler's abort procedure, and pumps the messages through
 * which Cancel sets gCancelled. The printer text, document, progress window and cancel flag are
 * globals, so the code serves one print at a time.
 */
#include "graphics/print_document.h"

#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cwchar>

#include "base/memory.h"
#include "dialogs/dialog_record.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "graphics/device_context.h"
#include "graphics/print_job.h"
#include "graphics/printer_devices.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "pictures/linked_pictures.h"
#include "shell/application_record.h"
#include "shell/busy_state.h"
#include "shell/document_heaps.h"
#include "shell/debug_log.h"
#include "shell/document_open.h"
#include "shell/language_file.h"
#include "shell/message_loop.h"
#include "tools/print_dialog.h"
#include "view/view_cursor.h"

namespace {

constexpr int kPrintProgressTemplate = 11017, kFaxProgressTemplate = 11018;
constexpr uint32_t kTextUntitled = TEXT_ID(16145);
constexpr uint32_t kTextPrinting = TEXT_ID(16050), kTextPrintingOn = TEXT_ID(16051);
constexpr uint32_t kTextFaxing = TEXT_ID(16052), kTextFaxingOn = TEXT_ID(16053);

wchar_t gPrinterText[kPrinterTextLength + 1];
Document* gPrinting = nullptr;
HWND gProgress = nullptr;
bool gCancelled = false;
// The collate choice of the latest print that got as far as layout; InitPrintSettings offers it
// for the next one.
int gCollateDefault = 0;
void (*gPageHook)(int) = nullptr;

// Steps past each separator, so both "C:\docs\a.txt" and "C:a.txt" give "a.txt"; a path that ends
// in a separator gives an empty text. The result points into path and lives as long as it does.
const wchar_t* BaseName(const wchar_t* path) {
    const wchar_t* name = path;
    for (const wchar_t* c = path; *c; ++c)
        if (*c == L'\\' || *c == L'/' || *c == L':') name = c + 1;
    return name;
}

// The document's file name with extension, or "Untitled N".
void DocumentTitle(const Document* doc, wchar_t* out, int size) {
    if (doc->fileName[0]) {
        wcsncpy(out, BaseName(doc->fileName), size_t(size) - 1);
        // wcsncpy writes no terminator when the name fills the buffer.
        out[size - 1] = 0;
        return;
    }
    wchar_t untitled[64] = L"";
    GetLanguageString(kTextUntitled, untitled, 64);
    swprintf(out, size_t(size), L"%ls %d", untitled, doc->untitledNumber);
}

// The pattern comes from the language file and goes through WidenPrintfFormat before swprintf uses
// it. If the string is missing, the control keeps the text it had.
void SetFormattedText(HWND dialog, int id, uint32_t format, const wchar_t* a, const wchar_t* b) {
    wchar_t pattern[256] = L"", widened[256] = L"", text[600] = L"";
    if (!GetLanguageString(format, pattern, 256)) return;
    WidenPrintfFormat(pattern, widened, 256);
    swprintf(text, 600, widened, a, b);
    SetDlgItemTextW(dialog, id, text);
}

LRESULT ProgressProc(HWND window, UINT message, WPARAM wParam, bool fax) {
    switch (message) {
        case WM_INITDIALOG: {
            gCancelled = false;
            RECT r, screen;
            GetWindowRect(window, &r);
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
            // Centres the dialog in the work area, which leaves out the taskbar: with an area from
            // 0 to 1920 and a dialog 400 wide, x is (1920 - 400) / 2 = 760.
            SetWindowPos(window, nullptr, (screen.left + screen.right - (r.right - r.left)) / 2,
                         (screen.top + screen.bottom - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            wchar_t title[300] = L"", escaped[600] = L"";
            if (gPrinting) DocumentTitle(gPrinting, title, 300);
            EscapeAmpersands(escaped, title, 600);
            SetFormattedText(window, 10, fax ? kTextFaxing : kTextPrinting, escaped, nullptr);
            // SplitDeviceString writes a null over the comma, so it gets a copy; gPrinterText must
            // stay whole for the job. name and port point into this copy.
            wchar_t text[kPrinterTextLength + 1];
            wcsncpy(text, gPrinterText, kPrinterTextLength);
            text[kPrinterTextLength] = 0;
            wchar_t *name, *port;
            SplitDeviceString(text, &name, &port);
            SetFormattedText(window, 11, fax ? kTextFaxingOn : kTextPrintingOn, name, port);
            if (fax) {
                SetDlgItemTextW(window, 20, L"");
                SetDlgItemTextW(window, 30, L"");
            }
            return 1;
        }
        case WM_COMMAND:
            // The dialog framework's notification 2: clicked.
            if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == 2) gCancelled = true;
            return 0;
        case WM_DESTROY:
            // Once the handle is null, ContinuePrinting dispatches messages directly instead of
            // offering them to a dialog that is gone.
            gProgress = nullptr;
            return 0;
        default:
            return 0;
    }
}

// Asks the user for the file a print to file writes; false on Cancel.
bool AskPrintFileName(HWND owner, wchar_t* path, int size) {
    // The save dialog takes the buffer's content as the name to start with, so it must hold a
    // valid text on entry.
    path[0] = 0;
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFile = path;
    ofn.nMaxFile = DWORD(size);
    // Pairs of label and pattern; the list ends with two nulls, the second being the literal's own
    // terminator.
    ofn.lpstrFilter = L"*.prn\0*.prn\0*.*\0*.*\0";
    ofn.lpstrDefExt = L"prn";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return GetSaveFileNameW(&ofn) != 0;
}

// Also gives the page's bin, where 0 leaves the choice to the printer. A page or section index out
// of range counts as portrait with bin 0.
bool PageIsPortrait(Document* doc, int page, int16_t* bin) {
    *bin = 0;
    if (!doc->pages || page < 0 || page >= doc->pageCount) return true;
    const int s = doc->pages[page].section;
    if (s < 0 || s >= doc->sections.count) return true;
    const Section& section = doc->sections.items[s];
    // The first page of a section may come from another bin than the rest. A page is first when it
    // opens the document or when the page before it belongs to another section.
    const bool firstOfSection = page == 0 || doc->pages[page - 1].section != s;
    const PaperSource& source = firstOfSection ? section.firstPageSource : section.otherPagesSource;
    *bin = (source.flags & 0x100) ? 0 : source.bin;
    return !(section.orientation & kOrientationLandscape);
}

void LayOutWholeDocument(Document* doc) {
    RestartLayoutAtPage(doc, 0, 1);
    RelayoutToPage(doc, 0x7FFF, 1);
    // PrintPage indexes body.areas by page without a check of its own, so the page count must not
    // exceed the number of areas.
    if (doc->pageCount > doc->body.areaCount) doc->pageCount = doc->body.areaCount;
}

}  // namespace

// Replaces the port in place: "Laser,LPT1:" becomes "Laser,FILE". CreateJobPrinterDC compares the
// port with exactly this word.
void MakePrintToFileText(wchar_t* printerText, int size) {
    wchar_t* comma = wcschr(printerText, L',');
    // Five characters of ",FILE" and the terminator need 6 places from the comma on: for "Laser"
    // the comma is at 5, so size must be at least 11. A text without a comma, or without the room,
    // stays unchanged.
    if (!comma || int(comma - printerText) + 6 > size) return;
    wcscpy(comma, L",FILE");
}

void InitPrintSettings(View* view, PrintSettings* s) {
    memset(s, 0, sizeof(*s));
    Document* doc = view ? view->doc : nullptr;
    s->copies = 1;
    s->firstPage = 1;
    s->lastPage = doc ? doc->pageCount : 1;
    s->collate = gCollateDefault;
    s->printDrawings = 1;
    s->selFirstPage = s->selLastPage = 1;
}

void FreePageRanges(PrintSettings* s) {
    while (s && s->pageList) {
        PageRange* next = s->pageList->next;
        FreeMem(s->pageList);
        s->pageList = next;
    }
}

HWND GetPrintProgressWindow() { return gProgress; }
void SetPrintPageHook(void (*hook)(int)) { gPageHook = hook; }

// False once the user has cancelled. Handling messages here keeps the progress window alive during
// a print that holds the main loop.
bool ContinuePrinting() {
    if (gCancelled) return false;
    // While the draw guard is set no messages are dispatched, so no window procedure is entered
    // from here in the middle of drawing.
    if (IsDrawGuardSet()) return true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit message belongs to the outer message loop, so it is posted again. The loop
            // must stop here, or the next PeekMessage would fetch the same quit once more.
            PostQuitMessage(int(msg.wParam));
            break;
        }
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

// Prints the page with the zero-based index and returns the context for the next page, or null on
// failure. The caller must go on with the returned pointer, since the first call creates the
// context.
DeviceContext* PrintPage(DeviceContext* dc, View* view, int index, const wchar_t* printerText, PrintJob* job) {
    Document* doc = view->doc;
    int16_t bin = 0;
    const int16_t portrait = PageIsPortrait(doc, index, &bin) ? 1 : 0;
    const StoryArea& area = doc->body.areas[index];
    const int16_t width = int16_t(area.width), height = int16_t(area.height);
    // The job remembers the settings of the page before, so a run of like pages opens the printer
    // setup once. A portrait page followed by a landscape one goes through OpenPrintJob again with
    // the same context.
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
    // Cleared after the page has started, so a later settings change in this job leaves the print
    // quality alone.
    job->faxFlags = 0;
    SetDCTextAlign(dc, TA_BASELINE);
    ReleaseMeasureContext(dc);
    if (DrawPageForPrinting(view, dc, index, GetPageDrawFlags(view, dc, 0), 0) != 0) return nullptr;
    if (!EndJobPage(dc)) {
        // This releases dc; returning null then keeps PrintDocument from aborting the same context
        // a second time.
        AbortPrintJob(dc);
        return nullptr;
    }
    return dc;
}

bool PrintDocument(View* view, HWND owner, HWND parent, const wchar_t* printerText, const PrintSettings* given,
                   uint32_t flags) {
    if (!view || !view->doc) return false;
    Document* doc = view->doc;
    PrintSettings s;
    // The copy is shallow: s takes over the page list of given, and each way out from here frees
    // it. The caller must not use or free that list afterwards.
    if (given)
        s = *given;
    else
        InitPrintSettings(view, &s);
    const int kind = (flags & kPrintFax) ? 1 : 0;
    const int savedKind = GetOutputDeviceKind();
    // GetConfiguredPrinter reads the settings section of the current kind, so the kind is set
    // before the dialog and the printer lookup, and put back on each way out.
    SetOutputDeviceKind(kind);
    s.flags = flags | (given ? given->flags : 0);
    // The test reads the caller's flags argument; kPrintNoDialog inside given->flags does not
    // suppress the dialog.
    if (!(flags & kPrintNoDialog) && !RunPrintDialog(parent, doc, &s)) {
        FreePageRanges(&s);
        SetOutputDeviceKind(savedKind);
        return false;
    }
    flags = s.flags;
    if (printerText && printerText[0]) {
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
    if (owner) EnableWindow(owner, FALSE);
    // Pictures loaded for the screen are loaded again at the printer's size.
    FreePictureCache();
    // Set before the progress window is created, because its WM_INITDIALOG handler reads gPrinting
    // and gPrinterText.
    gPrinting = doc;
    gCancelled = false;
    gProgress = CreateDialogById(App().instance, kind ? kFaxProgressTemplate : kPrintProgressTemplate, parent,
                                 kind ? FaxProgressDialogProc : PrintProgressDialogProc);
    bool result = false;
    if (gProgress) {
        UpdateWindow(gProgress);
        PrintJob job = {};
        job.unitsX = job.unitsY = 1200;
        // A single page has nothing to collate, so its copies can be left to the driver; a mail
        // merge job is not collated either.
        job.collate = int16_t(s.firstPage != s.lastPage && !(flags & kPrintMailMerge) ? s.collate : 0);
        job.supportsCopyCount = PrinterSupportsCopyCount(gPrinterText) ? 1 : 0;
        // The job keeps a pointer to the local buffer, which must outlive the last use of the job.
        job.outputFile = outputFile[0] ? outputFile : nullptr;
        DocumentTitle(doc, job.title, 260);
        LayOutWholeDocument(doc);
        gCollateDefault = s.collate;
        LogPrintf(0, L"PrintDocument <%s> on <%s>", doc->fileName, gPrinterText);
        DeviceContext* dc = nullptr;
        bool failed = false;
        int copiesLeft = 0;
        // One pass for each copy the program makes itself. With 3 collated copies job.copies stays
        // 3, so copiesLeft runs 3, 2, 1 over three passes; when the driver makes the copies,
        // job.copies comes back as 1 and one pass is enough.
        do {
            // A plain from-to choice becomes a list of one, so both forms share the loop below. A
            // firstPage of -1 marks a choice given as pageList.
            PageRange single = {s.firstPage, s.lastPage, nullptr};
            const bool fromList = s.firstPage == -1;
            PageRange* range = fromList ? s.pageList : &single;
            const int copiesAtStart = copiesLeft;
            for (; range && !failed; range = range->next) {
                job.lastValidBin = job.bin = 0;
                View* printView = NewView(doc);
                if (!printView) {
                    failed = true;
                    break;
                }
                printView->windowless = 1;
                if (range->next) copiesLeft = copiesAtStart;
                // When the whole document is printed, the end comes from the page count after
                // layout, since s.lastPage may have been taken before it.
                int last = s.pageChoice == 0 && !fromList ? doc->pageCount : range->last;
                if (last > doc->pageCount) last = doc->pageCount;
                int first = range->first < 1 ? 1 : range->first;
                // A reversed range such as 5 to 3 prints page 5 alone. In a document of 5 pages,
                // the range 8 to 9 first gets last = 5, then 8 here, then 7 below, so the loop
                // runs zero times.
                if (last < first) last = first;
                if (first > doc->pageCount) last = first - 1;  // nothing on this range
                const bool reverse = (flags & kPrintReverse) != 0;
                for (int n = 0; n <= last - first && !failed; ++n) {
                    // Pages 2 to 5 give the indexes 1, 2, 3, 4, or 4, 3, 2, 1 in reverse.
                    const int index = reverse ? last - 1 - n : first - 1 + n;
                    // Set anew for each page, because ApplyJobSettings lowers it to 1 when it
                    // hands the copies to the driver.
                    job.copies = int16_t(s.copies);
                    // Indexes start at 0, so an even index is an odd page number: index 0 is page
                    // 1.
                    if ((flags & kPrintEvenPages) && index % 2 == 0) continue;
                    if ((flags & kPrintOddPages) && index % 2 == 1) continue;
                    dc = PrintPage(dc, printView, index, gPrinterText, &job);
                    if (!dc) {
                        failed = true;
                        break;
                    }
                    if (copiesLeft == 0) copiesLeft = job.copies;
                    if (gPageHook) gPageHook(index);
                    // The spooler may never call the abort procedure between
                    // pages: the loop asks itself.
                    if (!ContinuePrinting()) failed = true;
                }
                FreeView(printView);
                Sleep(0);
            }
            if (failed) break;
            // Still 0 when the page filters or ranges left nothing to print; the passes then count
            // down from s.copies and end.
            if (copiesLeft == 0) copiesLeft = s.copies;
            --copiesLeft;
        } while (copiesLeft > 0);
        result = !failed;
        // No context exists when no page was printed, and then there is no spooler document to
        // close.
        if (dc) {
            if (failed)
                AbortPrintJob(dc);
            else
                result = EndPrintJob(dc);
        }
    }
    // Enabled before the progress window is destroyed, since a disabled window cannot take the
    // activation and another program's window could come to the front.
    if (owner) EnableWindow(owner, TRUE);
    if (gProgress) DestroyWindow(gProgress);
    gProgress = nullptr;
    gPrinting = nullptr;
    if (parent) SetFocus(parent);
    FreePageRanges(&s);
    SetOutputDeviceKind(savedKind);
    return result;
}

void PrintCommand(View* view, uint32_t flags) {
    PrintDocument(view, App().frameWindow, view ? view->window : nullptr, nullptr, nullptr, flags);
}

void PrintWithoutDialog(View* view) { PrintCommand(view, kPrintNoDialog); }

// Loads the file into a document of its own with a windowless view, prints it with the default
// settings and frees both, the view before its document.
bool PrintDocumentFile(HWND parent, const wchar_t* path, const wchar_t* printerText, uint32_t flags) {
    if (!path || !path[0]) return false;
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) return false;
    View* view = NewView(doc);
    bool result = false;
    if (view) {
        view->windowless = 1;
        // Zeroed and one longer than the 260 characters copied, so the text is terminated; a
        // longer path is cut.
        wchar_t copy[261] = {};
        wcsncpy(copy, path, 260);
        if (LoadDocument(doc, copy, 0))
            result = PrintDocument(view, parent, parent, printerText && printerText[0] ? printerText : nullptr,
                                   nullptr, flags | kPrintNoDialog);
        FreeView(view);
    }
    FreeDocument(doc);
    return result;
}
