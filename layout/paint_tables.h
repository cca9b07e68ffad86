// One page fragment of a laid-out table: cell shading, cell contents, the
// grid of cell borders joined at every corner, and the cell selection.
#pragma once
#include <windows.h>

#include <cstdint>

struct View;
struct Document;
struct DeviceContext;
struct Table;
struct BorderSegment;
struct Shading;
struct InlineObject;

int DrawTableFragment(View* view, DeviceContext* dc, Table* table, int fragment, uint32_t flags);
void DrawTableRowBoundaries(View* view, DeviceContext* dc, Table* table, int fragment, int32_t y0, int shadingPass,
                            uint32_t flags);
void DrawTableBoundary(View* view, DeviceContext* dc, int32_t y, Table* table, int rowAbove, int rowBelow,
                       int32_t heightAbove, int32_t heightBelow, int shadingPass, InlineObject* currentObject,
                       uint32_t flags);
void DrawTableRowCells(View* view, DeviceContext* dc, Table* table, int fragment, int row, int32_t y,
                       int headingPass, uint32_t flags);
int GetCellFormatIndex(Document* doc, Table* table, int row, int col);
// The segments between cells count columns from the left as the cells
// stand (a right-to-left row's first cell is its last column).
void GetVerticalCellSegment(Document* doc, DeviceContext* dc, Table* table, int row, int col, int leftSide,
                            const BorderSegment& none, const BorderSegment& grid, BorderSegment* out);
void GetHorizontalCellSegment(Document* doc, DeviceContext* dc, Table* table, int rowAbove, int colAbove,
                              int rowBelow, int colBelow, const BorderSegment& none, const BorderSegment& grid,
                              BorderSegment* out);
const Shading* GetCellShading(Document* doc, Table* table, int row, int col);
// 1 when the cell anchors a comment and was filled in its colour.
int DrawCellCommentHighlight(View* view, DeviceContext* dc, Table* table, int row, int col, const RECT* rect,
                             InlineObject* currentObject, uint32_t flags);
