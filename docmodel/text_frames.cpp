#include "docmodel/text_frames.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "shell/document_heaps.h"

TextFrame* CreateFrameObject(Document* doc, const int32_t* size, uint16_t flags, int paraFormat) {
    auto* frame = reinterpret_cast<TextFrame*>(NewInlineObject(doc, kObjectFrame, sizeof(TextFrame), flags));
    if (!frame) return nullptr;
    frame->story = NewStory(doc, kStoryFrame, frame, paraFormat);
    if (!frame->story) {
        FreeInlineObject(doc, &frame->object);
        return nullptr;
    }
    frame->objectFormat = 0;  // the document's default object format
    if (size) {
        frame->size[0] = size[0];
        frame->size[1] = size[1];
    }
    return frame;
}

int MakeFrameParaFormat(Document* doc, int paraFormat) {
    if (paraFormat < 0 || paraFormat >= doc->paraFormats.count) return paraFormat;
    ParaFormat f = doc->paraFormats.items[paraFormat];
    f.numberingDef = 0;
    f.formatRecord = 0;
    f.borderFormat = 0;
    f.spaceBefore = f.spaceAfter = 0;
    f.leftIndent = f.rightIndent = f.firstLineIndent = 0;
    f.flags &= uint16_t(~0x0003);  // left aligned
    f.mask &= uint16_t(~kParaFlagGroups[0].maskBit);
    const int index = FindOrAddParaFormat(doc, &f, paraFormat);
    return index < 0 ? paraFormat : index;
}

TextFrame* CopyFrameObject(Document* target, Document* source, TextFrame* frame, uint32_t options) {
    auto* copy = static_cast<TextFrame*>(AllocDocumentBlock(target, sizeof(TextFrame)));
    if (!copy) return nullptr;
    Story* story = nullptr;
    if (frame->story) {
        story = CopyStory(target, kStoryFrame, copy, source, frame->story, !frame->sharedStory, options);
        if (!story) {
            PoolFree(copy);
            return nullptr;
        }
    }
    std::memcpy(copy, frame, sizeof(TextFrame));
    copy->story = story;
    copy->previousFrame = copy->nextFrame = nullptr;
    copy->sharedStory = 0;
    if (source != target) {
        const int format = CopyObjectFormatToDocument(source, target, frame->objectFormat);
        copy->objectFormat = int16_t(format < 0 ? 0 : format);
    }
    return copy;
}
