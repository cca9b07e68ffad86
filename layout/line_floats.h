// Pictures that float beside the lines of a table's cell or a text box
// (an HTML page's img with align=left or right inside a cell): the picture
// stands at the column's left or right edge from the top of the line it
// opens, takes no room in that line, and narrows the lines beside it down
// to its foot; the story's last line reaches down to the lowest of them,
// so that the cell holds them. The body's floats are drawing-layer objects
// instead and never come here.
#pragma once
#include <cstdint>
#include <vector>

struct LayoutContext;
struct LineSegment;
struct Story;

// Bits of an in-text object's placement word (unused by objects in the
// text otherwise): the object floats to the line's start or end side.
constexpr uint32_t kInlineFloatStart = 0x00100000;
constexpr uint32_t kInlineFloatEnd = 0x00200000;
constexpr uint32_t kInlineFloatSides = kInlineFloatStart | kInlineFloatEnd;

// At the start of a line of a story that is not the body: forgets the
// floats of another area or column and those laid out again, and notes the
// floating pictures that open the line (they take no room in it).
void NoteLineFloats(LayoutContext* c, int firstRecord, int top);
// Whether a float of this area and column stands beside the band; fills
// [left, right) of the first such one from `from` and gives its index + 1,
// 0 when there is none.
int NextLineFloatAcross(const LayoutContext* c, int from, int bandTop, int bandBottom, int* left, int* right);
// Whether the line starting at firstRecord opens a paragraph that clears a
// side (an HTML clear) and a float of that side placed before it stands
// beside the band: the line then has no room there.
bool LineClearsFloatAcross(const LayoutContext* c, int firstRecord, int bandTop, int bandBottom);
// The lowest foot below bandTop of the floats beside the band, -1 when no
// float stands beside it: where a line that finds no room beside them goes.
int LineFloatsFootBelow(const LayoutContext* c, int bandTop, int bandBottom);
// After the line [first, next) is placed: its floating pictures stand in
// their boxes, and the boxes start at the line's top.
void PlaceLineFloats(LayoutContext* c, int first, int next);
// The lowest foot of the floats of this area and column, 0 without any.
int LineFloatsBottom(const LayoutContext* c);

// A box of a cell story's first area that its lines keep clear, as they do
// a float's: a drawing object anchored in the table that stands over the
// cell (in the cell's coordinates, its box grown by its wrap distances).
struct CellObstacle {
    int32_t left, top, right, bottom;
    bool operator==(const CellObstacle& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
// The boxes of the story being laid; the table layout sets them around the
// cell's run and puts the ones before back (a nested table's cells have
// none of their own).
struct CellObstacles {
    const Story* story = nullptr;
    const std::vector<CellObstacle>* boxes = nullptr;
};
CellObstacles SwapCellObstacles(CellObstacles next);
