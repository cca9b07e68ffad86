#include "ole/mail.h"

#include <mapi.h>

#include <cwchar>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/files_by_name.h"
#include "base/paths.h"
#include "services/shell_text.h"
#include "dialogs/bound_members.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "ole/other_programs.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "docmodel/editing_view.h"

namespace {

constexpr uint32_t kTextSendFailed = TEXT_ID(16022);
constexpr uint32_t kTextUntitled = TEXT_ID(16145);
constexpr uint32_t kTextMailTitle = TEXT_ID(16156);
constexpr uint32_t kTextOtherMailProgram = TEXT_ID(19206);
constexpr uint32_t kTextSendError = TEXT_ID(19207);
constexpr uint32_t kTextSendErrorTo = TEXT_ID(19208);
constexpr uint32_t kTextLogonError = TEXT_ID(19209);
constexpr uint32_t kTextLogoffError = TEXT_ID(19210);
constexpr uint32_t kTextNoteNative = TEXT_ID(19211);
constexpr uint32_t kTextNoteHtml = TEXT_ID(19212);
constexpr uint32_t kTextNoteWord = TEXT_ID(19289);
constexpr uint32_t kDefaultFormatKey = TEXT_ID(18384);
constexpr wchar_t kNativeExtension[] = L"qld";
constexpr int kNoteRoom = 401;  // 400 characters

int gMapiEnabled = 0;
bool gMapiRead = false;
HMODULE gMapiLibrary = nullptr;

// 8-bit text in the program's current code page; empty for no text.
std::string Narrow(const wchar_t* text) {
    if (!text) return {};
    const int size = WideCharToMultiByte(UINT(CurrentCodePage), 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(size_t(size), '\0');
    WideToMultiByte(uint32_t(CurrentCodePage), text, -1, out.data(), size);
    out.resize(strlen(out.c_str()));
    return out;
}

char* Chars(std::string& text) { return text.data(); }

void ShowMailError(uintptr_t text) { ShowMessageBox(GetFocus(), text, kTextMailTitle, MB_ICONSTOP); }

// The registered mail command names one known mail program that answers
// unknown recipients this way.
void HintAtMailProgram() {
    wchar_t command[262];
    if (!ReadRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\MailTo\\Shell\\Open\\Command", nullptr, command,
                          262))
        return;
    for (wchar_t* p = command; *p; ++p) *p = wchar_t(towlower(*p));
    if (wcsstr(command, L"msimn.exe")) ShowMailError(kTextOtherMailProgram);
}

// The send failure, with the recipient's name and address for a message
// that had one ("Name [address]").
void ReportSendError(const wchar_t* to, ULONG error) {
    wchar_t text[kMessageTextCapacity];
    if (to && to[0]) {
        std::wstring recipient = to;
        const size_t close = recipient.rfind(L']');
        if (close != std::wstring::npos) recipient.resize(close);
        const size_t open = recipient.find(L'[');
        const std::wstring name = open == std::wstring::npos ? recipient : recipient.substr(0, open);
        const std::wstring address = open == std::wstring::npos ? L"" : recipient.substr(open + 1);
        wchar_t format[256], wide[300];
        if (GetLanguageString(kTextSendErrorTo, format, 256) <= 0) format[0] = 0;
        WidenPrintfFormat(format, wide, 300);
        swprintf(text, kMessageTextCapacity, wide, name.c_str(), address.c_str());
    } else if (GetLanguageString(kTextSendError, text, kMessageTextCapacity) <= 0) {
        text[0] = 0;
    }
    const size_t used = wcslen(text);
    swprintf(text + used, size_t(kMessageTextCapacity) - used, L" (Fehlercode %02lX)", static_cast<unsigned long>(error));
    ShowMailError(reinterpret_cast<uintptr_t>(text));
}

bool EndsWithNoCase(const std::wstring& text, const wchar_t* tail) {
    const size_t n = wcslen(tail);
    return text.size() >= n && _wcsicmp(text.c_str() + text.size() - n, tail) == 0;
}

// The default mail client of the machine is the system's own stand-in that
// passes a message on as a "mailto:" link: it drops every attachment and
// answers success, with or without a mail program behind it, so the
// document would never go.
bool MailClientDropsAttachments() {
    constexpr wchar_t kClients[] = L"Software\\Clients\\Mail";
    wchar_t client[200];
    if (!ReadRegistryText(HKEY_LOCAL_MACHINE, kClients, nullptr, client, 200) || !client[0]) return false;
    const std::wstring key = std::wstring(kClients) + L"\\" + client;
    wchar_t dll[MAX_PATH + 1] = L"";
    if (!ReadRegistryText(HKEY_LOCAL_MACHINE, key.c_str(), L"DLLPathEx", dll, MAX_PATH + 1) &&
        !ReadRegistryText(HKEY_LOCAL_MACHINE, key.c_str(), L"DLLPath", dll, MAX_PATH + 1))
        return false;
    const std::wstring path = dll;
    return EndsWithNoCase(path, L"\\winemapi.dll") || _wcsicmp(dll, L"winemapi.dll") == 0;
}

}  // namespace

int IsMapiEnabled() {
    gMapiEnabled = int(GetProfileIntW(L"Mail", L"MAPI", 0));
    gMapiRead = true;
    return gMapiEnabled;
}

int GetMapiEnabled() {
    if (!gMapiRead) IsMapiEnabled();
    return gMapiEnabled;
}

void CloseMail() {}

int MapiLogon(MapiSession* session) {
    const UINT oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    if (!GetMapiEnabled()) {
        SetErrorMode(oldMode);
        return 0;
    }
    if (!gMapiLibrary) gMapiLibrary = LoadLibraryExW(L"MAPI32.DLL", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(oldMode);
    if (!gMapiLibrary) return 0;
    auto logon = reinterpret_cast<LPMAPILOGON>(reinterpret_cast<void*>(GetProcAddress(gMapiLibrary, "MAPILogon")));
    if (!logon) return 0;
    *session = 0;
    LHANDLE handle = 0;
    const ULONG result = logon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, &handle);
    if (result == SUCCESS_SUCCESS) {
        *session = handle;
        return 1;
    }
    if (result != MAPI_USER_ABORT) ShowMailError(kTextLogonError);
    return 0;
}

int MapiLogoff(MapiSession* session) {
    if (!GetMapiEnabled() || !session || !*session || !gMapiLibrary) return 0;
    int ok = 0;
    if (auto logoff =
            reinterpret_cast<LPMAPILOGOFF>(reinterpret_cast<void*>(GetProcAddress(gMapiLibrary, "MAPILogoff")))) {
        const ULONG result = logoff(*session, 0, 0, 0);
        *session = 0;
        if (result == SUCCESS_SUCCESS) ok = 1;
        else if (result != MAPI_USER_ABORT) ShowMailError(kTextLogoffError);
    }
    FreeLibrary(gMapiLibrary);
    gMapiLibrary = nullptr;
    return ok;
}

void SendMailWithAttachment(HWND owner, const wchar_t* to, const wchar_t* cc, const wchar_t* bcc,
                            const wchar_t* attachmentPath, const wchar_t* attachmentName, const wchar_t* subject,
                            MapiSession* session, const wchar_t* note, int format) {
    if (!GetMapiEnabled() || !gMapiLibrary) return;
    if (MailClientDropsAttachments()) {
        ShowMailError(kTextSendError);
        return;
    }
    auto send =
        reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void*>(GetProcAddress(gMapiLibrary, "MAPISendMail")));
    if (!send) return;
    std::string path = Narrow(attachmentPath), name = Narrow(attachmentName), subjectText = Narrow(subject);
    std::string noteText;

    MapiRecipDesc originator{};
    MapiFileDesc file{};
    file.nPosition = ULONG(-1);
    file.lpszPathName = Chars(path);
    file.lpszFileName = Chars(name);
    MapiMessage message{};
    message.lpszSubject = Chars(subjectText);
    message.lpOriginator = &originator;
    message.nFileCount = 1;
    message.lpFiles = &file;

    // A To text given, even an empty one, names the recipients itself.
    const bool haveTo = to != nullptr;
    std::string names[3];
    std::vector<MapiRecipDesc> recipients;
    if (haveTo) {
        const wchar_t* given[3] = {to, cc, bcc};
        const ULONG classes[3] = {MAPI_TO, MAPI_CC, MAPI_BCC};
        for (int i = 0; i < 3; ++i) {
            if (!given[i] || !given[i][0]) continue;
            names[i] = Narrow(given[i]);
            MapiRecipDesc r{};
            r.ulRecipClass = classes[i];
            r.lpszName = Chars(names[i]);
            recipients.push_back(r);
        }
        message.nRecipCount = ULONG(recipients.size());
        message.lpRecips = recipients.data();
    } else {
        wchar_t formatNote[kNoteRoom] = L"";
        if (note) noteText = Narrow(note);
        else if (GetMailNoteText(format, formatNote, kNoteRoom) > 0) noteText = Narrow(formatNote);
        if (!noteText.empty() || note) message.lpszNoteText = Chars(noteText);
    }
    const FLAGS flags = MAPI_LOGON_UI | (haveTo ? 0 : MAPI_DIALOG);
    const ULONG result = send(session ? *session : 0, reinterpret_cast<ULONG_PTR>(owner), &message, flags, 0);
    if (result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT) return;
    ReportSendError(to, result);
    if (result == MAPI_E_UNKNOWN_RECIPIENT) HintAtMailProgram();
}

int SendDocumentByMail(HWND owner, int format, const wchar_t* attachmentPath, const wchar_t* attachmentName) {
    MapiSession session = 0;
    int result = 0;
    if (MapiLogon(&session)) {
        SendMailWithAttachment(owner, nullptr, nullptr, nullptr, attachmentPath, attachmentName, nullptr, &session,
                               nullptr, format);
        MapiLogoff(&session);
        result = 1;
    }
    RemoveFile(attachmentPath);
    return result;
}

int SendFileByMail(HWND owner, const wchar_t* path) {
    MapiSession session = 0;
    MapiLogon(&session);
    SendMailWithAttachment(owner, nullptr, nullptr, nullptr, path, path, nullptr, &session, nullptr, kSendNative);
    MapiLogoff(&session);
    return 1;
}

wchar_t* MakeAttachmentName(const Document* doc, const wchar_t* givenName, int format, wchar_t* out) {
    const wchar_t* source = givenName ? givenName : (doc ? doc->fileName : L"");
    const wchar_t* slash = wcsrchr(source, L'\\');
    std::wstring name = slash ? slash + 1 : source;
    if (givenName) {
        CopyWideText(out, name.c_str(), 262);
        return out;
    }
    if (name.empty()) {
        wchar_t untitled[200] = L"";
        GetLanguageString(kTextUntitled, untitled, 200);
        wchar_t text[262];
        swprintf(text, 262, L"%ls %d.", untitled, doc ? int(doc->untitledNumber) : 0);
        name = text;
    }
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    switch (format) {
        case kSendHtml: name += L".htm"; break;
        case kSendText: name += L".txt"; break;
        case kSendNative: name += L"."; name += kNativeExtension; break;
        case kSendWord1:
        case kSendWord2:
        case kSendWord3: name += L".doc"; break;
        default: break;
    }
    CopyWideText(out, name.c_str(), 262);
    return out;
}

int GetMailNoteText(int format, wchar_t* out, int capacity) {
    if (capacity <= 0) return 0;
    out[0] = 0;
    uint32_t id = 0;
    if (format == kSendNative) id = kTextNoteNative;
    else if (format >= kSendWord1 && format <= kSendWord3) id = kTextNoteWord;
    else if (format == kSendHtml) id = kTextNoteHtml;
    if (!id || GetLanguageString(id, out, capacity) <= 0) out[0] = 0;
    return int(wcslen(out));
}

int ProbeSendType(const wchar_t* path, const wchar_t* name) {
    HANDLE file = path ? CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                     nullptr)
                       : INVALID_HANDLE_VALUE;
    if (file != INVALID_HANDLE_VALUE) {
        uint8_t head[12];
        DWORD read = 0;
        const bool got = ReadFile(file, head, 12, &read, nullptr) && read == 12;
        CloseHandle(file);
        if (got && LoadU32(head) == 0xFF00564D) {
            const uint16_t kind = LoadU16(head + 6);
            if ((kind == 14 || kind == 15) && LoadU16(head + 10) < 4) return kSendNative;
        }
    }
    const std::wstring text = name ? name : L"";
    if ((text.size() > 3 && EndsWithNoCase(text, L".htm")) || (text.size() > 4 && EndsWithNoCase(text, L".html")))
        return kSendHtml;
    return kSendOther;
}

void* SendDialog::EnumMembers(int32_t* index) {
    DialogControl* const members[] = {&label, &formats};
    static const int ids[] = {kSendLabelId, kSendFormatComboId};
    return EnumerateBoundMembers(this, members, ids, index);
}

int SendDialog::PreCreate() { return LoadTemplate(App().instance, kSendTemplate, 0); }

int SendDialog::OnPrepare() {
    formats.SetSelection(format);
    return 1;
}

int SendDialog::OnApply() {
    const int chosen = formats.GetSelection();
    format = chosen >= kSendNative && chosen <= kSendWord3 ? chosen : kSendNative;
    return 1;
}

int RunSendCommand(HWND owner, Document* doc, View* view, const wchar_t* attachmentName) {
    if (!doc) return 0;
    auto* dialog = new SendDialog();
    const int setting = GetSettingInt(SettingId(kProgramSectionId), SettingId(kDefaultFormatKey), 0);
    dialog->format = setting >= kSendWord1 && setting <= kSendWord3 ? setting : kSendNative;
    int result = 0;
    if (dialog->Setup(owner)) {
        const int ok = dialog->Run();
        dialog->Destroy();
        if (ok) {
            wchar_t path[262];
            if (MakeTempFileName(L"SND", path)) {
                // A document never saved has no file: the mail system then
                // reports the missing attachment.
                if (!CopyFileContents(doc->fileName, path, 0)) RemoveFile(path);
                wchar_t name[262];
                MakeAttachmentName(doc, attachmentName, dialog->format, name);
                result = SendDocumentByMail(view && view->window ? view->window : owner, dialog->format, path, name);
            }
            if (!result) ShowErrorMessage(owner, kTextSendFailed);
        }
    }
    delete dialog;
    return result;
}
