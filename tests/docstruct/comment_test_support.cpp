/*
 * Builds live comments for tests and turns a document's comment state into text or an index list
 * that tests can compare. Adding a comment goes through the comment layer first, because the
 * record refers to its frame by position there. The image reads the table and the layer without
 * changing them, so two images taken around an edit and its undo tell whether everything came
 * back.
 */
#include "tests/docstruct/comment_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "docstruct/comment_frame_objects.h"
#include "drawing/draw_object.h"

int AddTestComment(Document* doc, TextAnchor start, TextAnchor end, const std::vector<CommentCell>& cells,
                   int author, int time) {
    DrawingPage* layer = GetCommentLayer(doc);
    EXPECT_NE(layer, nullptr);
    if (!layer) return -1;
    InlineObject* frame = AddCommentFrame(layer, doc, nullptr);
    EXPECT_NE(frame, nullptr);
    if (!frame) return -1;
    frame->flags |= kObjectCommentFrame;
    Comment c{};
    c.start = start;
    c.end = end;
    // AddCommentFrame has just appended the frame, so its index is the last one: a layer now
    // holding three objects gives 2.
    c.frame = layer->count - 1;
    c.author = author;
    c.time = time;
    std::vector<CommentCell> list = cells;
    c.cells = list.empty() ? nullptr : list.data();
    c.cellCount = int(list.size());
    return AddComment(doc, &c);
}

std::string CommentImage(const Document* doc) {
    std::string out;
    char line[160];
    for (int i = 0; i < doc->comments.count; ++i) {
        const Comment& c = doc->comments.items[i];
        snprintf(line, sizeof line, "[%d,%x,%d]-[%d,%x,%d] f%x t%d a%d:", c.start.paragraph, unsigned(c.start.offset),
                 c.start.cell, c.end.paragraph, unsigned(c.end.offset), c.end.cell, unsigned(c.frame), c.time,
                 c.author);
        out += line;
        for (int k = 0; c.cells && k < c.cellCount; ++k) {
            snprintf(line, sizeof line, " (%d,%d)", c.cells[k].cell, c.cells[k].row);
            out += line;
        }
        // Each unit is folded to a letter: zero gives 'a', and L'X' (88, remainder 10) gives 'k'.
        for (wchar_t u : c.initials) out += char('a' + (u % 26));
        out += '\n';
    }
    if (const DrawingPage* layer = doc->commentLayer)
        for (int k = 0; k < layer->count; ++k) {
            // Addresses are printed so that an undo must bring back the same objects, not equal
            // copies.
            snprintf(line, sizeof line, "frame %d: %p %p\n", k, static_cast<void*>(layer->objects[k]),
                     static_cast<void*>(layer->objects[k]->hostItem));
            out += line;
        }
    return out;
}

std::vector<int> LiveComments(const Document* doc) {
    std::vector<int> out;
    for (int i = 0; i < doc->comments.count; ++i)
        if (IsLiveComment(doc->comments.items[i])) out.push_back(i);
    return out;
}
