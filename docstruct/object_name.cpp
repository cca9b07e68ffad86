/*
 * Keeps the names of inline and drawing objects distinct, makes default names and finds objects by
 * name. A default name is the label of the object's type followed by a number above those already
 * used with that label, so it depends on a walk over the inline objects and the drawing layers.
 * Between BeginDefaultObjectNames and EndDefaultObjectNames the inline part of that walk is kept
 * per label in a thread-local record. EnsureObjectNamesInRange applies the naming to the inline
 * objects in a stretch of text, including stories nested inside them and in notes. The rest serves
 * the list of named objects and moves the cursor to an object.
 */
#include "docstruct/object_name.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/string_functions.h"
#include "base/base_hooks.h"
#include "docmodel/document.h"
#include "docmodel/view_notifications.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/note_records.h"
#include "docstruct/object_walk.h"
#include "docmodel/drawing_model_hooks.h"
#include "services/language_file.h"
#include "docmodel/editing_view.h"

namespace {

constexpr uint32_t kTextEmptyName = TEXT_ID(25002);
constexpr uint32_t kTextNameInUse = TEXT_ID(25003);
constexpr uint32_t kTextCaption = TEXT_ID(1011);
constexpr int kLabelUnits = 100;
constexpr int kNameUnits = kDrawObjectNameUnits;

// Lookups, clash tests and the label match in Numbering all compare with mode 0. They need to
// agree: if the label match were stricter than the clash test, a new default name could equal an
// existing one.
bool SameName(const wchar_t* a, const wchar_t* b) { return CompareWideStrings(a, b, 0) == 0; }

// The drawing layers in the order names are looked up in: the main layer
// (-1), then each section's layer by section index.
template <typename F>
bool ForEachLayer(Document* doc, F&& f) {
    // A true result from f ends the walk, so a search stops at its first hit, while f that returns
    // false sees all the layers.
    if (doc->objectLayer && f(doc->objectLayer, kMainDrawingLayer)) return true;
    for (int i = 0; i < doc->sections.count; ++i) {
        DrawingPage* layer = doc->sections.items[i].objectLayer;
        if (layer && GetDrawingModelHooks().objectCount(layer) > 0 && f(layer, i)) return true;
    }
    return false;
}

// Calls f for the object and, for a group, its members; true when f did.
template <typename F>
bool VisitDrawing(DrawObject* object, F&& f) {
    // The visit hook takes a plain function pointer, so the callable and the result travel through
    // its user pointer. The inner function returns 0 to stop the walk and 1 to go on.
    struct Ctx {
        F* f;
        bool hit;
    } ctx{&f, false};
    GetDrawingModelHooks().visit(
        object,
        [](DrawObject* o, void* user) {
            auto* c = static_cast<Ctx*>(user);
            if ((*c->f)(o)) {
                c->hit = true;
                return 0;
            }
            return 1;
        },
        &ctx);
    return ctx.hit;
}

// A drawing object other than `except` on the layer with that name.
bool LayerHasName(DrawingPage* layer, const wchar_t* name, const void* except) {
    wchar_t own[kNameUnits];
    const DrawingModelHooks& drawing = GetDrawingModelHooks();
    for (int i = 0, n = drawing.objectCount(layer); i < n; ++i) {
        if (VisitDrawing(drawing.objectAt(layer, i), [&](DrawObject* o) {
                // The object to leave out is recognised by its address. False lets the walk go on,
                // so the other members of its group are still tested.
                if (o == except) return false;
                drawing.copyName(o, own, kNameUnits);
                return SameName(own, name);
            }))
            return true;
    }
    return false;
}

struct NameSearch {
    const wchar_t* name;
    const void* except;
    InlineObject* found;
};

int MatchInlineName(Document*, InlineObject* object, void* user, void*) {
    auto* search = static_cast<NameSearch*>(user);
    // Unnamed objects never match, and the excepted object is passed over so that it does not
    // clash with its own name.
    if (object != search->except && object->name[0] && SameName(object->name, search->name)) {
        search->found = object;
        return 0;
    }
    return 1;
}

InlineObject* FindInlineByName(Document* doc, const wchar_t* name, const void* except) {
    NameSearch search{name, except, nullptr};
    // The walk ends at the first match; without one, found keeps its null value.
    ForEachInlineObject(MatchInlineName, doc, true, &search, nullptr);
    return search.found;
}

// The C library's reading of a decimal number: blanks, a sign, digits.
uint32_t ReadNumber(const wchar_t* text) {
    while (*text == L' ' || *text == L'\t' || *text == L'\n' || *text == L'\r' || *text == L'\v' || *text == L'\f')
        ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    // Unsigned arithmetic makes a long row of digits wrap around, where signed arithmetic would be
    // undefined.
    uint32_t value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) value = value * 10u + uint32_t(*text - L'0');
    return negative ? 0u - value : value;
}

// Holds the search for the next free number of one label. It keeps only a pointer to the label, so
// the text must outlive it. Names can be fed in any order, because next only ever grows.
struct Numbering {
    const wchar_t* label;
    size_t labelLength;
    uint32_t next;

    void Look(const wchar_t* name) {
        if (wcslen(name) < labelLength || CompareWideStringsN(name, label, uint32_t(labelLength), 0) != 0) return;
        // With the label "Table", the name "Table7" reads 7 and raises next to 8; "Table2"
        // afterwards changes nothing, so gaps are not filled. A name without digits after the
        // label reads 0 and gives 1, which is the starting value.
        const uint32_t candidate = ReadNumber(name + labelLength) + 1u;
        if (candidate > next) next = candidate;
    }
    void LookDrawing(DrawObject* object) {
        wchar_t name[kNameUnits];
        VisitDrawing(object, [&](DrawObject* o) {
            GetDrawingModelHooks().copyName(o, name, kNameUnits);
            Look(name);
            // False keeps the visit going, so the names of all members of a group are read.
            return false;
        });
    }
};

// The inline object's group drawing, whose members' names count too.
DrawObject* InlineGroupDrawing(InlineObject* object) {
    if (object->type != kObjectDrawing) return nullptr;
    DrawObject* drawing = static_cast<DrawingInlineObject*>(object)->drawObject;
    // A drawing that is not a group gives null: it has no members, and the inline object's own
    // name is read separately.
    return drawing && GetDrawingModelHooks().kind(drawing) == kDrawGroupKind ? drawing : nullptr;
}

// Used when no run is open: own names and group members go into the number in one walk.
int NumberInline(Document*, InlineObject* object, void* user, void*) {
    auto* numbering = static_cast<Numbering*>(user);
    numbering->Look(object->name);
    if (DrawObject* group = InlineGroupDrawing(object)) numbering->LookDrawing(group);
    return 1;
}

// What the inline objects give a label while a run of default names is
// open: the number above their own names, and their group drawings, whose
// members may be among the objects the run names.
struct InlineNumbers {
    // The entry keeps its own copy of the label, since the caller's text lies in a local buffer
    // that is gone before the run ends.
    std::wstring label;
    uint32_t next = 1;
    std::vector<DrawObject*> groups;
};
struct DefaultNameRun {
    Document* doc = nullptr;
    int depth = 0;
    std::vector<InlineNumbers> labels;
};
// Each thread has its own run, so no lock is needed, but a run opened on one thread has no effect
// on another.
thread_local DefaultNameRun gNameRun;

struct InlineNumbering {
    Numbering numbering;
    std::vector<DrawObject*>* groups;
};

int NumberInlineOwnName(Document*, InlineObject* object, void* user, void*) {
    auto* n = static_cast<InlineNumbering*>(user);
    n->numbering.Look(object->name);
    // Only the group is noted here. Its members' names may change during the run and are read
    // again for each new name.
    if (DrawObject* group = InlineGroupDrawing(object)) n->groups->push_back(group);
    return 1;
}

// The inline objects' part of the numbering of the label, read once in a run.
void NumberInlineObjects(Document* doc, Numbering* numbering) {
    // Without an open run for this document the objects are read afresh, because nothing would
    // tell when a stored number is out of date.
    if (gNameRun.doc != doc || gNameRun.depth <= 0) {
        ForEachInlineObject(NumberInline, doc, true, numbering, nullptr);
        return;
    }
    const std::wstring label(numbering->label, numbering->labelLength);
    InlineNumbers* known = nullptr;
    for (InlineNumbers& entry : gNameRun.labels)
        if (entry.label == label) known = &entry;
    if (!known) {
        gNameRun.labels.emplace_back();
        known = &gNameRun.labels.back();
        known->label = label;
        // The walk starts at 1 and not at the caller's next, so the stored number reflects the
        // inline objects alone and suits later callers. The pointer to groups stays valid because
        // no label is added during the walk.
        InlineNumbering walk{{numbering->label, numbering->labelLength, 1}, &known->groups};
        ForEachInlineObject(NumberInlineOwnName, doc, true, &walk, nullptr);
        known->next = walk.numbering.next;
    }
    if (known->next > numbering->next) numbering->next = known->next;
    // The groups are read on each call, so a member named a moment ago already counts for the next
    // name.
    for (DrawObject* group : known->groups) numbering->LookDrawing(group);
}

// The capacity must be at least 1, since the terminator is written in any case.
void CopyLimited(wchar_t* out, int capacity, const wchar_t* text) {
    int n = 0;
    while (n < capacity - 1 && text[n]) {
        out[n] = text[n];
        ++n;
    }
    out[n] = 0;
}

void EnsureNamesInStory(Document* doc, Story* story, Paragraph* first, Paragraph* end, int depth);

void EnsureNamesInObjectStories(Document* doc, InlineObject* object, int depth) {
    // The depth grows with each step into an object, which is what ends the recursion between this
    // function and EnsureNamesInStory.
    ForEachObjectStory(doc, object, [&](Story* inner) { EnsureNamesInStory(doc, inner, nullptr, nullptr, depth + 1); });
}

void EnsureNamesInStory(Document* doc, Story* story, Paragraph* first, Paragraph* end, int depth) {
    if (!story || depth > kMarkWalkDepth) return;
    // A null first means the start of the story, and a null end lets the walk run on to the
    // story's last paragraph.
    if (!first) first = story->first;
    // The walk stops before end and also before a paragraph without a successor, so the last
    // paragraph of the chain is not scanned.
    for (Paragraph* para = first; para && para != end && para->next; para = para->next) {
        uint16_t* t = para->text;
        for (int pos = 0; pos < para->length;) {
            const uint16_t u = t[pos];
            // Escapes are stepped over as a whole. Stepping by single units would read their
            // contents as text, and a value in there could look like the start of another escape.
            if (u == kEscFormat) {
                pos += kFormatEscUnits;
            } else if (u == kEscObject && pos + kObjectEscUnits <= para->length) {
                // Only an escape whose second unit is 0 has its handle looked up; others are just
                // skipped.
                if (t[pos + 1] == 0) {
                    if (InlineObject* object = ObjectFromHandle(doc, HandleAt(t + pos + 2))) {
                        // The object is named before its inner stories, so the objects inside are
                        // already checked against its final name.
                        EnsureObjectName(doc, object, 0);
                        EnsureNamesInObjectStories(doc, object, depth);
                    }
                }
                pos += kObjectEscUnits;
            } else if (u == kEscField) {
                const int units = SoundFieldRecordAt(t, pos, para->length);
                if (!units) {
                    // A field code without a sound record is passed like a plain character, so the
                    // scan picks up again behind it.
                    ++pos;
                    continue;
                }
                uint16_t* record = t + pos;
                // The size is tested before the reference byte is read. The note's stories are
                // entered from the marks that have this byte set, and the note itself gets no name
                // here.
                if (FieldType(record) == kFieldNoteMark && FieldRecordUnits(record) >= kNoteMarkFieldUnits &&
                    FieldByte(record, kNoteReferenceByte))
                    EnsureNamesInObjectStories(doc, NoteOfMark(doc, record), depth);
                pos += units;
            } else {
                ++pos;
            }
        }
    }
}

struct NamedReport {
    View* view;
    NamedObjectCallback callback;
    void* data;
    int flags;
    int count;
};

int ReportInline(Document* doc, InlineObject* object, void* user, void*) {
    auto* report = static_cast<NamedReport*>(user);
    if (!IsNameableObject(object) || !object->name[0]) return 1;
    // Flag 4 also admits objects that are not active. Without it a read-only document reports
    // none, since IsObjectActive is false for all its objects.
    if (!(report->flags & 4) && !IsObjectActive(doc, object, false)) return 1;
    const int selected = report->view->cursorKind == kCursorFrame && report->view->selectedFrame == object;
    report->callback(object->name, selected, report->data);
    ++report->count;
    return 1;
}

// The entries of the named-object list that take part in formulas.
const NamedObjectEntry* ListedEntry(Document* doc, int n) {
    if (!doc || n < 0) return nullptr;
    for (int i = 0; i < doc->namedCount; ++i) {
        const NamedObjectEntry& entry = doc->namedObjects[i];
        if (!(entry.flags & kNamedInFormulas)) continue;
        // Entries that are left out do not use up a number: with entries 0 and 2 flagged for
        // formulas, n = 1 gives entry 2.
        if (n-- == 0) return &entry;
    }
    return nullptr;
}

void EntryName(const NamedObjectEntry* entry, wchar_t* out, int capacity) {
    if (capacity <= 0) return;
    // The name is emptied first, so an entry that has lost its object yields an empty name and not
    // old buffer contents.
    out[0] = 0;
    if (!entry->object) return;
    // The entry's object pointer is untyped; isDrawing alone decides which type it is read as.
    if (entry->isDrawing) GetDrawingModelHooks().copyName(static_cast<const DrawObject*>(entry->object), out, capacity);
    else CopyLimited(out, capacity, static_cast<const InlineObject*>(entry->object)->name);
}

}  // namespace

// The object that holds or will get the name is passed as object, so that its present name is not
// counted as a clash; null tests against all objects. The result does not depend on report, which
// only decides whether the refusal is shown.
int ValidateObjectName(Document* doc, const wchar_t* name, const void* object, int report) {
    if (!doc || !name) return 0;
    uint32_t refusal = 0;
    if (!name[0]) refusal = kTextEmptyName;
    else if (ForEachLayer(doc, [&](DrawingPage* layer, int) { return LayerHasName(layer, name, object); }) ||
             FindInlineByName(doc, name, object))
        refusal = kTextNameInUse;
    if (!refusal) return 1;
    if (report) BaseMessageBox(nullptr, refusal, kTextCaption, MB_OK);
    return 0;
}

// The old name is accepted before the clash test, because the object still carries it and would be
// found as its own rival. The inner check runs without a report, so the user sees one message at
// most.
int CheckRenamedObjectName(Document* doc, const wchar_t* newName, const wchar_t* oldName, int report) {
    uint32_t refusal = 0;
    if (!newName || !newName[0]) refusal = kTextEmptyName;
    else if (oldName && SameName(newName, oldName)) return 1;
    else if (!ValidateObjectName(doc, newName, nullptr, 0)) refusal = kTextNameInUse;
    if (!refusal) return 1;
    if (report) BaseMessageBox(nullptr, refusal, kTextCaption, MB_OK);
    return 0;
}

int GetDrawingTypeLabel(wchar_t* out, int capacity, const DrawObject* object) {
    if (!object || !out || capacity <= 0) return 0;
    // The type code, not the constructor's kind: the factory's shapes carry
    // their preset's code there.
    const int kind = GetDrawingModelHooks().typeCode(object);
    uint32_t id;
    // The ranges are tested before the general rule for codes below 100, which would otherwise
    // take them. Code 14 gets 25043, code 53 gets 26050, code 7 gets 26000 + 7 = 26007, and code
    // 200 falls through to 25042.
    if (kind == 18 || kind == 100 || kind == 102 || kind == 124) id = uint32_t(26000 + kind);
    else if (kind >= 50 && kind <= 58) id = TEXT_ID(26050);
    else if (kind >= 13 && kind <= 15) id = TEXT_ID(25043);
    else if (kind >= 500 && kind <= 599) id = TEXT_ID(25044);
    else if (kind < 100) id = uint32_t(26000 + kind);
    else id = TEXT_ID(25042);
    out[0] = 0;
    GetLanguageString(id, out, capacity);
    return 1;
}

int GetObjectTypeLabel(wchar_t* out, int capacity, const InlineObject* object) {
    if (!object || !out || capacity <= 0) return 0;
    uint32_t id;
    switch (object->type) {
        case kObjectFrame: id = TEXT_ID(26018); break;
        case kObjectTable: id = TEXT_ID(17113); break;
        case kObjectHorizontalRule: id = TEXT_ID(17114); break;
        case kObjectCheckBox: id = TEXT_ID(26020); break;
        case kObjectDropDown: id = TEXT_ID(26021); break;
        case kObjectDrawing:
            // An inline drawing without a drawing object gets 0 from there, and so no default
            // name.
            return GetDrawingTypeLabel(out, capacity, static_cast<const DrawingInlineObject*>(object)->drawObject);
        default: return 0;
    }
    out[0] = 0;
    GetLanguageString(id, out, capacity);
    return 1;
}

bool IsNameableObject(const InlineObject* object) { return object && (object->flags & kObjectInText); }

int MakeDefaultObjectName(Document* doc, wchar_t* out, int capacity, const void* object, int isDrawing) {
    if (!out || capacity <= 0 || !object) return 0;
    // An inline object that does not sit in the text gets an empty name, and that counts as
    // success.
    if (!isDrawing && !IsNameableObject(static_cast<const InlineObject*>(object))) {
        wmemset(out, 0, size_t(capacity));
        return 1;
    }
    wchar_t label[kLabelUnits] = {};
    const int labelled = isDrawing ? GetDrawingTypeLabel(label, kLabelUnits, static_cast<const DrawObject*>(object))
                                   : GetObjectTypeLabel(label, kLabelUnits, static_cast<const InlineObject*>(object));
    if (!labelled) return 0;
    Numbering numbering{label, wcslen(label), 1};
    // The inline objects and then the layers raise the same number, so the result lies above the
    // numbers of both.
    NumberInlineObjects(doc, &numbering);
    ForEachLayer(doc, [&](DrawingPage* layer, int) {
        const DrawingModelHooks& drawing = GetDrawingModelHooks();
        for (int i = 0, n = drawing.objectCount(layer); i < n; ++i) numbering.LookDrawing(drawing.objectAt(layer, i));
        return false;
    });
    wchar_t number[16];
    const int numberLength = swprintf(number, 16, L"%d", int(numbering.next));
    // There must be room for at least one character of the label, the number and the terminator.
    if (capacity < numberLength + 2) return 0;
    int labelLength = int(numbering.labelLength);
    // A long label is cut, never the number, which keeps the names apart. With capacity 10, a
    // label of 10 characters and the number 12, the label keeps 10 - 2 - 1 = 7 characters. Nothing
    // is put between the two parts.
    if (labelLength + numberLength > capacity - 1) labelLength = capacity - numberLength - 1;
    wmemcpy(out, label, size_t(labelLength));
    wmemcpy(out + labelLength, number, size_t(numberLength));
    out[labelLength + numberLength] = 0;
    return 1;
}

// Opens a run in which the inline objects are read once per label instead of once per name. It
// relies on these objects keeping their own names meanwhile, as a change to them does not reach
// the stored numbers. Calls may nest; each needs its EndDefaultObjectNames.
void BeginDefaultObjectNames(Document* doc) {
    if (gNameRun.depth > 0 && gNameRun.doc != doc) return;  // another document's run stays open
    if (gNameRun.depth++ == 0) {
        gNameRun.doc = doc;
        gNameRun.labels.clear();
    }
}

void EndDefaultObjectNames(Document* doc) {
    // This also ignores the end that belongs to a begin for another document, which was not
    // counted either.
    if (gNameRun.doc != doc || gNameRun.depth <= 0) return;
    if (--gNameRun.depth == 0) {
        gNameRun.doc = nullptr;
        // The stored numbers and group pointers hold only for the time of the run, so the
        // outermost end drops them.
        gNameRun.labels.clear();
    }
}

int EnsureObjectName(Document* doc, InlineObject* object, int mode) {
    if (!object || mode == 2) return 1;
    // The name array is terminated before it is read, because a name that fills it would let the
    // comparison run past its end.
    object->name[kObjectNameUnits - 1] = 0;
    // A name that is present and distinct is kept. The object is passed as the exception, so only
    // another object with the same name leads to a new one.
    if (!object->name[0] || !ValidateObjectName(doc, object->name, object, 0))
        MakeDefaultObjectName(doc, object->name, kObjectNameUnits, object, 0);
    return 1;
}

void EnsureObjectNamesInRange(Document* doc, Story* story, Paragraph* first, Paragraph* end) {
    // Either argument is enough: without a story the document's body is taken, without a document
    // the story's own.
    if (!doc && !story) return;
    if (!story) story = &doc->body;
    if (!doc) doc = story->doc;
    EnsureNamesInStory(doc, story, first, end, 0);
}

int FindNamedObject(Document* doc, const wchar_t* name, NamedObjectPlace* place) {
    if (!doc || !name || !name[0]) return 0;
    wchar_t own[kNameUnits];
    DrawObject* hit = nullptr;
    DrawingPage* hitLayer = nullptr;
    int hitIndex = 0;
    ForEachLayer(doc, [&](DrawingPage* layer, int index) {
        const DrawingModelHooks& drawing = GetDrawingModelHooks();
        // The test of hit ends the loop over the layer once an object or a group member has
        // matched.
        for (int i = 0, n = drawing.objectCount(layer); i < n && !hit; ++i)
            VisitDrawing(drawing.objectAt(layer, i), [&](DrawObject* o) {
                drawing.copyName(o, own, kNameUnits);
                if (!SameName(own, name)) return false;
                hit = o;
                return true;
            });
        if (hit) {
            hitLayer = layer;
            hitIndex = index;
        }
        return hit != nullptr;
    });
    // Drawing objects win over inline objects of the same name. When nothing is found, place is
    // left as it was.
    if (hit) {
        *place = NamedObjectPlace{hit, 1, hitLayer, hitIndex};
        return 1;
    }
    if (InlineObject* object = FindInlineByName(doc, name, nullptr)) {
        *place = NamedObjectPlace{object, 0, nullptr, kInlineObjectLayer};
        return 1;
    }
    return 0;
}

int ForEachNamedObject(View* view, NamedObjectCallback callback, void* data, int flags) {
    if (!view || !callback || !view->document) return 0;
    NamedReport report{view, callback, data, flags, 0};
    // Without flag 2 nothing is reported and the count is 0.
    if (flags & 2) ForEachInlineObject(ReportInline, view->document, true, &report, nullptr);
    // Drawing objects are reported when selected; the view keeps no drawing
    // selection yet, so there are none.
    return report.count;
}

bool IsObjectActive(Document* doc, const InlineObject* object, bool printing) {
    return object && IsObjectShown(doc, object, printing) && !doc->readOnly;
}

const void* GetListedNamedObject(Document* doc, int n) {
    // The numbering is that of ListedEntry, which counts only entries that take part in formulas,
    // so n is not an index into the document's list.
    const NamedObjectEntry* entry = ListedEntry(doc, n);
    return entry ? entry->object : nullptr;
}

int ListedNamedObjectOrdinal(Document* doc, const wchar_t* name) {
    wchar_t own[kNameUnits];
    for (int n = 0;; ++n) {
        const NamedObjectEntry* entry = ListedEntry(doc, n);
        // The end of the list is the only way out without a match, and a null document ends the
        // loop at once. An entry with an empty name uses up an ordinal but is never matched.
        if (!entry) return -1;
        EntryName(entry, own, kNameUnits);
        if (own[0] && SameName(own, name)) return n;
    }
}

bool GetListedNamedObjectName(Document* doc, int n, wchar_t* out, int capacity) {
    const NamedObjectEntry* entry = ListedEntry(doc, n);
    if (!entry || capacity <= 0) return false;
    EntryName(entry, out, capacity);
    // An entry whose object is gone or has no name gives false, with out set to the empty text.
    return out[0] != 0;
}

int GoToNamedObject(View* view, const wchar_t* name) {
    NamedObjectPlace place;
    // The order of the tests matters: place is filled only when the search succeeds, so isDrawing
    // may be read only after it. Drawing objects are refused, since the cursor move below needs an
    // inline object's anchor.
    if (!view || !FindNamedObject(view->document, name, &place) || place.isDrawing) return 0;
    const auto* object = static_cast<const InlineObject*>(place.object);
    // An object without an anchor in a story has no place in the text where the cursor could go.
    if (!object->anchorStory || !object->anchorParagraph) return 0;
    TextPosition pos{};
    pos.paragraph = object->anchorParagraph;
    pos.offset = uint16_t(object->anchorOffset);
    return GetViewNotifications().setViewCursorSimple(view, object->anchorStory, &pos, nullptr) ? 1 : 0;
}
