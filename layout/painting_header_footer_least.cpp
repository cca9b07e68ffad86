#include "layout/painting_header_footer_least.h"

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "layout/pagination.h"
#include "shell/header_footer_least.h"
#include "shell/paint_resources_least.h"

namespace {

void LayOutFrame(Document* doc, InlineObject* frame, int32_t textWidth) {
    if (!frame || frame->type != kObjectFrame) return;
    Story* story = static_cast<FrameObject*>(frame)->story;
    if (!story || !story->first) return;
    const int32_t width = frame->width > 0 ? frame->width : textWidth;
    if (width <= 0) return;
    const int16_t insets[4] = {0, 0, 0, 0};
    if (!SetStoryAreaGeometry(story, 1, width, frame->height > 0 ? frame->height : 0x3FFF, insets)) return;
    LayoutAndAlignStory(doc, story);
}

}  // namespace

void RelayoutPageHeaderFooter(Document* doc, int page) {
    if (!doc || page < 0 || page >= doc->body.areaCount || GetPageHeaderSlot(doc, page) < 0) return;
    HeaderFooterSet* set = GetPageHeaderFooterSet(doc, page, 2);
    if (!set) return;
    const StoryArea& a = doc->body.areas[page];
    const int32_t textWidth = a.width - a.insets[0] - a.insets[2];
    LayOutFrame(doc, set->header, textWidth);
    LayOutFrame(doc, set->footer, textWidth);
}
