#include "docstruct/imported_comments.h"

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/comment_frame_objects.h"
#include "docmodel/drawing_model_hooks.h"

std::vector<CommentCell> CommentCellsBetween(Document* doc, const TextAnchor& start, const TextAnchor& end) {
    std::vector<CommentCell> cells;
    int i = 0;
    Paragraph* para = nullptr;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next, ++i)
        if (i == end.paragraph) para = p;
    const Table* table = para ? GetParagraphTable(doc, para) : nullptr;
    if (!table) return cells;
    const int firstRow = AnchorLowBits(start), lastRow = AnchorLowBits(end);
    for (int row = firstRow; row <= lastRow && row < table->rowCount; ++row) {
        const int count = table->rows[row].cellCount;
        const int from = row == firstRow ? start.cell : 0;
        const int to = row == lastRow ? end.cell : count - 1;
        for (int c = from; c <= to && c < count; ++c) cells.push_back({c, row});
    }
    return cells;
}

int BodyParagraphCharacterCount(Document* doc, int paragraph) {
    int i = 0;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next, ++i)
        if (i == paragraph) return CharIndexFromUnits(p, p->length);
    return 0;
}

void AnchorImportedCommentCells(Document* doc, Comment* c, std::vector<CommentCell>* cells) {
    const bool startInCell = IsCellAnchor(c->start), endInCell = IsCellAnchor(c->end);
    if (startInCell && endInCell) {
        *cells = CommentCellsBetween(doc, c->start, c->end);
        if (!cells->empty()) {
            c->cells = cells->data();
            c->cellCount = int32_t(cells->size());
            SetCellCommentEnds(c, c->end.paragraph);
        }
    } else if (startInCell) {
        c->start = MakeTextAnchor(c->start.paragraph, 0);
    } else if (endInCell) {
        c->end = MakeTextAnchor(c->end.paragraph, BodyParagraphCharacterCount(doc, c->end.paragraph));
    }
}

int32_t PlaceImportedCommentFrame(Document* doc, DrawingPage* layer, FrameObject* frame, const TextAnchor& end) {
    const CommentFrameAnchor anchor{end.paragraph, 0xA000, 3, 2, doc->commentAreaWidth};
    InlineObject* made = AddCommentFrame(layer, doc, &anchor);
    if (!made) return kDeletedCommentFrame;
    const int k = GetCommentFrameIndex(doc, made);
    if (k < 0 || !frame) {
        made->flags |= kObjectHostItem | kObjectCommentFrame;
        made->placementPage = -1;
        return kDeletedCommentFrame;
    }
    const FrameObject* given = static_cast<const FrameObject*>(made);
    frame->frameFlags = given->frameFlags;
    frame->width = given->width;
    frame->height = given->height;
    frame->minHeight = given->minHeight;
    frame->maxHeight = given->maxHeight;
    frame->flags |= kObjectHostItem | kObjectCommentFrame;
    frame->placementPage = -1;
    GetDrawingModelHooks().setHostItem(GetDrawingModelHooks().objectAt(layer, k), frame);
    FreeInlineObject(doc, made);
    ShiftCommentFrameIndices(doc, k, 1);
    return k;
}
