// Stories: chains of paragraphs ending in an empty sentinel paragraph, each
// paragraph owning a UTF-16 text stream with inline escapes and the run
// array that layout fills.
#pragma once
#include <cstdint>

struct Document;

// Escape codes of the text stream. Each escape carries its code at both
// ends so that a stream can be walked in both directions.
constexpr uint16_t kEscFormat = 1;  // {1, id, value, 1}: 4 units, no character
constexpr uint16_t kEscObject = 2;  // {2, part, handle lo, handle hi, 2}: 5 units, one character
constexpr uint16_t kEscField = 3;   // {3, n, type, n payload units, 255, n, 3}: n + 6 units, one character
constexpr uint16_t kEscMarker = 4;  // {4}: 1 unit, no character
constexpr int kFormatEscUnits = 4;
constexpr int kObjectEscUnits = 5;

// The 32-bit object handle kept in two units of an object item (from its
// third unit) or of a field payload, low unit first.
inline uint32_t HandleAt(const uint16_t* units) { return uint32_t(units[0]) | (uint32_t(units[1]) << 16); }
inline void SetHandleAt(uint16_t* units, uint32_t handle) {
    units[0] = uint16_t(handle);
    units[1] = uint16_t(handle >> 16);
}
constexpr int kFieldEscOverhead = 6;

constexpr int kMaxParagraphUnits = 65260;

// Paragraph flags.
constexpr uint16_t kParaObject = 0x0001;
constexpr uint16_t kParaOwnsEscapes = 0x0002;
constexpr uint16_t kParaOwnsEscapes2 = 0x0200;
constexpr uint16_t kParaNumberedItem = 0x0008;
constexpr uint16_t kParaOwnPageFormat = 0x0010;
constexpr uint16_t kParaSectionStart = 0x0020;
constexpr uint16_t kParaChanged = 0x0800;
// Second flags.
constexpr uint16_t kParaHidden = 0x1000;
// The paragraph starts below the floating objects anchored before it that
// stand at the column's left or right edge.
constexpr uint16_t kParaClearLeft = 0x2000;
constexpr uint16_t kParaClearRight = 0x4000;

// The stored form of one line record of a laid-out line (28 bytes, also
// the form native files keep). `offset` and `length` are the run's first
// unit and unit count in the text stream.
struct TextRun {
    uint16_t areaColumn;  // area index in the low 12 bits, column in the high 4
    int16_t x;
    int16_t y;            // top of the line's text box
    int16_t baseline;     // distance of the baseline below y
    int16_t textHeight;
    int16_t width;
    int16_t leftBound;
    int16_t rightBound;
    uint16_t charFormat;
    uint16_t flags;
    uint16_t offset;
    uint16_t length;
    int16_t lineTop;
    int16_t lineHeight;
};
static_assert(sizeof(TextRun) == 28, "text runs are 28 bytes");

struct Paragraph {
    // The pointers first and the 16-bit words after them: a large document
    // has a million paragraphs, and padding between mixed fields made each
    // record a quarter larger.
    uint16_t* text;  // length + 1 units or more; text[length] == 0
    TextRun* runs;   // capacity at least 1
    Paragraph* next;
    Paragraph* prev;
    uint16_t flags;
    uint16_t flags2;
    uint16_t length;
    uint16_t runCount;
    uint16_t paraFormat;
    uint16_t order;
    uint16_t pageFormat;
    uint16_t section;
    uint16_t storedIndex;
    uint16_t listNumber;
    // Outline view: heading level (bits 0-3), hidden 0x20, display depth
    // (bits 8-11), first line only 0x2000, expanded 0x4000.
    uint16_t outlineWord;
};

// Story kinds (bits 0-3 of kindFlags).
constexpr uint16_t kStoryBody = 0;
constexpr uint16_t kStoryFrame = 1;
constexpr uint16_t kStoryCell = 2;
constexpr uint16_t kStoryKindMask = 0x000F;
constexpr uint16_t kStoryRowHint = 0x4000;

// One column area of a laid-out story area.
struct ColumnBlock {
    int32_t top;
    int32_t height;
    int16_t pageFormat;
};

// Area flags.
constexpr uint16_t kAreaNoPageGeometry = 0x0001;
constexpr uint16_t kAreaEndMarksAdded = 0x0002;
constexpr uint16_t kAreaLinesAligned = 0x0004;
constexpr uint16_t kAreaVerticallyAligned = 0x0008;

// One laid-out area of a story: a page of the body, a frame of a frame
// story, a table fragment of a cell story. One column block is kept in
// place, several in an array of the document's second heap.
struct StoryArea {
    Paragraph* firstParagraph;
    uint16_t firstRun;
    Paragraph* lastParagraph;
    uint16_t lastRun;
    uint16_t blockCount;
    int32_t width;
    int32_t height;
    int16_t insets[4];  // left, top, right, bottom
    union {
        ColumnBlock block;
        ColumnBlock* blocks;
    };
    uint16_t flags;
};

inline ColumnBlock* AreaBlocks(StoryArea* area) { return area->blockCount > 1 ? area->blocks : &area->block; }

struct Story {
    Paragraph* first;
    Document* doc;
    void* owner;  // the document, the frame's object or the table
    StoryArea* areas;
    uint32_t layoutState[3];
    uint16_t kindFlags;
    uint16_t areaCount;
    uint16_t areaCapacity;
    // Document view: the change word (kinds of fields and changes the story
    // holds, carried up to its containers and the document).
    uint32_t changeWord;
    // Layout: while a merged cell's story is laid out for a later row of
    // the merge (kind flag kStoryRowHint), the area and the row it serves.
    int16_t rowHintArea;
    int16_t rowHintRow;
};

// Frees the story's areas (and their column-block arrays).
void FreeStoryAreas(Story* story);
// Drops the areas from index n on (their column-block arrays freed).
void TruncateStoryAreas(Story* story, int n);

Paragraph* NewParagraph(Document* doc, int length, int runCapacity);
// The text's room follows its length (kept zero past it); 0 when memory
// runs out, the text as it was. `para->text` may move.
int ResizeParagraphText(Paragraph* para, int newLength);
// Runs the paragraph has room for.
int ParagraphRunCapacity(const Paragraph* para);
// Room for at least `count` runs, the runs kept (`para->runs` may move);
// 0 when memory runs out.
int ReserveParagraphRuns(Paragraph* para, int count);
// Room for one run only, that run zeroed and counted.
void KeepOneParagraphRun(Paragraph* para);
void FreeParagraph(Document* doc, Paragraph* para);
void FreeParagraphChain(Document* doc, Paragraph* first);
// The objects that the paragraph's own items name (a paragraph that owns
// its escapes, or an object paragraph) are anchored at their items; the
// story may be null while the paragraph is in none yet.
void AnchorParagraphObjects(Document* doc, Story* story, Paragraph* para);
int FreeParagraphEscapes(Document* doc, Paragraph* para);
Paragraph* GetLastParagraph(Paragraph* para);
Paragraph* FindSectionStartParagraph(Paragraph* para);
Paragraph* GetNextParagraph(Story* story, Paragraph* para);
// Inserts the chain after `after` (at the story's head for null); 0 on failure.
int SpliceNodeChain(Story* story, Paragraph* after, Paragraph* chain);
// Cuts the paragraphs from `first` up to, not including, `stop`; the cut
// chain is terminated at both ends. Non-zero on success.
int UnlinkNodeChain(Story* story, Paragraph* first, Paragraph* stop);
int InitStory(Document* doc, Story* story, int kind, void* owner, int paraFormat);
Story* NewStory(Document* doc, int kind, void* owner, int paraFormat);
void ClearStory(Story* story);
void DeleteStory(Story* story);
int ExtractPlainText(const Paragraph* para, wchar_t* buffer, int capacity);
int ExtractPlainTextBackward(const Paragraph* para, wchar_t* buffer, int capacity);

// Units that the escape or character starting at `pos` takes (forward rule).
int EscapeUnitsAt(const uint16_t* text, int pos);
// The first position in [pos, end) whose unit is below 32 (an escape or a
// control character), or `end`: plain text passed a word at a time.
int SkipPlainUnits(const uint16_t* text, int pos, int end);
