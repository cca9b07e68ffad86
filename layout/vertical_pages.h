// Pages of a vertical section: each line runs down the page, the first at
// its right margin, the next ones to the left of it. Layout lays such a
// page as its lines see it, a quarter turn away: a line is as long as the
// page is high, and its top margin is the page's right one. The body's
// stored area keeps the page as the view shows it; the painter and the
// hit test turn it back to the lines' geometry while they walk the lines.
#pragma once
#include <cstdint>

struct Document;
struct DeviceContext;
struct InlineObject;
struct Paragraph;
struct Story;
struct StoryArea;

// Whether the section's pages are set vertically in the current view mode
// (the page views; the draft views show the text across).
bool IsVerticalPageSection(const Document* doc, int section);
// 1 on a laid-out body page of a vertical section, else 0.
int BodyPageTurns(const Document* doc, int page);
// The page size and margins (left, top, right, bottom) as the lines see
// them: the size's sides exchanged, the margins turned with the page.
void TurnPageGeometryForLines(int32_t size[2], int16_t margins[4]);
// The stored body area from the lines' geometry to the view's, and back.
void TurnAreaForView(StoryArea* area);
void TurnAreaForLines(StoryArea* area);

// A picture or embedded object in a line of a vertical page's body stands
// upright, as on a page set across: along the line it takes its height,
// across it its width. Frames, tables and form fields lie with the line.
bool ObjectStandsUpright(const Document* doc, const Story* story, const Paragraph* para, const InlineObject* object);
// How far such an object reaches above the baseline (towards the line's
// top, the page's right) and below it: its width, centred on the middle of
// the text of the given ascent and descent.
void UprightObjectReach(const InlineObject* object, int ascent, int descent, int* above, int* below);

// For drawing what is laid out with a vertical page's lines (its body text,
// its notes): the context, mapped to the page, turned to the lines and the
// page's stored area seen as theirs. 0 on other pages (nothing is done);
// otherwise EndDrawingPageLines with the answer turns both back.
int BeginDrawingPageLines(Document* doc, DeviceContext* dc, int page);
void EndDrawingPageLines(Document* doc, DeviceContext* dc, int page, int saved);
