// Deleting text while changes are tracked: marking text and paragraph
// marks deleted by the current editing cycle's deletion revision, and the
// two primitives that take units out of a paragraph or put units into it
// while keeping the comment anchors of the main text in step.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct CharFormat;

constexpr int kAttrInsertionRevision = 23;
constexpr int kAttrDeletionRevision = 24;
constexpr int kAttrFormatRevision = 25;

// Marks the units between a and b (either order) of the paragraph deleted.
// The result is the net number of units added (negative when instructions
// were removed); 0 when the text already carries a deletion. *rev gives the
// deletion revision to use (0: stamp one) and receives the one used; it is
// 0 afterwards when no revision could be stamped, and then nothing was
// marked.
int MarkTextDeleted(Document* doc, Paragraph* para, int a, int b, const CharFormat* format, int* rev, int* endOut,
                    int withMark);
// Marks the range of a story deleted (null start: the story's start, null
// end: its end; end follows the text): text and breaks the current editing
// cycle inserted itself go at once, frames and table cells inside are
// deleted whole. 1, or 0 when no deletion revision could be stamped (the
// text then stays as it was from there on).
struct TextPosition;
int MarkRangeDeleted(Document* doc, Story* story, const TextPosition* start, TextPosition* end);
// 1 when the story is left without text.
int MarkStoryDeleted(Document* doc, Story* story);
int DeleteTextUnits(Story* story, Paragraph* para, int a, int b);
int InsertTextUnits(Story* story, Paragraph* para, int at, const uint16_t* units, int count);
// Removes the format instructions of that attribute between the offsets;
// the number of units removed.
int RemoveFormatInstructions(Document* doc, Paragraph* para, int id, int from, int to);
int ParagraphHasUndeletedText(Document* doc, Paragraph* para, int includeEnd);
