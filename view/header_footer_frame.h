// Header and footer frames of the sections' page templates: making them
// for a range of pages, removing one, and the undo step that swaps them in
// and out again; the space layout grants them.
#pragma once
#include <cstdint>

#include "docmodel/undo_records.h"
#include "docstruct/header_footer_sets.h"

struct Document;
struct FrameObject;
struct InlineObject;
struct Story;


struct HeaderFooterUndoEntry {
    int32_t section;
    uint32_t flags;  // 1: entry for set 0, 2: entry for set 1
    InlineObject* kept[2];
};

// The undo step of making or removing header (header 1) or footer frames.
struct HeaderFooterFramesUndo {
    UndoRecord header;
    int32_t headerFlag;
    int32_t state;
    int32_t count;
    HeaderFooterUndoEntry* entries;  // one a section at most
};

// The story of the header or footer that the page shows, or null (no set
// is made).
Story* GetHeaderFooterStory(Document* doc, int page, int header);
// Makes the missing frames of the pages' sets; an undo entry for each when
// a record is given. The first section that changed, or -1.
int CreateHeaderFooterFrames(Document* doc, int firstPage, int lastPage, int header, HeaderFooterFramesUndo* undo);
// The same with its undo step; 1 when a frame was made.
int InsertHeaderFooterFrames(Document* doc, int firstPage, int lastPage, int header);
// Removes the header or footer frame of the set, with an undo step that
// keeps it. 1 when removed.
int DeleteHeaderFooterFrame(Document* doc, int section, int setIndex, int header);
HeaderFooterFramesUndo* NewHeaderFooterFramesUndo(Document* doc, int header, int textId);
int ApplyHeaderFooterUndo(View* view, UndoRecord* record, int state);
void FreeHeaderFooterUndoData(UndoRecord* record);

// The section of the next (previous) section start after (before) the
// section's paragraphs; -1 when none.
int NextSectionIndex(Document* doc, int section);
int PreviousSectionIndex(Document* doc, int section);
// The other frame of the same set (header to footer, footer to header).
FrameObject* OtherHeaderFooterFrame(Document* doc, const FrameObject* frame);
// The height granted to a header or footer: the larger of a third of the
// page box's height and its margin less the distance. pageBox: left, top,
// right, bottom, then the four margins.
int32_t HeaderFooterSpace(const int16_t pageBox[8], const FrameObject* frame, int32_t distance, int header);
