/*
 * Runs the dialog that moves the cursor to a page, section, bookmark, note, named object, field,
 * heading or comment. Target lists are gathered when the dialog is created or when their kind is
 * chosen, and are freed with the dialog. Choosing a kind refills the entry and stores the kind in
 * a variable that outlives the dialog and that the button handlers read. A handler turns the entry
 * into a 0-based index and a text, and the jump uses whichever the kind needs. Field kinds and
 * database names are searched for in a direction instead.
 */
#include "tools/go_to_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/bound_members.h"
#include "base/memory.h"
#include "base/string_functions.h"
#include "controls/dialog_record.h"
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
#include "docstruct/object_name.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/view_selection.h"
#include "drawing/draw_object.h"
#include "shapes/frame_object_shapes.h"
#include "layout/pagination.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "docstruct/document_data_source.h"
#include "tools/data_field_commands.h"
#include "tools/go_to.h"
#include "view/browse_flagged_paragraphs.h"
#include "view/view_cursor.h"
#include "view/view_drawing_tools.h"
#include "view/view_scrolling.h"
#include "view/view_record.h"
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

// The values are positions in the kind list and indexes into kLabels, so a change of order has to
// be made in all three. kFlagged, kMarked and kDatabaseRun must stay consecutive, because
// GoToTarget derives the index into current from them.
enum Kind {
    kPage = 0, kSection = 1, kBookmark = 2, kNoteMark = 3, kNoteText = 4, kNamedObject = 5, kFlagged = 6, kMarked = 7,
    kDatabaseRun = 8, kDatabaseName = 9, kHeading = 10, kReferenceField = 11, kCalculationField = 12, kFieldKind = 13,
    kNamedTable = 14, kNamedPicture = 15, kComment = 16
};
constexpr int kFieldReference = 21, kFieldCalculation = 8;
// Named-object entries that are never offered.
constexpr uint32_t kNamedHidden = 0x3;
// A drawing object that keeps its own layer.
constexpr uint32_t kNamedOwnLayer = 0x8;
constexpr uint32_t kLabels[kGoToKindCount] = {16833, 16834, 16835, 16838, 16839, 16837, 16840, 16841, 16842,
                                               16843, 16844, 16845, 16846, 16847, 16848, 16849, 16836};

struct FieldKindRow {
    int type, subtype;
};
// Row i belongs to the i-th name of the language string list. A name found at position 3 gives
// type 2, subtype 2.
constexpr FieldKindRow kFieldKindRows[18] = {{24, 0}, {2, 0}, {2, 1},  {2, 2},  {2, 3},  {2, 4}, {2, 5}, {0, 0}, {13, 0},
                                             {1, 0},  {14, 0}, {1, 1}, {5, 0},  {19, 0}, {20, 0}, {6, 0}, {6, 1}, {4, 0}};

// Shared by all openings of the dialog. OnKindChanged keeps it within the valid range, and the
// handlers use it in place of asking the kind list.
int gRememberedKind = 0;

bool IsNumberKind(int kind) { return kind == kPage || kind == kFlagged || kind == kMarked || kind == kDatabaseRun; }
// These kinds are found by walking on from the cursor, so they have no position in a list of
// targets and the entry's text decides.
bool IsSearchKind(int kind) { return kind == kDatabaseName || kind == kFieldKind; }

// The drawing object an entry stands for: its own, or the one an inline
// drawing object carries.
const DrawObject* DrawingOfEntry(const NamedObjectEntry& e) {
    if (e.isDrawing) return static_cast<const DrawObject*>(e.object);
    const auto* object = static_cast<const InlineObject*>(e.object);
    return object->type == kObjectDrawing ? static_cast<const DrawingInlineObject*>(object)->drawObject : nullptr;
}

// Whether a named object is offered for the kind in a document of the
// view mode: tables for 14, picture frames for 15, any for 5; in page
// views drawing objects only on a layer of their own, in the text views
// only inline objects in the text.
bool OffersNamedObject(const NamedObjectEntry& e, int kind, int viewMode) {
    if (!e.object || (e.flags & kNamedHidden)) return false;
    // Stays null for a drawing object, which is why a drawing is refused as a table. The inline
    // flags below are read only after drawings have been turned away.
    const auto* object = e.isDrawing ? nullptr : static_cast<const InlineObject*>(e.object);
    if (kind == kNamedTable && (!object || object->type != kObjectTable)) return false;
    if (kind == kNamedPicture) {
        const DrawObject* drawing = DrawingOfEntry(e);
        if (!drawing || drawing->Kind() != kShapePictureFrame) return false;
    }
    if (viewMode == 1 && e.isDrawing && !(e.flags & kNamedOwnLayer)) return false;
    if (viewMode == 2 || viewMode == 3) {
        if (e.isDrawing) return false;
        if (!(object->flags & kObjectInText)) return false;
    }
    return true;
}

void NameOfEntry(const NamedObjectEntry& e, wchar_t* out, int units) {
    out[0] = 0;
    if (e.isDrawing) static_cast<const DrawObject*>(e.object)->CopyName(out, units);
    else std::swprintf(out, size_t(units), L"%ls", static_cast<const InlineObject*>(e.object)->name);
}

// The next database field of the one name, in the name list form the
// search takes.
int GoToDatabaseNamed(View* view, int backward, const wchar_t* name, uint32_t message) {
    // The name list ends with an empty name, so one name takes two closing zeros: "ab" is stored
    // as a, b, 0, 0. The two extra units leave room for the second zero after the longest name.
    wchar_t names[kEntryUnits + 2] = L"";
    std::swprintf(names, kEntryUnits, L"%ls", name);
    names[std::wcslen(names) + 1] = 0;
    return names[0] ? GoToDatabaseField(view, backward, names, message) : 0;
}

// Control 19 and command 1, which is IDOK, share one handler, so confirming the dialog jumps to
// the target. Search kinds can be reached that way too, although their button is disabled.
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

// Compares the whole name exactly, including case. The limit of 18 keeps i inside kFieldKindRows
// even if the language file holds more names; type and subtype stay untouched when nothing
// matches.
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
    DialogControl* const members[] = {&kinds, &label, &entry, &hint, &previous, &next, &goTo};
    static const int ids[] = {10, 14, 15, 16, 17, 18, 19};
    return EnumerateBoundMembers(this, members, ids, index);
}

// Needs view to be set. The lists built here show the document as it was at opening and are not
// renewed while the dialog runs; the other lists wait for PrepareKindList.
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
    // The pool is tested and not the built flag, so memory from a collection that reported failure
    // is released too.
    if (flagged.pool) FreePoolHolder(&flagged);
    if (marked.pool) FreePoolHolder(&marked);
    if (keysBuilt) FreeDatabaseKeySet(&keys, view ? view->document : nullptr);
    FreeNameList(referenceFields);
    FreeNameList(calculationFields);
    referenceFields = calculationFields = nullptr;
    flaggedBuilt = markedBuilt = keysBuilt = 0;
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

// For list kinds this counts the items in the entry, so the result holds only while the entry is
// filled for that kind. A document without laid-out pages still counts as one page.
int GoToDialog::TargetCount(int kind) {
    if (kind == kPage) return view->document->pageCount > 0 ? view->document->pageCount : 1;
    if (kind == kFlagged) return flagged.count;
    if (kind == kMarked) return marked.count;
    if (kind == kDatabaseRun) return keys.runCount;
    return entry.GetCount();
}

NameList* GoToDialog::FieldList(int kind) { return kind == kReferenceField ? referenceFields : calculationFields; }

// Builds a list the first time its kind is chosen and keeps it until FreeLists. A build that
// returns 0 or nullptr is tried again at the next choice. kDatabaseRun and kDatabaseName share one
// key set.
void GoToDialog::PrepareKindList(int kind) {
    Document* doc = view->document;
    switch (kind) {
        case kFlagged:
            if (!flaggedBuilt) flaggedBuilt = CollectFlaggedParagraphStarts(doc, &flagged);
            break;
        case kMarked:
            if (!markedBuilt) markedBuilt = BuildMarkedParagraphList(doc, &marked);
            break;
        case kDatabaseRun:
        case kDatabaseName:
            if (!keysBuilt) keysBuilt = BuildDatabaseKeySet(doc, &keys);
            break;
        case kReferenceField:
            if (!referenceFields) referenceFields = CollectListedItems(doc, kFieldReference);
            break;
        case kCalculationField:
            if (!calculationFields) calculationFields = CollectListedItems(doc, kFieldCalculation);
            break;
        default: break;
    }
}

bool GoToDialog::ListTarget(int kind, int n, Story** story, Paragraph** paragraph) {
    if (n < 0 || n >= TargetCount(kind)) return false;
    if (kind == kDatabaseRun) {
        *story = keys.runs[n].story;
        *paragraph = keys.runs[n].first;
    } else {
        const ParagraphListItem& item = (kind == kFlagged ? flagged : marked).items[n];
        *story = item.story;
        *paragraph = item.paragraph;
    }
    return *story && *paragraph;
}

// Fills the entry in sorted order, so a row's position says nothing about the index in
// namedObjects. GoToTarget therefore goes to these objects by name, and an object without a name
// is left out.
void GoToDialog::FillNamedObjects(int kind) {
    Document* doc = view->document;
    if (!doc) return;
    std::vector<std::wstring> names;
    wchar_t name[kDrawObjectNameUnits];
    for (int i = 0; i < doc->namedCount; ++i) {
        const NamedObjectEntry& e = doc->namedObjects[i];
        if (!OffersNamedObject(e, kind, doc->viewMode)) continue;
        NameOfEntry(e, name, kDrawObjectNameUnits);
        if (name[0]) names.emplace_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return CompareWideStrings(a.c_str(), b.c_str(), 0) < 0; });
    for (const std::wstring& n : names) entry.AddString(n.c_str());
    // The object at the cursor stands chosen.
    if (view->cursorKind == kCursorFrame && view->selectedFrame && view->selectedFrame->name[0]) {
        const int at = entry.FindExact(-1, view->selectedFrame->name);
        if (at >= 0) entry.SetSelection(at);
    }
}

// Stores the kind first, then rebuilds the entry, its label and the buttons for it. A list
// selection out of range falls back to 0, the page kind.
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
        case kNamedObject:
        case kNamedTable:
        case kNamedPicture: FillNamedObjects(kind); break;
        case kFlagged:
        case kMarked:
        case kDatabaseRun: {
            PrepareKindList(kind);
            Story* story = nullptr;
            Paragraph* paragraph = nullptr;
            // Choosing one of these kinds already moves the cursor to the first target. The entry
            // stays empty, which ReadTargetEntry reads as number 1.
            if (ListTarget(kind, 0, &story, &paragraph)) {
                TextPosition at{paragraph, 0, 0, 0};
                SetViewCursorSimple(view, story, &at, nullptr);
                SyncCursorWithLayout(view, 0, 1);
            }
            break;
        }
        case kDatabaseName:
            PrepareKindList(kind);
            for (int i = 0; keysBuilt && i < keys.count; ++i)
                if (KeyName(keys.entries[i])[0]) entry.AddString(KeyName(keys.entries[i]));
            break;
        case kReferenceField:
        case kCalculationField: {
            PrepareKindList(kind);
            NameList* list = FieldList(kind);
            for (int i = 0; list && GetNameText(list, i); ++i) entry.AddString(GetNameText(list, i));
            break;
        }
        case kFieldKind:
            for (int i = 0; fieldKinds && i < fieldKindCount; ++i) entry.AddString(ListText(fieldKinds, i));
            break;
        case kComment:
            // Every comment gets a row, with a general text if it has none of its own, because the
            // row number is passed to GetCommentFrame. Skipping an empty comment would shift all
            // later rows.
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

// Returns the 0-based target, or -1 when the entry matches nothing, and leaves the matching item
// in text, which must hold kEntryUnits units. For search kinds -1 is no failure, since the typed
// text is enough.
int GoToDialog::ReadTargetEntry(int kind, wchar_t* text) {
    text[0] = 0;
    entry.GetText(text, kEntryUnits);
    if (IsNumberKind(kind)) {
        const int count = TargetCount(kind);
        // Text that is no number reads as 0 and ends at the first target. With 5 pages, "12"
        // becomes 11, is cut to 4 and is shown as 5.
        int index = int(std::wcstol(text, nullptr, 10)) - 1;
        if (index > count - 1) index = count - 1;
        // This test comes last so that an empty list, where the cut gives -1, still returns 0;
        // ListTarget refuses that index.
        if (index < 0) index = 0;
        wchar_t shown[16];
        std::swprintf(shown, 16, L"%d", index + 1);
        entry.SetText(shown);
        return index;
    }
    int selection = entry.GetSelection();
    if (selection < 0 && text[0]) {
        // A matching item comes before a row number: "3" picks the third row only if no item
        // matches that text.
        selection = entry.FindString(-1, text);
        if (selection < 0 && !IsSearchKind(kind)) {
            wchar_t* end = nullptr;
            const long n = std::wcstol(text, &end, 10);
            if (end && !*end && n >= 1 && n <= entry.GetCount()) selection = int(n - 1);
        }
        if (selection >= 0 && selection < entry.GetCount()) entry.SetSelection(selection);
        else selection = -1;
    }
    // Replaces a partly typed name by the full item, because bookmarks and named objects are
    // looked up by text.
    if (selection >= 0) entry.GetItemText(selection, text, kEntryUnits);
    return selection;
}

void GoToDialog::GoToTarget(int kind, int index, const wchar_t* text) {
    Document* doc = view->document;
    switch (kind) {
        case kPage: GoToPage(view, -1, index); break;
        case kSection:
            // The section list may have more entries than there are runs of pages. A failed jump
            // then goes to the last run: with count 3, ordinal 2.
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
        case kNamedObject:
        case kNamedTable:
        case kNamedPicture: GoToObjectByName(view, text); break;
        case kFlagged:
        case kMarked:
        case kDatabaseRun: {
            current[kind - kFlagged] = index;
            Story* story = nullptr;
            Paragraph* paragraph = nullptr;
            if (ListTarget(kind, index, &story, &paragraph)) {
                TextPosition at{paragraph, 0, 0, 0};
                SetViewCursorSimple(view, story, &at, nullptr);
            }
            break;
        }
        case kDatabaseName:
            // Searches on in the last direction with message 0; if that fails, the direction is
            // turned and kTextNoTarget is passed for a second failure. The turned direction stays
            // for the next search.
            if (!GoToDatabaseNamed(view, direction, text, 0)) {
                direction = direction ? 0 : 1;
                GoToDatabaseNamed(view, direction, text, kTextNoTarget);
            }
            break;
        case kReferenceField:
        case kCalculationField:
            if (NameEntry* e = GetNameEntry(FieldList(kind), index)) GoToNameEntry(view, e);
            break;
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
    // A page or section is shown from its page's top edge (GoToPage).
    if (kind != kPage && kind != kSection) ScrollCursorIntoView(view, 0x1001, 1);
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
    // The index used may differ from what was typed, and Step reads its starting point from the
    // entry, so the entry must show the target reached.
    if (IsNumberKind(kind)) {
        wchar_t shown[16];
        std::swprintf(shown, 16, L"%d", index + 1);
        entry.SetText(shown);
    } else if (!IsSearchKind(kind) && index >= 0) {
        entry.SetSelection(index);
    }
}

// With 5 targets and index 4, Next is off and Previous on. A search has no known end, so both stay
// on, and goTo is off because the direction comes from the other two.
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
    // Picking a name of a search kind only fills the entry; Previous or Next starts the search.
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

// Starts from the target shown in the entry, not from the cursor's place; search kinds are the
// exception and walk on from the cursor. The callers pass -1 or 1 as delta.
void GoToDialog::Step(int delta) {
    const int kind = gRememberedKind;
    wchar_t text[kEntryUnits] = L"";
    const int index = ReadTargetEntry(kind, text);
    if (IsSearchKind(kind)) {
        int type = 0, subtype = 0;
        if (kind == kFieldKind ? !LookUpFieldKind(text, fieldKinds, fieldKindCount, &type, &subtype) : !text[0]) {
            ShowMessageBox(App().frameWindow, kTextNoTarget, kTextGoToCaption, MB_ICONEXCLAMATION);
            return;
        }
        // A selection is stepped past on the side of the search.
        if (view->cursorKind == kCursorSelection) {
            TextPosition start{}, end{};
            GetOrderedSelection(view, &start, &end);
            const TextPosition& at = delta < 0 ? start : end;
            SetViewCursorSimple(view, view->story, &at, nullptr);
        }
        // Kept in the dialog, so that a later OnGoTo searches the same way.
        direction = delta < 0 ? 1 : 0;
        if (kind == kFieldKind) GoToNextField(view, direction, type, subtype, kTextNotFound);
        else GoToDatabaseNamed(view, direction, text, kTextNoTarget);
        ScrollCursorIntoView(view, 0x1001, 1);
        if (view->window) InvalidateRect(view->window, nullptr, FALSE);
        return;
    }
    if (index < 0) {
        ShowMessageBox(App().frameWindow, kTextNoTarget, kTextGoToCaption, MB_ICONEXCLAMATION);
        return;
    }
    // From index 2 of 5, Next gives 3; from 4 it gives 5, which is cut back to 4, so the last
    // target is visited again.
    int target = index + delta;
    const int count = TargetCount(kind);
    if (target > count - 1) target = count - 1;
    if (target < 0) target = 0;
    // The text must change with the index, or a bookmark or named object would be looked up under
    // the old name.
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

// Owns the dialog from creation to delete, which also frees its lists through the destructor.
// Presets 1 to 3 choose the kind shown first; any other nonzero preset opens with the remembered
// one.
int RunGoToDialog(View* view, int preset) {
    if (!view || !view->document) return 0;
    const int saved = gRememberedKind;
    if (preset == 1) gRememberedKind = kPage;
    else if (preset == 2 || preset == 3) gRememberedKind = kSection;
    // The page count and the section runs have to cover the whole document before the lists are
    // built and the limits are read.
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
    // A kind chosen during a preset opening is forgotten afterwards; only an opening with preset 0
    // changes what the next one starts with.
    if (preset) gRememberedKind = saved;
    return result ? 1 : 0;
}
