// Undo of tracked-change operations (kind 20): a copy of the document's
// whole revision table together with a held, closed text-change record of
// the paragraphs the operation touches. The restore applies the held
// record and exchanges the tables.
#pragma once
#include <cstdint>

#include "docmodel/undo_kinds.h"

struct Revision;

struct RevisionsUndo {
    UndoRecord header;
    TextChangeUndo* held;  // closed, in no list; null without paragraphs
    Revision** revisions;  // copies, in the document's pool like its own table
    int32_t count;
};

// Not committed; null without memory. A null story records no text.
RevisionsUndo* BuildRevisionsUndo(View* view, Story* story, Paragraph* first, Paragraph* last, int name);
// Built and filed: into the document's group record while it collects,
// else committed. 0 on failure.
int RecordRevisionsUndo(View* view, Story* story, Paragraph* first, Paragraph* last, int name);
int ApplyRevisionsUndo(View* view, UndoRecord* record, int state);
void FreeRevisionsUndo(UndoRecord* record);
