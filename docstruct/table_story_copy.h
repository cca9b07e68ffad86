// Copies of cell and frame stories for the table and object copies: the
// paragraphs with their text, the objects they hold copied with them.
#pragma once

struct Document;
struct Story;

// A copy of the story for a new owner, in the target document; null
// without memory (nothing is left half-built). Across documents, format
// indices that the target does not have fall back to its first entry.
Story* CopyCellStoryText(Document* target, int kind, void* owner, Document* source, const Story* story);
// The index of a paragraph format of the source in the target.
int MapParaFormatIndex(Document* source, Document* target, int index);
