// Font objects and text runs: widths measured on a reference device, the
// same run drawn on a 96-dpi bitmap, and runs at every quarter turn.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/text_runs.h"
#include "tests/painting/unsmoothed_text.h"
#include "tests/support/graphics_canvas.h"

namespace {

FontDescriptor Descriptor(const wchar_t* face, uint16_t height, uint16_t style = 4) {
    FontDescriptor d = {};
    d.height = height;
    d.style = style;
    d.spacing = 50;
    d.width = 50;
    wcsncpy(d.faceName, face, 31);
    return d;
}

int32_t RunWidth(DeviceContext* dc, const wchar_t* text) {
    SIZE size = {};
    EXPECT_TRUE(MeasureTextRun(dc, text, int32_t(wcslen(text)), &size));
    return size.cx;
}

}  // namespace

// The reference device: 1200 device units per inch, so that one logical unit
// is one device unit and widths carry no device rounding.
TEST(TextRuns, WidthsOfRunsInTheInstalledFonts) {
    GraphicsCanvas reference(16, 16, 1200, 1200);
    const struct {
        const wchar_t* face;
        const wchar_t* text;
        int32_t width;
    } cases[] = {
        {L"Arial", L"Hello World", 1032},
        {L"Times New Roman", L"Hello World", 1007},
        {L"Courier New", L"Hello World", 1320},  // 11 cells of 0.6 em
    };
    for (const auto& c : cases) {
        FontObject* font = CreateFontForDescriptor(reference.dc(), Descriptor(c.face, 200));  // 12 point
        ASSERT_NE(font, nullptr) << c.face;
        SetDCFont(reference.dc(), font);
        int32_t w = RunWidth(reference.dc(), c.text);
        EXPECT_EQ(w, c.width) << c.face;
        SetDCFont(reference.dc(), nullptr);
        DestroyFontObject(font);
    }
}

// On a 96-dpi device a font keeps the em it was asked for: 10 point is 13
// pixels at every size where the device's Height and InternalLeading round
// apart (9 and 10 point in the serif face), and its widths follow.
TEST(TextRuns, AnOutlineFontKeepsItsEmOnALowResolutionDevice) {
    GraphicsCanvas screen(16, 16);
    for (const wchar_t* face : {L"Times New Roman", L"Arial"}) {
        for (const uint16_t points : {9, 10, 11, 12}) {
            const uint16_t height = uint16_t(points * 1200 / 72);
            FontObject* font = CreateFontForDescriptor(screen.dc(), Descriptor(face, height));
            ASSERT_NE(font, nullptr);
            const int32_t em = MulDiv(height, 96, 1200);
            EXPECT_EQ(font->logFont.lfHeight, -em) << points;
            EXPECT_EQ(font->size[0].height, MulDiv(em, 1200, 96)) << points;
            DestroyFontObject(font);
        }
    }
}

TEST(TextRuns, ScreenRunKeepsTheReferenceLength) {
    GraphicsCanvas reference(16, 16, 1200, 1200);
    GraphicsCanvas screen(400, 60);
    FontObject* font = CreateFontForDescriptor(reference.dc(), Descriptor(L"Arial", 200));
    ASSERT_NE(font, nullptr);
    const wchar_t* text = L"The quick brown fox jumps";
    int32_t n = int32_t(wcslen(text));
    SetDCFont(reference.dc(), font);
    int32_t onReference = RunWidth(reference.dc(), text);
    SetDCFont(screen.dc(), font);
    EXPECT_EQ(RunWidth(screen.dc(), text), onReference);  // layout-exact: the same widths
    ASSERT_TRUE(DrawTextRun(screen.dc(), 100, 400, 0, nullptr, text, n, nullptr, 0));
    screen.SaveBmp(L"graphics_text_run.bmp");
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += LastRunAdvances()[i];
    EXPECT_NEAR(sum, MulDiv(onReference, 96, 1200), 1);
    // Every glyph stands where the measured widths put it, to a pixel (its
    // hinted image centred in its measured cell), and the run ends where
    // its measured width ends: the gaps between letters do not add up.
    int32_t measured = 0, placed = 0;
    for (int32_t i = 0; i < n; ++i) {
        measured += GetCharWidthCached(font, text[i]);
        placed += LastRunAdvances()[i];
        EXPECT_NEAR(placed * 1200.0 / 96, measured, i + 1 < n ? 1200.0 / 96 + 1 : 1200.0 / 96 / 2 + 1) << i;
    }
    // Widths are cached per character; code + 0x10000 is measured on the width device,
    // at the zoom it is bound at.
    EXPECT_EQ(GetCharWidthCached(font, L'H'), GetCharWidthCached(font, L'H'));
    EXPECT_NE(GetCharWidthCached(font, 0x10000 + L'H'), 0);
    const int32_t atOneHundred = GetCharWidthCached(font, 0x10000 + L'm');
    GraphicsCanvas zoomed(400, 60, 1200, 960);
    BindFontToDC(zoomed.dc(), font);
    const int32_t atOneThousand = GetCharWidthCached(font, 0x10000 + L'm');
    EXPECT_NE(atOneThousand, atOneHundred);  // 20 of 12.5 units against 200 of 1.25
    EXPECT_NEAR(atOneThousand, GetCharWidthCached(font, L'm'), 2);
    BindFontToDC(screen.dc(), font);
    EXPECT_EQ(GetCharWidthCached(font, 0x10000 + L'm'), atOneHundred);
    SetDCFont(screen.dc(), nullptr);
    SetDCFont(reference.dc(), nullptr);
    DestroyFontObject(font);
}

// Widths come from the faces' design, not from a device's pixels: a
// 300-dpi printer, a 96-dpi screen and a 1200-dpi device measure a run
// alike, where whole printer pixels made a 10-point space 11 pixels, not
// 10.4, and lines of short words a word shorter.
TEST(TextRuns, WidthsDoNotDependOnTheMeasuringDevice) {
    GraphicsCanvas fine(16, 16, 1200, 1200), printer(16, 16, 1200, 300), screen(16, 16, 1200, 96);
    const wchar_t* text = L"it is a bit of an odd test, as it is, of all the widths";
    for (const wchar_t* face : {L"Times New Roman", L"Arial", L"Carlito"}) {
        for (const uint16_t points : {8, 10, 11, 12}) {
            int32_t widths[3] = {};
            int k = 0;
            for (DeviceContext* dc : {fine.dc(), printer.dc(), screen.dc()}) {
                FontObject* font = CreateFontForDescriptor(dc, Descriptor(face, uint16_t(points * 1200 / 72)));
                ASSERT_NE(font, nullptr);
                SetDCFont(dc, font);
                widths[k++] = RunWidth(dc, text);
                SetDCFont(dc, nullptr);
                DestroyFontObject(font);
            }
            EXPECT_EQ(widths[1], widths[0]) << face << " " << points;
            EXPECT_EQ(widths[2], widths[0]) << face << " " << points;
        }
    }
}

// Line heights, too, are the face's: whole pixels of a 300-dpi printer made
// a 12-point Times New Roman line 13.92 points where the face gives 13.8
// (its ascent, descent and leading of 1.15 em), and a 96-dpi screen 13.56,
// so that a page of lines ran a few lines long or short.
TEST(TextRuns, LineHeightsAreTheFacesOnEveryMeasuringDevice) {
    GraphicsCanvas fine(16, 16, 1200, 1200), printer(16, 16, 1200, 300), screen(16, 16, 1200, 96);
    struct Case {
        const wchar_t* face;
        uint16_t points;
        int32_t line;  // ascent + descent + leading, 1/1200 inch
    };
    // Liberation Serif and Sans stand in for the two faces on the test machine.
    for (const Case& c : {Case{L"Times New Roman", 12, 230}, Case{L"Times New Roman", 10, 192},
                          Case{L"Arial", 11, 211}, Case{L"Arial", 24, 460}}) {
        for (DeviceContext* dc : {fine.dc(), printer.dc(), screen.dc()}) {
            FontObject* font = CreateFontForDescriptor(dc, Descriptor(c.face, uint16_t(c.points * 1200 / 72)));
            ASSERT_NE(font, nullptr);
            FontMetrics m;
            ASSERT_TRUE(UpdateFontMetrics(dc, font, &m));
            EXPECT_NEAR(m.height + m.externalLeading, c.line, 1) << c.face << " " << c.points << " " << dc;
            EXPECT_GT(m.ascent, m.height - m.ascent);
            DestroyFontObject(font);
        }
    }
}

// A face the machine lacks is measured and drawn in an installed face of
// its kind and width: known faces by name, others by the family the
// document declares, else by the words of the name.
TEST(TextRuns, MissingFacesAreSetInAFaceOfTheirKindAndWidth) {
    GraphicsCanvas reference(16, 16, 1200, 300);
    const uint16_t roman = (FF_ROMAN >> 4) << 13, modern = (FF_MODERN >> 4) << 13;
    const struct {
        const wchar_t* face;
        uint16_t family;
        const wchar_t* setIn;
    } cases[] = {
        {L"Calibri", 0, L"Carlito"},
        {L"Calibri CE", 0, L"Carlito"},  // the family in a script
        {L"Georgia Greek", roman, L"DejaVu Serif Condensed"},
        {L"Cambria", roman, L"Caladea"},
        {L"Arial Narrow", 0, L"Liberation Sans Narrow"},
        {L"Verdana", 0, L"DejaVu Sans"},
        {L"Tahoma", 0, L"DejaVu Sans Condensed"},
        {L"Century Gothic", 0, L"DejaVu Sans"},  // wide, as its round letters are
        {L"Georgia", roman, L"DejaVu Serif Condensed"},
        {L"Garamond", 0, L"Liberation Serif"},
        {L"Qlv Test Face", roman, L"Liberation Serif"},
        {L"Qlv Test Face", modern, L"Liberation Mono"},
        {L"Qlv Test Narrow", roman, L"Liberation Sans Narrow"},
        {L"Qlv Test Face", 0, L"Liberation Sans"},
        {L"MS Mincho", modern, L"WenQuanYi Micro Hei"},  // CJK faces: the CJK face, its line height and widths
        {L"SimSun", 0, L"WenQuanYi Micro Hei"},
        {L"Noto Serif CJK SC", roman, L"WenQuanYi Micro Hei"},
        {L"Source Han Sans", 0, L"WenQuanYi Micro Hei"},
    };
    const wchar_t* text = L"The quick brown fox jumps over the lazy dog \x65E5\x672C";
    auto width = [&](const wchar_t* face, uint16_t family) {
        FontObject* font = CreateFontForDescriptor(reference.dc(), Descriptor(face, 200, uint16_t(4 | family)));
        EXPECT_NE(font, nullptr) << face;
        if (!font) return 0;
        SetDCFont(reference.dc(), font);
        const int32_t w = RunWidth(reference.dc(), text);
        SetDCFont(reference.dc(), nullptr);
        DestroyFontObject(font);
        return int(w);
    };
    for (const auto& c : cases) EXPECT_EQ(width(c.face, c.family), width(c.setIn, 0)) << c.face;
    // The stand-ins differ in width: the wide sans is wider than the narrow.
    EXPECT_GT(width(L"Verdana", 0), width(L"Arial", 0) * 11 / 10);
    EXPECT_LT(width(L"Arial Narrow", 0), width(L"Arial", 0) * 9 / 10);
}

// Text in a symbol face is measured and drawn as the Unicode look-alikes of
// its codes, in their byte and private-use forms, not as boxes or nothing.
TEST(TextRuns, SymbolFaceCodesAreDrawnAsTheirLookAlikes) {
    GraphicsCanvas reference(16, 16, 1200, 300);
    FontDescriptor symbolFace = Descriptor(L"Symbol", 400);
    symbolFace.charset = SYMBOL_CHARSET;
    FontObject* symbol = CreateFontForDescriptor(reference.dc(), symbolFace);
    FontDescriptor pictureFace = Descriptor(L"Wingdings", 400);
    pictureFace.charset = SYMBOL_CHARSET;
    FontObject* wingdings = CreateFontForDescriptor(reference.dc(), pictureFace);
    FontObject* text = CreateFontForDescriptor(reference.dc(), Descriptor(L"DejaVu Sans", 400));
    ASSERT_NE(symbol, nullptr);
    ASSERT_NE(wingdings, nullptr);
    ASSERT_NE(text, nullptr);
    auto drawn = [](FontObject* font, const wchar_t* run) {
        GraphicsCanvas canvas(120, 60);
        SetDCFont(canvas.dc(), font);
        SetDCTextAlign(canvas.dc(), TA_BASELINE | TA_LEFT);
        EXPECT_TRUE(DrawTextRun(canvas.dc(), 100, 500, 0, nullptr, run, int32_t(wcslen(run)), nullptr, 0));
        SetDCFont(canvas.dc(), nullptr);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x) pixels.push_back(canvas.Pixel(x, y));
        return pixels;
    };
    const struct {
        FontObject* face;
        const wchar_t* codes;
        const wchar_t* looksLike;
    } cases[] = {
        {symbol, L"\xF061\xF062\xF070", L"\x03B1\x03B2\x03C0"},  // Greek, private-use form
        {symbol, L"abp", L"\x03B1\x03B2\x03C0"},                // and byte form
        {symbol, L"\xF0B7\xF0AE\xF0A5", L"\x2022\x2192\x221E"},  // bullet, arrow, infinity
        {symbol, L"\xF021\xF031", L"!1"},                        // codes that are themselves
        {wingdings, L"\xF06C\xF0A7\xF0FE", L"\x25CF\x25AA\x2611"},  // bullets and a ticked box
        {wingdings, L"\xF04A\xF0AB\xF0E8\xF081", L"\x263A\x2605\x27A1\x2460"},  // face, star, arrow, number
        {wingdings, L"\x22\x5E\x8C", L"\x2702\x2648\x2776"},      // scissors, the zodiac, a black number
    };
    for (const auto& c : cases) {
        const std::vector<COLORREF> ours = drawn(c.face, c.codes), theirs = drawn(text, c.looksLike);
        EXPECT_TRUE(ours == theirs) << "drawn unlike its look-alike: " << int(c.codes[0]);
        EXPECT_GT(std::count(ours.begin(), ours.end(), RGB(255, 255, 255)), 0);
        EXPECT_LT(std::count(ours.begin(), ours.end(), RGB(255, 255, 255)), 120 * 60) << int(c.codes[0]);
        for (size_t i = 0; i < wcslen(c.codes); ++i)
            EXPECT_EQ(GetCharWidthCached(c.face, c.codes[i]), GetCharWidthCached(text, c.looksLike[i]));
    }
    DestroyFontObject(wingdings);
    DestroyFontObject(symbol);
    DestroyFontObject(text);
}

// A Hebrew run is drawn right to left, each letter at the place its
// measured width gives it: the letter that comes last stands leftmost, the
// first one right of it by the width of the last, as each drawn alone there.
TEST(TextRuns, HebrewLettersStandRightToLeftInTheirMeasuredPlaces) {
    GraphicsCanvas reference(16, 16, 1200, 300);
    FontObject* font = CreateFontForDescriptor(reference.dc(), Descriptor(L"Times New Roman", 600));
    ASSERT_NE(font, nullptr);
    auto ink = [&](const wchar_t* run, int32_t x) {
        GraphicsCanvas canvas(200, 80);
        SetDCFont(canvas.dc(), font);
        SetDCTextAlign(canvas.dc(), TA_BASELINE | TA_LEFT);
        EXPECT_TRUE(DrawTextRun(canvas.dc(), x, 700, 0, nullptr, run, int32_t(wcslen(run)), nullptr, 0));
        SetDCFont(canvas.dc(), nullptr);
        std::vector<bool> dark;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 200; ++x) dark.push_back(GetRValue(canvas.Pixel(x, y)) < 128);
        return dark;
    };
    const int32_t alefWidth = GetCharWidthCached(font, 0x05D0), betWidth = GetCharWidthCached(font, 0x05D1);
    ASSERT_GT(std::abs(alefWidth - betWidth), 24);  // two pixels apart: a swapped advance shows
    const std::vector<bool> pair = ink(L"\x05D0\x05D1", 120);
    const std::vector<bool> bet = ink(L"\x05D1", 120), alef = ink(L"\x05D0", 120 + betWidth);
    int inked = 0, wrong = 0;
    for (size_t i = 0; i < pair.size(); ++i) {
        const bool expected = bet[i] || alef[i];
        inked += expected;
        wrong += pair[i] != expected;
    }
    EXPECT_GT(inked, 200);
    EXPECT_LT(wrong, inked / 10) << "letters out of their measured places";
    SIZE size = {};
    SetDCFont(reference.dc(), font);
    MeasureTextRun(reference.dc(), L"\x05D0\x05D1", 2, &size);
    SetDCFont(reference.dc(), nullptr);
    EXPECT_EQ(size.cx, alefWidth + betWidth);
    DestroyFontObject(font);
}

// A character beyond the basic plane (a surrogate pair) is one character:
// it takes the room of one, and its two halves are drawn at one place, so
// that the letter after it follows at once, as after any one character; a
// leading half alone is drawn as nothing.
TEST(TextRuns, ASurrogatePairIsOneCharacter) {
    GraphicsCanvas reference(16, 16, 1200, 300);
    FontObject* font = CreateFontForDescriptor(reference.dc(), Descriptor(L"DejaVu Sans", 600));
    ASSERT_NE(font, nullptr);
    const wchar_t* pair = L"\xD835\xDC00";
    const int32_t lead = GetCharWidthCached(font, pair[0]), trail = GetCharWidthCached(font, pair[1]);
    EXPECT_EQ(0, lead);
    EXPECT_GT(trail, 0);
    SIZE size = {};
    SetDCFont(reference.dc(), font);
    MeasureTextRun(reference.dc(), L"A\xD835\xDC00" L"B", 4, &size);
    SetDCFont(reference.dc(), nullptr);
    EXPECT_EQ(size.cx, GetCharWidthCached(font, L'A') + trail + GetCharWidthCached(font, L'B'));
    // Drawn, the pair shows what its trailing half alone shows there.
    auto ink = [&](const wchar_t* run) {
        GraphicsCanvas canvas(200, 80);
        SetDCFont(canvas.dc(), font);
        SetDCTextAlign(canvas.dc(), TA_BASELINE | TA_LEFT);
        EXPECT_TRUE(DrawTextRun(canvas.dc(), 120, 700, 0, nullptr, run, int32_t(wcslen(run)), nullptr, 0));
        SetDCFont(canvas.dc(), nullptr);
        int dark = 0, right = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 200; ++x)
                if (GetRValue(canvas.Pixel(x, y)) < 128) {
                    ++dark;
                    right = std::max(right, x);
                }
        return std::make_pair(dark, right);
    };
    const auto both = ink(pair), alone = ink(pair + 1);
    EXPECT_GT(alone.first, 20);
    EXPECT_EQ(alone.second, both.second) << "the halves drawn side by side";
    // A leading half without its trailing half takes no room and shows
    // nothing: no box over the letter after it.
    EXPECT_EQ(ink(L"\xD835" L"A"), ink(L"A"));
    DestroyFontObject(font);
}

// In a right-to-left paragraph a run reads from the right: a Latin word
// that comes first stands right of the Hebrew after it (the blank between
// them takes the paragraph's direction), and a bracket read from the right
// is drawn mirrored.
TEST(TextRuns, ARunOfARightToLeftParagraphReadsFromTheRight) {
    UnsmoothedText unsmoothed;  // the system draws Hebrew; the parts alone alike
    GraphicsCanvas reference(16, 16, 1200, 300);
    FontObject* font = CreateFontForDescriptor(reference.dc(), Descriptor(L"Times New Roman", 600));
    ASSERT_NE(font, nullptr);
    auto ink = [&](const wchar_t* run, int32_t x, uint16_t options) {
        GraphicsCanvas canvas(300, 80);
        SetDCFont(canvas.dc(), font);
        SetDCTextAlign(canvas.dc(), TA_BASELINE | TA_LEFT);
        EXPECT_TRUE(DrawTextRun(canvas.dc(), x, 700, 0, nullptr, run, int32_t(wcslen(run)), nullptr, options));
        SetDCFont(canvas.dc(), nullptr);
        std::vector<bool> dark;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 300; ++x) dark.push_back(GetRValue(canvas.Pixel(x, y)) < 128);
        return dark;
    };
    auto width = [&](const wchar_t* text) {
        int32_t w = 0;
        for (const wchar_t* c = text; *c; ++c) w += GetCharWidthCached(font, *c);
        return w;
    };
    const struct {
        const char* name;
        const wchar_t* run;
        // What it shows: the parts drawn alone from the left, one after another.
        std::vector<const wchar_t*> parts;
    } cases[] = {
        {"Latin word first", L"ab \x05D0\x05D1", {L"\x05D0\x05D1", L" ", L"ab"}},
        {"bracket after Hebrew", L"\x05D0(", {L")", L"\x05D0"}},
        // A list label: the number reads from the left, the stop stands after it from the right.
        {"numbering label", L"12.", {L".", L"12"}},
    };
    for (const auto& c : cases) {
        const std::vector<bool> shown = ink(c.run, 120, kRunRightToLeft);
        std::vector<bool> expected(shown.size(), false);
        int32_t x = 120;
        for (const wchar_t* part : c.parts) {
            const std::vector<bool> alone = ink(part, x, 0);
            for (size_t i = 0; i < alone.size(); ++i) expected[i] = expected[i] || alone[i];
            x += width(part);
        }
        int inked = 0, wrong = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            inked += expected[i];
            wrong += shown[i] != expected[i];
        }
        EXPECT_GT(inked, 100) << c.name;
        EXPECT_LT(wrong, inked / 10) << c.name;
    }
    DestroyFontObject(font);
}

// The caret's place before each character follows the order the run is
// shown in: after a character read from the right it stands at that
// character's left, after one read from the left at its right.
TEST(TextRuns, CaretPlacesFollowTheShownOrder) {
    const struct {
        const char* name;
        const wchar_t* run;
        bool rightToLeft;
        std::vector<int32_t> places;  // before each character and at the end
    } cases[] = {
        {"Latin", L"abc", false, {0, 10, 20, 30}},
        {"Hebrew", L"\x05D0\x05D1\x05D2", false, {30, 20, 10, 0}},
        // Shown as "12 BA" from the left: the number reads from the left.
        {"number after Hebrew", L"\x05D0\x05D1 12", true, {50, 40, 30, 20, 10, 20}},
        {"Latin in a right-to-left paragraph", L"ab", true, {0, 10, 20}},
    };
    for (const auto& c : cases) {
        const int32_t n = int32_t(wcslen(c.run));
        const std::vector<int32_t> advances(size_t(n), 10);
        std::vector<int32_t> places;
        for (int32_t at = 0; at <= n; ++at) places.push_back(CaretPlaceInRun(c.run, advances.data(), n, c.rightToLeft, at));
        EXPECT_EQ(places, c.places) << c.name;
    }
}

// A bracket pair reads in one direction and stays round what it holds:
// Latin in brackets after Latin, in a right-to-left paragraph, reads from
// the left; Hebrew in brackets after Hebrew, in a left-to-right one, from
// the right, its brackets mirrored.
TEST(TextRuns, BracketPairsReadWithWhatTheyHold) {
    const struct {
        const char* name;
        const wchar_t* run;
        bool rightToLeft;
        std::vector<int32_t> left;  // each stored character's left edge as shown
    } cases[] = {
        {"Latin in brackets, right-to-left paragraph", L"ab (cd)", true, {0, 10, 20, 30, 40, 50, 60}},
        // Shown as "(B) A x": the closing bracket leftmost, drawn opening.
        {"Hebrew in brackets, left-to-right paragraph", L"\x05D0 (\x05D1) x", false, {40, 30, 20, 10, 0, 50, 60}},
        // Hebrew inside, Latin before: the paragraph's direction.
        {"Hebrew in brackets after Latin", L"ab (\x05D0)", false, {0, 10, 20, 30, 40, 50}},
    };
    for (const auto& c : cases) {
        const int32_t n = int32_t(wcslen(c.run));
        const std::vector<int32_t> advances(size_t(n), 10);
        std::vector<int32_t> left(size_t(n), -1);
        DrawnLeftEdges(c.run, advances.data(), n, c.rightToLeft, left.data());
        EXPECT_EQ(left, c.left) << c.name;
    }
    wchar_t chars[] = L"x(a[b)c]";
    int directions[] = {1, -1, 0, -1, 0, -1, 0, -1};
    // "[" opened inside "(" is dropped when ")" closes: only "( )" pairs.
    ResolveBracketPairs(chars, directions, 8, 1);
    EXPECT_EQ(std::vector<int>(directions, directions + 8), (std::vector<int>{1, 1, 0, -1, 0, 1, 0, -1}));
}

TEST(TextRuns, RunAtEachQuarterTurnGrowsInItsDirection) {
    GraphicsCanvas reference(16, 16, 1200, 1200);
    FontObject* font = CreateFontForDescriptor(reference.dc(), Descriptor(L"Arial", 300, 7));
    ASSERT_NE(font, nullptr);
    const wchar_t* text = L"Hxxxxxxg";
    for (uint32_t turn = 0; turn < 4; ++turn) {
        GraphicsCanvas canvas(200, 200);
        DeviceContext* dc = canvas.dc();
        SetDeviceOrigin(dc, 100, 100, nullptr);
        SetDCOrientation(dc, turn * 9000);
        SetDCFont(dc, font);
        SetDCTextAlign(dc, TA_BASELINE | TA_LEFT);
        ASSERT_TRUE(DrawTextRun(dc, 0, 0, 0, nullptr, text, 8, nullptr, 0));
        wchar_t name[64];
        swprintf(name, 64, L"graphics_text_turn%u.bmp", turn * 90);
        canvas.SaveBmp(name);
        RECT ink = canvas.InkBounds();
        ASSERT_LT(ink.left, ink.right) << turn;
        int32_t w = ink.right - ink.left, h = ink.bottom - ink.top;
        if (turn % 2 == 0)
            EXPECT_GT(w, 2 * h) << turn;
        else
            EXPECT_GT(h, 2 * w) << turn;
        // The run starts at the origin (100, 100) and grows away from it.
        switch (turn) {
            case 0: EXPECT_GE(ink.left, 98); EXPECT_LT(ink.top, 100); break;
            case 1: EXPECT_GE(ink.top, 98); EXPECT_GT(ink.right, 100); break;
            case 2: EXPECT_LE(ink.right, 102); EXPECT_GT(ink.bottom, 100); break;
            case 3: EXPECT_LE(ink.bottom, 102); EXPECT_LT(ink.left, 100); break;
        }
        SetDCFont(dc, nullptr);
    }
    DestroyFontObject(font);
}

TEST(TextRuns, JustifyExtraAndDecorations) {
    GraphicsCanvas reference(16, 16, 1200, 1200);
    FontObject* font = CreateFontForDescriptor(reference.dc(), Descriptor(L"Arial", 200));
    ASSERT_NE(font, nullptr);
    const wchar_t* text = L"a b c d";
    int32_t sum = 0;
    for (const wchar_t* p = text; *p; ++p) sum += GetCharWidthCached(font, *p);
    EXPECT_EQ(ComputeJustifyExtra(text, 7, font, sum + 10), (10u << 16) / 3);
    EXPECT_EQ(ComputeJustifyExtra(L"abc", 3, font, 100000), 0u);
    EXPECT_EQ(ComputeJustifyExtra(text, 7, font, sum - 1), 0u);
    // An underlined run draws a bar below the baseline.
    GraphicsCanvas canvas(300, 60);
    SetDCFont(canvas.dc(), font);
    SetDCTextAlign(canvas.dc(), TA_BASELINE | TA_LEFT);
    ASSERT_TRUE(DrawTextRun(canvas.dc(), 120, 400, kRunUnderline, nullptr, L"xxxx", 4, nullptr, 0));
    int baseline = MapYToDevice(canvas.dc(), 400);
    int bar = 0;
    for (int y = baseline; y < baseline + 6; ++y) bar += canvas.CountPixels({10, y, 290, y + 1}, RGB(0, 0, 0));
    EXPECT_GT(bar, 20);
    SetDCFont(canvas.dc(), nullptr);
    DestroyFontObject(font);
}

TEST(TextRuns, StockFontAndHeightZero) {
    EXPECT_NE(GetStockFont(13), nullptr);
    EXPECT_EQ(GetStockFont(12), nullptr);
    GraphicsCanvas reference(16, 16, 1200, 1200);
    FontObject* tiny = CreateFontForDescriptor(reference.dc(), Descriptor(L"Arial", 0));
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->logFont.lfHeight <= 0, true);
    DestroyFontObject(tiny);
}

// Text in a script the document's font lacks is drawn with the fallback font
// that the set-up installs and links to the faces: a Japanese, Chinese,
// Cyrillic or Greek character comes out as itself, not as the face's missing-glyph box (which
// is what a character that no font has, U+0378, draws).
TEST(TextRuns, CharactersTheFaceLacksFallBackToTheLinkedFont) {
    auto ink = [](const wchar_t* face, int weight, int italic, const wchar_t* text) {
        GraphicsCanvas canvas(96, 64);
        HDC dc = canvas.hdc();
        HFONT font = CreateFontW(-48, 0, 0, 0, weight, DWORD(italic), 0, 0, DEFAULT_CHARSET, 0, 0,
                                 NONANTIALIASED_QUALITY, 0, face);
        HGDIOBJ old = SelectObject(dc, font);
        PatBlt(dc, 0, 0, 96, 64, WHITENESS);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutW(dc, 4, 4, text, int(wcslen(text)));
        GdiFlush();
        std::vector<bool> dark;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) dark.push_back(GetRValue(GetPixel(dc, x, y)) < 128);
        SelectObject(dc, old);
        DeleteObject(font);
        return dark;
    };
    // Cambria's substitute names its regular style ("Caladea Regular") and
    // lacks Cyrillic and Greek as well.
    for (const wchar_t* face : {L"Times New Roman", L"Arial", L"Courier New", L"Liberation Serif", L"MS Mincho",
                                L"Cambria"}) {
        for (int style = 0; style < 4; ++style) {
            const int weight = (style & 1) ? FW_BOLD : FW_NORMAL, italic = style >> 1;
            const std::vector<bool> missing = ink(face, weight, italic, L"\u0378");
            // Japanese day, hiragana a, Chinese middle, Cyrillic zhe, Greek lambda
            for (const wchar_t* text : {L"\u65E5", L"\u3042", L"\u4E2D", L"\u0416", L"\u03BB"}) {
                const std::vector<bool> drawn = ink(face, weight, italic, text);
                EXPECT_GT(std::count(drawn.begin(), drawn.end(), true), 60)
                    << "nothing drawn in " << face << " style " << style;
                EXPECT_TRUE(drawn != missing) << "drawn as the missing glyph in " << face << " style " << style;
            }
        }
    }
}

// A face named in a script ("Times New Roman Cyr", as Word writes a font
// table) is measured on the printer and drawn on the screen in one face: a
// printer took the name as the system's alias of the family, the screen as
// a face it lacks and drew in its fallback face, so that Cyrillic letters
// measured in the serif face overlapped in a wider one.
TEST(TextRuns, AFaceNamedInAScriptIsDrawnInTheFaceItIsMeasuredIn) {
    wchar_t name[256] = {};
    DWORD size = 256;
    ASSERT_TRUE(GetDefaultPrinterW(name, &size));
    DeviceContext* printer = CreatePrinterDeviceContext(name);
    ASSERT_NE(printer, nullptr);
    GraphicsCanvas screen(800, 60);
    const wchar_t* text = L"\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0437\u0438\u0439\u043a\u043b\u043c"
                          L"\u043d\u043e\u043f\u0440\u0441\u0442\u0443\u0444\u0445\u0446\u0447\u0448\u0449";
    // As the font table gives the charset, and without one.
    for (const wchar_t* face : {L"Times New Roman Cyr", L"Arial Cyr", L"Times New Roman CE"})
    for (const uint8_t charset : {uint8_t(face[wcslen(face) - 1] == L'r' ? 204 : 238), uint8_t(0)}) {
        FontDescriptor d = Descriptor(face, 200);
        d.charset = charset;
        FontObject* font = CreateFontForDescriptor(printer, d);
        ASSERT_NE(font, nullptr) << face;
        SetDCFont(screen.dc(), font);
        ASSERT_TRUE(DrawTextRun(screen.dc(), 0, 400, 0, nullptr, text, int32_t(wcslen(text)), nullptr, 0));
        // The face the screen drew with (still selected), in its own pixels,
        // against the measured widths: hinting moves each by half a pixel at
        // most, another face by a tenth of the run.
        int32_t measured = 0, shown = 0;
        for (const wchar_t* c = text; *c; ++c) {
            SIZE s = {};
            GetTextExtentPoint32W(screen.hdc(), c, 1, &s);
            shown += s.cx;
            measured += GetCharWidthCached(font, *c);
        }
        EXPECT_NEAR(shown * 1200.0 / 96, measured, measured / 25.0) << face << " charset " << int(charset);
        // And that face is the family's.
        std::wstring family(face);
        family.erase(family.rfind(L' '));
        FontObject* own = CreateFontForDescriptor(printer, Descriptor(family.c_str(), 200));
        ASSERT_NE(own, nullptr);
        int32_t familyWidth = 0;
        for (const wchar_t* c = text; *c; ++c) familyWidth += GetCharWidthCached(own, *c);
        EXPECT_NEAR(measured, familyWidth, familyWidth / 100.0) << face << " charset " << int(charset);
        DestroyFontObject(own);
        SetDCFont(screen.dc(), nullptr);
        DestroyFontObject(font);
    }
    DeleteDeviceContext(printer);
}

// On a screen that smooths text, each letter's image keeps inside the
// width it is measured with, so that neighbours never touch: the system's
// hinted images of many faces at body sizes are a pixel wider than their
// measured widths (Cyrillic lower case in the serif face at 12 point).
TEST(TextRuns, SmoothedLettersKeepInsideTheirMeasuredWidths) {
    GraphicsCanvas reference(16, 16, 1200, 1200);
    const struct {
        const wchar_t* face;
        const wchar_t* letters;
    } cases[] = {
        {L"Times New Roman", L"\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0437\u0438\u0439\u043a\u043b\u043c\u043d"
                             L"\u043e\u043f\u0440\u0441\u0442\u0443\u0444\u0445\u0446\u0447\u0448\u0449\u044a\u044b"
                             L"\u044c\u044d\u044e\u044f"},
        {L"Times New Roman", L"abcdeghkmnopqsuvwxyz"},
        {L"Arial", L"\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03ba\u03bb\u03bc\u03bd\u03be\u03bf\u03c0\u03c3"},
        {L"Arial", L"\u0430\u0431\u0432\u0433\u0434\u0436\u0438\u043a\u043c\u043d\u043e\u0448\u0449\u044b\u044e"},
    };
    for (const auto& c : cases) {
        FontObject* font = CreateFontForDescriptor(reference.dc(), Descriptor(c.face, 200));
        ASSERT_NE(font, nullptr);
        int touching = 0;
        std::wstring which;
        for (const wchar_t* letter = c.letters; *letter; ++letter) {
            GraphicsCanvas screen(60, 40);
            SetDCFont(screen.dc(), font);
            ASSERT_TRUE(DrawTextRun(screen.dc(), 240, 300, 0, nullptr, letter, 1, nullptr, 0));
            const int advance = LastRunAdvances()[0];
            int left = 60, right = -1;
            bool grey = false;
            for (int x = 0; x < 60; ++x)
                for (int y = 0; y < 40; ++y) {
                    const int v = GetRValue(screen.Pixel(x, y));
                    if (v > 0 && v < 255) grey = true;
                    if (v < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            EXPECT_TRUE(grey) << "not smoothed: " << int(*letter);
            // Its ink and a neighbour's at the same distance would meet.
            if (right - left + 1 > advance) {
                ++touching;
                which += *letter;
            }
            SetDCFont(screen.dc(), nullptr);
        }
        EXPECT_EQ(touching, 0) << "letters wider than their widths in " << std::string(c.face, c.face + wcslen(c.face))
                               << ": " << which.size();
        DestroyFontObject(font);
    }
}
