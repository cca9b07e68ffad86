// Walks over every inline object of a document, wherever it sits: the
// body, frames and table cells to any depth, the host items of the object
// layer; and the marking walk that also marks the shared format entries
// that the stories use as still in use.
#pragma once
#include <cstdint>

struct Document;
struct InlineObject;
struct Story;

// A 0 answer stops the whole walk.
using InlineObjectVisitor = int (*)(Document* doc, InlineObject* object, void* user1, void* user2);
void ForEachInlineObject(InlineObjectVisitor visitor, Document* doc, bool withBody, void* user1, void* user2);
// The visitor on the object, then on everything inside it; 0 when stopped.
int VisitInlineObject(InlineObjectVisitor visitor, Document* doc, InlineObject* object, void* user1, void* user2);

// Called for every drawing object (type 13) the marking walk meets.
using DrawingObjectVisitor = void (*)(Document* doc, InlineObject* object);
void VisitAllStories(DrawingObjectVisitor visitor, Document* doc, bool withBody);
void MarkStoryReferences(DrawingObjectVisitor visitor, Document* doc, Story* story);
