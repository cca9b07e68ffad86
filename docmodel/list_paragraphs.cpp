/*
 * Tests whether a paragraph counts as a list item, and follows a story's paragraph links with that
 * test to count the items or find the first one.
 */
#include "docmodel/list_paragraphs.h"

#include "docmodel/document.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"

namespace {

constexpr uint16_t kParaListMarks = 0x3000;  // outline mark and its companion

}  // namespace

int IsMarkedListParagraph(const Document* doc, const Paragraph* para) {
    if (!para) return 0;
    if (para->flags & kParaListMarks) return 1;
    const ParaFormat* f = GetParagraphFormat(doc, para);
    if (!f) return 0;
    // The index alone decides here: the style is not looked up, so its own state plays no part.
    if (f->listStyle >= 1) return 1;
    const NumberingDef* def = GetNumberingDef(doc, f->numberingDef);
    return def && def->type != 0 && def->type != kNumberingNone && !(def->type & kNumberingFree) ? 1 : 0;
}

int CountMarkedItemsInRange(const Document* doc, const Story* story) {
    int n = 0;
    for (const Paragraph* p = story ? story->first : nullptr; p; p = p->next) n += IsMarkedListParagraph(doc, p);
    return n;
}

Paragraph* FindListParagraphInRange(const Document* doc, const Story* story, const Paragraph* start,
                                    const Paragraph* end) {
    if (!doc) return nullptr;
    if (!story) story = &doc->body;
    for (Paragraph* p = start ? const_cast<Paragraph*>(start) : story->first; p; p = p->next) {
        if (IsMarkedListParagraph(doc, p)) return p;
        // Tested after the paragraph itself, so a range whose start equals its end still examines
        // that one paragraph.
        if (p == end) break;
    }
    return nullptr;
}
