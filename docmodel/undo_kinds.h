// The payloads of the undo kinds, their recorders, restores and frees.
#pragma once
#include <cstdint>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docmodel/undo_snapshots.h"
#include "docstruct/comments.h"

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

// Kind 2: the paragraph ranges of a run of replacements.
struct ReplaceUndo {
    UndoRecord header;
    ObjectPairs pairs;
    ParagraphRangeCopy* ranges;
    int32_t count;
    int32_t capacity;
    AnchorSnapshot before;
    AnchorSnapshot after;
    uint32_t afterTaken;
    int32_t layer;
};

// Kind 3: runs of paragraphs removed from and inserted into stories.
struct MoveRunItem {
    Story* story;
    int32_t index;
    int32_t count;
    Paragraph* chain;  // null while the run is in the document
    uint16_t followingFlags;
    int32_t followingSection;  // -1 without a following paragraph
    int32_t followingPageFormat;
    int32_t holdsSectionUse;
};

struct MoveRunList {
    int32_t count;
    int32_t capacity;
    MoveRunItem* items;
};

struct ParagraphMoveUndo {
    UndoRecord header;
    MoveRunList removed;
    MoveRunList inserted;
    AnchorSnapshot before;
    AnchorSnapshot after;
    uint32_t afterTaken;
    int32_t layer;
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

// Kind 12: the whole comment table and the comment layer's frames.
struct CommentsUndo {
    UndoRecord header;
    SavedSelection selection;
    Comment* comments;
    int32_t count;
    CommentLayerSnapshot layer;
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

// Kind 19: the paragraph formats and the list styles (each style a block
// of its own).
struct ListStylesUndo {
    UndoRecord header;
    ParaFormat* formats;
    int32_t formatCount;
    ListStyle** styles;
    int32_t styleCount;
};

// Kind 10: the section table, held by the section code's own record.
struct SectionUndo;
struct SectionTableUndo {
    UndoRecord header;
    SectionUndo* sections;
};

// Kinds 8 and 9: the texts of a section's header/footer set (its counted
// position lists), one of them or both.
struct HeaderFooterTextUndo {
    UndoRecord header;
    uint32_t section;
    int32_t set;
    uint32_t first;  // non-zero: the first text, else the second
    int16_t* text;
};

struct HeaderFooterSetUndo {
    UndoRecord header;
    uint32_t section;
    int32_t set;
    int16_t* first;
    int16_t* second;
    Document::HeaderFooterOptions options;  // the document's, exchanged with them
};

// Kind 16: the geometry of a header/footer frame.
struct FrameGeometryUndo {
    UndoRecord header;
    int32_t section;
    int32_t set;
    uint32_t first;  // the set's first frame, else its second
    FrameGeometry geometry;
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

// Kind 2: before each replacement of the view's selection.
int RecordReplaceUndo(View* view, int name, int forward);
int ApplyReplaceUndo(View* view, UndoRecord* record, int state);
void FreeReplaceUndo(UndoRecord* record);

// Kind 3. The caller commits the record once its runs are added.
ParagraphMoveUndo* NewParagraphMoveUndo(View* view, int name);
int AddUndoRangeItem(MoveRunList* removed, Story* story, int index, Paragraph* chain, Paragraph* following);
int AddInsertedRangeItem(MoveRunList* inserted, Story* story, int index, int count, Paragraph* following);
int ApplyParagraphMoveUndo(View* view, UndoRecord* record, int state);
void FreeParagraphMoveUndo(UndoRecord* record);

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
int ApplyParagraphStylesUndo(View* view, UndoRecord* record, int state);
int ApplyCharacterStylesUndo(View* view, UndoRecord* record, int state);
void FreeParagraphStylesUndo(UndoRecord* record);
void FreeCharacterStylesUndo(UndoRecord* record);

// Kind 19.
ListStylesUndo* BuildListStylesUndo(Document* doc, int name);
int RecordListStylesUndo(Document* doc, int name);
int ApplyListStylesUndo(View* view, UndoRecord* record, int state);
void FreeListStylesUndo(UndoRecord* record);

// Kind 10: the section code's records join the undo list through its
// commit hook; start-up turns the filing on (until then a section change
// leaves its record to the caller).
void FileSectionUndoRecords(bool on);
int ApplySectionTableUndo(View* view, UndoRecord* record, int state);
void FreeSectionTableUndo(UndoRecord* record);

// Kinds 8 and 9.
HeaderFooterTextUndo* RecordHeaderFooterTextUndo(Document* doc, int section, int set, int first, int name);
HeaderFooterSetUndo* RecordHeaderFooterSetUndo(Document* doc, int section, int set, int name);
int ApplyHeaderFooterTextUndo(View* view, UndoRecord* record, int state);
int ApplyHeaderFooterSetUndo(View* view, UndoRecord* record, int state);
void FreeHeaderFooterTextUndo(UndoRecord* record);
void FreeHeaderFooterSetUndo(UndoRecord* record);

// Kind 16: not committed; null for a null frame or without memory.
FrameGeometryUndo* BuildFrameGeometryUndo(Document* doc, FrameObject* frame, int name);
int ApplyFrameGeometryUndo(View* view, UndoRecord* record, int state);

// Kind 22.
int RecordDocumentBlockUndo(Document* doc);
int ApplyDocumentBlockUndo(View* view, UndoRecord* record, int state);

// The name of a drawing record's action (drawing actions are not recorded
// yet: 0).
