// The payloads of the undo kinds, their recorders, restores and frees.
#pragma once
#include <cstdint>

#include "docmodel/document.h"
#include "docmodel/undo_records.h"
#include "docmodel/undo_snapshots.h"

struct View;
struct Paragraph;
struct Story;

struct TextChangeUndo {
    UndoRecord header;
    SavedSelection selection;
    ObjectPairs pairs;
    ParagraphRangeCopy range;
    AnchorSnapshot before;
    AnchorSnapshot after;
    uint32_t afterTaken;
    int32_t layer;
    Paragraph* mergeParagraph;
    int32_t mergeChar;
};

struct ParagraphsUndo {
    UndoRecord header;
    SavedSelection selection;
    Story* story;
    int32_t firstIndex;
    uint32_t* outlineWords;  // the paragraphs' outline words, or null
    uint16_t* formats;
    int32_t count;
};

struct CapitalizationUndo {
    UndoRecord header;
    int32_t change;  // 0x8000 the first letter was raised, 0x10000 the second lowered
    Story* story;
    int32_t paragraph;
    int32_t charIndex;
};

struct CommentsUndo {
    UndoRecord header;
    SavedSelection selection;
    Comment* comments;
    int32_t count;
};

// Kinds 17 (paragraph formats and styles) and 18 (character formats and
// styles): copies of two whole tables.
struct FormatTablesUndo {
    UndoRecord header;
    void* formats;
    int32_t formatCount;
    void* styles;
    int32_t styleCount;
};

struct DocumentBlockUndo {
    UndoRecord header;
    NoteSettings block;
};

constexpr int kCapitalRaised = 0x8000;
constexpr int kCapitalLowered = 0x10000;

// Kind 1.
TextChangeUndo* RecordTextChangeUndo(View* view, int name, int closed);
int RecordClosedTextChangeUndo(View* view, int name);
void SetUndoMergePosition(View* view, UndoRecord* record);
TextChangeUndo* BuildParagraphRangeUndo(View* view, Story* story, Paragraph* first, Paragraph* last, int name);
TextChangeUndo* RecordParagraphRangeUndo(View* view, Story* story, Paragraph* first, Paragraph* last, int name);
int ApplyTextChangeUndo(View* view, UndoRecord* record, int state);
void FreeTextChangeUndo(UndoRecord* record);

// Kind 4.
int RecordParagraphsUndo(View* view, int name, int withOutline);
int ApplyParagraphsUndo(View* view, UndoRecord* record, int state);
void FreeParagraphsUndo(UndoRecord* record);

// Kind 21.
int RecordCapitalizationUndo(View* view, int change);
int ApplyCapitalizationUndo(View* view, UndoRecord* record, int state);

// Kind 12.
CommentsUndo* RecordCommentsUndo(Document* doc, int name, View* view);
int ApplyCommentsUndo(View* view, UndoRecord* record, int state);
void FreeCommentsUndo(UndoRecord* record);

// Kinds 17 and 18.
int RecordParagraphStylesUndo(Document* doc, int name);
int RecordCharacterStylesUndo(Document* doc, int name);
int ApplyFormatTablesUndo(View* view, UndoRecord* record, int state);
void FreeFormatTablesUndo(UndoRecord* record);

// Kind 22.
int RecordDocumentBlockUndo(Document* doc);
int ApplyDocumentBlockUndo(View* view, UndoRecord* record, int state);

// The name of a drawing record's action (drawing actions are not recorded
// yet: 0).
int UndoDrawingActionName(const UndoRecord* record);
