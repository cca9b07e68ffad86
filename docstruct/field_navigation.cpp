// The go-to search over field records and objects, and the search for a
// field within a range.
#include "docstruct/field_navigation.h"

#include <cwchar>

#include "base/string_functions.h"
#include "base/base_hooks.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docmodel/drawing_model_hooks.h"
#include "services/language_file.h"
#include "docmodel/editing_view.h"

namespace {

constexpr uint32_t kTextGoToCaption = TEXT_ID(16156);
constexpr uint32_t kTextNoFurther = TEXT_ID(16132);
constexpr UINT kIconExclamation = MB_ICONEXCLAMATION;
// FieldMatches refuses this type before any other test, so even a search for any field passes over
// it.
constexpr int kFieldNeverFound = 18;
constexpr int kDrawingLinkedPicture = 17;
constexpr int kSearchFields = 41;
constexpr int kSearchObjects = 105;
constexpr int kSearchObjectsWholeDocument = 233;

// Null when the item would run past the paragraph's end; the handle starts two units into the
// item.
InlineObject* ObjectAtItem(const Document* doc, const Paragraph* p, int pos) {
    if (pos + kObjectEscUnits > p->length) return nullptr;
    return ObjectFromHandle(doc, HandleAt(p->text + pos + 2));
}

// A merge-field record names its field in a list of terminated names.
bool RecordNamesMergeField(const uint16_t* record, const wchar_t* name) {
    const wchar_t* payload = FieldTextAt(record, kFieldHeadUnits);
    const int n = FieldPayloadUnits(record);
    for (int i = 0; i < n;) {
        int end = i;
        while (end < n && payload[end]) ++end;
        // A last name without terminator is not compared, since the comparison would read past the
        // payload.
        if (end == n) return false;
        if (end > i && CompareWideStrings(payload + i, name, 0) == 0) return true;
        i = end + 1;
    }
    return false;
}

// The order of the tests matters: merge fields are settled before the any-field test, so only a
// search for their own kind stops at them.
bool FieldMatches(const uint16_t* record, const FieldSearchData* data) {
    const int type = FieldType(record);
    if (type == kFieldNeverFound) return false;
    if (type == kFieldMergeField)
        return data->kind == kFieldMergeField && (!data->mergeFieldName || RecordNamesMergeField(record, data->mergeFieldName));
    if (data->kind == kFieldSearchAnyField) return true;
    if (type != data->kind) return false;
    switch (type) {
        case kFieldPageNumber:
        case kFieldTotalPages: return FieldByte(record, kPageNumberKindByte) == data->subkind;
        case kFieldDateTime: return FieldByte(record, kDateKindByte) == data->subkind;
        case kFieldPageCount: {
            const int low = FieldByte(record, kTextFieldSubtypeByte);
            // Subkind 0 stands for subtypes below 10 and any other subkind for those above 9:
            // subtype 12 matches subkind 1 but not 0.
            return data->subkind ? low > 9 : low < 10;
        }
        default: return true;
    }
}

// Tables and drawings are settled first, so type 0 passes over both. A drawing matches only as a
// linked picture, and only if it has a draw object of that kind.
bool ObjectMatches(const InlineObject* object, const ObjectSearchData* data) {
    if (object->type == kObjectTable) return data->type == kObjectTable;
    if (object->type == kObjectDrawing) {
        const DrawObject* drawing = static_cast<const DrawingInlineObject*>(object)->drawObject;
        return data->type == kObjectLinkedPicture && drawing && GetDrawingModelHooks().kind(drawing) == kDrawingLinkedPicture;
    }
    return data->type == 0 || data->type == object->type;
}

void SetRange(SearchRange* out, Story* story, Paragraph* p, int start, int end) {
    out->story = story;
    out->start = TextPosition{p, uint16_t(start), 0, 0};
    out->end = TextPosition{p, uint16_t(end), 0, 0};
}

// One matcher walk over a story, forward or backward; the field test or
// the object test decides at each item.
struct Walk {
    bool fields;
    void* data;
    // The search function that started this walk. It is handed on to the text inside objects and
    // notes, so that the same test and direction apply at every depth.
    SearchMatcher self;
};

// 1 when the item at pos matched (out filled) or its inside held a match.
int TestItem(const Walk& w, Story* story, Paragraph* p, int pos, int units, bool backward, SearchRange* out) {
    Document* doc = story->doc;
    if (p->text[pos] == kEscField) {
        // A mark that refers to its note leads into the note's text.
        if (FieldType(p->text + pos) == kFieldNoteMark && FieldByte(p->text + pos, kNoteReferenceByte) == 1) {
            // The mark itself is never offered to FieldMatches; only the note's content can give a
            // match.
            InlineObject* note = NoteOfMark(doc, p->text + pos);
            if (!note) return 0;
            return backward ? SearchInObjectBackward(note, w.self, w.data, out) : SearchInObject(note, w.self, w.data, out);
        }
        if (w.fields && FieldMatches(p->text + pos, static_cast<FieldSearchData*>(w.data))) {
            // A found field is covered whole, from its first unit to the one after its last; a
            // found object, below, gets an empty range at its start.
            SetRange(out, story, p, pos, pos + units);
            return 1;
        }
        return 0;
    }
    InlineObject* object = ObjectAtItem(doc, p, pos);
    if (!object) return 0;
    // A matching object is reported without looking inside it. In a field search each object goes
    // straight on to the search of its content.
    if (!w.fields && ObjectMatches(object, static_cast<ObjectSearchData*>(w.data))) {
        SetRange(out, story, p, pos, pos);
        return 1;
    }
    return backward ? SearchInObjectBackward(object, w.self, w.data, out) : SearchInObject(object, w.self, w.data, out);
}

// Packs the walk and its direction into the single `user` pointer that WalkStoryItems passes
// through.
struct DirectedWalk {
    const Walk* walk;
    bool backward;
};

int VisitSearchItem(Story* story, Paragraph* p, int pos, int units, void* user, SearchRange* out) {
    const auto* d = static_cast<const DirectedWalk*>(user);
    return TestItem(*d->walk, story, p, pos, units, d->backward, out);
}

int RunWalk(const Walk& w, Story* story, const TextPosition* start, bool backward, SearchRange* out) {
    // A local is enough here, because WalkStoryItems makes all its visits before it returns.
    DirectedWalk d{&w, backward};
    return WalkStoryItems(story, start, backward, VisitSearchItem, &d, out);
}

// Form fields: check boxes and drop-down lists (mode 0), or drop-down
// lists only (mode 1); the objects an item holds are searched inside.
struct FormFieldWalk {
    int mode;
    bool backward;
};

bool IsWantedFormField(const InlineObject* object, int mode) {
    if (object->type == kObjectDropDown) return true;
    return mode == 0 && object->type == kObjectCheckBox;
}

// Declared ahead because the calls form a circle: VisitFormField passes these to the search inside
// an object, and they start a new walk with VisitFormField.
int FormFieldForward(Story* story, const TextPosition* start, void* data, SearchRange* out);
int FormFieldBackward(Story* story, const TextPosition* start, void* data, SearchRange* out);

int VisitFormField(Story* story, Paragraph* p, int pos, int units, void* user, SearchRange* out) {
    const auto* w = static_cast<const FormFieldWalk*>(user);
    // Field records are passed over, note marks included, so unlike TestItem this visitor does not
    // go into the text of notes.
    if (p->text[pos] != kEscObject || units != kObjectEscUnits) return 0;
    InlineObject* object = ObjectAtItem(story->doc, p, pos);
    if (!object) return 0;
    if (IsWantedFormField(object, w->mode)) {
        SetRange(out, story, p, pos, pos + units);
        return 1;
    }
    // The nested search takes a plain pointer to the mode; the direction is carried by which of
    // the two functions is passed.
    int mode = w->mode;
    return w->backward ? SearchInObjectBackward(object, FormFieldBackward, &mode, out)
                       : SearchInObject(object, FormFieldForward, &mode, out);
}

int FormFieldForward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    FormFieldWalk w{*static_cast<int*>(data), false};
    return WalkStoryItems(story, start, false, VisitFormField, &w, out);
}

int FormFieldBackward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    FormFieldWalk w{*static_cast<int*>(data), true};
    return WalkStoryItems(story, start, true, VisitFormField, &w, out);
}

// Message 0 means a silent miss. The answer is 0 in both cases, so callers can return it as their
// own result.
int ReportNotFound(View* view, uint32_t message) {
    if (message) BaseMessageBox(view->window, message, kTextGoToCaption, kIconExclamation);
    return 0;
}

}  // namespace

// Going forward, an item that begins exactly at `start` is tested; going backward, only items
// before it are. Neither direction looks inside objects or notes: that is left to the visitor.
int WalkStoryItems(Story* story, const TextPosition* start, bool backward, StoryItemVisitor visit, void* user,
                   SearchRange* out) {
    int pos = start->offset;
    if (!backward) {
        for (Paragraph* p = start->paragraph; p; p = p->next, pos = 0) {
            while (pos < p->length) {
                const uint16_t u = p->text[pos];
                int units = 1;
                if (u == kEscField) {
                    units = SoundFieldRecordAt(p->text, pos, p->length);
                    if (units && visit(story, p, pos, units, user, out)) return 1;
                    // A field mark without a sound record counts as one plain unit, so the scan
                    // goes on with the units right behind it.
                    if (!units) units = 1;
                } else if (u == kEscObject && pos + kObjectEscUnits <= p->length) {
                    units = kObjectEscUnits;
                    if (visit(story, p, pos, units, user, out)) return 1;
                } else if (u == kEscFormat && pos + kFormatEscUnits <= p->length) {
                    // Format items are not visited but must be jumped whole, or their inner units
                    // could be taken for field or object marks.
                    units = kFormatEscUnits;
                }
                pos += units;
            }
        }
        return 0;
    }
    for (Paragraph* p = start->paragraph; p; p = p->prev) {
        // Each earlier paragraph is entered at its end. In the first one only an offset beyond the
        // text is pulled back.
        if (p != start->paragraph || pos > p->length) pos = p->length;
        while (pos > 0) {
            // The loop relies on this step landing on the start of an item and always moving back
            // by at least one unit.
            pos = StepBackInText(p->text, pos);
            const uint16_t u = p->text[pos];
            if (u == kEscField) {
                const int units = SoundFieldRecordAt(p->text, pos, p->length);
                if (units && visit(story, p, pos, units, user, out)) return 1;
            } else if (u == kEscObject && pos + kObjectEscUnits <= p->length) {
                if (visit(story, p, pos, kObjectEscUnits, user, out)) return 1;
            }
        }
    }
    return 0;
}

// Passes itself as `self`, so nested texts come back through this function. `data` must point to a
// FieldSearchData, because the true flag makes TestItem cast it to that type.
int FieldSearchForward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    return RunWalk(Walk{true, data, FieldSearchForward}, story, start, false, out);
}
int FieldSearchBackward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    return RunWalk(Walk{true, data, FieldSearchBackward}, story, start, true, out);
}
// The false flag makes TestItem read `data` as an ObjectSearchData; field records then never
// match, though note marks still lead into their notes.
int ObjectSearchForward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    return RunWalk(Walk{false, data, ObjectSearchForward}, story, start, false, out);
}
int ObjectSearchBackward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    return RunWalk(Walk{false, data, ObjectSearchBackward}, story, start, true, out);
}

int GoToNextField(View* view, int backward, int kind, int subkind, uint32_t message) {
    // With no merge-field name given, a search for merge fields stops at each of them, whatever it
    // names.
    FieldSearchData data{kind, subkind, nullptr};
    if (SearchWithCallbacks(view, FieldSearchForward, FieldSearchBackward, &data, backward, kSearchFields)) return 1;
    return ReportNotFound(view, message);
}

int GoToNextObject(View* view, int backward, int wholeDocument, int type, uint32_t message) {
    ObjectSearchData data{type, 0, 0};
    const int flags = wholeDocument ? kSearchObjectsWholeDocument : kSearchObjects;
    if (SearchWithCallbacks(view, ObjectSearchForward, ObjectSearchBackward, &data, backward, flags)) return 1;
    return ReportNotFound(view, message);
}

int FindNextFormFieldResult(View* view, int backward, int mode) {
    // Without a view there is no window to own the message box, so this miss is silent.
    if (!view) return 0;
    // The mode travels as a pointer to this parameter, which FormFieldForward and
    // FormFieldBackward read back as an int.
    if (SearchWithCallbacks(view, FormFieldForward, FormFieldBackward, &mode, backward, kSearchObjects)) return 1;
    return ReportNotFound(view, kTextNoFurther);
}

// `end` must not lie before `start`, as the loop stops only at the end's paragraph or the last
// one. The result points into the paragraph's own text, so writing through it changes the
// document. Objects and notes are not entered.
uint16_t* FindFieldInRange(const TextPosition* start, const TextPosition* end, int type) {
    int pos = start->offset;
    for (Paragraph* p = start->paragraph; p; p = p->next, pos = 0) {
        // The limit applies to where a record begins: with the end at offset 10, a record that
        // starts at 8 is still found although it reaches past 10.
        const int limit = p == end->paragraph ? end->offset : p->length;
        while (pos < limit && pos < p->length) {
            const int units = p->text[pos] == kEscField ? SoundFieldRecordAt(p->text, pos, p->length) : 0;
            if (units) {
                if (FieldType(p->text + pos) == type) return GetFieldData(p->text + pos);
                pos += units;
            } else {
                const int step = EscapeUnitsAt(p->text, pos);
                // Broken field records and steps below 1 move on by a single unit, so the loop
                // always advances.
                pos += (p->text[pos] == kEscField || step < 1) ? 1 : step;
            }
        }
        if (p == end->paragraph) break;
    }
    return nullptr;
}
