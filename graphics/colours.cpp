/*
 * Keeps the colours that are named by 16-bit indexes and converts between colour models. Indexes
 * below 512 name the shared built-in list; from 512 on they name the list of the document chosen
 * for the calling thread, so SelectDocumentColours must come before document lookups and
 * additions. An entry refers to its brush by a handle into one locked table that the threads
 * share. Copying a list makes new brushes and freeing it destroys them, while a snapshot for
 * editing shares its handles with the live list until EndColourListEdit settles which brushes
 * survive.
 */
#include "graphics/colours.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "base/memory.h"
#include "base/thread_roles.h"
#include "graphics/gfx_arith.h"
#include "graphics/pens_brushes.h"
#include "services/char_classes.h"
#include "services/language_file.h"

namespace {

ColourEntry* gBuiltIn = nullptr;
int32_t gBuiltInCount = 0;
// Stands for "no document". Threads share it, so it must stay empty: FindOrAddColour and
// EndColourListEdit test for its address before they change a list.
DocumentColours gEmpty;
// The document whose colours the indexes above 511 name is chosen per
// thread: a document read beside the main thread at start-up has its own.
thread_local DocumentColours* gCurrent = &gEmpty;
thread_local DocumentColours* gStack[10];
thread_local int gStackCount = 0;

// Brushes of colour entries, addressed by the entries' 32-bit handles; a
// document read beside the main thread adds its colours' brushes too.
std::mutex gBrushLock;
// A handle is the slot number plus one, so 0 can mean "no brush"; a null slot is free.
BrushObject** gBrushTable = nullptr;
uint32_t gBrushTableSize = 0;
// No slot below this one is free: a new brush takes the lowest free slot
// without a walk over the thousands in use before it.
uint32_t gLowestFreeBrush = 0;

void DestroyEntryBrush(ColourEntry& entry) {
    std::lock_guard<std::mutex> guard(gBrushLock);
    if (entry.brush && entry.brush <= gBrushTableSize) {
        DestroyBrush(gBrushTable[entry.brush - 1]);
        gBrushTable[entry.brush - 1] = nullptr;
        // Keeps the rule that no slot below the mark is free; otherwise StoreBrush would never
        // reuse this one.
        if (entry.brush - 1 < gLowestFreeBrush) gLowestFreeBrush = entry.brush - 1;
    }
    entry.brush = 0;
}

void CopyName(wchar_t* out, const wchar_t* name) {
    size_t n = wcslen(name);
    // Names hold 19 characters and a terminator, so out needs room for 20; longer names are cut.
    if (n > 19) n = 19;
    memcpy(out, name, n * sizeof(wchar_t));
    out[n] = 0;
}

// Fallback when the language file has no list 15602: the basic colours, black first.
const wchar_t* const kFallbackColours[] = {
    L"1 0 0 0 Black",         L"1 0 0 255 Blue",        L"1 0 255 255 Turquoise", L"1 0 255 0 Bright Green",
    L"1 255 0 255 Pink",      L"1 255 0 0 Red",         L"1 255 255 0 Yellow",    L"1 255 255 255 White",
    L"1 0 0 128 Dark Blue",   L"1 0 128 128 Teal",      L"1 0 128 0 Green",       L"1 128 0 128 Violet",
    L"1 128 0 0 Dark Red",    L"1 128 128 0 Dark Yellow", L"1 128 128 128 Gray 50%", L"1 192 192 192 Gray 25%",
};

// Where each colour of the current document's list first stands, by its
// model and the bytes compared for it: a reader adding thousands of
// colours made each new one a walk over all the others. The index answers
// as the walk does (the lowest entry of that model and bytes). It follows
// one list: entries appended are taken in as they appear, and a list that
// was replaced, shortened or freed is indexed again from its start.
struct DocumentColourIndex {
    const DocumentColours* document = nullptr;
    // Address of the list when it was indexed. It is compared and not read through, as the list
    // may have moved or been freed.
    const ColourEntry* list = nullptr;
    // How many entries from the start of the list have been taken in.
    int32_t indexed = 0;
    std::unordered_map<uint64_t, int32_t> first;
};
// The main thread's, and the one of the document read beside it (one at
// a time); each follows its thread's chosen document.
DocumentColourIndex gMainColourIndex, gOffMainColourIndex;
DocumentColourIndex& ColourIndex() { return IsOffMainThread() ? gOffMainColourIndex : gMainColourIndex; }

// The key must cover exactly the bytes EntryIs compares, or the index and the plain walk would
// disagree. The model sits above bit 31, so equal bytes under two models give different keys.
uint64_t ColourKey(uint8_t model, const uint8_t v[4]) {
    uint64_t key = uint64_t(model) << 32 | uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16;
    if (model == kColourModelCmyk) key |= uint64_t(v[3]) << 24;
    return key;
}

bool EntryIs(const ColourEntry& e, uint8_t model, const uint8_t v[4]) {
    return e.model == model && memcmp(e.value, v, model == kColourModelCmyk ? 4 : 3) == 0;
}

void ForgetColourIndex() { ColourIndex() = DocumentColourIndex{}; }

// The entry of the current document list of that model and bytes, or -1.
int32_t FindIndexedColour(uint8_t model, const uint8_t v[4]) {
    DocumentColourIndex& x = ColourIndex();
    // A count below what was indexed means the list was shortened in place, so stored positions
    // may lie past its end.
    if (x.document != gCurrent || x.list != gCurrent->list || x.indexed > gCurrent->count) {
        ForgetColourIndex();
        x.document = gCurrent;
        x.list = gCurrent->list;
    }
    for (; x.indexed < gCurrent->count; ++x.indexed) {
        const ColourEntry& e = gCurrent->list[x.indexed];
        x.first.emplace(ColourKey(e.model, e.value), x.indexed);  // an earlier equal entry stays
    }
    auto found = x.first.find(ColourKey(model, v));
    if (found == x.first.end()) return -1;
    // An entry changed in place since it was taken in: look again from the start.
    if (!EntryIs(gCurrent->list[found->second], model, v)) {
        ForgetColourIndex();
        // This recurses once at most: the fresh index is built from the present bytes, so whatever
        // it finds passes EntryIs.
        return FindIndexedColour(model, v);
    }
    return found->second;
}

}  // namespace

// Takes ownership of the brush and returns its handle. If the table cannot grow, the brush is
// destroyed and 0 returned, so the caller has nothing to release.
static uint32_t StoreBrush(BrushObject* brush) {
    if (!brush) return 0;
    std::lock_guard<std::mutex> guard(gBrushLock);
    for (uint32_t i = gLowestFreeBrush; i < gBrushTableSize; ++i)
        if (!gBrushTable[i]) {
            gBrushTable[i] = brush;
            gLowestFreeBrush = i + 1;
            return i + 1;
        }
    // No free slot was found, so the table doubles, from 64 to 128 and so on, and the brush takes
    // the first new slot: with 64 old slots its handle is 65.
    uint32_t old = gBrushTableSize, size = old ? old * 2 : 64;
    auto* grown = static_cast<BrushObject**>(ReallocMem(gBrushTable, size * uint32_t(sizeof(BrushObject*))));
    if (!grown) {
        DestroyBrush(brush);
        return 0;
    }
    for (uint32_t i = old; i < size; ++i) grown[i] = nullptr;
    gBrushTable = grown;
    gBrushTableSize = size;
    gBrushTable[old] = brush;
    gLowestFreeBrush = old + 1;
    return old + 1;
}

int SelectDocumentColours(DocumentColours* document) {
    gCurrent = document ? document : &gEmpty;
    return 1;
}

int SelectBuiltInColoursOnly() {
    gCurrent = &gEmpty;
    return 1;
}

void FreeDocumentColours(DocumentColours* document) {
    if (!document) return;
    FreeColourList(document->list, document->count);
    // FreeColourList has already dropped the selection if the list was the current one; this also
    // covers a document whose list is null.
    if (gCurrent == document) SelectBuiltInColoursOnly();
    document->list = nullptr;
    document->count = 0;
}

// A document is pushed and null pops. The stack is separate from the selection, so neither changes
// which document lookups use.
void PushColourDocument(DocumentColours* document) {
    if (document) {
        if (gStackCount < 10) gStack[gStackCount++] = document;
    } else if (gStackCount > 0) {
        --gStackCount;
    }
}

DocumentColours* GetColourDocumentTop() { return gStackCount ? gStack[gStackCount - 1] : nullptr; }

int32_t CurrentDocumentColourCount() { return gCurrent->list ? gCurrent->count : 0; }

// Index 512 is the document's first entry. An index with no entry falls back to built-in entry 0,
// so the result is never null. A pointer into the document's list goes stale once FindOrAddColour
// grows that list.
const ColourEntry* GetColourEntry(uint16_t index) {
    static const ColourEntry kNone = {};
    if (index >= 512) {
        uint32_t i = index - 512u;
        if (gCurrent->list && i < uint32_t(gCurrent->count)) return &gCurrent->list[i];
        index = 0;
    }
    if (index >= gBuiltInCount) index = 0;
    // Without any built-in list there is no entry 0: an empty black entry stands in.
    return gBuiltInCount ? &gBuiltIn[index] : &kNone;
}

COLORREF GetColourRGB(uint16_t index) {
    const ColourEntry* e = GetColourEntry(index);
    return ColourValueToRGB(e->value, e->model);
}

BrushObject* GetEntryBrush(const ColourEntry* entry) {
    if (!entry || !entry->brush) return nullptr;
    // The lock covers the lookup alone. The brush lives only as long as its entry keeps it, so
    // callers must not hold the pointer after the list is freed.
    std::lock_guard<std::mutex> guard(gBrushLock);
    if (entry->brush > gBrushTableSize) return nullptr;
    return gBrushTable[entry->brush - 1];
}

BrushObject* GetColourBrush(uint16_t index) { return GetEntryBrush(GetColourEntry(index)); }

// Returns an index, or -1 if no name matches exactly. Built-in names win over equal names in the
// document.
int16_t FindColourByName(const wchar_t* name) {
    for (int32_t i = 0; i < gBuiltInCount; ++i)
        if (wcscmp(gBuiltIn[i].name, name) == 0) return int16_t(i);
    for (int32_t i = 0; i < gCurrent->count; ++i)
        if (wcscmp(gCurrent->list[i].name, name) == 0) return int16_t(512 + i);
    return -1;
}

// Tests the range and not whether such an entry exists.
int IsBuiltInColour(int16_t index) { return index < 512 ? 1 : 0; }
uint16_t GetBuiltInColourCount() { return uint16_t(gBuiltInCount); }
void GetBuiltInColourList(const ColourEntry** list, int32_t* count) {
    *list = gBuiltIn;
    *count = gBuiltInCount;
}

// Files number the two lists without a gap, document colours following the built-in ones. With 16
// built-in colours index 512 becomes position 16, and ColourIndexFromFile turns 16 back into 512.
// Both need the same built-in count to agree.
uint16_t ColourIndexToFile(uint16_t index) {
    if (index == 0) return 0;
    if (int16_t(index) < gBuiltInCount) return index;
    return uint16_t(index + gBuiltInCount - 512);
}

uint16_t ColourIndexFromFile(uint16_t position) {
    if (position == 0) return 0;
    if (int16_t(position) < gBuiltInCount) return position;
    return uint16_t(position + 512 - gBuiltInCount);
}

// Replaces the built-in list with one entry per line. A line that is null, incomplete or of model
// 2 or 3 leaves a zeroed entry without a brush, so later colours keep the index of their line.
int LoadBuiltInColoursFromLines(const wchar_t* const* lines, int count) {
    FreeBuiltInColours();
    if (count <= 0) return 0;
    auto* list = static_cast<ColourEntry*>(AllocMem(uint32_t(count) * uint32_t(sizeof(ColourEntry))));
    if (!list) return 0;
    memset(list, 0, size_t(count) * sizeof(ColourEntry));
    for (int i = 0; i < count; ++i) {
        // "model red green blue name": four numbers, then the rest of the line.
        const wchar_t* p = lines[i];
        if (!p) continue;
        long numbers[4] = {};
        int got = 0;
        for (; got < 4; ++got) {
            wchar_t* end = nullptr;
            numbers[got] = wcstol(p, &end, 10);
            // No digits were read, so the line has fewer than four numbers and is skipped below.
            if (end == p) break;
            p = end;
            if (got == 0 && (numbers[0] == 2 || numbers[0] == 3)) break;
        }
        if (got == 0 || numbers[0] == 2 || numbers[0] == 3 || got < 4) continue;
        while (*p == L' ' || *p == L'\t') ++p;
        wchar_t name[20] = {};
        size_t n = 0;
        while (p[n] && p[n] != L'\n' && p[n] != L'\r' && n < 19) ++n;
        wmemcpy(name, p, n);
        ColourEntry& e = list[i];
        CopyName(e.name, name);
        e.model = uint8_t(numbers[0]);
        e.value[0] = uint8_t(numbers[1]);
        e.value[1] = uint8_t(numbers[2]);
        e.value[2] = uint8_t(numbers[3]);
        e.value[3] = 0;
        e.brush = StoreBrush(CreateBrushFromRecord(
            BrushSpec{kBrushSolid, RGB(uint8_t(numbers[1]), uint8_t(numbers[2]), uint8_t(numbers[3])), 0, 0}));
    }
    gBuiltIn = list;
    gBuiltInCount = count;
    return 1;
}

// Returns 0 when the fallback colours were used, although a list is then loaded as well.
int LoadBuiltInColours() {
    int count = 0;
    void* block = LoadLanguageStringList(15602, &count);
    if (!block || count <= 0) {
        if (block) FreeLanguageStringList(block);
        LoadBuiltInColoursFromLines(kFallbackColours, int(sizeof(kFallbackColours) / sizeof(kFallbackColours[0])));
        return 0;
    }
    int result = LoadBuiltInColoursFromLines(static_cast<const wchar_t* const*>(block), count);
    FreeLanguageStringList(block);
    return result;
}

void FreeBuiltInColours() {
    for (int32_t i = 0; i < gBuiltInCount; ++i) DestroyEntryBrush(gBuiltIn[i]);
    FreeMem(gBuiltIn);
    gBuiltIn = nullptr;
    gBuiltInCount = 0;
}

// Returns the colour's index minus one, so callers add 1: built-in entry 3 gives 2 and the
// document's first entry gives 511. With a null name an equal colour is reused; with a name, even
// an empty one, a new entry is appended. An empty name receives the generated one, so its buffer
// needs room for 20 characters.
int16_t FindOrAddColour(uint8_t model, const uint8_t v[4], wchar_t* name) {
    if (!name) {
        for (int32_t i = 0; i < gBuiltInCount; ++i)
            if (EntryIs(gBuiltIn[i], model, v)) return int16_t(i - 1);
        if (gCurrent->list && gCurrent->count > 0) {
            const int32_t i = FindIndexedColour(model, v);
            if (i >= 0) return int16_t(511 + i);
        }
    }
    if (gCurrent == &gEmpty) return 0;  // no document selected: nowhere to add
    int32_t count = gCurrent->count;
    auto* grown = static_cast<ColourEntry*>(ReallocMem(gCurrent->list, uint32_t(count + 1) * uint32_t(sizeof(ColourEntry))));
    if (!grown) return 0;
    // The index follows the list where it moved; the new entry joins it on the next look.
    if (ColourIndex().document == gCurrent && ColourIndex().list == gCurrent->list) ColourIndex().list = grown;
    gCurrent->list = grown;
    ColourEntry& e = grown[count];
    memset(&e, 0, sizeof(e));
    if (name && name[0]) {
        CopyName(e.name, name);
    } else {
        wchar_t format[64] = {};
        if (!GetLanguageString(18035, format, 63)) wcscpy(format, L"%d");
        wchar_t made[64] = {};
        // The number counts both lists: with 16 built-in and 2 document colours, the plain format
        // names the new one "18".
        swprintf(made, 64, format, int(count + gBuiltInCount));
        CopyName(e.name, made);
        if (name) wcscpy(name, e.name);
    }
    e.model = model;
    memcpy(e.value, v, 4);
    e.brush = StoreBrush(CreateBrushFromRecord(BrushSpec{kBrushSolid, ColourValueToRGB(v, model), 0, 0}));
    gCurrent->count = count + 1;
    return int16_t(511 + count);
}

// Returns the index in target of the same colour, adding it if needed. Built-in indexes mean the
// same in every document and pass through. Once past that first test, target is left selected for
// this thread.
uint16_t CopyColourBetweenDocuments(DocumentColours* source, DocumentColours* target, uint16_t index) {
    if (IsBuiltInColour(int16_t(index)) || source == target) return index;
    SelectDocumentColours(source);
    ColourEntry entry = *GetColourEntry(index);
    SelectDocumentColours(target);
    wchar_t name[20];
    CopyName(name, entry.name);
    int16_t found = FindColourByName(name);
    if (found != -1) {
        const ColourEntry* e = GetColourEntry(uint16_t(found));
        // Same name and same value: the target already has this colour.
        if (e->model == entry.model && memcmp(e->value, entry.value, 4) == 0) return uint16_t(found);
        // The name is taken by another colour, so its trailing number is dropped and the first
        // free one tried: "Sky 2" becomes "Sky" and then "Sky 1", "Sky 2" and so on.
        size_t n = wcslen(name);
        while (n > 0 && IsDigitChar(name[n - 1])) --n;
        while (n > 0 && name[n - 1] == L' ') --n;
        name[n] = 0;
        if (n > 0) {
            wchar_t base[20];
            CopyName(base, name);
            for (int k = 1; k < 100000; ++k) {
                wchar_t suffix[16];
                swprintf(suffix, 16, L" %d", k);
                size_t sl = wcslen(suffix), bl = wcslen(base);
                // Shortens the base so that the number still fits: 19 letters and " 12" keep 16
                // letters.
                if (bl + sl >= 20) bl = 19 - sl;
                wmemcpy(name, base, bl);
                wcscpy(name + bl, suffix);
                if (FindColourByName(name) == -1) break;
            }
        }
    }
    int32_t r = FindOrAddColour(entry.model, entry.value, name) + 1;
    return uint16_t(r < 0 ? 0 : r);
}

ColourEntry* CopyColourList(const ColourEntry* list, int32_t count) {
    if (!list || count <= 0) return nullptr;
    auto* copy = static_cast<ColourEntry*>(AllocMem(uint32_t(count) * uint32_t(sizeof(ColourEntry))));
    if (!copy) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        copy[i] = list[i];
        // The copy gets its own brush; sharing the handle would let freeing one list destroy the
        // other's brush.
        copy[i].brush = StoreBrush(CreateBrushFromRecord(
            BrushSpec{kBrushSolid, ColourValueToRGB(list[i].value, list[i].model), 0, 0}));
    }
    return copy;
}

// Frees the list and the brushes its handles name. A list whose handles are shared with a snapshot
// must not come here, which is why EndColourListEdit uses FreeMem.
void FreeColourList(ColourEntry* list, int32_t count) {
    if (!list) return;
    // Either thread's index may name it: a document read beside the main
    // thread is freed on the main thread.
    for (DocumentColourIndex* x : {&gMainColourIndex, &gOffMainColourIndex})
        if (x->list == list) *x = DocumentColourIndex{};
    // This clears the selection of the calling thread only, since each thread has its own.
    if (gCurrent->list == list) SelectBuiltInColoursOnly();
    for (int32_t i = 0; i < count; ++i) DestroyEntryBrush(list[i]);
    FreeMem(list);
}

// Black lowers all three channels alike and each ink then lowers its own, stopping at 0: black 55
// and cyan 50 give red 255 - 55 - 50 = 150.
void CmykToRgb(const uint8_t cmyk[4], uint8_t rgb[3]) {
    int k = 255 - cmyk[3];
    for (int i = 0; i < 3; ++i) {
        int v = k - cmyk[i];
        rgb[i] = uint8_t(v > 0 ? v : 0);
    }
}

// The brightest channel sets black, so at least one ink is 0. (200, 150, 100) gives inks 0, 50,
// 100 and black 55, which CmykToRgb turns back exactly.
void RgbToCmyk(const uint8_t rgb[3], uint8_t cmyk[4]) {
    uint8_t m = rgb[0];
    if (rgb[1] > m) m = rgb[1];
    if (rgb[2] > m) m = rgb[2];
    for (int i = 0; i < 3; ++i) cmyk[i] = uint8_t(m - rgb[i]);
    cmyk[3] = uint8_t(255 - m);
}

// Hue runs from 0 to 359, saturation and value from 0 to 255. Greys get hue 0, which also avoids
// dividing by a zero spread.
void RgbToHsv(const uint8_t rgb[3], HsvValue* hsv) {
    int r = rgb[0], g = rgb[1], b = rgb[2];
    int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    int d = mx - mn;
    hsv->value = uint8_t(mx);
    hsv->saturation = uint8_t(mx ? d * 255 / mx : 0);
    if (d == 0) {
        hsv->hue = 0;
        return;
    }
    // Each term is a channel's distance below the maximum, scaled to 60. For (255, 128, 0) they
    // are 0, 29 and 60, so the hue is 60 - 29 = 31.
    int rr = (mx - r) * 60 / d, gg = (mx - g) * 60 / d, bb = (mx - b) * 60 / d;
    int hue = r == mx ? bb - gg : g == mx ? rr + 120 - bb : gg + 240 - rr;
    // Reds with more blue than green come out negative: (255, 0, 128) gives -31, which becomes
    // 329.
    if (hue < 0) hue += 360;
    hsv->hue = uint16_t(hue);
}

// A hue above 360 with nonzero saturation leaves rgb untouched, so the caller must fill it first,
// as ColourValueToRGB does with black.
void HsvToRgb(const HsvValue& hsv, uint8_t rgb[3]) {
    int v = hsv.value, s = hsv.saturation, h = hsv.hue;
    if (s == 0) {
        rgb[0] = rgb[1] = rgb[2] = uint8_t(v);
        return;
    }
    int sextant = h == 360 ? 0 : h / 60, f = h % 60;
    // p is the lowest channel, q falls and t rises across the sextant. Hue 90, saturation 255 and
    // value 200 give sextant 1 and f 30, so q is 200 * 128 / 255 = 100 and the colour is (100,
    // 200, 0).
    int p = v * (255 - s) / 255, q = v * (255 - s * f / 60) / 255, t = v * (255 - s * (60 - f) / 60) / 255;
    int out[3];
    switch (sextant) {
        case 0: out[0] = v; out[1] = t; out[2] = p; break;
        case 1: out[0] = q; out[1] = v; out[2] = p; break;
        case 2: out[0] = p; out[1] = v; out[2] = t; break;
        case 3: out[0] = p; out[1] = q; out[2] = v; break;
        case 4: out[0] = t; out[1] = p; out[2] = v; break;
        case 5: out[0] = v; out[1] = p; out[2] = q; break;
        default: return;
    }
    for (int i = 0; i < 3; ++i) rgb[i] = uint8_t(out[i]);
}

// All three results are on a scale of 0 to 240, with red at hue 0, green at 80 and blue at 160.
// Greys report hue 160 and saturation 0.
void RgbToHls(COLORREF rgb, int32_t* hue, int32_t* lightness, int32_t* saturation) {
    int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    *lightness = MulDivRound(mx + mn, 240, 510);
    if (mx == mn) {
        *saturation = 0;
        *hue = 160;
        return;
    }
    int d = mx - mn;
    *saturation = *lightness <= 120 ? MulDivRound(d, 240, mx + mn) : MulDivRound(d, 240, 510 - mx - mn);
    int rr = MulDivRound(mx - r, 40, d), gg = MulDivRound(mx - g, 40, d), bb = MulDivRound(mx - b, 40, d);
    // Measured from the brightest channel's own hue, 40 to a sextant. For pure blue the red and
    // green terms are both 40, leaving 160.
    int h = r == mx ? bb - gg : g == mx ? rr + 80 - bb : gg + 160 - rr;
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
    *hue = h;
}

// Follows one channel round the hue circle: up from m1 to m2 over 40 steps, level until 120, down
// until 160, then m1. With m1 0 and m2 240, h 20 gives 120. One turn is added or removed, enough
// for the shifts of 80 that HlsToRgb makes.
static int32_t HueToChannel(int32_t m1, int32_t m2, int32_t h) {
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
    if (h < 40) return m1 + MulDivRound(m2 - m1, h, 40);
    if (h < 120) return m2;
    if (h < 160) return m1 + MulDivRound(m2 - m1, 160 - h, 40);
    return m1;
}

COLORREF HlsToRgb(int32_t hue, int32_t lightness, int32_t saturation) {
    if (saturation == 0) {
        uint8_t grey = uint8_t(lightness * 255 / 240);
        return RGB(grey, grey, grey);
    }
    // m2 is the brightest channel and m1 the darkest, lying evenly about the lightness. Hue 80,
    // lightness 120 and saturation 240 give 240 and 0, and so pure green.
    int32_t m2 = lightness < 120 ? MulDivRound(lightness, saturation + 240, 240)
                                 : lightness + saturation - MulDivRound(lightness, saturation, 240);
    int32_t m1 = 2 * lightness - m2;
    uint8_t r = uint8_t(MulDivRound(HueToChannel(m1, m2, hue + 80), 255, 240));
    uint8_t g = uint8_t(MulDivRound(HueToChannel(m1, m2, hue), 255, 240));
    uint8_t b = uint8_t(MulDivRound(HueToChannel(m1, m2, hue - 80), 255, 240));
    return RGB(r, g, b);
}

// Any model other than CMYK and HSV is read as plain red, green and blue.
COLORREF ColourValueToRGB(const uint8_t v[4], uint8_t model) {
    uint8_t rgb[3] = {v[0], v[1], v[2]};
    if (model == kColourModelCmyk) {
        CmykToRgb(v, rgb);
    } else if (model == kColourModelHsv) {
        // The hue needs two bytes, low byte first: 44 and 1 make 300.
        HsvValue hsv = {uint16_t(v[0] | (v[1] << 8)), v[2], v[3]};
        rgb[0] = rgb[1] = rgb[2] = 0;
        HsvToRgb(hsv, rgb);
    }
    return RGB(rgb[0], rgb[1], rgb[2]);
}

// p is the percentage of the colour kept: 100 leaves it as it is and 0 gives white. A channel of
// 55 at 20 becomes 255 - 40 = 215.
COLORREF MixWithWhite(COLORREF colour, int32_t p) {
    auto ch = [p](int c) { return uint8_t(255 - MulDivRound(p, 255 - c, 100)); };
    return RGB(ch(GetRValue(colour)), ch(GetGValue(colour)), ch(GetBValue(colour)));
}

// Tints like MixWithWhite for p below 100 and leaves the strength alone from 100 up. It also
// changes state: the result is added to the current document if neither list has it, which can
// move that list.
COLORREF ComputeColourTint(COLORREF colour, int32_t p) {
    uint8_t c[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    for (auto& ch : c) {
        if (p < 100) ch = uint8_t(255 - MulDivRound(255 - ch, p, 100));
        // This applies at every p, so even an untinted 128 comes back as 127.
        if (ch == 128) ch = 127;
    }
    const uint8_t v[4] = {c[0], c[1], c[2], 0};
    FindOrAddColour(1, v, nullptr);
    return RGB(c[0], c[1], c[2]);
}

// The largest difference in any one channel, so it ranges from 0 to 255.
uint16_t ColourDistance(COLORREF a, COLORREF b) {
    int d[3] = {abs(int(GetRValue(a)) - GetRValue(b)), abs(int(GetGValue(a)) - GetGValue(b)),
                abs(int(GetBValue(a)) - GetBValue(b))};
    int m = d[0] > d[1] ? d[0] : d[1];
    return uint16_t(m > d[2] ? m : d[2]);
}

// Walks both lists in file order and returns an index; among equally near colours the first wins.
// It returns -1 when there are no colours.
int16_t FindNearestColourIndex(COLORREF rgb) {
    int best = 1000;
    int16_t result = -1;
    // Any nonzero start will do: it keeps a black first entry from looking like the second of two
    // blacks, which ends the walk.
    COLORREF before = 1;
    // Bounded by the number of colours, whatever colour the list starts with.
    int32_t total = gBuiltInCount + gCurrent->count;
    for (int32_t position = 0; position < total; ++position) {
        uint16_t index = ColourIndexFromFile(uint16_t(position));
        COLORREF c = GetColourRGB(index);
        if (c == 0 && before == 0) break;
        before = c;
        int d = ColourDistance(c, rgb);
        if (d < best) {
            best = d;
            result = int16_t(index);
            if (d == 0) break;
        }
    }
    return result;
}

// The digits are the COLORREF as a number, with blue first and red last, so pure red is written
// 0000FF. ParseCustomColourName reads the same order back.
void MakeCustomColourName(wchar_t* out, int capacity, COLORREF rgb) {
    wchar_t word[101] = {};
    GetLanguageString(18497, word, 100);
    swprintf(out, size_t(capacity), L"%ls%06X", word, unsigned(rgb & 0xFFFFFF));
}

int ParseCustomColourName(const wchar_t* name, COLORREF* value) {
    wchar_t word[101] = {};
    GetLanguageString(18497, word, 100);
    size_t n = wcslen(word);
    // Only the leading word decides whether the name matches. A name with the word but no hex
    // digits still returns 1, with the value 0.
    if (wcsncmp(name, word, n) != 0) return 0;
    const wchar_t* p = name + n;
    auto hex = [](wchar_t c) { return iswxdigit(c) != 0; };
    while (*p && !hex(*p)) ++p;
    uint32_t v = 0;
    for (; *p && hex(*p); ++p) v = v * 16 + uint32_t(*p <= L'9' ? *p - L'0' : (*p | 0x20) - L'a' + 10);
    if (value) *value = v;
    return 1;
}

namespace {

// Brush handles noted during a colour list edit, destroyed together or forgotten by setting count
// to 0. The array itself is kept for the next edit.
struct BrushHandleList {
    uint32_t* items = nullptr;
    uint32_t count = 0, capacity = 0;
    void Add(uint32_t h) {
        if (count == capacity) {
            auto* grown = static_cast<uint32_t*>(ReallocMem(items, (capacity + 10) * uint32_t(sizeof(uint32_t))));
            if (!grown) return;
            items = grown;
            capacity += 10;
        }
        items[count++] = h;
    }
    void DestroyAll() {
        for (uint32_t i = 0; i < count; ++i) {
            // DestroyEntryBrush expects an entry, so a temporary one carries the handle.
            ColourEntry e = {};
            e.brush = items[i];
            DestroyEntryBrush(e);
        }
        count = 0;
    }
};

BrushHandleList gAddedColourBrushes, gRemovedColourBrushes;

}  // namespace

uint32_t MakeColourEntryBrush(COLORREF rgb) { return StoreBrush(CreateBrushFromRecord(BrushSpec{kBrushSolid, rgb, 0, 0})); }
// While a snapshot is edited, new brushes are recorded here and those of dropped entries in
// RecordRemovedColourBrush, because the outcome is known only at EndColourListEdit.
void RecordAddedColourBrush(uint32_t brush) { gAddedColourBrushes.Add(brush); }
void RecordRemovedColourBrush(uint32_t brush) { gRemovedColourBrushes.Add(brush); }

// Starts an edit with a working copy whose entries share the live list's brush handles. The extra
// entry keeps the request above zero bytes for an empty list, so a null list means that memory ran
// out.
void SnapshotDocumentColours(uint16_t* count, ColourEntry** list) {
    *count = uint16_t(gCurrent->count);
    *list = static_cast<ColourEntry*>(AllocMem(uint32_t(gCurrent->count + 1) * uint32_t(sizeof(ColourEntry))));
    if (!*list) {
        *count = 0;
        return;
    }
    if (gCurrent->count) memcpy(*list, gCurrent->list, size_t(gCurrent->count) * sizeof(ColourEntry));
}

// Ends an edit. Confirming makes the working copy the document's list and destroys the removed
// brushes; cancelling destroys the added ones and frees the copy. The entries dropped either way
// are freed without their brushes, since the surviving list still uses them.
void EndColourListEdit(uint16_t* count, ColourEntry** list, bool confirm) {
    if (confirm) {
        if (gCurrent->list) {
            gAddedColourBrushes.count = 0;  // those brushes belong to the working copy now
            gRemovedColourBrushes.DestroyAll();
            // The index goes before the list: a later list at the same address could otherwise
            // pass for the one indexed.
            if (ColourIndex().list == gCurrent->list) ForgetColourIndex();
            FreeMem(gCurrent->list);
        }
        if (gCurrent != &gEmpty) {
            gCurrent->list = *list;
            gCurrent->count = *count;
        }
    } else if (*list) {
        gRemovedColourBrushes.count = 0;
        gAddedColourBrushes.DestroyAll();
        FreeMem(*list);
        *list = nullptr;
    }
}

int ColourListDiffers(uint16_t count, const ColourEntry* list) {
    if (count != gCurrent->count) return 1;
    if (count == 0) return 0;
    // Whole entries are compared, brush handles included, so an entry given a new brush differs
    // even if its colour is the same.
    return memcmp(list, gCurrent->list, size_t(count) * sizeof(ColourEntry)) != 0 ? 1 : 0;
}

// A grey text colour of 0 is reported as 0xFF000000, which cannot equal an RGB() result because
// the top byte is set.
COLORREF GetSysColorOrNone(int index) {
    const COLORREF c = GetSysColor(index);
    return index == COLOR_GRAYTEXT && c == 0 ? 0xFF000000 : c;
}

COLORREF AddToColorChannels(COLORREF colour, int amount) {
    // Clamps before narrowing to a byte, or sums would wrap: adding 40 to (230, 100, 0) gives
    // (255, 140, 40).
    auto channel = [amount](int v) { return BYTE(v + amount < 0 ? 0 : v + amount > 255 ? 255 : v + amount); };
    return RGB(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}
