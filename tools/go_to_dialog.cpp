#include "tools/go_to_dialog.h"

#include <cstdio>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "dialogs/dialog_record.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/bookmark.h"
#include "docstruct/comments.h"
#include "docstruct/field_navigation.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "layout/pagination.h"
#include "shell/services/application_record.h"
#include "shell/services/language_file.h"
#include "tools/go_to.h"
#include "view/view_cursor.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"

namespace {

constexpr int kGoToTemplate = 11080;
constexpr uint32_t kListFieldKinds = LIST_ID(15022);
constexpr uint32_t kTextNoTarget = TEXT_ID(17108);
constexpr uint32_t kTextGoToCaption = TEXT_ID(16156);
constexpr uint32_t kTextNotFound = TEXT_ID(16132);
constexpr uint32_t kTextEmptyComment = TEXT_ID(16829);
constexpr int kEntryUnits = 100;
constexpr int kLayoutToEnd = 0x7FFF;

enum Kind {
    kPage = 0, kSection = 1, kBookmark = 2, kNoteMark = 3, kNoteText = 4, kHeading = 10, kFieldKind = 13, kComment = 16
};
constexpr uint32_t kLabels[kGoToKindCount] = {16833, 16834, 16835, 16838, 16839, 16837, 16840, 16841, 16842,
                                               16843, 16844, 16845, 16846, 16847, 16848, 16849, 16836};

struct FieldKindRow {
    int type, subtype;
};
constexpr FieldKindRow kFieldKindRows[18] = {{24, 0}, {2, 0}, {2, 1},  {2, 2},  {2, 3},  {2, 4}, {2, 5}, {0, 0}, {13, 0},
                                             {1, 0},  {14, 0}, {1, 1}, {5, 0},  {19, 0}, {20, 0}, {6, 0}, {6, 1}, {4, 0}};

int gRememberedKind = 0;

bool IsNumberKind(int kind) { return kind == kPage || kind == 6 || kind == 7 || kind == 8; }
bool IsSearchKind(int kind) { return kind == 9 || kind == kFieldKind; }

const MessageMapEntry kGoToEntries[] = {
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&GoToDialog::OnInitDone)},
    {WM_COMMAND, 10, 10, 6, 7, MapFn(&GoToDialog::OnKindChanged)},
    {WM_COMMAND, 15, 15, 3, 7, MapFn(&GoToDialog::OnEntryPicked)},
    {WM_COMMAND, 17, 17, 2, 7, MapFn(&GoToDialog::OnPrevious)},
    {WM_COMMAND, 18, 18, 2, 7, MapFn(&GoToDialog::OnNext)},
    {WM_COMMAND, 19, 19, 2, 7, MapFn(&GoToDialog::OnGoTo)},
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&GoToDialog::OnGoTo)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kGoToMap = {&kWindowObjectMap, kGoToEntries};

const wchar_t* ListText(void* list, int i) { return static_cast<wchar_t**>(list)[i]; }

int CommentCount(Document* doc) { return doc->comments.count; }

}  // namespace

bool LookUpFieldKind(const wchar_t* name, void* list, int count, int* type, int* subtype) {
    for (int i = 0; list && i < count && i < 18; ++i)
        if (std::wcscmp(ListText(list, i), name) == 0) {
            *type = kFieldKindRows[i].type;
            *subtype = kFieldKindRows[i].subtype;
            return true;
        }
    return false;
}

GoToDialog::~GoToDialog() { FreeLists(); }

const MessageMapNode* GoToDialog::GetMessageMap() const { return &kGoToMap; }

void* GoToDialog::EnumMembers(int32_t* index) {
    DialogControl* members[] = {&kinds, &label, &entry, &hint, &previous, &next, &goTo};
    const int ids[] = {10, 14, 15, 16, 17, 18, 19};
    constexpr int n = 7;
    if (*index == -1) {
        for (int i = 0; i < n; ++i) members[i]->BindTo(this, ids[i]);
        *index = n;
        return nullptr;
    }
    if (*index == -2) {
        *index = n;
        return nullptr;
    }
    return *index >= 0 && *index < n ? members[*index] : nullptr;
}

int GoToDialog::PreCreate() {
    if (!LoadTemplate(App().instance, kGoToTemplate, 0)) return 0;
    Document* doc = view->document;
    bookmarks = ListBookmarkNames(doc, 0, &bookmarkCount);
    notes = ListNotePreviews(doc, &noteCount);
    sections = BuildSectionList(doc, 0, &sectionCount);
    headings = ListHeadings(doc, &headingCount);
    fieldKinds = LoadLanguageStringList(kListFieldKinds, &fieldKindCount);
    return 1;
}

void GoToDialog::FreeLists() {
    FreeMem(bookmarks);
    FreeMem(notes);
    FreeMem(sections);
    FreeMem(headings);
    if (fieldKinds) FreeLanguageStringList(fieldKinds);
    bookmarks = notes = sections = headings = nullptr;
    fieldKinds = nullptr;
    bookmarkCount = noteCount = sectionCount = headingCount = fieldKindCount = 0;
}

LRESULT GoToDialog::OnInitDone() {
    kinds.SetSelection(gRememberedKind);
    OnKindChanged();
    entry.Focus();
    return 0;
}

int GoToDialog::TargetCount(int kind) {
    if (kind == kPage) return view->document->pageCount > 0 ? view->document->pageCount : 1;
    if (IsNumberKind(kind)) return 0;
    return entry.GetCount();
}

LRESULT GoToDialog::OnKindChanged() {
    int kind = kinds.GetSelection();
    if (kind < 0 || kind >= kGoToKindCount) kind = 0;
    gRememberedKind = kind;
    Document* doc = view->document;
    entry.Clear();
    entry.SetText(L"");
    auto fill = [&](wchar_t** list, int count) {
        for (int i = 0; list && i < count; ++i) entry.AddString(list[i]);
    };
    switch (kind) {
        case kPage: {
            wchar_t text[16];
            std::swprintf(text, 16, L"%d", GetCursorPage(view) + 1);
            entry.SetText(text);
            break;
        }
        case kSection: fill(sections, sectionCount); break;
        case kBookmark: fill(bookmarks, bookmarkCount); break;
        case kNoteMark:
        case kNoteText: fill(notes, noteCount); break;
        case kHeading: fill(headings, headingCount); break;
        case kFieldKind:
            for (int i = 0; fieldKinds && i < fieldKindCount; ++i) entry.AddString(ListText(fieldKinds, i));
            break;
        case kComment:
            for (int i = 0; i < CommentCount(doc); ++i) {
                wchar_t text[51] = L"";
                InlineObject* frame = GetCommentFrame(doc, i);
                Story* story = frame && frame->type == kObjectFrame ? static_cast<FrameObject*>(frame)->story : nullptr;
                if (story && story->first) ExtractPlainText(story->first, text, 51);
                if (!text[0]) GetLanguageString(kTextEmptyComment, text, 51);
                entry.AddString(text);
            }
            break;
        default: break;
    }
    label.SetTextById(kLabels[kind]);
    UpdateButtons(kind, 0);
    return 0;
}

int GoToDialog::ReadTargetEntry(int kind, wchar_t* text) {
    text[0] = 0;
    entry.GetText(text, kEntryUnits);
    if (IsNumberKind(kind)) {
        const int count = TargetCount(kind);
        int index = int(std::wcstol(text, nullptr, 10)) - 1;
        if (index > count - 1) index = count - 1;
        if (index < 0) index = 0;
        wchar_t shown[16];
        std::swprintf(shown, 16, L"%d", index + 1);
        entry.SetText(shown);
        return index;
    }
    int selection = entry.GetSelection();
    if (selection < 0 && text[0]) {
        selection = entry.FindString(-1, text);
        if (selection < 0 && !IsSearchKind(kind)) {
            wchar_t* end = nullptr;
            const long n = std::wcstol(text, &end, 10);
            if (end && !*end && n >= 1 && n <= entry.GetCount()) selection = int(n - 1);
        }
        if (selection >= 0 && selection < entry.GetCount()) entry.SetSelection(selection);
        else selection = -1;
    }
    if (selection >= 0) entry.GetItemText(selection, text, kEntryUnits);
    return selection;
}

void GoToDialog::GoToTarget(int kind, int index, const wchar_t* text) {
    Document* doc = view->document;
    switch (kind) {
        case kPage: GoToPage(view, -1, index); break;
        case kSection:
            if (!GoToPage(view, index, 0)) {
                int count = 0;
                SectionOrdinalOfPage(doc, 0, &count);
                GoToPage(view, count - 1, 0);
            }
            break;
        case kBookmark: GoToBookmark(doc, view, text); break;
        case kNoteMark:
        case kNoteText: GoToNote(view, index, kind == kNoteText ? 1 : 0); break;
        case kHeading: GoToHeading(view, index); break;
        case kFieldKind: {
            int type = 0, subtype = 0;
            if (!LookUpFieldKind(text, fieldKinds, fieldKindCount, &type, &subtype)) break;
            if (!GoToNextField(view, direction, type, subtype, 0)) {
                direction = direction ? 0 : 1;
                GoToNextField(view, direction, type, subtype, kTextNoTarget);
            }
            break;
        }
        case kComment: {
            InlineObject* frame = GetCommentFrame(doc, index);
            Story* story = frame && frame->type == kObjectFrame ? static_cast<FrameObject*>(frame)->story : nullptr;
            if (story) SetViewCursorSimple(view, story, nullptr, nullptr);
            break;
        }
        default: ShowMessageBox(window, kTextNoTarget, kTextGoToCaption, MB_ICONEXCLAMATION); return;
    }
    UpdateButtons(kind, index);
    ScrollCursorIntoView(view, 0x1001, 1);
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
    if (IsNumberKind(kind)) {
        wchar_t shown[16];
        std::swprintf(shown, 16, L"%d", index + 1);
        entry.SetText(shown);
    } else if (!IsSearchKind(kind) && index >= 0) {
        entry.SetSelection(index);
    }
}

void GoToDialog::UpdateButtons(int kind, int index) {
    if (IsSearchKind(kind)) {
        previous.Enable(1);
        next.Enable(1);
        goTo.Enable(0);
        return;
    }
    const int count = TargetCount(kind);
    next.Enable(index < count - 1 ? 1 : 0);
    previous.Enable(index > 0 ? 1 : 0);
    goTo.Enable(count > 0 ? 1 : 0);
}

LRESULT GoToDialog::OnGoTo() {
    const int kind = gRememberedKind;
    wchar_t text[kEntryUnits] = L"";
    const int index = ReadTargetEntry(kind, text);
    if (index < 0 && !IsSearchKind(kind)) {
        ShowMessageBox(App().frameWindow, kTextNoTarget, kTextGoToCaption, MB_ICONEXCLAMATION);
        return 0;
    }
    GoToTarget(kind, index, text);
    return 0;
}

LRESULT GoToDialog::OnEntryPicked() {
    const int kind = gRememberedKind;
    if (entry.GetSelection() < 0 || IsSearchKind(kind)) return 0;
    wchar_t text[kEntryUnits] = L"";
    const int index = ReadTargetEntry(kind, text);
    if (index < 0) {
        ShowMessageBox(App().frameWindow, kTextNoTarget, kTextGoToCaption, MB_ICONEXCLAMATION);
        return 0;
    }
    GoToTarget(kind, index, text);
    return 0;
}

void GoToDialog::Step(int delta) {
    const int kind = gRememberedKind;
    wchar_t text[kEntryUnits] = L"";
    const int index = ReadTargetEntry(kind, text);
    if (kind == kFieldKind) {
        int type = 0, subtype = 0;
        if (!LookUpFieldKind(text, fieldKinds, fieldKindCount, &type, &subtype)) {
            ShowMessageBox(App().frameWindow, kTextNoTarget, kTextGoToCaption, MB_ICONEXCLAMATION);
            return;
        }
        if (view->cursorKind == kCursorSelection) {
            TextPosition start{}, end{};
            GetOrderedSelection(view, &start, &end);
            const TextPosition& at = delta < 0 ? start : end;
            SetViewCursorSimple(view, view->story, &at, nullptr);
        }
        direction = delta < 0 ? 1 : 0;
        GoToNextField(view, direction, type, subtype, kTextNotFound);
        ScrollCursorIntoView(view, 0x1001, 1);
        if (view->window) InvalidateRect(view->window, nullptr, FALSE);
        return;
    }
    if (index < 0) {
        ShowMessageBox(App().frameWindow, kTextNoTarget, kTextGoToCaption, MB_ICONEXCLAMATION);
        return;
    }
    int target = index + delta;
    const int count = TargetCount(kind);
    if (target > count - 1) target = count - 1;
    if (target < 0) target = 0;
    if (!IsNumberKind(kind) && target >= 0 && target < entry.GetCount()) entry.GetItemText(target, text, kEntryUnits);
    GoToTarget(kind, target, text);
}

LRESULT GoToDialog::OnPrevious() {
    Step(-1);
    return 0;
}

LRESULT GoToDialog::OnNext() {
    Step(1);
    return 0;
}

int RunGoToDialog(View* view, int preset) {
    if (!view || !view->document) return 0;
    const int saved = gRememberedKind;
    if (preset == 1) gRememberedKind = kPage;
    else if (preset == 2 || preset == 3) gRememberedKind = kSection;
    RelayoutToPage(view->document, kLayoutToEnd, 0);
    auto* dialog = new GoToDialog();
    dialog->view = view;
    int result = 0;
    if (dialog->Setup(view->window)) {
        result = dialog->Run();
        dialog->Destroy();
    }
    delete dialog;
    if (view->window) {
        InvalidateRect(view->window, nullptr, FALSE);
        UpdateWindow(view->window);
    }
    if (preset) gRememberedKind = saved;
    return result ? 1 : 0;
}
