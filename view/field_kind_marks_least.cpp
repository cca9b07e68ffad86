/*
 * Keeps a bit mask for each marked story and one for the whole document. New bits go into the
 * story's entry, then into those of its containers and into the document's mask, and the getters
 * read them back. Bits only add up until the marks are cleared.
 */
#include "view/field_kind_marks_least.h"

#include "base/memory.h"
#include "docmodel/document_fields_least.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"

namespace {

// ORs the bits into the story's entry; true when the mask changed.
bool OrStoryMask(DocumentFieldData* record, const Story* story, uint32_t bits) {
    for (int i = 0; i < record->storyMaskCount; ++i) {
        StoryFieldMask& entry = record->storyMasks[i];
        if (entry.story != story) continue;
        const uint32_t before = entry.mask;
        entry.mask |= bits;
        // With 1 stored, adding 3 gives 3 and true; adding 1 again gives false.
        return entry.mask != before;
    }
    if (record->storyMaskCount == record->storyMaskCapacity) {
        const int capacity = record->storyMaskCapacity + 16;
        auto* grown = static_cast<StoryFieldMask*>(
            ReallocMem(record->storyMasks, uint32_t(capacity) * sizeof(StoryFieldMask), 0));
        // When growing fails, the record keeps its array pointer and capacity, and the story goes
        // unmarked.
        if (!grown) return false;
        record->storyMasks = grown;
        record->storyMaskCapacity = capacity;
    }
    record->storyMasks[record->storyMaskCount++] = StoryFieldMask{story, bits};
    return bits != 0;
}

struct CarryUp {
    DocumentFieldData* record;
    uint32_t bits;
};

int MarkContainer(void* user, int, void* element, void*) {
    auto* carry = static_cast<CarryUp*>(user);
    OrStoryMask(carry->record, static_cast<Story*>(element), carry->bits);
    return 0;
}

}  // namespace

void MarkObjectFlags(Document* doc, Story* story, uint32_t bits) {
    DocumentFieldData* record = doc ? DocumentFields(doc) : nullptr;
    if (!record || !story) return;
    // A story whose mask did not change is taken to have passed its bits up already, so the walk
    // over its containers is skipped.
    if (!OrStoryMask(record, story, bits)) return;
    CarryUp carry{record, bits};
    // Story events of every container on the way up.
    WalkStories(story, nullptr, nullptr, MarkContainer, &carry, 0xF2);
    record->documentFieldMask |= bits;
}

uint32_t GetStoryFieldKinds(const Document* doc, const Story* story) {
    // A document without a record and a story without an entry both answer 0, the same as a story
    // with no bits.
    const DocumentFieldData* record = FindDocumentFields(doc);
    if (!record) return 0;
    for (int i = 0; i < record->storyMaskCount; ++i)
        if (record->storyMasks[i].story == story) return record->storyMasks[i].mask;
    return 0;
}

uint32_t GetDocumentFieldKinds(const Document* doc) {
    const DocumentFieldData* record = FindDocumentFields(doc);
    return record ? record->documentFieldMask : 0;
}

void ClearFieldKindMarks(Document* doc) {
    DocumentFieldData* record = FindDocumentFields(doc);
    if (!record) return;
    // Only the count goes to zero; the array and its capacity stay for the next marks.
    record->storyMaskCount = 0;
    record->documentFieldMask = 0;
}
