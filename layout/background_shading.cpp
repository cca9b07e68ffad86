#include "layout/background_shading.h"

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docstruct/comment_headers.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"

namespace {

bool IsSet(const Shading* s) { return s && s->pattern != 0 && s->pattern != 0xFF; }

const Shading* ParagraphShading(Document* doc, const Paragraph* para) {
    const ParaFormat* pf = para ? GetParagraphFormat(doc, para) : nullptr;
    if (!pf || pf->borderFormat < 0 || pf->borderFormat >= doc->borderFormats.count) return nullptr;
    return &doc->borderFormats.items[pf->borderFormat].shading;
}

const Shading* ObjectFormatShading(Document* doc, int index) {
    if (index < 0 || index >= doc->objectFormats.count) return nullptr;
    return &doc->objectFormats.items[index].shading;
}

struct Search {
    Document* doc;
    BackgroundShading found;
    int result;
};

// Stops at the first element with a set shading; a comment frame's colour
// is kept and the walk goes on (its fill lies behind only if nothing
// nearer is shaded).
int FindElementShading(void* user, int event, void* element, void* parent) {
    auto* s = static_cast<Search*>(user);
    const Shading* shading = nullptr;
    switch (event) {
        case kWalkObjectInStory:
            // The paragraph that holds the object.
            shading = ParagraphShading(s->doc, static_cast<InlineObject*>(element)->anchorParagraph);
            break;
        case kWalkCellStory: {
            CellPlace place{};
            const TableCell* cell = FindCellOfStory(static_cast<Table*>(parent), element, &place);
            if (cell) shading = ObjectFormatShading(s->doc, cell->format);
            break;
        }
        case kWalkFrameStory: {
            auto* object = static_cast<InlineObject*>(parent);
            if (object->type != kObjectFrame) break;
            if (object->flags & kObjectCommentFrame) {
                const int comment = GetCommentOfFrame(s->doc, object);
                if (comment >= 0 && !s->found.hasColour) {
                    GetCommentColour(s->doc, &s->doc->comments.items[comment], 0, 0, &s->found.colour, nullptr);
                    s->found.hasColour = 1;
                    s->result = 1;
                }
                break;
            }
            shading = ObjectFormatShading(s->doc, static_cast<FrameObject*>(object)->objectFormat);
            break;
        }
        default: break;
    }
    if (!IsSet(shading)) return 0;
    s->found.shading = *shading;
    s->result = 1;
    return 1;
}

}  // namespace

int GetBackgroundShading(Document* doc, Story* story, Paragraph* para, BackgroundShading* out) {
    Search s{doc, {}, 0};
    if (const Shading* own = ParagraphShading(doc, para); IsSet(own)) {
        s.found.shading = *own;
        s.result = 1;
    } else if (story) {
        WalkStories(story, nullptr, nullptr, FindElementShading, &s, 0xFF);
    }
    if (s.result && out) *out = s.found;
    return s.result;
}
