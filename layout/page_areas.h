// Geometry that layout lays text into: the columns of a page format, the
// rectangle and alignment of a story's areas, and the line flags of field
// results.
#pragma once
#include <cstdint>

struct Document;
struct PageFormat;
struct Story;

constexpr int kNarrowestColumn = 150;

int GetColumnGap(const PageFormat* format, int total, int column);
int GetColumnWidth(const PageFormat* format, int total, int column);
int GetColumnsTotalWidth(const PageFormat* format, int total, int n);
// {0, 0, width, height} and the area's insets, the index clamped into the
// story's areas; 1 when the story has areas.
int GetTextAreaRect(const Story* story, int area, int16_t out[8]);
// Vertical alignment (0 top, 1 centre, 2 bottom, 3 justified), rotation in
// quarter turns and the wrap flag of an area; false for other story kinds.
int GetAreaTextAlignment(const Story* story, int area, int out[3]);
uint32_t GetFieldResultLineFlags(const Document* doc, const uint16_t* head);
void ClampInsets(int16_t insets[4]);
