/*
 * Collects the recipient of a fax in a dialog and hands it to the fax software in the way the
 * printer's driver row asks for. The dialog's six texts come from one half of the document's
 * recipient set, are previewed with the current merge record and go back to the same half when
 * accepted. SendFaxRecipient then expands the row's command template from the set and takes the
 * mail or the DDE way, and FinishFaxSend closes a kept conversation or fills the fax program's
 * send window. Both DDE steps share gDde, which SetFaxDdeClient has to fill first, and
 * gKeptConversation, which lives from one step to the other.
 */
#include "ole/fax_sending.h"
#include "base/hook_registry.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory.h"
#include "controls/edit_control.h"
#include "controls/list_box_messages.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docstruct/document_data_source.h"
#include "docstruct/field_navigation.h"
#include "ole/fax_drivers.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/shell_text.h"

namespace {

constexpr uint32_t kTextFaxTitle = TEXT_ID(16005);
constexpr uint32_t kTextNeedNumberAndName = TEXT_ID(16164);
constexpr uint32_t kTextNeedMergeNumber = TEXT_ID(16165);
constexpr uint32_t kTextNoAnswer = TEXT_ID(16374);
constexpr int kEditCount = 6;
constexpr int kFieldRoom = 100;  // 99 characters
constexpr int kCommandRoom = 2048;
constexpr DWORD kConnectTimeout = 10000, kPokeTimeout = 10000, kRequestTimeout = 50000;
constexpr int kWindowTries = 50;
// With 50 tries the 500 ms pauses of one waiting loop add up to 25 seconds, so a window that never
// comes or never goes can't hold up the program for good.
constexpr DWORD kWindowPause = 500, kConversationPause = 1000;
// DVEDIT notifications and the clicked notification of buttons.
constexpr int kNotifyFocusLost = 1, kNotifyClicked = 2, kNotifyChanged = 3;
// Field list notifications that choose an entry.
constexpr int kListChosen = 4, kListDoubleClicked = 7;
constexpr int kFieldKinds[] = {kPlaceholderMergeField, kPlaceholderCalculation, -1};

// The template's first six items are the edits in the order of the set's
// strings 0..5: fax number, phone, send time, name, send date, company.
constexpr int kStringEdit[kEditCount] = {kFaxEditNumber, kFaxEditPhone, kFaxEditTime,
                                         kFaxEditName,   kFaxEditDate,  kFaxEditCompany};

// Starts with null pointers, so each function is tested before it is called; without a client
// SendFaxByDde gives up before it connects.
FaxDdeClient gDde = {};
// Owned here: the one conversation SendFaxByDde leaves open for a kFaxDdeKept row. It is
// disconnected by FinishFaxSend, or by the next fax that wants to keep its own.
HCONV gKeptConversation = nullptr;

// Needs the six edit ids to be consecutive, as do the loops that add i to kFaxEditNumber. Any
// other id gives -1.
int EditIndex(int id) { return id >= kFaxEditNumber && id <= kFaxEditCompany ? id - kFaxEditNumber : -1; }

std::wstring EditText(HWND dialog, int id) {
    wchar_t text[kFieldRoom] = L"";
    SendDialogControlMessage(dialog, id, WM_GETTEXT, kFieldRoom, reinterpret_cast<LPARAM>(text));
    // The zero is set again so that building the string can't run past the buffer, whatever the
    // control wrote.
    text[kFieldRoom - 1] = 0;
    return text;
}

// The edit's text with the merge fields of the current record, in its
// preview line.
void RefreshPreview(HWND dialog, Document* doc, int id) {
    const std::wstring text = EditText(dialog, id);
    wchar_t expanded[kFieldRoom] = L"";
    ExpandTemplateText(doc, text.c_str(), expanded, kFieldRoom, false);
    SendDialogControlMessage(dialog, id + kFaxPreviewOffset, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(expanded));
}

// Sends what the edit itself reports after typing, so a text set by code also passes through
// FaxDialogProc: the preview follows and kFaxDialogEdited is set.
void NotifyChanged(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, kNotifyChanged), 0);
}

void LoadEdits(HWND dialog, const FaxDialogRun* run) {
    const FaxRecipientSet* set = FindFaxRecipientSet(run->doc);
    // The templates lie 8 strings behind the values: the name, index 3, is read from string 11 in
    // template mode.
    const int half = (run->flags & kFaxDialogTemplates) ? kFaxStrings : 0;
    for (int i = 0; i < kEditCount; ++i) {
        const wchar_t* text = GetFaxRecipientString(set, half + i);
        // A missing string is written as an empty text, else the edit would go on showing its old
        // one.
        SendDialogControlMessage(dialog, kStringEdit[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L""));
    }
}

void RefreshPreviews(HWND dialog, FaxDialogRun* run) {
    // While sending, the edits hold final values and their preview lines are hidden.
    if (run->flags & kFaxDialogSending) return;
    for (int i = 0; i < kEditCount; ++i) NotifyChanged(dialog, kFaxEditNumber + i);
}

// The record's values become the document's field values.
void ShowMergeRecord(Document* doc, int32_t record) {
    // The record number is set in the document, and in its merge data if there is any, before the
    // load, because the load is given only the document.
    doc->mergeValue = record;
    if (DocumentMergeData* m = GetDocumentMergeData(doc)) m->loadedRecord = record;
    LoadDataFieldList(doc, nullptr);
}

void ShowFaxError(HWND dialog, uint32_t text, int focus) {
    ShowMessageBox(dialog, text, kTextFaxTitle, MB_ICONSTOP);
    // The focus moves after the message box has closed, so the user lands in the edit that needs
    // the text.
    FocusDialogControl(dialog, focus);
}

// The target edit of an insert-field button.
int InsertTarget(int button, const FaxDialogRun* run) {
    switch (button) {
        // The general button writes to the edit that lost the focus last; the numbered buttons
        // each have a fixed edit.
        case kFaxInsertField: return run->target;
        case 120: return kFaxEditNumber;
        case 130: return kFaxEditTime;
        case 140: return kFaxEditDate;
        case 150: return kFaxEditName;
        case 160: return kFaxEditCompany;
        // 0 also means "not an insert button"; FaxDialogProc relies on this before it opens the
        // field list.
        default: return 0;
    }
}

LRESULT FaxDialogProc(DialogItem*, DialogItem*, HWND dialog, UINT message, WPARAM wParam, LPARAM,
                      uintptr_t userData) {
    // The state belongs to the caller: RunFaxDialog passes a local one, FaxDialog its member run.
    // For OK and Cancel an answer of 1 lets the dialog end and 0 keeps it open.
    auto* run = reinterpret_cast<FaxDialogRun*>(userData);
    switch (message) {
        case kMsgControlsFilled:
            // Kept so that kMsgBoundEnding can go back to this record after browsing.
            run->record = run->doc->mergeValue;
            if (!(run->flags & kFaxDialogSending)) {
                RefreshPreviews(dialog, run);
            } else {
                for (int i = 0; i < kEditCount; ++i)
                    ShowDialogControl(dialog, kFaxEditNumber + i + kFaxPreviewOffset, 0);
            }
            // Filling the previews runs through change notifications, which set this flag. It is
            // cleared last so that the filling itself doesn't count as an edit.
            run->flags &= ~kFaxDialogEdited;
            return 0;
        case kMsgMayAcceptPage: return 1;
        case kMsgBoundQuery:
            LoadEdits(dialog, run);
            RefreshPreviews(dialog, run);
            return 0;
        case kMsgPageShown:
            // The previews follow the record the browser shows.
            if (!run->browser) return 0;
            // The record is loaded first, since the previews expand the merge fields from the
            // document's current record.
            ShowMergeRecord(run->doc, run->browser->record);
            RefreshPreviews(dialog, run);
            return 0;
        case kMsgBoundEnding:
            // If the page was filled at record 3 and the browser moved to 7, an end with wParam 0
            // loads record 3 again. Without a browser the record was never changed here.
            if (run->browser && wParam == 0 && run->doc->mergeValue != run->record)
                ShowMergeRecord(run->doc, run->record);
            return 0;
        case WM_COMMAND: break;
        default: return 0;
    }
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (EditIndex(id) >= 0) {
        if (code == kNotifyChanged && !(run->flags & kFaxDialogSending)) {
            RefreshPreview(dialog, run->doc, id);
            run->flags |= kFaxDialogEdited;
        } else if (code == kNotifyChanged) {
            run->flags |= kFaxDialogEdited;
        } else if (code == kNotifyFocusLost) {
            // A click on an insert button takes the focus from the edit first, so the target is
            // already known when the click arrives.
            run->target = id;
        }
        return 0;
    }
    if (code == kNotifyClicked && InsertTarget(id, run)) {
        wchar_t field[128] = L"";
        FaxFieldRequest request = {run->doc, (run->flags & kFaxDialogTemplates) ? 1 : 0, field, 128};
        if (RunFaxFieldDialog(dialog, &request) && field[0]) {
            const int target = InsertTarget(id, run);
            // Replaces the selected text, or inserts at the caret when nothing is selected.
            SendDialogControlMessage(dialog, target, kEmReplaceSelection, 0, reinterpret_cast<LPARAM>(field));
            NotifyChanged(dialog, target);
            // The caret at the selection's start, the focus in the edit.
            const DWORD selection = DWORD(SendDialogControlMessage(dialog, target, kEmGetSelection, 0, 0));
            // The two words are the ends of the selection; for 5 and 12 the caret goes to 5.
            const int start = std::min(LOWORD(selection), HIWORD(selection));
            FocusDialogControl(dialog, target);
            // Equal ends make an empty selection, so the next key typed doesn't replace text.
            SendDialogControlMessage(dialog, target, kEmSetSelection, 0, MAKELPARAM(start, start));
        }
        return 0;
    }
    if (id == kFaxSkip && code == kNotifyClicked) {
        // RunFaxDialog returns this 2 to its caller and stores the edits only for 1, so a skipped
        // recipient leaves the set as it was.
        EndBoundDialog(dialog, 2);
        return 0;
    }
    if (id == IDCANCEL) return 1;
    if (id != IDOK) return 0;
    // FaxDialog::Setup sets this flag, so its page can be left with an empty number or name.
    if (run->flags & kFaxDialogNoChecks) return 1;
    const std::wstring number = EditText(dialog, kFaxEditNumber), name = EditText(dialog, kFaxEditName);
    if (number.empty() || name.empty()) {
        // When both are empty the number gets the focus first.
        ShowFaxError(dialog, kTextNeedNumberAndName, number.empty() ? kFaxEditNumber : kFaxEditName);
        return 0;
    }
    // Templates for a mail merge need a field in the number, else each record would be faxed to
    // the same one. Only the brace is looked for: "12345" is refused, "{Fax}" passes.
    if ((run->flags & kFaxDialogMailMerge) && !(run->flags & kFaxDialogSending) &&
        number.find(L'{') == std::wstring::npos) {
        ShowFaxError(dialog, kTextNeedMergeNumber, kFaxEditNumber);
        return 0;
    }
    return 1;
}

struct FieldEntry {
    std::wstring name;
    int kind;
};

struct FieldRun {
    FaxFieldRequest* request;
    // In the order of the list box rows, because the selected row's number is used as the index.
    std::vector<FieldEntry> entries;
    int chosen;
};

LRESULT FaxFieldDialogProc(DialogItem*, DialogItem*, HWND dialog, UINT message, WPARAM wParam, LPARAM,
                           uintptr_t userData) {
    auto* run = reinterpret_cast<FieldRun*>(userData);
    if (message == kMsgControlsFilled) {
        // Emptied together with the list box below, so a second filling can't leave doubled or
        // shifted entries.
        run->entries.clear();
        ForEachTemplatePlaceholder(
            run->request->doc, kFieldKinds,
            [](const wchar_t* name, int kind, void* user) {
                // The name is copied into the entry and so doesn't depend on how long the caller's
                // text lives.
                static_cast<FieldRun*>(user)->entries.push_back({name, kind});
            },
            run);
        SendDialogControlMessage(dialog, kFaxFieldList, kLbReset, 0, 0);
        for (const FieldEntry& e : run->entries)
            SendDialogControlMessage(dialog, kFaxFieldList, kLbAddString, 0, reinterpret_cast<LPARAM>(e.name.c_str()));
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    const bool listChoice = id == kFaxFieldList && (code == kListChosen || code == kListDoubleClicked);
    if (id == IDOK || listChoice) {
        // In template mode a reference to the field, else its value now.
        FaxFieldRequest* r = run->request;
        const int selected = int(SendDialogControlMessage(dialog, kFaxFieldList, kLbGetCurrent, 0, 0));
        // With no row selected the list box answers -1; chosen then stays 0 and RunFaxFieldDialog
        // reports that nothing was picked.
        if (selected >= 0 && selected < int(run->entries.size())) {
            const FieldEntry& e = run->entries[size_t(selected)];
            // A field that resolves to an empty text counts as not chosen, so nothing is inserted
            // for it.
            run->chosen = ResolvePlaceholder(r->doc, e.kind, e.name.c_str(), r->output, r->capacity, r->templates != 0) >= 0 &&
                          r->output[0];
        }
        // A choice in the list is no button, so the dialog is ended here as if OK had been
        // pressed.
        if (listChoice) EndBoundDialog(dialog, IDOK);
        return 1;
    }
    return id == IDCANCEL ? 1 : 0;
}

bool Poke(HCONV conversation, const wchar_t* item, const wchar_t* text) {
    // Without a transaction function the poke counts as refused, and the caller goes on to its
    // other ways.
    if (!gDde.transaction) return false;
    DWORD result = 0;
    const DWORD bytes = DWORD((wcslen(text) + 1) * sizeof(wchar_t));
    // The server's acknowledgement word tells a refused poke: the system's
    // DDE layer may answer a refused poke with success as well.
    return gDde.transaction(conversation, text, bytes, item, CF_TEXT, XTYP_POKE, kPokeTimeout, &result) != nullptr &&
           (result & DDE_FACK);
}

// The item a command goes to: for the once-only conversation its name
// before "(" ("To", "When"), else "SendFax".
std::wstring CommandItem(const std::wstring& command, bool once) {
    // For the once-only conversation "To(123)" goes to item "To", and a command without "(" is its
    // own item.
    if (!once) return L"SendFax";
    const size_t open = command.find(L'(');
    return open == std::wstring::npos ? command : command.substr(0, open);
}

void SendDdeCommand(HCONV conversation, const std::wstring& command, const FaxRecipientSet* set,
                    const wchar_t* service, bool once, bool* keep) {
    // Empty parts come from a separator at the end of the command, or from a row without a
    // resolution command; they are no error.
    if (command.empty()) return;
    if (Poke(conversation, CommandItem(command, once).c_str(), command.c_str())) return;
    *keep = false;
    // From here the poke was refused. One refusal clears keep for the whole fax, so SendFaxByDde
    // closes the conversation at its end even if the older items are accepted.
    bool sent = false;
    if (!once) {
        // The older interface takes the number and the receiver one by one.
        wchar_t value[kCommandRoom];
        ExpandFaxPlaceholders(value, kCommandRoom, L"{$Fax}", set);
        // The number decides: once it is taken, a refused receiver name brings no message.
        if (Poke(conversation, L"Fax Number", value)) {
            sent = true;
            ExpandFaxPlaceholders(value, kCommandRoom, L"{$Name}", set);
            Poke(conversation, L"Receiver", value);
        }
    }
    if (!sent) ShowFormattedMessage(GetFocus(), kTextNoAnswer, kTextFaxTitle, MB_ICONSTOP, service);
}

BOOL CALLBACK MatchSendWindow(HWND window, LPARAM found) {
    // Only the first 9 characters of the title count, so any text may follow them. A longer class
    // name is cut to 15 characters and still can't equal the 6 of the dialog class.
    wchar_t title[64] = L"", className[16] = L"";
    GetWindowTextW(window, title, 64);
    GetClassNameW(window, className, 16);
    if (wcsncmp(title, L"FRITZ!fax", 9) != 0 || wcscmp(className, L"#32770") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    // FALSE ends the enumeration at the first match; TRUE above goes on to the next window.
    return FALSE;
}

// The fax program's send window, by its title and class.
HWND FindSendWindow() {
    HWND found = nullptr;
    EnumWindows(MatchSendWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring WindowControlText(HWND window, int id) {
    wchar_t text[200] = L"";
    SendDlgItemMessageW(window, id, WM_GETTEXT, 200, reinterpret_cast<LPARAM>(text));
    text[199] = 0;
    return text;
}

void FillSendWindow(const wchar_t* number) {
    HWND window = nullptr;
    // Looks before it sleeps, so a window that is already open costs no pause. After the last try
    // window is still null.
    for (int i = 0; i < kWindowTries && !(window = FindSendWindow()); ++i) Sleep(kWindowPause);
    if (!window) return;
    // The text is written again on each round until one of the two controls gives it back, since a
    // window just opened may not keep the first one.
    for (int i = 0; i < kWindowTries && IsWindow(window); ++i) {
        SendDlgItemMessageW(window, 211, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(number));
        SendDlgItemMessageW(window, 1017, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(number));
        Sleep(kWindowPause);
        if (WindowControlText(window, 211) == number || WindowControlText(window, 1017) == number) break;
    }
    SendDlgItemMessageW(window, IDOK, BM_CLICK, 0, 0);
    // Waits for the window to close, else the search for the next fax could find this one again.
    for (int i = 0; i < kWindowTries && IsWindow(window); ++i) Sleep(kWindowPause);
}

// The edits' texts go back into the chosen half of the set.
void StoreFaxDialogFields(Document* doc, FaxRecipientSet* set, const DialogItem* items, int count, int flags) {
    // Edits made while sending are meant for this fax only and don't mark the document as changed.
    if (!(flags & kFaxDialogSending) && (flags & kFaxDialogEdited)) doc->modified = 1;
    const bool templates = (flags & kFaxDialogTemplates) != 0;
    for (int i = 0; i < kEditCount && i < count; ++i) {
        const wchar_t* text = items[i].text ? items[i].text : L"";
        // The length counts the closing zero: "123" is passed with 4, an empty edit with 1.
        SetFaxRecipientString(set, text, int(wcslen(text)) + 1, i, templates);
    }
}

// The chosen half of the set into the six edits (a missing string: empty).
void LoadFaxDialogFields(const FaxRecipientSet* set, DialogItem* items, int count, int flags) {
    const int half = (flags & kFaxDialogTemplates) ? kFaxStrings : 0;
    for (int i = 0; i < kEditCount && i < count; ++i) {
        const wchar_t* text = GetFaxRecipientString(set, half + i);
        // The item's decimals field serves as the room of its text buffer and bounds the copy;
        // items without a buffer or room are passed over.
        if (items[i].text && items[i].decimals) CopyWideText(items[i].text, text ? text : L"", items[i].decimals);
    }
}

}  // namespace

int FaxDialog::Setup(HWND owner, Document* doc, const FaxRecordBrowser* browser) {
    if (!doc || !EnsureFaxRecipientSet(doc)) return 0;
    SetTemplatePlaceholderKinds(kFieldKinds);
    // Filled before the page is set up, because Dispatch hands the address of run to
    // FaxDialogProc. The document and browser are only pointed to and must outlive the page; the
    // browser may be null.
    run = {doc, kFaxDialogTemplates | kFaxDialogNoChecks, kFaxEditNumber, doc->mergeValue, browser};
    return Setup(owner);
}

int FaxDialog::PreCreate() { return LoadTemplate(App().instance, kFaxPageTemplate, 0); }

int FaxDialog::OnPrepare() {
    // Runs with the flags from Setup, so the page shows the templates and not the values.
    LoadFaxDialogFields(FindFaxRecipientSet(run.doc), items, itemCount, run.flags);
    return 1;
}

int FaxDialog::OnApply() {
    FaxRecipientSet* set = EnsureFaxRecipientSet(run.doc);
    if (!set) return 0;
    // Takes the flags from run, where FaxDialogProc has noted an edit; that decides whether the
    // document becomes modified.
    StoreFaxDialogFields(run.doc, set, items, itemCount, run.flags);
    return 1;
}

LRESULT FaxDialog::Dispatch(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    return FaxDialogProc(procItems, currentItem, w, message, wParam, lParam, reinterpret_cast<uintptr_t>(&run));
}

// Copies the whole client, so the caller's struct needn't live on.
void SetFaxDdeClient(const FaxDdeClient& client) { gDde = client; }

int RunFaxDialog(HWND owner, Document* doc, int flags) {
    FaxRecipientSet* set = EnsureFaxRecipientSet(doc);
    if (!set) return 0;
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, kFaxDialogTemplate, &count);
    if (!items) return 0;
    // Item 7 is the skip button. The count is tested first so that a shorter template isn't
    // written past its end.
    if (!(flags & kFaxDialogShowSkip) && count >= 8) items[7].flags |= kItemHidden;
    SetTemplatePlaceholderKinds(kFieldKinds);
    LoadFaxDialogFields(set, items, count, flags);
    FaxDialogRun run = {doc, flags, kFaxEditNumber, doc->mergeValue, nullptr};
    const int result = RunDialogTemplate(App().instance, kFaxDialogTemplate, owner, FaxDialogProc, items, count,
                                         reinterpret_cast<uintptr_t>(&run));
    // Uses run.flags and not the parameter, because kFaxDialogEdited is added only to the copy in
    // run.
    if (result == 1) StoreFaxDialogFields(doc, set, items, count, run.flags);
    // Freed last: the accepted texts are read from these items.
    FreeMem(items);
    return result;
}

int ShowSerialFaxNotice(HWND owner) {
    return ShowModalDialog(App().instance, kSerialFaxNoticeTemplate, owner, nullptr);
}

int RunFaxFieldDialog(HWND owner, FaxFieldRequest* request) {
    if (!request || !request->output || request->capacity <= 0) return 0;
    // Emptied before anything can fail, so the caller finds no old text after a cancelled dialog.
    request->output[0] = 0;
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, kFaxFieldTemplate, &count);
    if (!items) return 0;
    FieldRun run = {request, {}, 0};
    const int result = RunDialogTemplate(App().instance, kFaxFieldTemplate, owner, FaxFieldDialogProc, items, count,
                                         reinterpret_cast<uintptr_t>(&run));
    FreeMem(items);
    // OK alone isn't enough, as it can be pressed with no row selected.
    return result == IDOK && run.chosen ? 1 : 0;
}

int SendFaxByMail(HWND, Document*, const wchar_t*, const PrintSettings*, MapiSession* mail) {
    if (mail) *mail = 0;
    return 0;
}

int SendFaxByDde(const FaxRecipientSet* set, const wchar_t* command, const FaxDriverEntry* row) {
    if (!gDde.connect || !gDde.instance) return 0;
    const bool once = row->method == kFaxDdeOnce;
    bool keep = row->method == kFaxDdeKept;
    // DDE rows use prefix as the service name and suffix as the separator between commands, not as
    // text around the command.
    HCONV conversation = gDde.connect(gDde.instance(), row->prefix, once ? L"SendFax" : L"TRANSMIT", kConnectTimeout);
    if (!conversation) return 0;
    const std::wstring text = command;
    const std::wstring separator = row->suffix;
    // With ";" the text "To(1);When(2)" is cut at 5 and goes on from 6; the next cut is the end,
    // 13, and from becomes 14, which ends the loop.
    for (size_t from = 0; from <= text.size();) {
        size_t cut = separator.empty() ? std::wstring::npos : text.find(separator, from);
        if (cut == std::wstring::npos) cut = text.size();
        SendDdeCommand(conversation, text.substr(from, cut - from), set, row->prefix, once, &keep);
        // Moves on by at least 1 even without a separator; otherwise the loop would never pass the
        // end of the text.
        from = cut + (separator.empty() ? 1 : separator.size());
    }
    // Sent after the recipient's commands; without a set the normal resolution is used.
    const wchar_t* resolution = set && (set->flags & kFaxFineResolution) ? row->fineCommand : row->normalCommand;
    SendDdeCommand(conversation, resolution, set, row->prefix, once, &keep);
    if (once && gDde.transaction) {
        // The fax is sent with the request of "SendFax" (a request carries
        // no data of its own).
        DWORD result = 0;
        // Must follow the pokes, which have given the server its recipient and resolution. The
        // answer's content isn't read, but its data handle belongs to the client and has to be
        // freed.
        if (HDDEDATA answer =
                gDde.transaction(conversation, nullptr, 0, L"SendFax", CF_TEXT, XTYP_REQUEST, kRequestTimeout, &result))
            DdeFreeDataHandle(answer);
    }
    if (keep) {
        // Only one conversation can be remembered, so an earlier one is closed before its handle
        // is overwritten.
        if (gKeptConversation && gDde.disconnect) gDde.disconnect(gKeptConversation);
        gKeptConversation = conversation;
    } else if (gDde.disconnect) {
        gDde.disconnect(conversation);
    }
    // 1 says that a conversation was opened, not that the server took each command.
    return 1;
}

int SendFaxRecipient(HWND progress, const wchar_t* printerName, Document* doc, const PrintSettings* settings,
                     MapiSession* mail) {
    // An unknown printer gives the fallback row, so row can be used without a null test.
    const FaxDriverEntry* row = LookupFaxDriverEntry(printerName);
    const FaxRecipientSet* set = FindFaxRecipientSet(doc);
    wchar_t expanded[kCommandRoom];
    ExpandFaxPlaceholders(expanded, kCommandRoom, row->commandTemplate, set);
    switch (row->method) {
        case kFaxMail: {
            wchar_t text[kCommandRoom];
            swprintf(text, kCommandRoom, L"%ls%ls%ls", row->prefix, expanded, row->suffix);
            SendFaxByMail(progress, doc, text, settings, mail);
            return 2;
        }
        case kFaxDdeKept:
        case kFaxDdeOnce: SendFaxByDde(set, expanded, row); return 3;
        // The other methods have nothing to do before the pages: commands for the first page are
        // put in by ExpandFaxCommand, and the send window is filled by FinishFaxSend.
        default: return 0;
    }
}

void FinishFaxSend(const wchar_t* printerName, Document* doc) {
    if (!GetFaxProgramSwitch()) return;
    const FaxDriverEntry* row = LookupFaxDriverEntry(printerName);
    // The kept conversation stays open while the pages are printed and is closed only here, after
    // the job.
    if (row->method == kFaxDdeKept) {
        if (gKeptConversation) {
            if (gDde.disconnect) gDde.disconnect(gKeptConversation);
            Sleep(kConversationPause);
            // Cleared so that neither the next fax nor a second call disconnects the same handle
            // again.
            gKeptConversation = nullptr;
        }
    } else if (row->method == kFaxSendWindow) {
        const wchar_t* number = GetFaxRecipientString(FindFaxRecipientSet(doc), kFaxNumber);
        FillSendWindow(number ? number : L"");
    }
}

// The program fills the hook at start-up (the wiring check looks).
QLV_HOOK_TABLE("FaxDdeClient", gDde)
