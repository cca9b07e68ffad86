#include "layout/area_finishing.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "graphics/text_runs.h"
#include "layout/layout_measure.h"
#include "layout/line_breaking.h"
#include "layout/page_areas.h"

namespace {

constexpr uint16_t kRunStart = 0x0001;
constexpr uint16_t kRunLine = 0x0002;
constexpr uint16_t kRunTab = 0x0004;
constexpr uint16_t kRunLast = 0x0008;
constexpr uint16_t kRunJustify = 0x0040;
constexpr uint16_t kRunBreak = 0x0400;
constexpr uint16_t kRunMarks = 0x0404;
constexpr wchar_t kLineBreakMark = 172;
constexpr wchar_t kParagraphMark = 182;

struct RunRef {
    Paragraph* para;
    int index;
    TextRun& run() const { return para->runs[index]; }
};

// Every run of the area in order.
std::vector<RunRef> AreaRuns(const StoryArea& a) {
    std::vector<RunRef> out;
    for (Paragraph* p = a.firstParagraph; p; p = p->next) {
        const int from = p == a.firstParagraph ? a.firstRun : 0;
        const int to = p == a.lastParagraph ? a.lastRun + 1 : p->runCount;
        for (int i = from; i < to && i < p->runCount; ++i) out.push_back({p, i});
        if (p == a.lastParagraph) break;
    }
    return out;
}

bool IsTabRun(const TextRun& r) { return (r.flags & kRunMarks) == kRunTab; }

int Alignment(Document* doc, const Paragraph* p) { return GetParagraphFormat(doc, p)->flags & 3; }

void LayLeftToRight(const std::vector<RunRef>& runs, size_t i, size_t j, int x) {
    for (size_t k = i; k < j; ++k) {
        runs[k].run().x = int16_t(x);
        x += runs[k].run().width;
    }
}

// The places a justified run grows at, as its drawing spreads the room.
int CountSpaces(const Paragraph* p, const TextRun& r, int limit) {
    int n = 0;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(p->text + r.offset);
    for (int k = 0; k < limit && r.offset + k < p->length; ++k)
        if (IsStretchPoint(text, k)) ++n;
    return n;
}

void Justify(Document* doc, const std::vector<RunRef>& runs, size_t i, size_t j, int x, int right, int w) {
    int visible = 0;
    TrimmedRunEnd(doc, runs[j - 1].para, &runs[j - 1].run(), 0, &visible);
    const int extra = right - x - w;
    int spaces = 0;
    for (size_t k = i; k < j; ++k) {
        const TextRun& r = runs[k].run();
        spaces += CountSpaces(runs[k].para, r, k + 1 == j ? visible : r.length);
    }
    if (extra <= 0 || spaces == 0) return;
    const uint32_t share = uint32_t(uint64_t(uint32_t(extra)) * 65536u / uint32_t(spaces));
    int64_t p = (int64_t(x) << 16) + 0x8000;
    for (size_t k = i; k < j; ++k) {
        TextRun& r = runs[k].run();
        const int s = CountSpaces(runs[k].para, r, k + 1 == j ? visible : r.length);
        const int start = int(p >> 16);
        const int64_t grown = int64_t(s) * share;
        r.x = int16_t(start);
        const int growth = int(((p & 0xFFFF) + grown) >> 16);
        p += (int64_t(r.width) << 16) + grown;
        r.width = int16_t(r.width + growth);
        r.flags |= kRunJustify;
    }
}

void AlignRuns(Document* doc, const std::vector<RunRef>& runs, size_t i, size_t j, int x, bool s) {
    if (i >= j) return;
    const int a = Alignment(doc, runs[i].para);
    if (a == 0) {
        LayLeftToRight(runs, i, j, x);
        return;
    }
    int w = 0;
    for (size_t k = i; k + 1 < j; ++k) w += runs[k].run().width;
    const TextRun& last = runs[j - 1].run();
    int visible = 0;
    w += TrimmedRunEnd(doc, runs[j - 1].para, &last, 0, &visible) - last.x;
    const int right = runs[i].run().rightBound;
    // What is wider than its line (a picture) starts where the line does
    // and reaches past its end, in a paragraph read from the left.
    const int earliest = (GetParagraphFormat(doc, runs[i].para)->flags & kParaRightToLeft) ? INT_MIN : x;
    if (a == 1) {
        LayLeftToRight(runs, i, j, std::max(earliest, right - w));
    } else if (a == 2) {
        LayLeftToRight(runs, i, j, std::max(earliest, (x + right - w) / 2));
    } else {
        // A line left unjustified starts where the paragraph reads from: a
        // right-to-left paragraph's at the right.
        const bool unjustified = ((LayoutOptions(doc) & kOptNoJustifyAtLineBreak) && (last.flags & kRunMarks) == kRunBreak) ||
                                 (runs[i].run().flags & kRunLast);
        if (unjustified) {
            if (GetParagraphFormat(doc, runs[i].para)->flags & kParaRightToLeft) LayLeftToRight(runs, i, j, right - w);
            return;
        }
        if (!s) {
            LayLeftToRight(runs, i, j, right - w);
            return;
        }
        Justify(doc, runs, i, j, x, right, w);
    }
}

// The strong direction of a run's text: 1 right to left, 0 left to right,
// -1 none (blanks, signs, marks).
int RunDirection(const RunRef& ref) {
    const TextRun& r = ref.run();
    const Paragraph* p = ref.para;
    int kind = -1;
    for (int k = 0; k < r.length && r.offset + k < p->length; ++k) {
        const uint16_t c = p->text[r.offset + k];
        if (IsRightToLeftChar(c)) return 1;
        if (IsLeftToRightChar(c)) kind = 0;
    }
    return kind;
}

// The direction each run of line[i, j) reads in: 1 from the right, 0 from
// the left. A run with no strong text of its own takes the direction of a
// bracket pair it holds part of, else that of its neighbours when they
// agree, else the paragraph's.
std::vector<int> RunDirections(Document* doc, const std::vector<RunRef>& line, size_t i, size_t j, bool* any) {
    const int base = (GetParagraphFormat(doc, line[i].para)->flags & kParaRightToLeft) ? 1 : 0;
    std::vector<int> level(j - i);
    *any = false;
    for (size_t k = i; k < j; ++k) {
        const int d = RunDirection(line[k]);
        level[k - i] = d;
        if (d == 1) *any = true;
    }
    if (!*any && base == 0) return level;
    std::vector<wchar_t> chars;
    std::vector<int> directions, owner;
    for (size_t k = i; k < j; ++k) {
        const TextRun& r = line[k].run();
        const Paragraph* p = line[k].para;
        for (int u = 0; u < r.length && r.offset + u < p->length; ++u) {
            const uint16_t c = p->text[r.offset + u];
            chars.push_back(wchar_t(c));
            directions.push_back(IsRightToLeftChar(c) ? 1 : IsLeftToRightChar(c) ? 0 : -1);
            owner.push_back(int(k - i));
        }
    }
    const std::vector<int> unpaired = directions;
    ResolveBracketPairs(chars.data(), directions.data(), int32_t(chars.size()), base);
    for (size_t u = 0; u < chars.size(); ++u)
        if (unpaired[u] < 0 && directions[u] >= 0 && level[size_t(owner[u])] < 0) level[size_t(owner[u])] = directions[u];
    const std::vector<int> own = level;
    for (size_t k = 0; k < level.size(); ++k) {
        if (own[k] >= 0) continue;
        int before = base, after = base;
        for (size_t b = k; b-- > 0;)
            if (own[b] >= 0) {
                before = own[b];
                break;
            }
        for (size_t a = k + 1; a < level.size(); ++a)
            if (own[a] >= 0) {
                after = own[a];
                break;
            }
        level[k] = before == after ? before : base;
    }
    return level;
}

// Runs of right-to-left text, and every run of a right-to-left paragraph,
// stand in reading order from the right: the line's runs keep their span,
// and each stretch of one direction is laid from its reading end. Runs of
// left-to-right text in a right-to-left paragraph keep their own order
// (a word in Latin letters reads from the left), as do the letters inside
// every run, which the text drawing orders.
void OrderRunsByDirection(Document* doc, const std::vector<RunRef>& line, size_t i, size_t j) {
    if (j - i < 2) return;
    const int base = (GetParagraphFormat(doc, line[i].para)->flags & kParaRightToLeft) ? 1 : 0;
    bool any = false;
    std::vector<int> level = RunDirections(doc, line, i, j, &any);
    if (!any && base == 0) return;
    // Embedding levels: right-to-left text odd, left-to-right even, the
    // paragraph's direction the lowest.
    for (int& l : level) l = base == 1 ? (l == 1 ? 1 : 2) : (l == 1 ? 1 : 0);
    std::vector<size_t> order(j - i);
    for (size_t k = 0; k < order.size(); ++k) order[k] = i + k;
    // From the highest level down to 1, every stretch at that level or
    // above is turned round.
    for (int at = base == 1 ? 2 : 1; at >= 1; --at) {
        for (size_t k = 0; k < order.size();) {
            if (level[order[k] - i] < at) {
                ++k;
                continue;
            }
            size_t e = k;
            while (e < order.size() && level[order[e] - i] >= at) ++e;
            std::reverse(order.begin() + long(k), order.begin() + long(e));
            k = e;
        }
    }
    int left = line[i].run().x;
    for (size_t k = i; k < j; ++k) left = std::min(left, int(line[k].run().x));
    for (const size_t k : order) {
        TextRun& r = line[k].run();
        r.x = int16_t(left);
        left += r.width;
    }
}

}  // namespace

bool RunReadsFromTheRight(Document* doc, const Paragraph* para, int runIndex) {
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    const bool paragraph = pf && (pf->flags & kParaRightToLeft);
    if (runIndex < 0 || runIndex >= para->runCount || !para->text) return paragraph;
    Paragraph* p = const_cast<Paragraph*>(para);
    if (RunDirection({p, runIndex}) >= 0) return paragraph;
    const TextRun& r = para->runs[runIndex];
    bool bracket = false;
    for (int u = 0; u < r.length && r.offset + u < para->length; ++u)
        bracket = bracket || std::wcschr(L"()[]{}", wchar_t(para->text[r.offset + u] ? para->text[r.offset + u] : 1));
    if (!bracket) return paragraph;
    int first = runIndex, last = runIndex;
    while (first > 0 && !(para->runs[first].flags & (kRunStart | kRunLine))) --first;
    while (last + 1 < para->runCount && !(para->runs[last + 1].flags & (kRunStart | kRunLine))) ++last;
    std::vector<RunRef> line;
    for (int k = first; k <= last; ++k) line.push_back({p, k});
    bool any = false;
    const std::vector<int> level = RunDirections(doc, line, 0, line.size(), &any);
    const int own = level[size_t(runIndex - first)];
    return own < 0 ? paragraph : own == 1;
}

namespace {

void AlignLineRuns(Document* doc, const std::vector<RunRef>& line, bool tabState) {
    const size_t n = line.size();
    if (!n) return;
    const bool s = (line[0].run().flags & kRunLine) != 0;
    size_t k = 0;
    if (tabState)
        for (size_t i = 0; i < n; ++i)
            if (IsTabRun(line[i].run())) k = i + 1;
    if (k < n) {
        if (!tabState || Alignment(doc, line[0].para) == 3) AlignRuns(doc, line, k, n, line[k].run().x, s);
        else k = n;
    }
    if (k > 0) {
        const int x0 = line[0].run().x;
        int x = x0;
        for (size_t i = 0; i < k; ++i) {
            TextRun& r = line[i].run();
            r.x = int16_t(x);
            if (IsTabRun(r)) x = i + 1 < n ? line[i + 1].run().x : r.rightBound;
            else x += r.width;
        }
        if ((LayoutOptions(doc) & kOptAlignTabbedLines) && Alignment(doc, line[0].para) != 3)
            AlignRuns(doc, line, 0, n, x0, s);
    }
}

// A line segment aligned, its runs in reading order (a tabbed line keeps
// the order its tab stops give).
void FinishLineRuns(Document* doc, const std::vector<RunRef>& line, bool tabState) {
    AlignLineRuns(doc, line, tabState);
    if (!tabState) OrderRunsByDirection(doc, line, 0, line.size());
}

StoryArea* AreaAt(Story* story, int index) {
    if (!story->areas || index < 0 || index >= story->areaCount) return nullptr;
    return &story->areas[index];
}

int CharWidthIn(Document* doc, int format, wchar_t c) {
    int a = 0, d = 0;
    if (!SelectMeasureFont(doc, format, c, &a, &d)) return 0;
    return MeasureChar(doc, c);
}

void AlignVertically(Story* story, int index, int v) {
    StoryArea* area = AreaAt(story, index);
    if (!area || v == 0) return;
    if (v == 3 && area->blockCount != 1) return;
    const std::vector<RunRef> runs = AreaRuns(*area);
    int lines = 0, bottom = 0;
    for (const RunRef& ref : runs) {
        const TextRun& r = ref.run();
        if (!(r.flags & kRunLine)) continue;
        if (ref.para->next) ++lines;
        bottom = std::max(bottom, r.lineTop + r.lineHeight);
    }
    int16_t rect[8];
    if (!GetTextAreaRect(story, index, rect)) return;
    const int used = bottom - rect[5];
    const int room = rect[3] - rect[5] - rect[7];
    if (used >= room) return;
    const int extra = room - used;
    ColumnBlock* blocks = AreaBlocks(area);
    if (v == 1 || v == 2) {
        const int d = v == 1 ? extra / 2 : extra;
        for (const RunRef& ref : runs) {
            ref.run().y = int16_t(ref.run().y + d);
            ref.run().lineTop = int16_t(ref.run().lineTop + d);
        }
        for (int b = 0; b < area->blockCount; ++b) blocks[b].top += d;
    } else if (lines > 1) {
        int line = 0;
        for (const RunRef& ref : runs) {
            if (ref.run().flags & kRunLine) ++line;
            const int d = (line - 1) * (extra / (lines - 1));
            ref.run().y = int16_t(ref.run().y + d);
            ref.run().lineTop = int16_t(ref.run().lineTop + d);
        }
        blocks[0].height += extra;
    }
}

}  // namespace

int TrimmedRunEnd(Document* doc, const Paragraph* p, const TextRun* run, int withoutMarks, int* visible) {
    int n = run->length;
    while (n > 0 && run->offset + n - 1 < p->length && p->text[run->offset + n - 1] == 32) --n;
    const int trailing = run->length - n;
    int end = run->x + run->width;
    if (visible) *visible = n;
    if (trailing == 0 && !(run->flags & kRunMarks)) return end;
    int a = 0, d = 0;
    const wchar_t first = run->offset < p->length ? wchar_t(p->text[run->offset]) : L' ';
    if (!SelectMeasureFont(doc, run->charFormat, first, &a, &d)) return end;
    if ((run->flags & kRunMarks) == kRunTab) {
        end = run->x;
        for (int k = 0; k < n; ++k) end += MeasureChar(doc, wchar_t(p->text[run->offset + k]));
        return end;
    }
    end -= trailing * MeasureChar(doc, L' ');
    if (withoutMarks && (run->flags & kRunMarks) == kRunBreak) end -= CharWidthIn(doc, run->charFormat, kLineBreakMark);
    else if (withoutMarks && (run->flags & kRunMarks) == kRunMarks)
        end -= CharWidthIn(doc, run->charFormat, kParagraphMark);
    return end;
}

void AlignAreaLines(Story* story, int index, StoryArea* area) {
    if (!area) area = AreaAt(story, index);
    if (!area) return;
    area->flags |= kAreaLinesAligned;
    Document* doc = story->doc;
    const std::vector<RunRef> runs = AreaRuns(*area);
    std::vector<RunRef> line;
    line.reserve(20);
    bool tabState = false;
    for (size_t i = 0; i < runs.size(); ++i) {
        const TextRun& r = runs[i].run();
        if (r.flags & (kRunStart | kRunLine)) {
            FinishLineRuns(doc, line, tabState);
            line.clear();
            if (r.flags & kRunLine) {
                tabState = false;
                for (size_t k = i; k < runs.size(); ++k) {
                    if (k > i && (runs[k].run().flags & kRunLine)) break;
                    if (IsTabRun(runs[k].run())) tabState = true;
                }
            }
        }
        line.push_back(runs[i]);
    }
    FinishLineRuns(doc, line, tabState);
}

void AlignAreaVertically(Story* story, int index) {
    StoryArea* area = AreaAt(story, index);
    if (!area) return;
    area->flags |= kAreaVerticallyAligned;
    int alignment[3];
    if (!GetAreaTextAlignment(story, index, alignment)) return;
    AlignVertically(story, index, alignment[0]);
}

void AddEndMarkWidths(Story* story, int index) {
    StoryArea* area = AreaAt(story, index);
    if (!area) return;
    area->flags |= kAreaEndMarksAdded;
    for (const RunRef& ref : AreaRuns(*area)) {
        if (ref.para->flags2 & kParaHidden) continue;
        TextRun& r = ref.run();
        if ((r.flags & kRunMarks) == kRunBreak)
            r.width = int16_t(r.width + CharWidthIn(story->doc, r.charFormat, kLineBreakMark));
        else if ((r.flags & kRunMarks) == kRunMarks)
            r.width = int16_t(r.width + CharWidthIn(story->doc, r.charFormat, kParagraphMark));
    }
}

void FinishArea(Story* story, int index) {
    StoryArea* area = AreaAt(story, index);
    if (!area) return;
    if (!(area->flags & kAreaLinesAligned)) AlignAreaLines(story, index, area);
    if (!(area->flags & kAreaVerticallyAligned)) AlignAreaVertically(story, index);
    if (!(area->flags & kAreaEndMarksAdded)) AddEndMarkWidths(story, index);
}

void MeasureAreaContent(Story* story, int index, int withoutMarks, int out[2], int* toLastHeightPart) {
    out[0] = out[1] = 0;
    if (toLastHeightPart) *toLastHeightPart = 0;
    StoryArea* area = AreaAt(story, index);
    if (!area || !area->firstParagraph) return;
    Document* doc = story->doc;
    int left = 0x7FFFFFFF, right = -0x7FFFFFFF, top = 0x7FFFFFFF, bottom = -0x7FFFFFFF, part = -0x7FFFFFFF;
    const std::vector<RunRef> runs = AreaRuns(*area);
    bool paraStart = true;
    for (size_t i = 0; i < runs.size(); ++i) {
        const TextRun& r = runs[i].run();
        const Paragraph* p = runs[i].para;
        const ParaFormat* pf = GetParagraphFormat(doc, p);
        const bool closing = !p->next || (p->flags2 & kParaHidden);
        if ((r.flags & kRunLine) && !closing) {
            int l = r.x - pf->leftIndent;
            if (paraStart && !(p->flags & kParaObject)) l -= pf->firstLineIndent;
            left = std::min(left, l);
        }
        const bool lineEnd = i + 1 == runs.size() || (runs[i + 1].run().flags & kRunLine);
        if (lineEnd) right = std::max(right, TrimmedRunEnd(doc, p, &r, withoutMarks, nullptr) + pf->rightIndent);
        if (!closing) {
            top = std::min(top, int(r.lineTop));
            bottom = std::max({bottom, r.lineTop + r.lineHeight, r.y + r.textHeight});
            part = std::max(part, r.y + r.textHeight);
        }
        paraStart = (r.flags & kRunMarks) == kRunMarks;
    }
    if (left == 0x7FFFFFFF) return;
    out[0] = std::max(0, right - left);
    out[1] = std::max(0, bottom - top);
    if (toLastHeightPart) *toLastHeightPart = std::max(0, part - top);
}
