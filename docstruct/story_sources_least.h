// The least of drawing pages that the walks over all stories of a document
// need before the drawing code exists: the text frames that a drawing page
// (or one drawing on it) hosts.
#pragma once
#include <cstdint>

#include "docstruct/revisions.h"

struct Document;
struct Story;

constexpr uint16_t kObjectRule = 9;
constexpr uint16_t kObjectTextField = 10;
constexpr uint16_t kObjectDropDown = 11;
constexpr uint16_t kObjectDrawing = 13;

// Hosting pages: the document's drawing layer, its inline drawing page and
// the drawing page of each section (by section index).
constexpr int kDrawingLayerPage = -2;
constexpr int kInlineDrawingPage = -1;

// Registers a frame hosted on a page (by a drawing object, or null).
int HostFrameOnPage(Document* doc, int page, const InlineObject* drawing, InlineObject* frame);
// Calls callback(frame, user) for every hosted frame of the page (of one
// drawing when given); callback results are ignored; returns the count.
int ForEachHostItem(Document* doc, int page, const InlineObject* drawing, int (*callback)(InlineObject*, void*),
                    void* user);

// Forgets everything registered for the document.
void ForgetStorySources(Document* doc);
