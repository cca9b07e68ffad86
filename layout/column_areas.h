// Column areas of a page: stretches of lines that share one page format,
// filled column by column and, when an area takes the rest of the page
// with several columns, balanced to the smallest height that holds them.
#pragma once
#include "layout/layout_status.h"

struct LayoutContext;
struct PageFormat;

constexpr int kSmallestAreaHeight = 472;
constexpr unsigned kPageFormatFill = 0x0010;
constexpr unsigned kPageFormatFillAtLeast = 0x0040;

// 1 when the area can be used.
int StartColumnArea(LayoutContext* c, int y, int line);
int ComputeAreaHeight(LayoutContext* c, const PageFormat* format);
int RecomputeAreaHeight(LayoutContext* c);
LayoutStatus FillColumnArea(LayoutContext* c, int force);
LayoutStatus FillColumns(LayoutContext* c, int* overflow, int force);
int EstimateColumnHeight(LayoutContext* c, int a);
int AlignColumnArea(LayoutContext* c, int bottom);
const PageFormat* AreaPageFormat(const LayoutContext* c);
int AreaFixedHeight(const PageFormat* format);
