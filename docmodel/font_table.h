// The document's font table (face names interned by case-insensitive
// match) and the process-wide font cache through which layout, rendering
// and measuring get a realised font for a character format.
#pragma once
#include <cstdint>

struct Document;
struct CharFormat;
struct DeviceContext;
struct FontObject;

constexpr int kFaceNameLength = 29;

struct FontEntry {
    wchar_t name[kFaceNameLength + 1];
    uint8_t flags;  // bit 7 free entry (document tables); bits 0-2 class bits
    uint8_t charset;
    uint8_t extra[2];  // the installed-font list sets the last one to 255
};
static_assert(sizeof(FontEntry) == 64, "font entries are 64 bytes");

constexpr uint8_t kFontEntryFree = 0x80;
constexpr int kFontCacheSlots = 128;

const FontEntry* FindInstalledFont(const wchar_t* name, uint8_t* charset);
int LookupInstalledFontName(FontEntry* out, const wchar_t* name);
int FindOrAddFont(Document* doc, const wchar_t* name);
// The first entry after `after` whose name matches `name` as FindOrAddFont
// matches names (free entries too), or -1.
int FindFontByName(Document* doc, const wchar_t* name, int after);
// Marks an entry free, for FindOrAddFont to fill again.
void ReleaseFontEntry(Document* doc, int entry);
int CopyFontToDocument(Document* source, Document* target, int index);

int GetScriptVariantOfChar(wchar_t c, const CharFormat* f);
bool IsSameFontVariant(Document* doc, int formatIndex, wchar_t a, wchar_t b);
int GetBaselineOffset(Document* doc, int formatIndex);
// The baseline shift that sets text `distance` off its baseline at font size
// `size` (any one unit for both), and back: GetBaselineOffset raises by
// size x shift / 60.
int BaselineShiftForDistance(int distance, int size);
int BaselineDistanceOfShift(int shift, int size);
int GetCachedFontSlotForChar(Document* doc, int formatIndex, wchar_t c);
int GetCachedFontSlot(Document* doc, int formatIndex);
int SelectCharFormatFont(Document* doc, int formatIndex, wchar_t c, DeviceContext* dc);
int SelectCharFormatMainFont(Document* doc, int formatIndex, DeviceContext* dc);
int RealiseFontForFormat(Document* doc, int formatIndex, wchar_t c, DeviceContext* dc);
int RealiseMainFontForFormat(Document* doc, int formatIndex, DeviceContext* dc);
void ReleaseMeasureContext(DeviceContext* dc);
void FlushFontCache(Document* doc);
void ReleaseFontsOfFreeFormats(Document* doc);

// Line metrics left by the last SelectCharFormatFont, in logical units.
struct SelectedLineMetrics {
    int16_t ascent;
    int16_t descent;
    int16_t plainAscent;
    int16_t plainDescent;
    FontObject* font;  // the bound font: its widths through GetCharWidthCached
};
const SelectedLineMetrics& GetSelectedLineMetrics();

// The use counter shared by the font, pen and brush caches.
uint32_t NextCacheStamp();
