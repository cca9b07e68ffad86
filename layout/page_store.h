// Storing a laid-out page: its line records become the paragraphs' text
// runs, the story gets a StoryArea for the page and the body's page table
// an entry. Painting and cursor movement read only these stored forms.
#pragma once
#include <cstdint>

#include "docmodel/document.h"

struct LayoutContext;
struct Story;
struct Document;

struct PageSnapshot {
    int32_t originX, originY;
    int32_t width, height;
    int32_t margins[4];  // left, top, right, bottom
    int32_t firstLine, endLine;
    int32_t section;
    int32_t noPageGeometry;
    int32_t notesPlaced, notesWaiting;
    int16_t hyphenationCounter;
    NoteContinuation noteGoingOn;
};

constexpr int kDefaultHalfPageGap = 120;

void TakePageSnapshot(LayoutContext* c, PageSnapshot* snapshot);
// 1 when the page was stored; 0 when an area, a page entry or a paragraph's
// runs could not grow: nothing of the page counts as stored then and the
// run is to stop at the page's start.
[[nodiscard]] int StorePage(LayoutContext* c, int areaIndex, const PageSnapshot& snapshot);
// Lines-only mode: commits the page's lines without an area.
[[nodiscard]] int StorePageLines(LayoutContext* c);
// The first line of the paragraph that holds the page's last line, or -1
// when a paragraph's runs could not grow.
int CommitPageLines(LayoutContext* c, int areaIndex, int firstLine, int endLine);
int PageHalfGap(const Document* doc);
// The stored run of line record i (the fast update stores its lines the
// same way).
struct LineRecord;
struct TextRun;
TextRun StoredRunOfRecord(LayoutContext* c, int i, const LineRecord& r);
// Tests make area, page-table and run growth fail after this many more
// successes (-1 never).
void SetPageStoreGrowthBudget(int successes);
