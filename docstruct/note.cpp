/*
 * Ties footnotes and endnotes to the marks that refer to them: it builds, copies and releases mark
 * records, gives out numbers and lists the notes as layout numbers and places them. A mark holds a
 * handle to its note, a frame object, and the note's anchor leads back to the text inside the
 * mark. The lists stand in a global table by document and are reached through ListsOf, which first
 * drops notes no longer registered. NumberNoteMark sets a note's number and GetNoteMarkText turns
 * it into text, so numbering has to come first. Previews, caret jumps and searches read the same
 * records.
 */
#include "docstruct/note.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <unordered_map>
#include <unordered_set>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/section.h"
#include "docmodel/char_format.h"
#include "docmodel/view_notifications.h"
#include "docmodel/document.h"
#include "docmodel/object_handles_released.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/text_frames.h"
#include "base/base_hooks.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_navigation.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "docstruct/inline_object.h"
#include "docstruct/note_records.h"
#include "docstruct/number_text.h"
#include "docstruct/search_callbacks.h"
#include "docstruct/story_walk.h"
#include "services/language_file.h"
#include "services/shell_text.h"
#include "docmodel/field_kind_marks.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int kListGrowth = 5;
constexpr int kPreviewUnits = 50;
constexpr uint32_t kTextNoteStyle = TEXT_ID(16319);
constexpr uint32_t kTextNoMoreNotes = TEXT_ID(16977);
constexpr uint32_t kTextGoToCaption = TEXT_ID(16156);
constexpr uint16_t kNoteStyleFlags = 0x60;
constexpr int kNoteRaise = 20;
constexpr int kNoteSize = 80;
constexpr uint16_t kFormatEnd = 0x8000;
constexpr int kSearchNoteMarks = 40;

// The order matters: FormatNoteNumber takes the symbol by the remainder of the number, and doubles
// it from the fifth note on.
const wchar_t kSymbolMarks[4] = {L'*', 0x2020, 0x2021, 0x00A7};

// The note lists of one document, kept beside it until the document record
// holds them. The arrays are blocks of their own rather than of the
// document's heap, and the record remembers the heap it was made for, so
// that a document that was reset or freed leaves no list to read. Notes
// are freed with their marks at any time; an entry counts only while its
// note is still registered in the document's object table.
struct NoteLists {
    const Document* doc;
    const void* heap;
    // Index order is the order of adding, and the index is what AddPlacedNote writes into the
    // mark. The three lists share one shape: block, used count, capacity.
    InlineObject** placed;
    int32_t placedCount;
    int32_t placedCapacity;
    InlineObject** pending;
    int32_t pendingCount;
    int32_t pendingCapacity;
    // The notes layout has numbered and not yet placed.
    InlineObject** numbered;
    int32_t numberedCount;
    int32_t numberedCapacity;
    // The next number to give out, not the last one given; footnotes and endnotes count apart.
    int32_t counter;
    int32_t endnoteCounter;
    // The lists hold only registered notes: entries below these counts were
    // checked when the handle table had seen `releasesSeen` releases.
    int32_t placedChecked;
    int32_t pendingChecked;
    int32_t numberedChecked;
    uint32_t releasesSeen;
    // Where each placed note stands in `placed` (its first place), so that
    // asking whether a note is placed does not walk a list of every note
    // placed so far, once for each note laid out. Keyed by address only.
    std::unordered_map<const InlineObject*, int32_t>* placedAt;
    // The objects the handle table held when the handle table had seen
    // `registeredAt` releases, and those found registered since: only a
    // release takes an object out, and a release makes the set anew.
    std::unordered_set<const InlineObject*>* registered;
    uint32_t registeredAt;
    // The index of the first placed footnote and endnote (-1 for none), so
    // that asking at each page end whether notes wait for a section's end
    // does not walk every note placed so far.
    int32_t firstPlaced[2];
};

// Pointers to records rather than the records themselves, so that a NoteLists pointer stays good
// when this array grows.
NoteLists** gLists = nullptr;
int gListCount = 0;
int gListCapacity = 0;

// Compares addresses and does not read the document. The index holds until ForgetDocumentNotes,
// which moves the last record into the freed place.
int ListIndexOf(const Document* doc) {
    for (int i = 0; i < gListCount; ++i)
        if (gLists[i]->doc == doc) return i;
    return -1;
}

// Frees the old blocks before zeroing, so the pointers in the record must be valid or null on
// entry. Afterwards it is an empty record bound to the document's present heap.
void ClearLists(NoteLists* lists, const Document* doc) {
    delete lists->placedAt;
    delete lists->registered;
    FreeMem(lists->placed);
    FreeMem(lists->pending);
    FreeMem(lists->numbered);
    std::memset(lists, 0, sizeof(NoteLists));
    lists->doc = doc;
    lists->heap = doc->largePool;
    lists->counter = 1;
    lists->endnoteCounter = 1;
    lists->firstPlaced[0] = lists->firstPlaced[1] = -1;
}

bool InHandleTable(const Document* doc, const InlineObject* note) {
    const ObjectHandleTable& table = doc->objectHandles;
    for (int i = 0; i < table.count; ++i)
        if (table.objects[i] == note) return true;
    return false;
}

// Whether the note is still registered. A walk of the handle table for
// each entry cost notes times handles once a release had the lists
// checked again; the set is made once per release seen, and the table is
// walked only for an object not in it (registered since, or freed).
bool IsRegistered(NoteLists* lists, const Document* doc, const InlineObject* note, uint32_t releases) {
    if (!lists->registered || lists->registeredAt != releases) {
        const ObjectHandleTable& table = doc->objectHandles;
        delete lists->registered;
        lists->registered = new std::unordered_set<const InlineObject*>(table.objects, table.objects + table.count);
        lists->registeredAt = releases;
    }
    if (lists->registered->count(note)) return true;
    if (!InHandleTable(doc, note)) return false;
    lists->registered->insert(note);
    return true;
}

// Drops the entries from `checked` on (from 0 with `all`) whose note is
// no longer registered. Checking every entry each time the lists are read
// made each read cost notes times handles.
void DropFreedNotes(NoteLists* lists, const Document* doc, InlineObject** items, int32_t* count, int32_t* checked,
                    bool all, uint32_t releases) {
    // Entries below the checked count are kept without a look. With 3 checked of 5 and no release
    // since, just entries 3 and 4 are tested. Survivors move down in order, so the list keeps its
    // sequence but later indices can shrink.
    int kept = all ? 0 : std::min(*checked, *count);
    for (int i = kept; i < *count; ++i)
        if (IsRegistered(lists, doc, items[i], releases)) items[kept++] = items[i];
    *count = kept;
    *checked = kept;
}

// Indexes the placed notes from `from` on.
void IndexPlacedNotes(NoteLists* lists, int from) {
    if (!lists->placedAt) lists->placedAt = new std::unordered_map<const InlineObject*, int32_t>;
    // A start at 0 means the list is indexed anew, so the first places are forgotten before they
    // are found again. ListsOf empties the map itself before such a call.
    if (from == 0) lists->firstPlaced[0] = lists->firstPlaced[1] = -1;
    for (int i = from; i < lists->placedCount; ++i) {
        // emplace leaves an existing key alone, so a note listed twice keeps its first index.
        lists->placedAt->emplace(lists->placed[i], i);
        // This reads the note's flags, so the entries must be live notes. That is why ListsOf
        // drops the freed ones before it indexes.
        int32_t& first = lists->firstPlaced[IsEndnote(lists->placed[i]) ? 1 : 0];
        if (first < 0) first = i;
    }
}

// The record of a document, made when missing; null without memory.
NoteLists* ListsOf(const Document* doc, bool make) {
    // Even plain queries come through here, so a read can shorten the lists. An index or count
    // taken before a note's handle was released may no longer fit afterwards.
    const int i = ListIndexOf(doc);
    if (i >= 0) {
        NoteLists* lists = gLists[i];
        // Another heap under the same address means the document was reset or a new one took its
        // place; the old notes are gone and the lists start empty.
        if (lists->heap != doc->largePool) ClearLists(lists, doc);
        // Only a released handle can take a checked note out of the table.
        const uint32_t releases = ObjectHandlesReleased();
        const bool all = releases != lists->releasesSeen;
        lists->releasesSeen = releases;
        // The count tells whether any placed note was dropped. If so, later notes have moved down
        // and the stored indices are wrong, so the map is built again from the start.
        const int32_t placedBefore = lists->placedCount;
        DropFreedNotes(lists, doc, lists->placed, &lists->placedCount, &lists->placedChecked, all, releases);
        if (lists->placedCount != placedBefore) {
            if (lists->placedAt) lists->placedAt->clear();
            IndexPlacedNotes(lists, 0);
        }
        DropFreedNotes(lists, doc, lists->pending, &lists->pendingCount, &lists->pendingChecked, all, releases);
        DropFreedNotes(lists, doc, lists->numbered, &lists->numberedCount, &lists->numberedChecked, all, releases);
        return lists;
    }
    if (!make) return nullptr;
    if (gListCount == gListCapacity) {
        const int capacity = gListCapacity + 8;
        auto* grown = static_cast<NoteLists**>(ReallocMem(gLists, uint32_t(capacity) * sizeof(void*), 0));
        // On failure the old array and its capacity stay in use, and the other documents' records
        // are untouched.
        if (!grown) return nullptr;
        gLists = grown;
        gListCapacity = capacity;
    }
    auto* lists = static_cast<NoteLists*>(AllocMem(sizeof(NoteLists), 0));
    if (!lists) return nullptr;
    ClearLists(lists, doc);  // the block is zero-filled: nothing to free
    gLists[gListCount++] = lists;
    return lists;
}

// Returns the index of the new entry, or -1 with the list as it was. Capacity goes 0, 5, 10, 15,
// 22, 33. Nothing here looks for duplicates.
int Append(InlineObject*** items, int32_t* count, int32_t* capacity, InlineObject* note) {
    if (*count >= *capacity) {
        // Grown by half, so that appending stays linear in a long list.
        const int grown = *capacity + std::max(kListGrowth, *capacity / 2);
        const uint32_t bytes = uint32_t(grown) * sizeof(InlineObject*);
        void* block = ReallocMem(*items, bytes, 0);
        if (!block) return -1;
        *items = static_cast<InlineObject**>(block);
        *capacity = grown;
    }
    (*items)[*count] = note;
    return (*count)++;
}

// Takes the note out (searching from the end) and closes the gap; the
// index it had, or -1.
int RemoveFrom(InlineObject** items, int32_t* count, int32_t* checked, const InlineObject* note) {
    for (int i = *count - 1; i >= 0; --i) {
        if (items[i] != note) continue;
        std::memmove(items + i, items + i + 1, size_t(*count - i - 1) * sizeof(InlineObject*));
        --*count;
        // When the removed entry lay in the checked part, that part is one shorter too. Otherwise
        // an entry not yet checked would slide below the limit and be taken as checked.
        if (i < *checked) --*checked;
        return i;
    }
    return -1;
}

int IndexIn(InlineObject* const* items, int count, const InlineObject* note) {
    for (int i = 0; i < count; ++i)
        if (items[i] == note) return i;
    return -1;
}

wchar_t* MarkText(uint16_t* record) { return FieldTextAt(record, kNoteMarkTextUnit); }

// The mark area always ends in a terminator: the evaluator hands it out
// as the text, and the record's tail follows it directly.
void TerminateMarkText(uint16_t* record) {
    wchar_t* text = MarkText(record);
    // Just a full area without any terminator loses its last unit; a shorter text is left alone.
    if (!wmemchr(text, 0, kNoteMarkTextUnits)) text[kNoteMarkTextMax] = 0;
}

Story* NoteStory(const InlineObject* note) {
    return note && note->type == kObjectFrame ? AsFrame(note)->story : nullptr;
}

// "%d) " of the number, or ") " after a mark, into the preview.
struct Preview {
    wchar_t* out;
    int capacity;
    int written;
    bool full;

    void Put(wchar_t c) {
        if (full) return;
        // Keeps four units free for the dots and the terminator. With capacity 50, characters fill
        // units 0 to 45; the next one writes the dots to 46 to 48 and the terminator to 49. A text
        // of exactly 46 characters gets no dots.
        if (written >= capacity - 4) {
            wcscpy(out + written, L"...");
            written += 3;
            full = true;
            return;
        }
        out[written++] = c;
        out[written] = 0;
    }
    void PutText(const wchar_t* text) {
        for (; text && *text && !full; ++text) Put(*text);
    }
};

}  // namespace

bool IsNoteObject(const InlineObject* object) {
    return object && object->type == kObjectFrame && (object->flags & kObjectNote);
}

// The endnote bit counts just together with the note bit, so other objects that carry it are not
// taken for endnotes.
bool IsEndnote(const InlineObject* note) { return note && (note->flags & kNoteEndnote) && (note->flags & kObjectNote); }

// Returns a copy, so the defaults filled in below do not reach the document. Anything that is not
// an endnote gets the footnote settings.
NoteSettings NoteSettingsOf(const Document* doc, const InlineObject* note) {
    if (!IsEndnote(note)) return doc->notes;
    NoteSettings s = doc->endnotes;
    // All three values together stand for settings never made; SetEndnoteSettings stores a first
    // number of at least 1, so settings that went through it do not match here.
    if (s.firstNumber <= 0 && s.placement == kNotesAtPageFoot && s.numberFormat == kNoteArabic) {
        // Never set (a note copied from another document).
        s = doc->notes;
        s.placement = kNotesAtDocumentEnd;
        s.restart = 0;
        s.firstNumber = 1;
        s.numberFormat = kNoteLowerRoman;
    }
    // Endnotes do not stand at the page foot. That value and any beyond the known placements
    // become the document's end.
    if (s.placement == kNotesAtPageFoot || s.placement > kNotesOnPagesOfTheirOwn) s.placement = kNotesAtDocumentEnd;
    return s;
}

void UseShortNoteSeparator(Document* doc) {
    if (doc->sections.count <= 0) return;
    const Section& s = doc->sections.items[0];
    constexpr int kLength = 2400;  // two inches
    for (NoteSettings* notes : {&doc->notes, &doc->endnotes}) {
        // What is left of the text width after the indent and the line goes into distances[2]. For
        // a page of 10200 with margins of 1200 and no indent this is 10200 - 2400 - 2400 = 5400.
        // On a page too narrow for the line the old distance stays. Only the first section is
        // measured.
        const int rest = s.pageWidth - s.marginLeft - s.marginRight - notes->distances[0] - kLength;
        if (rest > 0) notes->distances[2] = int16_t(rest);
    }
}

void SetEndnoteSettings(Document* doc, const NoteSettings& settings) {
    NoteSettings s = settings;
    // With no line type and neither of these distances given, the separator is taken from the
    // footnotes, together with all its distances, so that both kinds look alike.
    if (s.separator.type == 0 && s.distances[1] == 0 && s.distances[3] == 0) {
        s.separator = doc->notes.separator;
        std::memcpy(s.distances, doc->notes.distances, sizeof s.distances);
    }
    if (s.firstNumber <= 0) s.firstNumber = 1;
    doc->endnotes = s;
}

InlineObject* NoteOfMark(const Document* doc, const uint16_t* record) {
    // The record's length is tested before the handle is read, so a short record is not read past
    // its end. A handle that leads to an object other than a note also gives null.
    if (!record || FieldType(record) != kFieldNoteMark || FieldRecordUnits(record) < kNoteMarkFieldUnits)
        return nullptr;
    InlineObject* note = ObjectFromHandle(doc, HandleAt(record + kNoteObjectUnit));
    return IsNoteObject(note) ? note : nullptr;
}

// Returns the index of a character format, not of the style; -1 when the style's name cannot be
// read or something cannot be added. The style is looked up by its name in the current language
// and made on first use.
int GetNoteReferenceStyle(Document* doc) {
    wchar_t name[255] = {};
    if (GetLanguageString(kTextNoteStyle, name, 255) <= 0) return -1;
    const int found = FindCharStyle(doc, name);
    if (found >= 0) return doc->charStyles.items[found].charFormat;
    if (doc->charStyles.count <= 0 || doc->charFormats.count <= 0) return -1;
    // The new style starts as a copy of the first one, so fields not set below have sound values.
    // The name is cleared first so that no rest of the old one stays behind a shorter new one.
    CharacterStyle style = doc->charStyles.items[0];
    std::memset(style.name, 0, sizeof(style.name));
    CopyWideText(style.name, name, kStyleNameLength + 1);
    // The slot the style will take: the first free one, else the end.
    int slot = doc->charStyles.count;
    // Format and style refer to each other: the format holds the style's slot and the style holds
    // the format's index. The slot is therefore worked out in advance, by the rule that a free
    // place is reused before the list grows, and the format is added first.
    for (int i = 0; i < doc->charStyles.count; ++i)
        if (doc->charStyles.items[i].flags & kStyleFree) {
            slot = i;
            break;
        }
    CharFormat format = doc->charFormats.items[0];
    format.charStyle = int16_t(slot);
    format.baselineShift = kNoteRaise;
    format.raisedSize = kNoteSize;
    const int index = FindOrAddCharFormat(doc, &format, -1);
    if (index < 0) return -1;
    style.charFormat = int16_t(index);
    style.flags = kNoteStyleFlags | kCharStyleNoPropagate;
    if (FindOrAddCharStyle(doc, &style) < 0) return -1;
    return index;
}

int BuildNoteMarkRecord(Document* doc, uint16_t* output, InlineObject* note, const wchar_t* name, int kind) {
    uint32_t handle = 0;
    if (note) {
        handle = RegisterObjectHandle(doc, note);
        // Nothing has been written to the output yet, so a failed registration leaves the buffer
        // as it was. A null note is allowed and leaves handle 0 in the mark.
        if (!handle) return 0;
    }
    BuildFieldRecord(output, kNoteMarkPayloadBytes, kFieldNoteMark);
    SetFieldByte(output, kNoteReferenceByte, kind ? 1 : 0);
    SetHandleAt(output + kNoteObjectUnit, handle);
    bool named = false;
    // A name made up of spaces and control characters counts as no name, and the note is then
    // numbered automatically.
    for (const wchar_t* c = name; c && *c; ++c)
        if (*c > L' ') named = true;
    wchar_t* text = MarkText(output);
    if (named) {
        SetFieldByte(output, kNoteCustomByte, 1);
        int n = 0;
        while (n < kNoteMarkTextMax && name[n]) ++n;
        // The text is taken as given, leading spaces included, and cut to kNoteMarkTextMax units.
        // The custom byte set above keeps GetNoteMarkText from replacing it with a number.
        wmemcpy(text, name, size_t(n));
    } else {
        text[0] = L'*';
    }
    return kNoteMarkFieldUnits;
}

// Writes the note format, the mark and the end of the format in a row, so the buffer needs
// kNoteMarkTextLength units. On 0 the output may already hold the first format instruction and
// must not be used.
int BuildNoteMarkText(Document* doc, uint16_t* output, InlineObject* note, const wchar_t* markText, int reference) {
    const int style = GetNoteReferenceStyle(doc);
    uint16_t* record = WriteFormatInstruction(0, style, output);
    if (!BuildNoteMarkRecord(doc, record, note, markText, reference)) return 0;
    WriteFormatInstruction(0, kFormatEnd, record + kNoteMarkFieldUnits);
    return kNoteMarkTextLength;
}

void FormatNoteNumber(int number, int style, wchar_t* out, int capacity) {
    if (capacity <= 0) return;
    out[0] = 0;
    // Zero has no letter, roman number or symbol, so every style shows it as a digit.
    if (number == 0) {
        if (capacity > 1) wcscpy(out, L"0");
        return;
    }
    const int k = number - 1;
    auto single = [&](wchar_t c) {
        if (capacity > 1) {
            out[0] = c;
            out[1] = 0;
        }
    };
    switch (style) {
        // Letters start again after z: 27 gives 'a'. The second remainder keeps negative numbers
        // in range: for -1, k is -2, -2 % 26 is -2, and 24 gives 'y'.
        case kNoteLowerLetter: single(wchar_t(L'a' + (k % 26 + 26) % 26)); break;
        case kNoteUpperLetter: single(wchar_t(L'A' + (k % 26 + 26) % 26)); break;
        case kNoteLowerRoman:
            FormatRoman(number, out, capacity < 30 ? capacity : 30);
            LowerWide(out);
            break;
        case kNoteUpperRoman: FormatRoman(number, out, capacity < 30 ? capacity : 30); break;
        case kNoteSymbols: {
            // Negative numbers have no symbol and leave the text empty.
            if (k < 0) break;
            const wchar_t symbol = kSymbolMarks[k % 4];
            // Each round of four symbols adds one repeat: for number 6, k is 5, which picks the
            // second symbol and 5 / 4 + 1 = 2 of them. The count stays within 1 to 29 and is then
            // cut to the room given.
            int times = (k / 4) % 29 + 1;
            if (times > capacity - 1) times = capacity - 1;
            for (int i = 0; i < times; ++i) out[i] = symbol;
            out[times] = 0;
            break;
        }
        default: swprintf(out, size_t(capacity), L"%d", number); break;
    }
}

wchar_t* GetNoteMarkText(Story* story, Paragraph* para, uint16_t* record, bool recompute) {
    if (!story || !IsMarkRecord(para, record, kFieldNoteMark, kNoteMarkFieldUnits)) return nullptr;
    Document* doc = story->doc;
    TerminateMarkText(record);
    wchar_t* text = MarkText(record);
    // There are two kinds of mark: one in the running text, which finds its note by handle, and
    // one inside the note's own text, which finds it as the owner of the story it stands in.
    const bool referring = FieldByte(record, kNoteReferenceByte) != 0;
    InlineObject* note = nullptr;
    if (referring) note = NoteOfMark(doc, record);
    else if ((story->kindFlags & kStoryKindMask) == kStoryFrame && IsNoteObject(static_cast<InlineObject*>(story->owner)))
        note = static_cast<InlineObject*>(story->owner);
    // Custom text is left alone even on recompute. Without recompute the stored text is returned
    // as it was last written.
    if (recompute && !FieldByte(record, kNoteCustomByte)) {
        if (!note) {
            wmemset(text, 0, kNoteMarkTextUnits);
            return text;
        }
        // The whole area is cleared first, so that a short number leaves no rest of a longer one
        // behind its terminator.
        wmemset(text, 0, kNoteMarkTextUnits);
        SetFieldWord(record, kNoteNumberByte, note->number);
        const int style = IsEndnote(note) ? NoteSettingsOf(doc, note).numberFormat : GetNoteNumberingStyle(doc);
        // A format outside the known range falls back to arabic digits. Footnote formats were
        // tested in GetNoteNumberingStyle already; endnote formats are tested just here.
        FormatNoteNumber(note->number, style >= kNoteArabic && style <= kNoteSymbols ? style : kNoteArabic, text,
                         kNoteMarkTextUnits);
    }
    if (referring && note) {
        // A note gets its name once, the first time its mark is asked for, and keeps it
        // afterwards. The flags below are set on each such call.
        if (!note->name[0]) MakeUniqueObjectName(note);
        para->flags |= kParaLayoutField;
        MarkObjectFlags(doc, story, kFieldKindNoteMark);
    }
    return text;
}

void MakeUniqueObjectName(InlineObject* object) {
    // At most eight digits from the address and four from the clock, so twelve characters, well
    // within the name field.
    const unsigned identity = unsigned(reinterpret_cast<uintptr_t>(object) % 100000000u);
    const unsigned ticks = unsigned(GetTickCount() % 10000u);
    swprintf(object->name, kObjectNameUnits, L"%u%u", identity, ticks);
}

// Takes the payload, not the record, so it steps back over the field head to use the record
// offsets.
void ReleaseNoteMark(Document* doc, uint16_t* payload) {
    uint16_t* record = payload - kFieldHeadUnits;
    // A mark inside the note's own text has 0 here and does not own the note, so it must not free
    // it.
    if (!(payload[0] & 0xFF)) return;
    const uint32_t handle = HandleAt(record + kNoteObjectUnit);
    // A damaged mark may name an object that is no note, which stands in
    // the text by its own item: it is not the mark's to free.
    if (InlineObject* note = ObjectFromHandle(doc, handle); IsNoteObject(note)) {
        // The object goes first and its handle after it, while the handle value is still at hand
        // from the mark.
        FreeInlineObject(doc, note);
        ReleaseObjectHandle(doc, handle);
    }
    // Handle and reference byte are cleared, so releasing the same mark again does nothing.
    SetHandleAt(record + kNoteObjectUnit, 0);
    payload[0] &= 0xFF00;
}

// The mark itself has been copied already and still holds the source's handle; this gives it a
// note of its own in the target. A mark that does not refer to a note needs no copy and counts as
// success.
int CopyNoteMarkObject(Document* source, Document* target, uint16_t* payload, uint32_t options) {
    uint16_t* record = payload - kFieldHeadUnits;
    if (!(payload[0] & 0xFF)) return 1;
    InlineObject* note = ObjectFromHandle(source, HandleAt(record + kNoteObjectUnit));
    if (!note) return 0;
    InlineObject* copy = CopyInlineObject(target, source, note, options);
    const uint32_t handle = copy ? RegisterObjectHandle(target, copy) : 0;
    if (!handle) {
        if (copy) FreeInlineObject(target, copy);
        // The source's handle could name some other object in the target, so after a failed copy
        // or registration the mark is left with none.
        SetHandleAt(record + kNoteObjectUnit, 0);
        return 0;
    }
    SetHandleAt(record + kNoteObjectUnit, handle);
    // List index and number come from the source's layout; the target's layout gives new ones.
    SetFieldWord(record, kNoteListIndexByte, 0);
    SetFieldWord(record, kNoteNumberByte, 0);
    return 1;
}

namespace {

// The referring record of a placed note: its anchor points at the mark text
// inside it. Null when the anchor does not lead to one.
uint16_t* ReferringRecordOf(const InlineObject* note) {
    Paragraph* para = note->anchorParagraph;
    // Undoes the sum in MarkUnplacedNote, which anchors a note at the record's offset plus
    // kNoteMarkTextUnit. The two must change together.
    const int at = note->anchorOffset - kNoteMarkTextUnit;
    if (para && at >= 0 && IsMarkRecord(para, para->text + at, kFieldNoteMark, kNoteMarkFieldUnits))
        return para->text + at;
    return nullptr;
}

}  // namespace

int AddPlacedNote(Document* doc, InlineObject* note) {
    NoteLists* lists = ListsOf(doc, true);
    if (!lists) return -1;
    const int index = Append(&lists->placed, &lists->placedCount, &lists->placedCapacity, note);
    if (index < 0) return -1;
    // Indexes just the new entry, so placing many notes stays cheap.
    IndexPlacedNotes(lists, index);
    if (uint16_t* record = ReferringRecordOf(note)) SetFieldWord(record, kNoteListIndexByte, index);
    return index;
}

void TruncatePlacedNotes(Document* doc, int count) {
    NoteLists* lists = ListsOf(doc, false);
    // This can only shorten the list: a count at or above the present one changes nothing.
    if (!lists || count < 0 || count >= lists->placedCount) return;
    if (lists->placedAt)
        for (int i = count; i < lists->placedCount; ++i) {
            auto at = lists->placedAt->find(lists->placed[i]);
            // A note listed twice keeps its map entry when its first place lies before the cut.
            if (at != lists->placedAt->end() && at->second >= count) lists->placedAt->erase(at);
        }
    lists->placedCount = count;
    if (lists->placedChecked > count) lists->placedChecked = count;
    // A first place beyond the cut is gone, and no later one can be left: with 4 notes kept, first
    // places 0 and 6 become 0 and -1.
    for (int32_t& first : lists->firstPlaced)
        if (first >= count) first = -1;
}

int IndexOfPlacedNote(const Document* doc, const InlineObject* note) {
    const NoteLists* lists = ListsOf(doc, false);
    // A search by address only: the note may be gone, and its anchor may
    // name a paragraph that a join freed before layout anchors it again.
    if (!lists) return -1;
    // The map is made with the first placed note; until then a walk of the list gives the same
    // answer.
    if (!lists->placedAt) return IndexIn(lists->placed, lists->placedCount, note);
    const auto at = lists->placedAt->find(note);
    return at == lists->placedAt->end() ? -1 : at->second;
}

int PlacedNoteCount(const Document* doc) {
    const NoteLists* lists = ListsOf(doc, false);
    return lists ? lists->placedCount : 0;
}

// Answers from the stored first places without a walk, so they must be kept right wherever the
// placed list changes.
int FirstPlacedNoteOfKind(const Document* doc, int endnote) {
    const NoteLists* lists = ListsOf(doc, false);
    return lists ? lists->firstPlaced[endnote ? 1 : 0] : -1;
}

InlineObject* PlacedNoteAt(const Document* doc, int index) {
    const NoteLists* lists = ListsOf(doc, false);
    if (!lists || index < 0 || index >= lists->placedCount) return nullptr;
    return lists->placed[index];
}

InlineObject* FindNoteByName(const Document* doc, const wchar_t* name) {
    const NoteLists* lists = ListsOf(doc, false);
    if (!lists || !name) return nullptr;
    // Walks in placed order, so of two notes with the same name the earlier one is found. Notes
    // that are numbered or pending but not placed are not seen.
    for (int i = 0; i < lists->placedCount; ++i)
        if (CompareWideStrings(lists->placed[i]->name, name, 1) == 0) return lists->placed[i];
    return nullptr;
}

int AddPendingNote(Document* doc, InlineObject* note) {
    NoteLists* lists = ListsOf(doc, true);
    if (!lists) return -1;
    return Append(&lists->pending, &lists->pendingCount, &lists->pendingCapacity, note);
}

int IndexOfPendingNote(const Document* doc, const InlineObject* note) {
    const NoteLists* lists = ListsOf(doc, false);
    return lists ? IndexIn(lists->pending, lists->pendingCount, note) : -1;
}

// Returns the index the note had, or -1 when it was not pending. A note added twice loses just its
// last entry.
int RemovePendingNote(Document* doc, InlineObject* note) {
    NoteLists* lists = ListsOf(doc, false);
    return lists ? RemoveFrom(lists->pending, &lists->pendingCount, &lists->pendingChecked, note) : -1;
}

int AddNumberedNote(Document* doc, InlineObject* note) {
    NoteLists* lists = ListsOf(doc, true);
    if (!lists) return -1;
    return Append(&lists->numbered, &lists->numberedCount, &lists->numberedCapacity, note);
}

int IndexOfNumberedNote(const Document* doc, const InlineObject* note) {
    const NoteLists* lists = ListsOf(doc, false);
    return lists ? IndexIn(lists->numbered, lists->numberedCount, note) : -1;
}

int RemoveNumberedNote(Document* doc, InlineObject* note) {
    NoteLists* lists = ListsOf(doc, false);
    return lists ? RemoveFrom(lists->numbered, &lists->numberedCount, &lists->numberedChecked, note) : -1;
}

int NumberedNoteCount(const Document* doc) {
    const NoteLists* lists = ListsOf(doc, false);
    return lists ? lists->numberedCount : 0;
}

InlineObject* NumberedNoteAt(const Document* doc, int index) {
    const NoteLists* lists = ListsOf(doc, false);
    if (!lists || index < 0 || index >= lists->numberedCount) return nullptr;
    return lists->numbered[index];
}

int PendingNoteCount(const Document* doc) {
    const NoteLists* lists = ListsOf(doc, false);
    return lists ? lists->pendingCount : 0;
}

int GetNoteCounter(const Document* doc, int endnote) {
    const NoteLists* lists = ListsOf(doc, false);
    // The same value a new record starts with, so a document without lists numbers from 1.
    if (!lists) return 1;
    return endnote ? lists->endnoteCounter : lists->counter;
}

void SetNoteCounter(Document* doc, int endnote, int value) {
    // Makes the record when missing; without memory the value is dropped, and GetNoteCounter goes
    // on returning 1.
    if (NoteLists* lists = ListsOf(doc, true)) (endnote ? lists->endnoteCounter : lists->counter) = value;
}

int GetNoteNumberingStyle(const Document* doc) {
    const int style = doc->notes.numberFormat;
    return style >= kNoteArabic && style <= kNoteSymbols ? style : kNoteArabic;
}

void SetNoteNumberingStyle(Document* doc, int style) { doc->notes.numberFormat = int16_t(style); }

// Empties the lists and starts both counters at 1, but keeps the blocks for the next layout. The
// notes themselves are not touched.
void ResetNoteLists(Document* doc) {
    NoteLists* lists = ListsOf(doc, true);
    if (!lists) return;
    lists->placedCount = lists->placedChecked = 0;
    lists->firstPlaced[0] = lists->firstPlaced[1] = -1;
    if (lists->placedAt) lists->placedAt->clear();
    lists->pendingCount = lists->pendingChecked = 0;
    lists->numberedCount = lists->numberedChecked = 0;
    lists->counter = 1;
    lists->endnoteCounter = 1;
}

// Compares the document's address without reading the document. The last record takes the freed
// place, so the table has no gaps but its order changes.
void ForgetDocumentNotes(Document* doc) {
    const int i = ListIndexOf(doc);
    if (i < 0) return;
    delete gLists[i]->placedAt;
    delete gLists[i]->registered;
    FreeMem(gLists[i]->placed);
    FreeMem(gLists[i]->pending);
    FreeMem(gLists[i]->numbered);
    FreeMem(gLists[i]);
    gLists[i] = gLists[--gListCount];
}

// The numbering step for one mark. Marks must be visited in text order, since each automatic mark
// takes whatever the counter holds.
void NumberNoteMark(Document* doc, uint16_t* record) {
    InlineObject* note = NoteOfMark(doc, record);
    if (!note || !FieldByte(record, kNoteReferenceByte)) return;
    const int endnote = IsEndnote(note) ? 1 : 0;
    const int counter = GetNoteCounter(doc, endnote);
    if (FieldByte(record, kNoteCustomByte)) {
        // A custom mark records the current counter but does not advance it, so the next automatic
        // note gets that same number. It does not join the numbered list either.
        note->number = counter;
        note->flags |= kNoteCustomMark;
        return;
    }
    note->flags &= uint16_t(~kNoteCustomMark);
    // A note that is numbered or placed keeps its number, so meeting its mark again does not use
    // up another one.
    if (IndexOfPlacedNote(doc, note) >= 0 || IndexOfNumberedNote(doc, note) >= 0) return;
    // The placement flags are touched just when the number changes; this has to be tested before
    // the new number is stored.
    if (note->number != counter) note->placementFlags |= 0x5;
    note->number = counter;
    SetNoteCounter(doc, endnote, counter + 1);
    AddNumberedNote(doc, note);
}

int MarkUnplacedNote(Story* story, Paragraph* para, uint16_t* record) {
    if (!story || !IsMarkRecord(para, record, kFieldNoteMark, kNoteMarkFieldUnits) ||
        !FieldByte(record, kNoteReferenceByte))
        return 0;
    Document* doc = story->doc;
    InlineObject* note = NoteOfMark(doc, record);
    // Notes already on the numbered or placed list are in layout's hands, and their placement and
    // anchor stay as they are.
    if (!note || IndexOfPlacedNote(doc, note) >= 0 || IndexOfNumberedNote(doc, note) >= 0) return 0;
    note->placementFlags |= kNotePlacementBits;
    // The anchor points at the mark text inside the record, not at its start, which is what
    // ReferringRecordOf expects. No run is known yet, hence -1.
    SetAnchor(note, ObjectItemAnchor{story, para, -1, int32_t(record - para->text) + kNoteMarkTextUnit});
    return 1;
}

int NotePreviewText(Document* doc, const InlineObject* note, wchar_t* output, int capacity) {
    if (capacity <= 0) return 0;
    output[0] = 0;
    // Five units are the least that hold one character, three dots and the terminator.
    if (capacity < 5) return 0;
    Preview preview{output, capacity, 0, false};
    Story* story = NoteStory(note);
    if (!story) return 0;
    bool started = false;  // some text other than the leading mark came
    bool markCame = false;
    for (Paragraph* para = story->first; para && !preview.full; para = para->next) {
        if (para->flags & kParaObject) continue;
        // Paragraphs are joined by a space, but not before the first text, so a preview does not
        // begin with one.
        if (started && para->length > 0) preview.Put(L' ');
        const uint16_t* t = para->text;
        for (int pos = 0; pos < para->length && !preview.full;) {
            const uint16_t u = t[pos];
            // A field escape whose record is not sound gives 0 here and is stepped over below like
            // the other escapes.
            const int field = u == kEscField ? SoundFieldRecordAt(t, pos, para->length) : 0;
            if (field) {
                uint16_t* record = para->text + pos;
                pos += field;
                if (!started && !markCame && FieldType(record) == kFieldNoteMark &&
                    FieldRecordUnits(record) >= kNoteMarkFieldUnits) {
                    TerminateMarkText(record);
                    preview.PutText(MarkText(record));
                    const int n = preview.written;
                    const wchar_t last = n > 0 ? output[n - 1] : 0;
                    // The bracket is left out when the mark ends in a closing sign of its own: "1"
                    // becomes "1) ", while "[2]" and "3." stay as they are.
                    if (last != L')' && last != L']' && last != L'.') preview.PutText(L") ");
                    markCame = true;
                    continue;
                }
                const wchar_t* text = StoredFieldText(record);
                if (!started && !markCame && text && *text) {
                    wchar_t number[16];
                    // A note whose text does not begin with a mark gets its number in front: note
                    // 3 with "See" gives "3) See".
                    swprintf(number, 16, L"%d) ", note->number);
                    preview.PutText(number);
                }
                if (text && *text) started = true;
                preview.PutText(text);
                continue;
            }
            const int step = EscapeUnitsAt(t, pos);
            if (u == kEscFormat || u == kEscObject || u == kEscMarker || u == kEscField || u == 0) {
                // At least one unit is taken, so the loop moves on even when the escape length
                // comes out as zero or less.
                pos += step < 1 ? 1 : step;
                continue;
            }
            if (!started && !markCame) {
                wchar_t number[16];
                swprintf(number, 16, L"%d) ", note->number);
                preview.PutText(number);
            }
            started = true;
            preview.Put(wchar_t(u));
            pos += step < 1 ? 1 : step;
        }
    }
    (void)doc;
    return preview.written;
}

wchar_t** ListNotePreviews(Document* doc, int* count) {
    *count = 0;
    const int n = PlacedNoteCount(doc);
    if (n <= 0) return nullptr;
    // One block holds the pointers first and the texts after them, so the caller frees it in one
    // go. For 3 notes that is 3 pointers and then 3 times 50 characters.
    const uint32_t bytes = uint32_t(n) * (sizeof(wchar_t*) + kPreviewUnits * sizeof(wchar_t));
    auto** block = static_cast<wchar_t**>(AllocMem(bytes, 0));
    if (!block) return nullptr;
    auto* text = reinterpret_cast<wchar_t*>(block + n);
    for (int i = 0; i < n; ++i) {
        // Each text has a fixed slot of 50 characters, which is also the capacity given to
        // NotePreviewText, so a long note ends in dots instead of running into its neighbour.
        block[i] = text + i * kPreviewUnits;
        NotePreviewText(doc, PlacedNoteAt(doc, i), block[i], kPreviewUnits);
    }
    *count = n;
    return block;
}

namespace {

// The referring mark of one note.
struct MarkSearch {
    const InlineObject* note;
    Story* story;
    Paragraph* para;
    int offset;
};

int FindMarkOf(Story* story, Paragraph* para, int offset, uint16_t* record, void* user) {
    auto* search = static_cast<MarkSearch*>(user);
    // Marks inside the note's own text are passed over; the one wanted is the referring mark, and
    // it must lead to the very same note object.
    if (FieldType(record) != kFieldNoteMark || FieldRecordUnits(record) < kNoteMarkFieldUnits ||
        !FieldByte(record, kNoteReferenceByte) || NoteOfMark(story->doc, record) != search->note)
        return 0;
    search->story = story;
    search->para = para;
    search->offset = offset;
    return 1;
}

void PutCaret(View* view, Story* story, Paragraph* para, int offset) {
    TextPosition pos{};
    pos.paragraph = para;
    pos.offset = uint16_t(offset);
    GetViewNotifications().setViewCursorSimple(view, story, &pos, nullptr);
}

}  // namespace

int FindNoteMark(Document* doc, const InlineObject* note, Story** story, TextPosition* pos) {
    if (!note) return 0;
    MarkSearch search{note, nullptr, nullptr, 0};
    // Without a match the outputs are left as they were, so callers must test the result before
    // they use them.
    if (!ForEachFieldInDocument(doc, FindMarkOf, &search)) return 0;
    *story = search.story;
    *pos = TextPosition{search.para, uint16_t(search.offset), 0, 0};
    return 1;
}

int GoToNote(View* view, int index, int toText) {
    Document* doc = view->document;
    InlineObject* note = PlacedNoteAt(doc, index);
    if (!note) return 0;
    // With toText the caret goes to the start of the note's own text, otherwise to its mark in the
    // document. Nothing moves when the target cannot be found.
    if (toText) {
        Story* story = NoteStory(note);
        if (!story || !story->first) return 0;
        PutCaret(view, story, story->first, 0);
        return 1;
    }
    Story* story;
    TextPosition pos;
    if (!FindNoteMark(doc, note, &story, &pos)) return 0;
    PutCaret(view, story, pos.paragraph, pos.offset);
    return 1;
}

namespace {

// The note matchers of the search: a referring note mark matches, in the
// story and inside the frames and tables it holds. With data the match is
// the start of the note's own text, else the mark itself.
int MatchMark(Story* story, Paragraph* p, int pos, int units, void* data, SearchRange* out) {
    uint16_t* record = p->text + pos;
    if (FieldType(record) != kFieldNoteMark || FieldRecordUnits(record) < kNoteMarkFieldUnits ||
        !FieldByte(record, kNoteReferenceByte))
        return 0;
    InlineObject* note = NoteOfMark(story->doc, record);
    if (!note) return 0;
    // Here just whether data is null matters, not what it points to. A note without any paragraph
    // is no match in this mode.
    if (data) {
        Story* inner = NoteStory(note);
        if (!inner || !inner->first) return 0;
        out->story = inner;
        out->start = out->end = TextPosition{inner->first, 0, 0, 0};
        return 1;
    }
    out->story = story;
    out->start = TextPosition{p, uint16_t(pos), 0, 0};
    out->end = TextPosition{p, uint16_t(pos + units), 0, 0};
    return 1;
}

// Declared ahead because the search is recursive: VisitNoteItem hands these functions to the
// search inside an object, and they walk that object's stories with VisitNoteItem again.
int NoteSearchForward(Story* story, const TextPosition* start, void* data, SearchRange* out);
int NoteSearchBackward(Story* story, const TextPosition* start, void* data, SearchRange* out);

struct NoteWalk {
    void* data;
    bool backward;
};

// Marks match; the objects an item owns (part 0) are searched inside.
int VisitNoteItem(Story* story, Paragraph* p, int pos, int units, void* user, SearchRange* out) {
    const auto* w = static_cast<const NoteWalk*>(user);
    if (p->text[pos] == kEscField) return MatchMark(story, p, pos, units, w->data, out);
    // Other parts of the same item carry no search of their own, so an object is not searched more
    // than once.
    if (p->text[pos + 1] != 0) return 0;
    InlineObject* object = ObjectFromHandle(story->doc, HandleAt(p->text + pos + 2));
    // The direction is passed on, so that a backward search also meets the marks inside a frame or
    // table from the end.
    return w->backward ? SearchInObjectBackward(object, NoteSearchBackward, w->data, out)
                       : SearchInObject(object, NoteSearchForward, w->data, out);
}

int NoteSearchForward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    NoteWalk w{data, false};
    return WalkStoryItems(story, start, false, VisitNoteItem, &w, out);
}

int NoteSearchBackward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    NoteWalk w{data, true};
    return WalkStoryItems(story, start, true, VisitNoteItem, &w, out);
}

}  // namespace

int GoToNextNote(View* view, int backward, void* data) {
    if (!view || !view->document) return 0;
    // Data is handed through to MatchMark and decides whether the search stops at marks or at note
    // texts. When no further note is found the user gets a message and the result is 0.
    if (SearchWithCallbacks(view, NoteSearchForward, NoteSearchBackward, data, backward, kSearchNoteMarks)) return 1;
    BaseMessageBox(view->window, kTextNoMoreNotes, kTextGoToCaption, MB_ICONEXCLAMATION);
    return 0;
}
