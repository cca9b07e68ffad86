// Drawing the laid-out text of one area of a story: the passes, the walk
// over the area's runs, each run's colour, font, background, text, marks
// and leaders, and the inverted selection.
#pragma once
#include <cstdint>

struct View;
struct Document;
struct DeviceContext;
struct Story;
struct Paragraph;
struct TextRun;
struct BrushObject;

// The runs of one area in drawing order; the callback returns false to stop.
using AreaRunVisitor = bool (*)(Paragraph* para, int runIndex, void* user);
void WalkAreaRuns(Story* story, int area, AreaRunVisitor visit, void* user);

void DrawStoryOnPage(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags);
void DrawStoryLines(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags);
int DrawRun(View* view, DeviceContext* dc, int reserved, Story* story, Paragraph* para, int runIndex, uint32_t flags);
void DrawRunText(View* view, Story* story, DeviceContext* dc, Paragraph* para, int runIndex, uint32_t flags);
// The brush behind a run: shading of fields and form fields on screen, the
// highlight colour everywhere; null for none. The brush is not the
// caller's to destroy.
BrushObject* GetRunBackgroundBrush(View* view, Paragraph* para, const TextRun& run, uint32_t flags);
int ParagraphHasDropCap(Document* doc, Paragraph* para);
int IsOldGermanHyphenLanguage(int language);

// The x of a unit offset inside a run (the run's x plus the measured width
// of the units before it).
int32_t RunOffsetX(Document* doc, const Paragraph* para, const TextRun& run, int unitsIntoRun);
