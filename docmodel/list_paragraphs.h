// List paragraphs of a story: paragraphs that carry an outline mark or a
// numbering mark (a numbering definition or a list style of their own).
#pragma once

struct Document;
struct Paragraph;
struct Story;

// 1 when the paragraph carries an outline or numbering mark.
int IsMarkedListParagraph(const Document* doc, const Paragraph* para);
// The number of such paragraphs in the story.
int CountMarkedItemsInRange(const Document* doc, const Story* story);
// The first such paragraph from start through end (both included) of the
// story, or null. A null story is the body, a null start the story's first
// paragraph, a null end its last; an end that does not follow start ends
// the walk at the story's end.
Paragraph* FindListParagraphInRange(const Document* doc, const Story* story, const Paragraph* start,
                                    const Paragraph* end);
