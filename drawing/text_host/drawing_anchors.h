// How a drawing object of the body layer or of a section's header/footer
// layer is tied to the document: the anchor record the drawing module keeps
// with every object for the text engine (also the payload of the client
// anchor that native files write for each shape, so its layout is a file
// format), turned from and into rectangles, kept in step with the text
// around it, and compared to find where a batch of changes starts.
//
// Coordinates are logical units (1/1200 inch). A document point lies in the
// continuous column of the body's laid-out pages (y grows through all
// pages); a page position is (story, page, x, y) relative to that page.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

class DrawObject;
struct DeviceContext;
struct Document;
struct Story;
struct View;

struct ObjectAnchor {
    int16_t paragraph;  // index in its story; with kAnchorPageOnly the page; -1 none
    int16_t line;       // the paragraph's line nearest to the object
    uint32_t flags;
    uint32_t wrapOptions;  // the properties dialog's, not read here
    int32_t horizontalMode;  // 0 not set, 1 by offset, else the dialog's alignments
    int32_t horizontalReference;  // 0 page, 1 margins, 2 the anchor paragraph
    int32_t horizontalOffset;
    int32_t verticalMode;
    int32_t verticalReference;
    int32_t verticalOffset;
    int32_t width;
    int32_t height;
    int16_t page;     // body anchors: the page; header/footer anchors: the set (0, or 1 for the second)
    int16_t section;  // header/footer anchors: the section
    int32_t x;        // relative to its page (header/footer anchors: to the page of its set)
    int32_t y;
};
static_assert(sizeof(ObjectAnchor) == 56, "the anchor record is 56 bytes");
static_assert(offsetof(ObjectAnchor, page) == 44 && offsetof(ObjectAnchor, x) == 48, "anchor field offsets");

constexpr uint32_t kAnchorAbsolute = 0x2;  // x and y are document coordinates; no page pass
constexpr uint32_t kAnchorHeaderFooter = 0x10;
constexpr uint32_t kAnchorFixed = 0x20;  // moving the object keeps its paragraph
constexpr uint32_t kAnchorPageOnly = 0x40;
constexpr uint32_t kAnchorInFooter = 0x80;
constexpr uint32_t kAnchorWrapKinds = 0x300;
constexpr uint32_t kAnchorNotShown = 0x400;
constexpr uint32_t kAnchorFramePlacement = 0x3000;  // carried over to the text frame's placement
constexpr uint32_t kAnchorBehindText = 0x8000;
constexpr uint32_t kAnchorPendingHorizontal = 0x40000;  // offset made absolute by a move, to be re-anchored
constexpr uint32_t kAnchorPendingVertical = 0x80000;
constexpr uint32_t kAnchorInlineDrawing = 0x200000;  // on the private page of a drawing in the text

// The anchor record of an object's host data (the module allocates it
// aligned); null for none.
inline ObjectAnchor* AnchorOfItemData(void* itemData) { return static_cast<ObjectAnchor*>(itemData); }

struct PagePosition {
    Story* story;  // null: no page
    int32_t page;
    int32_t x;
    int32_t y;
};

// The document point of a page position on the body layer (layerSection
// -1) or on a section's header/footer layer; 1, or 0 when the section does
// not exist.
int PagePositionToDocPoint(const Document* doc, int layerSection, const PagePosition& position, POINT* out);
// The body page holding the document point; 1, or 0 beyond the laid-out
// pages (the position is then all zero).
int DocPointToPagePosition(const Document* doc, POINT point, PagePosition* out);

// The body page under a view point (a document point less the view's
// scroll position): 1 when the point lies on a page, 0 when it lies
// beside every page (page -1) or had to be clamped onto its page.
int ViewPointToPagePosition(const View* view, POINT point, PagePosition* out);
// View points to document points of the body layer and back, n at a time.
void ViewPointsToDocPoints(const View* view, const POINT* points, int n, POINT* out);
void DocPointsToViewPoints(const View* view, const POINT* points, int n, POINT* out);
// The page showing the section's header/footer layer nearest to `wanted`
// with the parity asked for (odd set) where odd and even pages differ;
// -1 when the section shows its layer on no page.
int LayerPageForSection(Document* doc, int section, int odd, int wanted);

// The object's rectangle in document coordinates; 0 for an absolute
// anchor (its x and y taken as they stand), else 1.
int RectFromAnchor(const Document* doc, const ObjectAnchor& anchor, RECT* out);
// Fills the anchor from the object's rectangle (document coordinates):
// layerSection -1 the body layer, a section index that section's
// header/footer layer, -2 the anchor's own. With keep, an offset from the
// anchor paragraph that changes becomes absolute and pending. 0 when the
// rectangle lies on no laid-out page (the anchor is left as it was).
int AnchorFromRect(Document* doc, const RECT& rect, ObjectAnchor* anchor, int layerSection, int keep);

// Where objects of the view's active layer may lie (document
// coordinates; the whole range without a view).
void ObjectArea(const View* view, RECT* out);
// Set by the view around a drawing command given from the keyboard: the
// body's objects may then go anywhere in the column of pages.
void SetKeyboardDrawingCommand(int running);
// The place of a new object near the top-left corner of the view: the
// anchor and the corner of its rectangle, each when asked for.
void DefaultAnchor(View* view, ObjectAnchor* anchor, POINT* corner);
// Ties a new object's anchor to the page in the middle of the view (a
// header/footer layer in the header/footer view mode).
void PlaceNewObject(View* view, ObjectAnchor* anchor);
// A device point of the view's client area becomes the layer point under
// it, and that layer the view's active one. 0 without a device context.
int DevicePointToLayerPoint(View* view, POINT* point);
// Snaps points (document coordinates) to the grid, the guides and the
// page margins as the document's settings say; inverted turns the grid
// setting around and leaves guides and margins out.
void SnapPoints(Document* doc, POINT* points, int n, int inverted);

// The paragraph whose line lies nearest to the position (its index, -1
// for none), with the left edge and top of its first line and the line
// hit; remembered for ResolvePendingOffsets.
int NearestAnchorLine(Document* doc, const PagePosition& position, POINT* firstLine, int* line);

// Whichever of two anchors lies earlier in the document goes into result;
// 0 when they cannot be compared (result unchanged).
int MergeEarliestAnchor(const ObjectAnchor& earliest, const ObjectAnchor& candidate, ObjectAnchor* result);
// The program-wide earliest anchor of a batch of object changes, and its
// reset (no paragraph).
ObjectAnchor& BatchEarliestAnchor();
void ResetEarliestAnchor();
// The anchors of the objects selected in the view widen the earliest anchor.
void MergeSelectionAnchors(View* view);

// After the layout of a page: the pending offsets of the anchor (set index
// or page `index`) are expressed again from its paragraph; the pending
// flags it had.
uint32_t ResolvePendingOffsets(Document* doc, ObjectAnchor* anchor, int index);
// The same for every object of the body layer (body set) or of the page's
// section's header/footer layer; the pending flags met.
uint32_t ResolvePendingOffsetsOfPage(Document* doc, int page, int body);

// Paragraphs came into or went out of the story: count paragraphs
// inserted after the paragraph firstIndex (-1: at the start), or those
// from firstIndex up to firstIndex + count cut; the anchors tied to later
// paragraphs of the story follow.
void AdjustObjectAnchorsForParagraphs(Document* doc, const Story* story, int firstIndex, int count, int inserting);

// The anchor's wrap kind for the text layout; none for freeforms.
uint32_t GetFrameWrapFlags(const DrawObject* object, const ObjectAnchor& anchor);

