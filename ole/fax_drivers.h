// Fax drivers: the table of known fax products and the tests on printer
// names, the document's recipient strings and their values from the merge
// fields, the placeholder language of the command templates, and the fax
// command put into the first printed page (drawn as text or sent through
// the PASSTHROUGH escape).
#pragma once
#include <cstdint>

struct Document;
struct DeviceContext;
struct FaxRecipientSet;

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
// A page range waits in string R1: first page, last page, print drawings.
constexpr uint16_t kFaxStoredPages = 0x2;
constexpr int kFaxStoredRange = 6;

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
FaxRecipientSet* EnsureFaxRecipientSet(Document* doc);
// The document's set when it has one.
const FaxRecipientSet* FindFaxRecipientSet(const Document* doc);
// Replaces string index (of the templates when asTemplate is set); 0
// without memory (the string is then missing).
int SetFaxRecipientString(FaxRecipientSet* set, const wchar_t* text, int length, int index, bool asTemplate);
// The value string index (null when missing).
const wchar_t* GetFaxRecipientString(const FaxRecipientSet* set, int index);
// The six values from their templates through the merge fields of the
// document's current record (at most 99 characters); alsoTemplates makes
// the results the templates too.
int FillFaxRecipient(Document* doc, bool alsoTemplates);
// Removes control characters and 192-255 in place; 1 when nothing went.
int IsSimpleText(wchar_t* text);
// Takes a stored page range into the print settings' first page, last
// page and print-drawings fields (and forgets it); 1.
int ApplyStoredFaxPages(FaxRecipientSet* set, int32_t* firstPage, int32_t* lastPage, int32_t* printDrawings);
// Copies the template with the set's {$Name} and {$Name|format}
// placeholders replaced (the "{{" escape gives "{").
void ExpandFaxPlaceholders(wchar_t* output, int capacity, const wchar_t* templateText, const FaxRecipientSet* set);
// A value rewritten by a placeholder's format: "L n" cuts it to n
// characters, "X" writes a telephone number in its international form,
// anything else is a date or time picture ("dd.mm.yy", "hh:mm:ss").
void FormatFaxValue(const wchar_t* value, const wchar_t* format, wchar_t* output, int capacity);
// The decimal number at the start of the text (-1 when it starts with no
// digit); the position of the next digit after it, or the text's end.
const wchar_t* ParseLeadingNumber(int* value, const wchar_t* text);

// Puts the driver's command for the recipients into the page being printed
// on dc (the switch off or nothing to put: 0 or 1 as the method says).
int ExpandFaxCommand(DeviceContext* dc, const wchar_t* printerName, const FaxRecipientSet* set, int unused);

