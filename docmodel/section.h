// Sections: the page setup of a run of pages (size, orientation, margins,
// paper sources, how the section starts, page and section numbering,
// facing pages), its header/footer sets and the drawing layer of their
// objects. Kept in the document's table with use counts and free slots.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct Document;
struct HeaderFooterSet;
struct DrawingPage;

struct PaperSource {
    int16_t bin;
    uint16_t flags;  // 0x100 not set
    int32_t value;
};

struct Section {
    int16_t pageLeft;
    int16_t pageTop;
    int16_t pageWidth;
    int16_t pageHeight;
    int16_t marginLeft;
    int16_t marginTop;
    int16_t marginRight;
    int16_t marginBottom;
    int16_t gutter;
    uint16_t orientation;  // bit 0 landscape, bit 1 not set
    PaperSource firstPageSource;
    PaperSource otherPagesSource;
    HeaderFooterSet* frameSets;
    int32_t frameSetCount;
    int16_t titlePage;
    int16_t pageNumberStart;
    int16_t sectionNumber;
    uint32_t flags;
    DrawingPage* objectLayer;  // the drawing page of the header/footer objects, shared by copies
    int32_t useCount;
    int32_t firstPage;
    int32_t extraValue;
    // The height of one line of the section's line grid (East Asian
    // documents); 0 without a grid. Lines take whole grid lines.
    int16_t linePitch;
};

constexpr int16_t kSectionNotSet = int16_t(0x8000);
constexpr uint32_t kSectionStartKind = 0x03;  // 0 even page, 1 odd page, 2 new page
constexpr uint32_t kSectionStartNotSet = 0x04;
constexpr uint32_t kSectionNumberSet = 0x08;
constexpr uint32_t kSectionNumberNotSet = 0x10;
constexpr uint32_t kSectionRestartPages = 0x20;
constexpr uint32_t kSectionRestartNotSet = 0x40;
constexpr uint32_t kSectionFacingPages = 0x80;
constexpr uint32_t kSectionFacingNotSet = 0x100;
constexpr uint32_t kSectionInUse = 0x4000;
constexpr uint32_t kSectionFree = 0x8000;
// The lines run top to bottom, the columns of text from right to left.
constexpr uint32_t kSectionVerticalText = 0x10000;
constexpr uint16_t kOrientationLandscape = 0x01;
constexpr uint16_t kOrientationNotSet = 0x02;
constexpr uint16_t kPaperSourceNotSet = 0x100;
constexpr uint32_t kTextSectionItem = TEXT_ID(16151);
constexpr int kSectionItemLength = 60;

// A page side below an inch is no page a writer makes: the side is the
// default paper's. Margins (and the gutter) that leave the text less than
// half an inch across or down give up room in proportion until it keeps
// half the page's side. Every reader brings its sections through this, and
// the layout its pages; 1 when the page had to change.
constexpr int kSmallestPageSide = 1200;
constexpr int kSmallestTextSide = 600;
int MakeSectionPageSound(Section* section);
// The same for the figures of one page: width and height, margins left,
// top, right, bottom (margins below 0 count as their size) and the gutter
// (null: none).
int MakePageSound(int* width, int* height, int* margins, int* gutter);
// One side's two margins give up room in proportion (never growing) until
// the text between them keeps `least`, or half the side when that is more
// (all of a side shorter than `least`); 1 when they changed.
int GiveMarginsWay(int side, int* before, int* after, int least);

// A copy of S with use count 1, in a free slot or appended; -1 without memory.
int AddSection(Document* doc, const Section* section);
int ReleaseSection(Document* doc, int index);
// The text stream's name for dropping a section-start paragraph's reference.
inline void ReleaseSectionReference(Document* doc, int index) { ReleaseSection(doc, index); }
void FreeSectionRecord(Document* doc, Section* section);
void DetachSectionLayer(Document* doc, DrawingPage* layer);
int CopySectionToDocument(Document* source, Document* target, int index);
void CopySectionValues(const Section* source, Section* target, int count);
void MarkFirstSection(Document* doc);
// One AllocMem block: count pointers, then the item texts they point to.
wchar_t** BuildSectionList(Document* doc, int ignored, int* count);

void MergeSectionFormat(const Section* section, Section* format);
void ApplySectionFormat(const Section* format, Section* section);
// The section format of the given sections in order: the first copied,
// each one that differs from the one before merged in.
void CollectSectionFormat(const Document* doc, const int* sections, int count, Section* out);

// Undo of section changes: a copy of the whole section table. The undo
// chain takes committed records through the hook; while no hook is
// installed, the record stays with the caller.
struct SectionUndo {
    Document* doc;
    uint32_t nameId;
    Section* saved;
    int32_t count;
};
using SectionUndoCommitHook = int (*)(SectionUndo* record, int state);  // 1 when it took the record
extern SectionUndoCommitHook gCommitSectionUndo;
SectionUndo* NewSectionUndo(Document* doc, uint32_t nameId, int state);
int ApplySectionUndo(Document* doc, SectionUndo* record, int redo);
void FreeSectionUndo(SectionUndo* record);

// Applies the format to each run of equal sections among the given ones,
// then makes or drops the second header/footer set for facing pages. With
// a name id an undo record is made first (0 when that fails); *undoOut gets
// a record that no commit hook took, else null.
int ApplySectionFormatChange(Document* doc, const Section* format, const int* sections, int count, uint32_t nameId,
                             SectionUndo** undoOut);
