#include "docmodel/format_records.h"

#include "base/memory.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/document_heaps.h"

namespace {
constexpr int16_t kDefaultRecordSize = 400;  // 24 points
}

bool FormatRecordsEqual(const FormatRecord* a, const FormatRecord* b) {
    if (a->flags != b->flags) return false;
    if ((a->flags & kFormatRecordKind) == 0) return true;
    for (int i = 0; i < 4; ++i)
        if (a->values[i] != b->values[i]) return false;
    return a->attributeSet == b->attributeSet;
}

int FindOrAddFormatRecord(Document* doc, const FormatRecord* record) {
    FormatRecord candidate = *record;
    candidate.flags &= uint8_t(~kFormatRecordFree);
    DocTable<FormatRecord>& t = doc->formatRecords;
    if (t.items) {
        candidate.spare = 0;
        for (int i = 0; i < t.count; ++i)
            if (FormatRecordsEqual(&t.items[i], &candidate)) return i;
        for (int i = 0; i < t.count; ++i) {
            if (t.items[i].flags & kFormatRecordFree) {
                t.items[i] = candidate;
                return i;
            }
        }
        // The table never holds spare capacity: it grows by one entry.
        auto* grown = static_cast<FormatRecord*>(ReallocDocumentBlock(t.items, uint32_t(t.count + 1) * sizeof(FormatRecord)));
        if (!grown) return -1;
        t.items = grown;
    } else {
        t.items = static_cast<FormatRecord*>(AllocDocumentSmallBlock(doc, sizeof(FormatRecord)));
        if (!t.items) return -1;
        t.count = 0;
    }
    t.items[t.count] = candidate;
    return t.count++;
}

void MakeDefaultFormatRecord(Document* doc, FormatRecord* out) {
    *out = FormatRecord{};
    CharAttributeSet set;
    InitCharAttributeSet(&set);
    set.fields[2] = set.fields[9] = set.fields[12] = kDefaultRecordSize;
    const int index = FindOrAddCharAttributeSet(doc, &set, -1);
    out->attributeSet = int16_t(index < 0 ? 0 : index);
}

int AddDefaultFormatRecord(Document* doc) {
    FormatRecord record;
    MakeDefaultFormatRecord(doc, &record);
    return FindOrAddFormatRecord(doc, &record) >= 0 ? 1 : 0;
}

int ChangeFormatRecord(Document* doc, int index, const FormatRecord* change) {
    if (index < 0 || index >= doc->formatRecords.count) return -1;
    FormatRecord copy = doc->formatRecords.items[index];
    static const uint32_t kMasks[2] = {kFormatRecordKind, kFormatRecordFlag};
    static const uint32_t kGuards[2] = {0, 0};
    copy.flags = uint8_t(MergeFlagGroups(change->flags, copy.flags, kMasks, kGuards, 2));
    CopySetFields(change->values, copy.values, 4);
    CopySetFields(&change->attributeSet, &copy.attributeSet, 1);
    return FindOrAddFormatRecord(doc, &copy);
}

int CopyFormatRecordToDocument(Document* source, Document* target, int index) {
    if (index < 0 || index >= source->formatRecords.count) return -1;
    FormatRecord copy = source->formatRecords.items[index];
    const int set = CopyCharAttributeSetToDocument(source, target, copy.attributeSet);
    if (set < 0 || (set & 0x8000)) return -1;
    copy.attributeSet = int16_t(set);
    return FindOrAddFormatRecord(target, &copy);
}

const FormatRecord* GetFormatRecord(const Document* doc, int index) {
    if (index < 0 || index >= doc->formatRecords.count) index = 0;
    return doc->formatRecords.count ? &doc->formatRecords.items[index] : nullptr;
}

void InitFormatKey(FormatRecord* key) {
    key->flags = kFormatRecordFlag;
    key->spare = 0;
    SetFieldsNotSet(key->values, 4);
    key->attributeSet = kNotSet16;
}
