// Finishing a laid-out area: horizontal alignment of its lines (right,
// centre, justified, with the tab rules), vertical alignment, the widths of
// visible end marks, and the room the area's text takes.
#pragma once

struct Document;
struct Paragraph;
struct Story;
struct StoryArea;
struct TextRun;

// Layout option bits read here.
constexpr unsigned kOptAlignTabbedLines = 0x0001;
constexpr unsigned kOptNoJustifyAtLineBreak = 0x0080;

void FinishArea(Story* story, int index);
void AlignAreaLines(Story* story, int index, StoryArea* area);
void AlignAreaVertically(Story* story, int index);
void AddEndMarkWidths(Story* story, int index);
void MeasureAreaContent(Story* story, int index, int withoutMarks, int out[2], int* toLastHeightPart);
// Whether the paragraph's run is drawn read from the right: as its
// paragraph reads, except that a run of signs and blanks alone holding a
// bracket reads the way the bracket's pair does, as its line places it.
bool RunReadsFromTheRight(Document* doc, const Paragraph* para, int runIndex);
int TrimmedRunEnd(Document* doc, const Paragraph* para, const TextRun* run, int withoutMarks, int* visible);
