#include "layout/field_text_header_footer.h"

#include <initializer_list>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "layout/field_text_position.h"
#include "layout/header_footer_layout.h"
#include "docmodel/view_notifications.h"
#include "docstruct/header_footer_sets.h"
#include "graphics/painting_resources.h"
#include "docmodel/editing_view.h"

namespace {

// Readers leave a pair's last page at 0, so the page alone cannot tell
// whether the pair was ever laid out: its frames must have their areas.
bool FramesLaidOut(const HeaderFooterSet* set) {
    for (const InlineObject* object : {set->header, set->footer}) {
        if (!object || object->type != kObjectFrame) continue;
        const Story* story = static_cast<const FrameObject*>(object)->story;
        if (story && story->areaCount == 0) return false;
    }
    return true;
}

}  // namespace

void RelayoutHeaderFooterForPage(Document* doc, int section, int entry, int page) {
    if (!doc || section < 0 || section >= doc->sections.count) return;
    Section* s = &doc->sections.items[section];
    if (!s->frameSets || entry < 0 || entry >= s->frameSetCount) return;
    HeaderFooterSet* set = &s->frameSets[entry];
    if (set->lastPage == page && FramesLaidOut(set)) return;
    set->lastPage = page;
    // The page numbers of the pair are the page's; a running layout finds
    // its own position again afterwards.
    int savedPage = 0, savedSection = 0;
    GetLayoutPosition(doc, &savedPage, &savedSection);
    SetLayoutPosition(doc, page, section);
    (void)RefreshHeaderFooterPair(doc, section, entry, page, 1);
    RefreshHeaderFooterObjects(doc, section, entry);
    SetLayoutPosition(doc, savedPage, savedSection);
}

void RelayoutPageHeaderFooter(Document* doc, int page) {
    const int slot = GetPageHeaderSlot(doc, page);
    if (slot < 0) return;
    RelayoutHeaderFooterForPage(doc, GetViewNotifications().pageSection(doc, page), slot, page);
}

void RelayoutHeaderFooterAtCursor(View* view) {
    if (!view || !view->document || !view->story) return;
    const Story* story = view->story;
    if ((story->kindFlags & kStoryKindMask) != kStoryFrame || !story->owner) return;
    const InlineObject* frame = static_cast<const InlineObject*>(story->owner);
    if (!(frame->flags & (kObjectHeaderFrame | kObjectFooterFrame))) return;
    RelayoutPageHeaderFooter(view->document, view->paintingPage);
}
