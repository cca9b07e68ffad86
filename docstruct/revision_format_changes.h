// Recording a character-format change under change tracking: before the new
// format is applied to a stretch, every part of it gets a format-change
// revision that keeps the format it had.
#pragma once

struct Document;
struct Paragraph;

// Records the formats of the units from a to b (0 = the paragraph's end);
// text the current editing cycle inserted is not recorded again. The net
// number of units added to the paragraph.
int TrackCharFormatChange(Document* doc, Paragraph* para, int a, int b, int noClosing);
