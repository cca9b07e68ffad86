// Applying a format state: its set fields and parts go into paragraph
// formats, into the paragraphs of a range, of table cells and of a frame,
// and into the view's selection with undo; with change tracking each
// changed paragraph keeps its format from before the first change of the
// editing cycle. Also the common format of the paragraphs of a cell range.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct ParaFormat;
struct TextPosition;
struct Table;
struct InlineObject;
struct View;
struct FormatState;

struct CellRange;

// What the valid-parts word of a format state says about its numbering and
// format-record parts.
constexpr uint32_t kStateNumberingHeld = 0x04;
constexpr uint32_t kStateNumberingSetComplete = 0x08;  // label attributes interned unchanged
constexpr uint32_t kStateDefaultNumbering = 0x10;      // a paragraph without numbering starts from the default
constexpr uint32_t kStateRecordHeld = 0x40;
constexpr uint32_t kStateRecordSetComplete = 0x80;

// Default undo names.
constexpr int kUndoNameParagraphFormat = 16652;
constexpr int kUndoNameTableFormat = 16680;

// Change tracking of a paragraph's format: the paragraph keeps the format
// it had before the first change of this editing cycle in a
// paragraph-format revision, whose index is the result (0 none). `tracked`
// says whether the document tracks the change at all (not in comments).
int TrackParagraphFormatRevision(Document* doc, Story* story, Paragraph* para, bool* tracked);

void CollectTableRangeParaFormat(const Document* doc, const Table* table, const CellRange* range,
                                 ParaFormat* out);
// Index of the paragraph format that results from laying the state over
// format `index`, or -1 when a part cannot be interned.
int ApplyFormatStateToParaFormat(Document* doc, int index, FormatState* state);
int ApplyFormatStateToParagraph(Document* doc, Story* story, Paragraph* para, FormatState* state);
// From `first` up to the paragraph of `end` (left out when the end lies at
// its start and the range spans paragraphs); without an end, the whole
// chain, sentinel included.
int ApplyFormatStateToParagraphs(Document* doc, Story* story, Paragraph* first, const TextPosition* end,
                                 FormatState* state);
int ApplyFormatStateToTableRange(Document* doc, Table* table, const CellRange* range, FormatState* state);
int ApplyFormatStateToFrame(Document* doc, InlineObject* object, FormatState* state);
// By the view's selection: a cell range, a selected frame or text. Name 0
// takes the default undo name. 0 when the undo record cannot be made (with
// undo) or a paragraph format cannot be interned.
int ApplyFormatStateToSelection(View* view, FormatState* state, int withUndo, int name);
// An undo step for a change of a table's cells: the paragraph that holds
// the table, with a copy of the whole table. 0 when it cannot be made.
int RecordTableFormatUndo(View* view, const Table* table, int name);
