// Filling a name table by walking the document's stories: index entries,
// the words of the document's sorted string list and the first paragraph
// of every run of flagged paragraphs, through frames, cells and notes.
#pragma once

struct Document;
struct NameTable;
struct Story;

// One story and the objects inside it. Hidden paragraphs, field-result
// paragraphs and text in hidden format add nothing.
void CollectStoryNames(NameTable* table, Story* story);
// The body and the text frames of the object layer (each chain once).
void CollectDocumentNames(Document* doc, NameTable* table);
// A new table (flag 8) whose paragraph list holds the runs of flagged
// paragraphs; 0 without memory. The caller frees the table.
int CollectFlaggedParagraphs(Document* doc, NameTable* table);
