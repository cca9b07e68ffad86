// Paragraph and character indices: addressing text by numbers that survive
// changes to the paragraph chain.
#pragma once
struct Story;
struct Paragraph;

int IndexOfParagraph(const Story* story, const Paragraph* para);
Paragraph* ParagraphAtIndex(const Story* story, int index);
int FindParagraphIndexes(const Story* story, Paragraph* const* paras, int* indexes, int count);
int CountParagraphs(const Paragraph* para);
int CharIndexFromUnits(const Paragraph* para, int units);
int UnitsFromCharIndex(const Paragraph* para, int characters);
