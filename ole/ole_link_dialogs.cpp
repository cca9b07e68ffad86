/*
 * Drives two modal dialogs from the OLE dialog records a caller passes in. Each run function
 * checks the record, loads the template and hands a small run structure to the dialog procedure
 * through the user data value, so the procedure works directly on the caller's record. The links
 * side sends each command to the link container at once and rebuilds its list from it, so nothing
 * is left to apply when the dialog ends. The conversion side collects its classes from the
 * registry before the dialog opens and writes the choice into the record only on confirmation.
 */
#include "ole/ole_link_dialogs.h"

#include <cwchar>
#include <string>
#include <vector>

#include "base/memory.h"
#include "controls/button.h"
#include "controls/list_box_messages.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "ole/ole_support.h"
#include "services/application_record.h"
#include "services/language_file.h"

namespace {

constexpr uint32_t kTextAutomatic = TEXT_ID(18190);
constexpr uint32_t kTextManual = TEXT_ID(18191);
constexpr uint32_t kTextUnavailable = TEXT_ID(18192);
constexpr int kNotifyClicked = 2;
constexpr int kListChosen = 4, kListDoubleClicked = 7;
constexpr int kTypeUnits = 128;
// Sizes the array on the stack in RunOwnConvertDialog, the current class included, so at most 63
// others are offered.
constexpr int kConvertClassLimit = 64;
// Class keys looked at for conversions at most: the registry is outside
// input of a sort, and a dialog must open.
constexpr DWORD kClassKeyLimit = 20000;

std::wstring Text(uint32_t id) {
    wchar_t text[64] = L"";
    GetLanguageString(id, text, 64);
    return text;
}

// Takes ownership of a string the link container allocated with the COM task allocator: it is
// copied, then freed. Null gives an empty string, and CoTaskMemFree accepts null.
std::wstring TakeTaskText(wchar_t* text) {
    std::wstring out = text ? text : L"";
    CoTaskMemFree(text);
    return out;
}

// The hook of the record sees the dialog once it is filled, as the
// library's dialogs let it (it centres the window).
void CallHook(LPFNOLEUIHOOK hook, HWND dialog, LPARAM record) {
    if (hook) hook(dialog, WM_INITDIALOG, 0, record);
}

int Checked(HWND dialog, int id) { return int(SendDialogControlMessage(dialog, id, kBtnGetCheck, 0, 0)) ? 1 : 0; }

int CurrentIndex(HWND dialog, int list) { return int(SendDialogControlMessage(dialog, list, kLbGetCurrent, 0, 0)); }

// ---- Links

struct LinksRun {
    OLEUIEDITLINKSW* record;
    // Link ids by list row: entry i belongs to row i, which is how a selected row is turned back
    // into a link. FillLinks rebuilds both together.
    std::vector<DWORD> links;
};

IOleUILinkContainerW* Links(const LinksRun* run) { return run->record->lpOleUILinkContainer; }

// Rebuilds rows, selection and button states from the container, so the dialog shows its answer to
// the last command. `keep` is a row index, not a link id.
void FillLinks(HWND dialog, LinksRun* run, int keep) {
    IOleUILinkContainerW* c = Links(run);
    run->links.clear();
    SendDialogControlMessage(dialog, kLinksList, kLbReset, 0, 0);
    // The container ends its list with 0; a list that loops is cut.
    for (DWORD link = c->GetNextLink(0); link && run->links.size() < 4096; link = c->GetNextLink(link)) {
        wchar_t *name = nullptr, *full = nullptr, *brief = nullptr;
        ULONG fileLength = 0;
        BOOL available = TRUE, selected = FALSE;
        const HRESULT hr = c->GetLinkSource(link, &name, &fileLength, &full, &brief, &available, &selected);
        std::wstring line = TakeTaskText(name);
        std::wstring type = TakeTaskText(brief);
        TakeTaskText(full);
        // A link whose source cannot be read still gets a row, so that it can be selected and
        // broken.
        if (FAILED(hr) && line.empty()) line = L"?";
        DWORD option = 0;
        c->GetLinkUpdateOptions(link, &option);
        line += L"   " + type + L"   " + Text(option == OLEUPDATE_ALWAYS ? kTextAutomatic : kTextManual);
        if (!available) line += L"   " + Text(kTextUnavailable);
        run->links.push_back(link);
        SendDialogControlMessage(dialog, kLinksList, kLbAddString, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    const int count = int(run->links.size());
    // An empty list gives -1, which clears the selection. A negative `keep` selects row 0, and one
    // past the end moves to the last row: if row 2 of 3 links is broken, count is 2 and `keep` 2,
    // so row 1 is selected.
    const int current = count == 0 ? -1 : keep < 0 ? 0 : keep < count ? keep : count - 1;
    SendDialogControlMessage(dialog, kLinksList, kLbSetCurrent, WPARAM(current), 0);
    for (int id : {kLinksUpdateNow, kLinksOpenSource, kLinksBreak, kLinksAutomatic, kLinksManual})
        EnableDialogControl(dialog, id, current >= 0);
    DWORD option = 0;
    if (current >= 0) c->GetLinkUpdateOptions(run->links[size_t(current)], &option);
    SetDialogCheck(dialog, kLinksAutomatic, current >= 0 && option == OLEUPDATE_ALWAYS);
    SetDialogCheck(dialog, kLinksManual, current >= 0 && option != OLEUPDATE_ALWAYS);
}

LRESULT LinksDialogProc(DialogItem*, DialogItem*, HWND dialog, UINT message, WPARAM wParam, LPARAM,
                        uintptr_t userData) {
    auto* run = reinterpret_cast<LinksRun*>(userData);
    if (message == kMsgControlsFilled) {
        FillLinks(dialog, run, 0);
        CallHook(run->record->lpfnHook, dialog, reinterpret_cast<LPARAM>(run->record));
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    // The commands have already taken effect in the container, so both buttons just answer 1 and
    // Cancel undoes nothing.
    if (id == IDOK || id == IDCANCEL) return 1;
    const int index = CurrentIndex(dialog, kLinksList);
    if (id == kLinksList) {
        if (code == kListChosen || code == kListDoubleClicked) {
            if (code == kListDoubleClicked && index >= 0) Links(run)->OpenLinkSource(run->links[size_t(index)]);
            FillLinks(dialog, run, index);
        }
        return 0;
    }
    if (code != kNotifyClicked || index < 0 || index >= int(run->links.size())) return 0;
    const DWORD link = run->links[size_t(index)];
    IOleUILinkContainerW* c = Links(run);
    switch (id) {
        case kLinksUpdateNow: c->UpdateLink(link, TRUE, FALSE); break;
        case kLinksOpenSource: c->OpenLinkSource(link); break;
        case kLinksBreak: c->CancelLink(link); break;
        case kLinksAutomatic: c->SetLinkUpdateOptions(link, OLEUPDATE_ALWAYS); break;
        case kLinksManual: c->SetLinkUpdateOptions(link, OLEUPDATE_ONCALL); break;
        default: return 0;
    }
    // Breaking a link can shorten the list and the other commands can change a row's text, so the
    // rows are read again after each one.
    FillLinks(dialog, run, index);
    return 0;
}

// ---- Convert

struct ConvertRun {
    OLEUICONVERTW* record;
    // Row i of the class list is classes[i]. Row 0 is the object's current class, so confirming
    // without another choice keeps the class.
    std::vector<CLSID> classes;
};

std::wstring TypeOfClass(REFCLSID id) {
    wchar_t type[kTypeUnits] = L"";
    GetUserTypeOfClass(id, type, kTypeUnits, nullptr);
    return type;
}

// The chosen class, the current one when nothing is chosen.
CLSID ChosenClass(HWND dialog, const ConvertRun* run) {
    const int index = CurrentIndex(dialog, kConvertClassList);
    return index >= 0 && index < int(run->classes.size()) ? run->classes[size_t(index)] : run->record->clsid;
}

LRESULT ConvertDialogProc(DialogItem*, DialogItem*, HWND dialog, UINT message, WPARAM wParam, LPARAM,
                          uintptr_t userData) {
    auto* run = reinterpret_cast<ConvertRun*>(userData);
    OLEUICONVERTW* r = run->record;
    if (message == kMsgControlsFilled) {
        std::wstring current = r->lpszUserType && r->lpszUserType[0] ? r->lpszUserType : TypeOfClass(r->clsid);
        SendDialogControlMessage(dialog, kConvertCurrentType, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(current.c_str()));
        SendDialogControlMessage(dialog, kConvertClassList, kLbReset, 0, 0);
        for (const CLSID& c : run->classes) {
            std::wstring type = c == r->clsid ? current : TypeOfClass(c);
            if (type.empty()) type = L"?";
            SendDialogControlMessage(dialog, kConvertClassList, kLbAddString, 0, reinterpret_cast<LPARAM>(type.c_str()));
        }
        SendDialogControlMessage(dialog, kConvertClassList, kLbSetCurrent, 0, 0);
        const bool activate = (r->dwFlags & CF_SELECTACTIVATEAS) != 0 && !r->fIsLinkedObject;
        SetDialogCheck(dialog, kConvertTo, !activate);
        SetDialogCheck(dialog, kConvertActivateAs, activate);
        // A link can be shown otherwise, not converted.
        EnableDialogControl(dialog, kConvertActivateAs, !r->fIsLinkedObject);
        EnableDialogControl(dialog, kConvertTo, !r->fIsLinkedObject);
        SetDialogCheck(dialog, kConvertAsIcon, r->dvAspect == DVASPECT_ICON);
        CallHook(r->lpfnHook, dialog, reinterpret_cast<LPARAM>(r));
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == kNotifyClicked && (id == kConvertTo || id == kConvertActivateAs)) {
        SetDialogCheck(dialog, kConvertTo, id == kConvertTo);
        SetDialogCheck(dialog, kConvertActivateAs, id == kConvertActivateAs);
        return 0;
    }
    if (code == kNotifyClicked && id == kConvertAsIcon) {
        SetDialogCheck(dialog, kConvertAsIcon, !Checked(dialog, kConvertAsIcon));
        return 0;
    }
    if (id == IDCANCEL) return 1;
    // Double-clicking a class confirms as OK does; other commands, such as moving through the
    // list, leave the record alone.
    const bool confirmed = id == IDOK || (id == kConvertClassList && code == kListDoubleClicked);
    if (!confirmed) return 0;
    r->clsidNew = ChosenClass(dialog, run);
    // Both choice flags are cleared first, so that the caller's initial one cannot stand beside
    // the user's; the other flags are kept.
    r->dwFlags &= ~DWORD(CF_SELECTCONVERTTO | CF_SELECTACTIVATEAS);
    if (!r->fIsLinkedObject) r->dwFlags |= Checked(dialog, kConvertActivateAs) ? CF_SELECTACTIVATEAS : CF_SELECTCONVERTTO;
    const DWORD aspect = Checked(dialog, kConvertAsIcon) ? DVASPECT_ICON : DVASPECT_CONTENT;
    r->fObjectsIconChanged = FALSE;
    // Compares the old aspect with the new one, so it must come before dvAspect is overwritten.
    // Only a change from content to icon fetches a picture; if none is found, the aspect still
    // changes and fObjectsIconChanged stays FALSE.
    if (aspect == DVASPECT_ICON && r->dvAspect != DVASPECT_ICON) {
        // The icon of the class the object will be.
        if (HGLOBAL icon = OleGetIconOfClass(r->clsidNew, nullptr, TRUE)) {
            r->hMetaPict = icon;
            r->fObjectsIconChanged = TRUE;
        }
    }
    r->dvAspect = aspect;
    // A double click carries the list's id, so the dialog is ended explicitly with IDOK, the one
    // result that RunOwnConvertDialog reports as OLEUI_OK.
    if (id != IDOK) EndBoundDialog(dialog, IDOK);
    return 1;
}

bool ListsFormat(HKEY classKey, const wchar_t* sub, const std::wstring& format) {
    wchar_t value[512] = L"";
    // One unit is held back so that value[511] can be set to null even for data without a
    // terminator. A longer value makes the query fail, and the class then counts as not listing
    // the format.
    LONG size = sizeof value - sizeof(wchar_t);
    if (RegQueryValueW(classKey, sub, value, &size) != ERROR_SUCCESS) return false;
    value[511] = 0;
    // A comma-separated list of format names or numbers.
    std::wstring list = value;
    size_t start = 0;
    // With the list "3, 8" and the format "8", the first item is "3" (start 0, end 1); the next
    // starts at 2, loses its leading blank and matches. Without a match, start becomes 5, past the
    // length of 4, and the loop ends. The `<=` admits an empty last item, which is skipped.
    while (start <= list.size()) {
        size_t end = list.find(L',', start);
        if (end == std::wstring::npos) end = list.size();
        std::wstring item = list.substr(start, end - start);
        while (!item.empty() && item.front() == L' ') item.erase(item.begin());
        while (!item.empty() && item.back() == L' ') item.pop_back();
        if (!item.empty() && _wcsicmp(item.c_str(), format.c_str()) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Registered formats, from 0xC000 up, go by name because their numbers vary between sessions;
// standard ones are written in decimal, so CF_METAFILEPICT gives "3". Zero gives an empty string,
// which ListConvertClasses takes as no format.
std::wstring FormatName(CLIPFORMAT format) {
    if (!format) return L"";
    wchar_t name[128] = L"";
    if (format >= 0xC000 && GetClipboardFormatNameW(format, name, 128) > 0) return name;
    swprintf(name, 128, L"%u", unsigned(format));
    return name;
}

}  // namespace

int ListConvertClasses(REFCLSID current, CLIPFORMAT format, CLSID* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    int count = 0;
    // The current class needs no registry entry, so the result is at least 1 whenever there is
    // room, even if the format is 0 or the registry cannot be opened.
    out[count++] = current;
    const std::wstring name = FormatName(format);
    if (name.empty()) return count;
    HKEY classes = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) return count;
    wchar_t key[64];
    for (DWORD i = 0; i < kClassKeyLimit && count < capacity; ++i) {
        DWORD length = 64;
        const LONG status = RegEnumKeyExW(classes, i, key, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        CLSID id;
        // The current class is already entry 0 and must not appear twice.
        if (FAILED(CLSIDFromString(key, &id)) || id == current) continue;
        HKEY classKey = nullptr;
        if (RegOpenKeyExW(classes, key, 0, KEY_READ, &classKey) != ERROR_SUCCESS) continue;
        if (ListsFormat(classKey, L"Conversion\\Readable\\Main", name) ||
            ListsFormat(classKey, L"Conversion\\Readwritable\\Main", name))
            out[count++] = id;
        RegCloseKey(classKey);
    }
    RegCloseKey(classes);
    return count;
}

UINT RunOwnEditLinksDialog(OLEUIEDITLINKSW* record) {
    if (!record || record->cbStruct != sizeof(OLEUIEDITLINKSW)) return OLEUI_ERR_CBSTRUCTINCORRECT;
    if (!record->lpOleUILinkContainer) return OLEUI_ELERR_LINKCNTRNULL;
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, kLinksDialogTemplate, &count);
    if (!items) return OLEUI_ERR_FINDTEMPLATEFAILURE;
    LinksRun run = {record, {}};
    // `run` lives on this stack frame and is reached through its address, which works because the
    // call returns only with the dialog's result.
    const int result = RunDialogTemplate(App().instance, kLinksDialogTemplate, record->hWndOwner, LinksDialogProc,
                                         items, count, reinterpret_cast<uintptr_t>(&run));
    FreeMem(items);
    return result == IDOK ? OLEUI_OK : OLEUI_CANCEL;
}

UINT RunOwnConvertDialog(OLEUICONVERTW* record) {
    if (!record || record->cbStruct != sizeof(OLEUICONVERTW)) return OLEUI_ERR_CBSTRUCTINCORRECT;
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, kConvertDialogTemplate, &count);
    if (!items) return OLEUI_ERR_FINDTEMPLATEFAILURE;
    ConvertRun run = {record, {}};
    CLSID classes[kConvertClassLimit];
    const int n = ListConvertClasses(record->clsid, record->wFormat, classes, kConvertClassLimit);
    run.classes.assign(classes, classes + n);
    const int result = RunDialogTemplate(App().instance, kConvertDialogTemplate, record->hWndOwner, ConvertDialogProc,
                                         items, count, reinterpret_cast<uintptr_t>(&run));
    FreeMem(items);
    return result == IDOK ? OLEUI_OK : OLEUI_CANCEL;
}
