#include "docmodel/story_walk.h"

#include "docmodel/story.h"
#include "docstruct/table_least.h"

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
            if (o->flags & kObjectInDrawing) {
                // The drawing object that holds it is found by the drawing
                // code's child enumeration, which is not here yet.
                r = report(kWalkObjectInDrawing, o, nullptr);
            } else if ((o->flags & kObjectAnchored) == kObjectAnchored) {
                nextS = o->anchor.story;
                r = report(kWalkObjectInStory, o, nextS);
            } else {
                r = report(kWalkTopObject, o, nullptr);
            }
            if (r) return r;
        }
        if (t) {
            switch (t->kind) {
                case kTableInFrame:
                    nextO = static_cast<InlineObject*>(t->owner);
                    r = report(kWalkTableInFrame, t, nextO);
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
    ObjectAnchor* out;
};

int TakeAnchor(void* user, int event, void* element, void* parent) {
    auto* search = static_cast<AnchorSearch*>(user);
    if (event != kWalkObjectInStory || parent != search->story) return 0;
    *search->out = static_cast<InlineObject*>(element)->anchor;
    return 1;
}
}  // namespace

int FindAnchorInStory(Story* story, Story* inner, ObjectAnchor* out) {
    AnchorSearch search{story, out};
    return WalkStories(inner, nullptr, nullptr, TakeAnchor, &search, 0x2F) ? 1 : 0;
}
