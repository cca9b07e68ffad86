/*
 * Settles the width from the limits, lays the story out in one area of that width, then, for
 * auto-height frames, takes the height from the measured text. A measure-only call still lays the
 * story out.
 */
#include "layout/tables_frame_size_least.h"

#include <algorithm>

#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "layout/area_finishing.h"
#include "layout/pagination.h"

namespace {
constexpr int kUnbounded = 0x3FFF;
constexpr uint16_t kAutoHeight = 0x01;
constexpr uint16_t kAutoWidth = 0x02;
}  // namespace

int SizeFrameToContent(Document* doc, FrameObject* frame, int measureOnly, int32_t out[2]) {
    out[0] = frame->frameWidth;
    out[1] = frame->frameHeight;
    int width = frame->frameWidth;
    if (frame->frameFlags & kAutoWidth) width = frame->maxWidth;
    if (frame->maxWidth > 0) width = std::min(width, int(frame->maxWidth));
    // The minimum is applied last, so it wins over a smaller maximum.
    width = std::max(width, int(frame->minWidth));
    Story* story = frame->story;
    int height = frame->frameHeight;
    if (story && story->first) {
        int16_t insets[4];
        for (int i = 0; i < 4; ++i) insets[i] = int16_t(std::max<int>(frame->innerDistances[i], 0));
        if (!SetStoryAreaGeometry(story, 1, width, kUnbounded, insets)) return 0;
        if (!LayoutWholeStory(doc, story, 0, 0)) return 0;
        if (frame->frameFlags & kAutoHeight) {
            int size[2] = {0, 0};
            MeasureAreaContent(story, 0, 0, size, nullptr);
            // Text 300 high with insets of 20 and 20 gives 340; a maxHeight of 320 then cuts it to
            // 320.
            height = size[1] + insets[1] + insets[3];
            if (frame->maxHeight > 0) height = std::min(height, int(frame->maxHeight));
            height = std::max(height, int(frame->minHeight));
        }
    }
    out[0] = width;
    out[1] = height;
    if (!measureOnly) {
        frame->width = width;
        frame->height = height;
        // The area was laid out at kUnbounded and now gets the real height.
        if (story && story->areaCount > 0) story->areas[0].height = height;
    }
    return 1;
}
