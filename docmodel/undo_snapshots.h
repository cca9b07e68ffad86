// The pieces undo records are built from: a view's selection held as
// indices, a detached copy of a paragraph range with the comment anchors,
// the pairs of objects between a copy and its source, and the anchors of a
// drawing layer's objects. Everything belongs to the record that holds it.
#pragma once
#include <cstdint>

#include "docstruct/comments.h"

#include "docmodel/model_declarations.h"

// Paragraph and character indices are 32-bit here: a 16-bit index would
// wrap in documents of more than 32767 paragraphs.
struct SavedSelection {
    int32_t valid;
    int32_t cursorKind;
    Story* story;
    int32_t cursorParagraph;
    int32_t cursorChar;
    int32_t anchorParagraph;
    int32_t anchorChar;
    InlineObject* object;
    void* table;
    int32_t cellRange[4];
};

struct CommentAnchorCopy {
    TextAnchor start;
    TextAnchor end;
    int32_t cellAnchorCount;
    CommentCell* cellAnchors;
};

struct ParagraphRangeCopy {
    Paragraph* copy;     // the detached chain
    Story* story;
    int32_t firstIndex;
    int32_t countAfter;  // paragraphs behind the range, sentinel included
    int32_t commentCount;
    CommentAnchorCopy* comments;
};

struct PointerPair {
    void* source;
    void* copy;
};

struct PairList {
    int32_t count;
    int32_t capacity;
    PointerPair* pairs;
};

struct ObjectPairs {
    PairList stories;
    PairList tables;
    PairList objects;
};

struct AnchorEntry {
    int16_t paragraph;
    int16_t second;
    uint32_t flags;
};

struct AnchorSnapshot {
    int16_t count;
    AnchorEntry* entries;
};

void SaveSelection(const View* view, SavedSelection* saved);
void SaveSelectionFromPositions(SavedSelection* saved, Story* story, const TextPosition* start,
                                const TextPosition* end);
void InitObjectSelection(SavedSelection* saved, InlineObject* object);
int RestoreSavedSelection(View* view, const SavedSelection* saved);

int CaptureParagraphRange(ParagraphRangeCopy* copy, Story* story, TextPosition* start, TextPosition* end);
Paragraph* SwapParagraphRange(ParagraphRangeCopy* copy);
void FreeParagraphRangeCopy(Document* doc, ParagraphRangeCopy* copy);
int ExtendRangeBackward(Story* story, Paragraph* para, UndoRecord* record);
int ExtendRangeForward(Story* story, Paragraph* para, UndoRecord* record);

void PairParagraphChainObjects(Document* doc, ObjectPairs* pairs, Paragraph* sources, Paragraph* copies);
int FreeObjectPairs(ObjectPairs* pairs);
void RemapUndoReferences(Document* doc, UndoRecord* record, ObjectPairs* pairs, SavedSelection* saved);

void TakeAnchorSnapshot(Document* doc, int layer, AnchorSnapshot* snapshot);
void RestoreAnchorSnapshot(Document* doc, int layer, const AnchorSnapshot* snapshot);
void FreeAnchorSnapshot(AnchorSnapshot* snapshot);

// Comments' anchors: copies of all of the document's comments, and the
// exchange of such copies with the comments.
CommentAnchorCopy* CopyCommentAnchors(Document* doc, int32_t* count);
void SwapCommentAnchors(Document* doc, CommentAnchorCopy* copies, int count);
void FreeCommentAnchors(CommentAnchorCopy* copies, int count);
