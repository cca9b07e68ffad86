// Row heights of a table and the layout of its cell stories: every cell
// story keeps one area per fragment that holds its cell, area i as high as
// the rows the cell spans in that fragment. A cell is measured by laying
// its story out with the area of the newest fragment unbounded below.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/document_heaps.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/table.h"
#include "layout/area_finishing.h"
#include "layout/header_footer_layout.h"
#include "layout/layout_measure.h"
#include "layout/line_floats.h"
#include "layout/line_breaking.h"
#include "layout/line_records.h"
#include "layout/pagination.h"
#include "layout/page_areas.h"
#include "layout/table_layout.h"

namespace {

constexpr int kUnbounded = 0x3FFF;
constexpr int kTextLeftOver = 16383;
constexpr int kSmallestSplit = 472;
constexpr int kExactFloor = 360;
constexpr uint32_t kOptHeadingMerges = 0x20000;
constexpr uint16_t kTurnMask = 0x0030;
constexpr size_t kMeasuresKept = 4;

int Newest(const Table* t) { return t->fragmentCount - 1; }

// Whether the story's text goes on past its area k (a story whose text
// ended before it has nothing there).
bool TextRunsOnPast(const Story* story, int k) {
    if (k < 0 || k >= story->areaCount) return false;
    const StoryArea& a = story->areas[k];
    return a.lastParagraph && (a.lastParagraph->next || a.lastRun + 1 < a.lastParagraph->runCount);
}

// The fragment in which the row begins (a fragment that continues the row
// from a split does not count); the newest one when none holds it yet.
int BeginFragmentOfRow(const Table* t, int row) {
    // Each fragment starts where the one before ended, so the first one
    // whose rows reach `row` is found by halving (a row split over a
    // thousand pages is asked for on every one of them); it stands when
    // the fragment before does not hold the row.
    if (t->fragmentCount > 1) {
        int lo = 0, hi = t->fragmentCount - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const TableFragment& f = t->fragments[mid];
            if (f.firstRow + f.rowCount - 1 >= row) hi = mid;
            else lo = mid + 1;
        }
        const TableFragment& f = t->fragments[lo];
        const TableFragment* before = lo > 0 ? &t->fragments[lo - 1] : nullptr;
        const bool holds = row >= f.firstRow && (lo == t->fragmentCount - 1 || row < f.firstRow + f.rowCount);
        const bool continues = row == f.firstRow && (f.flags & kFragmentContinued);
        if (holds && !continues && (!before || row >= before->firstRow + before->rowCount)) return lo;
    }
    for (int i = 0; i < t->fragmentCount; ++i) {
        const TableFragment& f = t->fragments[i];
        const bool newest = i == t->fragmentCount - 1;
        if (row < f.firstRow || (!newest && row >= f.firstRow + f.rowCount)) continue;
        if (row == f.firstRow && (f.flags & kFragmentContinued)) continue;
        return i;
    }
    return std::max(Newest(t), 0);
}

// Rows first to last of fragment i, as far as it holds them.
int HeightInFragment(const Table* t, int i, int first, int last) {
    int h = 0;
    for (int r = first; r <= last; ++r) h += GetFragmentRowHeight(t, &t->fragments[i], r);
    return h;
}

struct CellRef {
    TableCell* cell;  // the cell whose story it is (a merge's origin)
    int originRow;
    int column;
};

// The cell whose story serves (row, k): the cell itself, or for a merged
// cell the origin of its merge. False when a merged cell has no origin.
bool StoryCellOf(Table* t, int row, int k, CellRef* ref) {
    TableCell& cell = t->rows[row].cells[k];
    *ref = {&cell, row, k};
    if (!(cell.flags & kCellMerged)) return true;
    CellPlace origin{};
    TableCell* o = FindMergedCellOrigin(t, row, k, &origin);
    if (!o) return false;
    *ref = {o, origin.row, origin.cell};
    return true;
}

void Insets(const Table* t, const CellRef& ref, int lastRow, int16_t out[4]) {
    const TableCell& cell = *ref.cell;
    out[0] = int16_t(cell.margins[0] + BorderSplitAfter(cell.leftBorderRoom));
    out[1] = int16_t(cell.margins[1] + BorderSplitAfter(t->rows[ref.originRow].topBorderRoom));
    out[2] = int16_t(cell.margins[2] + BorderSplitBefore(cell.rightBorderRoom));
    out[3] = int16_t(cell.margins[3] + BorderSplitBefore(t->rows[lastRow].bottomBorderRoom));
}

// The heights of a cell's parts: the leading ones shared with the list the
// run keeps of its parts before the newest fragment (a list that only
// grows while it is shared, so that what a holder reads of it stays), the
// others held here. A row split over thousands of pages asks for all its
// parts on each of them, at every level of nesting: copied, each ask
// would cost in step with the pages before it, and the ever longer blocks
// left the heap ever more free blocks to walk.
struct PartHeightList {
    std::shared_ptr<std::vector<int>> shared;
    size_t sharedCount = 0;
    std::vector<int> own;

    size_t size() const { return sharedCount + own.size(); }
    bool empty() const { return size() == 0; }
    int operator[](size_t i) const { return i < sharedCount ? (*shared)[i] : own[i - sharedCount]; }
};

// How many leading heights of two lists are the same because they read
// one shared list.
size_t SharedSameCount(const PartHeightList& a, const PartHeightList& b) {
    return a.shared && a.shared == b.shared ? std::min(a.sharedCount, b.sharedCount) : 0;
}

// The areas a cell story is laid out in: one per fragment from the one the
// cell begins in to the newest, high as the rows origin to lastRow there;
// the newest one unbounded when measuring.
struct CellGeometry {
    int width;
    int16_t insets[4];
    PartHeightList heights;
    int hintArea, hintRow;  // a merged cell measured for a later row
    uint64_t content;       // what the story holds
    std::vector<CellObstacle> obstacles;  // boxes its first area keeps clear
    // The leading parts whose heights came from fragments made in this
    // run: while the last of them keeps its stamp, so do those parts.
    int prefixBegin = -1, prefixLastRow = -1, prefixCount = 0;
    uint32_t prefixStamp = 0;
    // After the layout: the height its last area's text takes, and
    // whether the text ran on past the last area.
    int lastUsed = 0;
    bool ranOn = true;
};

// Whether a story laid out at `laid` holds the lines it would get at
// `wanted`: the same areas, except that the last may be of another height
// when the text that filled it fits both. The first `known` heights are
// known to be the same.
bool SameCellLayout(const CellGeometry& laid, const CellGeometry& wanted, size_t known = 0) {
    if (laid.width != wanted.width || !std::equal(laid.insets, laid.insets + 4, wanted.insets) ||
        laid.heights.size() != wanted.heights.size() || laid.hintArea != wanted.hintArea ||
        laid.hintRow != wanted.hintRow || laid.content != wanted.content || laid.obstacles != wanted.obstacles)
        return false;
    const size_t last = laid.heights.size() - 1;
    known = std::min(std::max(known, SharedSameCount(laid.heights, wanted.heights)), last);
    for (size_t i = known; i < last; ++i)
        if (laid.heights[i] != wanted.heights[i]) return false;
    if (laid.heights[last] == wanted.heights[last]) return true;
    return !laid.ranOn && laid.lastUsed <= laid.heights[last] && laid.lastUsed <= wanted.heights[last];
}

// Makes the story's areas `count`: the first ones keep their lines, new
// ones are blank (their geometry is set by the caller).
bool ResizeCellAreas(Story* story, int count) {
    if (count <= story->areaCount) {
        TruncateStoryAreas(story, count);
        return true;
    }
    if (count > story->areaCapacity) {
        // Room to spare: a row split over many pages asks for one more
        // area on each, at every level of nesting.
        const int spare = std::min(std::max(count, story->areaCapacity + story->areaCapacity / 2), 0xFFFF);
        const uint32_t size = uint32_t(spare) * sizeof(StoryArea);
        void* grown = story->areas ? ReallocDocumentBlock(story->areas, size) : AllocDocumentBlock(story->doc, size);
        if (!grown) return false;
        story->areas = static_cast<StoryArea*>(grown);
        story->areaCapacity = uint16_t(spare);
    }
    std::memset(&story->areas[story->areaCount], 0, size_t(count - story->areaCount) * sizeof(StoryArea));
    story->areaCount = uint16_t(count);
    return true;
}

// How many leading areas of a story laid out at `laid` hold the lines they
// would get at `wanted`: the lines of an area depend only on the areas up
// to it, so the areas before the first that differs keep theirs. At most
// all but the last of `wanted`; a story whose text ended within `laid`
// has nothing for an area past them.
int KeptCellAreas(const CellGeometry& laid, const CellGeometry& wanted, size_t known = 0) {
    if (laid.width != wanted.width || !std::equal(laid.insets, laid.insets + 4, wanted.insets) ||
        laid.hintArea >= 0 || wanted.hintArea >= 0 || laid.content != wanted.content || wanted.heights.empty())
        return 0;
    const size_t most = std::min(laid.heights.size(), wanted.heights.size() - 1);
    size_t same = std::min(std::max(known, SharedSameCount(laid.heights, wanted.heights)), most);
    while (same < most && laid.heights[same] == wanted.heights[same]) ++same;
    if (same == laid.heights.size() && !laid.ranOn) return 0;
    return int(same);
}

// The story's paragraphs, their texts and formats, folded into one value.
uint64_t ContentSignature(const Story* story) {
    uint64_t h = 1469598103934665603ull;
    auto fold = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const Paragraph* p = story->first; p; p = p->next) {
        fold(reinterpret_cast<uintptr_t>(p));
        fold(reinterpret_cast<uintptr_t>(p->text));
        fold(p->length);
        fold(uint64_t(p->flags) << 16 | p->flags2);
        fold(uint64_t(uint16_t(p->paraFormat)));
    }
    return h;
}

// Cell stories laid out in the present layout run, at the geometry of
// their last layout, and the heights cells measured (laid out with their
// newest area unbounded: what a row's height needs of them) came to at
// the last few geometries they were measured at. A nested table lays its
// cells out again each time the cell that holds it is measured or laid
// out, at every level above it, and a row split over pages is measured
// and laid out by turns at two geometries: a cell asked again for the
// geometry of its lines keeps them, and one measured again at a geometry
// it was measured at takes the height it came to. A story whose last
// measure came from the heights, not from laying it out, is unsettled: it
// is laid out when its row is finished.
struct MeasuredHeight {
    CellGeometry geometry;
    int height;
};

struct CellLayoutMemo {
    uint32_t run = 0;
    std::unordered_map<const Story*, CellGeometry> laid;
    std::unordered_map<const Story*, std::vector<MeasuredHeight>> measured;
    std::unordered_set<const Story*> unsettled;
    // What each story holds and whether its text depends on the page,
    // looked at once a run: both walk the whole story.
    struct Facts {
        uint64_t content;
        bool pageDependent;
    };
    std::unordered_map<const Story*, Facts> facts;
    // The area a story's text ended in at its last layout: a later part
    // of its row gets blank areas only (a row split over many pages asks
    // every cell of it on every page, most of them long ended).
    std::unordered_map<const Story*, int> endedIn;
    // The stamp each fragment of a table got when it was last made (0:
    // made before this run). Fragments before the newest change only when
    // they are made again, and making fragment i makes every one after it
    // again too: a fragment that kept its stamp keeps those before it too.
    uint32_t stamps = 0;
    std::unordered_map<const Table*, std::vector<uint32_t>> fragmentStamps;
    // The heights of a cell's parts in the fragments before the newest
    // one, as WantedCellGeometry last found them: a row split over many
    // pages asks for all of them on each page, at every level of nesting.
    struct PartHeights {
        const Table* table;
        int begin, originRow, lastRow;
        uint32_t stamp;  // of the fragment of the last height kept
        std::shared_ptr<std::vector<int>> heights;  // made when the first is kept
    };
    std::unordered_map<const Story*, PartHeights> partHeights;
    // The rows of each table whose cells' entries were dropped (those
    // before it): rows wholly in fragments before the one before the
    // newest are not asked again, and a table of 200,000 rows kept several
    // entries for each of its cells to its end.
    std::unordered_map<const Table*, int> droppedRows;
};

CellLayoutMemo& Memo() {
    static CellLayoutMemo memo;
    const uint32_t run = CurrentLayoutRun();
    if (memo.run != run) {
        memo.laid.clear();
        memo.measured.clear();
        memo.unsettled.clear();
        memo.facts.clear();
        memo.endedIn.clear();
        memo.fragmentStamps.clear();
        memo.partHeights.clear();
        memo.droppedRows.clear();
        memo.run = run;
    }
    return memo;
}

uint32_t FragmentStamp(CellLayoutMemo& memo, const Table* t, int i) {
    const auto known = memo.fragmentStamps.find(t);
    return known != memo.fragmentStamps.end() && i >= 0 && size_t(i) < known->second.size() ? known->second[size_t(i)] : 0;
}

// The boxes of the objects anchored in the cell's row that stand over the
// cell, in the cell's coordinates.
std::vector<CellObstacle> CellObstaclesOf(const Table* t, const CellRef& ref) {
    std::vector<CellObstacle> out;
    const std::vector<TableObjectBox>* all = TableObjectBoxesOf(t);
    if (!all) return out;
    const int x = ref.cell->x, width = ref.cell->width;
    for (const TableObjectBox& o : *all) {
        const CellObstacle& b = o.box;
        if (o.row == ref.originRow && b.right > b.left && b.right > x && b.left < x + width)
            out.push_back(o.across ? CellObstacle{0, b.top, width, b.bottom} : CellObstacle{b.left - x, b.top, b.right - x, b.bottom});
    }
    return out;
}

CellGeometry WantedCellGeometry(Table* t, const CellRef& ref, int lastRow, bool measuring) {
    CellGeometry g{ref.cell->width, {}, {}, -1, 0, 0};
    g.obstacles = CellObstaclesOf(t, ref);
    Insets(t, ref, lastRow, g.insets);
    const int begin = BeginFragmentOfRow(t, ref.originRow);
    const int k = std::max(Newest(t) - begin, 0);
    CellLayoutMemo& memo = Memo();
    const Story* story = ref.cell->story;
    // The parts in fragments that kept their stamp since they were last
    // looked at have the heights they had then.
    int j = 0;
    CellLayoutMemo::PartHeights* known = nullptr;
    if (memo.run && story) {
        known = &memo.partHeights[story];
        const int kept = known->heights ? int(known->heights->size()) : 0;
        const bool same = known->table == t && known->begin == begin && known->originRow == ref.originRow &&
                          known->lastRow == lastRow && kept > 0 && begin + kept - 1 < Newest(t) &&
                          known->stamp != 0 && FragmentStamp(memo, t, begin + kept - 1) == known->stamp;
        if (same) {
            g.heights.shared = known->heights;
            g.heights.sharedCount = size_t(kept);
            j = kept;
        } else {
            // A list that others still read is left to them.
            std::shared_ptr<std::vector<int>> reused = known->heights && known->heights.use_count() == 1 ? known->heights : nullptr;
            if (reused) reused->clear();
            *known = {t, begin, ref.originRow, lastRow, 0, std::move(reused)};
        }
    }
    // Each height written once: a row split over thousands of pages asks
    // for all its parts on each of them, at every level of nesting.
    g.heights.own.assign(size_t(k + 1 - j), kUnbounded);
    for (int n = j; n <= k; ++n) {
        const int i = begin + n;
        if (i >= t->fragmentCount) break;
        if (n == k && measuring) break;
        g.heights.own[size_t(n - j)] = HeightInFragment(t, i, ref.originRow, lastRow);
    }
    // The parts before the newest fragment are kept for the next time,
    // when their fragments are stamped.
    const int settled = std::min(k, Newest(t) - begin);
    if (known && settled > j) {
        const uint32_t stamp = FragmentStamp(memo, t, begin + settled - 1);
        if (stamp != 0 && FragmentStamp(memo, t, begin) != 0) {
            if (!known->heights) known->heights = std::make_shared<std::vector<int>>();
            known->heights->insert(known->heights->end(), g.heights.own.begin(), g.heights.own.begin() + (settled - j));
            known->stamp = stamp;
        }
    }
    if (memo.run && settled > 0 && FragmentStamp(memo, t, begin) != 0) {
        g.prefixStamp = FragmentStamp(memo, t, begin + settled - 1);
        g.prefixBegin = begin;
        g.prefixLastRow = lastRow;
        g.prefixCount = g.prefixStamp ? settled : 0;
    }
    if (measuring && ref.originRow < lastRow) {
        g.hintArea = k;
        g.hintRow = lastRow;
    }
    return g;
}

const CellLayoutMemo::Facts& FactsOf(CellLayoutMemo& memo, Document* doc, Story* story) {
    auto known = memo.facts.find(story);
    if (known == memo.facts.end())
        known = memo.facts.emplace(story, CellLayoutMemo::Facts{ContentSignature(story), StoryDependsOnPage(doc, story) != 0}).first;
    return known->second;
}

// How many leading heights of `laid` (a geometry of the story found
// earlier in the run) are known to be those of `wanted` (found now): the
// parts whose fragments kept their stamps since.
size_t KnownSameParts(CellLayoutMemo& memo, const Table* t, const CellGeometry& laid, const CellGeometry& wanted) {
    if (!laid.prefixStamp || !wanted.prefixStamp || laid.prefixBegin != wanted.prefixBegin ||
        laid.prefixLastRow != wanted.prefixLastRow || laid.prefixCount > wanted.prefixCount)
        return 0;
    return FragmentStamp(memo, t, laid.prefixBegin + laid.prefixCount - 1) == laid.prefixStamp ? size_t(laid.prefixCount) : 0;
}

// The area, before the one the row asks for now (k), that the story's text
// ended in at its last layout in this run, as its areas still show; -1
// when the text goes on or the story is to be laid out.
int EndedBefore(CellLayoutMemo& memo, const Story* story, int k) {
    if (!memo.run) return -1;
    const auto known = memo.endedIn.find(story);
    if (known == memo.endedIn.end()) return -1;
    const int j = known->second;
    if (j >= k || j >= story->areaCount || !story->areas[j].lastParagraph || TextRunsOnPast(story, j)) return -1;
    return j;
}

// The part k of a cell whose text ended in area `ended`: blank areas up
// to k, as high as the row's parts there (the newest one unbounded when
// measuring); only the last one before and the new ones change, unless
// the row lost parts since. False when the areas cannot grow.
bool AddBlankCellAreas(Table* t, const CellRef& ref, int lastRow, int k, int ended, bool measuring) {
    Story* story = ref.cell->story;
    const int had = story->areaCount;
    if (!ResizeCellAreas(story, k + 1)) return false;
    int16_t insets[4];
    Insets(t, ref, lastRow, insets);
    const int begin = BeginFragmentOfRow(t, ref.originRow);
    for (int j = had > k + 1 ? ended + 1 : std::max(had - 1, ended + 1); j <= k; ++j) {
        StoryArea& a = story->areas[j];
        if (j >= had) {
            a.width = ref.cell->width;
            std::copy(insets, insets + 4, a.insets);
        }
        if (j == k && measuring) a.height = kUnbounded;
        else if (begin + j < t->fragmentCount) a.height = HeightInFragment(t, begin + j, ref.originRow, lastRow);
    }
    return true;
}

// A cell of a row of exact height that ends in its newest fragment keeps
// all its text in its last area (showsOverflow): the lines that fit show,
// the one the row's bottom cuts shows as far as it reaches (painting clips
// to the cell), instead of the text past the bottom going to an area that
// never comes.
int LayOutCell(LayoutContext* c, Table* t, const CellRef& ref, int lastRow, bool measuring, bool showsOverflow = false) {
    if ((ref.cell->flags & kCellKindMask) != kCellHoldsStory || !ref.cell->story) return -1;
    Story* story = ref.cell->story;
    if (ref.originRow == lastRow && t->fragmentCount > 0) {
        CellLayoutMemo& memo = Memo();
        const int k = std::max(Newest(t) - BeginFragmentOfRow(t, ref.originRow), 0);
        if (const int ended = EndedBefore(memo, story, k); ended >= 0) {
            memo.unsettled.erase(story);
            if (!AddBlankCellAreas(t, ref, lastRow, k, ended, measuring)) {
                c->appendFailed = 1;
                return -1;
            }
            return k;
        }
    }
    CellGeometry g = WantedCellGeometry(t, ref, lastRow, measuring);
    const int k = int(g.heights.size()) - 1;
    CellLayoutMemo& memo = Memo();
    g.content = memo.run ? FactsOf(memo, c->doc, story).content : 0;
    int from = 0;  // the area the story is laid from
    int unchangedAreas = 0;  // areas before it that keep their heights too
    if (memo.run) {
        memo.unsettled.erase(story);
        const auto kept = memo.laid.find(story);
        const size_t known = kept != memo.laid.end() ? KnownSameParts(memo, t, kept->second, g) : 0;
        // The areas of parts known to be the same hold their heights
        // already: every writer sets a part's area to the height of its
        // part (a merged cell's parts depend on the row it is measured
        // for, so its areas are all set again).
        const bool merged = ref.originRow != lastRow || g.hintArea >= 0;
        if (kept != memo.laid.end() && SameCellLayout(kept->second, g, known) && story->areaCount >= k + 1) {
            // Only the heights of its areas may have changed since.
            for (int j = merged ? 0 : int(known); j <= k; ++j) story->areas[j].height = g.heights[size_t(j)];
            return k;
        }
        // A row that runs on into one more fragment, or whose last part
        // changed height: the story is laid on from the first area that
        // changed, the areas before keep their lines. (Laying it from its
        // start would lay out every table nested in it from its start
        // again, at every level, for every part.)
        if (kept != memo.laid.end()) from = std::min(KeptCellAreas(kept->second, g, known), int(story->areaCount));
        if (!merged) unchangedAreas = from;
        memo.laid.erase(story);
    }
    if (from > 0) {
        if (!ResizeCellAreas(story, k + 1)) {
            c->appendFailed = 1;
            return -1;
        }
        for (int j = from; j <= k; ++j) {
            story->areas[j].width = g.width;
            std::copy(g.insets, g.insets + 4, story->areas[j].insets);
        }
    } else if (!SetStoryAreaGeometry(story, k + 1, g.width, kUnbounded, g.insets)) {
        c->appendFailed = 1;
        return -1;
    }
    for (int j = unchangedAreas; j <= k; ++j) story->areas[j].height = g.heights[size_t(j)];
    if (g.hintArea >= 0) SetStoryRowHint(story, g.hintArea, g.hintRow);
    if (showsOverflow) story->areas[k].height = kUnbounded;
    const CellObstacles outer = SwapCellObstacles({story, &g.obstacles});
    const int laid = LayoutCellStoryFrom(story, from, k);
    SwapCellObstacles(outer);
    if (showsOverflow && k < story->areaCount) story->areas[k].height = g.heights[size_t(k)];
    if (g.hintArea >= 0) SetStoryRowHint(story, -1, 0);
    if (!laid) {
        c->appendFailed = 1;
        return -1;
    }
    // A story whose text ended in an earlier area has no lines in the
    // last ones; they are kept as blank areas, so that every caller finds
    // the area of each fragment the cell stands in.
    if (story->areaCount < k + 1) {
        const int had = story->areaCount;
        if (!ResizeCellAreas(story, k + 1)) {
            c->appendFailed = 1;
            return -1;
        }
        for (int j = had; j <= k; ++j) {
            story->areas[j].width = g.width;
            story->areas[j].height = g.heights[size_t(j)];
            std::copy(g.insets, g.insets + 4, story->areas[j].insets);
        }
    }
    // Text that depends on the page (page fields, note marks) is laid out
    // every time.
    memo.endedIn.erase(story);
    if (memo.run && !FactsOf(memo, c->doc, story).pageDependent) {
        // Blank areas follow the one the text ended in.
        int j = std::min(k, int(story->areaCount) - 1);
        while (j >= 0 && !story->areas[j].lastParagraph) --j;
        if (j >= 0 && !TextRunsOnPast(story, j)) memo.endedIn[story] = j;
        int size[2] = {0, 0};
        MeasureAreaContent(story, k, 0, size, nullptr);
        g.lastUsed = size[1] + story->areas[k].insets[1] + story->areas[k].insets[3];
        g.ranOn = TextRunsOnPast(story, k);
        memo.laid.emplace(story, std::move(g));
    }
    return k;
}

// The height a cell story measured came to in this run at the same
// geometry; -1 when it has not been measured so.
int KnownCellHeight(CellLayoutMemo& memo, const Table* t, const Story* story, const CellGeometry& g) {
    const auto known = memo.measured.find(story);
    if (known == memo.measured.end()) return -1;
    const auto same = std::find_if(known->second.begin(), known->second.end(),
                                   [&](const MeasuredHeight& m) { return SameCellLayout(m.geometry, g, KnownSameParts(memo, t, m.geometry, g)); });
    if (same == known->second.end()) return -1;
    const auto kept = memo.laid.find(story);
    if (kept == memo.laid.end() || !SameCellLayout(kept->second, g, KnownSameParts(memo, t, kept->second, g)))
        memo.unsettled.insert(story);
    return same->height;
}

int NestedTableHeight(LayoutContext* c, Table* nested);

int MeasureCell(LayoutContext* c, Table* t, const CellRef& ref, int row, int room) {
    TableCell& cell = *ref.cell;
    switch (cell.flags & kCellKindMask) {
        case kCellEmpty: return EmptyRowMinHeight(c, &t->rows[row], &cell, room);
        case kCellHoldsTable:
            return cell.nested ? NestedTableHeight(c, cell.nested) + cell.margins[1] + cell.margins[3] +
                                     BorderSplitAfter(t->rows[ref.originRow].topBorderRoom) +
                                     BorderSplitBefore(t->rows[row].bottomBorderRoom)
                               : 0;
        default: break;
    }
    if (!cell.story) return 0;
    Story* story = cell.story;
    CellLayoutMemo& memo = Memo();
    // A cell whose text ended on an earlier part takes its padding only.
    if (ref.originRow == row && t->fragmentCount > 0 &&
        EndedBefore(memo, story, std::max(Newest(t) - BeginFragmentOfRow(t, row), 0)) >= 0) {
        const int k = LayOutCell(c, t, ref, row, true);
        if (k < 0) return 0;
        return story->areas[k].insets[1] + story->areas[k].insets[3];
    }
    CellGeometry alone{};
    const bool byItself =
        memo.run && ref.originRow == row && t->fragmentCount > 0 && !FactsOf(memo, c->doc, story).pageDependent;
    if (byItself) {
        alone = WantedCellGeometry(t, ref, row, true);
        alone.content = FactsOf(memo, c->doc, story).content;
        const int known = KnownCellHeight(memo, t, story, alone);
        if (known >= 0) return known;
    }
    const int k = LayOutCell(c, t, ref, row, true);
    if (k < 0) return 0;
    int h = kTextLeftOver;
    if (!TextRunsOnPast(story, k)) {
        int size[2] = {0, 0};
        MeasureAreaContent(story, k, 0, size, nullptr);
        h = size[1] + story->areas[k].insets[1] + story->areas[k].insets[3];
        // A first line sent below an object standing over the cell's top
        // (one the text goes above and below) leaves that room above it.
        const Paragraph* first = k == 0 ? story->areas[0].firstParagraph : nullptr;
        if (first && first->runCount > 0 && !CellObstaclesOf(t, ref).empty())
            h += std::max(first->runs[0].lineTop - story->areas[0].insets[1], 0);
        // A merged cell from an earlier row: the rows above in this
        // fragment take their part already.
        if (ref.originRow < row && Newest(t) >= 0) h -= HeightInFragment(t, Newest(t), ref.originRow, row - 1);
        h = std::max(h, 0);
    }
    if (byItself) {
        std::vector<MeasuredHeight>& known = memo.measured[story];
        if (known.size() >= kMeasuresKept) known.erase(known.begin());
        known.push_back({std::move(alone), h});
    }
    return h;
}

// Repairs the cell's merge bits; the cell whose story stands for it here
// (origin of an ending merge), or a null cell when it is not measured.
CellRef MeasuredCell(Table* t, int row, int k) {
    TableRow& r = t->rows[row];
    TableCell& cell = r.cells[k];
    if ((cell.flags & kCellMergeBits) == kCellMergeBits) cell.flags &= uint16_t(~kCellMerged);
    if (cell.flags & kCellMergeOrigin) {
        const bool hasNext = row + 1 < t->rowCount;
        if (cell.link < 0 || (hasNext && cell.link >= t->rows[row + 1].cellCount) || !hasNext) {
            cell.flags &= uint16_t(~kCellMergeOrigin);
            cell.link = -1;
        }
    }
    if (!(cell.flags & kCellMergeBits)) return {&cell, row, k};
    if ((cell.flags & kCellMerged) && cell.link < 0) {
        CellPlace origin{};
        if (TableCell* o = FindMergedCellOrigin(t, row, k, &origin)) return {o, origin.row, origin.cell};
    }
    return {nullptr, row, k};
}

int NestedTableHeight(LayoutContext* c, Table* nested) {
    nested->fragmentCount = 0;
    if (nested->rowCount <= 0) return 0;
    if (NewTableFragment(c, nested, 0) < 0) return 0;
    int total = BorderSplitBefore(nested->rows[0].topBorderRoom);
    for (int r = 0; r < nested->rowCount; ++r) {
        total += ComputeRowHeight(c, nested, r, kUnbounded);
        ++nested->fragments[0].rowCount;
        LayoutRowCellStories(c, nested, r);
    }
    return total + BorderSplitAfter(nested->rows[nested->rowCount - 1].bottomBorderRoom);
}

const ParaFormat* FormatOfCell(const Document* doc, const TableCell* cell) {
    const int index = cell ? cell->storyFormat : 0;
    if (index >= 0 && index < doc->paraFormats.count) return &doc->paraFormats.items[index];
    return doc->paraFormats.count > 0 ? &doc->paraFormats.items[0] : nullptr;
}

// The bottom of the first line of the story's area k.
int FirstLineBottom(const Story* story, int k) {
    int bottom = 0;
    bool started = false;
    for (const Paragraph* p = story->first; p; p = p->next)
        for (int i = 0; i < p->runCount; ++i) {
            const TextRun& r = p->runs[i];
            if ((r.areaColumn & 0x0FFF) != k) {
                if (started) return bottom;
                continue;
            }
            if (started && (r.flags & kRunLineStart)) return bottom;
            started = true;
            bottom = std::max(bottom, r.lineTop + r.lineHeight);
        }
    return bottom;
}

}  // namespace

// Drops the entries of the cells of rows before the fragment before
// fragment i (whose rows a new fragment i no longer asks for): not heading
// rows, asked on every page, nor rows of merged cells. Only what a later
// ask finds again by laying the cell out is dropped.
void DropSettledRows(CellLayoutMemo& memo, const Table* table, int i) {
    if (i < 2) return;
    const int end = std::min(int(table->fragments[i - 1].firstRow), int(table->rowCount));
    int& dropped = memo.droppedRows[table];
    for (; dropped < end; ++dropped) {
        const TableRow& row = table->rows[dropped];
        if (row.flags & kRowHeading) continue;
        bool merged = false;
        for (int k = 0; k < row.cellCount; ++k) merged |= (row.cells[k].flags & kCellMergeBits) != 0;
        if (merged) continue;
        for (int k = 0; k < row.cellCount; ++k) {
            const Story* story = row.cells[k].story;
            if (!story || (row.cells[k].flags & kCellKindMask) != kCellHoldsStory || memo.unsettled.count(story)) continue;
            memo.laid.erase(story);
            memo.measured.erase(story);
            memo.facts.erase(story);
            memo.endedIn.erase(story);
            memo.partHeights.erase(story);
        }
    }
}

void NoteTableFragmentMade(const Table* table, int i) {
    CellLayoutMemo& memo = Memo();
    if (!memo.run || i < 0) return;
    std::vector<uint32_t>& stamps = memo.fragmentStamps[table];
    stamps.resize(size_t(i) + 1);
    stamps[size_t(i)] = ++memo.stamps;
    DropSettledRows(memo, table, i);
}

int LayoutCellStoryFrom(Story* story, int from, int last) {
    if (!story || !story->first) return 1;
    if (from < 0 || story->areaCount == 0) from = 0;
    if (from > story->areaCount) from = story->areaCount;
    // Nothing to lay when the text ends in the area before.
    if (from > 0) {
        const StoryArea& before = story->areas[from - 1];
        if (before.lastParagraph && !before.lastParagraph->next && before.lastRun + 1 >= before.lastParagraph->runCount)
            return 1;
    }
    // The run ends with the last area the row asks for: the text past it
    // is laid out when a later part of the row asks for it (laying it all
    // every time would lay each table nested in it to its end at every
    // level, for every part).
    LayoutContext* c = CreateStoryContext(story, from, kRunReturnAtTarget);
    if (!c) return 0;
    c->targetPage = std::max(last, from);
    const LayoutStatus s = RunLayoutSections(c);
    const bool stoppedAtLast = c->nextPageNumber == c->targetPage + 1;
    const int failed = c->appendFailed || c->storeFailed || (s == LayoutStatus::kStop && !stoppedAtLast);
    EndLayoutRun(c);
    ReleaseStoryContext(c);
    return failed ? 0 : 1;
}

void SetCellAreaHeights(Table* t, int row, int column) {
    if (row < 0 || row >= t->rowCount || column < 0 || column >= t->rows[row].cellCount) return;
    CellRef ref;
    if (!StoryCellOf(t, row, column, &ref)) return;
    Story* story = (ref.cell->flags & kCellKindMask) == kCellHoldsStory ? ref.cell->story : nullptr;
    if (!story) return;
    const int begin = BeginFragmentOfRow(t, ref.originRow);
    for (int i = begin, j = 0; i < t->fragmentCount && j < story->areaCount; ++i, ++j)
        story->areas[j].height = HeightInFragment(t, i, ref.originRow, row);
}

int EmptyRowMinHeight(LayoutContext* c, const TableRow* row, const TableCell* cell, int room) {
    Document* doc = c->doc;
    const ParaFormat* pf = FormatOfCell(doc, cell);
    int h = BorderSplitAfter(row->topBorderRoom) + BorderSplitBefore(row->bottomBorderRoom);
    if (cell) h += cell->margins[1] + cell->margins[3];
    if (pf) {
        h += pf->spaceBefore + pf->spaceAfter;
        const uint16_t spacing = uint16_t(pf->lineSpacing);
        if (spacing < 0x4000) {
            int ascent = 0, descent = 0;
            SelectMeasureFont(doc, pf->markFormat < 0 ? 0 : pf->markFormat, L' ', &ascent, &descent);
            h += ascent + descent;
        } else {
            h += spacing & 0x3FFF;
        }
    }
    if (h < 0) h = kSmallestSplit;
    return std::max(std::min(h, room), 0);
}

int ComputeRowHeight(LayoutContext* c, Table* t, int row, int room) {
    TableRow& r = t->rows[row];
    const int rule = r.flags & kRowHeightRuleMask;
    // What the row's parts on earlier pages held, for a height the file
    // sets (a row of automatic height has no use for it, and one split
    // over many pages would add up all its parts on every one).
    const bool heightSet = rule == kRowHeightExactly || r.specifiedHeight > 0;
    int used = 0;
    for (int i = Newest(t) - 1; heightSet && i >= 0; --i) {
        const int part = GetFragmentRowHeight(t, &t->fragments[i], row);
        if (part <= 0) break;
        used += part;
    }
    const int set = r.specifiedHeight;
    int height = 0;
    if (rule == kRowHeightExactly) {
        height = set <= kExactFloor || set > used + kExactFloor ? set - used : kExactFloor;
    } else {
        for (int k = 0; k < r.cellCount; ++k) {
            const CellRef ref = MeasuredCell(t, row, k);
            if (!ref.cell) continue;
            height = std::max(height, MeasureCell(c, t, ref, row, room));
        }
        if (height == 0) height = EmptyRowMinHeight(c, &r, r.cellCount > 0 ? &r.cells[0] : nullptr, room);
        if (rule == kRowHeightAtLeast && height + used < set) height = set - used;
    }
    height = std::clamp(height, 0, 32767);
    r.height = int16_t(height);
    return height;
}

int MinimumRowSplitHeight(LayoutContext* c, Table* t, int fragment, int row) {
    int result = kSmallestSplit;
    TableRow& r = t->rows[row];
    for (int k = 0; k < r.cellCount; ++k) {
        TableCell& cell = r.cells[k];
        if ((cell.flags & kCellMergeBits) || (cell.options & kTurnMask)) continue;
        if ((cell.flags & kCellKindMask) != kCellHoldsStory || !cell.story) continue;
        // A cell whose height came from an earlier measure is measured
        // again, so that its lines are there to look at.
        if (Memo().unsettled.count(cell.story)) LayOutCell(c, t, {&r.cells[k], row, k}, row, true);
        // The parts of the row before this fragment (as many as its
        // continuations, found without walking them).
        const int area = std::max(fragment - BeginFragmentOfRow(t, row), 0);
        if (area >= cell.story->areaCount) continue;
        result = std::max(result, FirstLineBottom(cell.story, area) + cell.margins[3]);
    }
    return result;
}

int CountHeadingRows(const Document* doc, const Table* t) {
    if (t->fragmentCount <= 0 || t->rowCount <= 0) return 0;
    const TableFragment& first = t->fragments[0];
    const bool merges = (LayoutOptions(doc) & kOptHeadingMerges) != 0;
    int n = 0;
    bool plainSeen = false;
    for (int r = first.firstRow; r < t->rowCount; ++r) {
        const TableRow& row = t->rows[r];
        if (!plainSeen && (row.flags & kRowHeading)) {
            ++n;
        } else {
            plainSeen = true;
            bool continues = false;
            for (int k = 0; k < row.cellCount; ++k) continues |= (row.cells[k].flags & kCellMerged) != 0;
            if (!merges || !continues) break;
            ++n;
        }
        if (n >= first.rowCount) return 0;
    }
    return n >= first.rowCount ? 0 : n;
}

void FinishRowCellStories(LayoutContext* c, Table* t, int row) {
    if (Newest(t) < 0) return;
    const TableFragment& f = t->fragments[Newest(t)];
    const bool split = (f.flags & kFragmentContinues) && row == f.firstRow + f.rowCount - 1;
    TableRow& r = t->rows[row];
    for (int k = 0; k < r.cellCount; ++k) {
        TableCell& cell = r.cells[k];
        if (cell.flags & kCellMergeOrigin) continue;  // laid out where its merge ends
        if ((cell.flags & kCellMerged) && cell.link >= 0) continue;
        CellRef ref;
        if (!StoryCellOf(t, row, k, &ref)) continue;
        if ((ref.cell->flags & kCellKindMask) != kCellHoldsStory || !ref.cell->story) continue;
        Story* story = ref.cell->story;
        const int area = std::max(Newest(t) - BeginFragmentOfRow(t, ref.originRow), 0);
        // A whole row holds its text at the measured layout: only the
        // area's height changes. A split row sends the rest onward.
        if (!split && area + 1 == story->areaCount && !TextRunsOnPast(story, area) && !Memo().unsettled.count(story)) {
            story->areas[area].height = HeightInFragment(t, Newest(t), ref.originRow, row);
            continue;
        }
        const bool exact = (t->rows[ref.originRow].flags & kRowHeightRuleMask) == kRowHeightExactly;
        LayOutCell(c, t, ref, row, false, exact && !split && ref.originRow == row);
    }
}

void LayoutRowCellStories(LayoutContext* c, Table* t, int row) { FinishRowCellStories(c, t, row); }

Story* CellStoryInFragment(Table* t, int row, int column, int fragment, int* area) {
    if (row < 0 || row >= t->rowCount || column < 0 || column >= t->rows[row].cellCount) return nullptr;
    CellRef ref;
    if (!StoryCellOf(t, row, column, &ref)) return nullptr;
    if ((ref.cell->flags & kCellKindMask) != kCellHoldsStory || !ref.cell->story) return nullptr;
    const int k = fragment - BeginFragmentOfRow(t, ref.originRow);
    if (k < 0 || k >= ref.cell->story->areaCount) return nullptr;
    *area = k;
    return ref.cell->story;
}

void LayoutOpenMergedCells(LayoutContext* c, Table* t) {
    if (Newest(t) < 0) return;
    const TableFragment& f = t->fragments[Newest(t)];
    if (f.rowCount <= 0) return;
    const int row = f.firstRow + f.rowCount - 1;
    if (row < 0 || row >= t->rowCount) return;
    TableRow& r = t->rows[row];
    for (int k = 0; k < r.cellCount; ++k) {
        TableCell& cell = r.cells[k];
        const bool open = ((cell.flags & kCellMergeOrigin) && cell.link >= 0) ||
                          ((cell.flags & kCellMerged) && cell.link >= 0);
        if (!open) continue;
        CellRef ref;
        if (!StoryCellOf(t, row, k, &ref)) continue;
        LayOutCell(c, t, ref, row, false);
    }
}
