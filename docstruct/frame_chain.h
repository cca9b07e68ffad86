// Linked text frames: one story flowing from the first frame of a chain
// into the next ones, linking and cutting chains with their undo steps.
#pragma once
#include <cstdint>

#include "docmodel/undo_records.h"

struct Document;
struct FrameObject;
struct InlineObject;
struct Story;
struct View;


// The undo step of a link (linked 1) or a cut (0): the frame, the frame
// that followed it, and the story the second frame had before the link.
struct FrameChainUndo {
    UndoRecord header;
    int32_t linked;
    FrameObject* frame;
    FrameObject* next;
    Story* keptStory;
};

// 1 when the frame was linked to next; 0 when refused (a missing frame,
// the frame already continues, next already follows one, or a loop).
int LinkTextFrames(Document* doc, FrameObject* frame, FrameObject* next, FrameChainUndo* undo, int relayout);
// Cuts the chain after the frame; the cut-off frames start with an empty
// story (or the one the undo step kept). 1; 0 without document or frame.
int UnlinkTextFrames(Document* doc, FrameObject* frame, FrameChainUndo* undo, int relayout);
int LinkTextFramesWithUndo(Document* doc, FrameObject* frame, FrameObject* next);
int UnlinkTextFramesWithUndo(Document* doc, FrameObject* frame);
// The same with the undo text given; the drawing module's extra word is
// passed through unread.
int UnlinkFrameWithUndo(Document* doc, FrameObject* frame, intptr_t extra, int textId);
FrameChainUndo* RecordFrameChainUndo(Document* doc, int textId);
int ApplyFrameChainUndo(View* view, UndoRecord* record, int state);
void FreeFrameChainUndo(UndoRecord* record);
// Every following frame gets the frame's story and the next sequence
// number; the chain's last frame.
FrameObject* RenumberFrameChain(FrameObject* frame);
// Walking back from the frame meets the candidate or a non-frame.
bool IsChainLoop(const FrameObject* frame, const FrameObject* candidate);
bool HasLinkedFrame(const InlineObject* object, int next);
// The frame's sequence number in its chain (0 for the first).
int FrameChainSequence(const FrameObject* frame);
