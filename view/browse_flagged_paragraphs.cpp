/*
 * Walks the body's paragraph chain and fills the caller's list, either with the start of each
 * flagged run or with each marked paragraph before the last. Both restart the list first, and a
 * null document counts as success with an empty list.
 */
#include "view/browse_flagged_paragraphs.h"

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/list_paragraphs.h"
#include "view/name_table.h"

namespace {

int RestartList(ParagraphList* list) {
    if (!list) return 0;
    if (list->pool) FreePoolHolder(list);
    return InitParagraphList(list);
}

}  // namespace

int CollectFlaggedParagraphStarts(Document* doc, ParagraphList* list) {
    if (!RestartList(list)) return 0;
    if (!doc) return 1;
    bool inRun = false;
    for (Paragraph* p = doc->body.first; p; p = p->next) {
        const bool flagged = (p->flags & kParaFlagged) != 0;
        // Flags on, on, off, on add the first and the fourth paragraph.
        if (flagged && !inRun && !AddParagraphToList(list, &doc->body, p)) return 0;
        inRun = flagged;
    }
    return 1;
}

int BuildMarkedParagraphList(Document* doc, ParagraphList* list) {
    if (!RestartList(list)) return 0;
    if (!doc) return 1;
    // The sentinel paragraph at the story's end is no target.
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next)
        if (IsMarkedListParagraph(doc, p) && !AddParagraphToList(list, &doc->body, p)) return 0;
    return 1;
}
