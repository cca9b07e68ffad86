// Filling a name table by walking the document's stories: index entries,
// the words of the document's sorted string list and the first paragraph
// of every run of flagged paragraphs, through frames, cells and notes.
#pragma once
#include <cstdint>

struct Document;
struct NameTable;
struct Paragraph;
struct ParagraphList;
struct ParagraphMoveUndo;
struct Story;

// One story and the objects inside it. Hidden paragraphs, field-result
// paragraphs and text in hidden format add nothing.
void CollectStoryNames(NameTable* table, Story* story);
// The body and the text frames of the object layer (each chain once).
void CollectDocumentNames(Document* doc, NameTable* table);
// A new table (flag 8) whose paragraph list holds the runs of flagged
// paragraphs; 0 without memory. The caller frees the table.
int CollectFlaggedParagraphs(Document* doc, NameTable* table);

// Takes out every listed run: the listed paragraph and the ones after it
// that carry any bit of mask (never the story's closing paragraph). Comments
// follow the deletion, the runs go into the undo record's removed list, and
// a run's section start, page format and page break marks move to the
// paragraph after it (for the first run to `first` when given). The number
// of runs taken out.
int RemoveParagraphRuns(Document* doc, const ParagraphList* list, ParagraphMoveUndo* undo, uint16_t mask,
                        Paragraph* first);
