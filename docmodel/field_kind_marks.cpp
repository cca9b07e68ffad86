#include "docmodel/field_kind_marks.h"

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docmodel/text_frames.h"

int GetObjectKind(const InlineObject* object) {
    if (!object) return 0;
    if ((object->flags & 0x3000) == 0x3000) return 5;
    if (object->flags & 0x0400) return 4;
    if (object->flags & 0x4000) return 3;
    if (object->flags & 0x0008) return (object->placementFlags & 0x10) ? 2 : 1;
    return 0;
}

namespace {

struct CarryUp {
    Story* start;
    uint32_t bits;
    bool everything;  // document flag 0x04: carry even where the bits were set
};

int MarkContainer(void* user, int event, void* element, void* parent) {
    auto* carry = static_cast<CarryUp*>(user);
    auto* story = static_cast<Story*>(element);
    if (event == kWalkFrameStory) {
        // Page-level repeats (headers, footers, objects on every page) keep
        // their page-dependent kinds to themselves.
        const int kind = GetObjectKind(static_cast<InlineObject*>(parent));
        if (kind == 2 || kind == 5) carry->bits &= ~0xE00u;
        if (!carry->bits) return 1;
        return 0;
    }
    if (!story || story == carry->start) return 0;
    const uint32_t before = story->changeWord;
    story->changeWord |= carry->bits;
    return story->changeWord == before && !carry->everything ? 1 : 0;
}

}  // namespace

void MarkObjectFlags(Document* doc, Story* story, uint32_t bits) {
    if (!doc || !story) return;
    const uint32_t before = story->changeWord;
    story->changeWord |= bits;
    const bool everything = (doc->stateFlags & 0x04) != 0;
    if (story->changeWord == before && !everything) return;
    CarryUp carry{story, bits, everything};
    if (!WalkStories(story, nullptr, nullptr, MarkContainer, &carry, 0xF2) && carry.bits) doc->changeWord |= carry.bits;
}

uint32_t GetStoryFieldKinds(const Document*, const Story* story) { return story ? story->changeWord : 0; }
uint32_t GetDocumentFieldKinds(const Document* doc) { return doc ? doc->changeWord : 0; }

void ClearFieldKindMarks(Document* doc) {
    if (doc) doc->changeWord = 0;
}
