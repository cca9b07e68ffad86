// Before the characters of an area: borders and shading of bordered
// paragraph groups (pass 1) and the lines between columns (pass 2), kept
// off text-wrapping drawing objects by the text-area clip.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docmodel/model_declarations.h"

struct DeviceContext;
struct BorderFormat;
struct BorderLine;

// passes: bit 1 borders and shading, bit 2 column lines.
void DrawStoryPass(View* view, DeviceContext* dc, Story* story, int area, uint32_t flags, int passes);
// The group of runs from (first, firstRun) up to, not including, (end,
// endRun) across x range [left, right).
void DrawParagraphBorderGroup(Document* doc, DeviceContext* dc, Paragraph* first, int firstRun, Paragraph* end,
                              int endRun, int32_t left, int32_t right, const BorderFormat* format, uint32_t flags);
// The box of a whole-column border over several columns: the rectangle of
// the text with its side distances.
void DrawBorderBox(Document* doc, DeviceContext* dc, const RECT* rect, const BorderFormat* format, uint32_t flags);
// The shading of one line's band of a group from the previous band's
// bottom; the band's bottom.
int32_t FillBorderShadingBand(Document* doc, DeviceContext* dc, Paragraph* para, int run, const BorderFormat* format,
                              int32_t left, int32_t right, int32_t previousBottom, uint32_t flags);
void DrawColumnLine(View* view, DeviceContext* dc, int32_t top, int32_t height, int32_t x, const BorderLine* line,
                    uint32_t flags);
// 1 when the context state was saved (the caller restores it).
int ClipPageTextArea(Document* doc, DeviceContext* dc, int page, uint32_t flags);
