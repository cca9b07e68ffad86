// Guide lines of the page templates: the drag of a guide out of a ruler, to another place or
// off the page, with its inverted feedback line and undo.
#pragma once
#include <cstdint>

#include "docmodel/position_lists.h"

struct Document;
struct View;

// Moves, adds or removes a guide of the page's template (index -1: a new
// guide); a position off the page removes the guide. 1 when changed (with
// an undo step and the document modified).
int SetGuidePosition(Document* doc, int page, int horizontal, int index, int position, int minDistance);

// The pointer over a page during a guide drag, in the page's units.
struct GuideHit {
    int page;  // -1 off every page
    int32_t x, y;
    int index;  // the grabbed guide, -1 for a new one
};
constexpr int kGuideDragHorizontal = 10;
constexpr int kGuideDragVertical = 11;
constexpr int kGuideKeyCtrl = 0x08;
constexpr int kGuideKeySnap = 0x4000;

struct GuideDrag {
    View* view;
    int mode;  // 0 none, 10 horizontal guide, 11 vertical guide
    int page;
    int32_t position;  // -1 off the page
    int index;
    int pageMayChange;  // a new guide from a ruler follows the pointer's page
    int lineShown;
};
const GuideDrag& CurrentGuideDrag();
// A new guide dragged in from a ruler may change its page.
void AllowGuidePageChange();

void BeginGuideDrag(View* view, const GuideHit& hit, int horizontal);
// The header and footer dialog of the page's section and set, on a guide
// (-1 none; horizontal 1 for a guide of the first list).
int RunPageHeaderFooterDialog(Document* doc, int page, int32_t guide, int32_t horizontal);
void TrackGuideDrag(View* view, const GuideHit& hit, int onPage, int keyFlags, int active);
// 1 when the guide changed.
int EndGuideDrag(View* view, const GuideHit& hit, int keyFlags);
void DrawGuideDragLine(View* view);
