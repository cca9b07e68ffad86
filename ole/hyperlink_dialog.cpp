#include "ole/hyperlink_dialog.h"

#include <cwchar>
#include <string>

#include "base/memory.h"
#include "dialogs/bound_members.h"
#include "controls/dialog_record.h"
#include "dialogs/file_dialog.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/bookmark.h"
#include "docstruct/hyperlink_table.h"
#include "drawing/draw_object.h"
#include "services/application_record.h"
#include "services/shell_text.h"

namespace {

constexpr uint32_t kTextBrowseTitle = TEXT_ID(16465);
constexpr uint32_t kLinkFileFilters = LIST_ID(15011);
constexpr int kTextRoom = 1001;  // 1000 characters
// Notifications: clicked, contents changed, and the list and combo box
// notifications that take a choice.
constexpr int kClicked = 2, kChanged = 3, kChoiceTyped = 4, kChoiceMade = 6;

struct GroupControl {
    int id;
    int kind;
};
const GroupControl kGroups[] = {
    {300, 1}, {302, 1}, {304, 1}, {400, 2}, {402, 2}, {404, 2}, {406, 2}, {408, 2},
    {500, 3}, {502, 3}, {506, 3}, {508, 3}, {600, 4}, {602, 4}, {606, 4}, {608, 4},
};

const MessageMapEntry kHyperlinkEntries[] = {
    // Once the engine has filled the controls from the items.
    {kMsgControlsFilled, 0, 0, 0, 1, MapFn(&HyperlinkDialog::OnInitDialog)},
    {WM_COMMAND, kLinkKindFirst, kLinkKindLast, kClicked, 17, MapFn(&HyperlinkDialog::OnKindClicked)},
    {WM_COMMAND, kLinkPlaceEdit, kLinkPlaceEdit, kChanged, 17, MapFn(&HyperlinkDialog::OnLocationChanged)},
    {WM_COMMAND, kLinkFileLocation, kLinkFileLocation, kChanged, 17, MapFn(&HyperlinkDialog::OnLocationChanged)},
    {WM_COMMAND, kLinkWebLocation, kLinkWebLocation, kChanged, 17, MapFn(&HyperlinkDialog::OnLocationChanged)},
    {WM_COMMAND, kLinkBookmarkList, kLinkBookmarkList, kClicked, 1, MapFn(&HyperlinkDialog::OnBookmarkChosen)},
    {WM_COMMAND, kLinkBookmarkList, kLinkBookmarkList, kChoiceMade, 1, MapFn(&HyperlinkDialog::OnBookmarkChosen)},
    {WM_COMMAND, kLinkBookmarkList, kLinkBookmarkList, kChoiceTyped, 1, MapFn(&HyperlinkDialog::OnBookmarkLeft)},
    {WM_COMMAND, kLinkFileCombo, kLinkFileCombo, kChoiceTyped, 17, MapFn(&HyperlinkDialog::OnTargetChanged)},
    {WM_COMMAND, kLinkFileCombo, kLinkFileCombo, kChoiceMade, 17, MapFn(&HyperlinkDialog::OnTargetChanged)},
    {WM_COMMAND, kLinkWebCombo, kLinkWebCombo, kChoiceTyped, 17, MapFn(&HyperlinkDialog::OnTargetChanged)},
    {WM_COMMAND, kLinkWebCombo, kLinkWebCombo, kChoiceMade, 17, MapFn(&HyperlinkDialog::OnTargetChanged)},
    {WM_COMMAND, kLinkMailCombo, kLinkMailCombo, kChoiceTyped, 17, MapFn(&HyperlinkDialog::OnTargetChanged)},
    {WM_COMMAND, kLinkMailCombo, kLinkMailCombo, kChoiceMade, 17, MapFn(&HyperlinkDialog::OnTargetChanged)},
    {WM_COMMAND, kLinkMailSubject, kLinkMailSubject, kChanged, 1, MapFn(&HyperlinkDialog::OnSubjectChanged)},
    {WM_COMMAND, kLinkBrowse, kLinkBrowse, kClicked, 1, MapFn(&HyperlinkDialog::OnBrowse)},
    {WM_COMMAND, kLinkRemove, kLinkRemove, kClicked, 1, MapFn(&HyperlinkDialog::OnRemove)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kHyperlinkMap = {&kWindowObjectMap, kHyperlinkEntries};

bool StartsWith(const wchar_t* text, const wchar_t* head) { return wcsncmp(text, head, wcslen(head)) == 0; }

void SetPartText(Hyperlink* link, const wchar_t* text, int part) {
    WideTextHolder holder;
    holder.InitFromText(text);
    link->SetPart(holder, part);
}

std::wstring PartText(const Hyperlink* link, int part) {
    WideTextHolder holder;
    link->GetPart(holder, part);
    return holder.GetText();
}

// Adds the text to the combo box unless it holds an equal item.
void AddOnce(ComboControl& combo, const std::wstring& text) {
    if (text.empty() || combo.FindExact(-1, text.c_str()) >= 0) return;
    combo.AddString(text.c_str());
}

}  // namespace

void ClassifyHyperlinkTarget(const HyperlinkTableEntry* entry, Hyperlink* out) {
    ClearHyperlink(*out);
    if (!entry) return;
    wchar_t address[kLinkAddressUnits + 1], location[kLinkLocationUnits + 1];
    CopyLinkFieldText(entry->address, kLinkAddressUnits, address);
    CopyLinkFieldText(entry->location, kLinkLocationUnits, location);
    if (address[0]) {
        if (StartsWith(address, L"mailto:")) {
            out->kind = kLinkMail;
            SetPartText(out, address, kLinkPartAddress);
        } else if (wcsstr(address, L"://") || StartsWith(address, L"www.")) {
            out->kind = kLinkWeb;
            SetPartText(out, address, kLinkPartAddress);
            SetPartText(out, location, kLinkPartLocation);
        } else {
            out->kind = kLinkFile;
            SetPartText(out, address, kLinkPartFile);
            SetPartText(out, location, kLinkPartLocation);
        }
    } else if (location[0]) {
        out->kind = kLinkBookmark;
        SetPartText(out, location, kLinkPartLocation);
    }
}

const MessageMapNode* HyperlinkDialog::GetMessageMap() const { return &kHyperlinkMap; }

void* HyperlinkDialog::EnumMembers(int32_t* index) {
    DialogControl* const members[] = {&placeLabel,   &placeEdit,  &bookmarks,        &fileLabel,    &files,
                                      &browse,       &fileLocationLabel, &fileLocation, &webLabel,  &webAddresses,
                                      &webLocationLabel, &webLocation, &mailLabel,    &mailAddresses, &subjectLabel,
                                      &mailSubject};
    static const int ids[] = {300, 302, 304, 400, 402, 404, 406, 408, 500, 502, 506, 508, 600, 602, 606, 608};
    return EnumerateBoundMembers(this, members, ids, index);
}

int HyperlinkDialog::PreCreate() { return LoadTemplate(App().instance, kHyperlinkTemplate, 0); }

int HyperlinkDialog::OnPrepare() {
    files.Clear();
    webAddresses.Clear();
    mailAddresses.Clear();
    // The targets the document's links already use.
    auto add = [this](const Hyperlink& used) {
        if (used.kind == kLinkFile) AddOnce(files, PartText(&used, kLinkPartFile));
        if (used.kind == kLinkWeb) AddOnce(webAddresses, PartText(&used, kLinkPartAddress));
        if (used.kind == kLinkMail) AddOnce(mailAddresses, PartText(&used, kLinkPartMailAddress));
    };
    auto addPage = [&](const DrawingPage* page) {
        for (int i = 0; page && i < page->count; ++i)
            if (page->objects[i] && page->objects[i]->hyperlink.kind != kLinkNone) add(page->objects[i]->hyperlink);
    };
    if (doc) {
        addPage(doc->objectLayer);
        for (int s = 0; s < doc->sections.count; ++s) addPage(doc->sections.items[s].objectLayer);
        for (int i = 0; i < doc->hyperlinks.count; ++i) {
            Hyperlink used;
            ClassifyHyperlinkTarget(&doc->hyperlinks.items[i], &used);
            add(used);
            DestroyHyperlink(used);
        }
    }
    kindValue = link ? link->kind + 1 : 1;
    bookmarks.Clear();
    int count = 0;
    if (wchar_t** names = doc ? ListBookmarkNames(doc, 0, &count) : nullptr) {
        for (int i = 0; i < count; ++i) bookmarks.AddString(names[i]);
        FreeBookmarkNameList(names);
    }
    return 1;
}

void HyperlinkDialog::ShowKind(int kind) {
    for (const GroupControl& g : kGroups) ShowDialogControl(window, g.id, g.kind == kind ? 1 : 0);
    SetRadioGroup(window, kLinkKindFirst, kLinkKindLast, kLinkKindFirst + kind);
    switch (kind) {
        case kLinkBookmark: placeEdit.SetText(PartText(link, kLinkPartLocation).c_str()); break;
        case kLinkFile:
            files.SetText(PartText(link, kLinkPartFile).c_str());
            fileLocation.SetText(PartText(link, kLinkPartLocation).c_str());
            break;
        case kLinkWeb:
            webAddresses.SetText(PartText(link, kLinkPartAddress).c_str());
            webLocation.SetText(PartText(link, kLinkPartLocation).c_str());
            break;
        case kLinkMail:
            mailAddresses.SetText(PartText(link, kLinkPartMailAddress).c_str());
            mailSubject.SetText(PartText(link, kLinkPartMailSubject).c_str());
            break;
        default: break;
    }
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT HyperlinkDialog::OnInitDialog() {
    ShowKind(kindValue - 1);
    return 1;
}

LRESULT HyperlinkDialog::OnKindClicked(uintptr_t id) {
    kindValue = int(id) - kLinkKindFirst + 1;
    const int kind = kindValue - 1;
    if (kind == kLinkNone) {
        ClearHyperlink(*link);
    } else {
        // The location stays; the other parts go with the old kind.
        const std::wstring location = link->kind == kLinkMail ? L"" : PartText(link, kLinkPartLocation);
        ClearHyperlink(*link);
        link->kind = kind;
        SetPartText(link, location.c_str(), kLinkPartLocation);
    }
    ShowKind(kind);
    return 0;
}

LRESULT HyperlinkDialog::OnLocationChanged(uintptr_t id) {
    wchar_t text[kTextRoom] = L"";
    EditControl& edit = id == kLinkPlaceEdit ? placeEdit : id == kLinkFileLocation ? fileLocation : webLocation;
    edit.GetLiveText(text, kTextRoom);
    SetPartText(link, text, kLinkPartLocation);
    return 0;
}

LRESULT HyperlinkDialog::OnBookmarkChosen() {
    wchar_t text[kTextRoom] = L"";
    if (bookmarks.GetSelectedText(text, kTextRoom) <= 0) return 0;
    SetPartText(link, text, kLinkPartLocation);
    placeEdit.SetText(text);
    return 0;
}

LRESULT HyperlinkDialog::OnBookmarkLeft() {
    wchar_t text[kTextRoom] = L"";
    placeEdit.GetLiveText(text, kTextRoom);
    SetPartText(link, text, kLinkPartLocation);
    return 0;
}

LRESULT HyperlinkDialog::OnTargetChanged(uintptr_t id) {
    wchar_t text[kTextRoom] = L"";
    ComboControl& combo = id == kLinkFileCombo ? files : id == kLinkWebCombo ? webAddresses : mailAddresses;
    combo.GetLiveText(text, kTextRoom);
    if (id == kLinkFileCombo) {
        SetPartText(link, text, kLinkPartFile);
    } else if (id == kLinkWebCombo) {
        SetPartText(link, text, kLinkPartAddress);
    } else {
        SetPartText(link, text, kLinkPartMailAddress);
        mailSubject.SetText(PartText(link, kLinkPartMailSubject).c_str());
    }
    return 0;
}

LRESULT HyperlinkDialog::OnSubjectChanged() {
    wchar_t text[kTextRoom] = L"";
    mailSubject.GetLiveText(text, kTextRoom);
    SetPartText(link, text, kLinkPartMailSubject);
    return 0;
}

LRESULT HyperlinkDialog::OnBrowse() {
    FileDialogParams block;
    InitFileDialogParams(&block);
    block.titleTextId = int32_t(kTextBrowseTitle);
    block.filterListId = int32_t(kLinkFileFilters);
    files.GetLiveText(block.fileName, kFileNameCapacity);
    if (RunFileDialog(window, &block) != kFileDialogChosen) return 0;
    SetPartText(link, block.fileName, kLinkPartFile);
    files.SetText(block.fileName);
    return 0;
}

LRESULT HyperlinkDialog::OnRemove() {
    kindValue = 0;
    ClearHyperlink(*link);
    for (const GroupControl& g : kGroups) ShowDialogControl(window, g.id, 0);
    SetRadioGroup(window, kLinkKindFirst, kLinkKindLast, 0);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

int RunHyperlinkDialog(HWND owner, Document* doc, Hyperlink* link) {
    if (!link) return 0;
    // The dialog edits a copy: a cancelled dialog leaves the link as it was.
    Hyperlink edited;
    edited.Assign(*link);
    auto* dialog = new HyperlinkDialog();
    dialog->doc = doc;
    dialog->link = &edited;
    int result = 0;
    if (dialog->Setup(owner)) {
        result = dialog->Run();
        dialog->Destroy();
    }
    delete dialog;
    if (result) link->Assign(edited);
    DestroyHyperlink(edited);
    return result;
}

intptr_t EditDrawingHyperlink(void* link, Document* doc, intptr_t) {
    // Owned by the active window, so that it stays above the view.
    return RunHyperlinkDialog(GetActiveWindow(), doc, static_cast<Hyperlink*>(link));
}
