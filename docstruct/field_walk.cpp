#include "docstruct/field_walk.h"

#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "docstruct/story_walk.h"

namespace {

struct DocumentWalk {
    FieldVisitor visit;
    void* user;
    int result;
};

int VisitStory(Document*, Story* story, void* a, void*, View*) {
    auto* walk = static_cast<DocumentWalk*>(a);
    walk->result = ForEachFieldInStory(story, walk->visit, walk->user);
    return walk->result ? 0 : 1;  // 0 stops the story walk
}

}  // namespace

int ForEachFieldInStory(Story* story, FieldVisitor visit, void* user) {
    if (!story) return 0;
    for (Paragraph* p = story->first; p; p = p->next) {
        for (int pos = 0; pos < p->length;) {
            const int units = p->text[pos] == kEscField ? SoundFieldRecordAt(p->text, pos, p->length) : 0;
            if (units) {
                if (const int stop = visit(story, p, pos, p->text + pos, user)) return stop;
                pos += units;
            } else {
                const int step = EscapeUnitsAt(p->text, pos);
                // A broken escape is passed over one unit at a time.
                pos += (step < 1 || pos + step > p->length || p->text[pos] == kEscField) ? 1 : step;
            }
        }
    }
    return 0;
}

int ForEachFieldInDocument(Document* doc, FieldVisitor visit, void* user) {
    DocumentWalk walk{visit, user, 0};
    ForEachStory(VisitStory, doc, &walk, nullptr, nullptr);
    return walk.result;
}
