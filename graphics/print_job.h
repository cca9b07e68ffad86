// Print jobs: a printer device context with an open spooler document, its
// page settings written into the driver's DEVMODE, pages started with the
// logical origin at the corner of the paper, and the settings changed
// between pages when a later page needs another paper, orientation or bin.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

struct PrintJob {
    wchar_t title[260];     // only its first 31 characters reach the spooler
    int16_t unitsX, unitsY;  // logical units per inch of the page sizes
    int16_t copies;          // copies the program still makes itself
    int16_t collate;
    int16_t portrait;        // 1 portrait, 0 landscape
    int16_t pageWidth, pageHeight;
    int16_t lastValidBin;    // the last bin code the printer took
    int16_t bin;             // the bin code wanted (0: the printer's default)
    int32_t faxFlags;        // 1 fax command with the first page, 2 fine, 4 quality only
    int32_t supportsCopyCount;
    // Printing to a file: the file the spooler writes (null: the printer).
    const wchar_t* outputFile;
};

// Asked between pages and while the spooler sends; false cancels the job.
using ContinueCallback = bool (*)();

// dc null: a printer device context for printerText ("name,port") with an
// open spooler document; with a dc, the job's page settings for the
// following pages. Null on failure (the message is shown when no device
// context could be made).
DeviceContext* OpenPrintJob(DeviceContext* dc, const wchar_t* printerText, PrintJob* job, ContinueCallback callback);
bool StartJobPage(DeviceContext* dc);
bool EndJobPage(DeviceContext* dc);
// Closes the spooler document and releases the device context.
bool EndPrintJob(DeviceContext* dc);
// Abandons the spooler document (AbortDoc) and releases the device context.
bool AbortPrintJob(DeviceContext* dc);
bool SupportsCopyCount(DeviceContext* dc);
BOOL CALLBACK PrintAbortProc(HDC hdc, int code);

// The offset of the printable area from the paper's corner of the device
// context opened last, in device units.
POINT GetPhysicalPageOffset();
// The offset of the printable area of an HDC: GETPRINTINGOFFSET where the
// driver has it, else PHYSICALOFFSETX/Y.
void QueryPhysicalOffset(HDC hdc, POINT* out);

// The job's settings in a driver's DEVMODE (exposed for the tests): the
// printer's papers and bins, and the fields the driver takes.
struct PrinterPapers {
    int count;
    const uint16_t* ids;
    const int32_t* sizes;  // width, length in tenths of a millimetre
    int customSize;
    int binCount;
    const int16_t* binCodes;
    DWORD fields;          // DC_FIELDS
};
void ApplyJobSettings(const PrinterPapers& papers, PrintJob* job, DEVMODEW* devMode);
