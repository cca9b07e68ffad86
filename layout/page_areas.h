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
struct FrameObject;
struct Table;
// The frame of a chain that lays the area; the last frame when the chain
// is shorter (then 0), or null when the story has no frame.
FrameObject* FindLinkedFrame(const Story* story, int area, int* found);
// Position of the frame in its story's chain of linked frames, -1 absent.
int IndexOfTextNode(const Story* story, const FrameObject* frame);
// The size, insets and border widths of the area that a frame of the chain
// from `first` lays; 1 when that frame exists (also, writing nothing, when
// there is no frame), 0 when the chain is shorter.
int GetFrameStoryArea(Document* doc, FrameObject* first, int area, int32_t size[2], int16_t insets[4],
                      int16_t borders[4]);
// The room of a cell story in the n-th table fragment that crosses the
// cell's rows: {cell width, height}, the cell's margins and the border room
// inside the cell. 0 when the story is in no cell of the table.
// A merged cell's story laid out for a later row: an area index >= 0 and
// the row make its cell area take that row too; a negative index ends it.
void SetStoryRowHint(Story* story, int area, int row);
int GetCellStoryArea(const Table* table, const Story* story, int n, int32_t size[2], int16_t insets[4],
                     int16_t borderRoom[4]);
struct HeaderFooterSet;
// The page size and margins of a section for a page index (the gutter on
// the right of odd and the left of even pages of mirrored sections; with
// `balloons`, while balloons are shown and the document has comments, the
// page widened by the balloon strip on the balloons' side); false at and
// beyond 4090 pages (runs keep 12-bit page numbers).
int GetSectionPageArea(const Document* doc, int section, int pageIndex, int balloons, int32_t size[2],
                       int16_t margins[4]);
// The strip the comment balloons take beside the text of a page (0 when
// the document has no comment to show) and its side: the margin there
// grows by it.
int32_t BalloonStrip(const Document* doc, int pageIndex, int* marginIndex);

// The document's layout state bits (Document::layoutFlags).
constexpr uint32_t kStateSecondOptions = 0x0001;  // the print set of view options
constexpr uint32_t kStateHidesHiddenText = 0x0002;
constexpr uint32_t kStateHidesPendingObjects = 0x0100;  // objects hidden until laid out again
constexpr uint32_t kStateBalloons = 0x0200;             // comment balloons take a strip of the page
constexpr uint32_t kStateWrapsToWindow = 0x20000000;
// The bits from the view mode and the document's two option words, what
// was carried over kept; the caller stores them.
uint32_t ComputeLayoutStateBits(const Document* doc);
struct CharFormat;
struct LayoutContext;
// 1 when text of this format is not laid out: hidden text while the state
// hides it, deleted text where revisions are not shown.
int IsFormatHidden(const LayoutContext* c, const CharFormat* format);
// The header/footer set that serves the page, or null.
HeaderFooterSet* GetHeaderFooterPair(const Document* doc, int section, int pageIndex, int pageNumber, int* odd);
uint32_t GetFieldResultLineFlags(const Document* doc, const uint16_t* head);
void ClampInsets(int16_t insets[4]);
struct Paragraph;
// A continuous section break goes on on the page of the section before when
// the two pages are alike (size and orientation): the new section's
// margins hold from the break on, its page settings from the next page.
bool SectionContinuesPage(const Document* doc, const Paragraph* p);
// The section start before p (or p) that begins a page: the sections from
// there on to p's are laid out as one run of lines.
Paragraph* PageSectionStart(const Document* doc, Paragraph* p);
