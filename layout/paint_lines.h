// Drawing the laid-out text of one area of a story: the passes, the walk
// over the area's runs, each run's colour, font, background, text, marks
// and leaders, and the inverted selection.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "docmodel/model_declarations.h"

struct DeviceContext;
struct BrushObject;

// The runs of one area in drawing order; the callback returns false to stop.
using AreaRunVisitor = bool (*)(Paragraph* para, int runIndex, void* user);
void WalkAreaRuns(Story* story, int area, AreaRunVisitor visit, void* user);

// The lines whose tops lie in [top, bottom) (a part of a note
// shown on one page), by default all of the area's.
struct LineWindow {
    int32_t top = INT32_MIN, bottom = INT32_MAX;
};
void DrawStoryOnPage(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags, LineWindow lines = {});
void DrawStoryLines(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags, LineWindow lines = {});
int DrawRun(View* view, DeviceContext* dc, int reserved, Story* story, Paragraph* para, int runIndex, uint32_t flags);
void DrawRunText(View* view, Story* story, DeviceContext* dc, Paragraph* para, int runIndex, uint32_t flags);
// The brush behind a run: shading of fields and form fields on screen, the
// highlight colour everywhere; null for none. The brush is not the
// caller's to destroy.
BrushObject* GetRunBackgroundBrush(View* view, Paragraph* para, const TextRun& run, uint32_t flags);
int ParagraphHasDropCap(Document* doc, Paragraph* para);
int IsOldGermanHyphenLanguage(int language);

// The x of a unit offset inside a run (the run's x plus the measured width
// of the units before it); in text shown in another order than it is
// stored (Hebrew, a right-to-left paragraph) the place the drawing gives
// it, at the end of the character before it.
int32_t RunOffsetX(Document* doc, const Paragraph* para, const TextRun& run, int unitsIntoRun);
// True when the drawing shows some of the run's characters in another
// order than they are stored.
bool RunShownReordered(Document* doc, const Paragraph* para, const TextRun& run);
// The position on the line of `pos` at x as the line is drawn: as
// PositionFromX, but in text shown in another order, the place between the
// letters drawn nearest to x. The object at x, if any.
InlineObject* PositionAtDrawnX(Document* doc, Story* story, TextPosition* pos, int x);
// The unit offset in a run whose place (RunOffsetX) is nearest to x.
int RunUnitsAtX(Document* doc, const Paragraph* para, const TextRun& run, int32_t x);
// True when the text at the offset reads from the right: a Hebrew or
// Arabic letter there (or, at the paragraph's end, before it), else, for
// blanks and signs, the paragraph's direction.
bool ReadsFromTheRightAt(Document* doc, const Paragraph* para, int offset);
// Left and right of the units from..to of a run as drawn, one span or, in
// text read in both directions, a span for each stretch of the selected
// letters that stands together, left to right; `to` of -1 is the run's end
// with its mark.
std::vector<std::pair<int32_t, int32_t>> RunSpansX(Document* doc, const Paragraph* para, const TextRun& run, int from,
                                                    int to);
