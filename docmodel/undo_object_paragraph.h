// Undo of a change to an inline object that sits in a paragraph of its own
// (a table): a copy of that paragraph with its object, exchanged with the
// document's paragraph on undo and exchanged back on redo.
#pragma once
#include <cstdint>

#include "docmodel/undo_records.h"
#include "docmodel/undo_snapshots.h"

#include "docmodel/model_declarations.h"

// What a restore does with the object: enter its text, or select it (a
// table is entered instead).
constexpr int kObjectUndoEnter = 1;
constexpr int kObjectUndoSelect = 2;

struct ObjectParagraphUndo {
    UndoRecord header;
    ObjectPairs pairs;
    Story* story;
    Paragraph* held;  // the paragraph that is not in the document
    int32_t paragraph;
    int32_t charIndex;
    int32_t action;
    int32_t commentCount;
    CommentAnchorCopy* comments;  // body story only
};

// A record of the paragraph that anchors the object, not committed; null
// for an object without an anchor paragraph or without memory.
ObjectParagraphUndo* BuildObjectAnchorUndo(Document* doc, InlineObject* object, int action, int name);
// Builds and commits the record of the object's anchor paragraph; 1, or 0
// when it can't be made.
int RecordFrameUndo(Document* doc, InlineObject* object, int action, int name);
// For a table of an object in text: builds and commits the record; 1, or 0
// for other tables or when it can't be made.
int RecordTableFrameUndo(View* view, Table* table, int name);
int ApplyObjectParagraphUndo(View* view, UndoRecord* record, int state);
void FreeObjectParagraphUndo(UndoRecord* record);
