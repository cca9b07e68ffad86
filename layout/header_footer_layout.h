// Headers and footers on the page: the frames of a section's pairs get
// their limits from the page, are sized to their text and placed at their
// distances from the page edges; pairs whose text depends on the page (page
// numbers) are laid out again for every page they serve.
#pragma once
#include <cstdint>

struct Document;
struct FrameObject;
struct HeaderFooterSet;
struct LayoutContext;
struct Story;
struct PageBoxWithMargins;
class DrawObject;

// A page's size and margins (left, top, right, bottom).
struct PageBox {
    int32_t width;
    int32_t height;
    int16_t margins[4];
};

constexpr uint16_t kPairRefreshPerPage = 0x8000;
constexpr uint16_t kFrameSizeChanged = 0x0008;
constexpr uint32_t kFrameMustBeSized = 0x04;
constexpr uint16_t kStoryDependsOnPage = 0x0200;

int MaxHeaderFooterHeight(const FrameObject* frame, const PageBox& box);
void InitFrameFromPage(Document* doc, FrameObject* frame, const PageBox& box);
void PositionHeaderFooterFrame(FrameObject* frame, const PageBox& box);
// 1 when the story shows text that depends on the page it is laid for.
int StoryDependsOnPage(Document* doc, Story* story);

// Every pair of the context's section, pair i for the section's first page
// index + i.
void LayOutSectionHeaderFooters(LayoutContext* c);
// 0 when a frame's story could not be laid out.
int LayOutHeaderFooterPair(Document* doc, int section, int pairIndex, int pageIndex);
int RefreshHeaderFooterPair(Document* doc, int section, int pairIndex, int pageIndex, int full);
// Places an object of the pair's layer against the page or, for column
// and anchor references, the pair's header (footer with host flag 0x0080)
// and its paragraph at or before the host's anchor order.
void PositionHeaderFooterObject(Document* doc, DrawObject* object, int section, int pairIndex,
                                const PageBoxWithMargins& box, bool rightHandPage);
// After the pair of the slot was laid for a page: the views' caret places
// in its header and footer and the frames and cells they and the slot's
// drawing objects hold.
void RefreshHeaderFooterObjects(Document* doc, int section, int slot);
int RefreshMarkedHeaderFooter(Document* doc, HeaderFooterSet* pair, int section, int pairIndex, int pageIndex);
// The body's page: the pair that serves it (none on a section's title
// page), refreshed when marked, and the top and bottom margins grown to
// hold its header and footer.
void PrepareHeaderFooterForPage(Document* doc, int section, int pageIndex, int16_t margins[4]);
