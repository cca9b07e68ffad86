// Notes (footnotes and endnotes) and their marks. A note is a frame object
// with object flag 0x0400 whose story holds the note's text; a note-mark
// field record (type 10, 41 units) in the main text refers to it and shows
// its number or a custom mark, and a record of the same type with the
// reference flag clear repeats the mark at the start of the note's text.
// The document keeps the notes layout has placed and those still waiting
// for a page, in two lists, with the running note counter.
#pragma once
#include <cstdint>

#include "docmodel/text_position.h"

#include "docmodel/model_declarations.h"

// The record; byte offsets from its first unit.
constexpr int kNoteMarkFieldUnits = 41;
constexpr int kNoteMarkPayloadBytes = 70;
constexpr int kNoteReferenceByte = 6;  // 1 refers to the note, 0 the mark inside it
constexpr int kNoteCustomByte = 7;     // 1 the mark text was given
constexpr int kNoteObjectUnit = 4;     // 32-bit object handle (two units), 0 none
constexpr int kNoteListIndexByte = 12;
constexpr int kNoteNumberByte = 14;
constexpr int kNoteMarkTextUnit = 8;
constexpr int kNoteMarkTextUnits = 30;
// The mark text always ends within its area, so at most 29 characters.
constexpr int kNoteMarkTextMax = kNoteMarkTextUnits - 1;
// Format instruction, record, closing instruction.
constexpr int kNoteMarkTextLength = 4 + kNoteMarkFieldUnits + 4;

// Numbering styles of notes.
constexpr int kNoteArabic = 0;
constexpr int kNoteLowerLetter = 1;
constexpr int kNoteUpperLetter = 2;
constexpr int kNoteLowerRoman = 3;
constexpr int kNoteUpperRoman = 4;
constexpr int kNoteSymbols = 5;

// Object flag of a note whose mark is custom (it took no number).
constexpr uint16_t kNoteCustomMark = 0x0010;
// Object flag of an endnote: it takes the document's endnote settings and
// numbers apart from the footnotes.
constexpr uint16_t kNoteEndnote = 0x0800;
constexpr uint32_t kNotePlacementBits = 0x7;

// Where a note kind's notes stand (NoteSettings::placement).
constexpr uint8_t kNotesAtPageFoot = 0;
constexpr uint8_t kNotesAtSectionEnd = 1;
constexpr uint8_t kNotesAtDocumentEnd = 2;
// At the document's end, beginning on a page of their own.
constexpr uint8_t kNotesOnPagesOfTheirOwn = 3;
// When a note kind's numbers start again (NoteSettings::restart).
constexpr uint8_t kNotesRestartNever = 0;
constexpr uint8_t kNotesRestartEachPage = 1;
constexpr uint8_t kNotesRestartEachSection = 2;

struct NoteSettings;
bool IsEndnote(const InlineObject* note);
// The settings of the note's kind: the document's endnote settings for an
// endnote (stacked at the end, never at a page foot), its note settings for
// any other note. An endnote block never set gives the usual endnotes: at
// the document's end, in lower-case roman, from 1.
NoteSettings NoteSettingsOf(const Document* doc, const InlineObject* note);
// The settings of endnotes as a reader found them, with the separator of
// the footnotes when the file gives none of its own.
void SetEndnoteSettings(Document* doc, const NoteSettings& settings);
// Word's line above the notes and the endnotes: two inches long from the
// text's left edge (of the first section's text width), not across the
// column.
void UseShortNoteSeparator(Document* doc);

// The note object a record refers to (null when none).
InlineObject* NoteOfMark(const Document* doc, const uint16_t* record);
bool IsNoteObject(const InlineObject* object);

// The note-mark record alone (kNoteMarkFieldUnits units): kind 1 the
// reference, 0 the mark at the note's text; a name with a visible
// character is the custom mark (at most 30 units), else "*". 0 when the
// note cannot be given a handle.
int BuildNoteMarkRecord(Document* doc, uint16_t* output, InlineObject* note, const wchar_t* name, int kind);
// Writes the format instruction of the note-reference style, the record
// and the closing instruction (49 units) into output; 49, or 0 when the
// note cannot be given a handle.
int BuildNoteMarkText(Document* doc, uint16_t* output, InlineObject* note, const wchar_t* markText, int reference);
int GetNoteReferenceStyle(Document* doc);
// The mark text (the evaluator of type 10).
wchar_t* GetNoteMarkText(Story* story, Paragraph* para, uint16_t* record, bool recompute);
// The mark text for a number in a numbering style, at most capacity - 1.
void FormatNoteNumber(int number, int style, wchar_t* out, int capacity);
void MakeUniqueObjectName(InlineObject* object);
void ReleaseNoteMark(Document* doc, uint16_t* payload);
int CopyNoteMarkObject(Document* source, Document* target, uint16_t* payload, uint32_t options);

// The note lists.
int AddPlacedNote(Document* doc, InlineObject* note);
int IndexOfPlacedNote(const Document* doc, const InlineObject* note);
// Keeps the first count placed notes (a page laid out again gives its
// notes back).
void TruncatePlacedNotes(Document* doc, int count);
int PlacedNoteCount(const Document* doc);
// The index of the first placed endnote (or footnote without `endnote`),
// -1 when none is placed.
int FirstPlacedNoteOfKind(const Document* doc, int endnote);
InlineObject* PlacedNoteAt(const Document* doc, int index);
InlineObject* FindNoteByName(const Document* doc, const wchar_t* name);
int AddPendingNote(Document* doc, InlineObject* note);
int IndexOfPendingNote(const Document* doc, const InlineObject* note);
int RemovePendingNote(Document* doc, InlineObject* note);
int PendingNoteCount(const Document* doc);
// The notes that took a number while their references were laid out and
// are not yet placed: they keep that number when their lines are laid
// again.
int AddNumberedNote(Document* doc, InlineObject* note);
int IndexOfNumberedNote(const Document* doc, const InlineObject* note);
int RemoveNumberedNote(Document* doc, InlineObject* note);
int NumberedNoteCount(const Document* doc);
InlineObject* NumberedNoteAt(const Document* doc, int index);
// The running counters that layout numbers notes with, one for footnotes
// (endnote 0) and one for endnotes, and the footnotes' numbering style
// (0 arabic ... 5 symbols).
int GetNoteCounter(const Document* doc, int endnote);
void SetNoteCounter(Document* doc, int endnote, int value);
int GetNoteNumberingStyle(const Document* doc);
void SetNoteNumberingStyle(Document* doc, int style);
// Empties both lists and restarts the counter at 1 (a layout pass over the
// whole document starts so).
void ResetNoteLists(Document* doc);
// Frees the lists record of a document that goes away.
void ForgetDocumentNotes(Document* doc);

// Layout's numbering of a referring mark it measures.
void NumberNoteMark(Document* doc, uint16_t* record);
// When a referring mark's text is produced and its note is in neither
// list: the note gets the placement bits 0x7 and its anchor (the mark text
// inside the record). 1 when the note was marked so.
int MarkUnplacedNote(Story* story, Paragraph* para, uint16_t* record);

int NotePreviewText(Document* doc, const InlineObject* note, wchar_t* output, int capacity);
wchar_t** ListNotePreviews(Document* doc, int* count);

// Where the referring mark of a note lies; 0 when it cannot be found.
int FindNoteMark(Document* doc, const InlineObject* note, Story** story, TextPosition* pos);
int GoToNote(View* view, int index, int toText);
int GoToNextNote(View* view, int backward, void* data);
