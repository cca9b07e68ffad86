// Text of the automatic colour on a dark shading shows white, as Word
// shows it: on a dark table cell or paragraph shading; explicit
// colours and light shadings keep their text as it is.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "nativefmt/load_dispatch.h"
#include "graphics/colours.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/wordimport/word_test_support.h"

namespace {

// The colour of the first character of `word` in the body or in a cell of
// one of its tables; false when the word is not there.
bool ColourOfWord(Document* doc, const wchar_t* word, COLORREF* rgb) {
    CharFormat f{};
    auto inStory = [&](const Story* story) {
        for (Paragraph* p = story->first; p && p->next; p = p->next) {
            const std::wstring text = VisibleText(p);
            const size_t at = text.find(word);
            if (at == std::wstring::npos) continue;
            // The visible offset counted in the paragraph's units.
            int seen = 0;
            for (int i = 0; i < p->length;) {
                const int n = EscapeUnitsAt(p->text, i);
                if (p->text[i] == kEscFormat) {
                    i += kFormatEscUnits;
                    continue;
                }
                if (size_t(seen++) == at) {
                    GetCharFormatAt(doc, p, i + 1, &f);
                    *rgb = GetColourRGB(uint16_t(f.textColour));
                    return true;
                }
                i += n > 0 ? n : 1;
            }
        }
        return false;
    };
    if (inStory(&doc->body)) return true;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        const Table* t = GetParagraphTable(doc, p);
        for (int r = 0; t && r < t->rowCount; ++r)
            for (int c = 0; c < t->rows[r].cellCount; ++c)
                if (const Story* s = t->rows[r].cells[c].story; s && inStory(s)) return true;
    }
    return false;
}

}  // namespace

TEST(WordAutomaticColour, TextOfTheAutomaticColourOnADarkShadingShowsWhite) {
    LoadBuiltInColours();
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    ScratchFolder scratch;
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red0\\green0\\blue128;}"
        "\\trowd\\clcfpat1\\clshdng10000\\cellx2000\\clcbpat3\\clshdng0\\cellx4000"
        "\\clcfpat1\\clshdng10000\\cellx6000\\clcfpat1\\clshdng1000\\cellx8000"
        "\\pard\\intbl Darkcell\\cell\\pard\\intbl Lightcell\\cell\\pard\\intbl {\\cf2 Redtext}\\cell"
        "\\pard\\intbl Greycell\\cell\\row"
        "\\trowd\\cellx2000\\clcfpat4\\clshdng10000\\cellx4000"
        "\\pard\\intbl Plaincell\\cell\\pard\\intbl Bluecell\\cell\\row"
        "\\pard\\shading10000\\cfpat4 Shadedpara\\par"
        "\\pard Plainrun\\par}";
    const std::wstring file = scratch.File(L"shaded.doc");
    ASSERT_TRUE(WriteWordFromRtf(rtf, file, 13));  // Word 6
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(file, &result);
    ASSERT_EQ(1, result);
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), red = RGB(255, 0, 0);
    const struct {
        const wchar_t* word;
        COLORREF shown;
    } words[] = {
        {L"Darkcell", white}, {L"Lightcell", black}, {L"Redtext", red},   {L"Greycell", black},
        {L"Plaincell", black}, {L"Bluecell", white}, {L"Shadedpara", white},
        {L"Plainrun", black},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(testing::Message() << NarrowForLog(w.word));
        COLORREF rgb = 0x123456;
        ASSERT_TRUE(ColourOfWord(doc.get(), w.word, &rgb));
        EXPECT_EQ(w.shown, rgb);
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
