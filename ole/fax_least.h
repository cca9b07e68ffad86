// The least of the fax services that printing asks for until the fax
// program's support exists: the table of known fax drivers and the tests on
// printer names, the document's recipient strings and their values from the
// merge fields, the fax command put into the first printed page (drawn as
// text or sent through PASSTHROUGH), and the sending steps around a fax job
// (the recipient dialog, DDE and the mail system are not here: they answer
// as "nothing done").
#pragma once
#include <cstdint>

struct Document;
struct DeviceContext;
struct FaxRecipientList;
struct PrintSettings;

// How a driver's fax software takes the recipient.
enum FaxMethod : uint32_t {
    kFaxNoMethod = 0,       // not a known driver
    kFaxDrawnCommand = 1,   // command text drawn into the first page
    kFaxDriverCommand = 2,  // command text through the PASSTHROUGH escape
    kFaxMail = 3,
    kFaxDdeKept = 4,
    kFaxDdeOnce = 5,
    kFaxSendWindow = 6,
};

struct FaxDriverEntry {
    uint32_t method;
    const wchar_t* driverMatch;  // a part of the printer name
    const wchar_t* displayName;
    const wchar_t* prefix;
    const wchar_t* suffix;
    const wchar_t* fineCommand;
    const wchar_t* normalCommand;
    const wchar_t* commandTemplate;
};

// Strings of a recipient set: 8 values, then the 8 templates they are
// computed from.
constexpr int kFaxStrings = 8;
enum FaxString : int {
    kFaxNumber = 0,
    kFaxPhone = 1,
    kFaxSendTime = 2,
    kFaxName = 3,
    kFaxSendDate = 4,
    kFaxCompany = 5,
};
constexpr uint16_t kFaxFineResolution = 0x1;

// The row whose match text is part of the name (case-sensitive), -1 none.
int FindFaxDriver(const wchar_t* printerName);
// 1 when the printer's driver is a known fax driver.
int IsFaxPrinter(const wchar_t* printerName);
int FaxDriverHasResolution(const wchar_t* printerName);
// The matching row, else the fallback row of unknown drivers.
const FaxDriverEntry* LookupFaxDriverEntry(const wchar_t* printerName);

// The program-wide switch that sends faxes through the fax program
// (settings: the program's section, default on).
int GetFaxProgramSwitch();
void SetFaxProgramSwitch(int on);

// The document's recipient set, made with 8 strings per half when it has
// none; null without memory.
FaxRecipientList* EnsureFaxRecipientSet(Document* doc);
// The document's set when it has one.
const FaxRecipientList* FindFaxRecipientSet(const Document* doc);
// Replaces string index (of the templates when asTemplate is set); 0
// without memory (the string is then missing).
int SetFaxRecipientString(FaxRecipientList* set, const wchar_t* text, int length, int index, bool asTemplate);
// The value string index (null when missing).
const wchar_t* GetFaxRecipientString(const FaxRecipientList* set, int index);
// The six values from their templates through the merge fields of the
// document's current record (at most 99 characters); alsoTemplates makes
// the results the templates too.
int FillFaxRecipient(Document* doc, bool alsoTemplates);
// Removes control characters and 192-255 in place; 1 when nothing went.
int IsSimpleText(wchar_t* text);
// Copies the template with the set's {$Name} and {$Name|Ln} placeholders
// replaced (the "{{" escape gives "{").
void ExpandFaxPlaceholders(wchar_t* output, int capacity, const wchar_t* templateText, const FaxRecipientList* set);

// Puts the driver's command for the recipients into the page being printed
// on dc (the switch off or nothing to put: 0 or 1 as the method says).
int ExpandFaxCommand(DeviceContext* dc, const wchar_t* printerName, const FaxRecipientList* set, int unused);

// The recipient dialog: 1 go on, 2 skip this recipient, else cancel. Not
// built yet: the fax goes on with the recipient as the document has it.
int RunFaxDialog(void* ownerWindow, Document* doc, int flags);
// The notice before a mail-merge fax: 1 go on (not built yet: always).
int ShowSerialFaxNotice(void* ownerWindow);
// Hands the recipient to the fax software before the pages by the driver's
// method: 2 when it went through the mail system (whose step does nothing
// yet), else 0.
int SendFaxByDriver(void* progressWindow, const wchar_t* printerName, Document* doc, const PrintSettings* settings,
                    void** mailHandle);
// After each fax job has been closed.
void FinishFaxSend(const wchar_t* printerName, Document* doc);
// Ends the mail session a fax opened (none is opened yet).
void MapiLogoff();
