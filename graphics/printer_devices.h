// The printers the program knows: printer texts ("name,port"), the
// configured printer of the printer and fax-printer sections, the system
// default printer, the list of printers, the shared formatting devices on
// which documents are measured, and the fonts installed on them.
#pragma once
#include <windows.h>
#include <winspool.h>

#include <cstdint>

// The spooler header names its own wide default-printer call so.
#undef GetDefaultPrinter

struct Document;
struct DeviceContext;

// Printer texts are at most this many characters in the program's buffers.
constexpr int kPrinterTextLength = 200;

// Cuts text at its first comma: name = text, port = what follows (an empty
// text without a comma). True when a comma was found.
bool SplitDeviceString(wchar_t* text, wchar_t** name, wchar_t** port);

// Kind 0: the printer section ("winprn"), 1: the fax-printer section
// ("winfax"); false for any other kind. Every configured-printer call works
// on the current section.
bool SetOutputDeviceKind(int kind);
int GetOutputDeviceKind();
const wchar_t* GetOutputDeviceSection();

// 0 with "name,port" of the printer configured in section; 1 when none is
// configured or it no longer exists (then the current section's configured
// printer is cleared). out may be null.
int ReadConfiguredPrinter(const wchar_t* section, wchar_t* out, int size);
// ReadConfiguredPrinter for the printer section whatever the current one is.
int ReadConfiguredPrinterOfPrinterSection(wchar_t* out, int size);
// The configured printer of the current section, else the system default.
bool GetConfiguredPrinter(wchar_t* out, int size);
// Stores text (null clears) as the current section's configured printer.
void SaveConfiguredPrinter(const wchar_t* text);

// The system default printer as "name,port".
bool GetDefaultPrinter(wchar_t* out, int size);
// The same for a given platform (1 the 9x family, 2 NT) and major version;
// profileDevice stands for the "windows" section's "device" entry on NT
// before version 5 (null: read from the profile).
bool GetDefaultPrinterFor(int platformId, int majorVersion, const wchar_t* profileDevice, wchar_t* out, int size);

// Between these two calls (they nest) the default printer and each printer
// looked up by name are asked of the system once and the answers kept; the
// last DropPrinterAnswers forgets them. For a run of questions that must
// agree and need not see a change made meanwhile, such as the start's.
void KeepPrinterAnswers();
void DropPrinterAnswers();
// Forgets what is kept (the next question asks the system), still keeping.
void ForgetPrinterAnswers();
// The start's first printer questions (the printer section's configured
// printer, else the default, and the driver's first context) asked on a
// thread of their own from now; the next KeepPrinterAnswers waits for them
// and keeps the answers. Settings must be readable.
void StartPrinterLookahead();

using PrinterCallback = bool (*)(const wchar_t* printerText, void* user);
// Every local and connected printer as "name,port"; false when the printers
// cannot be listed.
bool EnumeratePrinters(PrinterCallback callback, void* user);
// The driver of a printer (empty when no printer has that name); true.
bool GetPrinterDriverName(const wchar_t* printerName, wchar_t* driver, int size);
// True when the printer itself makes copies (SETCOPYCOUNT); false also when
// no device context can be made for it, so that the program makes them.
bool PrinterSupportsCopyCount(const wchar_t* printerText);
// 1 when a printer of that name exists.
int ValidatePrinterName(const wchar_t* printerName);

// The driver's properties dialog; on OK its settings become the program's
// printer settings, which every job takes.
bool PrinterPropertiesDialog(HWND owner, const wchar_t* printerText);
// The program's printer settings (null until chosen) and their size.
const DEVMODEW* GetPrinterSettingsBlock(uint32_t* size);
void ClearPrinterSettingsBlock();

// The shared formatting device of a kind (0 printer, 1 fax printer); null
// until SelectOutputDevice has made it.
DeviceContext* GetSharedFormattingDevice(int kind);
// Sets the formatting devices: kind < 0 with a document gives that
// document a device of its own for printerText; otherwise the shared
// device of the kind (or of both when kind < 0) is made again for
// printerText (null: the configured or default printer) and the
// document (null: every open document of the kind) measures on it.
bool SelectOutputDevice(const wchar_t* printerText, int kind, Document* doc);
// The program's start-up: the configured printers become the shared
// formatting devices of every document to come (a program that never calls
// it, such as a test, lays documents out on the stand-in).
bool StartFormattingDevices();
// The document module's exit: the shared formatting devices are released
// (a document still measuring on one goes to the stand-in) and the
// installed-font list is read again when next asked.
void EndFormattingDevices();
// The device a document of the kind measures on: the shared one, else the
// stand-in that layout takes without a printer (the screen's).
DeviceContext* GetDocumentFormattingDevice(int kind);
// The document gives up a device of its own and measures on the shared
// device of the kind.
void UseSharedFormattingDevice(Document* doc, int kind);
// The installed-font list again from the document's formatting device.
void RefreshFormattingFonts(Document* doc);
// Fonts were installed or removed: the installed-font list is read again.
void MarkInstalledFontsChanged();
