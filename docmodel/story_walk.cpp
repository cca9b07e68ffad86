#include "docmodel/story_walk.h"

#include "docmodel/story.h"
#include "docstruct/table.h"

int WalkStories(Story* s, Table* t, InlineObject* o, StoryWalkCallback callback, void* user, int mask) {
    auto report = [&](int event, void* element, void* parent) {
        return (mask & event) == event ? callback(user, event, element, parent) : 0;
    };
    // Each pass moves one container up; a chain that loops is cut after as
    // many passes as any document can nest.
    for (int pass = 0; (s || t || o) && pass < 10000; ++pass) {
        Story* nextS = nullptr;
        Table* nextT = nullptr;
        InlineObject* nextO = nullptr;
        int r = 0;
        if (s) {
            switch (s->kindFlags & kStoryKindMask) {
                case kStoryFrame:
                    nextO = static_cast<InlineObject*>(s->owner);
                    r = report(kWalkFrameStory, s, nextO);
                    break;
                case kStoryCell:
                    nextT = static_cast<Table*>(s->owner);
                    r = report(kWalkCellStory, s, nextT);
                    break;
                default:
                    r = report(kWalkBodyStory, s, nullptr);
                    break;
            }
            if (r) return r;
        }
        if (o) {
            // A drawing's hosted object, and an object whose item sits in
            // text: in an object item, or a note in its note mark.
            if (o->flags & kObjectHostItem) {
                // The drawing object that holds it is found by the drawing
                // code's child enumeration, which is not here yet.
                r = report(kWalkObjectInDrawing, o, nullptr);
            } else if (o->flags & (kObjectInText | kObjectNote)) {
                nextS = o->anchorStory;
                r = report(kWalkObjectInStory, o, nextS);
            } else {
                r = report(kWalkTopObject, o, nullptr);
            }
            if (r) return r;
        }
        if (t) {
            switch (t->kind) {
                case kTableOfObject:
                    nextO = static_cast<InlineObject*>(t->owner);
                    r = report(kWalkTableInObject, t, nextO);
                    break;
                case kTableNested:
                    nextT = static_cast<Table*>(t->owner);
                    r = report(kWalkNestedTable, t, nextT);
                    break;
                default:
                    r = report(kWalkBodyTable, t, nullptr);
                    break;
            }
            if (r) return r;
        }
        s = nextS;
        t = nextT;
        o = nextO;
    }
    return 0;
}

namespace {
struct AnchorSearch {
    Story* story;
    ObjectItemAnchor* out;
};

int TakeAnchor(void* user, int event, void* element, void* parent) {
    auto* search = static_cast<AnchorSearch*>(user);
    if (event != kWalkObjectInStory || parent != search->story) return 0;
    *search->out = AnchorOf(static_cast<InlineObject*>(element));
    return 1;
}
}  // namespace

int FindAnchorInStory(Story* story, Story* inner, ObjectItemAnchor* out) {
    AnchorSearch search{story, out};
    return WalkStories(inner, nullptr, nullptr, TakeAnchor, &search, 0x2F) ? 1 : 0;
}
