#include "view/browse_flagged_paragraphs.h"

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/name_table.h"

int CollectFlaggedParagraphStarts(Document* doc, ParagraphList* list) {
    if (!list) return 0;
    if (list->pool) FreePoolHolder(list);
    if (!InitParagraphList(list)) return 0;
    if (!doc) return 1;
    bool inRun = false;
    for (Paragraph* p = doc->body.first; p; p = p->next) {
        const bool flagged = (p->flags & kParaFlagged) != 0;
        if (flagged && !inRun && !AddParagraphToList(list, &doc->body, p)) return 0;
        inRun = flagged;
    }
    return 1;
}
