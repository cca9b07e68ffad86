#include "docstruct/revisions.h"

#include <cstring>

#include "base/memory.h"
#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revision_objects.h"
#include "graphics/colours.h"
#include "docmodel/document_heaps.h"
#include "services/language_file.h"

namespace {

constexpr int kRevisionTableStep = 10;

// Slot 0 of a fresh document may hold a record smaller than ours (made
// before tracked changes existed); give it a full empty record.
void EnsureEmptySlotZero(Document* doc) {
    DocTable<Revision*>& t = doc->revisions;
    if (t.count < 1 || !t.items) return;
    Revision* zero = t.items[0];
    if (zero && GetPoolBlockSize(zero) >= sizeof(Revision)) return;
    auto* record = static_cast<Revision*>(AllocDocumentBlock(doc, sizeof(Revision)));
    if (!record) return;
    std::memset(record, 0, sizeof *record);
    if (zero) PoolFree(zero);
    t.items[0] = record;
}

}  // namespace

Revision* GetRevision(const Document* doc, int index) {
    if (!doc || index < 0 || index >= doc->revisions.count || !doc->revisions.items) return nullptr;
    Revision* record = doc->revisions.items[index];
    if (index == 0 && record && GetPoolBlockSize(record) < sizeof(Revision)) {
        static Revision empty{};
        return &empty;
    }
    return record;
}

int GetRevisionCapacity(const Document* doc) { return doc ? doc->revisions.count : 0; }

int GetKeptFormatIndex(const Revision* record) {
    if (!record || !record->keptValue) return -1;
    if (record->type != kRevisionCharFormat && record->type != kRevisionParaFormat) return -1;
    return *static_cast<const int32_t*>(record->keptValue);
}

Revision* NewRevision(Document* doc, int type, int stamp) {
    auto* record = static_cast<Revision*>(AllocDocumentBlock(doc, sizeof(Revision)));
    if (!record) return nullptr;
    std::memset(record, 0, sizeof *record);
    record->type = type;
    if (stamp) StampRevisionAuthor(doc, record);
    return record;
}

void StampRevisionAuthor(Document* doc, Revision* record) {
    if (!record) return;
    record->cycle = doc->tracking.editCycle;
    record->time = GetCurrentTime(nullptr);
    record->author = GetCurrentAuthorIndex(doc, nullptr, 0);
}

int ClearRevision(Document* doc, Revision* record) {
    if (!record) return 0;
    if (record->keptValue) {
        if (record->type < 0 || record->type > kRevisionObject) return 0;
        if (record->type == kRevisionCharFormat || record->type == kRevisionParaFormat) PoolFree(record->keptValue);
        else if (record->type == kRevisionObject) FreeInlineObject(doc, static_cast<InlineObject*>(record->keptValue));
    }
    std::memset(record, 0, sizeof *record);
    return 1;
}

void CopyRevision(Document* target, Document* source, Revision* to, const Revision* from) {
    if (to) ClearRevision(target, to);
    if (!to || !from) return;
    *to = *from;
    to->keptValue = nullptr;
    if (!from->keptValue) return;
    if (from->type == kRevisionCharFormat || from->type == kRevisionParaFormat) {
        if (auto* kept = static_cast<int32_t*>(AllocDocumentBlock(target, sizeof(int32_t)))) {
            *kept = *static_cast<const int32_t*>(from->keptValue);
            to->keptValue = kept;
        }
    } else if (from->type == kRevisionObject) {
        to->keptValue = CopyInlineObject(target, source, static_cast<InlineObject*>(from->keptValue), 0);
    }
}

Revision* DuplicateRevision(Document* target, Document* source, const Revision* from) {
    if (!from) return nullptr;
    Revision* copy = NewRevision(target, kRevisionEmpty, 0);
    if (copy) CopyRevision(target, source, copy, from);
    return copy;
}

int CompareRevisions(const Revision* a, const Revision* b) {
    if (a->cycle != b->cycle) return a->cycle < b->cycle ? -1 : 1;
    if (a->type != b->type) return a->type < b->type ? -1 : 1;
    if (a->author != b->author) return a->author < b->author ? -1 : 1;
    if (a->olderRevision != b->olderRevision) return a->olderRevision < b->olderRevision ? -1 : 1;
    if (a->type == kRevisionCharFormat || a->type == kRevisionParaFormat) {
        if (a->keptValue && b->keptValue) {
            const int32_t va = *static_cast<const int32_t*>(a->keptValue);
            const int32_t vb = *static_cast<const int32_t*>(b->keptValue);
            return va == vb ? 0 : (va < vb ? -1 : 1);
        }
        if (a->keptValue) return 1;
        if (b->keptValue) return -1;
        return 0;
    }
    if (a->keptValue == b->keptValue) return 0;
    return reinterpret_cast<uintptr_t>(a->keptValue) < reinterpret_cast<uintptr_t>(b->keptValue) ? -1 : 1;
}

// Every slot is scanned, empty ones included: a record stored behind a
// removed one must stay findable, or equal records would stop being shared.
int FindRevisionSlot(const Document* doc, const Revision* record, int compareContents) {
    if (!record) return 0;
    for (int i = 0; i < doc->revisions.count; ++i) {
        const Revision* slot = GetRevision(doc, i);
        if (!slot) continue;
        if (slot == record || (compareContents && CompareRevisions(slot, record) == 0)) return i;
    }
    return -1;
}

int AddRevision(Document* doc, Revision* record, int wanted, int stamp, int freeDuplicate) {
    if (!record) return 0;
    EnsureEmptySlotZero(doc);
    if (stamp) StampRevisionAuthor(doc, record);
    DocTable<Revision*>& t = doc->revisions;
    if (wanted < 1) {
        const int found = FindRevisionSlot(doc, record, 1);
        if (found >= 0) {
            if (freeDuplicate && GetRevision(doc, found) != record) {
                ClearRevision(doc, record);
                PoolFree(record);
            }
            return found;
        }
        wanted = 0;
        while (wanted < t.count && t.items[wanted]) ++wanted;
    }
    if (wanted >= t.count) {
        int capacity = t.count;
        while (capacity <= wanted) capacity += kRevisionTableStep;
        Revision** items;
        if (!t.items) {
            items = static_cast<Revision**>(AllocDocumentSmallBlock(doc, uint32_t(capacity) * sizeof(Revision*)));
        } else {
            items = static_cast<Revision**>(ReallocDocumentBlock(t.items, uint32_t(capacity) * sizeof(Revision*)));
        }
        if (!items) return -1;
        for (int i = t.count; i < capacity; ++i) items[i] = nullptr;
        t.items = items;
        t.count = capacity;
    }
    t.items[wanted] = record;
    return wanted;
}

int RemoveRevision(Document* doc, Revision* record) {
    if (!record) return -1;
    int slot = -1;
    for (int i = 0; i < doc->revisions.count; ++i) {
        if (doc->revisions.items[i] == record) {
            doc->revisions.items[i] = nullptr;
            slot = i;
            break;
        }
    }
    ClearRevision(doc, record);
    PoolFree(record);
    return slot;
}

int FindOwnRevision(const Document* doc, int type) {
    if (type >= kRevisionCharFormat) return 0;
    for (int i = 1; i < doc->revisions.count; ++i) {
        const Revision* r = GetRevision(doc, i);
        if (r && r->cycle == doc->tracking.editCycle && r->type == type) return i;
    }
    return 0;
}

int IsOwnRevision(const Document* doc, int index) {
    const Revision* r = index > 0 ? GetRevision(doc, index) : nullptr;
    return r && r->cycle == doc->tracking.editCycle ? 1 : 0;
}

int StampRevision(Document* doc, int type, const void* old) {
    const int own = FindOwnRevision(doc, type);
    if (own > 0) {
        GetRevision(doc, own)->time = GetCurrentTime(nullptr);
        return own;
    }
    Revision* record = NewRevision(doc, type, 0);
    if (!record) return 0;
    if (old && (type == kRevisionCharFormat || type == kRevisionParaFormat)) {
        if (auto* kept = static_cast<int32_t*>(AllocDocumentBlock(doc, sizeof(int32_t)))) {
            *kept = *static_cast<const int32_t*>(old);
            record->keptValue = kept;
        }
    } else if (old && type == kRevisionObject) {
        record->keptValue = CopyInlineObject(doc, doc, static_cast<InlineObject*>(const_cast<void*>(old)), 0);
    }
    const int index = AddRevision(doc, record, 0, 1, 1);
    if (index < 0) {
        ClearRevision(doc, record);
        PoolFree(record);
        return 0;
    }
    return index;
}

int DropObjectChanges(Document* doc, InlineObject* object, int r) {
    int16_t* head = ObjectRevisionField(object);
    if (!head || *head == 0) return 0;
    if (r < 1 || r >= GetRevisionCapacity(doc)) return 0;
    const Revision* target = GetRevision(doc, r);
    if (!target || target->type != kRevisionObject) return 0;
    if (*head == r) {
        *head = 0;
        return 1;
    }
    // Guard against a chain that loops back on itself.
    int steps = GetRevisionCapacity(doc);
    for (Revision* q = GetRevision(doc, *head); q && steps-- > 0;) {
        const int c = q->olderRevision;
        if (c == 0) break;
        if (c == r) {
            if (int16_t* copied = ObjectRevisionField(static_cast<InlineObject*>(q->keptValue))) *copied = 0;
            q->olderRevision = 0;
            break;
        }
        q = GetRevision(doc, c);
    }
    return 0;
}

COLORREF GetRevisionColour(Document* doc, int index, int* colourIndex) {
    int colour = 0;
    if (const Revision* r = index > 0 ? GetRevision(doc, index) : nullptr) {
        if (r->type >= 1 && r->type <= 3) colour = doc->tracking.insertionColour;
        else if (r->type >= 4 && r->type <= 6) colour = doc->tracking.deletionColour;
        else if (r->type >= 7 && r->type <= 9) colour = doc->tracking.formatChangeColour;
        if (colour < 0) colour = GetAuthorColour(doc, r->author);
    }
    if (colourIndex) *colourIndex = colour;
    SelectDocumentColours(&doc->colours);
    return GetColourRGB(uint16_t(colour));
}

int ShowsDeletedText(const Document* doc, int printing) {
    const int shown = printing ? doc->tracking.showMarksInPrint : doc->tracking.showMarksOnScreen;
    return shown && doc->tracking.deletionMark ? 1 : 0;
}

uint32_t GetRevisionTypeLabelId(int type, int tooltip) {
    switch (type) {
        case 1: case 2: case 3: return tooltip ? TEXT_ID(17006) : TEXT_ID(17011);
        case 4: case 5: case 6: return tooltip ? TEXT_ID(17007) : TEXT_ID(17012);
        case 7: return tooltip ? TEXT_ID(17008) : TEXT_ID(17013);
        case 8: return tooltip ? TEXT_ID(17010) : TEXT_ID(17014);
        case 9: return tooltip ? TEXT_ID(17009) : TEXT_ID(17015);
        default: return 0;
    }
}

int AddEmptyRevision(Document* doc) {
    auto* record = static_cast<Revision*>(AllocDocumentBlock(doc, sizeof(Revision)));
    if (!record) return -1;
    DocTable<Revision*>& t = doc->revisions;
    auto* items = static_cast<Revision**>(GrowDocumentTable(doc, t.items, t.count, sizeof(Revision*), t.count + 8, false));
    if (!items) {
        PoolFree(record);
        return -1;
    }
    t.items = items;
    items[t.count] = record;
    return t.count++;
}
