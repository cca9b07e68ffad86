// Sending the open document by mail through Simple MAPI: a copy of the
// document's file goes as the one attachment of a new message whose
// compose dialog the mail program shows. MAPI32.DLL is loaded for each
// send and freed afterwards, and only while the Windows profile says that
// a mail system is there.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"

struct Document;
struct View;

// The format a document is announced in: 0 the program's own, 1 to 3 the
// Word formats, 4 plain text, 5 HTML, 6 other.
enum SendFormat : int32_t {
    kSendNative = 0,
    kSendWord1 = 1,
    kSendWord2 = 2,
    kSendWord3 = 3,
    kSendText = 4,
    kSendHtml = 5,
    kSendOther = 6,
};

constexpr int kSendTemplate = 11020;
constexpr int kSendLabelId = 15;
constexpr int kSendFormatComboId = 16;
constexpr int kSendCommand = 5616;

// The Simple MAPI session handle (0 none). MAPI's handles are pointer
// sized, so the caller keeps it in a pointer-sized word.
using MapiSession = uintptr_t;

// Reads WIN.INI [Mail] MAPI (default 0) again.
int IsMapiEnabled();
// The flag, read on its first use; the send command is enabled only while
// it is not 0.
int GetMapiEnabled();
// The document module's shutdown step: nothing to do.
void CloseMail();

// Loads the library and logs on with the mail program's own logon dialog;
// 1 with a session, 0 without (a refused logon says so, a cancelled one
// does not).
int MapiLogon(MapiSession* session);
// Logs off and frees the library; 1 when the session closed without
// error. The session is 0 afterwards.
int MapiLogoff(MapiSession* session);
// One message with the file as its attachment; without a To recipient the
// mail program's compose dialog opens with the format's note text.
// Failures are reported here.
void SendMailWithAttachment(HWND owner, const wchar_t* to, const wchar_t* cc, const wchar_t* bcc,
                            const wchar_t* attachmentPath, const wchar_t* attachmentName, const wchar_t* subject,
                            MapiSession* session, const wchar_t* note, int format);
// Logs on, sends, logs off; 1 when a session was opened. The attachment
// file is deleted in any case.
int SendDocumentByMail(HWND owner, int format, const wchar_t* attachmentPath, const wchar_t* attachmentName);
// Sends the file itself as attachment (named by its path, format 0).
int SendFileByMail(HWND owner, const wchar_t* path);
// The attachment's name: the given name's file part, else the document's
// file name (or the untitled name) with the format's extension. out holds
// 262 characters.
wchar_t* MakeAttachmentName(const Document* doc, const wchar_t* givenName, int format, wchar_t* out);
// The note text of a format; its length.
int GetMailNoteText(int format, wchar_t* out, int capacity);
// The format of a file: 0 a native document, 5 by an HTML name, else 6.
int ProbeSendType(const wchar_t* path, const wchar_t* name);
// The send command: asks for the format and hands a copy of the document's
// file to the mail program. 1 when the message reached the mail system.
int RunSendCommand(HWND owner, Document* doc, View* view, const wchar_t* attachmentName);

// The dialog that asks for the format.
class SendDialog : public DialogBase {
public:
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;

    TextControl label;
    ComboControl formats;
    int32_t format = kSendNative;
};
