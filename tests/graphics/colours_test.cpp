// Colour indices, the built-in list and its fallback, and the colour models.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "graphics/colours.h"

namespace {

// Checks how colours are numbered, looked up and added across the built-in list and a document's
// own list, and how the colour models convert. The fixture loads ten built-in lines before each of
// its tests, and a test then selects a document so that lookups see both lists. Built-in indices
// start at 0 and document indices at 512. FindOrAddColour returns the index minus one, so the
// tests add one back or subtract 511 to get a list position. The larger test compares its answers
// with a plain walk over the list.
const wchar_t* const kTen[] = {L"1 0 0 0 Black",     L"1 0 0 255 Blue",   L"1 0 255 255 Turquoise",
                               L"1 255 0 0 Red",     L"1 255 0 255 Pink", L"1 255 255 0 Yellow",
                               L"1 255 255 255 White", L"2 whatever",     L"1 0 128 0 Green",
                               L"1 128 0 0 Dark Red with a very long name"};

class Colours : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the fixed indices below can rely
    // on all ten lines having been loaded in order.
    void SetUp() override { ASSERT_EQ(LoadBuiltInColoursFromLines(kTen, 10), 1); }
    // The document's list is on the heap and the built-in list is shared by the whole program, so
    // both are released here. Otherwise the next test would start with this one's colours.
    void TearDown() override {
        FreeDocumentColours(&document);
        FreeBuiltInColours();
    }
    DocumentColours document;
};

}  // namespace

TEST_F(Colours, IndexRulesAndFilePositions) {
    SelectDocumentColours(&document);
    const uint8_t a[4] = {1, 2, 3, 0}, b[4] = {4, 5, 6, 0}, c[4] = {7, 8, 9, 0};
    wchar_t n1[20] = L"One", n2[20] = L"Two", n3[20] = L"Three";
    // The first document colour has index 512 and the call returns 511. The third, added two lines
    // down, is 514 by the same rule.
    EXPECT_EQ(FindOrAddColour(1, a, n1) + 1, 512);
    FindOrAddColour(1, b, n2);
    EXPECT_EQ(FindOrAddColour(1, c, n3) + 1, 514);
    EXPECT_EQ(GetColourEntry(9), &GetColourEntry(9)[0]);
    EXPECT_EQ(GetColourRGB(3), RGB(255, 0, 0));
    EXPECT_EQ(GetColourRGB(10), RGB(0, 0, 0));   // past the built-ins: entry 0
    EXPECT_EQ(GetColourRGB(514), RGB(7, 8, 9));
    // Three colours were added, 512 to 514, so 515 is just past the document's list and also falls
    // back to black.
    EXPECT_EQ(GetColourRGB(515), RGB(0, 0, 0));
    EXPECT_EQ(GetColourEntry(7)->name[0], 0);    // a line of model 2 stays empty
    // The long name in the last line is cut to 19 characters.
    EXPECT_EQ(wcslen(GetColourEntry(9)->name), 19u);
    // File positions run on from the built-ins without the gap up to 512: with ten built-ins, 513
    // becomes 10 + (513 - 512) = 11. The reverse call depends on the same built-in count.
    EXPECT_EQ(ColourIndexToFile(513), 11);
    EXPECT_EQ(ColourIndexFromFile(11), 513);
    EXPECT_EQ(ColourIndexToFile(0), 0);
    EXPECT_EQ(ColourIndexFromFile(0), 0);
    EXPECT_EQ(FindColourByName(L"Red"), 3);
    // Names are matched with their case. The next line shows that the selected document's names
    // are searched as well.
    EXPECT_EQ(FindColourByName(L"red"), -1);
    EXPECT_EQ(FindColourByName(L"Two"), 513);
    EXPECT_NE(GetColourBrush(3), nullptr);
    // A negative index counts as built-in, so the test for "built-in" is no proof that an index is
    // in range.
    EXPECT_EQ(IsBuiltInColour(-5), 1);
}

TEST_F(Colours, FindOrAddMatchesModelAndBytes) {
    SelectDocumentColours(&document);
    const uint8_t red[4] = {255, 0, 0, 0};
    EXPECT_EQ(FindOrAddColour(1, red, nullptr), 2);  // built-in 3, returned minus one
    EXPECT_EQ(document.count, 0);
    FindOrAddColour(0, red, nullptr);  // same bytes, other model: added
    EXPECT_EQ(document.count, 1);
    // A tint is not a pure calculation: the resulting colour is stored in the selected document,
    // which is why the count goes from 1 to 2.
    EXPECT_EQ(ComputeColourTint(RGB(128, 128, 128), 100), RGB(127, 127, 127));
    EXPECT_EQ(document.count, 2);
    SelectBuiltInColoursOnly();
    EXPECT_EQ(FindOrAddColour(1, red, nullptr), 2);
}

TEST_F(Colours, CopyBetweenDocumentsRenamesOnConflict) {
    DocumentColours source, target;
    const uint8_t blue[4] = {0, 0, 200, 0}, other[4] = {9, 9, 9, 0};
    wchar_t name[20] = L"Blue 2", name2[20] = L"Blue 2";
    SelectDocumentColours(&source);
    FindOrAddColour(1, blue, name);
    SelectDocumentColours(&target);
    FindOrAddColour(1, other, name2);
    // Index 512 of the target is already taken by a different colour with the same name. The copy
    // therefore lands at 513, and its trailing number is changed instead of a second "Blue 2"
    // appearing. Unlike FindOrAddColour, this call returns the index itself.
    uint16_t copied = CopyColourBetweenDocuments(&source, &target, 512);
    EXPECT_EQ(copied, 513);
    EXPECT_STREQ(GetColourEntry(513)->name, L"Blue 1");
    FreeDocumentColours(&source);
    FreeDocumentColours(&target);
}

TEST(ColourModels, ConversionsOnTheirScales) {
    int32_t h, l, s;
    RgbToHls(0x808080, &h, &l, &s);
    EXPECT_EQ(h, 160);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(l, 120);
    // 120 * 255 / 240 is 127.5 and is cut to 127, so the grey 0x80 comes back from the round trip
    // as 0x7F.
    EXPECT_EQ(HlsToRgb(160, 120, 0), COLORREF(0x7F7F7F));
    // A COLORREF holds red in its low byte, so 0x0000FF is pure red, with hue 0.
    RgbToHls(0x0000FF, &h, &l, &s);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(l, 120);
    EXPECT_EQ(s, 240);
    EXPECT_EQ(HlsToRgb(0, 120, 240), COLORREF(0x0000FF));
    // Starting from ones makes sure that the zero expected for blue was really written.
    uint8_t rgb[3] = {1, 1, 1};
    HsvToRgb({360, 255, 255}, rgb);  // sextant 0
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[2], 0);
    const uint8_t orange[3] = {255, 128, 0};
    HsvValue hsv;
    RgbToHsv(orange, &hsv);
    EXPECT_EQ(hsv.hue, 31);
    uint8_t cmyk[4];
    RgbToCmyk(orange, cmyk);
    uint8_t back[3];
    CmykToRgb(cmyk, back);
    EXPECT_EQ(back[1], 128);
    EXPECT_EQ(MixWithWhite(RGB(0, 0, 0), 50), RGB(127, 127, 127));
    // The channels differ by 3, 10 and 1. The expected 10 is not their sum, which would be 14.
    EXPECT_EQ(ColourDistance(RGB(10, 20, 30), RGB(13, 10, 31)), 10);
}

TEST(ColourModels, BuiltInListFallsBackWithoutTheLanguageFile) {
    // The result 0 reports that the list was not read from the language file, yet a usable list is
    // in place, as the next line checks.
    EXPECT_EQ(LoadBuiltInColours(), 0);  // the language file has no list here
    EXPECT_GT(GetBuiltInColourCount(), 0);
    EXPECT_EQ(GetColourRGB(0), RGB(0, 0, 0));
    EXPECT_EQ(FindNearestColourIndex(RGB(250, 2, 3)), FindColourByName(L"Red"));
    FreeBuiltInColours();
    EXPECT_EQ(GetColourRGB(5), RGB(0, 0, 0));  // no list at all: a defined black
}

namespace {

// The lowest document entry of that model and bytes, as a walk over the list finds it; -1 none.
int WalkedColour(const DocumentColours& d, uint8_t model, const uint8_t v[4]) {
    // Walking upwards and returning at the first match gives the lowest of several duplicates. The
    // fourth byte is compared for CMYK only.
    for (int32_t i = 0; i < d.count; ++i)
        if (d.list[i].model == model && memcmp(d.list[i].value, v, model == kColourModelCmyk ? 4 : 3) == 0) return i;
    return -1;
}

}  // namespace

TEST_F(Colours, ManyColoursAreFoundAsTheWalkFindsThem) {
    // Thousands of entries, with duplicates, the same bytes under other models,
    // and fourth bytes that count only for CMYK.
    constexpr int kCount = 3000;
    ColourEntry* list = static_cast<ColourEntry*>(calloc(kCount, sizeof(ColourEntry)));
    for (int i = 0; i < kCount; ++i) {
        // Entry 1701 repeats entry 1 in model and first three bytes. Its fourth byte is 99 instead
        // of 1, which model 1 ignores, so the lower entry must be found. For CMYK entries that
        // byte makes the repeat a different colour.
        const int k = i % 1700;  // entries from 1700 on repeat earlier ones
        list[i].model = uint8_t(k % 3 == 0 ? kColourModelCmyk : k % 3 == 1 ? 1 : 0);
        // The number is split over two bytes to keep entries below 1700 distinct: 300 gives 44 and
        // 1.
        list[i].value[0] = uint8_t(k), list[i].value[1] = uint8_t(k >> 8), list[i].value[2] = 7;
        list[i].value[3] = uint8_t(i >= 1700 ? 99 : k % 5);
    }
    // The document gets its own copy, so the local array can be freed at once and TearDown
    // releases only the copy.
    document.list = CopyColourList(list, kCount);
    document.count = kCount;
    free(list);
    SelectDocumentColours(&document);
    // Below 1700 one of the three models is present and the other two get added. From 1701 on, no
    // entry has these bytes and all three are added.
    for (int k = 0; k < 2200; k += 7) {
        for (uint8_t model : {uint8_t(0), uint8_t(1), kColourModelCmyk}) {
            const uint8_t v[4] = {uint8_t(k), uint8_t(k >> 8), 7, uint8_t(k % 5)};
            const int walked = WalkedColour(document, model, v);
            const int32_t before = document.count;
            const int got = FindOrAddColour(model, v, nullptr) - 511;
            if (walked >= 0) {
                EXPECT_EQ(got, walked) << k << " model " << int(model);
                EXPECT_EQ(document.count, before);
            } else {
                EXPECT_EQ(got, before) << "added at the end: " << k << " model " << int(model);
                EXPECT_EQ(FindOrAddColour(model, v, nullptr) - 511, before) << "and found there";
            }
        }
    }
    // An entry changed in place, and then a list put in place of the indexed one.
    const uint8_t moved[4] = {3, 0, 7, 3};
    // Entry 3 held exactly the bytes of `moved`. Writing to the list directly gives the lookup no
    // notice, so a remembered position has to be checked against the entry's present bytes.
    document.list[3].value[0] = 200;
    const int32_t count = document.count;
    EXPECT_EQ(FindOrAddColour(kColourModelCmyk, moved, nullptr) - 511, count) << "no longer there: added";
    // The copy must be made before the old list is freed, and the old count is still needed for
    // freeing. Old entries 10 to 14 become 0 to 4, which puts entry 12 at position 2.
    ColourEntry* shorter = CopyColourList(document.list + 10, 5);
    FreeColourList(document.list, document.count);
    document.list = shorter;
    document.count = 5;
    SelectDocumentColours(&document);
    const uint8_t twelve[4] = {12, 0, 7, 2};
    EXPECT_EQ(FindOrAddColour(kColourModelCmyk, twelve, nullptr) - 511, 2);
    EXPECT_EQ(FindOrAddColour(kColourModelCmyk, moved, nullptr) - 511, 5) << "not in the new list: added";
}
