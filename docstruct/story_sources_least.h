// The least of text frames, drawing pages and header/footer sets that the
// walks over all stories of a document need before the frame, drawing and
// section code exists: a frame's story and continuation link, the frames
// that a drawing page (or one drawing on it) hosts, and the two frames of
// each header/footer set of a section.
#pragma once
#include <cstdint>

#include "docstruct/revisions.h"

struct Document;
struct Story;

constexpr uint16_t kObjectFrame = 1;
constexpr uint16_t kObjectRule = 9;
constexpr uint16_t kObjectTextField = 10;
constexpr uint16_t kObjectDropDown = 11;
constexpr uint16_t kObjectDrawing = 13;

// Hosting pages: the document's drawing layer, its inline drawing page and
// the drawing page of each section (by section index).
constexpr int kDrawingLayerPage = -2;
constexpr int kInlineDrawingPage = -1;

struct TextFrameObject {
    InlineObject header;
    Story* story;
    InlineObject* previousFrame;  // set when this frame continues another
    InlineObject* nextFrame;
};

// A frame (type 1) holding the story; null without memory.
InlineObject* NewTextFrameObject(Document* doc, Story* story);
Story* GetFrameStory(InlineObject* object);
InlineObject* GetPreviousFrame(InlineObject* object);
void LinkFrames(InlineObject* first, InlineObject* second);

// Registers a frame hosted on a page (by a drawing object, or null).
int HostFrameOnPage(Document* doc, int page, const InlineObject* drawing, InlineObject* frame);
// Calls callback(frame, user) for every hosted frame of the page (of one
// drawing when given); callback results are ignored; returns the count.
int ForEachHostItem(Document* doc, int page, const InlineObject* drawing, int (*callback)(InlineObject*, void*),
                    void* user);

// Forgets everything registered for the document.
void ForgetStorySources(Document* doc);
