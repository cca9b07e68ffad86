// What the document model asks of the drawing module, which sits above
// it: the model holds drawing pages and objects by pointer only and
// reaches them through this table, which the drawing module fills at
// start-up (InstallDrawingModelHooks, drawing/drawing_model_install.h).
#pragma once
#include <cstdint>

class DrawObject;
struct CommentFrameAnchor;
struct Document;
struct DrawingPage;
struct InlineObject;

// Room for an object's name as the text engine shows and compares it.
constexpr int kDrawObjectNameUnits = 101;
// The kind of a group of objects.
constexpr int kDrawGroupKind = 1;

struct DrawingModelHooks {
    using HostItemVisitor = int (*)(DrawObject* object, InlineObject* host, void* user);
    using ObjectVisitor = int (*)(DrawObject* object, void* user);

    // Pages. A new empty page (null without memory); freeing one releases
    // its objects.
    DrawingPage* (*newPage)();
    void (*deletePage)(DrawingPage* page);
    // The document's inline drawing page, made on first use.
    DrawingPage* (*inlinePage)(Document* doc);
    // The page's objects, bottom first.
    int32_t (*objectCount)(const DrawingPage* page);
    DrawObject* (*objectAt)(const DrawingPage* page, int32_t index);
    // A copy of the object on top of the page (the page's reference), or null.
    DrawObject* (*addClone)(DrawingPage* page, const DrawObject* object);
    // Takes the object off the page, releasing the page's reference.
    void (*removeObject)(DrawingPage* page, DrawObject* object);
    // Moves the object, with the page's reference, onto another page.
    void (*moveObject)(DrawingPage* from, DrawObject* object, DrawingPage* to);
    // Exchanges the page's object array (each object holding one reference
    // of the array) with the one given.
    void (*swapObjects)(DrawingPage* page, DrawObject*** objects, int32_t* count, int32_t* capacity);
    // Calls the visitor for every object of the page, or of the object and a
    // group's members, that has a host item, until it answers 0; the number
    // of calls.
    int (*forEachHostItem)(DrawingPage* page, HostItemVisitor visitor, void* user);
    int (*forEachHostItemOf)(DrawObject* object, HostItemVisitor visitor, void* user);

    // Objects.
    // The kind given at construction, and the type code (the factory's
    // shapes carry their preset's code there).
    int (*kind)(const DrawObject* object);
    int (*typeCode)(const DrawObject* object);
    // Copies the name, at most capacity - 1 characters, terminated.
    void (*copyName)(const DrawObject* object, wchar_t* out, int capacity);
    InlineObject* (*hostItem)(const DrawObject* object);
    void (*setHostItem)(DrawObject* object, InlineObject* host);
    void (*addRef)(DrawObject* object);
    void (*release)(DrawObject* object);
    // The object and a group's members, each group before its members,
    // until the visitor answers 0, which is returned.
    int (*visit)(DrawObject* object, ObjectVisitor visitor, void* user);

    // Comment frames: a new one on top of the comment layer, named uniquely
    // and anchored as given (its host item, a text frame, or null), and the
    // removal of the one whose host item is given (1 when there was one).
    InlineObject* (*addCommentFrame)(DrawingPage* layer, Document* doc, const CommentFrameAnchor* anchor);
    int (*removeCommentFrame)(DrawingPage* layer, const InlineObject* host);
};
DrawingModelHooks& GetDrawingModelHooks();
