// The anchor marker of a selected drawing object: the small square just
// left of the column where the object's anchor paragraph starts (or, for an
// object on a page, at the page's corner), which the view's hit test offers
// for dragging the anchor to another paragraph.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct Document;
struct InlineObject;
struct Story;
struct View;

// Marker kinds: an ordinary anchor, a fixed anchor, and the page-corner
// marker of an object on a page (or of a header/footer object without its
// frame), which is not dragged.
constexpr int kMarkerOrdinary = 0;
constexpr int kMarkerFixed = 1;
constexpr int kMarkerPageCorner = 2;

// The view's mouse state while an anchor marker is dragged.
constexpr uint16_t kMouseAnchorDrag = 14;

// The anchor of a drawing object as its host item carries it: flags (0x10
// header/footer, 0x20 fixed, 0x40 on a page, 0x80 in the footer), the
// anchor paragraph and line, the page index (for a header/footer anchor the
// set index) and the section.
struct MarkerAnchor {
    uint32_t flags;
    int32_t paragraph;
    int32_t line;
    int32_t page;
    int32_t section;
};
constexpr uint32_t kMarkerAnchorHeaderFooter = 0x10;
constexpr uint32_t kMarkerAnchorFixed = 0x20;
constexpr uint32_t kMarkerAnchorOnPage = 0x40;
constexpr uint32_t kMarkerAnchorFooter = 0x80;
MarkerAnchor AnchorOfHostItem(const InlineObject* host);

// The drag value: paragraph in bits 0-15 (a signed 16-bit value), line in
// bits 16-30, bit 31 for an anchor in the footer of a header/footer set.
uint32_t PackAnchorDragValue(int32_t paragraph, int32_t line, bool footer);
void UnpackAnchorDragValue(uint32_t value, int32_t* paragraph, int32_t* line, bool* footer);

// The index of the first laid-out page of the story whose paragraphs, first
// to last, hold the paragraph index; -1 when none does.
int PageOfParagraph(const Story* story, int32_t paragraphIndex);

// The marker of the object selected in the document's first view on a
// page (page-relative units): 1 with a non-empty rectangle, the kind stored
// when `kind` is given; 0 when that page shows no marker.
int AnchorMarkerRect(Document* doc, int page, DeviceContext* dc, RECT* rect, int* kind);
// Paints that marker on the page (page-relative coordinates of dc): a
// white square framed one pixel black, dark grey inside for a fixed anchor
// and light grey for a page-corner marker. 1 when a marker was painted.
int PaintAnchorMarker(Document* doc, int page, DeviceContext* dc);
