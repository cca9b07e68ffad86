/*
 * Runs a spooler job on a printer device context, from creation through the pages to its end or
 * abort. OpenPrintJob builds a PrinterSetup, lets ApplyJobSettings write the page's size,
 * orientation, bin and copies into the DEVMODE, and creates the context or resets the one it is
 * given. After it succeeds, each page is framed by StartJobPage and EndJobPage, and EndPrintJob or
 * AbortPrintJob closes the job and releases the context. The continue callback and the physical
 * offset are shared globals that describe the job opened last.
 */
#include "graphics/print_job.h"

#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "base/memory.h"
#include "base/base_hooks.h"
#include "graphics/device_context.h"
#include "graphics/paper_bins.h"
#include "graphics/printer_devices.h"
#include "base/text_ids.h"
#include "services/application_record.h"

namespace {

constexpr uint32_t kNoPrinterText = TEXT_ID(18104), kNoPrinterTitle = TEXT_ID(18097);

POINT gOffset = {0, 0};
// The abort procedure gets no user pointer from GDI, so the callback is reached through this
// global.
ContinueCallback gContinue = nullptr;

// The pool holds this record and devMode; the three arrays are separate blocks, and the printer
// handle is closed on its own.
struct PrinterSetup {
    MemPool* pool;
    HANDLE printer;
    int paperCount;
    wchar_t printerName[200];
    wchar_t portName[200];
    uint16_t* paperIds;
    int32_t* paperSizes;
    int customSize;
    int binCount;
    int16_t* binCodes;
    DEVMODEW* devMode;
};

void ClosePrinterSetup(PrinterSetup* setup) {
    if (!setup) return;
    if (setup->printer) ClosePrinter(setup->printer);
    FreeMem(setup->paperIds);
    FreeMem(setup->paperSizes);
    FreeMem(setup->binCodes);
    // Last, because setup itself lives in the pool.
    DestroyPool(setup->pool);
}

// Opens the printer, reads its papers and bins, and fills a DEVMODE with the driver's defaults,
// overlaid by the settings kept from the properties dialog. Null on failure, with everything taken
// so far given back; otherwise the caller ends it with ClosePrinterSetup.
PrinterSetup* OpenPrinterSetup(HWND owner, const wchar_t* printerText) {
    wchar_t text[kPrinterTextLength + 1];
    wcsncpy(text, printerText, kPrinterTextLength);
    text[kPrinterTextLength] = 0;
    wchar_t *name, *port;
    SplitDeviceString(text, &name, &port);
    MemPool* pool = CreatePool(0, 0, 4096, 0);
    if (!pool) return nullptr;
    auto* setup = static_cast<PrinterSetup*>(PoolAlloc(pool, sizeof(PrinterSetup)));
    if (!setup) {
        DestroyPool(pool);
        return nullptr;
    }
    // The zeros also terminate the two names, which are copied with at most 199 of 200 characters.
    memset(setup, 0, sizeof(*setup));
    setup->pool = pool;
    wcsncpy(setup->printerName, name, 199);
    wcsncpy(setup->portName, port, 199);
    bool ok = OpenPrinterW(setup->printerName, &setup->printer, nullptr) != 0;
    if (ok) {
        setup->paperCount = GetPrinterPaperSizes(printerText, &setup->paperIds, &setup->paperSizes, nullptr,
                                                 &setup->customSize, 1);
        GetPrinterBins(printerText, &setup->binCodes, nullptr, &setup->binCount);
        // With mode 0 the call returns the bytes needed, which include the driver's private data
        // and so exceed sizeof(DEVMODEW) for many drivers.
        const LONG size = DocumentPropertiesW(owner, setup->printer, setup->printerName, nullptr, nullptr, 0);
        setup->devMode = size > 0 ? static_cast<DEVMODEW*>(PoolAlloc(pool, uint32_t(size))) : nullptr;
        ok = setup->devMode && DocumentPropertiesW(owner, setup->printer, setup->printerName, setup->devMode, nullptr,
                                                   DM_OUT_BUFFER) == IDOK;
        uint32_t chosenSize = 0;
        const DEVMODEW* chosen = GetPrinterSettingsBlock(&chosenSize);
        if (ok && chosen) {
            uint32_t bytes = uint32_t(size);
            // The smaller of the two sizes, so that neither block is overrun.
            if (chosenSize < bytes) bytes = chosenSize;
            memcpy(setup->devMode, chosen, bytes);
        }
    }
    if (!ok) {
        if (setup->printer) ClosePrinter(setup->printer);
        // Nulled so that ClosePrinterSetup does not close the handle again.
        setup->printer = nullptr;
        ClosePrinterSetup(setup);
        return nullptr;
    }
    SetDefaultPrinterBin(setup->devMode->dmDefaultSource);
    return setup;
}

bool ApplyJobSettingsToDevMode(PrinterSetup* setup, PrintJob* job) {
    if (!setup->printer) return false;
    PrinterPapers papers = {setup->paperCount, setup->paperIds, setup->paperSizes, setup->customSize,
                            setup->binCount, setup->binCodes,
                            DWORD(DeviceCapabilitiesW(setup->printerName, setup->portName, DC_FIELDS, nullptr, nullptr))};
    ApplyJobSettings(papers, job, setup->devMode);
    return true;
}

// Asked through ExtEscape: Wine's driver says yes to GETPRINTINGOFFSET
// through the old entry and then answers (0, 0).
bool HasEscape(HDC hdc, int escape) {
    return ExtEscape(hdc, QUERYESCSUPPORT, sizeof(escape), reinterpret_cast<const char*>(&escape), 0, nullptr) > 0;
}

DeviceContext* CreateJobPrinterDC(const wchar_t* printerText, PrintJob* job) {
    // Kept because ApplyJobSettings may set job->copies to 1.
    const int16_t copies = job->copies;
    wchar_t text[kPrinterTextLength + 1];
    wcsncpy(text, printerText, kPrinterTextLength);
    text[kPrinterTextLength] = 0;
    wchar_t *name, *port;
    SplitDeviceString(text, &name, &port);
    wchar_t driver[66];
    if (!GetPrinterDriverName(name, driver, 66) || !driver[0]) return nullptr;
    PrinterSetup* setup = OpenPrinterSetup(nullptr, printerText);
    if (!setup) return nullptr;
    ApplyJobSettingsToDevMode(setup, job);
    const short driverCopies = setup->devMode->dmCopies;
    // Without the copy count escape the driver is asked for one copy and the program repeats the
    // pages. For 3 uncollated copies ApplyJobSettings leaves dmCopies 3 and job->copies 1; here
    // dmCopies becomes 1, and below job->copies returns to 3.
    if (!job->supportsCopyCount) setup->devMode->dmCopies = 1;
    const bool win9x = App().platformId == VER_PLATFORM_WIN32_WINDOWS;
    if (win9x) setup->devMode->dmSize = WORD(setup->devMode->dmSize + 64);
    HDC hdc = CreateDCW(driver, name, wcscmp(port, L"FILE") == 0 ? port : nullptr, setup->devMode);
    if (win9x) setup->devMode->dmSize = WORD(setup->devMode->dmSize - 64);
    setup->devMode->dmCopies = driverCopies;
    DeviceContext* dc = nullptr;
    if (hdc) {
        dc = GetDeviceContextForHDC(nullptr, hdc, kDCPrinter);
        // Without a wrapper nothing else owns the HDC, so it is deleted here.
        if (!dc)
            DeleteDC(hdc);
        else if (!HasEscape(hdc, SETCOPYCOUNT))
            job->copies = copies;
    }
    ClosePrinterSetup(setup);
    return dc;
}

// ResetDC works between pages, not between StartPage and EndPage. If the setup cannot be opened,
// the context keeps its earlier settings.
void ResetPrintDC(DeviceContext* dc, const wchar_t* printerText, PrintJob* job) {
    PrinterSetup* setup = OpenPrinterSetup(nullptr, printerText);
    if (!setup) return;
    ApplyJobSettingsToDevMode(setup, job);
    ResetDCW(GetDCHandle(dc), setup->devMode);
    ClosePrinterSetup(setup);
}

// With reuse the spooler document is already open, so only the scales and drawing attributes are
// set again, which a reset context may have lost.
bool StartPrintJob(DeviceContext* dc, PrintJob* job, bool reuse) {
    HDC hdc = GetDCHandle(dc);
    SetLogicalScale(dc, job->unitsX, job->unitsY, nullptr);
    SetDeviceScale(dc, GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY), nullptr);
    wchar_t title[32];
    wcsncpy(title, job->title, 31);
    title[31] = 0;
    DOCINFOW info = {};
    info.cbSize = sizeof(info);
    info.lpszDocName = title;
    info.lpszOutput = job->outputFile && job->outputFile[0] ? job->outputFile : nullptr;
    if (!reuse) {
        // The abort procedure has to be in place before StartDoc.
        if (SetAbortProc(hdc, PrintAbortProc) <= 0) return false;
        if (StartDocW(hdc, &info) <= 0) return false;
    }
    SetDCBackColour(dc, kTransparent);
    SetDCTextAlign(dc, TA_BASELINE);
    SetDeviceScale(dc, GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY), nullptr);
    return true;
}

// Allows for the fractions lost when sizes are cut to whole millimetres. A width of 9921 units at
// 1200 per inch is 2099.9 tenths, so 209 or 210 mm depending on rounding, and either matches a 210
// mm paper.
bool WithinOneMillimetre(int32_t a, int32_t b) { return a - b <= 1 && b - a <= 1; }

}  // namespace

// Writes a setting when the driver lists its field in papers.fields, except the paper size, which
// depends on the paper list alone. It changes job too: copies drops to 1 when the driver takes
// them, and lastValidBin follows an accepted bin.
void ApplyJobSettings(const PrinterPapers& papers, PrintJob* job, DEVMODEW* dm) {
    const DWORD fields = papers.fields;
    // Flag 1 or 4 asks for a quality and flag 2 picks the fine one: 5 gives low, 6 gives high, and
    // 2 alone changes nothing.
    if ((job->faxFlags & 5) && (fields & DM_PRINTQUALITY)) {
        dm->dmFields |= DM_PRINTQUALITY;
        dm->dmPrintQuality = short((job->faxFlags & 2) ? DMRES_HIGH : DMRES_LOW);
    }
    if (!job->collate && (fields & DM_COPIES)) {
        dm->dmFields |= DM_COPIES;
        dm->dmCopies = job->copies;
        job->copies = 1;
    }
    if (fields & DM_ORIENTATION) {
        dm->dmFields |= DM_ORIENTATION;
        dm->dmOrientation = short(job->portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE);
    }
    const int32_t widthTenths = int32_t(MulDivUnsigned(uint32_t(job->pageWidth), 254, uint32_t(job->unitsX)));
    const int32_t heightTenths = int32_t(MulDivUnsigned(uint32_t(job->pageHeight), 254, uint32_t(job->unitsY)));
    const int32_t w = widthTenths / 10, h = heightTenths / 10;
    // Papers are compared as portrait sheets, so a landscape page of 297 by 210 mm looks for a
    // paper of 210 by 297.
    const int32_t wantWidth = job->portrait ? w : h, wantLength = job->portrait ? h : w;
    int match = -1, larger = -1;
    for (int i = 0; i < papers.count; ++i) {
        const int32_t pw = papers.sizes[2 * i] / 10, pl = papers.sizes[2 * i + 1] / 10;
        if (WithinOneMillimetre(pw, wantWidth) && WithinOneMillimetre(pl, wantLength)) {
            match = i;
            break;
        }
        // Remembers the first paper in list order that is larger both ways, not the closest one;
        // the search goes on, since a real match may follow.
        if (larger < 0 && pw > wantWidth && pl > wantLength) larger = i;
    }
    // A larger sheet stands in when the printer takes no custom sizes. If nothing fits at all, the
    // paper fields keep the driver's values.
    if (match < 0 && larger >= 0 && !papers.customSize) match = larger;
    if (match >= 0) {
        dm->dmFields |= DM_PAPERSIZE;
        dm->dmPaperSize = short(papers.ids[match]);
    } else if (papers.customSize) {
        dm->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        dm->dmPaperSize = DMPAPER_USER;
        dm->dmPaperWidth = short(widthTenths);
        dm->dmPaperLength = short(heightTenths);
    }
    if (fields & DM_DEFAULTSOURCE) {
        dm->dmFields |= DM_DEFAULTSOURCE;
        if (job->bin == 0 || BinListContains(job->bin, papers.binCodes, papers.binCount)) {
            dm->dmDefaultSource = BinCodeToSystemBin(job->bin);
            job->lastValidBin = job->bin;
        } else {
            // The wanted bin is not one of the printer's, so the page is drawn from the last bin
            // it accepted.
            dm->dmDefaultSource = BinCodeToSystemBin(job->lastValidBin);
        }
    }
}

DeviceContext* OpenPrintJob(DeviceContext* dc, const wchar_t* printerText, PrintJob* job, ContinueCallback callback) {
    if (!printerText || !printerText[0]) return nullptr;
    bool reuse = false;
    if (dc) {
        ResetPrintDC(dc, printerText, job);
        reuse = true;
    } else {
        dc = CreateJobPrinterDC(printerText, job);
        if (!dc) {
            BaseMessageBox(nullptr, kNoPrinterText, kNoPrinterTitle, MB_ICONHAND);
            return nullptr;
        }
    }
    // Set before StartPrintJob, which registers the abort procedure that reads it.
    gContinue = callback;
    if (!StartPrintJob(dc, job, reuse)) {
        ReleaseMemoryDeviceContext(dc);
        return nullptr;
    }
    // Asked again after each reset, because another paper or orientation can move the printable
    // area.
    QueryPhysicalOffset(GetDCHandle(dc), &gOffset);
    return dc;
}

void QueryPhysicalOffset(HDC hdc, POINT* out) {
    *out = {0, 0};
    // An answer of (0, 0) is not trusted and falls through to the device caps.
    if (HasEscape(hdc, GETPRINTINGOFFSET) && Escape(hdc, GETPRINTINGOFFSET, 0, nullptr, out) > 0 &&
        (out->x || out->y))
        return;
    // Drivers without the escape give the same offset as device caps.
    out->x = GetDeviceCaps(hdc, PHYSICALOFFSETX);
    out->y = GetDeviceCaps(hdc, PHYSICALOFFSETY);
}

POINT GetPhysicalPageOffset() { return gOffset; }

bool StartJobPage(DeviceContext* dc) {
    // Device coordinates start at the printable area. With an offset of (100, 80) the origin moves
    // to (-100, -80), which puts logical (0, 0) at the corner of the paper.
    SetDeviceOrigin(dc, -gOffset.x, -gOffset.y, nullptr);
    SetLogicalOrigin(dc, 0, 0, nullptr);
    return StartPage(GetDCHandle(dc)) > 0;
}

bool EndJobPage(DeviceContext* dc) {
    // Forgets what the wrapper believes is selected, so the next page selects its objects again;
    // black text on white are GDI's defaults for a fresh context.
    dc->selectedFont = nullptr;
    dc->selectedPen = nullptr;
    dc->selectedBrush = nullptr;
    dc->hdcTextColour = 0;
    dc->hdcBackColour = 0xFFFFFF;
    return EndPage(GetDCHandle(dc)) >= 0;
}

// dc is released even when EndDoc fails, so the caller must drop its pointer either way.
bool EndPrintJob(DeviceContext* dc) {
    if (!dc) return false;
    const bool ok = EndDoc(GetDCHandle(dc)) >= 0;
    ReleaseMemoryDeviceContext(dc);
    return ok;
}

bool AbortPrintJob(DeviceContext* dc) {
    if (!dc) return true;
    AbortDoc(GetDCHandle(dc));
    ReleaseMemoryDeviceContext(dc);
    return true;
}

bool SupportsCopyCount(DeviceContext* dc) { return dc && HasEscape(GetDCHandle(dc), SETCOPYCOUNT); }

// GDI calls this while it spools: TRUE goes on, FALSE cancels. A missing callback counts as
// consent.
BOOL CALLBACK PrintAbortProc(HDC, int code) {
    if (code == 0) return !gContinue || gContinue();
    if (code == SP_OUTOFDISK) {
        while (!gContinue || gContinue()) {
            MSG msg;
            // Out of disk space, TRUE lets the spooler wait for room. Waiting messages are handled
            // first, with the callback asked before each one, so Cancel still works.
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return TRUE;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return FALSE;
}
