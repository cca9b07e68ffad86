/*
 * Creates text frames, copies them, inserts them at the cursor and exchanges their geometry as one
 * block. A frame is an inline object that owns a story, so creation builds both and takes the
 * object down again when the story fails. Insertion derives a plain paragraph format from the
 * cursor's paragraph, creates the frame with it, records undo, puts the object into the text and
 * then moves the view's cursor into the new story. Until the insertion succeeds, the inserting
 * function owns the frame and frees it on failure.
 */
#include "docmodel/text_frames.h"
#include "docmodel/view_notifications.h"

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
#include "docmodel/document_heaps.h"
#include "services/language_file.h"
#include "docmodel/editing_view.h"

namespace {
constexpr int kInsertFrameName = TEXT_ID(16660);
constexpr int32_t kMinimumFrameWidth = 1416;
// The height of a text line of the default size until layout measures the
// cursor's line.
constexpr int32_t kDefaultLineHeight = 200;
}  // namespace

FrameGeometry GetFrameGeometry(const FrameObject* f) {
    return {f->frameFlags,
            {f->x, f->y, f->width, f->height, f->maxHeight, f->minHeight, f->verticalAlignment, f->minWidth,
             f->maxWidth, f->frameHeight, f->frameWidth}};
}

void SetFrameGeometry(FrameObject* f, const FrameGeometry& g) {
    f->frameFlags = g.frameFlags;
    // This order has to match the list in GetFrameGeometry value for value; a swapped pair would
    // restore, say, a saved width as a height.
    int32_t* fields[11] = {&f->x,        &f->y,        &f->width,    &f->height,      &f->maxHeight, &f->minHeight,
                           &f->verticalAlignment, &f->minWidth, &f->maxWidth, &f->frameHeight, &f->frameWidth};
    for (int i = 0; i < 11; ++i) *fields[i] = g.values[i];
}

FrameObject* CreateFrameObject(Document* doc, const int32_t* size, uint16_t flags, int paraFormat) {
    auto* frame = static_cast<FrameObject*>(NewInlineObject(doc, kObjectFrame, sizeof(FrameObject), flags));
    if (!frame) return nullptr;
    frame->story = NewStory(doc, kStoryFrame, frame, paraFormat);
    if (!frame->story) {
        FreeInlineObject(doc, frame);
        return nullptr;
    }
    ObjectFormat format;
    InitObjectFormat(&format);
    const int index = FindOrAddObjectFormat(doc, &format);
    // A failed lookup is negative and falls back to format 0, so no negative index is stored.
    frame->objectFormat = index < 0 ? 0 : index;
    if (size) {
        frame->width = size[0];
        frame->height = size[1];
    }
    return frame;
}

int MakeFrameParaFormat(Document* doc, int paraFormat) {
    if (paraFormat < 0 || paraFormat >= doc->paraFormats.count) return paraFormat;
    // The edits go into a local copy, because other paragraphs may refer to the same table entry.
    // If the edited format can't be added, the caller gets its own index back.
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

FrameObject* CopyFrameObject(Document* target, Document* source, const FrameObject* frame, uint32_t options) {
    auto* copy = static_cast<FrameObject*>(NewInlineObject(target, kObjectFrame, sizeof(FrameObject), frame->flags));
    if (!copy) return nullptr;
    Story* story = nullptr;
    if (frame->story) {
        story = CopyStory(target, kStoryFrame, copy, source, frame->story, !frame->storyShared, options);
        if (!story) {
            PoolFree(copy);
            return nullptr;
        }
    }
    *copy = *frame;
    // The struct assignment has just put the source's story and chain links here. The copied story
    // must go back in and the links be cleared, or two frames would own one story and the copy
    // would sit in a chain whose members don't point to it.
    copy->story = story;
    copy->previousFrame = copy->nextFrame = nullptr;
    copy->storyShared = 0;
    // An object format index belongs to one document's table, so a copy into another document
    // needs the index translated; format 0 stands in when that fails.
    if (source != target) {
        const int format = CopyObjectFormatToDocument(source, target, frame->objectFormat);
        copy->objectFormat = format < 0 ? 0 : format;
    }
    return copy;
}

int InsertTextFrameAtCursor(View* view) {
    if ((view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) || IsViewEditingLocked(view))
        return 0;
    Document* doc = view->document;
    TextPosition& pos = view->cursor.pos;
    // In the story's last paragraph the insertion point moves back to the end of the paragraph
    // before, and the anchor follows it. A story with a single paragraph has no earlier one, so
    // the cursor stays.
    if (!pos.paragraph->next && pos.paragraph->prev) {
        pos.paragraph = pos.paragraph->prev;
        pos.offset = pos.paragraph->length;
        view->anchor = view->cursor;
    }
    const int format = MakeFrameParaFormat(doc, pos.paragraph->paraFormat);
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectInText, format);
    if (!frame) return 0;
    frame->width = frame->height = 0;
    frame->x = frame->y = 0;
    frame->flags |= 0x0003;
    // A new frame starts one line high and grows with its text.
    frame->minHeight = 94;
    frame->frameHeight = kDefaultLineHeight;
    frame->minWidth = 472;
    frame->maxHeight = 1416;
    frame->frameWidth = kMinimumFrameWidth;
    frame->maxWidth = 1416;
    // Undo is recorded before the text changes. If that or the insertion fails, control falls
    // through to the release at the end.
    if (RecordTextChangeUndo(view, kInsertFrameName, 0)) {
        if (Paragraph* para = InsertObjectAtCursor(view, frame, 0)) {
            para->flags |= kParaChanged;
            view->updateFlags |= kViewRelayout;
            GetViewNotifications().setCaretVisible(view, 0);
            TextPosition start{frame->story->first, 0, 0, 0};
            GetViewNotifications().setViewCursorSimple(view, frame->story, &start, nullptr);
            GetViewNotifications().setCaretVisible(view, 1);
            return 1;
        }
    }
    FreeInlineObject(doc, frame);  // its story too
    return 0;
}
