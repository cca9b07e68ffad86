// Positioned paragraphs: a run of paragraphs with one position, size and
// wrap becomes a text box on the body's drawing page; their text goes into
// the box's frame story while it is open.
#pragma once

struct Pap;
struct Story;
struct WordImporter;

// Whether the paragraph stands at a position of its own (and is no drop cap).
bool IsPositionedParagraph(const Pap* pap);
// The number of paragraphs of the story before its sentinel, minus one;
// -1 for a story of only its sentinel or for none.
int GetLastParagraphIndex(const Story* story);
// The body paragraph just before the section's first one (0 at the
// start), or -1 when no body paragraph belongs to the section or a later
// one.
int FindParagraphBeforeSection(const WordImporter* im, int section);
// Opens the frame for a positioned paragraph and makes its story the
// target; an open frame of the same position and size is kept, another
// one closed first. 1 on success, 0 without memory.
int OpenParagraphFrame(WordImporter* im, const Pap* pap, int inSection, int selector, int kind);
// Closes the open frame: its story drops the empty paragraph it was made
// with and the text goes on in the story below.
void CloseParagraphFrame(WordImporter* im);
// A table being entered at the depth: a positioned one opens a frame of
// its own (or stays in the open one of the same position), any other
// closes the open frame so that the table stays in the text. 0 without
// memory.
int OpenTableFrame(WordImporter* im, const Pap* pap, int depth);
