#include "docmodel/text_frames.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_kinds.h"
#include "shell/document_heaps.h"
#include "shell/language_file.h"
#include "view/view_cursor.h"

namespace {
constexpr int kInsertFrameName = TEXT_ID(16660);
constexpr int32_t kMinimumFrameWidth = 1416;
// The height of a text line of the default size until layout measures the
// cursor's line.
constexpr int32_t kDefaultLineHeight = 200;
}  // namespace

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

int InsertTextFrameAtCursor(View* view) {
    if ((view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) || IsViewEditingLocked(view))
        return 0;
    Document* doc = view->doc;
    TextPosition& pos = view->cursor.pos;
    if (!pos.paragraph->next && pos.paragraph->prev) {
        pos.paragraph = pos.paragraph->prev;
        pos.offset = pos.paragraph->length;
        view->anchor = view->cursor;
    }
    const int format = MakeFrameParaFormat(doc, pos.paragraph->paraFormat);
    TextFrame* frame = CreateFrameObject(doc, nullptr, 0x4000, format);
    if (!frame) return 0;
    frame->size[0] = frame->size[1] = 0;
    frame->otherPair[0] = frame->otherPair[1] = 0;
    frame->object.flags |= 0x0003;
    const int32_t geometry[6] = {94, kDefaultLineHeight, 472, 1416, kMinimumFrameWidth, 1416};
    for (int i = 0; i < 6; ++i) frame->geometry[i] = geometry[i];
    if (RecordTextChangeUndo(view, kInsertFrameName, 0)) {
        if (Paragraph* para = InsertObjectAtCursor(view, &frame->object, 0)) {
            para->flags |= kParaChanged;
            view->updateFlags |= kViewRelayout;
            SetCaretVisible(view, 0);
            TextPosition start{frame->story->first, 0, 0, 0};
            SetViewCursorSimple(view, frame->story, &start, nullptr);
            SetCaretVisible(view, 1);
            return 1;
        }
    }
    DeleteStory(frame->story);
    FreeInlineObject(doc, &frame->object);
    return 0;
}
