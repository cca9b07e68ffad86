/*
 * Combines, compares and stores border and shading records, and supplies the pens and brushes that
 * draw them. Partial records carry not-set values: merging writes them where two records differ,
 * overlaying skips them and comparing lets them match anything. Complete records are interned in
 * tables of the document and known by index; they are normalised first, so fields that a line type
 * does not use hold fixed lengths. Pens and brushes live in two shared caches keyed by resolved
 * colour, and resolving a document's colour makes its colour list the current one.
 */
#include "docmodel/border_format.h"

#include <cstring>
#include <initializer_list>

#include "base/int_math.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/font_table.h"
#include "graphics/colours.h"
#include "graphics/pens_brushes.h"
#include "graphics/pattern_tables.h"

namespace {

constexpr int16_t kDefaultLineLength = 17;

// Views the set as an array in the order top, bottom, left, right. The loops over four lines rely
// on these members staying adjacent and of one type.
BorderLine* Lines(BorderSet* s) { return &s->top; }
const BorderLine* Lines(const BorderSet* s) { return &s->top; }
// Overlaying treats the four fields as one run and so copies the colour along with the lengths;
// their order in BorderLine must stay.
int16_t* Lengths(BorderLine* l) { return &l->width; }  // width, gap, second width, colour
const int16_t* Lengths(const BorderLine* l) { return &l->width; }

// A single line with gap 40 and second width 30 comes out with 17 in both, while a double line is
// left as it is.
void NormaliseLine(BorderLine* l) {
    if (l->type == 0) l->width = kDefaultLineLength;
    if (l->type != 2) l->gap = l->secondWidth = kDefaultLineLength;
}

void NormaliseSet(BorderSet* s) {
    for (int i = 0; i < 4; ++i) NormaliseLine(Lines(s) + i);
}

}  // namespace

void InitBorderLines(BorderLine* lines, int count) {
    for (int i = 0; i < count; ++i)
        lines[i] = BorderLine{0, 0, kDefaultLineLength, kDefaultLineLength, kDefaultLineLength, 0};
}

// Type 3 is the open value here: laid over another line it changes nothing, and it is compatible
// with a line of any type.
void InitBorderLinesNotSet(BorderLine* lines, int count) {
    for (int i = 0; i < count; ++i) lines[i] = BorderLine{3, 0, kNotSet16, kNotSet16, kNotSet16, kNotSet16};
}

// A double line counts both strokes and the space between them: 17, 17 and 17 make 51. A mixed
// line gives its first width, which may be the not-set value, so ask this of resolved lines.
int GetBorderLineWidth(const BorderLine* line) {
    if (line->type == 0) return 0;
    if (line->type == 2) return line->width + line->gap + line->secondWidth;
    return line->width;
}

// A side without a line takes no room at all, whatever distance is stored for it.
int GetBorderLineExtent(const BorderLine* line, int distance) {
    return line->type == 0 ? 0 : distance + GetBorderLineWidth(line);
}

// Each field goes over by itself, so a partial line can change the colour alone and leave type and
// lengths.
void OverlayBorderLines(const BorderLine* source, BorderLine* target, int count) {
    for (int i = 0; i < count; ++i) {
        if (source[i].type != 3) target[i].type = source[i].type;
        CopySetFields(Lengths(source + i), Lengths(target + i), 4);
    }
}

// b gathers what is common while a is the next line to compare. A field of b that is once unset
// stays unset, so b can be carried through a whole selection.
bool MergeBorderLineDifferences(const BorderLine* a, BorderLine* b) {
    bool differed = false;
    if (a->type != b->type) {
        b->type = 3;
        differed = true;
    }
    // When a has no line, its stored colour and width do not show and must not unset those of b.
    if (a->type != 0) {
        if (a->colour != b->colour) {
            b->colour = kNotSet16;
            differed = true;
        }
        if (a->width != b->width) {
            b->width = kNotSet16;
            differed = true;
        }
        if (a->type == 2 && UnsetDifferingFields(&a->gap, &b->gap, 2)) differed = true;
    }
    return differed;
}

// Only two set values that differ rule out a match. How much is compared follows a's type: nothing
// further for none, gap and second width for double alone.
bool BorderLinesCompatible(const BorderLine* a, const BorderLine* b) {
    if (a->type != 3 && b->type != 3 && a->type != b->type) return false;
    if (a->type != 0) {
        if (!FieldsCompatible(&a->colour, &b->colour, 1) || !FieldsCompatible(&a->width, &b->width, 1)) return false;
        if (a->type == 2 && !FieldsCompatible(&a->gap, &b->gap, 2)) return false;
    }
    return true;
}

// The not-set mark is no index and must not be looked up in the colour list, so such colours are
// passed over, as are those of missing lines.
void RemapBorderLineColours(Document* source, Document* target, BorderLine* lines, int count) {
    for (int i = 0; i < count; ++i)
        if (lines[i].type != 0 && lines[i].colour != kNotSet16)
            lines[i].colour = int16_t(CopyColourBetweenDocuments(&source->colours, &target->colours, uint16_t(lines[i].colour)));
}

// Changes the shading in place, which is why the copying functions hand in a local copy and not
// the source table's entry.
void RemapShadingColours(Document* source, Document* target, Shading* s) {
    if (s->pattern == 0) return;
    for (int16_t* c : {&s->colour1, &s->colour2})
        if (*c != kNotSet16) *c = int16_t(CopyColourBetweenDocuments(&source->colours, &target->colours, uint16_t(*c)));
}

// Shares and colours are real values although there is no pattern, so laying a pattern alone over
// this gives a complete shading.
void InitShading(Shading* s) { *s = Shading{0, 0, 100, 100, 0, 7}; }
void InitShadingNotSet(Shading* s) { *s = Shading{0, kNotSet8, kNotSet8, kNotSet8, kNotSet16, kNotSet16}; }

void OverlayShading(const Shading* source, Shading* target) {
    CopySetBytes(&source->pattern, &target->pattern, 3);
    // The test looks at the resulting pattern, after the copy: if the overlay takes the pattern
    // away, the target keeps its old colours.
    if (target->pattern == 0) return;
    CopySetFields(&source->colour1, &target->colour1, 2);
}

void MergeShadingDifferences(const Shading* a, Shading* b) {
    UnsetDifferingBytes(&a->pattern, &b->pattern, 3);
    if (a->pattern != 0) UnsetDifferingFields(&a->colour1, &b->colour1, 2);
}

bool ShadingsCompatible(const Shading* a, const Shading* b) {
    if (a->pattern != kNotSet8 && b->pattern != kNotSet8 && a->pattern != b->pattern) return false;
    // At this point b has no pattern either, or leaves it open, so colours and share cannot
    // matter.
    if (a->pattern == 0) return true;
    if (!FieldsCompatible(&a->colour1, &b->colour1, 2)) return false;
    if (a->pattern == 1 && !ByteFieldsCompatible(&a->percent, &b->percent, 1)) return false;
    return true;
}

void InitBorders(BorderSet* set) {
    // This also clears the word, which is the free mark in an object format, so a fresh set does
    // not count as a free entry.
    std::memset(set, 0, sizeof *set);
    InitBorderLines(Lines(set), 4);
}

void InitBorderSetNotSet(BorderSet* set) {
    InitBorderLinesNotSet(Lines(set), 4);
    set->word = 0;
}

void OverlayBorderSet(const BorderSet* source, BorderSet* target) { OverlayBorderLines(Lines(source), Lines(target), 4); }

// The result is a's four line types OR-ed together and serves only as a test for zero: single and
// double give 1 | 2 = 3, which does not mean mixed here.
int MergeBorderSetDifferences(const BorderSet* a, BorderSet* b) {
    int types = 0;
    for (int i = 0; i < 4; ++i) {
        MergeBorderLineDifferences(Lines(a) + i, Lines(b) + i);
        types |= Lines(a)[i].type;
    }
    return types;
}

// The order is left, top, right, bottom, as in a border format's distances, and not the order of
// the record.
void GetBorderSetWidths(const BorderSet* set, int* widths) {
    widths[0] = GetBorderLineWidth(&set->left);
    widths[1] = GetBorderLineWidth(&set->top);
    widths[2] = GetBorderLineWidth(&set->right);
    widths[3] = GetBorderLineWidth(&set->bottom);
}

void RemapBorderSetColours(Document* source, Document* target, BorderSet* set) {
    RemapBorderLineColours(source, target, Lines(set), 4);
}

void InitObjectFormat(ObjectFormat* f) {
    InitBorders(&f->borders);
    InitShading(&f->shading);
}

bool ObjectFormatsEqual(const ObjectFormat* a, const ObjectFormat* b) {
    if (!ShadingsCompatible(&a->shading, &b->shading)) return false;
    for (int i = 0; i < 4; ++i)
        if (!BorderLinesCompatible(Lines(&a->borders) + i, Lines(&b->borders) + i)) return false;
    return true;
}

// Looks for an equal entry, then for a free one, and only then grows the table by 10. Returns the
// index, or -1 when it cannot grow. The copy is taken first, so f may point into the table itself.
int FindOrAddObjectFormat(Document* doc, const ObjectFormat* f) {
    ObjectFormat record = *f;
    NormaliseSet(&record.borders);
    record.borders.word = 0;
    DocTable<ObjectFormat>& t = doc->objectFormats;
    for (int i = 0; i < t.count; ++i) {
        if (ObjectFormatsEqual(&t.items[i], &record)) {
            // The comparison ignores the free mark, so the match may be a released entry; clearing
            // the mark takes it back into use.
            t.items[i].borders.word = 0;
            return i;
        }
    }
    // This needs its own pass: an equal entry further on has to win over a free one nearer the
    // start, or duplicates would be stored.
    for (int i = 0; i < t.count; ++i) {
        if (t.items[i].borders.word != 0) {
            t.items[i] = record;
            return i;
        }
    }
    auto* items = static_cast<ObjectFormat*>(
        GrowDocumentTable(doc, t.items, t.count, sizeof(ObjectFormat), t.count + 10, true));
    if (!items) return -1;
    t.items = items;
    items[t.count] = record;
    return t.count++;
}

int CopyObjectFormatToDocument(Document* source, Document* target, int index) {
    // Entry 0 stands in for a bad index and also for a failed add below, so the caller cannot tell
    // these from a true match with entry 0.
    if (index < 0 || index >= source->objectFormats.count) return 0;
    ObjectFormat f = source->objectFormats.items[index];
    RemapShadingColours(source, target, &f.shading);
    RemapBorderSetColours(source, target, &f.borders);
    int result = FindOrAddObjectFormat(target, &f);
    return result < 0 ? 0 : result;
}

void InitBorderFormatNotSet(BorderFormat* f) {
    InitBorderLinesNotSet(&f->between, 1);
    InitBorderSetNotSet(&f->borders);
    SetFieldsNotSet(f->distances, 4);
    InitShadingNotSet(&f->shading);
    // For the extent mode, 0 is the value that overlaying and comparing skip.
    f->extentMode = 0;
    f->flags = 0;
}

void MergeBorderFormatDifferences(const BorderFormat* a, BorderFormat* b) {
    MergeShadingDifferences(&a->shading, &b->shading);
    MergeBorderLineDifferences(&a->between, &b->between);
    const int lines = MergeBorderSetDifferences(&a->borders, &b->borders);
    const bool between = a->between.type != 0;
    // The extent mode counts with lines or shading, the distances below with lines only.
    // Differences in values that a does not use leave b alone.
    if ((lines || between || a->shading.pattern != 0) && a->extentMode != b->extentMode) b->extentMode = kNotSet8;
    if (lines || between) UnsetDifferingFields(a->distances, b->distances, 4);
}

bool BorderFormatsEqual(const BorderFormat* a, const BorderFormat* b) {
    // Flags must agree exactly, so a free entry does not equal a record whose free bit is clear.
    if (a->flags != b->flags) return false;
    if (!ShadingsCompatible(&a->shading, &b->shading)) return false;
    if (!BorderLinesCompatible(&a->between, &b->between)) return false;
    for (int i = 0; i < 4; ++i)
        if (!BorderLinesCompatible(Lines(&a->borders) + i, Lines(&b->borders) + i)) return false;
    if (a->extentMode && b->extentMode && a->extentMode != b->extentMode) return false;
    return FieldsCompatible(a->distances, b->distances, 4) != 0;
}

void OverlayBorderFormat(const BorderFormat* source, BorderFormat* target) {
    OverlayBorderLines(&source->between, &target->between, 1);
    OverlayBorderSet(&source->borders, &target->borders);
    CopySetFields(source->distances, target->distances, 4);
    OverlayShading(&source->shading, &target->shading);
    if (source->extentMode) target->extentMode = source->extentMode;
}

int ApplyBorderFormatOverlay(Document* doc, int index, const BorderFormat* partial) {
    if (index < 0 || index >= doc->borderFormats.count) index = 0;
    // Entries are shared by index, so the overlay goes onto a copy; changing the entry would
    // change the format of its other users.
    BorderFormat f = doc->borderFormats.items[index];
    OverlayBorderFormat(partial, &f);
    return FindOrAddBorderFormat(doc, &f);
}

int FindOrAddBorderFormat(Document* doc, const BorderFormat* f) {
    BorderFormat record = *f;
    NormaliseLine(&record.between);
    NormaliseSet(&record.borders);
    // With this bit cleared the first loop passes over free entries, since their flags differ, and
    // the second loop can reuse them.
    record.flags &= uint8_t(~kBorderFormatFree);
    DocTable<BorderFormat>& t = doc->borderFormats;
    for (int i = 0; i < t.count; ++i)
        if (BorderFormatsEqual(&t.items[i], &record)) return i;
    for (int i = 0; i < t.count; ++i) {
        if (t.items[i].flags & kBorderFormatFree) {
            t.items[i] = record;
            return i;
        }
    }
    auto* items = static_cast<BorderFormat*>(
        GrowDocumentTable(doc, t.items, t.count, sizeof(BorderFormat), t.count + 10, true));
    if (!items) return -1;
    t.items = items;
    items[t.count] = record;
    return t.count++;
}

int CopyBorderFormatToDocument(Document* source, Document* target, int index) {
    // Here -1 reports a bad index as well as a failed add, unlike object formats, which fall back
    // to entry 0.
    if (index < 0 || index >= source->borderFormats.count) return -1;
    BorderFormat f = source->borderFormats.items[index];
    RemapShadingColours(source, target, &f.shading);
    RemapBorderSetColours(source, target, &f.borders);
    RemapBorderLineColours(source, target, &f.between, 1);
    return FindOrAddBorderFormat(target, &f);
}

// Works on top and left only: widths 50 and 17 become 17 and 50. Bottom and right stay as stored,
// and a second call undoes the first.
void SwapDoubleBorderLines(BorderSet* set) {
    for (BorderLine* l : {&set->top, &set->left}) {
        if (l->type == 2) {
            const int16_t w = l->width;
            l->width = l->secondWidth;
            l->secondWidth = w;
        }
    }
}

namespace {

// A colour channel at a share of its full strength, the rest white.
int Tint(int channel, int percent) {
    // A black channel, 0, at 20 percent gives 0 + 80 * 255 / 100 = 204; at 100 percent the channel
    // is unchanged.
    int v = channel + MulDivRound(100 - percent, 255 - channel, 100);
    return v & 0xFF;
}

}  // namespace

// The colours come from the current colour list, so the document's list must have been selected
// before the call.
uint32_t ShadingPaintedColour(const Shading& s) {
    const COLORREF a = GetColourRGB(uint16_t(s.colour1)), b = GetColourRGB(uint16_t(s.colour2));
    const int ca[3] = {GetRValue(a), GetGValue(a), GetBValue(a)};
    const int cb[3] = {GetRValue(b), GetGValue(b), GetBValue(b)};
    uint32_t mixed = 0;
    for (int i = 0; i < 3; ++i) {
        int first = Tint(ca[i], s.percent), second = Tint(cb[i], s.percent2);
        // What each tint takes away from white is added up: two channels of 204 each lack 51,
        // which leaves 255 - 102 = 153. Red ends up in the lowest byte.
        mixed |= uint32_t((255 - ((255 - first) + (255 - second))) & 0xFF) << (8 * i);
    }
    return mixed;
}

bool ShadingIsDark(const Shading& s) {
    if (s.pattern != 1) return false;
    const uint32_t mixed = ShadingPaintedColour(s);
    // The limit itself is not dark: black at 80 percent over full white paints 51 in each channel,
    // which sums to exactly 153.
    return (mixed & 0xFF) + (mixed >> 8 & 0xFF) + (mixed >> 16 & 0xFF) < 153;
}

namespace {

// The key holds the resolved colour and not its index, so documents with different colour lists
// can share a pen.
struct CachedPen {
    PenObject* pen;
    int16_t width;
    COLORREF rgb;
    uint32_t stamp;
};

struct CachedBrush {
    BrushObject* brush;
    COLORREF foreground;
    COLORREF background;
    uint8_t pattern, percent, percent2, print;
    uint32_t stamp;
};

constexpr int kCacheEntries = 16;
CachedPen gPens[kCacheEntries];
CachedBrush gBrushes[kCacheEntries];

template <typename T>
int LeastRecentlyUsed(const T* entries) {
    // Empty entries have stamp 0, and no unsigned stamp is lower, so they are filled before a used
    // one is replaced. Equal stamps go to the lower index.
    int oldest = 0;
    for (int i = 1; i < kCacheEntries; ++i)
        if (entries[i].stamp < entries[oldest].stamp) oldest = i;
    return oldest;
}

COLORREF DocumentColourRGB(Document* doc, int16_t colour, COLORREF unset) {
    if (colour == kNotSet16) return unset;
    SelectDocumentColours(&doc->colours);
    return GetColourRGB(uint16_t(colour));
}

}  // namespace

// The pen stays the cache's own and must not be destroyed by the caller. It can be gone after
// later requests, since replacing an entry destroys its pen, so fetch it anew for each use.
PenObject* CreateBorderLinePen(Document* doc, int width, int colour) {
    const COLORREF rgb = DocumentColourRGB(doc, int16_t(colour), 0);
    for (CachedPen& e : gPens) {
        if (e.pen && e.width == width && e.rgb == rgb) {
            e.stamp = NextCacheStamp();
            return e.pen;
        }
    }
    CachedPen& e = gPens[LeastRecentlyUsed(gPens)];
    if (e.pen) DestroyPen(e.pen);
    e = CachedPen{CreatePenObject(0, width, rgb), int16_t(width), rgb, NextCacheStamp()};
    return e.pen;
}

BrushObject* CreateShadingBrush(Document* doc, const Shading* shading, bool print) {
    if (shading->pattern == 0) return nullptr;
    // Unset colours get fixed greys, so a shading with open fields can still be drawn.
    const COLORREF fg = DocumentColourRGB(doc, shading->colour1, 0xC0C0C0);
    const COLORREF bg = DocumentColourRGB(doc, shading->colour2, 0x7F7F7F);
    for (CachedBrush& e : gBrushes) {
        if (e.brush && e.foreground == fg && e.background == bg && e.pattern == shading->pattern &&
            e.percent == shading->percent && e.percent2 == shading->percent2 && e.print == uint8_t(print)) {
            e.stamp = NextCacheStamp();
            return e.brush;
        }
    }
    // A tint below 100 percent becomes a shade brush and from 100 on a solid one. An open pattern
    // or share takes the default bitmap, and hatches 2 to 14 take bitmaps 0 to 12.
    BrushSpec recipe{kBrushPattern, fg, 0, bg};
    const uint8_t p = shading->pattern;
    if (p == 1 && shading->percent != kNotSet8) {
        if (shading->percent < 100) {
            recipe.style = kBrushShade;
            recipe.hatch = shading->percent;
        } else {
            recipe.style = kBrushSolid;
        }
    } else if (p == 1 || p == kNotSet8) {
        recipe.hatch = reinterpret_cast<uintptr_t>(GetPatternBitmap(kDefaultPatternIndex, false));
    } else if (p >= 2 && p <= 14) {
        recipe.hatch = reinterpret_cast<uintptr_t>(GetPatternBitmap(p - 2, print));
    } else {
        return nullptr;
    }
    if (recipe.style == kBrushPattern && recipe.hatch == 0) return nullptr;  // pattern bitmaps not loaded
    // An entry is given up only now, after the cases without a brush have returned, so these do
    // not cost a cached brush.
    CachedBrush& e = gBrushes[LeastRecentlyUsed(gBrushes)];
    if (e.brush) DestroyBrush(e.brush);
    e = CachedBrush{CreateBrushFromRecord(recipe), fg, bg, p, shading->percent, shading->percent2, uint8_t(print),
                    NextCacheStamp()};
    return e.brush;
}

void FreeBorderPens() {
    for (CachedBrush& e : gBrushes) {
        if (e.brush) DestroyBrush(e.brush);
        // Clearing the entry is essential: a later lookup would otherwise match it and hand out
        // the destroyed brush.
        e = CachedBrush{};
    }
    for (CachedPen& e : gPens) {
        if (e.pen) DestroyPen(e.pen);
        e = CachedPen{};
    }
}
