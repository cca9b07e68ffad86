#include "docmodel/font_table.h"
#include "base/thread_roles.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <cwchar>

#include "base/int_math.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "base/code_pages.h"
#include "docmodel/format_tables.h"
#include "graphics/device_context.h"
#include "graphics/measure_contexts.h"
#include "graphics/fonts.h"
#include "services/char_classes.h"
#include "docmodel/document_heaps.h"
#include <vector>

namespace {

constexpr uint8_t kSymbolCharset = 2;

struct FontSlot {
    int32_t format;
    Document* doc;
    FontObject* fonts[3];
    uint32_t stamp;
};

FontSlot gSlots[kFontCacheSlots];
uint32_t gUseCounter = 0;

struct ContextState {
    DeviceContext* dc;
    int slot;
    int variant;
};
ContextState gMetrics = {nullptr, -1, 0};
ContextState gDrawing = {nullptr, -1, 0};
SelectedLineMetrics gLine = {};

void ClearSlot(int slot) {
    FontSlot& s = gSlots[slot];
    for (int v = 0; v < 3; ++v) {
        if (!s.fonts[v]) continue;
        if (gMetrics.dc && gMetrics.slot == slot && gMetrics.variant == v + 1) {
            SetDCFont(gMetrics.dc, nullptr);
            gMetrics = {nullptr, -1, 0};
        }
        if (gDrawing.dc && gDrawing.slot == slot && gDrawing.variant == v + 1) {
            SetDCFont(gDrawing.dc, nullptr);
            gDrawing = {nullptr, -1, 0};
        }
        DestroyFontObject(s.fonts[v]);
        s.fonts[v] = nullptr;
    }
    s.format = -1;
    s.doc = nullptr;
    s.stamp = 0;
}

int16_t VariantSize(const CharFormat& f, int variant) {
    return variant == 2 ? f.asianSize : variant == 3 ? f.complexSize : f.westernSize;
}
int16_t VariantFont(const CharFormat& f, int variant) {
    return variant == 2 ? f.asianFont : variant == 3 ? f.complexFont : f.westernFont;
}

bool ShowRevisionMarks(const Document* doc) {
    return (doc->outputOptions & 1) ? doc->tracking.showMarksInPrint : doc->tracking.showMarksOnScreen;
}

uint16_t MarkStyleFlags(int style) {
    switch (style) {
        case 2: return 0x0007;
        case 3: return 0x0080;
        case 4: return 0x0010;
        case 5: return 0x0050;
        case 6: return 0x0800;
        default: return 0;
    }
}

void BuildDescriptor(Document* doc, const CharFormat& f, int variant, FontDescriptor* d) {
    std::memset(d, 0, sizeof *d);
    int size = VariantSize(f, variant);
    if (f.baselineShift != 0) {
        size = MulDivRound(size, f.raisedSize, 100);
        if (size < 10) size = 10;
    }
    d->height = uint16_t(size);
    int fontIndex = VariantFont(f, variant);
    if (fontIndex < 0 || fontIndex >= doc->fonts.count) fontIndex = 0;
    const FontEntry* entry = doc->fonts.count ? &doc->fonts.items[fontIndex] : nullptr;
    uint16_t flags = uint16_t((f.attrFlags & 0x1FFF) | ((entry ? entry->flags & 0x07 : 0) << 13));
    if (variant != 1) {
        const uint16_t boldBit = variant == 2 ? 0x01 : 0x04;
        const uint16_t italicBit = variant == 2 ? 0x02 : 0x08;
        flags = uint16_t((flags & ~0x008F) | ((f.extraFlags & boldBit) ? 7 : 4) | ((f.extraFlags & italicBit) ? 0x80 : 0));
    }
    if (ShowRevisionMarks(doc)) {
        // Revision index 0 is the empty record: no revision.
        if (f.formatRevision > 0) flags |= MarkStyleFlags(doc->tracking.formatChangeMark);
        if (f.insertionRevision > 0) flags |= MarkStyleFlags(doc->tracking.insertionMark);
        if (f.deletionRevision > 0) flags |= MarkStyleFlags(doc->tracking.deletionMark);
    }
    d->style = flags;
    d->spacing = f.attrByteB;
    d->width = f.attrByteC;
    // Small capitals: lower-case letters are drawn as capitals of this
    // percentage of the size.
    if (f.widthScaling > 0 && f.widthScaling < 100) d->secondSize = f.widthScaling;
    d->charset = entry ? entry->charset : 0;
    FontEntry installed;
    LookupInstalledFontName(&installed, entry ? entry->name : L"");
    wcsncpy(d->faceName, installed.name, 31);
}

int SlotForVariant(Document* doc, int index, int variant) {
    if (index < 0 || index >= doc->charFormats.count) return -1;
    // The cache and its fonts are the main thread's: work beside it that
    // measures is done again there.
    if (IsOffMainThread()) {
        NoteMainThreadNeeded("a font of the cache");
        return -1;
    }
    CharFormat& f = doc->charFormats.items[index];
    if (f.westernSize < 0) f.westernSize = int16_t(-f.westernSize);

    int slot = f.fontCacheSlot < kFontCacheSlots ? f.fontCacheSlot : 0;
    bool found = gSlots[slot].format == index && gSlots[slot].doc == doc;
    if (!found) {
        for (int i = 0; i < kFontCacheSlots; ++i) {
            if (gSlots[i].format == index && gSlots[i].doc == doc) {
                slot = i;
                found = true;
                break;
            }
        }
    }
    if (found) {
        gSlots[slot].stamp = ++gUseCounter;
        f.fontCacheSlot = uint8_t(slot);
        if (gSlots[slot].fonts[variant - 1]) return slot;
    } else {
        slot = -1;
        for (int i = 0; i < kFontCacheSlots && slot < 0; ++i)
            if (!gSlots[i].fonts[0]) slot = i;
        if (slot < 0) {
            uint32_t oldest = gUseCounter;
            slot = 0;
            for (int i = 0; i < kFontCacheSlots; ++i) {
                if (gSlots[i].stamp < oldest) {
                    oldest = gSlots[i].stamp;
                    slot = i;
                }
            }
        }
        f.fontCacheSlot = uint8_t(slot);
    }

    FontDescriptor d;
    BuildDescriptor(doc, f, variant, &d);
    // A replaced slot loses all of its fonts: variants left from the
    // previous format would otherwise be served for the new one.
    if (!found) ClearSlot(slot);
    FontObject* font = CreateFontForDescriptor(doc->measuringDevice, d);
    if (!font) return -1;
    gSlots[slot].fonts[variant - 1] = font;
    gSlots[slot].format = index;
    gSlots[slot].doc = doc;
    gSlots[slot].stamp = ++gUseCounter;
    return slot;
}

int Select(Document* doc, int index, int variant, DeviceContext* dc) {
    const int slot = SlotForVariant(doc, index, variant);
    if (slot < 0) return 0;
    FontObject* font = gSlots[slot].fonts[variant - 1];
    if (gMetrics.dc == dc && gMetrics.slot == slot && gMetrics.variant == variant) {
        if (gDrawing.dc == dc && (gDrawing.slot != slot || gDrawing.variant != variant)) {
            SetDCFont(dc, font);
            gDrawing.slot = slot;
            gDrawing.variant = variant;
        }
        return 1;
    }
    gMetrics = {nullptr, -1, 0};
    SetDCFont(dc, font);
    FontMetrics m;
    if (!BindFontToDC(dc, font) || !UpdateFontMetrics(dc, font, &m)) return 0;
    gMetrics = {dc, slot, variant};
    gLine.ascent = int16_t(m.ascent + m.externalLeading);
    gLine.descent = int16_t(m.height - m.ascent);
    gLine.plainAscent = gLine.ascent;
    gLine.plainDescent = gLine.descent;
    gLine.font = font;
    const int offset = GetBaselineOffset(doc, index);
    if (offset < 0) gLine.descent = int16_t(gLine.descent - offset);
    else gLine.ascent = int16_t(gLine.ascent + offset);
    return 1;
}

int Realise(Document* doc, int index, int variant, DeviceContext* dc) {
    const int slot = SlotForVariant(doc, index, variant);
    if (slot < 0) return 0;
    if (gDrawing.dc == dc && gDrawing.slot == slot && gDrawing.variant == variant &&
        (gMetrics.dc != dc || (gMetrics.slot == slot && gMetrics.variant == variant)))
        return 1;
    SetDCFont(dc, gSlots[slot].fonts[variant - 1]);
    gDrawing = {dc, slot, variant};
    return 1;
}

bool SameName(const wchar_t* stored, const wchar_t* name) {
    wchar_t cut[kFaceNameLength + 1];
    wcsncpy(cut, name, kFaceNameLength);
    cut[kFaceNameLength] = 0;
    return CompareWideStrings(stored, cut, 0) == 0;
}

// The hash of a name as SameName compares it: its first units, case-folded.
uint32_t HashFontName(const wchar_t* name) {
    wchar_t folded[kFaceNameLength + 1];
    uint32_t n = 0;
    while (n < uint32_t(kFaceNameLength) && name[n]) {
        folded[n] = name[n];
        ++n;
    }
    folded[n] = 0;
    LowerWide(folded);
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < n; ++i) hash = (hash ^ uint16_t(folded[i])) * 16777619u;
    return hash;
}

// Open addressing over a document's font entries (entry + 1; 0 an empty
// slot), kept beside the table and checked against it on every use: a
// table replaced or grown behind its back is indexed afresh.
struct FontNameIndex {
    const Document* doc;
    const FontEntry* items;  // the table the index was built for
    int32_t count;
    int32_t firstFree;  // no free entry below this one unless released since
    uint32_t filled;    // slots in use, stale ones of refilled entries among them
    std::vector<int32_t> slots;
};
std::vector<FontNameIndex> gMainFontIndexes, gOffMainFontIndexes;
// The indexes of the main thread's documents, or of the one read beside it.
std::vector<FontNameIndex>& FontIndexes() { return IsOffMainThread() ? gOffMainFontIndexes : gMainFontIndexes; }

FontNameIndex* ExistingFontIndex(const Document* doc) {
    for (FontNameIndex& index : FontIndexes())
        if (index.doc == doc) return &index;
    return nullptr;
}

uint32_t SlotMask(const FontNameIndex* index) { return uint32_t(index->slots.size()) - 1; }

void IndexFontEntry(FontNameIndex* index, const FontEntry* items, int entry) {
    const uint32_t mask = SlotMask(index);
    uint32_t at = HashFontName(items[entry].name) & mask;
    while (index->slots[at]) at = (at + 1) & mask;
    index->slots[at] = entry + 1;
    ++index->filled;
}

// The lowest entry after `after` that matches `name`; a refilled entry may
// stand in the run of its old name too, so each one is checked.
int LowestMatch(const FontNameIndex* index, const DocTable<FontEntry>& t, const wchar_t* name, int after) {
    const uint32_t mask = SlotMask(index);
    int best = -1;
    for (uint32_t at = HashFontName(name) & mask; index->slots[at]; at = (at + 1) & mask) {
        const int i = index->slots[at] - 1;
        if (i > after && i < t.count && (best < 0 || i < best) && SameName(t.items[i].name, name)) best = i;
    }
    return best;
}

// Builds the index afresh for the table as it stands, with room for twice
// its entries.
FontNameIndex* BuildFontIndex(Document* doc) {
    FontNameIndex* index = ExistingFontIndex(doc);
    if (!index) {
        FontIndexes().push_back(FontNameIndex{});
        index = &FontIndexes().back();
        index->doc = doc;
    }
    const DocTable<FontEntry>& t = doc->fonts;
    size_t slots = 64;
    while (slots < size_t(t.count) * 2 + 16) slots *= 2;
    index->slots.assign(slots, 0);
    index->items = t.items;
    index->count = t.count;
    index->filled = 0;
    index->firstFree = t.count;
    for (int i = 0; i < t.count; ++i) {
        IndexFontEntry(index, t.items, i);
        if ((t.items[i].flags & kFontEntryFree) && index->firstFree == t.count) index->firstFree = i;
    }
    return index;
}

FontNameIndex* CurrentFontIndex(Document* doc) {
    FontNameIndex* index = ExistingFontIndex(doc);
    if (index && index->items == doc->fonts.items && index->count == doc->fonts.count) return index;
    return BuildFontIndex(doc);
}

void NoteFontEntry(Document* doc, FontNameIndex* index, int entry, bool added) {
    const DocTable<FontEntry>& t = doc->fonts;
    if ((index->filled + 1) * 2 > SlotMask(index)) {
        BuildFontIndex(doc);
        return;
    }
    index->items = t.items;
    index->count = t.count;
    if (added) IndexFontEntry(index, t.items, entry);
}

void DropFontIndexes(const Document* doc) {
    std::vector<FontNameIndex>& indexes = FontIndexes();
    for (size_t i = 0; i < indexes.size();) {
        if (!doc || indexes[i].doc == doc) {
            indexes[i] = std::move(indexes.back());
            indexes.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace

uint32_t NextCacheStamp() { return ++gUseCounter; }
const SelectedLineMetrics& GetSelectedLineMetrics() { return gLine; }

const FontEntry* FindInstalledFont(const wchar_t* name, uint8_t* charset) {
    wchar_t buffer[256];
    wcsncpy(buffer, name, 255);
    buffer[255] = 0;
    // A script word after the family name ("Arial CE") picks the charset.
    int suffixCharset = -1;
    if (wchar_t* blank = wcsrchr(buffer, L' ')) {
        suffixCharset = ScriptNameToCharset(blank + 1);
        if (suffixCharset >= 0) *blank = 0;
    }
    int count = 0;
    const FontEntry* fonts = GetInstalledFonts(&count);
    for (int i = 0; i < count; ++i) {
        if (CompareWideStrings(fonts[i].name, buffer, 0) != 0) continue;
        if (charset) {
            if (suffixCharset < 0) *charset = fonts[i].charset;
            else *charset = fonts[i].charset == kSymbolCharset ? kSymbolCharset : uint8_t(suffixCharset);
        }
        return &fonts[i];
    }
    if (charset) *charset = 0;
    return nullptr;
}

int LookupInstalledFontName(FontEntry* out, const wchar_t* name) {
    int count = 0;
    const FontEntry* fonts = GetInstalledFonts(&count);
    for (int i = 0; i < count; ++i) {
        if (CompareWideStrings(fonts[i].name, name, 0) == 0) {
            wcsncpy(out->name, fonts[i].name, kFaceNameLength);
            out->name[kFaceNameLength] = 0;
            return 1;
        }
    }
    wcsncpy(out->name, name, kFaceNameLength);
    out->name[kFaceNameLength] = 0;
    return 0;
}

int FindOrAddFont(Document* doc, const wchar_t* name) {
    if (!name || !name[0]) return 0;
    DocTable<FontEntry>& t = doc->fonts;
    FontNameIndex* index = CurrentFontIndex(doc);
    int slot = LowestMatch(index, t, name, -1);
    if (slot >= 0 && !(t.items[slot].flags & kFontEntryFree)) return slot;
    while (slot < 0 && index->firstFree < t.count) {
        if (t.items[index->firstFree].flags & kFontEntryFree) slot = index->firstFree;
        else ++index->firstFree;
    }
    const bool appended = slot < 0;
    if (appended) {
        // Room for half as many again, so that a long table is not copied
        // once for every name added to it.
        auto* items = static_cast<FontEntry*>(
            GrowDocumentTable(doc, t.items, t.count, sizeof(FontEntry), t.count + 1 + t.count / 2, true));
        if (!items) return 0;
        t.items = items;
        slot = t.count++;
    }
    FontEntry& e = t.items[slot];
    const bool renamed = !appended && !SameName(e.name, name);
    std::memset(&e, 0, sizeof e);
    LookupInstalledFontName(&e, name);
    uint8_t charset = 0;
    if (const FontEntry* installed = FindInstalledFont(e.name, &charset)) {
        e.flags = installed->flags & uint8_t(~kFontEntryFree);
        e.charset = charset;
    }
    NoteFontEntry(doc, index, slot, appended || renamed);
    return slot;
}

int FindFontByName(Document* doc, const wchar_t* name, int after) {
    if (!name || !name[0]) return -1;
    DocTable<FontEntry>& t = doc->fonts;
    return LowestMatch(CurrentFontIndex(doc), t, name, after);
}

void ReleaseFontEntry(Document* doc, int entry) {
    if (entry < 0 || entry >= doc->fonts.count) return;
    doc->fonts.items[entry].flags |= kFontEntryFree;
    if (FontNameIndex* index = ExistingFontIndex(doc); index && index->firstFree > entry) index->firstFree = entry;
}

int CopyFontToDocument(Document* source, Document* target, int index) {
    if (index < 0 || index >= source->fonts.count) index = 0;
    if (source->fonts.count == 0) return 0;
    return FindOrAddFont(target, source->fonts.items[index].name);
}

int GetScriptVariantOfChar(wchar_t c, const CharFormat* f) {
    if (c == 0) return 1;
    const int kind = GetCharBlockKind(c);
    if (kind != 0) return kind;
    if (f->extraFlags & 0x10) return 2;
    if (f->extraFlags & 0x20) return 3;
    return 1;
}

bool IsSameFontVariant(Document* doc, int formatIndex, wchar_t a, wchar_t b) {
    if (formatIndex < 0 || formatIndex >= doc->charFormats.count) return true;
    const CharFormat* f = &doc->charFormats.items[formatIndex];
    return GetScriptVariantOfChar(a, f) == GetScriptVariantOfChar(b, f);
}

int GetBaselineOffset(Document* doc, int formatIndex) {
    if (formatIndex < 0 || formatIndex >= doc->charFormats.count) return 0;
    const CharFormat& f = doc->charFormats.items[formatIndex];
    if (f.baselineShift == 0) return 0;
    return MulDivRound(MulDivRound(1200, f.westernSize, 720), f.baselineShift, 100);
}

int BaselineShiftForDistance(int distance, int size) { return size > 0 ? MulDivRound(distance, 60, size) : 0; }

int BaselineDistanceOfShift(int shift, int size) { return MulDivRound(size, shift, 60); }

int GetCachedFontSlotForChar(Document* doc, int formatIndex, wchar_t c) {
    if (formatIndex < 0 || formatIndex >= doc->charFormats.count) return -1;
    return SlotForVariant(doc, formatIndex, GetScriptVariantOfChar(c, &doc->charFormats.items[formatIndex]));
}

int GetCachedFontSlot(Document* doc, int formatIndex) { return SlotForVariant(doc, formatIndex, 1); }

int SelectCharFormatFont(Document* doc, int formatIndex, wchar_t c, DeviceContext* dc) {
    if (formatIndex < 0 || formatIndex >= doc->charFormats.count) return 0;
    return Select(doc, formatIndex, GetScriptVariantOfChar(c, &doc->charFormats.items[formatIndex]), dc);
}

int SelectCharFormatMainFont(Document* doc, int formatIndex, DeviceContext* dc) {
    return Select(doc, formatIndex, 1, dc);
}

int RealiseFontForFormat(Document* doc, int formatIndex, wchar_t c, DeviceContext* dc) {
    if (formatIndex < 0 || formatIndex >= doc->charFormats.count) return 0;
    return Realise(doc, formatIndex, GetScriptVariantOfChar(c, &doc->charFormats.items[formatIndex]), dc);
}

int RealiseMainFontForFormat(Document* doc, int formatIndex, DeviceContext* dc) {
    return Realise(doc, formatIndex, 1, dc);
}

void ReleaseMeasureContext(DeviceContext* dc) {
    if (!dc) return;
    if (gMetrics.dc == dc || gDrawing.dc == dc) SetDCFont(dc, nullptr);
    if (gMetrics.dc == dc) gMetrics = {nullptr, -1, 0};
    if (gDrawing.dc == dc) gDrawing = {nullptr, -1, 0};
}

void FlushFontCache(Document* doc) {
    // The name indexes go too: a closed document's table goes with it.
    DropFontIndexes(doc);
    // Beside the main thread only the indexes are that thread's: the cache
    // holds none of its document's fonts (see SlotForVariant).
    if (IsOffMainThread()) return;
    for (DeviceContext* dc : {GetScreenMeasureContext(), GetPrinterMeasureContext(), GetOffscreenViewContext()})
        if (dc) SetDCFont(dc, GetStockFont(13));
    gMetrics = {nullptr, -1, 0};
    for (int i = 0; i < kFontCacheSlots; ++i)
        if ((gSlots[i].fonts[0] || gSlots[i].fonts[1] || gSlots[i].fonts[2]) && (!doc || gSlots[i].doc == doc))
            ClearSlot(i);
        else if (gSlots[i].doc == doc && doc)
            gSlots[i].doc = nullptr, gSlots[i].format = -1;
}

void ReleaseFontsOfFreeFormats(Document* doc) {
    if (IsOffMainThread()) return;  // the cache holds none of its fonts
    for (int i = 0; i < doc->charFormats.count; ++i) {
        const CharFormat& f = doc->charFormats.items[i];
        const int slot = f.fontCacheSlot;
        if (f.westernSize < 0 && slot < kFontCacheSlots && gSlots[slot].format == i && gSlots[slot].doc == doc)
            ClearSlot(slot);
    }
}
