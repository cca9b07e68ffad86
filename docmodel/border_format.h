// Border lines, shading, paragraph border formats and object formats, with
// their not-set forms for gathering the common format of a selection, and
// the pen and brush caches rendering draws them with.
#pragma once
#include <cstdint>

struct Document;
struct PenObject;
struct BrushObject;

struct BorderLine {
    uint8_t type;  // 0 none, 1 single, 2 double, 3 mixed (not-set records)
    uint8_t zero;
    int16_t width;
    int16_t gap;
    int16_t secondWidth;
    int16_t colour;
};
static_assert(sizeof(BorderLine) == 10, "border lines are 10 bytes");

struct Shading {
    uint8_t kept;
    uint8_t pattern;  // 0 none, 1 tint, 2-14 hatches, 0xFF not set
    uint8_t percent;
    uint8_t percent2;
    int16_t colour1;
    int16_t colour2;
};
static_assert(sizeof(Shading) == 8, "shading is 8 bytes");

struct BorderSet {
    BorderLine top, bottom, left, right;
    uint16_t word;  // in an object format: the free mark
};
static_assert(sizeof(BorderSet) == 42, "border sets are 42 bytes");

struct ObjectFormat {
    BorderSet borders;
    Shading shading;
};
static_assert(sizeof(ObjectFormat) == 50, "object formats are 50 bytes");

struct BorderFormat {
    BorderLine between;
    BorderSet borders;
    int16_t distances[4];  // left, top, right, bottom
    Shading shading;
    uint8_t extentMode;
    uint8_t flags;  // bit 7 free entry
};
static_assert(sizeof(BorderFormat) == 70, "border formats are 70 bytes");

constexpr uint8_t kBorderFormatFree = 0x80;

void InitBorderLines(BorderLine* lines, int count);
void InitBorderLinesNotSet(BorderLine* lines, int count);
int GetBorderLineWidth(const BorderLine* line);
int GetBorderLineExtent(const BorderLine* line, int distance);
void OverlayBorderLines(const BorderLine* source, BorderLine* target, int count);
bool MergeBorderLineDifferences(const BorderLine* a, BorderLine* b);
bool BorderLinesCompatible(const BorderLine* a, const BorderLine* b);
void RemapBorderLineColours(Document* source, Document* target, BorderLine* lines, int count);

void InitShading(Shading* s);
void InitShadingNotSet(Shading* s);
void OverlayShading(const Shading* source, Shading* target);
void MergeShadingDifferences(const Shading* a, Shading* b);
bool ShadingsCompatible(const Shading* a, const Shading* b);
void RemapShadingColours(Document* source, Document* target, Shading* s);
// The colour a tint paints (0x00BBGGRR): its two colours of the current
// colour list, each at its share.
uint32_t ShadingPaintedColour(const Shading& shading);
// Whether text of the automatic colour shows white on the shading: a tint
// whose painted red, green and blue sum below 153.
bool ShadingIsDark(const Shading& shading);

void InitBorders(BorderSet* set);
void InitBorderSetNotSet(BorderSet* set);
void OverlayBorderSet(const BorderSet* source, BorderSet* target);
int MergeBorderSetDifferences(const BorderSet* a, BorderSet* b);
void GetBorderSetWidths(const BorderSet* set, int* widths);
void RemapBorderSetColours(Document* source, Document* target, BorderSet* set);

void InitObjectFormat(ObjectFormat* f);
int FindOrAddObjectFormat(Document* doc, const ObjectFormat* f);
bool ObjectFormatsEqual(const ObjectFormat* a, const ObjectFormat* b);
int CopyObjectFormatToDocument(Document* source, Document* target, int index);

void InitBorderFormatNotSet(BorderFormat* f);
void MergeBorderFormatDifferences(const BorderFormat* a, BorderFormat* b);
bool BorderFormatsEqual(const BorderFormat* a, const BorderFormat* b);
void OverlayBorderFormat(const BorderFormat* source, BorderFormat* target);
int ApplyBorderFormatOverlay(Document* doc, int index, const BorderFormat* partial);
int FindOrAddBorderFormat(Document* doc, const BorderFormat* f);
int CopyBorderFormatToDocument(Document* source, Document* target, int index);
void SwapDoubleBorderLines(BorderSet* set);

// Cached pens and brushes for drawing border lines and shading (16 each,
// least recently used replaced). The cache owns them.
PenObject* CreateBorderLinePen(Document* doc, int width, int colour);
BrushObject* CreateShadingBrush(Document* doc, const Shading* shading, bool print);
void FreeBorderPens();
