/*
 * Holds a document's link to its mail-merge source and the fields that show its data. The state
 * lies in doc->merge: the source path, a cached list of field names, a list of data field values
 * and the merge-field names in order of first use. Walks over a source gather items in a
 * ListBuild, which PackList turns into a single block. Data field records keep an index into the
 * value list and are rebuilt when the loaded record changes, so ReloadDataFields sets that record
 * before loading the list.
 */
#include "docstruct/document_data_source.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory.h"
#include "docstruct/field_instruction_text.h"
#include "docmodel/document.h"
#include "docmodel/field_kind_marks.h"
#include "docmodel/story.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "services/language_file.h"

namespace {


// Items gathered by a walk, packed into one block when it ends.
struct ListBuild {
    // Two parallel arrays, an address and a byte size for each item. The items are separate blocks
    // until PackList copies them together.
    void** items;
    uint32_t* sizes;
    int32_t count;
    int32_t capacity;
    bool failed;
};

bool AddItem(ListBuild* b, const void* bytes, uint32_t size) {
    if (b->count == b->capacity) {
        // Starts at 16 and doubles, so the 17th item makes room for 32.
        const int32_t grown = b->capacity ? b->capacity * 2 : 16;
        auto* items = static_cast<void**>(ReallocMem(b->items, uint32_t(grown) * sizeof(void*)));
        auto* sizes = items ? static_cast<uint32_t*>(ReallocMem(b->sizes, uint32_t(grown) * 4)) : nullptr;
        // Stored even if the second array couldn't grow, because the first may have moved and its
        // old address is no longer good. The capacity rises only when both have grown.
        if (items) b->items = items;
        if (!items || !sizes) return false;
        b->sizes = sizes;
        b->capacity = grown;
    }
    void* copy = AllocMem(size, kMemNoZero);
    if (!copy) return false;
    std::memcpy(copy, bytes, size);
    b->items[b->count] = copy;
    b->sizes[b->count++] = size;
    return true;
}

// Pointers first, then the items, each 8-byte aligned.
void** PackList(ListBuild* b) {
    // Sizes are rounded up to 8: with 8-byte pointers, items of 10 and 8 bytes take 16 for the
    // pointers, then 16 and 8, together 40.
    uint32_t total = uint32_t(b->count) * sizeof(void*);
    for (int32_t i = 0; i < b->count; ++i) total += (b->sizes[i] + 7) & ~7u;
    auto* block = static_cast<void**>(b->count ? AllocMem(total) : nullptr);
    if (block) {
        auto* at = reinterpret_cast<uint8_t*>(block + b->count);
        for (int32_t i = 0; i < b->count; ++i) {
            std::memcpy(at, b->items[i], b->sizes[i]);
            block[i] = at;
            at += (b->sizes[i] + 7) & ~7u;
        }
    }
    // The separate items are freed whether or not the block was made, and the build is then
    // emptied. Callers therefore read the count before they pack.
    for (int32_t i = 0; i < b->count; ++i) FreeMem(b->items[i]);
    FreeMem(b->items);
    FreeMem(b->sizes);
    *b = ListBuild{};
    return block;
}

uint32_t DataFieldBytes(const DataField* field) {
    // The length of the text comes from the size field: a size of 30 gives 12 characters behind
    // the fixed part.
    return uint32_t(offsetof(DataField, text) + size_t(field->size - 18) * sizeof(wchar_t));
}

bool AddDataField(ListBuild* b, const wchar_t* text, int kind) {
    DataField* field = NewDataField(text, -1, kind);
    if (!field) return false;
    // AddItem takes a copy, so the field made here is freed whether or not it was added.
    const bool added = AddItem(b, field, DataFieldBytes(field));
    FreeMem(field);
    return added;
}

void GeneratedName(int index, wchar_t* out, int capacity) {
    wchar_t format[64] = L"Field %d";
    GetLanguageString(kTextGeneratedFieldName, format, 64);
    // Numbering for the user starts at 1, so index 0 gives "Field 1" with the built-in format.
    swprintf(out, size_t(capacity), format, index + 1);
}

// The position of the name among the names (letter case ignored), -1 when
// it is not there.
int FindFieldName(wchar_t** names, int count, const wchar_t* name) {
    for (int i = 0; names && i < count; ++i)
        if (names[i] && _wcsicmp(names[i], name) == 0) return i;
    return -1;
}

// A data field shows its name in braces until a record's values reach it.
void WriteNameAsResult(uint16_t* record, const std::wstring& name) {
    const int capacity = GetFieldData(record)[1];
    wchar_t* result = FieldTextAt(record, kFieldHeadUnits + kDataFieldResultOffset);
    const std::wstring text = L"{" + name + L"}";
    // Written whole or not at all. With a capacity of 8, "{Name}" fits in 6 characters plus the
    // zero, but "{Company}" has 9 and is left out.
    if (name.empty() || int(text.size()) >= capacity) return;
    wmemcpy(result, text.c_str(), text.size());
    result[text.size()] = 0;
}

// The name a data field shows in braces, empty when it shows a value.
std::wstring NameInResult(uint16_t* record) {
    const int room = FieldPayloadUnits(record) - kDataFieldResultOffset;
    // The capacity is read from the record, so it is also held to the room that the payload really
    // has.
    const int capacity = GetFieldData(record)[1] < room ? GetFieldData(record)[1] : room;
    const wchar_t* result = FieldTextAt(record, kFieldHeadUnits + kDataFieldResultOffset);
    const size_t length = wcsnlen(result, size_t(capacity));
    // Three characters are the least that can hold a name between braces. "{City}" gives "City";
    // "{}" and a plain value give an empty string.
    if (length < 3 || result[0] != L'{' || result[length - 1] != L'}') return std::wstring();
    return std::wstring(result + 1, length - 2);
}

struct NameMatch {
    wchar_t** names;
    int count;
    int matched;
};

// Called for the fields of a document by MatchDataFieldsByName. A field that shows a value has no
// name to match and keeps its index; the count goes back through the NameMatch.
int MatchDataField(Story*, Paragraph*, int, uint16_t* record, void* user) {
    auto* match = static_cast<NameMatch*>(user);
    if (FieldType(record) != kFieldMergeMarkup || FieldPayloadUnits(record) < kDataFieldResultOffset + 1) return 0;
    const std::wstring name = NameInResult(record);
    const int index = name.empty() ? -1 : FindFieldName(match->names, match->count, name.c_str());
    if (index >= 0) {
        GetFieldData(record)[4] = uint16_t(index);
        GetFieldData(record)[2] = uint16_t(kDataFieldNoRecord);  // made again at the next layout
        ++match->matched;
    }
    return 0;
}

// The names come from the language file and are copied, so the list can be released here. The
// caller frees the result as one block.
wchar_t** DefaultNames(int* count) {
    int n = 0;
    void* list = LoadLanguageStringList(kDefaultFieldNamesList, &n);
    ListBuild b{};
    for (int i = 0; list && i < n; ++i) {
        const wchar_t* name = static_cast<wchar_t**>(list)[i];
        AddItem(&b, name, uint32_t(wcslen(name) + 1) * sizeof(wchar_t));
    }
    FreeLanguageStringList(list);
    *count = b.count;
    return reinterpret_cast<wchar_t**>(PackList(&b));
}

wchar_t* FieldResult(uint16_t* record) { return FieldTextAt(record, kFieldHeadUnits + kDataFieldResultOffset); }

void BracketsOf(uint32_t options, wchar_t* open, wchar_t* close) {
    // The two low bits of the options choose the pair: 0 gives square brackets, 1 round ones, 2
    // braces, 3 angle brackets.
    static const wchar_t kOpen[4] = {L'[', L'(', L'{', L'<'};
    static const wchar_t kClose[4] = {L']', L')', L'}', L'>'};
    *open = kOpen[options & 3];
    *close = kClose[options & 3];
}

}  // namespace

DocumentMergeData* GetDocumentMergeData(Document* doc) {
    return doc ? &doc->merge : nullptr;
}

const DocumentMergeData* FindDocumentMergeData(const Document* doc) {
    return doc ? &doc->merge : nullptr;
}

void FreeDocumentMergeData(Document* doc) {
    if (!doc) return;
    DocumentMergeData& m = doc->merge;
    // Frees the names even when keepNames is set, unlike FreeDataFieldNames, since the whole state
    // is reset to its defaults afterwards.
    FreeMem(m.dataFields);
    FreeMem(m.fieldNames);
    FreeMem(m.mergeFieldNames);
    m = DocumentMergeData{};
}

int SetDocumentDataSource(Document* doc, const wchar_t* path, int type) {
    DocumentMergeData* m = GetDocumentMergeData(doc);
    if (!m) return 0;
    // Must be cleared first, or FreeDataFieldNames would return early and the names of the old
    // source would stay.
    m->keepNames = false;
    FreeDataFieldNames(doc);
    FreeDataFieldList(doc);
    if (!path) path = L"";
    // At most 260 characters are copied, and the unit after them is always set to zero. A null
    // path counts as empty, which leaves the document without a source.
    wcsncpy(m->dataSourcePath, path, 260);
    m->dataSourcePath[260] = 0;
    m->dataSourceType = int16_t(path[0] ? type : 0);
    return 1;
}

// Gives null when no source is set. A source that is returned has to be closed with
// CloseDataSource by the caller.
DataSource* OpenDocumentDataSource(Document* doc) {
    DocumentMergeData* m = GetDocumentMergeData(doc);
    if (!m || !m->dataSourcePath[0]) return nullptr;
    return FindDataSource(m->dataSourcePath, m->dataSourceType, doc->fileName);
}

int GetDataFieldDisplayWidth(Document* doc, const wchar_t* name) {
    DataSource* source = OpenDocumentDataSource(doc);
    // Without a source the width is 80; with one it is at least 24.
    if (!source) return 80;
    const int width = GetSourceFieldWidth(source, name);
    CloseDataSource(source);
    return width < 24 ? 24 : width;
}

// Handles one field during a walk over a source. A ready value is copied as it is, a text is made
// into a data field, and with neither the field gets a generated name.
int AddDataFieldEntry(void* build, int index, const wchar_t* text, int kind, const DataField* value) {
    auto* b = static_cast<ListBuild*>(build);
    bool added;
    if (value) {
        added = AddItem(b, value, DataFieldBytes(value));
    } else if (text) {
        // The kind arrives raised by one so that 0 can mean none given: 3 is stored as 2, and 0 as
        // kDataName.
        added = AddDataField(b, text, kind ? kind - 1 : kDataName);
    } else {
        wchar_t name[80];
        GeneratedName(index, name, 80);
        added = AddDataField(b, name, kDataGeneratedName);
    }
    if (!added) b->failed = true;
    return added ? 1 : 0;
}

int LoadDataFieldList(Document* doc, DataSource* source) {
    // The old list goes before the new one is read, so a failed load can't leave values of another
    // record behind.
    FreeDataFieldList(doc);
    DocumentMergeData* m = GetDocumentMergeData(doc);
    if (!m) return 0;
    ListBuild b{};
    if (source) {
        // The caller's source is read at its current record and stays open; only the one opened
        // here is closed.
        ForEachDataField(source, AddDataFieldEntry, &b, source->currentRecord);
    } else if (DataSource* own = OpenDocumentDataSource(doc)) {
        // When the first record holds the names, the data starts one further on: loaded record 3
        // is then source record 4.
        ForEachDataField(own, AddDataFieldEntry, &b, m->loadedRecord + (m->firstRecordNames ? 1 : 0));
        CloseDataSource(own);
    }
    // Taken now because PackList empties the build.
    const int32_t count = b.count;
    m->dataFields = reinterpret_cast<DataField**>(PackList(&b));
    m->dataFieldCount = m->dataFields ? count : 0;
    if (m->dataFieldCount == 0) {
        // With nothing loaded the default names take the place of the list, yet the result is
        // still 0, so 0 doesn't mean that the list is empty.
        BuildDefaultDataFieldList(doc);
        return 0;
    }
    return 1;
}

int BuildDefaultDataFieldList(Document* doc) {
    FreeDataFieldList(doc);
    DocumentMergeData* m = GetDocumentMergeData(doc);
    if (!m) return 0;
    int n = 0;
    wchar_t** names = DefaultNames(&n);
    ListBuild b{};
    for (int i = 0; i < n; ++i) AddDataField(&b, names[i], kDataName);
    // The data fields hold copies of the names, so the name block is finished with.
    FreeMem(names);
    const int32_t count = b.count;
    m->dataFields = reinterpret_cast<DataField**>(PackList(&b));
    m->dataFieldCount = m->dataFields ? count : 0;
    return m->dataFieldCount;
}

void FreeDataFieldList(Document* doc) {
    if (!doc) return;
    // Pointers and values share one block, so a single call releases both.
    FreeMem(doc->merge.dataFields);
    doc->merge.dataFields = nullptr;
    doc->merge.dataFieldCount = 0;
}

const DataField* GetDataFieldEntry(const Document* doc, int index) {
    const DocumentMergeData* m = FindDocumentMergeData(doc);
    // An index outside the list gives null here, whereas GetDataFieldKind moves it to the nearest
    // entry.
    if (!m || index < 0 || index >= m->dataFieldCount) return nullptr;
    return m->dataFields[index];
}

int GetDataFieldKind(const Document* doc, int index) {
    const DocumentMergeData* m = FindDocumentMergeData(doc);
    if (!m || m->dataFieldCount <= 0) return -1;
    // With 5 fields, index 9 is read as 4 and index -1 as 0. The result is -1 only when there is
    // no list.
    if (index >= m->dataFieldCount) index = m->dataFieldCount - 1;
    if (index < 0) index = 0;
    return m->dataFields[index]->kind;
}

// The walk callback for names alone: a field without a text gets a generated one, and the
// terminator is copied with it.
int CollectDataFieldName(void* build, int index, const wchar_t* text, int, const DataField*) {
    auto* b = static_cast<ListBuild*>(build);
    wchar_t generated[80];
    if (!text) {
        GeneratedName(index, generated, 80);
        text = generated;
    }
    if (!AddItem(b, text, uint32_t(wcslen(text) + 1) * sizeof(wchar_t))) {
        b->failed = true;
        return 0;
    }
    return 1;
}

wchar_t** ListSourceFieldNames(const wchar_t* path, int type, bool firstRecordNames, int* count) {
    DataSource* source = path && path[0] ? OpenDataSource(path, type) : nullptr;
    // Without a path, or when the source can't be opened, the default names are listed, so names
    // alone don't show that a source exists.
    if (!source) return DefaultNames(count);
    ListBuild b{};
    ForEachDataField(source, CollectDataFieldName, &b, firstRecordNames ? 1 : 0);
    CloseDataSource(source);
    *count = b.count;
    return reinterpret_cast<wchar_t**>(PackList(&b));
}

wchar_t** ListDocumentFieldNames(Document* doc, int* count) {
    DocumentMergeData* m = GetDocumentMergeData(doc);
    DataSource* source = OpenDocumentDataSource(doc);
    // The same fallback applies to a document that has no source to open.
    if (!m || !source) return DefaultNames(count);
    ListBuild b{};
    ForEachDataField(source, CollectDataFieldName, &b, m->firstRecordNames ? 1 : 0);
    CloseDataSource(source);
    *count = b.count;
    return reinterpret_cast<wchar_t**>(PackList(&b));
}

void EnsureDataFieldNames(Document* doc) {
    DocumentMergeData* m = GetDocumentMergeData(doc);
    // The names are read once and kept until FreeDataFieldNames. If no list could be made the
    // pointer stays null, and the next call tries again.
    if (!m || m->fieldNames) return;
    int count = 0;
    m->fieldNames = ListDocumentFieldNames(doc, &count);
    m->fieldNameCount = m->fieldNames ? count : 0;
}

void FreeDataFieldNames(Document* doc) {
    // While keepNames is set the cached names survive, also through ReloadDataFields.
    if (!doc || doc->merge.keepNames) return;
    FreeMem(doc->merge.fieldNames);
    doc->merge.fieldNames = nullptr;
    doc->merge.fieldNameCount = 0;
}

int GetDataFieldNameCount(const Document* doc) {
    const DocumentMergeData* m = FindDocumentMergeData(doc);
    return m ? m->fieldNameCount : 0;
}

const wchar_t* GetDataFieldNameAt(const Document* doc, int index) {
    const DocumentMergeData* m = FindDocumentMergeData(doc);
    // An index outside the list, or names not yet loaded, gives an empty string and not null.
    if (!m || index < 0 || index >= m->fieldNameCount) return L"";
    return m->fieldNames[index];
}

// ---- Data fields

int MakeDataField(uint16_t* buffer, int fieldIndex, int capacity, int flagByte) {
    if (capacity < 1) capacity = 1;
    // The buffer must hold capacity + kDataFieldResultOffset + kFieldRecordOverhead units, which
    // is also the value returned.
    BuildFieldRecord(buffer, (capacity + kDataFieldResultOffset) * 2, kFieldMergeMarkup);
    uint16_t* payload = GetFieldData(buffer);
    payload[0] = kDataFieldResultOffset;
    payload[1] = uint16_t(capacity);
    // Marks the result as not made from a record yet, so GetDataFieldResult sees a difference from
    // the loaded record and builds it.
    payload[2] = uint16_t(kDataFieldNoRecord);
    payload[3] = uint16_t(flagByte & 0xFF);
    payload[4] = uint16_t(fieldIndex);
    return capacity + kDataFieldResultOffset + kFieldRecordOverhead;
}


// Writes the field's value for a record above 0, and its name in braces otherwise. The paragraph
// text may move when the result grows, so callers must drop their own pointers into it and use the
// one returned.
const wchar_t* UpdateDataFieldResult(Document* doc, Paragraph* para, uint16_t* record, int32_t dataRecord) {
    const DocumentMergeData* m = FindDocumentMergeData(doc);
    uint16_t* payload = GetFieldData(record);
    // Without a list the stored record number is left alone, so a later call will try again.
    if (!m || m->dataFieldCount <= 0) return FieldResult(record);
    int index = payload[4];
    if (index >= m->dataFieldCount) index = m->dataFieldCount - 1;
    payload[2] = uint16_t(dataRecord);
    const wchar_t* text = GetMergeFieldText(m->dataFields[index], kMergeTextDisplay);
    const int length = int(wcslen(text));
    // A value needs one unit for the zero, a name three for the braces and the zero: "Berlin"
    // takes 7 or 9 units.
    const int need = length + (dataRecord > 0 ? 1 : 3);
    int capacity = payload[1];
    if (capacity < need) {
        // Grow the result in place; it never shrinks again.
        const int at = int(record - para->text);
        const int grow = need - capacity;
        const int oldLength = para->length;
        if (ResizeParagraphText(para, oldLength + grow)) {
            // The text may have been reallocated, so the record is found again from its offset. If
            // the resize fails, the old capacity stays and the text is cut to it.
            record = para->text + at;
            const int oldEnd = at + capacity + kDataFieldResultOffset + kFieldRecordOverhead;
            // Opens the gap behind the old record: growing from 5 to 9 units moves the rest of the
            // paragraph on by 4. The two ranges can overlap, hence memmove. This must come before
            // the new tail is written, which would overwrite that text.
            std::memmove(para->text + oldEnd + grow, para->text + oldEnd, size_t(oldLength - oldEnd) * 2);
            payload = GetFieldData(record);
            const int units = need + kDataFieldResultOffset;
            // The tail moves to the end of the larger record.
            record[1] = uint16_t(units);
            // The unit count stands in both the head and the tail, so the two have to change
            // together.
            uint16_t* tail = record + kFieldHeadUnits + units;
            tail[0] = 255;
            tail[1] = uint16_t(units);
            tail[2] = kEscField;
            payload[1] = uint16_t(need);
            capacity = need;
            para->text[para->length] = 0;
        }
    }
    wchar_t* result = FieldResult(record);
    wmemset(result, 0, size_t(capacity));
    if (dataRecord > 0) {
        wcsncpy(result, text, size_t(capacity - 1));
    } else if (capacity >= 3) {
        result[0] = L'{';
        // A name that is too long is cut but keeps its braces: with capacity 6, "Berlin" becomes
        // "{Ber}". Below 3 units the result stays empty.
        const int n = length < capacity - 3 ? length : capacity - 3;
        wmemcpy(result + 1, text, size_t(n));
        result[n + 1] = L'}';
    }
    result[capacity - 1] = 0;
    return result;
}

const wchar_t* GetDataFieldResult(Story* story, Paragraph* para, uint16_t* record, bool refresh) {
    Document* doc = story->doc;
    const DocumentMergeData* m = FindDocumentMergeData(doc);
    const uint32_t view = m ? m->viewOptions : 0;
    const int32_t loaded = m ? m->loadedRecord : 0;
    const wchar_t* result = FieldResult(record);
    // The record keeps only 16 bits of the record number, so the loaded number is cut the same way
    // before they are compared.
    if (refresh && ((view & kViewRefreshDataFields) || GetFieldData(record)[2] != uint16_t(loaded)))
        result = UpdateDataFieldResult(doc, para, record, loaded);
    // An empty result is reported as null. The story is still marked when values are not being
    // shown.
    if (result && !result[0]) result = nullptr;
    if (result || !(view & kViewDataValues)) MarkObjectFlags(doc, story, 1);
    return result;
}

// ---- Database fields

int MakeDatabaseField(uint16_t* buffer, int* size, const wchar_t* name) {
    // The size is reported in each case, so a call with a null buffer can be used just to ask for
    // it.
    const bool room = *size >= kDatabaseFieldUnits;
    *size = kDatabaseFieldUnits;
    if (!room || !buffer) return 0;
    BuildFieldRecord(buffer, (kDatabaseFieldUnits - kFieldRecordOverhead) * 2, kFieldMergeField);
    wchar_t* target = FieldTextAt(buffer, kFieldHeadUnits + kDatabaseFieldNameUnit);
    if (name) wcsncpy(target, name, kDatabaseFieldNameUnits - 1);
    target[kDatabaseFieldNameUnits - 1] = 0;
    return 1;
}

// Returns the length with its terminator, so "City" gives 5 and an empty name 1; 0 means the
// buffer had no room at all.
int GetDatabaseFieldName(const uint16_t* record, wchar_t* buffer, int size) {
    if (size <= 0) return 0;
    const wchar_t* name = FieldTextAt(record, kFieldHeadUnits + kDatabaseFieldNameUnit);
    int n = 0;
    while (n < size - 1 && n < kDatabaseFieldNameUnits - 1 && name[n]) {
        buffer[n] = name[n];
        ++n;
    }
    buffer[n] = 0;
    return n + 1;
}


// Returns the stored text unless something it depends on may have changed. The first payload word
// remembers whether that text was made as a code or as a number.
const wchar_t* GetDatabaseFieldText(Story* story, uint16_t* record, bool refresh) {
    Document* doc = story->doc;
    uint16_t* payload = GetFieldData(record);
    wchar_t* result = FieldTextAt(record, kFieldHeadUnits + kDatabaseFieldResultUnit);
    wchar_t name[kDatabaseFieldNameUnits];
    GetDatabaseFieldName(record, name, kDatabaseFieldNameUnits);
    if (!refresh || !name[0]) return result;
    const uint32_t options = doc->mergeFlags;
    const bool codes = FieldCodesShown(doc);
    const bool numbering = (options & kDatabaseOptionsNumbering) != 0;
    const uint16_t flags = payload[0];
    // Numbers are made again each time because a name's position depends on which names were used
    // before it. A text last made as a number is also replaced once numbering is off.
    const bool recompute = !result[0] || bool(flags & kDatabaseFieldAsCode) != codes || numbering ||
                           (flags & kDatabaseFieldAsNumber) || (!codes && (options & kDatabaseOptionsBit15));
    if (!recompute) return result;
    uint16_t made = 0;
    wchar_t text[kDatabaseFieldResultUnits + 40] = {};
    if (codes) {
        wchar_t format[31] = L"%s";
        GetLanguageString(kTextDatabaseFieldCode, format, 31);
        ApplyTextFormat(format, name, text, kDatabaseFieldResultUnits);
        made = kDatabaseFieldAsCode;
        // The result isn't needed here; the call enters the name in order, so positions still
        // follow first use while codes are shown.
        if (numbering) FindOrAddMergeFieldName(doc, name);
    } else {
        wchar_t open, close;
        BracketsOf(options, &open, &close);
        if (numbering) {
            // Positions start at 0 and the display at 1: the first name with bracket choice 1
            // shows "(1)".
            swprintf(text, kDatabaseFieldResultUnits, L"%lc%d%lc", open, FindOrAddMergeFieldName(doc, name) + 1, close);
            made = kDatabaseFieldAsNumber;
        } else {
            swprintf(text, kDatabaseFieldResultUnits, L"%lc%ls%lc", open, name, close);
        }
    }
    payload[0] = made;
    wmemset(result, 0, kDatabaseFieldResultUnits);
    wcsncpy(result, text, kDatabaseFieldResultUnits - 1);
    return result;
}

// ---- Merge-field names in order of first use

wchar_t* FindOrAddInNameList(wchar_t* list, const wchar_t* name, bool add) {
    // The list is a run of zero-terminated names closed by one more zero. A found name returns the
    // address of its entry; an added one returns the start of the list, which may have moved.
    size_t used = 0;
    if (list) {
        for (wchar_t* p = list; *p; p += wcslen(p) + 1) {
            if (wcscmp(p, name) == 0) return p;
            // Ends up as the offset of the closing zero: "AB" and "CD" take 3 units each, so a new
            // name starts at unit 6.
            used = size_t(p - list) + wcslen(p) + 1;
        }
    }
    if (!add) return nullptr;
    const size_t length = wcslen(name);
    // The two extra units are the zero of the name and the one that closes the list.
    const uint32_t need = uint32_t((used + length + 2) * sizeof(wchar_t));
    if (!list || GetMemSize(list) < need) {
        const uint32_t size = list ? uint32_t((used + length + 2) * 2 + 400) : uint32_t(length * 2 + 404);
        auto* grown = static_cast<wchar_t*>(ReallocMem(list, size < need ? need : size));
        // The old list is still whole at this point and is returned without the new name.
        if (!grown) return list;
        list = grown;
    }
    wcscpy(list + used, name);
    list[used + length + 1] = 0;
    return list;
}

int FindMergeFieldName(const Document* doc, const wchar_t* name) {
    const DocumentMergeData* m = FindDocumentMergeData(doc);
    if (!m || !m->mergeFieldNames) return -1;
    int position = 0;
    // Letter case counts here, unlike in FindFieldName, so "City" and "city" hold separate
    // positions.
    for (const wchar_t* p = m->mergeFieldNames; *p; p += wcslen(p) + 1, ++position)
        if (wcscmp(p, name) == 0) return position;
    return -1;
}

int FindOrAddMergeFieldName(Document* doc, const wchar_t* name) {
    const int found = FindMergeFieldName(doc, name);
    if (found >= 0) return found;
    DocumentMergeData* m = GetDocumentMergeData(doc);
    if (!m) return -1;
    if (!m->mergeFieldNames) {
        m->mergeFieldNames = static_cast<wchar_t*>(AllocMem(2048));
        if (!m->mergeFieldNames) return -1;
        // Counted in characters: 2048 bytes hold 1024 of them.
        m->mergeFieldNameCapacity = 1024;
    }
    int position = 0;
    size_t used = 0;
    // Leaves used at the closing zero and position at the number of names, which becomes the index
    // of the new one.
    for (const wchar_t* p = m->mergeFieldNames; *p; p += wcslen(p) + 1, ++position) used = size_t(p - m->mergeFieldNames) + wcslen(p) + 1;
    const size_t length = wcslen(name);
    while (used + length + 2 > size_t(m->mergeFieldNameCapacity)) {
        // Doubles the capacity and adds 1024 characters: 1024 grows to 6144 bytes, or 3072
        // characters.
        const uint32_t bytes = uint32_t(m->mergeFieldNameCapacity) * 2 * 2 + 2048;
        auto* grown = static_cast<wchar_t*>(ReallocMem(m->mergeFieldNames, bytes));
        if (!grown) return -1;
        m->mergeFieldNames = grown;
        m->mergeFieldNameCapacity = int32_t(bytes / 2);
    }
    wcscpy(m->mergeFieldNames + used, name);
    m->mergeFieldNames[used + length + 1] = 0;
    return position;
}

void ClearMergeFieldNames(Document* doc) {
    // A zero at the front makes the list empty but keeps the block and its capacity. The next name
    // added gets position 0 again.
    if (doc && doc->merge.mergeFieldNames) doc->merge.mergeFieldNames[0] = 0;
}

int ReloadDataFields(Document* doc, uint32_t flags) {
    DocumentMergeData* m = GetDocumentMergeData(doc);
    if (!m) return 0;
    FreeDataFieldNames(doc);
    // Has to come before the load, which picks the record to read from loadedRecord when the
    // document's own source is used.
    if (!(flags & kChangeKeepLoadedRecord)) m->loadedRecord = doc->mergeValue;
    LoadDataFieldList(doc, m->printSource);
    return 1;
}

// Builds a data field from a merge instruction: takes the name out of it, sizes the result by the
// source's display width and looks for the field index. Names the source doesn't have are numbered
// in the unknown list, where a repeated name keeps its first position.
std::vector<uint16_t> MakeMergeFieldRecord(Document* doc, const wchar_t* instruction,
                                           std::vector<std::wstring>* unknown) {
    // The name after the instruction's first word, quoted or up to a blank.
    std::wstring name = Trimmed(instruction ? instruction : L"");
    const size_t space = name.find(L' ');
    // An instruction of one word has no name. The name stays empty, the index becomes 0xFFFF and
    // no braces are written.
    name = space == std::wstring::npos ? std::wstring() : Trimmed(name.substr(space + 1));
    if (!name.empty() && name[0] == L'"') {
        const size_t close = name.find(L'"', 1);
        // A quoted name may contain blanks, so it ends at the closing quote; without one, the rest
        // of the text is taken.
        name = name.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    } else {
        name = name.substr(0, name.find(L' '));
    }
    name = Trimmed(name);
    // Removes quote marks the split has left, such as the single quotes around 'City'.
    if (!name.empty() && (name[0] == L'"' || name[0] == L'\'')) name.erase(0, 1);
    if (!name.empty() && (name.back() == L'"' || name.back() == L'\'')) name.pop_back();
    int width = GetDataFieldDisplayWidth(doc, name.c_str());
    if (width < 1) width = 1;
    // The width becomes the result's capacity and is held between 1 and 255 units.
    if (width > 255) width = 255;
    int index = -1;
    if (!name.empty()) {
        // Looked up only with a source set, since ListDocumentFieldNames would otherwise offer the
        // default names.
        if (doc && doc->merge.dataSourcePath[0]) {
            int count = 0;
            wchar_t** names = ListDocumentFieldNames(doc, &count);
            index = FindFieldName(names, count, name.c_str());
            FreeMem(names);
        }
        if (index < 0 && unknown) {
            for (size_t i = 0; i < unknown->size(); ++i)
                if (_wcsicmp((*unknown)[i].c_str(), name.c_str()) == 0) index = int(i);
            if (index < 0) {
                index = int(unknown->size());
                unknown->push_back(name);
            }
        }
    }
    // The same sum that MakeDataField uses for its record, so the buffer fits exactly.
    std::vector<uint16_t> record(size_t(width) + kDataFieldResultOffset + kFieldRecordOverhead, 0);
    MakeDataField(record.data(), index < 0 ? 0xFFFF : index, width, 1);
    WriteNameAsResult(record.data(), name);
    return record;
}

int MatchDataFieldsByName(Document* doc) {
    DataSource* source = OpenDocumentDataSource(doc);
    if (!source) return 0;
    // Opened only to prove that the source is there. Without this test the default names would be
    // listed below and fields matched against them.
    CloseDataSource(source);
    NameMatch match{nullptr, 0, 0};
    match.names = ListDocumentFieldNames(doc, &match.count);
    ForEachFieldInDocument(doc, MatchDataField, &match);
    FreeMem(match.names);
    return match.matched;
}
