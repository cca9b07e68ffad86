// Text frames: inline objects of type 1 that own a story of kind 1.
#pragma once
#include <cstdint>

#include "docstruct/inline_object.h"

struct Document;
struct Story;
struct View;

// A header/footer frame: the first (header) or second (footer) of its set.
constexpr uint16_t kFrameFirstOfSet = kObjectHeaderFrame;

inline FrameObject* AsFrame(InlineObject* object) { return static_cast<FrameObject*>(object); }
inline const FrameObject* AsFrame(const InlineObject* object) { return static_cast<const FrameObject*>(object); }

// The twelve values that size and place a frame, exchanged as one block
// by the frame-geometry undo record: the frame flags, then the rectangle,
// the height and width limits, the text alignment and the laid-out size.
struct FrameGeometry {
    uint16_t frameFlags;
    int32_t values[11];
};
FrameGeometry GetFrameGeometry(const FrameObject* frame);
void SetFrameGeometry(FrameObject* frame, const FrameGeometry& geometry);

// `size` is the frame's width and height, or null for none.
FrameObject* CreateFrameObject(Document* doc, const int32_t* size, uint16_t flags, int paraFormat);
int MakeFrameParaFormat(Document* doc, int paraFormat);
// Inserts an empty frame at the cursor and puts the cursor into its text;
// 1 when a frame was inserted.
int InsertTextFrameAtCursor(View* view);
FrameObject* CopyFrameObject(Document* target, Document* source, const FrameObject* frame, uint32_t options);
