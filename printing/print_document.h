// Printing a document: the print options, the page loop over ranges,
// copies and mail-merge records with a progress dialog that can cancel,
// and the print commands.
#pragma once
#include <windows.h>

#include <cstdint>

struct View;
struct Document;
struct DeviceContext;
struct PrintJob;

struct PageRange {
    int32_t first, last;
    PageRange* next;
};

// The options of one print request (the print dialog fills the same).
struct PrintSettings {
    int32_t copies;
    int32_t pageChoice;  // 0 all pages, 1 the selection's pages, 2 the page list
    int32_t firstPage;   // from 1; -1: the pages come from pageList
    int32_t lastPage;
    PageRange* pageList;
    int32_t toFile;
    int32_t collate;
    int32_t printDrawings;
    int32_t recordChoice;  // mail merge: 0 none, 1 all, 2 selected, 3 the range below
    int32_t firstRecord, lastRecord;
    uint32_t flags;        // the print flags below
    int32_t selFirstPage, selLastPage;
};

enum PrintFlags : uint32_t {
    kPrintMailMerge = 0x01,
    kPrintFax = 0x02,
    kPrintNoDialog = 0x04,
    kPrintEvenPages = 0x08,
    kPrintOddPages = 0x10,
    kPrintReverse = 0x20,
};

void InitPrintSettings(View* view, PrintSettings* settings);
void FreePageRanges(PrintSettings* settings);
// Prints the view's document (printerText null: the configured printer of
// the job's section; settings null: the defaults). True when all copies
// were sent.
bool PrintDocument(View* view, HWND owner, HWND parent, const wchar_t* printerText, const PrintSettings* settings,
                   uint32_t flags);
DeviceContext* PrintPage(DeviceContext* dc, View* view, int pageIndex, const wchar_t* printerText, PrintJob* job);
void PrintCommand(View* view, uint32_t flags);
void PrintWithoutDialog(View* view);
// Asked by the print job between pages; false once the user cancelled.
bool ContinuePrinting();
LRESULT PrintProgressDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT FaxProgressDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The progress dialog of the running print (null when none).
HWND GetPrintProgressWindow();
// Called after each page has been sent with its index (the tests follow
// the job through it).
void SetPrintPageHook(void (*hook)(int pageIndex));
// The text of a printer text turned to printing into a file: everything
// from the first comma on becomes ",FILE".
void MakePrintToFileText(wchar_t* printerText, int size);
