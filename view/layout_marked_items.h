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
