// A paragraph measured with the installed fonts through the device layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <string>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "graphics/measure_contexts.h"
#include "graphics/fonts.h"
#include "layout/layout_measure.h"
#include "layout/hyphenation_engine.h"
#include "services/language_table.h"
#include "services/program_folders.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/layout_fixtures.h"
#include "tests/support/test_paths.h"

namespace {

const wchar_t kText[] =
    L"Typography demonstrates extraordinary responsibilities; nevertheless, well-known internationalization "
    L"problems appear whenever paragraphs wrap around narrow columns of characteristically long words.";

int DeviceWidth(Document* doc, int format, const std::wstring& text) {
    if (text.empty()) return 0;
    SelectCharFormatFont(doc, format, text[0], LayoutMeasureContext(doc));
    FontObject* font = GetSelectedLineMetrics().font;
    int w = 0;
    for (wchar_t c : text) w += GetCharWidthCached(font, c);
    return w;
}

int LettersAtEnd(const std::wstring& t) {
    int n = 0;
    for (size_t i = t.size(); i > 0 && std::iswalpha(t[i - 1]); --i) ++n;
    return n;
}

int LettersAtStart(const std::wstring& t) {
    int n = 0;
    while (n < int(t.size()) && std::iswalpha(t[size_t(n)])) ++n;
    return n;
}

}  // namespace

TEST(RealFonts, LinesFitAndBreakAtAllowedPoints) {
    SetModuleFileName(nullptr);
    ScratchFolder folder;
    ReadLanguageTableFrom(folder.File(L"none.cfn").c_str());
    std::printf("%-16s %6s %6s %12s %8s\n", "face", "width", "lines", "widest line", "segment");
    for (const wchar_t* face : {L"Times New Roman", L"Arial", L"Courier New"}) {
        for (int width : {3000, 5000, 8000}) {
            LayoutFixture f;
            f.doc->compatibilityFlags = 0;
            const int format = f.CharFormatWithFont(face, 200);
            f.doc->charFormats.items[format].westernLanguage = 1033;
            f.Add(Concat({FormatEscape(1, f.doc->charFormats.items[format].westernFont), FormatEscape(2, 200),
                          FormatEscape(26, 1033), Units(kText)}),
                  f.ParaFormatWith(0, 100, 4));
            ASSERT_EQ(f.Layout(width), 1);
            const auto lines = f.Lines();
            ASSERT_GE(lines.size(), 2u);
            int widest = 0;
            std::wstring all;
            for (size_t i = 0; i < lines.size(); ++i) {
                const LaidLine& l = lines[i];
                const int right = l.VisibleRight(f.doc);
                widest = std::max(widest, right - l.Left());
                // A hyphen is given the room of a blank; where the face's
                // hyphen is a screen pixel (12.5 units) wider, a hyphenated
                // line may pass its bound by that pixel.
                EXPECT_LE(right, l.runs.back().run->rightBound + (l.Hyphenated() ? 13 : 0)) << l.Text();
                const std::wstring t = l.Text();
                all += t;
                if (i + 1 < lines.size()) {
                    const bool blank = t.back() == L' ';
                    const bool hard = t.back() == L'-';
                    if (l.Hyphenated()) {
                        EXPECT_GE(LettersAtEnd(t), 2) << t;
                        EXPECT_GE(LettersAtStart(lines[i + 1].Text()), 2) << lines[i + 1].Text();
                    } else {
                        EXPECT_TRUE(blank || hard) << "[" << std::string(t.begin(), t.end()) << "]";
                    }
                }
                for (const LaidRun& r : l.runs) {
                    int expected = DeviceWidth(f.doc, r.run->charFormat, r.text);
                    if ((r.run->flags & 0x0404) == 0x0404)
                        expected += DeviceWidth(f.doc, r.run->charFormat, std::wstring(1, wchar_t(182)));
                    // A run that ends in a hyphenation is stored with the hyphen's width.
                    if (r.run->flags & 0x1000) expected += DeviceWidth(f.doc, r.run->charFormat, L"-");
                    EXPECT_EQ(r.run->width, expected) << std::string(r.text.begin(), r.text.end());
                }
            }
            // Nothing lost, nothing doubled (the format escapes show as '|').
            all.erase(std::remove(all.begin(), all.end(), L'|'), all.end());
            EXPECT_EQ(all, kText);
            std::printf("%-16ls %6d %6zu %12d %8d\n", face, width, lines.size(), widest, width);
            if (width == 3000)
                for (const LaidLine& l : lines)
                    std::printf("    [%ls%ls]\n", l.Text().c_str(), l.Hyphenated() ? L"-" : L"");
        }
    }
    CloseHyphenationEngine();
    FreeHyphenationCache();
    FreeLanguageTable();
}
