// The state of one layout run and the window of measured line records it
// works on. Line indices are absolute over the run: record i lives in slot
// i - firstKept, so stored indices stay valid while the front is dropped.
#pragma once
#include <cstdint>

#include "docmodel/document.h"

struct Document;
struct Paragraph;
struct Story;
struct StoryArea;
struct MemPool;
struct InlineObject;
class DrawObject;

// Record flags (16-bit, copied into the stored runs).
constexpr uint16_t kRecSegmentStart = 0x0001;
constexpr uint16_t kRecLineStart = 0x0002;
constexpr uint16_t kRecTab = 0x0004;
constexpr uint16_t kRecParaFirstLine = 0x0800;
constexpr uint16_t kRecLastLine = 0x0008;
constexpr uint16_t kRecTabLeader = 0x0010;
constexpr uint16_t kRecObject = 0x0020;
constexpr uint16_t kRecLabel = 0x0080;
constexpr uint16_t kRecTopBorder = 0x0100;
constexpr uint16_t kRecBottomBorder = 0x0200;
constexpr uint16_t kRecLineBreak = 0x0400;
constexpr uint16_t kRecHyphen = 0x1000;
constexpr uint16_t kRecField = 0x2000;
constexpr uint16_t kRecFieldFirst = 0x4000;

// Line flags (32-bit).
constexpr uint32_t kLineParaEnd = 0x01;
constexpr uint32_t kLineColumnBreak = 0x02;
constexpr uint32_t kLinePageBreak = 0x04;
constexpr uint32_t kLineSectionBreak = 0x08;
constexpr uint32_t kLineEnds = 0x10;
constexpr uint32_t kLineEndMask = 0x11;
constexpr uint32_t kLineHiddenMark = 0x100;
constexpr uint32_t kLineMarker = 0x200;
constexpr uint32_t kLineTabValid = 0x400;
constexpr uint32_t kLineDropCap = 0x10000;
constexpr uint32_t kLineParaFirst = 0x20000;
constexpr uint32_t kLinePageField = 0x40000;
constexpr uint32_t kLineAnchoredObject = 0x2000000;
constexpr uint32_t kLineMergedAway = 0x20000000;

struct LineRecord {
    Paragraph* paragraph;
    uint16_t first;  // first unit in the paragraph's text stream
    uint16_t count;  // units covered
    int16_t paraFormat;
    int16_t charFormat;
    int16_t width;
    int16_t ascent;
    int16_t descent;
    uint16_t flags;
    uint32_t lineFlags;
    int32_t tabPosition;
    int16_t leftBound;
    int16_t rightBound;
    uint16_t pageColumn;  // page in the low 12 bits, column in the high 4
    int16_t x;
    int16_t y;
    int16_t textHeight;
    int16_t lineHeight;
    int16_t ascentPart;
    int16_t spaceBefore;
    int16_t spaceAfter;
};

struct LineSegment {
    int32_t left;
    int32_t right;
};
constexpr int kMaxLineSegments = 32;

// The line being placed.
struct LineState {
    int32_t lineTop;
    int32_t firstRecord;
    int32_t columnLeft;
    int32_t columnRight;
    int32_t tabOrigin;
    int32_t hangingRoom;
    int32_t leftIndent;
    int32_t rightIndent;
    int32_t lineIndent;
    int32_t bandHeight;
    int32_t lineAscent;
    int32_t lineDescent;
    int32_t endRecord;
    int32_t highestRecord;
    uint32_t breakKind;
    int32_t lineBottom;
    int32_t extraBelow;
};

struct ColumnAreaEntry {
    int32_t top;
    int32_t height;
    int32_t pageFormat;
    int32_t firstLine;
};

// Context flags.
constexpr uint32_t kRunStopDeadline = 0x01;
constexpr uint32_t kRunStopKey = 0x02;
constexpr uint32_t kRunStopPage = 0x04;
constexpr uint32_t kRunStopParagraph = 0x08;
constexpr uint32_t kRunStopMask = 0x0F;
constexpr uint32_t kRunResumeStored = 0x100;
constexpr uint32_t kRunReturnAtTarget = 0x2000000;
constexpr uint32_t kRunLinesOnly = 0x100000;
constexpr uint32_t kRunFrameHeight = 0x400000;
constexpr uint32_t kRunFrameWidth = 0x800000;
constexpr uint32_t kRunFastLastLine = 0x20000000;
constexpr uint32_t kRunSingleParagraph = 0x80000000;

constexpr int kMaxColumns = 16;
constexpr int kMaxPageObjects = 64;

struct LayoutContext {
    Document* doc;
    MemPool* pool;
    uint32_t flags;
    int32_t callerWord;
    int32_t nextAnchorParagraph;
    Story* story;
    int32_t lineCount;
    // The window's first record (firstKept), linesFront slots into the
    // block of capacity slots that holds the window: dropping records from
    // the front or putting one in near it moves only the records before.
    LineRecord* lines;
    int32_t firstKept;
    int32_t capacity;
    int32_t linesFront;
    // Live records of runsBeforeParagraph, the paragraph of the window's
    // first record, that stand before the window: runs that earlier areas
    // hold (a table's fragments laid before), counted, not held. A cell
    // resumed on its thousandth page would otherwise copy its table's
    // record a thousand times, at every level of nesting.
    int32_t runsBefore;
    Paragraph* runsBeforeParagraph;
    int32_t sectionIndex;
    int32_t pageNumber;
    int32_t lineBeforePage;
    int32_t pageWidth, pageHeight;
    int32_t textLeft, textTop, textRight, textBottom, textWidth, textHeight;
    int32_t areaTop;
    int32_t bottomLimit;
    int32_t currentColumn;
    int32_t columnCount;
    int32_t columnLeft[kMaxColumns];
    int32_t columnWidth[kMaxColumns];
    LineState line;
    Paragraph* sectionFirstParagraph;
    Paragraph* nextParagraph;
    int32_t nextOrdinal;
    // The body's index of `bodyIndexOf`, the body paragraph to be formatted
    // next, counted on as the formatting goes on (null: not known yet).
    const Paragraph* bodyIndexOf;
    int32_t bodyIndex;
    int16_t currentPageFormat;
    int16_t currentSection;
    int32_t objectsSizedUpTo;
    int32_t dropCapKind, dropCapRight, dropCapBottom, dropCapWidth;
    // Pictures that float beside the lines of a cell or a text box: their
    // boxes in the area, the record each stands in, and the area (first
    // line) and column they were placed in.
    struct LineFloat {
        int32_t left, top, right, bottom, record, areaFirstLine, column;
    };
    LineFloat lineFloats[8];
    int32_t lineFloatCount;
    int32_t highestRecord;
    int16_t hyphenationCounter;
    int32_t columnAreaDepth, columnAreaCapacity;
    ColumnAreaEntry* columnAreas;
    // Set when a record could not be added: the run stops with the
    // paragraph still pending instead of losing its text.
    int32_t appendFailed;
    LayoutContext* next;

    // Pagination: stop conditions, the resume point, the section and page
    // being laid out, and the column area being filled.
    uint32_t deadline;
    void* keyWindow;  // HWND
    int32_t targetPage;
    Paragraph* targetParagraph;
    int32_t resumeLine, resumePage, resumePageInSection;
    int32_t sectionStartLine, sectionFirstPage, sectionEndLine;
    int32_t sectionNoteStart;
    int32_t pageFirstLine, pageEndLine, pageInSection;
    int32_t noPageGeometry;
    int32_t marginLeft, marginTop, marginRight, marginBottom;
    int32_t savedColumnAreaDepth;
    int16_t savedHyphenationCounter;
    int32_t restartCount;  // restarts of the page being laid out
    int32_t areaPageFormat, areaPageNumber, areaFirstLine;
    int32_t fillToBottom, areaHeight, areaSpaceAfter;
    int32_t areaEndLine, areaBottom, endedAtSectionEnd, areaHeightUsed;
    int32_t nextPageNumber;
    // Geometry of the areas of a frame or cell story, kept from before the
    // run (the run replaces the story's areas).
    StoryArea* storyGeometry;
    int32_t storyGeometryCount;
    int32_t storyGeometryFirst;  // the area storyGeometry[0] stands for
    // Set when a page could not be stored: the run stops at that page.
    int32_t storeFailed;
    // The page layer's objects placed on the body page being laid out, so
    // that its lines look at those alone. Before a page is begun, or with
    // more than fit here, every object of the layer is looked at.
    DrawObject* pageObjects[kMaxPageObjects];
    int32_t pageObjectCount;
    int32_t pageObjectsKnown;
    // The body's own runs place the page layer's objects; a story laid out
    // whole leaves them where they stand.
    int32_t placesObjects;
    // Notes: those waiting for a page and the copy kept when the page
    // began (the arrays outlive a reuse of the context); the page's notes
    // within the document's placed list; the first end note still to be
    // placed (-1 none).
    InlineObject** pendingNotes;
    int32_t pendingNoteCount, pendingNoteCapacity;
    InlineObject** savedPendingNotes;
    int32_t savedPendingNoteCount, savedPendingNoteCapacity;
    int32_t pageNoteStart, pageNoteCount;
    int32_t endNoteNext;
    // A note cut at the foot of a page: where its lines go on (note, area
    // and offset; a null note when none does) and the copy kept when the
    // page began; the part of it the page being laid shows.
    NoteContinuation noteGoingOn, savedNoteGoingOn, pageNoteGoingOn;
    // While a page's notes are collected: the bottom of its text up to the
    // references looked at (0 otherwise).
    int32_t noteReferenceBottom;
};

LayoutContext* AcquireLayoutContext(Document* doc, int callerWord, uint32_t flags);
void ReleaseLayoutContext(LayoutContext* context);
void FreeLayoutContextPool();

// Clears the record and fills paragraph, first unit, format and the
// ascent and descent of the format's font for the character.
void StartLineRecord(Document* doc, Paragraph* para, int charFormat, wchar_t c, int first, LineRecord* record);
// Count = end - first; 1, or 0 when the window could not grow (then the
// context's appendFailed is set).
int AppendLineRecord(LayoutContext* context, LineRecord* record, int end);
LineRecord* GetLayoutLine(LayoutContext* context, int i, int formatAhead);
// The record i as it stands, formatting nothing ahead; null outside the
// window. Inline: the table and page code walk long windows with it.
inline LineRecord* PeekLayoutLine(LayoutContext* context, int i) {
    if (i < context->firstKept || i >= context->lineCount) return nullptr;
    return &context->lines[i - context->firstKept];
}
LineRecord* FindLiveLine(LayoutContext* context, int i, int forward);
int SplitLineRecord(LayoutContext* context, int a, int n, int width);
int InsertLineRecord(LayoutContext* context, int a);
// n copies of record a before it, all of them (and a) as the second half
// of a split of a; 0 when the window could not grow.
int InsertLineRecordCopies(LayoutContext* context, int a, int n);
// What n calls of InsertLineRecord(context, a) leave, made in one move:
// the first record keeps a's first half, the last its second half, the
// ones between neither; 0 when the window could not grow.
int InsertLineRecordSplits(LayoutContext* context, int a, int n);
// Makes the window's first record stand as if n copies of it came before
// it (as InsertLineRecordCopies leaves it), counted in runsBefore instead
// of held: the runs of its paragraph that earlier areas hold.
void CountCopiesBeforeWindow(LayoutContext* context, int n);
void RemoveLineRecord(LayoutContext* context, int a);
void DropLinesBefore(LayoutContext* context, int a);
void ShiftLineIndices(LayoutContext* context, int a, int inserted);
int MergeLineRecords(LayoutContext* context, int a, int b);
void PushColumnArea(LayoutContext* context, int areaHeightUsed);
void PopColumnAreaAt(LayoutContext* context, int line);
void DropColumnAreas(LayoutContext* context, int n);

// Tests make pool growth fail after this many more successes (-1 never).
void SetLineWindowGrowthBudget(int successes);
