// Points of a view's drawing layers: view points (document points less the
// view's scroll position, in the column of pages the view shows), page
// positions and the document points of the drawing layers, and the page
// that shows a section's header/footer layer.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct PagePosition;
struct View;

// 1 when the point lies on a page; beside every page the position is page
// -1 at 0, 0; a point off the page's edges is clamped onto it (answer 0).
int ViewPointToPagePosition(View* view, POINT point, PagePosition* out);
// Body-layer document points of n view points, and back.
void ViewPointsToDocPoints(View* view, int n, const POINT* points, POINT* out);
void DocPointsToViewPoints(View* view, int n, const POINT* points, POINT* out);
// The page nearest to `wanted` on which the section's header/footer layer
// shows its set (odd 1 the second set of an alternating section); -1 when
// the section shows its layer on no page.
int LayerPageForSection(Document* doc, int section, int odd, int wanted);
