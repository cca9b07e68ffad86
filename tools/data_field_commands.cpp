/*
 * Inserts data and database fields at the cursor, finds database fields by name and steps the
 * document's record number through its data source. The number is kept in the document's
 * mergeValue; the tool strip shows it and also supplies a typed one. Both search directions share
 * one visitor, which receives the wanted names through the search's user pointer.
 */
#include "tools/data_field_commands.h"

#include <cwchar>

#include "base/memory.h"
#include "controls/strip_commands.h"
#include "dialogs/message_box.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/document_data_source.h"
#include "docstruct/field_navigation.h"
#include "docstruct/field_record.h"
#include "docstruct/search_callbacks.h"
#include "layout/document_changes.h"
#include "services/language_file.h"
#include "view/view_cursor.h"
#include "view/view_state.h"

namespace {

constexpr uint32_t kTextGoToCaption = TEXT_ID(16156);
constexpr int kStripSetText = 12;
constexpr int kStripGetText = 13;
constexpr int kSearchFields = 41;

struct DatabaseFieldSearch {
    const wchar_t* names;
};

// The names lie end to end, each with its terminator, and an empty one ends the list: in "City",
// "Name", "" the pointer moves 5 units to reach "Name". A null list matches nothing, and case
// counts.
bool NameInList(const wchar_t* names, const wchar_t* name) {
    for (const wchar_t* p = names; p && *p; p += wcslen(p) + 1)
        if (wcscmp(p, name) == 0) return true;
    return false;
}

int VisitDatabaseField(Story* story, Paragraph* para, int pos, int units, void* user, SearchRange* out) {
    const uint16_t* record = para->text + pos;
    // The order matters: type and payload are looked at only once the unit is known to start a
    // field, and the name is read only from a payload of at least 101 units.
    if (record[0] != kEscField || FieldType(record) != kFieldMergeField || FieldPayloadUnits(record) < 101) return 0;
    wchar_t name[kDatabaseFieldNameUnits + 1];
    GetDatabaseFieldName(record, name, kDatabaseFieldNameUnits);
    if (!NameInList(static_cast<DatabaseFieldSearch*>(user)->names, name)) return 0;
    out->story = story;
    out->start = TextPosition{para, uint16_t(pos), 0, 0};
    // The end lies just past the record: 30 units at position 10 give the range 10 to 40.
    out->end = TextPosition{para, uint16_t(pos + units), 0, 0};
    return 1;
}

int DatabaseFieldForward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    return WalkStoryItems(story, start, false, VisitDatabaseField, data, out);
}
int DatabaseFieldBackward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    return WalkStoryItems(story, start, true, VisitDatabaseField, data, out);
}

}  // namespace

int InsertDataField(View* view, int fieldIndex, int capacity, int flagByte) {
    if (capacity < 1 || capacity > 4096) return 0;
    // Sizes are in 16-bit units, hence the doubling: a capacity of 4096 takes 4108 * 2 = 8216
    // bytes.
    auto* record = static_cast<uint16_t*>(AllocMem(uint32_t(capacity + 12) * 2));
    if (!record) return 0;
    const int units = MakeDataField(record, fieldIndex, capacity, flagByte);
    const int done = InsertTextAtCursor(view->story, view, record, units, nullptr, 1) ? 1 : 0;
    FreeMem(record);
    return done;
}

int InsertDatabaseField(View* view, const wchar_t* name) {
    // Collapses the selection before the undo record is made; if that record fails, no text has
    // been changed.
    view->anchor = view->cursor;
    if (!RecordTextChangeUndo(view, int(kTextInsertDatabaseField), 0)) return 0;
    uint16_t record[kDatabaseFieldUnits];
    int size = kDatabaseFieldUnits;
    MakeDatabaseField(record, &size, name);
    const int done = InsertTextAtCursor(view->story, view, record, size, nullptr, 1) ? 1 : 0;
    view->updateFlags |= kViewRelayout;
    return done;
}

// ---- The record number in the tool strip

void ShowRecordNumber(Document* doc) {
    const DocumentMergeData* m = FindDocumentMergeData(doc);
    wchar_t text[24] = {};
    // Without a data source path the text stays empty, which blanks the control.
    if (m && m->dataSourcePath[0]) swprintf(text, 24, L"%d", doc->mergeValue);
    BroadcastStripCommand(kRecordNumberControl, kStripSetText, reinterpret_cast<intptr_t>(text), 0);
}

int StepRecordNumber(View* view, int how) {
    Document* doc = view->document;
    DocumentMergeData* m = GetDocumentMergeData(doc);
    if (!m || !m->dataSourcePath[0]) {
        ShowRecordNumber(doc);
        return 0;
    }
    int n = ProbeDataSource(m->dataSourcePath, m->dataSourceType, doc->fileName, 2);
    if (n < 0) n = 0;
    // A first record that holds names is not counted: 11 records leave 10. The test for 0 keeps an
    // empty source from giving -1.
    if (n != 0 && m->firstRecordNames) --n;
    const int c = doc->mergeValue;
    int next;
    if (how < 0) {
        // Stepping back from 1 reaches 0, so 0 is a valid record number.
        next = c > 1 ? c - 1 : 0;
    } else if (how == 0) {
        wchar_t typed[21] = {};
        BroadcastStripCommand(kRecordNumberControl, kStripGetText, reinterpret_cast<intptr_t>(typed), 0);
        typed[20] = 0;
        const long value = wcstol(typed, nullptr, 10);
        // With n = 10, typed 25 gives 10 and 7 stays 7; -3 gives 0, as does text without digits,
        // for which wcstol returns 0.
        next = value < 1 ? 0 : value > n ? n : int(value);
    } else {
        // A number beyond the source's end is pulled back: c = 12 with n = 10 gives 10.
        next = c < n ? c + 1 : n;
    }
    // An unchanged number returns before the document is marked modified.
    if (next == c) return 0;
    doc->mergeValue = next;
    ApplyDocumentChanges(doc, kChangeDataRecord);
    ShowRecordNumber(doc);
    SetDocumentModified(doc);
    return 1;
}

int GoToDatabaseField(View* view, int backward, const wchar_t* names, uint32_t message) {
    DatabaseFieldSearch data{names};
    if (SearchWithCallbacks(view, DatabaseFieldForward, DatabaseFieldBackward, &data, backward, kSearchFields)) return 1;
    // A message of 0 makes a failed search silent.
    if (message) ShowMessageBox(view->window, message, kTextGoToCaption, MB_ICONEXCLAMATION);
    return 0;
}
