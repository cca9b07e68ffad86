// Fax sending: the recipient dialog, and handing the recipient to the fax
// software by the method of the fax printer's driver row: a DDE
// conversation with the fax program before the pages, or filling in and
// pressing the fax program's send window after the job.
#pragma once
#include <windows.h>
#include <ddeml.h>

#include "dialogs/dialog_base.h"
#include "ole/mail.h"

struct Document;
struct FaxDriverEntry;
struct FaxRecipientSet;
struct PrintSettings;

constexpr int kFaxDialogTemplate = 11044;
constexpr int kSerialFaxNoticeTemplate = 11045;
constexpr int kFaxFieldTemplate = 11046;
constexpr int kFaxPageTemplate = 10002;

// Flags of the recipient dialog.
enum FaxDialogFlag : int {
    kFaxDialogTemplates = 1,   // the dialog edits the templates, else the values
    kFaxDialogShowSkip = 2,    // the skip button is shown
    kFaxDialogSending = 4,     // while sending: no previews, no change mark, no merge rule
    kFaxDialogEdited = 8,      // set by the dialog: an edit changed
    kFaxDialogMailMerge = 16,  // the fax number must hold a merge field
    kFaxDialogNoChecks = 32,   // OK is taken as it is
};

// The control ids of the recipient dialog.
enum FaxDialogControl : int {
    kFaxEditNumber = 101,
    kFaxEditName = 102,
    kFaxEditDate = 103,
    kFaxEditTime = 104,
    kFaxEditPhone = 105,
    kFaxEditCompany = 106,
    kFaxInsertField = 109,
    kFaxSkip = 110,
    kFaxPreviewOffset = 20,
    kFaxFieldList = 109,
};

// The record a record browser beside the recipient page shows (from 1).
struct FaxRecordBrowser {
    int32_t record;
};

// What the recipient dialog's procedure works on.
struct FaxDialogRun {
    Document* doc;
    int flags;
    int target;                       // the edit that last lost the focus
    int32_t record;                   // the document's record when the dialog opened
    const FaxRecordBrowser* browser;  // only the embedded page has one
};

// The recipient fields as a dialog of their own that edits the templates
// with previews from the record a browser shows; OK takes them as typed.
class FaxDialog : public DialogBase {
public:
    using DialogBase::Setup;
    // Makes the recipient set first; 0 when it or the template is missing.
    int Setup(HWND owner, Document* doc, const FaxRecordBrowser* browser);
    LRESULT Dispatch(HWND w, UINT message, WPARAM wParam, LPARAM lParam) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;
    int OnDestroy() override { return 1; }

    FaxDialogRun run = {nullptr, 0, 0, 0, nullptr};
};

// 1 OK, 2 skip this recipient, other values cancel.
int RunFaxDialog(HWND owner, Document* doc, int flags);
// The notice before a mail-merge fax; 1 goes on.
int ShowSerialFaxNotice(HWND owner);

struct FaxFieldRequest {
    Document* doc;
    int templates;  // a merge-field reference, else the field's value
    wchar_t* output;
    int capacity;
};
// The field chosen in the insert dialog into the request's output; 1 when
// a field was chosen.
int RunFaxFieldDialog(HWND owner, FaxFieldRequest* request);

// Before the pages of each fax: 2 for the mail system's method (which
// sends nothing: the print command then abandons the job), 3 after a DDE
// conversation, else 0.
int SendFaxRecipient(HWND progress, const wchar_t* printerName, Document* doc, const PrintSettings* settings,
                     MapiSession* mail);
// The mail system's fax step: nothing is sent and no session opened; 0.
int SendFaxByMail(HWND progress, Document* doc, const wchar_t* text, const PrintSettings* settings,
                  MapiSession* mail);
// The recipient and resolution commands poked to the fax program; 1 when a
// conversation was made.
int SendFaxByDde(const FaxRecipientSet* set, const wchar_t* command, const FaxDriverEntry* row);
// After each fax job has been closed.
void FinishFaxSend(const wchar_t* printerName, Document* doc);

// The DDE client of the program's DDE layer, installed at start-up.
struct FaxDdeClient {
    DWORD (*instance)();
    HCONV (*connect)(DWORD instance, const wchar_t* service, const wchar_t* topic, DWORD timeoutMs);
    void (*disconnect)(HCONV conversation);
    HDDEDATA (*transaction)(HCONV conversation, const void* data, DWORD bytes, const wchar_t* item, UINT format,
                            UINT type, DWORD timeoutMs, DWORD* result);
};
void SetFaxDdeClient(const FaxDdeClient& client);
