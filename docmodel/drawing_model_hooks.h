// What the document model asks of the drawing module, which sits above
// it: the model holds drawing pages and objects by pointer only and
// reaches them through this table, which the drawing module fills at
// start-up (InstallDrawingModelHooks, drawing/drawing_model_install.h).
#pragma once

struct CommentFrameAnchor;
struct Document;
struct DrawingPage;
struct InlineObject;

struct DrawingModelHooks {
    // Frees a page and releases its objects.
    void (*deleteDrawingPage)(DrawingPage* page);
    // A new comment frame on top of the comment layer, named uniquely and
    // anchored as given; its host item (a text frame), or null.
    InlineObject* (*addCommentFrame)(DrawingPage* layer, Document* doc, const CommentFrameAnchor* anchor);
    // Removes the comment frame whose host item is given; 1 when there was one.
    int (*removeCommentFrame)(DrawingPage* layer, const InlineObject* host);
};
DrawingModelHooks& GetDrawingModelHooks();
