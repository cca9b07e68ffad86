#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "graphics/device_context.h"
#include "graphics/measure_contexts.h"
#include "graphics/fonts.h"
#include "graphics/text_runs.h"
#include "services/char_classes.h"
#include "view/document_life.h"

namespace {
struct DocDeleter {
    void operator()(Document* d) const {
        FlushFontCache(d);
        FreeDocument(d);
    }
};
using DocPtr = std::unique_ptr<Document, DocDeleter>;

int FormatWith(Document* d, const wchar_t* face, int size, uint16_t flags = 4) {
    CharFormat f = d->charFormats.items[0];
    f.westernFont = int16_t(FindOrAddFont(d, face));
    f.westernSize = int16_t(size);
    f.attrFlags = flags;
    return FindOrAddCharFormat(d, &f, -1);
}

int Width(Document* d, int format, const wchar_t* text) {
    DeviceContext* dc = d->measuringDevice;
    EXPECT_EQ(SelectCharFormatFont(d, format, text[0], dc), 1);
    SIZE size;
    MeasureTextRun(dc, text, int(wcslen(text)), &size);
    return size.cx;
}
}  // namespace

TEST(FontTable, InterningNames) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    EXPECT_EQ(FindOrAddFont(d, L""), 0);
    EXPECT_EQ(FindOrAddFont(d, L"times new roman"), 0);
    const int arial = FindOrAddFont(d, L"Arial");
    EXPECT_EQ(arial, 2);
    EXPECT_EQ(FindOrAddFont(d, L"ARIAL"), arial);

    // A 40-character name is kept to 29 and found again by them.
    const wchar_t* longName = L"Abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    const int longIndex = FindOrAddFont(d, longName);
    EXPECT_EQ(wcslen(d->fonts.items[longIndex].name), size_t(kFaceNameLength));
    EXPECT_EQ(FindOrAddFont(d, L"Abcdefghijklmnopqrstuvwxyz012"), longIndex);
    EXPECT_EQ(d->fonts.items[longIndex].charset, 0);

    // A freed entry with a matching name is refilled in place; any other
    // new name takes the first free entry.
    ReleaseFontEntry(d, arial);
    EXPECT_EQ(FindOrAddFont(d, L"arial"), arial);
    EXPECT_FALSE(d->fonts.items[arial].flags & kFontEntryFree);
    ReleaseFontEntry(d, arial);
    EXPECT_EQ(FindOrAddFont(d, L"Courier New"), arial);
    EXPECT_EQ(CopyFontToDocument(d, d, arial), arial);
}

// The hashed index must follow the table through growth, refilled entries
// and a table replaced behind its back.
TEST(FontTable, LongTablesRefilledAndReplacedEntries) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const int base = d->fonts.count;
    wchar_t name[32];
    for (int i = 0; i < 3000; ++i) {
        swprintf(name, 32, L"Face %d", i);
        ASSERT_EQ(FindOrAddFont(d, name), base + i);
    }
    for (int i = 0; i < 3000; i += 7) {
        swprintf(name, 32, L"FACE %d", i);
        ASSERT_EQ(FindOrAddFont(d, name), base + i) << i;
    }
    EXPECT_EQ(d->fonts.count, base + 3000);

    // A released entry takes the next new name; its old name is gone.
    ReleaseFontEntry(d, base + 10);
    EXPECT_EQ(FindOrAddFont(d, L"Other Face"), base + 10);
    EXPECT_EQ(FindOrAddFont(d, L"other face"), base + 10);
    EXPECT_EQ(FindFontByName(d, L"Face 10", -1), -1);
    EXPECT_EQ(FindOrAddFont(d, L"Face 10"), base + 3000);

    // A table put in place by another reader, with a name twice.
    const int count = 3;
    auto* items = static_cast<FontEntry*>(GrowDocumentTable(d, nullptr, 0, sizeof(FontEntry), count, true));
    ASSERT_NE(items, nullptr);
    wcscpy(items[0].name, L"Alpha");
    wcscpy(items[1].name, L"Beta");
    wcscpy(items[2].name, L"alpha");
    d->fonts.items = items;
    d->fonts.count = count;
    EXPECT_EQ(FindFontByName(d, L"ALPHA", -1), 0);
    EXPECT_EQ(FindFontByName(d, L"ALPHA", 0), 2);
    EXPECT_EQ(FindFontByName(d, L"ALPHA", 2), -1);
    EXPECT_EQ(FindOrAddFont(d, L"beta"), 1);
    EXPECT_EQ(FindOrAddFont(d, L"Face 5"), 3);
}

TEST(FontTable, InstalledFontsAndCharsetSuffixes) {
    uint8_t charset = 99;
    const FontEntry* arial = FindInstalledFont(L"Arial", &charset);
    ASSERT_NE(arial, nullptr) << "the test set-up maps Arial to an installed font";
    EXPECT_EQ(charset, arial->charset);
    EXPECT_EQ(FindInstalledFont(L"Arial CE", &charset), arial);
    EXPECT_EQ(charset, 238);
    EXPECT_EQ(FindInstalledFont(L"Arial CYR", &charset), arial);
    EXPECT_EQ(charset, 204);
    EXPECT_EQ(FindInstalledFont(L"No Such Face Here", &charset), nullptr);
    EXPECT_EQ(charset, 0);

    FontEntry e;
    EXPECT_EQ(LookupInstalledFontName(&e, L"arial"), 1);
    EXPECT_EQ(wcscmp(e.name, arial->name), 0);
    EXPECT_EQ(LookupInstalledFontName(&e, L"Arial CE"), 0);
    EXPECT_EQ(wcscmp(e.name, L"Arial CE"), 0);

    DocPtr doc(NewDocument(nullptr, 0));
    const int ce = FindOrAddFont(doc.get(), L"Arial CE");
    EXPECT_EQ(doc->fonts.items[ce].charset, 238);
}

TEST(FontCache, BaselineOffsetAndVariants) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    CharFormat f = d->charFormats.items[0];
    f.baselineShift = 33;
    f.raisedSize = 58;
    const int sup = FindOrAddCharFormat(d, &f, -1);
    EXPECT_EQ(GetBaselineOffset(d, sup), 92);
    EXPECT_EQ(GetBaselineOffset(d, 0), 0);
    f.baselineShift = -33;
    EXPECT_EQ(GetBaselineOffset(d, FindOrAddCharFormat(d, &f, -1)), -92);

    // The script of a character's Unicode block decides; characters of a
    // neutral block (Armenian here) follow the format's preference bits.
    CharFormat neutral = d->charFormats.items[0];
    const wchar_t kNeutral = 0x0531;
    ASSERT_EQ(GetCharBlockKind(kNeutral), 0);
    EXPECT_EQ(GetScriptVariantOfChar(0, &neutral), 1);
    EXPECT_EQ(GetScriptVariantOfChar(L'a', &neutral), 1);
    EXPECT_EQ(GetScriptVariantOfChar(wchar_t(0x05D0), &neutral), 3);
    EXPECT_EQ(GetScriptVariantOfChar(kNeutral, &neutral), 1);
    neutral.extraFlags = 0x10;
    EXPECT_EQ(GetScriptVariantOfChar(kNeutral, &neutral), 2);
    EXPECT_EQ(GetScriptVariantOfChar(L'a', &neutral), 1);
    neutral.extraFlags = 0x20;
    EXPECT_EQ(GetScriptVariantOfChar(kNeutral, &neutral), 3);
    EXPECT_FALSE(IsSameFontVariant(d, 0, L'a', wchar_t(0x05D0)));
}

// Widths come from the metric-compatible fonts the set-up maps, so they are
// the same on every machine.
TEST(FontCache, MeasuresWithRealFonts) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const int times = FormatWith(d, L"Times New Roman", 200);
    const int arial = FormatWith(d, L"Arial", 200);
    const int courier = FormatWith(d, L"Courier New", 200);
    const int bold = FormatWith(d, L"Arial", 200, 7);

    const int wTimes = Width(d, times, L"Hello");
    const int wArial = Width(d, arial, L"Hello");
    const int wCourier = Width(d, courier, L"Hello");
    const int wBold = Width(d, bold, L"Hello");
    // Even on the 96-dpi screen context (12.5 units a pixel; 12 point is an
    // em of 16 pixels) the widths are the faces' design widths at a 200-unit
    // em, each rounded to a unit, not the hinted glyphs' whole pixels.
    ASSERT_EQ(GetDCCaps(d->measuringDevice, LOGPIXELSX), 96);
    EXPECT_EQ(wCourier, 600);  // 5 cells of 0.6 em
    EXPECT_EQ(wTimes, 445);    // 2.222 em
    EXPECT_EQ(wArial, 454);    // 2.278 em
    EXPECT_EQ(wBold, 489);     // 2.445 em
    EXPECT_GT(wBold, wArial);

    const SelectedLineMetrics& m = GetSelectedLineMetrics();
    EXPECT_GT(m.ascent, 0);
    EXPECT_GT(m.descent, 0);
    ASSERT_NE(m.font, nullptr);
    EXPECT_EQ(GetCharWidthCached(m.font, L'W'), 189);  // Arial Bold W, 0.944 em

    // The same format again is served from its slot.
    const int slot = GetCachedFontSlot(d, arial);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(GetCachedFontSlot(d, arial), slot);
    EXPECT_EQ(d->charFormats.items[arial].fontCacheSlot, slot);
}

// Small capitals measure (and draw) lower-case letters as capitals of the
// smaller size, capitals as they are.
TEST(FontCache, SmallCapitalsSetLowerCaseAsSmallerCapitals) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const int plain = FormatWith(d, L"Arial", 200);
    CharFormat f = d->charFormats.items[plain];
    f.widthScaling = 80;
    const int small = FindOrAddCharFormat(d, &f, -1);
    ASSERT_NE(small, plain);
    const int capitals = Width(d, plain, L"SMALL");
    EXPECT_EQ(Width(d, small, L"SMALL"), capitals);
    EXPECT_NEAR(Width(d, small, L"small"), capitals * 8 / 10, 3);
    EXPECT_GT(Width(d, small, L"small"), Width(d, plain, L"small"));
}

TEST(FontCache, FullCacheReplacesTheOldestSlot) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    FlushFontCache(nullptr);
    int formats[129];
    for (int i = 0; i < 129; ++i) formats[i] = FormatWith(d, L"Arial", 100 + i);
    int slots[128];
    for (int i = 0; i < 128; ++i) {
        slots[i] = GetCachedFontSlot(d, formats[i]);
        ASSERT_GE(slots[i], 0);
    }
    // Select the second into the context, then use all others again so
    // that the second's slot is the oldest.
    ASSERT_EQ(SelectCharFormatMainFont(d, formats[1], d->measuringDevice), 1);
    for (int i = 0; i < 128; ++i) {
        if (i != 1) {
            EXPECT_EQ(GetCachedFontSlot(d, formats[i]), slots[i]);
        }
    }
    EXPECT_EQ(GetCachedFontSlot(d, formats[128]), slots[1]);
    // The replaced font was taken out of the context that held it, and the
    // format whose slot went is served again on demand.
    EXPECT_EQ(d->measuringDevice->currentFont, GetStockFont(13));
    EXPECT_EQ(SelectCharFormatMainFont(d, formats[1], d->measuringDevice), 1);
    FlushFontCache(d);
    EXPECT_EQ(d->measuringDevice->currentFont, GetStockFont(13));
}
