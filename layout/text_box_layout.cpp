#include "layout/text_box_layout.h"

#include <algorithm>

#include "base/int_math.h"
#include "docstruct/inline_object.h"

void FitTextBoxSize(const InlineObject* host, const FrameObject* frame, const int32_t maxSize[2], int32_t textSize[2],
                    int32_t objectSize[2]) {
    (void)host;
    const int32_t margin = frame->inset;
    for (int a = 0; a < 2; ++a) {
        const int32_t ratio = frame->textArea[2 + a];
        int32_t size = maxSize[a];
        if (ratio > 0) size = std::min(size, MulDivRound(textSize[a] + 2 * margin, kWholeRatio, ratio));
        objectSize[a] = size;
        textSize[a] = (ratio > 0 ? MulDivRound(size, ratio, kWholeRatio) : size) - 2 * margin;
    }
}
