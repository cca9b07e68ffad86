// Hit testing of view points: which page, story, line and text position
// (or table cell) lies under a point of the view's window.
#pragma once
#include <cstdint>

#include "docmodel/text_position.h"

struct InlineObject;
struct Story;
struct Table;
struct View;

constexpr int32_t kHitNone = 0;
constexpr int32_t kHitText = 1;
constexpr int32_t kHitFrame = 2;
constexpr int32_t kHitCell = 6;

struct HitResult {
    int32_t kind;
    Story* story;
    TextPosition position;
    int32_t page;
    int32_t x, y;  // the point on the page, document units
    InlineObject* object;
    Table* table;
    int32_t row, cell;
    int32_t inSelectionBar;  // left of the text of its line
};

// The point in window pixels; kind kHitNone when no page lies there.
HitResult HitTestViewPoint(View* view, int32_t windowX, int32_t windowY);
// The text position in the body's area of a page nearest to a page point.
bool FindBodyPositionAt(View* view, int page, int32_t x, int32_t y, TextPosition* out, bool* selectionBar);

// A point in document units on one page of a story's layout.
struct PagePoint {
    Story* story;
    int32_t page;
    int32_t x;
    int32_t y;
};
