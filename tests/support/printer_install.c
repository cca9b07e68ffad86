/* printer_install <ppd file> <folder>: installs the test printers into the
 * Wine prefix: the PostScript driver with the tests' PPD as its data file,
 * then "Test Printer" (the default), "Test Fax" and "Rendering Subsystem",
 * each printing RAW through "winprint" into a file of <folder> as its port
 * (printer_port.prn, fax_port.prn, rendering_port.prn). Run once when the
 * tests' prefix is made; printers already there are left as they are.
 * Exit code 0 when all three printers exist afterwards. */
#include <windows.h>
#include <winspool.h>

#include <stdio.h>
#include <wchar.h>

static const wchar_t kDriverName[] = L"Wine PostScript Driver";

static int InstallDriver(const wchar_t* ppd) {
    wchar_t dir[MAX_PATH], target[MAX_PATH];
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(NULL, NULL, 1, (BYTE*)dir, sizeof(dir), &needed)) return 0;
    swprintf(target, MAX_PATH, L"%ls\\3", dir);
    CreateDirectoryW(target, NULL);
    swprintf(target, MAX_PATH, L"%ls\\3\\qlvtest.ppd", dir);
    if (!CopyFileW(ppd, target, FALSE)) {
        fwprintf(stderr, L"printer_install: cannot copy %ls to %ls (%lu)\n", ppd, target, GetLastError());
        return 0;
    }
    DRIVER_INFO_3W info;
    memset(&info, 0, sizeof(info));
    info.cVersion = 3;
    info.pName = (wchar_t*)kDriverName;
    info.pDriverPath = (wchar_t*)L"wineps.drv";
    info.pDataFile = (wchar_t*)L"qlvtest.ppd";
    info.pConfigFile = (wchar_t*)L"wineps.drv";
    if (!AddPrinterDriverExW(NULL, 3, (BYTE*)&info, APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY) &&
        !AddPrinterDriverW(NULL, 3, (BYTE*)&info) && GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED) {
        fwprintf(stderr, L"printer_install: AddPrinterDriverW failed (%lu)\n", GetLastError());
        return 0;
    }
    return 1;
}

static int InstallPrinter(const wchar_t* name, const wchar_t* folder, const wchar_t* file) {
    HANDLE existing = NULL;
    if (OpenPrinterW((wchar_t*)name, &existing, NULL)) {
        ClosePrinter(existing);
        return 1;
    }
    wchar_t port[MAX_PATH];
    swprintf(port, MAX_PATH, L"%ls\\%ls", folder, file);
    PRINTER_INFO_2W info;
    memset(&info, 0, sizeof(info));
    info.pPrinterName = (wchar_t*)name;
    info.pPortName = port;
    info.pDriverName = (wchar_t*)kDriverName;
    info.pPrintProcessor = (wchar_t*)L"winprint";
    info.pDatatype = (wchar_t*)L"RAW";
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE printer = AddPrinterW(NULL, 2, (BYTE*)&info);
    if (!printer) {
        fwprintf(stderr, L"printer_install: AddPrinterW %ls failed (%lu)\n", name, GetLastError());
        return 0;
    }
    ClosePrinter(printer);
    return 1;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        fwprintf(stderr, L"usage: printer_install <ppd file> <folder>\n");
        return 1;
    }
    if (!InstallDriver(argv[1])) return 2;
    int ok = InstallPrinter(L"Test Printer", argv[2], L"printer_port.prn");
    ok &= InstallPrinter(L"Test Fax", argv[2], L"fax_port.prn");
    ok &= InstallPrinter(L"Rendering Subsystem", argv[2], L"rendering_port.prn");
    if (!ok) return 2;
    if (!SetDefaultPrinterW(L"Test Printer")) {
        fwprintf(stderr, L"printer_install: SetDefaultPrinterW failed (%lu)\n", GetLastError());
        return 2;
    }
    return 0;
}
