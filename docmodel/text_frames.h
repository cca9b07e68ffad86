// Text frames: inline objects of type 1 that own a story of kind 1.
#pragma once
#include <cstdint>

#include "docstruct/docmodel_least.h"

struct Document;
struct Story;

constexpr uint16_t kObjectFrame = 1;
// A header/footer frame: the first (header) or second (footer) of its set.
constexpr uint16_t kFrameFirstOfSet = 0x1000;

struct TextFrame {
    InlineObject object;
    wchar_t name[34];
    int32_t size[2];
    int32_t otherPair[2];
    int16_t objectFormat;
    Story* story;
    int32_t sharedStory;  // non-zero: the story belongs to another frame
    TextFrame* previousFrame;
    TextFrame* nextFrame;
    int32_t headerFooterRef;  // section index * 2 + set index, for header/footer frames
    int16_t geometryFirst;
    int32_t geometry[11];
};

inline TextFrame* AsTextFrame(InlineObject* object) { return reinterpret_cast<TextFrame*>(object); }

TextFrame* CreateFrameObject(Document* doc, const int32_t* size, uint16_t flags, int paraFormat);
int MakeFrameParaFormat(Document* doc, int paraFormat);
struct View;
// Inserts an empty frame at the cursor and puts the cursor into its text;
// 1 when a frame was inserted.
int InsertTextFrameAtCursor(View* view);
TextFrame* CopyFrameObject(Document* target, Document* source, TextFrame* frame, uint32_t options);
