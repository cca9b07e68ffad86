// Hit testing of view points: which page, story, line and text position,
// inline object, selection bar or table cell lies under a point.
#pragma once
#include <cstdint>

#include "docmodel/text_position.h"

struct DeviceContext;
#include "docmodel/model_declarations.h"

// What a hit found.
constexpr int32_t kHitNone = 0;           // no page under the point (view points only)
constexpr int32_t kHitText = 1;           // on a run, `position` the character there
constexpr int32_t kHitObject = 2;         // an inline object as a whole (a frame's border)
constexpr int32_t kHitOutlineSymbol = 3;  // left of a heading's first line in outline view
constexpr int32_t kHitSelectionBar = 4;   // left of a line
constexpr int32_t kHitNearText = 5;       // beside the text: `position` the nearest character
constexpr int32_t kHitCell = 6;           // a table cell without a story of its own
constexpr int32_t kHitNothing = 9;        // no text there

// Request flags of HitTestText.
constexpr uint32_t kHitTakeEnds = 0x01;          // below a paragraph's last line: its end
constexpr uint32_t kHitOnObjectRun = 0x04;       // already inside an object run (no border test)
constexpr uint32_t kHitKeepEnds = 0x08;          // never kind 9; below and right of a run: next paragraph
constexpr uint32_t kHitRunOnly = 0x10;           // name the run, not a character
constexpr uint32_t kHitHeaderRowsAsFirst = 0x40;  // repeated header rows count as the fragment's first row

// A point of one text area of a story (the page index for the body),
// document units relative to the area.
struct HitRequest {
    Story* story;
    int32_t area;
    int32_t x;
    int32_t y;
};

struct HitResult {
    int32_t kind;
    Story* story;
    TextPosition position;
    InlineObject* object;  // the inline object whose box holds the point
    int32_t objectX;       // the point relative to that box (or to the table fragment)
    int32_t objectY;
    Table* table;  // kind 6
    int32_t row;
    int32_t column;
    int32_t fieldRun;  // run of a field result hit exactly
    int32_t onField;
    // For view points: the page and the point on it.
    int32_t page;
    int32_t x, y;
};

// A hit that names a place in text (a run, beside the text or the
// selection bar).
inline bool HitIsInText(const HitResult& hit) {
    return hit.story && hit.position.paragraph &&
           (hit.kind == kHitText || hit.kind == kHitNearText || hit.kind == kHitSelectionBar);
}

void HitTestText(Document* doc, const HitRequest* request, uint32_t flags, InlineObject* object, HitResult* result,
                 DeviceContext* dc);
void HitTestTable(Document* doc, Table* table, int fragment, int32_t x, int32_t y, uint32_t flags, InlineObject* object,
                  HitResult* result, DeviceContext* dc);
// 3 on a check box's box (type 10), 1 on a drop-down's button (type 11;
// with wholeField anywhere on it), else 0. The point is relative to the
// object's box.
int HitTestFormField(const InlineObject* object, int32_t x, int32_t y, int wholeField);
InlineObject* GetInlineObjectOfRun(const Document* doc, const Paragraph* para, int run);
// A point of the area's page turned into the area's upright coordinates.
void RotatePointToArea(int32_t width, int32_t height, int orientation, int32_t x, int32_t y, int32_t* outX,
                       int32_t* outY);

// A point of the view's window (pixels): the page under it and the hit in
// the page's text (the body, or a header or footer in page view); kind
// kHitNone when no page lies there.
HitResult HitTestViewPoint(View* view, int32_t windowX, int32_t windowY, uint32_t flags = kHitKeepEnds,
                           InlineObject* object = nullptr);

// A page hit turned into the text of a frame that stands on the page in
// page coordinates (a header or footer): the hit in the frame's story.
HitResult HitTestFrameOnPage(View* view, const HitResult& at, InlineObject* frame, uint32_t flags);

// A page hit in the coordinates of an object: a frame's in its story (as
// HitTestFrameOnPage), an inline object's relative to its box on its line
// (`object`, `objectX`, `objectY`), wherever the point lies.
HitResult ToObjectCoordinates(View* view, const HitResult& at, InlineObject* object, uint32_t flags);

// A point in document units on one page of a story's layout.
struct PagePoint {
    Story* story;
    int32_t page;
    int32_t x;
    int32_t y;
};
