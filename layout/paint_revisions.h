// Tracked changes on the painted page: the colour a revised run takes, the
// change bar beside a revised line, and the line numbers in the margin.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docmodel/model_declarations.h"

struct DeviceContext;

// 1 when the document shows revision marks on this target (screen or print).
int RevisionMarksShown(const Document* doc, uint32_t flags);
// The colour of the run's revision (deletion, else insertion, else format
// change, each only when its kind is marked); 0 when the run keeps its own.
int GetRunRevisionColour(Document* doc, const CharFormat* cf, COLORREF* out);
// 1 when the run carries a revision that earns a change bar.
int RunNeedsChangeBar(Document* doc, const Paragraph* para, const TextRun& run, const CharFormat* cf);
// The bar beside the run's line on side 1 (left) or 2 (right) of its
// column, in the area's coordinates. Result 1.
int GetChangeBarRect(const Story* story, const Paragraph* para, const TextRun& run, int side, RECT* out);
// The side of the change bar for the document's bar mode on a page.
int ChangeBarSide(int mode, int pageIndex);
// Fills the run's change bar in the document's change-bar colour when it
// lies inside the area.
void DrawChangeBar(Document* doc, DeviceContext* dc, const Story* story, const Paragraph* para, const TextRun& run);

// Line numbers of the body. `state` is the last number given (-1 none).
int NextLineNumber(Document* doc, const Story* story, int area, const Paragraph* para, int runIndex, int* state);
int FirstLineNumber(Document* doc, int area, const Paragraph* para, int runIndex);
int StepLineNumber(Document* doc, const Paragraph* para, int runIndex, int n);
void DrawLineNumber(View* view, DeviceContext* dc, const Paragraph* para, int runIndex, int number, int charFormat);
// The line-number state at the end of a body page, computed without drawing
// (the earlier pages first when theirs are not known yet).
void UpdatePageLineNumberState(Document* doc, int page);
