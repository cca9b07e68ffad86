/*
 * Gathers the names that a document's database fields carry into a sorted key set, then turns a
 * markup template into paragraphs for the keys found in a data source. A walk over the body and
 * the frames of the drawing page fills the set. A scan of the source matches each record's key
 * field against the set and expands the template while that record is current. The blocks hang on
 * the set's entries until they are joined into one chain for the caller. A set has to be
 * initialised before keys go in.
 */
#include "tools/database_list.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/text_frames.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note_records.h"
#include "drawing/draw_object.h"
#include "docmodel/document_heaps.h"
#include "datasources/data_source.h"
#include "docstruct/document_data_source.h"

namespace {

constexpr int kParagraphChars = 16384;
constexpr int kKeyNameChars = 100;
constexpr uint16_t kNotSet = 0x8000;
// Paragraphs with one of these flags are not searched for keys. Generated ones are among them, so
// the list's own output adds nothing to the key set.
constexpr uint16_t kParaSkipped = kParaGenerated | 0x100 | 0x80;

// Format-instruction attributes of the markup.
constexpr int kAttrFont = 1;
constexpr int kAttrSize = 2;
constexpr int kAttrColour = 3;
constexpr int kAttrOffset = 6;
constexpr int kAttrScale = 7;
constexpr int kAttrBold = 8;
constexpr int kAttrUnderline = 9;
constexpr int kAttrItalic = 12;

// A null text stays null, and a failed allocation gives null too, so callers cannot tell the two
// apart.
wchar_t* DuplicateInDocument(Document* doc, const wchar_t* text) {
    if (!text) return nullptr;
    const size_t n = wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(AllocDocumentBlock(doc, uint32_t(n * sizeof(wchar_t))));
    if (copy) wmemcpy(copy, text, n);
    return copy;
}

// ---- Key collection

struct Collect {
    Document* doc;
    DatabaseKeySet* set;
};

// Declared ahead because the walk is recursive: a paragraph can hold an object whose stories come
// back here through VisitObjectStories.
void CollectStory(Story* story, void* user);

// When the array cannot grow, the new run is dropped and the earlier ones stay, since set->runs
// changes only after the check.
void AddRun(DatabaseKeySet* set, Story* story, Paragraph* para) {
    if (set->runCount == set->runCapacity) {
        const int32_t grown = set->runCapacity + 16;
        auto* more = static_cast<DatabaseRun*>(ReallocMem(set->runs, uint32_t(grown) * sizeof(DatabaseRun)));
        if (!more) return;
        set->runs = more;
        set->runCapacity = grown;
    }
    set->runs[set->runCount++] = DatabaseRun{story, para};
}

// An escape unit starts a record, and stepping over the whole record keeps its payload from being
// read as text or as another escape.
void CollectParagraph(Collect* c, Story* story, Paragraph* p) {
    Document* doc = c->doc;
    for (int pos = 0; pos < p->length;) {
        const uint16_t u = p->text[pos];
        if (u == kEscFormat) {
            pos += 4;
        } else if (u == kEscObject) {
            // The handle is read only when all five units lie inside the paragraph and the second
            // one is 0.
            if (pos + 5 <= p->length && p->text[pos + 1] == 0)
                if (InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + pos + 2)))
                    VisitObjectStories(doc, object, CollectStory, c);
            pos += 5;
        } else if (u == kEscField) {
            // A length of 0 means no usable record here; moving on by one unit keeps the loop
            // advancing.
            const int units = SoundFieldRecordAt(p->text, pos, p->length);
            if (!units) {
                ++pos;
                continue;
            }
            const uint16_t* record = p->text + pos;
            CharFormat format;
            const bool hidden = GetCharFormatAt(doc, p, pos, &format) == 0 && (format.attrFlags & kCharHidden);
            // A field counts when it is visible, is a merge field and has a result that is not
            // empty. The payload length is tested before the result is read, because the result
            // lies inside the payload.
            if (!hidden && FieldType(record) == kFieldMergeField && FieldPayloadUnits(record) >= 101 &&
                FieldTextAt(record, kFieldHeadUnits + kDatabaseFieldResultUnit)[0]) {
                wchar_t name[kKeyNameChars + 1];
                GetDatabaseFieldName(record, name, kKeyNameChars + 1);
                if (name[0]) InsertDatabaseKey(c->set, name);
            }
            pos += units;
        } else if (u == kEscMarker) {
            ++pos;
        } else {
            ++pos;
            while (pos < p->length && p->text[pos] >= 32) ++pos;
        }
    }
    (void)story;
}

// Hidden paragraphs leave previousGenerated as it was, so one inside a generated stretch does not
// split it. Generated, hidden, generated gives one run; generated, plain, generated gives two.
void CollectStory(Story* story, void* user) {
    auto* c = static_cast<Collect*>(user);
    bool previousGenerated = false;
    for (Paragraph* p = story->first; p; p = p->next) {
        if (p->flags & kParaHidden) continue;
        const bool generated = (p->flags & kParaGenerated) != 0;
        if ((c->set->flags & kKeySetRuns) && generated && !previousGenerated) AddRun(c->set, story, p);
        previousGenerated = generated;
        // This has to follow the run check above, because it leaves out the generated paragraphs
        // that the runs are made of.
        if (p->flags & kParaSkipped) continue;
        CollectParagraph(c, story, p);
    }
}

// The text frames of the drawing page: a chain of frames shares the story
// of its first frame.
int CollectFrame(DrawObject*, InlineObject* host, void* user) {
    if (host && host->type == kObjectFrame && !AsFrame(host)->previousFrame && AsFrame(host)->story)
        CollectStory(AsFrame(host)->story, user);
    return 1;
}

// ---- Template expansion

struct Gather {
    Document* doc;
    uint16_t text[kParagraphChars + 4];
    int length;
    Paragraph* first;
    Paragraph* last;
    bool failed;
};

// Units beyond kParagraphChars are dropped without setting failed, so an overlong paragraph is
// cut, not refused.
void Put(Gather& g, uint16_t unit) {
    if (g.length < kParagraphChars) g.text[g.length++] = unit;
}

void PutText(Gather& g, const wchar_t* text) {
    for (; *text; ++text) Put(g, uint16_t(*text));
}

// The four units go in together or not at all; a partial instruction would make a later walk skip
// four units and lose text.
void PutInstruction(Gather& g, int id, int value) {
    if (g.length + 4 > kParagraphChars) return;
    WriteFormatInstruction(id, value, g.text + g.length);
    g.length += 4;
}

// Moves the gathered units into a new paragraph at the end of the chain and empties the buffer. A
// failure only sets failed, so parsing runs on and ExpandDatabaseListTemplate discards the chain
// at the end.
void EndParagraph(Gather& g) {
    Paragraph* p = NewParagraph(g.doc, g.length, 1);
    if (!p) {
        g.failed = true;
        g.length = 0;
        return;
    }
    if (g.length) std::memcpy(p->text, g.text, size_t(g.length) * 2);
    p->text[g.length] = 0;
    p->prev = g.last;
    if (g.last) g.last->next = p;
    else g.first = p;
    g.last = p;
    g.length = 0;
}

bool Starts(const wchar_t* t, int at, int length, const wchar_t* marker) {
    const int n = int(wcslen(marker));
    return at + n <= length && wcsncmp(t + at, marker, size_t(n)) == 0;
}

// The value after an attribute marker: "-" for not set, else the decimal
// number; then the text up to and including the next blank is skipped.
int ReadMarkerValue(const wchar_t* t, int* at, int length) {
    int value;
    if (*at < length && t[*at] == L'-') {
        value = kNotSet;
        ++*at;
    } else {
        long n = 0;
        while (*at < length && t[*at] >= L'0' && t[*at] <= L'9') {
            // The limit keeps n from overflowing while the remaining digits are still consumed:
            // 1234567 reads as 123456.
            if (n < 100000) n = n * 10 + (t[*at] - L'0');
            ++*at;
        }
        value = int(n);
    }
    while (*at < length && t[*at] != L' ') ++*at;
    if (*at < length) ++*at;
    return value;
}

// The match is exact and case-sensitive, unlike the lookup in the key set. The first of several
// equal names wins.
int FieldIndexOf(wchar_t** names, int count, const wchar_t* name) {
    for (int i = 0; i < count; ++i)
        if (names[i] && wcscmp(names[i], name) == 0) return i;
    return -1;
}

}  // namespace

// The slot numbers tie the record to mergeStrings, so a change of slot order has to be made here
// too.
DatabaseListSettings GetDatabaseListSettings(Document* doc) {
    DatabaseListSettings s{};
    s.keyField = doc->mergeStrings[0];
    s.texts[0] = doc->mergeStrings[1];
    s.texts[1] = doc->mergeStrings[2];
    s.templateText = doc->mergeStrings[3];
    s.sourcePath = doc->mergeStrings[4];
    s.flags = doc->mergeFlags;
    s.sourceType = doc ? doc->mergeSettingValue : 0;
    return s;
}

// The assignment carries flags and sourceType over; then the five pointers are replaced so that
// the copy shares no text with the source. A text that cannot be allocated becomes null.
void CopyMergeFieldRecord(Document* doc, DatabaseListSettings* target, const DatabaseListSettings* source) {
    *target = *source;
    target->keyField = DuplicateInDocument(doc, source->keyField);
    target->texts[0] = DuplicateInDocument(doc, source->texts[0]);
    target->texts[1] = DuplicateInDocument(doc, source->texts[1]);
    target->templateText = DuplicateInDocument(doc, source->templateText);
    target->sourcePath = DuplicateInDocument(doc, source->sourcePath);
}

// For records that own their texts, as CopyMergeFieldRecord makes them. A record from
// GetDatabaseListSettings points into the document and must not come here.
void FreeMergeFieldRecord(DatabaseListSettings* record) {
    for (wchar_t* text : {record->keyField, record->texts[0], record->texts[1], record->templateText, record->sourcePath})
        if (text) PoolFree(text);
    *record = DatabaseListSettings{};
}

int InitDatabaseKeySet(DatabaseKeySet* set) {
    *set = DatabaseKeySet{};
    set->pool = CreatePool(0, 0, 65000, 0);
    return set->pool ? 1 : 0;
}

// The blocks go first, because the entries that point to them live in the pool. The runs were
// allocated outside the pool and need their own FreeMem.
void FreeDatabaseKeySet(DatabaseKeySet* set, Document* doc) {
    for (int i = 0; i < set->count; ++i)
        if (set->entries[i].block) FreeParagraphChain(doc, set->entries[i].block);
    if (set->pool) DestroyPool(set->pool);
    FreeMem(set->runs);
    *set = DatabaseKeySet{};
}

// Binary search; on a miss, low ends at the first entry that sorts after the name. With Berg,
// Lund, Moss and the name Kern, Lund sets high to 0, Berg sets low to 1, and 1 is the insertion
// position. On a match *position is not written.
int FindDatabaseKey(const DatabaseKeySet* set, const wchar_t* name, int* position) {
    int low = 0, high = set->count - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = CompareWideStrings(KeyName(set->entries[middle]), name, 0);
        if (order == 0) return middle;
        if (order < 0) low = middle + 1;
        else high = middle - 1;
    }
    if (position) *position = low;
    return -1;
}

// Returns 1 also when the name is already there or the set has no pool. After a 0 the set holds
// the same keys as before.
int InsertDatabaseKey(DatabaseKeySet* set, const wchar_t* name) {
    int position = 0;
    if (!set->pool || FindDatabaseKey(set, name, &position) >= 0) return 1;
    // Growing moves the entries, and inserting shifts them, so a pointer to an entry or a short
    // name from KeyName does not outlast an insertion.
    if (set->count == set->capacity) {
        const int32_t grown = set->capacity + 10;
        auto* more = static_cast<DatabaseKey*>(PoolAlloc(set->pool, uint32_t(grown) * sizeof(DatabaseKey)));
        if (!more) return 0;
        if (set->count) std::memcpy(more, set->entries, size_t(set->count) * sizeof(DatabaseKey));
        if (set->entries) PoolFree(set->entries);
        set->entries = more;
        set->capacity = grown;
    }
    DatabaseKey key{};
    const size_t length = wcslen(name);
    // The inline array has 11 places, so a name of 10 characters still fits with its terminator
    // and one of 11 goes to the pool.
    if (length > size_t(kShortKeyChars)) {
        key.pooled = static_cast<wchar_t*>(PoolAlloc(set->pool, uint32_t((length + 1) * sizeof(wchar_t))));
        if (!key.pooled) return 0;
        wmemcpy(key.pooled, name, length + 1);
    } else {
        wmemcpy(key.inlineName, name, length + 1);
    }
    // Opens a gap that keeps the sort order the search relies on. With 5 entries and position 2,
    // entries 2 to 4 move to 3 to 5.
    std::memmove(set->entries + position + 1, set->entries + position, size_t(set->count - position) * sizeof(DatabaseKey));
    set->entries[position] = key;
    ++set->count;
    return 1;
}

int BuildDatabaseKeySet(Document* doc, DatabaseKeySet* set) {
    if (!InitDatabaseKeySet(set)) return 0;
    // Set after the initialisation, which clears the flags; without it CollectStory records no
    // runs.
    set->flags |= kKeySetRuns;
    Collect c{doc, set};
    CollectStory(&doc->body, &c);
    if (doc->objectLayer) ForEachHostItem(doc->objectLayer, CollectFrame, &c);
    return 1;
}

// Gives one text per record in record order, with duplicates and empty values kept. Offsets are
// stored while reading because ReallocMem may move the text area.
wchar_t** ListDatabaseKeyValues(Document* doc, int* count) {
    *count = 0;
    DatabaseListSettings s = GetDatabaseListSettings(doc);
    if (!s.sourcePath || !s.sourcePath[0] || !s.keyField || !s.keyField[0]) return nullptr;
    wchar_t path[261];
    wcsncpy(path, s.sourcePath, 260);
    path[260] = 0;
    int n = ProbeDataSource(path, s.sourceType, doc->fileName, 2);
    // The record that holds the field names is not data: a count of 8 leaves 7 values to read.
    if (n > 0 && (s.flags & kListFirstRecordNames)) --n;
    if (n <= 0) return nullptr;
    DataSource* source = OpenDataSource(path, s.sourceType);
    if (!source) return nullptr;
    int nameCount = 0;
    wchar_t** names = ListSourceFieldNames(path, s.sourceType, (s.flags & kListFirstRecordNames) != 0, &nameCount);
    const int index = FieldIndexOf(names, nameCount, s.keyField);
    // Offsets first, pointers at the end.
    uint32_t used = 0, capacity = uint32_t(n) * 16;
    auto* area = static_cast<wchar_t*>(AllocMem(capacity * sizeof(wchar_t)));
    auto* offsets = static_cast<uint32_t*>(AllocMem(uint32_t(n) * 4));
    bool ok = area && offsets && GoToDataRecord(source, kRecordsAll);
    wchar_t key[200];
    // Steps past the names record so that the first pass of the loop reads data.
    if (ok && (s.flags & kListFirstRecordNames)) NextDataRecord(source);
    for (int i = 0; ok && i < n; ++i) {
        if (index >= 0) GetDataFieldText(source, index, key, 199);
        else GetDataFieldText(source, s.keyField, key, 199);
        const uint32_t length = uint32_t(wcslen(key));
        // Room for the text and its terminator, rounded up to an even count: length 3 takes 4
        // units, length 4 takes 6.
        const uint32_t take = (length + 2) & ~1u;
        if (used + take > capacity) {
            capacity += take + 100;
            auto* more = static_cast<wchar_t*>(ReallocMem(area, capacity * sizeof(wchar_t)));
            if (!more) {
                ok = false;
                break;
            }
            area = more;
        }
        offsets[i] = used;
        wmemcpy(area + used, key, length + 1);
        used += take;
        NextDataRecord(source);
    }
    CloseDataSource(source);
    FreeMem(names);
    wchar_t** block = nullptr;
    if (ok) {
        // The pointers come first, which keeps them aligned, and the texts follow in the same
        // block.
        block = static_cast<wchar_t**>(AllocMem(uint32_t(n) * sizeof(wchar_t*) + used * sizeof(wchar_t)));
        if (block) {
            auto* texts = reinterpret_cast<wchar_t*>(block + n);
            wmemcpy(texts, area, used);
            for (int i = 0; i < n; ++i) block[i] = texts + offsets[i];
            *count = n;
        }
    }
    FreeMem(area);
    FreeMem(offsets);
    return block;
}

// Reads the template once from left to right: markers become format instructions, breaks close a
// paragraph and other characters are copied. Field values come from the record the caller has made
// current. *number is written only for the number field under kListNumbering, so the caller sets a
// default first.
Paragraph* ExpandDatabaseListTemplate(Document* doc, const DatabaseListSettings* settings, const wchar_t* key,
                                      DataSource* source, wchar_t** fieldNames, int fieldCount, int* number) {
    wchar_t numberName[21] = L"Number";
    GetLanguageString(kTextNumberPseudoField, numberName, 21);
    auto* g = static_cast<Gather*>(AllocMem(sizeof(Gather)));
    if (!g) return nullptr;
    g->doc = doc;
    const wchar_t* t = settings->templateText ? settings->templateText : L"";
    const int length = int(wcslen(t));
    for (int at = 0; at < length;) {
        const wchar_t c = t[at];
        // A carriage return is a break only before a line feed; alone it is copied as text.
        if (c != L'\\' && !(c == L'\r' && at + 1 < length && t[at + 1] == L'\n')) {
            Put(*g, uint16_t(c));
            ++at;
            continue;
        }
        // Stops at the end of the template, since the counts below can include a blank that is
        // missing when a marker comes last.
        auto consume = [&](int n) { at = at + n < length ? at + n : length; };
        // Starts compares prefixes only, so a new marker that begins like a shorter one has to be
        // tested before it: \bul would otherwise be taken as \b.
        if (Starts(t, at, length, L"\\\\")) {
            Put(*g, L'\\');
            consume(2);
        } else if (Starts(t, at, length, L"\\fn")) {
            consume(3);
            // A quoted name may contain blanks; an unquoted one ends at the first blank.
            // Characters past the 63rd are read but not stored, so they do not turn up as text.
            wchar_t name[64] = {};
            int n = 0;
            if (at < length && t[at] == L'-') {
                ++at;
                if (at < length && t[at] == L' ') ++at;
                PutInstruction(*g, kAttrFont, kNotSet);
                continue;
            }
            if (at < length && t[at] == L'"') {
                ++at;
                while (at < length && t[at] != L'"') {
                    if (n < 63) name[n++] = t[at];
                    ++at;
                }
                if (at < length) ++at;  // the closing quote
            } else {
                while (at < length && t[at] != L' ') {
                    if (n < 63) name[n++] = t[at];
                    ++at;
                }
            }
            if (at < length && t[at] == L' ') ++at;
            const int font = name[0] ? FindOrAddFont(doc, name) : -1;
            if (font >= 0) PutInstruction(*g, kAttrFont, font);
        } else if (Starts(t, at, length, L"\\s")) {
            consume(2);
            // \s1 sets offset 0 and \s2 sets scale 80 with offset 20; other numbers set scale 80
            // with offset -15.
            const int value = ReadMarkerValue(t, &at, length);
            if (value == kNotSet) {
                PutInstruction(*g, kAttrOffset, kNotSet);
            } else if (value == 1) {
                PutInstruction(*g, kAttrOffset, 0);
            } else {
                PutInstruction(*g, kAttrScale, 80);
                PutInstruction(*g, kAttrOffset, value == 2 ? 20 : -15);
            }
        } else if (Starts(t, at, length, L"\\fs") || Starts(t, at, length, L"\\cf") || Starts(t, at, length, L"\\ul")) {
            const int id = t[at + 1] == L'f' ? kAttrSize : t[at + 1] == L'c' ? kAttrColour : kAttrUnderline;
            consume(3);
            int value = ReadMarkerValue(t, &at, length);
            if (id == kAttrUnderline && value != kNotSet) value /= 16;
            PutInstruction(*g, id, value);
        } else if (Starts(t, at, length, L"\\b") || Starts(t, at, length, L"\\i")) {
            const int id = t[at + 1] == L'b' ? kAttrBold : kAttrItalic;
            consume(2);
            PutInstruction(*g, id, ReadMarkerValue(t, &at, length));
        } else if (Starts(t, at, length, L"\\tab")) {
            Put(*g, L'\t');
            // Four units for the marker and one for the blank that ends it. The counts after \line
            // and \par work the same way, while \n takes no blank.
            consume(5);
        } else if (Starts(t, at, length, L"\\line")) {
            Put(*g, 10);
            consume(6);
        } else if (Starts(t, at, length, L"\\par")) {
            EndParagraph(*g);
            consume(5);
        } else if (Starts(t, at, length, L"\\n")) {
            EndParagraph(*g);
            consume(2);
        } else if (c == L'\r') {
            EndParagraph(*g);
            consume(2);
        } else if (Starts(t, at, length, L"\\field")) {
            // Seven units cover the marker and its blank. For "\field {City} " the name is read as
            // {City}, the blank after it is skipped, and City is looked up.
            consume(7);
            wchar_t name[64] = {};
            int n = 0;
            while (at < length && t[at] != L' ') {
                if (n < 63) name[n++] = t[at];
                ++at;
            }
            if (at < length) ++at;
            // Braces around the name are no part of it.
            wchar_t* bare = name;
            if (bare[0] == L'{') ++bare;
            const size_t bareLength = wcslen(bare);
            if (bareLength && bare[bareLength - 1] == L'}') bare[bareLength - 1] = 0;
            const wchar_t* fieldName = bare;
            // With numbering on, the position is one more than FindMergeFieldName returns, so
            // index 0 prints 1. With it off, the key field's value stands in for the number.
            if (wcscmp(bare, numberName) == 0) {
                if (settings->flags & kListNumbering) {
                    const int position = FindMergeFieldName(doc, key) + 1;
                    wchar_t digits[16];
                    swprintf(digits, 16, L"%d", position);
                    PutText(*g, digits);
                    if (number) *number = position;
                } else {
                    fieldName = settings->keyField ? settings->keyField : L"";
                }
            }
            // A name that the source does not have adds nothing to the paragraph.
            const int index = FieldIndexOf(fieldNames, fieldCount, fieldName);
            if (index >= 0 && source) {
                wchar_t value[1025];
                GetDataFieldText(source, index, value, 1024);
                PutText(*g, value);
            }
        } else {
            // An unknown marker keeps its backslash and the rest follows as plain text, so \x
            // comes out unchanged.
            Put(*g, L'\\');
            ++at;
        }
    }
    EndParagraph(*g);  // the rest, even when empty
    Paragraph* first = g->first;
    // A chain with a paragraph missing is not handed out; the caller gets null and can treat the
    // key as not expanded.
    if (g->failed && first) {
        FreeParagraphChain(doc, first);
        first = nullptr;
    }
    FreeMem(g);
    return first;
}

// Makes one pass over the source and expands the template at each record whose key is in the set
// and has no block yet. Keys without a record are left out of the chain.
Paragraph* BuildDatabaseListParagraphs(Document* doc, DatabaseKeySet* set) {
    DatabaseListSettings s = GetDatabaseListSettings(doc);
    if (!s.sourcePath || !s.sourcePath[0] || set->count == 0) return nullptr;
    const bool namesFirst = (s.flags & kListFirstRecordNames) != 0;
    int nameCount = 0;
    wchar_t** names = ListSourceFieldNames(s.sourcePath, s.sourceType, namesFirst, &nameCount);
    const int keyIndex = s.keyField ? FieldIndexOf(names, nameCount, s.keyField) : -1;
    DataSource* source = OpenDataSource(s.sourcePath, s.sourceType);
    if (!source) {
        FreeMem(names);
        return nullptr;
    }
    // Counts the keys still without a block, so the scan ends early once each has one.
    int missing = set->count;
    if (GoToDataRecord(source, kRecordsAll)) {
        // If the step past the names record fails, there is no data and the loop does not start.
        bool more = !namesFirst || NextDataRecord(source);
        while (more && missing > 0) {
            wchar_t key[100];
            if (keyIndex >= 0) GetDataFieldText(source, keyIndex, key, 99);
            else GetDataFieldText(source, s.keyField ? s.keyField : L"", key, 99);
            const int found = FindDatabaseKey(set, key, nullptr);
            // The first record with a given key supplies the block; later ones with the same key
            // are passed over.
            if (found >= 0 && !set->entries[found].block) {
                int number = found;
                Paragraph* block = ExpandDatabaseListTemplate(doc, &s, KeyName(set->entries[found]), source, names,
                                                              nameCount, &number);
                if (block) {
                    set->entries[found].block = block;
                    set->entries[found].number = number;
                    --missing;
                }
            }
            more = NextDataRecord(source) != 0;
        }
    }
    CloseDataSource(source);
    FreeMem(names);
    // Orders the blocks by number instead of by name. The entries are then no longer in name
    // order, so FindDatabaseKey cannot be used on this set afterwards.
    if (s.flags & kListNumbering)
        std::stable_sort(set->entries, set->entries + set->count,
                         [](const DatabaseKey& a, const DatabaseKey& b) { return a.number < b.number; });
    // One chain in entry order; the entries keep no blocks.
    Paragraph* first = nullptr;
    Paragraph* last = nullptr;
    for (int i = 0; i < set->count; ++i) {
        Paragraph* block = set->entries[i].block;
        // The chain takes the paragraphs over; a pointer left here would make FreeDatabaseKeySet
        // free them a second time.
        set->entries[i].block = nullptr;
        if (!block) continue;
        if (last) {
            last->next = block;
            block->prev = last;
        } else {
            first = block;
        }
        // A block can hold several paragraphs, so the next one is linked behind its last, not its
        // first.
        last = GetLastParagraph(block);
    }
    // A negative result means there is no format for the list style; the first paragraph style's
    // format, or 0 without styles, takes its place.
    int paraFormat = GetBuiltinStyleFormat(doc, kTextDatabaseListStyle);
    if (paraFormat < 0) paraFormat = doc->paraStyles.count ? doc->paraStyles.items[0].paraFormat : 0;
    for (Paragraph* p = first; p; p = p->next) {
        p->paraFormat = uint16_t(paraFormat);
        // By this flag CollectStory later finds the list's runs and keeps their fields out of the
        // key set.
        p->flags |= kParaGenerated;
    }
    return first;
}
