// The RTF import through the load dispatch: text, paragraphs, character
// formats, the tables of fonts, colours and styles, tables, sections and
// the failures the reader reports.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/file_layer.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/list_style.h"
#include "layout/area_finishing.h"
#include "layout/pagination.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docstruct/index_entries.h"
#include "docstruct/inline_object.h"
#include "docstruct/bookmark.h"
#include "docstruct/field_record.h"
#include "docstruct/note.h"
#include "controls/frame_strips.h"
#include "docstruct/table.h"
#include "services/busy_state.h"
#include "docstruct/header_footer_sets.h"
#include "graphics/colours.h"
#include "rtf/reader/rtf_import.h"
#include "rtf/writer/rtf_writer.h"
#include "layout/field_text_dispatch.h"
#include "layout/field_text_header_footer.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/paged_documents.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

using RtfImport = RtfReaderTest;

const char* kFonts = "{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}";

TEST_F(RtfImport, TextAndParagraphs) {
    struct Case {
        const char* what;
        std::string rtf;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"two paragraphs", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World}", L"Hello|World"},
        {"text after the last mark is a last paragraph", "{\\rtf1 a\\par b}", L"a|b"},
        {"Pocket Word header", "{\\pwd2 Hello World}", L"Hello World"},
        // A tab typed into the file is a tab in text (some writers put every
        // tab so); elsewhere it is white space like a line end.
        {"typed tabs in text", "{\\rtf1 a\tb{\\i c\t}\td{\\header h\ti}{\\footnote n\to}}", L"a\tbc\t\td"},
        {"typed tabs among a picture's digits and a font's words",
         "{\\rtf1{\\fonttbl{\\f0\t\\fswiss\tArial;}}\\f0 a{\\pict\\wmetafile8 01\t02}b}", L"ab"},
        {"no text: one empty paragraph", "{\\rtf1\\ansi}", L""},
        {"special characters", "{\\rtf1 a\\tab b\\line c\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         L"a\tb\nc\x2014\x2013\x2022\x2018\x2019\x201C\x201D"},
        {"8-bit text in the font's code page", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", L"caf\xE9 \x20AC"},
        {"double-byte pairs of escaped bytes", "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'96\\'7b}",
         L"\x65E5\x672C"},
        // A font that names the ANSI set is in its code page under any
        // header; one that names no set is in the header's.
        {"8-bit text of a font of the ANSI set under a Far East header",
         "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'a9 2004}", L"\xA9 2004"},
        {"8-bit text of a font without a set in the header's code page",
         "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\'e0}", L"\x430"},
        {"Unicode escapes below 256 keep their value", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\u233?}", L"\xE9"},
        {"unknown destination behind the mark is dropped", "{\\rtf1 a{\\*\\unknownword b{c}}d}", L"ad"},
        {"known destination behind the mark is read", "{\\rtf1{\\*\\fonttbl{\\f0 Arial;}}\\f0 x}", L"x"},
        {"undecodable pictures, object text and shapes leave no text", "{\\rtf1 a{\\pict\\wmetafile8 0102ff}b{\\object x}c{\\shp y}d}",
         L"abcd"},
        {"bin data in a picture is skipped by count", "{\\rtf1 a{\\pict\\bin5 }{\\\\x}b}", L"ab"},
        {"a negative bin skips nothing", "{\\rtf1 a{\\pict\\bin-5 x}b}", L"ab"},
        {"only the ud part of upr is read", "{\\rtf1 {\\upr{ansi}{\\*\\ud{uni}}}z}", L"uniz"},
        {"upr without ud hides only its own group", "{\\rtf1 {\\upr hidden}shown}", L"shown"},
        {"field results stay as text", "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt here}} now}",
         L"see here now"},
        {"headers and footers stay out of the body", "{\\rtf1{\\headerf first}{\\header h}{\\footer f}body}", L"body"},
        {"footnotes stay out of the body", "{\\rtf1 a{\\super\\chftn}{\\footnote\\pard note}b}", L"ab"},
        {"list text is skipped", "{\\rtf1{\\listtext 1.\\tab}item}", L"item"},
        {"information is not text", "{\\rtf1{\\info{\\title T}{\\author A}}x}", L"x"},
        {"a NUL byte inside the file is passed over", std::string("{\\rtf1\\ansi a\0b}", 16), L"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Messages().clear();
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(c.rtf, &doc), 1);
        EXPECT_EQ(Joined(StoryTexts(&doc->body)), c.text);
        EXPECT_TRUE(Messages().empty());
        // The body ends in its sentinel.
        Paragraph* last = doc->body.first;
        while (last->next) last = last->next;
        EXPECT_EQ(last->length, 0);
    }
}

TEST_F(RtfImport, HeaderCheckAndFailures) {
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    const Case cases[] = {
        {"capital letters", "{\\RTF1 x}", -1},
        {"shorter than the header", "{\\rt", -1},
        {"outermost group not closed", "{\\rtf1 {\\b x", 1},
        {"unsupported version", "{\\rtf2 x}", 0},
        {"unsupported Pocket Word version", "{\\pwd3 x}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Messages().clear();
        std::wstring path = Write(L"h.rtf", c.bytes);
        RtfDocPtr doc = NewTestDocument();
        wcscpy(doc->sourcePath, path.c_str());
        FileObject* file = FileOpen(path.c_str(), L"rb");
        ASSERT_TRUE(file);
        EXPECT_EQ(ImportRtf(doc.get(), file, 0), c.result);
        FileClose(file);
        // A failure after the header check says so once.
        EXPECT_EQ(Messages(), c.result == 0 ? std::vector<uint32_t>{16025} : std::vector<uint32_t>{});
    }
    // Through the dispatch, a failed import is not a document.
    Messages().clear();
    RtfDocPtr doc;
    EXPECT_EQ(LoadRtf("{\\rtf2 x}", &doc), 0);
    EXPECT_EQ(Messages(), std::vector<uint32_t>{16025});
    // A file shorter than a native header is still read as RTF, not as text.
    RtfDocPtr tiny;
    ASSERT_EQ(LoadRtf("{\\rtf1 a}", &tiny), 1);
    EXPECT_EQ(Joined(StoryTexts(&tiny->body)), L"a");
}

TEST_F(RtfImport, CharacterFormats) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(std::string("{\\rtf1\\ansi\\deff0") + kFonts +
                          "{\\colortbl;\\red255\\green0\\blue0;;\\red128\\green64\\blue0;}"
                          "\\f1\\fs20 plain {\\b bold} {\\i\\ul it}{\\cf1 red}{\\cf2 auto}{\\cf3 brown}}",
                      &doc),
              1);
    std::vector<Paragraph*> paras = StoryParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    const std::wstring text = StoryTexts(&doc->body)[0];
    ASSERT_EQ(text, L"plain bold itredautobrown");
    Document* d = doc.get();
    CharFormat plain = FormatAtChar(d, paras[0], 0);
    CharFormat bold = FormatAtChar(d, paras[0], 6);
    CharFormat italic = FormatAtChar(d, paras[0], 11);
    EXPECT_EQ(plain.attrFlags & 0xF, 4);
    EXPECT_EQ(bold.attrFlags & 0xF, 7);
    EXPECT_EQ(FormatAtChar(d, paras[0], 10).attrFlags & 0xF, 4);  // the space after the group
    EXPECT_TRUE(italic.attrFlags & 0x80);
    EXPECT_EQ(italic.attrFlags & 0x30, 0x10);
    EXPECT_EQ(FontName(d, plain.westernFont), L"Arial");
    EXPECT_EQ(plain.westernSize, 167);  // 10 points
    const CharFormat red = FormatAtChar(d, paras[0], 13);
    const CharFormat automatic = FormatAtChar(d, paras[0], 16);
    const CharFormat brown = FormatAtChar(d, paras[0], 20);
    EXPECT_EQ(GetColourRGB(uint16_t(red.textColour)), RGB(255, 0, 0));
    // An empty entry after a given one is the automatic colour, not black.
    EXPECT_EQ(automatic.textColour, 0);
    EXPECT_GE(brown.textColour, 512);  // not built in: a document colour
    EXPECT_EQ(GetColourRGB(uint16_t(brown.textColour)), RGB(128, 64, 0));
}

// Text of the automatic colour (no colour, or an empty table entry) on a
// dark shading shows white: the run's own shading first, then its
// paragraph's, then its cell's; given colours and light shadings keep it.
TEST_F(RtfImport, AutomaticColourOnADarkShadingShowsWhite) {
    // The program's colours, white among them.
    struct BuiltInColours {
        BuiltInColours() { LoadBuiltInColours(); }
        ~BuiltInColours() { FreeBuiltInColours(); }
    } colours;
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
                      "\\red0\\green0\\blue128;}"
                      "\\trowd\\clcbpat1\\cellx2000\\clcbpat3\\cellx4000\\clcfpat4\\clshdng10000\\cellx6000\\cellx8000"
                      "\\pard\\intbl Darkcell\\cell Lightcell\\cell Bluecell\\cell Plaincell\\cell\\row"
                      "\\pard\\cbpat1 Blackpara {\\cf2 Redtext} {\\cf1 Blacktext} {\\cf0 Autotext}\\par"
                      "\\pard\\shading10000\\cfpat4 Navypara\\par"
                      "\\pard\\shading2000\\cfpat1 Greypara\\par"
                      "\\pard\\cbpat3 Yellowpara\\par"
                      "\\pard {\\chcbpat1 Darkrun} Plainrun\\par"
                      "\\pard\\cbpat1 {\\chcbpat3 Lightrun}\\par"
                      "\\pard {\\chshdng10000 Shadedrun} {\\chshdng1000\\chcfpat1 Tintrun}\\par"
                      "\\pard\\plain Plainpara\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    auto formatOf = [&](const wchar_t* word) -> CharFormat {
        std::vector<const Story*> stories = {&d->body};
        for (Paragraph* p : StoryParagraphs(&d->body))
            if (const Table* t = GetParagraphTable(d, p))
                for (int r = 0; r < t->rowCount; ++r)
                    for (int c = 0; c < t->rows[r].cellCount; ++c)
                        if (t->rows[r].cells[c].story) stories.push_back(t->rows[r].cells[c].story);
        for (const Story* story : stories) {
            const std::vector<Paragraph*> paras = StoryParagraphs(story);
            const std::vector<std::wstring> texts = StoryTexts(story);
            for (size_t i = 0; i < paras.size() && i < texts.size(); ++i) {
                const size_t at = texts[i].find(word);
                if (at != std::wstring::npos) return FormatAtChar(d, paras[i], int(at));
            }
        }
        ADD_FAILURE() << "no such word";
        return CharFormat{};
    };
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), red = RGB(255, 0, 0);
    const struct {
        const wchar_t* word;
        COLORREF shown;
    } words[] = {
        {L"Darkcell", white},   {L"Lightcell", black},  {L"Bluecell", white},  {L"Plaincell", black},
        {L"Blackpara", white},  {L"Redtext", red},      {L"Blacktext", black}, {L"Autotext", white},
        {L"Navypara", white},   {L"Greypara", black},   {L"Yellowpara", black}, {L"Darkrun", white},
        {L"Plainrun", black},   {L"Lightrun", black},   {L"Plainpara", black}, {L"Shadedrun", white},
        {L"Tintrun", black},
    };
    for (const auto& w : words) EXPECT_EQ(GetColourRGB(uint16_t(formatOf(w.word).textColour)), w.shown) << w.word;
    // A run's shading percentage paints its pattern colour over white.
    EXPECT_EQ(GetColourRGB(uint16_t(formatOf(L"Shadedrun").backgroundColour - 1)), black);
    EXPECT_EQ(GetColourRGB(uint16_t(formatOf(L"Tintrun").backgroundColour - 1)), RGB(230, 230, 230));
}

// Small capitals start and end inside a paragraph as other character
// words do, at its start too.
TEST_F(RtfImport, SmallCapitalsStartAndEndWithinAParagraph) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(std::string("{\\rtf1\\ansi\\deff0") + kFonts +
                          "{\\scaps A} b {\\scaps C}\\par d {\\scaps E} f\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(Joined(StoryTexts(&d->body)), L"A b C|d E f");
    const struct {
        int para, ch;
        bool small;
    } cases[] = {{0, 0, true}, {0, 2, false}, {0, 4, true}, {1, 0, false}, {1, 2, true}, {1, 4, false}};
    for (const auto& c : cases) {
        const CharFormat f = FormatAtChar(d, p[size_t(c.para)], c.ch);
        EXPECT_EQ(f.widthScaling != 0 && f.widthScaling != kNotSet8, c.small) << c.para << ":" << c.ch;
    }
}

// Underlines the model draws as one line (thick, dashed, wavy) keep the
// text underlined, the double wave doubly; a double strike strikes through.
TEST_F(RtfImport, OtherUnderlinesAndStrikesKeepTheirLine) {
    const struct {
        const char* words;
        uint16_t underline, strike;  // attribute bits 0x70 and 0x800
    } cases[] = {
        {"\\ulth", 0x10, 0}, {"\\uldash", 0x10, 0}, {"\\ulwave", 0x10, 0}, {"\\ulthdashdd", 0x10, 0},
        {"\\ululdbwave", 0x50, 0}, {"\\ulth\\ulnone", 0, 0}, {"\\striked1", 0, 0x800}, {"\\striked1\\striked0", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1 a{") + c.words + " b}}", &doc), 1);
        const CharFormat f = FormatAtChar(doc.get(), StoryParagraphs(&doc->body)[0], 1);
        EXPECT_EQ(f.attrFlags & 0x70, c.underline);
        EXPECT_EQ(f.attrFlags & 0x800, c.strike);
    }
}

// Raised and lowered text stands as many half-points off the baseline as
// the words say, and a character scale keeps within what the format holds
// (50 % to 300 %) instead of wrapping round.
TEST_F(RtfImport, RaisedTextAndCharacterScale) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(std::string("{\\rtf1\\ansi\\deff0") + kFonts +
                          "\\fs24 a{\\up12 b}{\\dn12 c}{\\super d}{\\sub e}{\\charscalex30 f}{\\charscalex70 g}"
                          "{\\charscalex150 h}{\\charscalex400 i}}",
                      &doc),
              1);
    Document* d = doc.get();
    const Paragraph* para = StoryParagraphs(&d->body)[0];
    auto offsetAt = [&](int ch) {
        CharFormat f = FormatAtChar(d, para, ch);
        return GetBaselineOffset(d, FindOrAddCharFormat(d, &f, 0));
    };
    EXPECT_EQ(offsetAt(0), 0);
    EXPECT_EQ(offsetAt(1), 100);   // 6 points up
    EXPECT_EQ(offsetAt(2), -100);  // 6 points down
    EXPECT_EQ(offsetAt(3), 50);    // 3 points, the words' default
    EXPECT_EQ(offsetAt(4), -50);
    const struct {
        int ch;
        int scale;  // percent
    } scales[] = {{0, 100}, {5, 50}, {6, 70}, {7, 150}, {8, 300}};
    for (const auto& s : scales) {
        const CharFormat f = FormatAtChar(d, para, s.ch);
        EXPECT_EQ(f.attrByteC == kNotSet8 ? 100 : f.attrByteC + 50, s.scale) << "character " << s.ch;
    }
}

// A highlight, a background and a shading name the colour table's entries
// as the text colour does (0, the automatic entry, is none), whatever
// colours the table holds and in which order.
TEST_F(RtfImport, BackgroundsNameTheirColourTableEntries) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;"
                      "\\red0\\green0\\blue255;\\red0\\green255\\blue0;\\red128\\green64\\blue0;}"
                      "\\pard{\\highlight1 a}{\\highlight2 b}{\\cb1 c}{\\chcbpat3 d}{\\highlight4 e}"
                      "{\\highlight1\\highlight0 f}\\par}",
                      &doc),
              1);
    std::vector<Paragraph*> paras = StoryParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    ASSERT_EQ(StoryTexts(&doc->body)[0], L"abcdef");
    const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(128, 64, 0)};
    for (int i = 0; i < 5; ++i) {
        const CharFormat f = FormatAtChar(doc.get(), paras[0], i);
        ASSERT_GT(f.backgroundColour, 0) << i;
        EXPECT_EQ(GetColourRGB(uint16_t(f.backgroundColour - 1)), expected[i]) << i;
    }
    EXPECT_EQ(FormatAtChar(doc.get(), paras[0], 5).backgroundColour, 0);
}

TEST_F(RtfImport, TablesAreFoundAndPassedOverByTheirBytes) {
    // The tables are found by one pass over the bytes and read once; the
    // main pass passes over them the same way. Escaped braces, a binary run
    // holding braces and the alternative of an upr group must not change
    // where a table ends or which one is read.
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\upr{\\fonttbl{\\f0 Wrong;}}{\\*\\ud{\\fonttbl{\\f0 Arial;}}}}"
                      "{\\stylesheet{\\s1 Brace\\}\\{ Name;}{\\*\\junk\\bin3 }}}}{\\s2\\b Two;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\cf1\\s2 body}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(Joined(StoryTexts(&d->body)), L"body");
    const CharFormat body = FormatAtChar(d, p[0], 0);
    EXPECT_EQ(FontName(d, body.westernFont), L"Arial");
    EXPECT_EQ(GetColourRGB(uint16_t(body.textColour)), RGB(255, 0, 0));
    EXPECT_EQ(body.attrFlags & 0xF, 7);  // bold from style 2, read past the binary run
    bool brace = false;
    for (int i = 0; i < d->paraStyles.count; ++i) brace |= std::wstring(d->paraStyles.items[i].name) == L"Brace}{ Name";
    EXPECT_TRUE(brace);
}

TEST_F(RtfImport, ATableAfterPlainTextIsFoundWhereverItsWordFalls) {
    // The pass that finds the tables looks at plain text eight bytes at a
    // time: the table's word, with an escaped backslash or brace before it,
    // at every place of those eight.
    for (int pad = 0; pad < 17; ++pad)
        for (const char* before : {"", "\\\\", "\\}", "\\{"}) {
            RtfDocPtr doc;
            const std::string rtf = std::string("{\\rtf1\\f0 ") + std::string(size_t(pad), 'x') + before +
                                    "{\\colortbl;\\red255\\green0\\blue0;}\\cf1 y}";
            ASSERT_EQ(LoadRtf(rtf, &doc), 1) << rtf;
            Document* d = doc.get();
            std::vector<Paragraph*> p = StoryParagraphs(&d->body);
            ASSERT_FALSE(p.empty()) << rtf;
            const std::wstring text = Joined(StoryTexts(&d->body));
            ASSERT_EQ(text.back(), L'y') << rtf;
            const CharFormat y = FormatAtChar(d, p[0], int(text.size()) - 1);
            EXPECT_EQ(GetColourRGB(uint16_t(y.textColour)), RGB(255, 0, 0)) << rtf;
        }
}

TEST_F(RtfImport, TablesAreFoundAmongWordsThatBeginLikeThem) {
    // The pass that finds the tables reads only words that may be one of
    // them: words of one letter and others beginning alike come before the
    // table, which is written in capitals, and a binary run after a bare
    // \b holds a false one.
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\f0\\fs20\\cb1\\li0\\lin0\\sb0\\sl0\\ul\\u8212?\\b\\co"
                      "{\\*\\junk\\BIN12 {\\colortbl;}}x"
                      "{\\COLORTBL;\\red0\\green0\\blue255;}\\cf1 y}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    const std::wstring text = Joined(StoryTexts(&d->body));
    ASSERT_EQ(text.back(), L'y');
    const CharFormat y = FormatAtChar(d, p[0], int(text.size()) - 1);
    EXPECT_EQ(GetColourRGB(uint16_t(y.textColour)), RGB(0, 0, 255));
}

TEST_F(RtfImport, FontTableKeepsCharacterSetsApart) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial;}}"
                      "\\f0 a\\f1 b\\f7 c\\f8 d}",
                      &doc),
              1);
    Paragraph* p = StoryParagraphs(&doc->body)[0];
    EXPECT_EQ(FontName(doc.get(), FormatAtChar(doc.get(), p, 0).westernFont), L"Arial");
    EXPECT_EQ(FontName(doc.get(), FormatAtChar(doc.get(), p, 1).westernFont), L"Arial CYR");
    // Unknown numbers fall back to Times New Roman, added once.
    EXPECT_EQ(FontName(doc.get(), FormatAtChar(doc.get(), p, 2).westernFont), L"Times New Roman");
    int times = 0;
    for (int i = 0; i < doc->fonts.count; ++i) times += wcscmp(doc->fonts.items[i].name, L"Times New Roman") == 0;
    EXPECT_EQ(times, 1);

    // A name is read in its own entry's code page, whatever font is current.
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}"
                      "{\\f1\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}{\\f2\\fcharset238 \\'8a\\'e8ko;}}"
                      "\\f1 a\\f2 b}",
                      &doc),
              1);
    p = StoryParagraphs(&doc->body)[0];
    EXPECT_EQ(FontName(doc.get(), FormatAtChar(doc.get(), p, 0).westernFont), L"\xFF2D\xFF33 \x660E\x671D");
    EXPECT_EQ(FontName(doc.get(), FormatAtChar(doc.get(), p, 1).westernFont), L"\x0160\x010Dko");
}

TEST_F(RtfImport, ParagraphFormatsAndStyles) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\snext0\\b\\fs32 heading 1;}"
                      "{\\s2\\li720 Indented;}}"
                      "\\pard\\s1 Title\\par\\pard\\qc\\li1440\\fi-720\\sb240\\sa120 Centred\\par"
                      "\\pard\\sl-300\\tx1440\\tqr\\tx2880 Tabs\\par\\pard\\s2 Ind}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(p.size(), 4u);
    const ParaFormat* title = GetParagraphFormat(d, p[0]);
    ASSERT_GE(title->paraStyle, 0);
    const ParagraphStyle& heading = d->paraStyles.items[title->paraStyle];
    EXPECT_STREQ(heading.name, L"Heading 1");  // the numbered-style pattern capitalises it
    EXPECT_EQ(d->paraStyles.items[heading.baseStyle].name, std::wstring(L"Normal"));
    EXPECT_EQ(title->outlineLevel, 1);
    EXPECT_EQ(FormatAtChar(d, p[0], 0).attrFlags & 0xF, 7);  // bold from the style
    const ParaFormat* centred = GetParagraphFormat(d, p[1]);
    EXPECT_EQ(centred->flags & 3, 2);
    EXPECT_EQ(centred->leftIndent, 1200);
    EXPECT_EQ(centred->firstLineIndent, -600);
    EXPECT_EQ(centred->spaceBefore, 200);
    EXPECT_EQ(centred->spaceAfter, 100);
    const ParaFormat* tabs = GetParagraphFormat(d, p[2]);
    EXPECT_EQ(uint16_t(tabs->lineSpacing), 0x8000 | 250);  // exactly 250
    const TabList& list = d->tabLists.items[tabs->tabList];
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.stops[0].position, 1200);
    EXPECT_EQ(list.stops[1].kind, 1);
    EXPECT_EQ(GetParagraphFormat(d, p[3])->leftIndent, 600);  // from the style
}

TEST_F(RtfImport, Tables) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 before\\par"
                      "\\trowd\\cellx1440\\cellx2880\\pard\\intbl a\\cell b1\\par b2\\cell\\row"
                      "\\trowd\\cellx1440\\cellx2880\\pard\\intbl c\\cell d\\cell\\row"
                      "\\pard after\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    // The last paragraph mark ends the last paragraph: no empty one follows.
    ASSERT_EQ(Joined(StoryTexts(&d->body)), L"before|\xFFFC|after");
    Table* table = GetParagraphTable(d, p[1]);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount, 2);
    ASSERT_EQ(table->rows[0].cellCount, 2);
    EXPECT_EQ(Joined(StoryTexts(table->rows[0].cells[1].story)), L"b1|b2");
    EXPECT_EQ(Joined(StoryTexts(table->rows[1].cells[0].story)), L"c");
    EXPECT_EQ(table->rows[0].cells[1].x, 1200);
    EXPECT_EQ(table->rows[0].cells[1].width, 1200);
}

TEST_F(RtfImport, CellMergesPaddingAndWidths) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\trowd\\trpaddl144\\trpaddfl3"
                      "\\clmgf\\cellx1440\\clmrg\\cellx2880\\clmrg\\cellx4320"
                      "\\clpadl72\\clpadfl3\\clpadt96\\clpadft3\\clftsWidth2\\clwWidth2500\\cellx5760"
                      "\\intbl a\\cell b\\cell\\row\\pard x}",
                      &doc),
              1);
    Document* d = doc.get();
    Table* table = GetParagraphTable(d, StoryParagraphs(&d->body)[0]);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows[0].cellCount, 2);
    const TableCell& merged = table->rows[0].cells[0];
    const TableCell& second = table->rows[0].cells[1];
    EXPECT_EQ(merged.width, 3600);  // three boundaries make one cell
    EXPECT_EQ(second.width, 1200);
    EXPECT_EQ(merged.margins[0], 120);  // the row's left padding
    // The cell's own paddings, read as word processors write them:
    // clpadl is the top, clpadt the left.
    EXPECT_EQ(second.margins[1], 60);
    EXPECT_EQ(second.margins[0], 80);
    EXPECT_EQ(second.margins[2], merged.margins[2]);  // the gap
    EXPECT_EQ(second.preferredWidth, 500);  // 50.0 percent
}

// Text of a cell stands at its top, centre or foot, as \\clvertalt,
// \\clvertalc and \\clvertalb ask, beside a cell four lines high.
TEST_F(RtfImport, CellsAlignTheirTextVertically) {
    ScopedExactMeasurer measurer;
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\trowd\\clvertalt\\cellx1440\\clvertalc\\cellx2880\\clvertalb\\cellx4320\\cellx5760"
                      "\\pard\\intbl top\\cell centre\\cell foot\\cell one\\par two\\par three\\par four\\cell\\row\\pard x}",
                      &doc),
              1);
    Document* d = doc.get();
    ASSERT_GE(LayOutAllPages(d), 1);
    Table* table = GetParagraphTable(d, StoryParagraphs(&d->body)[0]);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows[0].cellCount, 4);
    // The cells' text moves when their areas are finished for drawing.
    for (int cell = 0; cell < 4; ++cell) FinishArea(table->rows[0].cells[cell].story, 0);
    auto textTop = [&](int cell) {
        const Paragraph* p = table->rows[0].cells[cell].story->first;
        return p && p->runCount > 0 ? int(p->runs[0].y) : -1;
    };
    auto lastLine = [&](int cell) {
        const Paragraph* p = table->rows[0].cells[cell].story->first;
        while (p->next && p->next->next) p = p->next;
        return p->runCount > 0 ? int(p->runs[0].y) : -1;
    };
    EXPECT_EQ(textTop(1) - textTop(0), (lastLine(3) - textTop(3)) / 2);
    EXPECT_EQ(textTop(2), lastLine(3));
}

// A row aligned by \\trqc or \\trqr stands at the centre or the right of
// the column, a nested one within its cell; \\trql and no word at the left.
TEST_F(RtfImport, TablesStandWhereTheirRowsAlign) {
    ScopedExactMeasurer measurer;
    auto placed = [&](const char* word, bool nested) {
        RtfDocPtr doc;
        const std::string row = std::string("\\trowd") + word + "\\cellx2880";
        const std::string body =
            nested ? "\\trowd\\cellx8640\\pard\\intbl\\itap2 a\\nestcell{\\*\\nesttableprops" + row +
                         "\\nestrow}\\pard\\intbl\\itap1\\cell\\row"
                   : row + "\\pard\\intbl a\\cell\\row";
        EXPECT_EQ(LoadRtf("{\\rtf1\\paperw12240\\margl1800\\margr1800" + body + "\\pard x}", &doc), 1);
        Document* d = doc.get();
        EXPECT_GE(LayOutAllPages(d), 1);
        // Lines take their alignment when their area is finished for drawing.
        Story* story = &d->body;
        Paragraph* object = story->first;
        if (nested) {
            Table* outer = GetParagraphTable(d, object);
            story = outer ? outer->rows[0].cells[0].story : nullptr;
            object = story ? story->first : nullptr;
        }
        if (story) FinishArea(story, 0);
        return object ? std::pair<int, int>{GetParagraphFormat(d, object)->flags & 3, object->runs[0].x} : std::pair<int, int>{};
    };
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested" : "outermost");
        const auto none = placed("", nested), left = placed("\\trql", nested);
        const auto centre = placed("\\trqc", nested), right = placed("\\trqr", nested);
        EXPECT_EQ(left, none);
        EXPECT_EQ(centre.first, 2);
        EXPECT_EQ(right.first, 1);
        EXPECT_GT(right.second, left.second + 3000);
        EXPECT_NEAR(centre.second, (left.second + right.second) / 2, 2);
    }
}

TEST_F(RtfImport, NestedTables) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\trowd\\cellx4000\\cellx8000"
                      "\\pard\\intbl\\itap1 outer1\\par"
                      "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell"
                      "{\\*\\nesttableprops\\trowd\\cellx2000\\cellx4000\\nestrow}"
                      "\\pard\\intbl\\itap1 \\cell outer2\\cell\\row\\pard end\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(Joined(StoryTexts(&d->body)), L"\xFFFC|end");
    Table* outer = GetParagraphTable(d, p[0]);
    ASSERT_TRUE(outer);
    ASSERT_EQ(outer->rowCount, 1);
    ASSERT_EQ(outer->rows[0].cellCount, 2);
    Story* first = outer->rows[0].cells[0].story;
    std::vector<Paragraph*> cellParas = StoryParagraphs(first);
    ASSERT_GE(cellParas.size(), 2u);
    EXPECT_EQ(StoryTexts(first)[0], L"outer1");
    Table* inner = GetParagraphTable(d, cellParas[1]);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->rowCount, 1);
    EXPECT_EQ(inner->rows[0].cellCount, 2);
    EXPECT_EQ(Joined(StoryTexts(inner->rows[0].cells[1].story)), L"n2");
    EXPECT_EQ(Joined(StoryTexts(outer->rows[0].cells[1].story)), L"outer2");
    // Each level keeps its own row definition: the outer row's, given
    // before the nested one, still sizes the outer cells.
    EXPECT_EQ(3333, outer->rows[0].cells[0].width);
    EXPECT_EQ(3334, outer->rows[0].cells[1].width);
    EXPECT_EQ(1667, inner->rows[0].cells[0].width);
}

TEST_F(RtfImport, RowPropertiesCellsWithoutBoundariesAndVerticalMerges) {
    // Rows 1 and 2 merge their first cells; the third row's first cell stands
    // at x 5 (trleft6, still the same column) and the fourth's at x 6 (trleft7,
    // another column). Row 1 is a heading row, row 2 is kept together, row 3
    // has an exact height; its second cell has only a background colour.
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}"
                      "\\trowd\\trhdr\\clvmgf\\cellx1440\\cellx2880\\intbl a\\cell b\\cell extra\\cell\\row"
                      "\\trowd\\trkeep\\clvmrg\\cellx1440\\cellx2880\\intbl lost\\cell c\\cell\\row"
                      "\\trowd\\trleft6\\trrh-720\\clvmrg\\cellx1446\\clcbpat1\\cellx2886\\intbl\\cell d\\cell\\row"
                      "\\trowd\\trleft7\\clvmrg\\cellx1447\\cellx2887\\intbl\\cell e\\cell\\row"
                      "\\pard after}",
                      &doc),
              1);
    Document* d = doc.get();
    Table* table = GetParagraphTable(d, StoryParagraphs(&d->body)[0]);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount, 4);
    // A cell past the row's boundaries is the narrowest there is.
    ASSERT_EQ(table->rows[0].cellCount, 3);
    EXPECT_EQ(table->rows[0].cells[2].width, 4);
    EXPECT_EQ(Joined(StoryTexts(table->rows[0].cells[2].story)), L"extra");
    // The merge runs from row 1 down to row 3 and stops before row 4.
    EXPECT_TRUE(table->rows[0].cells[0].flags & kCellMergeOrigin);
    EXPECT_EQ(table->rows[0].cells[0].link, 0);
    EXPECT_EQ(table->rows[1].cells[0].link, 0);
    EXPECT_EQ(table->rows[2].cells[0].link, -1);
    EXPECT_EQ(table->rows[2].cells[0].x, 5);
    EXPECT_EQ(table->rows[3].cells[0].x, 6);
    // A continued cell loses the text it had.
    EXPECT_EQ(table->rows[1].cells[0].flags & kCellKindMask, kCellEmpty);
    EXPECT_FALSE(table->rows[1].cells[0].content);
    struct RowCase {
        int row;
        uint16_t flags;
        int height;
    } rows[] = {
        {0, kRowHeightAuto | kRowHeading | kRowMayBreak, 0},
        {1, kRowHeightAuto, 0},
        {2, kRowHeightExactly | kRowMayBreak, 600},
        {3, kRowHeightAuto | kRowMayBreak, 0},
    };
    for (const RowCase& c : rows) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(table->rows[c.row].flags, c.flags);
        EXPECT_EQ(table->rows[c.row].specifiedHeight, c.height);
    }
    // A background colour alone fills the cell.
    ASSERT_LT(table->rows[2].cells[1].format, d->objectFormats.count);
    const ObjectFormat* filled = &d->objectFormats.items[table->rows[2].cells[1].format];
    EXPECT_EQ(filled->shading.pattern, 1);
    EXPECT_EQ(filled->shading.percent, 0);
    EXPECT_EQ(GetColourRGB(uint16_t(filled->shading.colour2)), RGB(255, 0, 0));
}

TEST_F(RtfImport, TablesOfMoreThanTwentyThousandCellsAreSplitKeepingTheirRowDefinition) {
    // One row definition, then 4,100 rows of five cells: 20,500 cells.
    std::string rtf = "{\\rtf1\\trowd\\cellx1440\\cellx2880\\cellx4320\\cellx5760\\cellx7200";
    for (int row = 0; row < 4100; ++row) {
        rtf += "\\intbl r" + std::to_string(row);
        rtf += "\\cell\\cell\\cell\\cell\\cell\\row";
    }
    rtf += "\\pard after}";
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(rtf, &doc), 1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(Joined(StoryTexts(&d->body)), L"\xFFFC|\xFFFC|after");
    Table* first = GetParagraphTable(d, p[0]);
    Table* second = GetParagraphTable(d, p[1]);
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    // The first table keeps room for one more row under 20,000 cells.
    EXPECT_EQ(first->rowCount, 3999);
    EXPECT_EQ(second->rowCount, 101);
    EXPECT_EQ(Joined(StoryTexts(second->rows[0].cells[0].story)), L"r3999");
    EXPECT_EQ(Joined(StoryTexts(second->rows[100].cells[0].story)), L"r4099");
    for (const Table* t : {first, second}) {
        ASSERT_EQ(t->rows[t->rowCount - 1].cellCount, 5);
        EXPECT_EQ(t->rows[t->rowCount - 1].cells[4].x, 4800);
        EXPECT_EQ(t->rows[t->rowCount - 1].cells[4].width, 1200);
        EXPECT_EQ(t->totalWidth, 6000);
    }
}

TEST_F(RtfImport, SectionsAndPageSetup) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\paperw12240\\paperh15840\\margl-1440\\margr1440 one\\sect"
                      "\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240 two}",
                      &doc),
              1);
    Document* d = doc.get();
    const Section& first = d->sections.items[0];
    EXPECT_EQ(first.pageWidth, 10200);
    EXPECT_EQ(first.pageHeight, 13200);
    EXPECT_EQ(first.marginLeft, 1200);  // the absolute value
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(p[1]->flags & kParaSectionStart);
    ASSERT_LT(p[1]->section, d->sections.count);
    const Section& second = d->sections.items[p[1]->section];
    EXPECT_EQ(second.pageWidth, 13200);
    EXPECT_TRUE(second.orientation & kOrientationLandscape);
}

// Text flowing down the page: only flow 1 (top to bottom, right to left)
// makes a vertical section; a section's defaults turn it off.
TEST_F(RtfImport, SectionsOfVerticalText) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\stextflow1 one\\sect\\sectd two\\sect\\sectd\\stextflow1 three"
                      "\\sect\\sectd\\stextflow2 four\\sect\\sectd\\sbknone\\stextflow1 five}",
                      &doc),
              1);
    Document* d = doc.get();
    const std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(p.size(), 5u);
    const bool vertical[] = {true, false, true, false, true};
    for (size_t i = 0; i < p.size(); ++i) {
        ASSERT_LT(p[i]->section, d->sections.count);
        EXPECT_EQ((d->sections.items[p[i]->section].flags & kSectionVerticalText) != 0, vertical[i]) << i;
    }
    // A continuous break to another text flow starts a section of its own.
    EXPECT_NE(p[4]->section, p[3]->section);
}

// A header and footer stand where \\headery and \\footery put them, and
// half an inch (the words' default of 720 twips) from the page's edges
// without them.
TEST_F(RtfImport, HeaderAndFooterDistances) {
    auto distances = [&](const std::string& words) {
        RtfDocPtr doc;
        EXPECT_EQ(LoadRtf("{\\rtf1" + words + "{\\header\\pard Head}{\\footer\\pard Foot}text}", &doc), 1);
        const Section& s = doc->sections.items[0];
        if (s.frameSetCount < 1 || !s.frameSets[0].header || !s.frameSets[0].footer) return std::pair<int, int>{-1, -1};
        return std::pair<int, int>{static_cast<FrameObject*>(s.frameSets[0].header)->innerDistances[1],
                                   static_cast<FrameObject*>(s.frameSets[0].footer)->innerDistances[3]};
    };
    EXPECT_EQ(distances("\\headery360\\footery1440"), (std::pair<int, int>{300, 1200}));
    EXPECT_EQ(distances(""), (std::pair<int, int>{600, 600}));
}

TEST_F(RtfImport, HeadersAndFooters) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\header\\pard\\par\\par Head\\par\\par}{\\footer\\pard Foot}"
                      "{\\headerf\\pard first}{\\headerl\\pard left}one\\sect"
                      "{\\header\\pard Second}two}",
                      &doc),
              1);
    Document* d = doc.get();
    EXPECT_EQ(Joined(StoryTexts(&d->body)), L"one|two");
    const Section& first = d->sections.items[0];
    ASSERT_EQ(first.frameSetCount, 2);  // a left-page header makes the second set
    ASSERT_TRUE(first.frameSets[0].header && first.frameSets[0].footer);
    // Leading and trailing empty paragraphs go; the last one stays.
    EXPECT_EQ(Joined(StoryTexts(static_cast<FrameObject*>(first.frameSets[0].header)->story)), L"Head|");
    EXPECT_EQ(Joined(StoryTexts(static_cast<FrameObject*>(first.frameSets[0].footer)->story)), L"Foot");
    EXPECT_EQ(Joined(StoryTexts(static_cast<FrameObject*>(first.frameSets[1].header)->story)), L"left");
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(p.size(), 2u);
    const Section& second = d->sections.items[p[1]->section];
    ASSERT_GE(second.frameSetCount, 1);
    ASSERT_TRUE(second.frameSets[0].header);
    EXPECT_EQ(Joined(StoryTexts(static_cast<FrameObject*>(second.frameSets[0].header)->story)), L"Second");
    // A table in a header stands in the header.
    RtfDocPtr tabled;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\header\\trowd\\cellx1440\\intbl h\\cell\\row\\pard after}body}", &tabled), 1);
    EXPECT_EQ(Joined(StoryTexts(&tabled->body)), L"body");
    const Section& s0 = tabled->sections.items[0];
    ASSERT_TRUE(s0.frameSetCount >= 1 && s0.frameSets[0].header);
    Story* hs = static_cast<FrameObject*>(s0.frameSets[0].header)->story;
    EXPECT_EQ(Joined(StoryTexts(hs)), L"\xFFFC|after");
    ASSERT_TRUE(GetParagraphTable(tabled.get(), StoryParagraphs(hs)[0]));
    // The second section has no footer of its own: it shows a copy of the first's.
    ASSERT_TRUE(second.frameSets[0].footer);
    EXPECT_NE(second.frameSets[0].footer, first.frameSets[0].footer);
    EXPECT_EQ(Joined(StoryTexts(static_cast<FrameObject*>(second.frameSets[0].footer)->story)), L"Foot");
}

TEST_F(RtfImport, Footnotes) {
    struct Case {
        const char* what;
        std::string rtf;
        bool custom;
        const wchar_t* noteText;
    };
    const Case cases[] = {
        {"numbered mark", "{\\rtf1 a{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} note}b}", false, L" note"},
        {"literal raised mark", "{\\rtf1 a{\\super *}{\\footnote\\pard note}b}", true, L"note"},
        {"no mark: numbered", "{\\rtf1 a{\\footnote\\pard note}b}", false, L"note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(c.rtf, &doc), 1);
        Document* d = doc.get();
        std::vector<Paragraph*> p = StoryParagraphs(&d->body);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(StoryTexts(&d->body)[0], L"ab");  // the reference is a field record
        // Find the reference record in the body and its note.
        InlineObject* note = nullptr;
        const uint16_t* record = nullptr;
        for (int i = 0; i < p[0]->length; i += EscapeUnitsAt(p[0]->text, i)) {
            if (p[0]->text[i] == kEscField && !note) {
                record = p[0]->text + i;
                note = NoteOfMark(d, record);
            }
        }
        ASSERT_TRUE(note);
        EXPECT_TRUE(IsNoteObject(note));
        // The line above the notes is two inches long (6 in of text between
        // RTF's default margins on the default paper).
        const Section& first = d->sections.items[0];
        EXPECT_EQ(2400, first.pageWidth - first.marginLeft - first.marginRight - d->notes.distances[0] -
                            d->notes.distances[2]);
        Story* story = static_cast<FrameObject*>(note)->story;
        std::vector<std::wstring> t = StoryTexts(story);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0], c.noteText);  // the mark inside the note is a field record too
        EXPECT_EQ(FieldByte(record, kNoteCustomByte), c.custom ? 1 : 0);
        EXPECT_EQ(FieldByte(record, kNoteReferenceByte), 1);
    }
}

// What follows a list label: a tab keeps the hanging indent; a space or
// nothing puts the text right behind the label (a space one more unit of
// it), and an empty label then takes no room at all.
TEST_F(RtfImport, WhatFollowsAListLabel) {
    using namespace std::string_literals;
    struct Case {
        const char* text;  // the level text and its number places
        int follow;
        int indent, levelIndent;
        std::wstring pattern;  // level places as units 0 to 8
    } cases[] = {
        {"{\\leveltext\\'00;}{\\levelnumbers;}", 0, 300, 300, L""s},
        {"{\\leveltext\\'00;}{\\levelnumbers;}", 1, 0, 600, L""s},
        {"{\\leveltext\\'00;}{\\levelnumbers;}", 2, 0, 600, L""s},
        {"{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}", 0, 300, 300, L"\0."s},
        {"{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}", 1, 0, 300, L"\0. "s},
        {"{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}", 2, 0, 300, L"\0."s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " follow " + std::to_string(c.follow));
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0"
                                      "\\levelfollow") +
                              std::to_string(c.follow) + "\\levelstartat1" + c.text +
                              "\\fi-360\\li720}\\listid7}}"
                              "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
                              "\\pard\\ls1\\fi-360\\li720 Heading\\par}",
                          &doc),
                  1);
        const ParaFormat* pf = GetParagraphFormat(doc.get(), StoryParagraphs(&doc->body)[0]);
        ASSERT_GT(pf->listStyle, 0);
        const ListStyle* style = doc->listStyles.items[pf->listStyle];
        const NumberingDef* def = GetNumberingDef(doc.get(), style->levels[0].definition);
        EXPECT_EQ(def->indent, c.indent);
        EXPECT_EQ(style->levels[0].levelIndent, c.levelIndent);
        EXPECT_EQ(std::wstring(style->levels[0].pattern, style->levels[0].patternLength), c.pattern);
    }
}

// The first page-number field of a story or of the tables and frames in it.
static bool FindPageField(Document* doc, Story* story, Story** where, Paragraph** para, uint16_t** record) {
    for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next)
        for (int at = 0; at < p->length; at += std::max(1, EscapeUnitsAt(p->text, at))) {
            if (p->text[at] == kEscField && FieldType(p->text + at) == kFieldPageNumber) {
                *where = story;
                *para = p;
                *record = p->text + at;
                return true;
            }
            if (p->text[at] != kEscObject) continue;
            InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + at + 2));
            if (object && object->type == kObjectFrame &&
                FindPageField(doc, static_cast<FrameObject*>(object)->story, where, para, record))
                return true;
            Table* table = object && object->type == kObjectTable ? static_cast<TableObject*>(object)->table : nullptr;
            for (int r = 0; table && r < table->rowCount; ++r)
                for (int c = 0; c < table->rows[r].cellCount; ++c)
                    if (FindPageField(doc, table->rows[r].cells[c].story, where, para, record)) return true;
        }
    return false;
}

// A page number in a table of the footer shows each page's own number.
TEST_F(RtfImport, PageNumberInAFootersTableFollowsThePage) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\footer \\trowd\\cellx3000\\cellx6000\\pard\\intbl left\\cell"
                      "\\pard\\intbl Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\cell\\row\\pard\\par}"
                      "\\pard one\\par\\page two\\par\\page three\\par}",
                      &doc),
              1);
    ScopedExactMeasurer measurer;
    ASSERT_EQ(LayOutAllPages(doc.get()), 3);
    const Section& section = doc->sections.items[0];
    ASSERT_GT(section.frameSetCount, 0);
    auto* footer = static_cast<FrameObject*>(section.frameSets[0].footer);
    ASSERT_NE(footer, nullptr);
    Story* story = nullptr;
    Paragraph* para = nullptr;
    uint16_t* record = nullptr;
    ASSERT_TRUE(FindPageField(doc.get(), footer->story, &story, &para, &record));
    EXPECT_NE(story, footer->story);  // the cell's
    for (int page = 0; page < 3; ++page) {
        RelayoutPageHeaderFooter(doc.get(), page);
        const wchar_t* shown = GetFieldText(story, para, record, nullptr, kFieldModeCurrent, nullptr);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(std::wstring(shown), std::to_wstring(page + 1));
    }
}

// Page numbers go on counting over sections that do not start them
// again; a section's page count counts its own pages.
TEST_F(RtfImport, PageNumbersRunOnOverSectionsAndCountTheirOwnPages) {
    RtfDocPtr doc;
    const std::string fields =
        "{\\field{\\*\\fldinst PAGE}}/{\\field{\\*\\fldinst SECTIONPAGES}}/{\\field{\\*\\fldinst NUMPAGES}}";
    ASSERT_EQ(LoadRtf("{\\rtf1 \\pard " + fields + "\\par\\sect\\sectd\\pard " + fields + "\\par\\page " + fields +
                          "\\par\\sect\\sectd\\pgnrestart\\pgnstarts5\\pard " + fields + "\\par}",
                      &doc),
              1);
    ScopedExactMeasurer measurer;
    ASSERT_EQ(LayOutAllPages(doc.get()), 4);
    std::vector<std::wstring> shown;
    for (Paragraph* p : StoryParagraphs(&doc->body)) {
        std::wstring line;
        for (int at = 0; at < p->length; at += std::max(1, EscapeUnitsAt(p->text, at))) {
            if (p->text[at] == L'/') line += L'/';
            if (p->text[at] != kEscField) continue;
            const wchar_t* text = GetFieldText(&doc->body, p, p->text + at, nullptr, kFieldModeCurrent, nullptr);
            line += text ? text : L"?";
        }
        if (!line.empty()) shown.push_back(line);
    }
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"1/1/4", L"2/2/4", L"3/2/4", L"5/1/4"}));
}

// The first section numbers its pages from where the document or the
// section says, and a restart keeps the section's start in either order.
TEST_F(RtfImport, PageNumbersStartWhereTheFileSays) {
    const struct {
        const char* words;
        const wchar_t* shown;  // the two sections' first pages
    } cases[] = {
        {"\\sectd", L"1|2"},
        {"\\pgnstart3\\sectd", L"3|4"},
        {"\\sectd\\pgnrestart\\pgnstarts5", L"5|6"},
        {"\\sectd\\pgnstarts5\\pgnrestart", L"5|6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1 ") + c.words + "\\pard {\\field{\\*\\fldinst PAGE}}\\par\\sect\\sectd"
                              "\\pard {\\field{\\*\\fldinst PAGE}}\\par}",
                          &doc),
                  1);
        ScopedExactMeasurer measurer;
        ASSERT_EQ(LayOutAllPages(doc.get()), 2);
        std::vector<std::wstring> shown;
        for (Paragraph* p : StoryParagraphs(&doc->body))
            for (int at = 0; at < p->length; at += std::max(1, EscapeUnitsAt(p->text, at)))
                if (p->text[at] == kEscField) {
                    const wchar_t* text = GetFieldText(&doc->body, p, p->text + at, nullptr, kFieldModeCurrent, nullptr);
                    shown.push_back(text ? text : L"?");
                }
        EXPECT_EQ(Joined(shown), c.shown);
    }
}

// SEQ fields show their stored numbers, not their instruction.
TEST_F(RtfImport, SequenceFieldsShowTheirNumbers) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 \\pard Figure {\\field{\\*\\fldinst SEQ Figure \\\\* ARABIC }{\\fldrslt 1}}\\par"
                      "\\pard Figure {\\field{\\*\\fldinst SEQ Figure \\\\* ARABIC }{\\fldrslt 2}}\\par"
                      "\\pard Table {\\field{\\*\\fldinst { SEQ Table \\\\* ROMAN }}{\\fldrslt {I}}}\\par}",
                      &doc),
              1);
    std::vector<std::wstring> shown;
    for (Paragraph* p : StoryParagraphs(&doc->body)) {
        std::wstring line;
        for (int at = 0; at < p->length; at += std::max(1, EscapeUnitsAt(p->text, at)))
            if (EscapeUnitsAt(p->text, at) <= 1 && p->text[at] >= 0x20) line += wchar_t(p->text[at]);
        if (!line.empty()) shown.push_back(line);
    }
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Figure 1", L"Figure 2", L"Table I"}));
}

// The properties given under \\rtlch (\\af, \\afs, \\ab) are the
// right-to-left text's: its complex-script face, size and weight, whichever
// of \\rtlch and \\ltrch comes last; the Latin ones stay the \\f and \\fs.
TEST_F(RtfImport, RightToLeftAssociatedPropertiesAreTheComplexScripts) {
    const char* runs[] = {"{\\rtlch\\fcs1\\af2\\afs40\\ab\\ltrch\\fcs0\\f0\\fs20 \\u1513?\\u1500?}",
                          "{\\ltrch\\fcs0\\f0\\fs20\\rtlch\\fcs1\\af2\\afs40\\ab \\u1513?\\u1500?}"};
    for (const char* run : runs) {
        SCOPED_TRACE(run);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
                                      "{\\f2\\fmodern Courier New;}}\\pard\\rtlpar ") + run + "\\par}",
                          &doc),
                  1);
        const CharFormat f = FormatAtChar(doc.get(), StoryParagraphs(&doc->body)[0], 0);
        EXPECT_EQ(FontName(doc.get(), f.complexFont), L"Courier New");
        EXPECT_EQ(f.complexSize, 333);  // 20 pt
        EXPECT_TRUE(f.extraFlags & 0x4);  // bold
        EXPECT_EQ(FontName(doc.get(), f.westernFont), L"Times New Roman");
        EXPECT_EQ(f.westernSize, 167);
    }
}

// The \\f and \\fs after \\dbch, the last of the script words, are the
// double-byte text's: a title (from tika_testRTFJapanese.rtf) set under
// \\dbch\\f1\\fs32 is 16 pt in its East Asian face, while its Latin text
// keeps the paragraph's \\loch\\af4\\afs20.
TEST_F(RtfImport, SizeAfterDoubleByteWordIsTheEastAsianTexts) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fnil\\fcharset128 MS Mincho;}"
                      "{\\f4\\fswiss Arial;}}\\pard\\plain\\rtlch\\af4\\afs20\\ltrch\\hich\\af4\\afs20\\loch\\af4\\afs20"
                      "\\dbch\\f4\\fs20 {\\rtlch \\ltrch\\dbch\\f4\\fs20\\b\\rtlch\\ltrch\\hich\\loch\\dbch\\f1\\fs32 "
                      "\\u12478\\'3f\\u23614\\'3f}\\par}",
                      &doc),
              1);
    for (int at : {0, 1}) {
        SCOPED_TRACE(at);
        const CharFormat f = FormatAtChar(doc.get(), StoryParagraphs(&doc->body)[0], at);
        EXPECT_EQ(FontName(doc.get(), f.asianFont), L"MS Mincho");
        EXPECT_EQ(f.asianSize, 267);  // 16 pt
        EXPECT_EQ(f.westernSize, 167);
        EXPECT_EQ(FontName(doc.get(), f.westernFont), L"Arial");
    }
}

// Endnotes: each note keeps its kind, the footnote words set the footnotes'
// settings and the endnote words the endnotes' own.
TEST_F(RtfImport, EndnoteSettings) {
    const char* endnote = "{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} e}";
    const char* footnote = "{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} f}";
    struct Case {
        const char* what;
        std::string rtf;
        int placement, numberFormat;             // footnotes
        int endPlacement, endFormat, endFirst;  // endnotes
        const char* kinds;                       // f or e per note, in text order
    } cases[] = {
        {"endnote words", std::string("{\\rtf1\\ftnbj\\ftnnrlc\\aendnotes\\aftnnauc\\aftnstart3 a") + endnote + "b" +
                              endnote + "c" + footnote + "}", 0, 3, 1, 2, 3, "eef"},
        {"endnotes without words", std::string("{\\rtf1 a") + endnote + "}", 0, 0, 2, 3, 1, "e"},
        {"footnotes at the end", std::string("{\\rtf1\\enddoc\\ftnnar\\aenddoc a") + endnote + "b" + footnote + "}",
         2, 0, 2, 3, 1, "ef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(c.rtf, &doc), 1);
        EXPECT_EQ(doc->notes.placement, c.placement);
        EXPECT_EQ(doc->notes.numberFormat, c.numberFormat);
        EXPECT_EQ(doc->endnotes.placement, c.endPlacement);
        EXPECT_EQ(doc->endnotes.numberFormat, c.endFormat);
        EXPECT_EQ(doc->endnotes.firstNumber, c.endFirst);
        std::string kinds;
        for (Paragraph* p = doc->body.first; p; p = p->next)
            for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos))
                if (p->text[pos] == kEscField && FieldType(p->text + pos) == kFieldNoteMark)
                    if (InlineObject* note = NoteOfMark(doc.get(), p->text + pos)) kinds += IsEndnote(note) ? 'e' : 'f';
        EXPECT_EQ(kinds, c.kinds);
    }
}

// A literal mark whose note text stands in nested groups: the note ends at
// its own closing brace, and the body goes on after it.
TEST_F(RtfImport, NoteInNestedGroupsEndsAtItsBrace) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\pard\\plain Para one"
                      "{{\\super *{\\*\\footnote * \\pard\\plain {\n }{custom note}\n}}\n}\n"
                      "\\par\\pard\\plain {Next paragraph text}\\par\\pard\\plain Third\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    EXPECT_EQ(Joined(StoryTexts(&d->body)), L"Para one|Next paragraph text|Third");
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_FALSE(p.empty());
    InlineObject* note = nullptr;
    for (int i = 0; i < p[0]->length && !note; i += EscapeUnitsAt(p[0]->text, i))
        if (p[0]->text[i] == kEscField) note = NoteOfMark(d, p[0]->text + i);
    ASSERT_TRUE(note);
    const std::wstring text = Joined(StoryTexts(static_cast<FrameObject*>(note)->story));
    EXPECT_NE(text.find(L"custom note"), std::wstring::npos) << text.c_str();
    EXPECT_EQ(text.find(L"Next"), std::wstring::npos);
}

// The family words of the font table: the family a missing face is set in.
// A note's number mark may stand in a group of the note's own (as one word
// processor writes it) or right in the note's group (as another does); the
// text groups after it are the note's text either way, and the body goes on.
TEST_F(RtfImport, NoteTextAfterItsNumberMark) {
    struct Case {
        const char* what;
        const char* note;
        const wchar_t* text;
    } const cases[] = {
        {"mark in a group of its own", "{\\super\\chftn }{ Note text}", L" Note text"},
        {"mark in the note's group", "\\chftn\\pard\\plain\\fs20{\\loch\n\\tab Note}{ text}", L"\tNote text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\pard\\plain Some text"
                                      "{{\\super\\chftn{\\*\\footnote ") +
                              c.note + "}}}{ after the note.}\\par\\pard\\plain Next\\par}",
                          &doc),
                  1);
        Document* d = doc.get();
        std::vector<Paragraph*> p = StoryParagraphs(&d->body);
        ASSERT_EQ(p.size(), 2u);
        InlineObject* note = nullptr;
        for (int i = 0; i < p[0]->length && !note; i += EscapeUnitsAt(p[0]->text, i))
            if (p[0]->text[i] == kEscField) note = NoteOfMark(d, p[0]->text + i);
        ASSERT_TRUE(note);
        EXPECT_EQ(Joined(StoryTexts(&d->body)), L"Some text after the note.|Next");
        EXPECT_EQ(Joined(StoryTexts(static_cast<FrameObject*>(note)->story)), c.text);
    }
}

TEST_F(RtfImport, FontFamilyWords) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\fonttbl{\\f0\\froman\\fprq2 Qlv Unknown Serif;}{\\f1\\fswiss Qlv Unknown Sans;}"
                      "{\\f2\\fmodern Qlv Unknown Fixed;}{\\f3\\fnil Qlv Unknown Plain;}}\\f0 a\\f1 b\\f2 c\\f3 d}",
                      &doc),
              1);
    const struct {
        const wchar_t* name;
        int family;
    } expected[] = {{L"Qlv Unknown Serif", 1}, {L"Qlv Unknown Sans", 2}, {L"Qlv Unknown Fixed", 3}, {L"Qlv Unknown Plain", 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.family);
        const int index = FindFontByName(doc.get(), e.name, -1);
        ASSERT_GE(index, 0);
        EXPECT_EQ(doc->fonts.items[index].flags & 7, e.family);
    }
}

// Index entries stay in the text where they stand, as entries, their
// text out of the body.
TEST_F(RtfImport, IndexEntries) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 a{\\v{\\xe {\\v Term}}}b{\\xe Second\\:sub}c}", &doc), 1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(StoryTexts(&d->body)[0], L"abc");
    std::vector<std::wstring> entries;
    for (int i = 0; i < p[0]->length; i += EscapeUnitsAt(p[0]->text, i) > 0 ? EscapeUnitsAt(p[0]->text, i) : 1) {
        wchar_t text[64];
        if (p[0]->text[i] == kEscField && CopyEscapeText(p[0]->text + i, text, 64) > 0) entries.push_back(text);
    }
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], L"Term");
    EXPECT_EQ(entries[1], L"Second:sub");
}

// A side word followed by the no-line word has no line.
TEST_F(RtfImport, BorderSidesWithoutALine) {
    for (const char* none : {"brdrnone", "brdrnil", "brdrtbl"}) {
        SCOPED_TRACE(none);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1\\pard\\brdrt\\") + none + "\\brdrb\\brdrs a}", &doc), 1);
        const ParaFormat* pf = GetParagraphFormat(doc.get(), StoryParagraphs(&doc->body)[0]);
        ASSERT_GT(pf->borderFormat, 0);
        const BorderFormat& b = doc->borderFormats.items[pf->borderFormat];
        EXPECT_EQ(b.borders.top.type, 0);
        EXPECT_EQ(b.borders.bottom.type, 1);
    }
}

TEST_F(RtfImport, BookmarksAndInformation) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\info{\\title " + std::string(70, 'T') + "}{\\author Ann}}"
                      "a{\\*\\bkmkstart " + std::string(25, 'n') + "}b{\\*\\bkmkend x}c}",
                      &doc),
              1);
    Document* d = doc.get();
    Paragraph* p = StoryParagraphs(&d->body)[0];
    EXPECT_EQ(StoryTexts(&d->body)[0], L"abc");
    int records = 0;
    wchar_t name[22] = L"";
    for (int i = 0; i < p->length; i += EscapeUnitsAt(p->text, i)) {
        if (p->text[i] != kEscField) continue;
        ++records;
        EXPECT_EQ(i, 1);  // where the group stood
        GetBookmarkFieldName(p->text + i, name);
    }
    EXPECT_EQ(records, 1);
    EXPECT_EQ(std::wstring(name), std::wstring(19, L'n'));  // cut to 19
    ASSERT_TRUE(d && d->summary);
    EXPECT_EQ(std::wstring(d->summary + kSummaryTitle), std::wstring(59, L'T'));
    EXPECT_EQ(std::wstring(d->summary + kSummaryAuthor), L"Ann");
}

TEST_F(RtfImport, OldStyleNumbering) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                      "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}\\li720 item\\par"
                      "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pnucrm\\pnindent360{\\pntxta .}}\\li720 num\\par"
                      "\\pard plain}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(Joined(StoryTexts(&d->body)), L"item|num|plain");
    const NumberingDef* bullet = GetNumberingDef(d, GetParagraphFormat(d, p[0])->numberingDef);
    EXPECT_EQ(bullet->type, 2);  // the round bullet of the Symbol font
    EXPECT_EQ(bullet->indent, 300);
    const NumberingDef* numbered = GetNumberingDef(d, GetParagraphFormat(d, p[1])->numberingDef);
    EXPECT_EQ(numbered->type, kNumberingNumbered);
    EXPECT_EQ(numbered->numberStyle, 4);  // upper Roman
    EXPECT_STREQ(numbered->suffix, L".");
    EXPECT_EQ(GetParagraphFormat(d, p[2])->numberingDef, 0);
}

// WordPad gives its labels no room of their own (\pnindent0): a label
// stands in the paragraph's hang and its text at the left indent, where the
// label's tab takes it; without a hang the room is the left indent.
TEST_F(RtfImport, OldStyleLabelsWithoutRoomStandInTheHang) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                      "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 a\\par"
                      "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart1\\pndec{\\pntxta .}}\\fi-360\\li1080 b\\par"
                      "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pndec{\\pntxta .}}\\li720 c\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(p.size(), 3u);
    const struct {
        int room, left, first;  // document units; the text's first line at left + first
    } cases[] = {{300, 600, 0}, {300, 900, 0}, {600, 600, 600}};
    for (size_t i = 0; i < 3; ++i) {
        const ParaFormat* pf = GetParagraphFormat(d, p[i]);
        EXPECT_EQ(GetNumberingDef(d, pf->numberingDef)->indent, cases[i].room) << i;
        EXPECT_EQ(pf->leftIndent, cases[i].left) << i;
        EXPECT_EQ(pf->firstLineIndent, cases[i].first) << i;
    }
}

// Another writer's destination behind the ignorable mark is passed over
// whole, a header inside it too.
TEST_F(RtfImport, UnknownIgnorableDestinationsHideTheirGroups) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\pgdsctbl{\\pgdsc0\\pgdscuse195{\\header \\pard "
                      "Wrong head\\par}\\pgdscnxt0 Standard;}}\\sectd{\\header \\pard Right head\\par}\\pard Body\\par}",
                      &doc),
              1);
    Document* d = doc.get();
    EXPECT_EQ(Joined(StoryTexts(&d->body)), L"Body");
    ASSERT_GE(d->sections.count, 1);
    const Section& s = d->sections.items[0];
    std::vector<std::wstring> heads;
    for (int i = 0; i < s.frameSetCount; ++i)
        if (s.frameSets[i].header) heads.push_back(Joined(StoryTexts(static_cast<FrameObject*>(s.frameSets[i].header)->story)));
    ASSERT_FALSE(heads.empty());
    for (const std::wstring& h : heads) EXPECT_EQ(h, L"Right head");
}

namespace {

// A one-paragraph list: list 7 of the given levels at a one-inch margin.
std::string OneItemList(const std::string& document, const std::string& levels, const std::string& paragraph) {
    return "{\\rtf1\\margl1440" + document + "{\\fonttbl{\\f0 Liberation Serif;}}{\\*\\listtable{\\list\\listtemplateid1" +
           levels + "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}\\pard\\ls1" +
           paragraph + "\\par}";
}

// Where the first paragraph's first line of text starts once laid out in a
// font measured exactly, from the one-inch margin in 1200ths of an inch.
int32_t FirstLineTextX(Document* doc) {
    ScopedExactMeasurer measurer;
    LayOutAllPages(doc);
    Paragraph* p = StoryParagraphs(&doc->body)[0];
    return p->runCount > 0 ? p->runs[0].x - 1200 : -1;
}

}  // namespace

// A paragraph's ls names the override whose own ls number it is, 0 among
// them where the override table defines it; elsewhere ls0 is no list.
// A label wider than its hanging indent is followed by its tab: the text
// starts at the next tab stop after it (the default one, the paragraph's
// own, or the indent when that lies further), never at the label's end.
TEST_F(RtfImport, TextAfterAWideListLabelStartsAtTheNextTabStop) {
    struct Case {
        const char* what;
        const char* para;  // the paragraph's indents and tabs
        int32_t textX;     // from the margin, 1200 a inch
    } cases[] = {
        {"hanging indent narrower than the label", "\\fi-200\\li200", 590},
        {"a tab stop of its own", "\\fi-200\\li200\\tx1440", 1200},
        {"the paragraph's wider indent", "\\fi-720\\li720", 600},
        {"room enough", "\\fi-1440\\li1440", 1200},
    };
    const std::string levels = "{\\listlevel\\levelnfc0\\levelfollow0\\levelstartat3{\\leveltext\\'02\\'00.;}"
                               "{\\levelnumbers\\'01;}\\fi-360\\li360}{\\listlevel\\levelnfc0\\levelfollow0"
                               "\\levelstartat1{\\leveltext\\'03\\'00.\\'01;}{\\levelnumbers\\'01\\'03;}\\fi-200\\li200}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(OneItemList("", levels, std::string("\\ilvl1") + c.para + " Historique"), &doc), 1);
        EXPECT_EQ(FirstLineTextX(doc.get()), c.textX);
    }
}

// The tab after a label takes the first line's text to the paragraph's own
// hanging indent, not the level's room behind the label: the label stands
// where the paragraph's indents put it, and the text at its left indent when
// the label ends before it, else at the next tab stop after the label.
TEST_F(RtfImport, TextAfterAListLabelStartsAtTheParagraphsOwnHangingIndent) {
    struct Case {
        const char* what;
        const char* para;  // the paragraph's indents, after its list
        int32_t textX;     // from the margin, 1200 a inch
    } cases[] = {
        {"the level's own hang", "\\li480\\fi-480", 400},
        {"a narrower hang", "\\li1440\\fi-360", 1200},
        {"a wider hang", "\\li1440\\fi-900", 1200},
        {"a hang narrower than the label", "\\li1440\\fi-60", 1800},
        {"no hang: the next default stop", "\\li720\\fi0", 1200},
        {"a first-line indent: its own stop", "\\li360\\fi360\\tx1000", 833},
    };
    const std::string level = "{\\listlevel\\levelnfc0\\levelfollow0\\levelstartat1{\\leveltext\\'02\\'00.;}"
                              "{\\levelnumbers\\'01;}\\fi-480\\li480}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(OneItemList("\\deftab720", level, std::string("\\ilvl0") + c.para + " Text"), &doc), 1);
        EXPECT_EQ(FirstLineTextX(doc.get()), c.textX);
    }
}

// Word's leading-zero format (22) numbers "01." to "09.", then "10.".
// Number formats beyond the Latin ones: leading zeros and the East Asian
// formats give their own labels (the 1st, 10th and 11th item's).
TEST_F(RtfImport, ListNumbersInTheLevelsFormat) {
    struct Case {
        int nfc;
        const wchar_t *first, *tenth, *eleventh;
    } cases[] = {
        {22, L"01.", L"10.", L"11."},
        {30, L"\u7532.", L"\u7678.", L"11."},                   // heavenly stems, then digits
        {31, L"\u5B50.", L"\u9149.", L"\u620C."},                // earthly branches
        {39, L"\u4E00.", L"\u5341.", L"\u5341\u4E00."},         // counted
        {10, L"\u4E00.", L"\u4E00\u3007.", L"\u4E00\u4E00."},  // digit by digit
        {14, L"\uFF11.", L"\uFF11\uFF10.", L"\uFF11\uFF11."},  // full width
        {18, L"\u2460.", L"\u2469.", L"\u246A."},                // in a circle
    };
    std::string items;
    for (int i = 0; i < 11; ++i) items += "\\pard\\ls1 item\\par ";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "levelnfc" << c.nfc);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf("{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc" + std::to_string(c.nfc) +
                              "\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid7}}"
                              "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}" + items + "}",
                          &doc),
                  1);
        const auto paras = StoryParagraphs(&doc->body);
        ASSERT_GE(paras.size(), 11u);
        RestartLayoutAtPage(doc.get(), 0, 1);
        RelayoutToPage(doc.get(), 0x7FFF, 1);
        std::vector<std::wstring> labels;
        for (size_t i = 0; i < 11; ++i) {
            wchar_t label[kListLabelCapacity] = L"";
            ComputeListNumbers(doc.get(), &doc->body, paras[i], label, kListLabelCapacity);
            labels.push_back(label);
        }
        EXPECT_EQ(labels[0], c.first);
        EXPECT_EQ(labels[9], c.tenth);
        EXPECT_EQ(labels[10], c.eleventh);
        // The writer gives the format back.
        const std::wstring written = scratch.File(L"written.rtf");
        DeleteFileW(written.c_str());
        ASSERT_EQ(ExportRtf(doc.get(), written.c_str(), 0), 1);
        std::ifstream in(written.c_str(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(bytes.find("\\levelnfc" + std::to_string(c.nfc == 39 ? 11 : c.nfc)), std::string::npos);
    }
}

TEST_F(RtfImport, ListOverrideZeroIsAListWhereDefined) {
    const std::string lists =
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}";
    for (const bool defined : {true, false}) {
        SCOPED_TRACE(defined ? "override 0 defined" : "no override 0");
        const std::string overrides =
            defined ? "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls0}}" : "";
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + lists + overrides +
                              "\\pard{\\listtext 1.\\tab}\\ls0\\ilvl0\\fi-360\\li720 First\\par"
                              "\\pard{\\listtext 2.\\tab}\\ls0\\ilvl0\\fi-360\\li720 Second\\par}",
                          &doc),
                  1);
        Document* d = doc.get();
        for (Paragraph* p : StoryParagraphs(&d->body)) {
            const ParaFormat* pf = GetParagraphFormat(d, p);
            if (defined) EXPECT_GT(pf->listStyle, 0);
            else EXPECT_LE(pf->listStyle, 0);
        }
    }
}

// Outline levels of old-style numbering become levels of a list style
// built from the section-wide levels; labels keep their own attributes.
TEST_F(RtfImport, OldStyleOutlineLevelsAndLabelAttributes) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Wingdings;}}"
                      "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
                      "{\\*\\pnseclvl2\\pnucltr\\pnstart3\\pnindent360\\pnprev1{\\pntxtb (}{\\pntxta )}}"
                      "\\pard{\\*\\pn\\pnlvl2\\pnucltr}two\\par"
                      "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnb\\pni0\\pnuldb\\pnfs20{\\pntxta )}}body\\par"
                      "\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnfs20{\\pntxtb l}}bullet}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(p.size(), 3u);
    const ParaFormat* two = GetParagraphFormat(d, p[0]);
    ASSERT_GT(two->listStyle, 0);
    EXPECT_EQ(two->listLevel, 2);
    const ListStyle* style = d->listStyles.items[two->listStyle];
    // Level 2 from its section-wide record: upper letters from 3, its label
    // the level above's (Roman, then ".") then "(", its number and ")".
    const NumberingDef* second = GetNumberingDef(d, style->levels[1].definition);
    EXPECT_EQ(second->numberStyle, 2);
    EXPECT_EQ(second->start, 3);
    EXPECT_EQ(std::wstring(style->levels[1].pattern, style->levels[1].patternLength), std::wstring(L"\x0000.(\x0001)", 5));
    EXPECT_EQ(GetNumberingDef(d, style->levels[0].definition)->numberStyle, 4);
    EXPECT_EQ(style->levels[1].levelIndent, 600);  // below level 1's indent

    const NumberingDef* body = GetNumberingDef(d, GetParagraphFormat(d, p[1])->numberingDef);
    EXPECT_EQ(body->type, kNumberingNumbered);
    EXPECT_STREQ(body->suffix, L")");
    ASSERT_GT(body->attributeSet, 0);
    const CharAttributeSet& set = d->attributeSets.items[body->attributeSet];
    EXPECT_EQ(set.attrFlags & kCharWeightBits, 7);
    EXPECT_EQ(set.attrFlags & kCharItalic, 0);
    EXPECT_EQ(set.attrFlags & 0x70, 0x50);  // double underline
    EXPECT_EQ(set.attrMask & 0x47, 0);      // weight, italic and underline given
    EXPECT_EQ(set.fields[1], 167);           // 10 points

    // Wingdings "l" is the filled circle, drawn at twice the label size.
    const NumberingDef* bullet = GetNumberingDef(d, GetParagraphFormat(d, p[2])->numberingDef);
    EXPECT_EQ(bullet->type, 2);
    EXPECT_EQ(d->attributeSets.items[bullet->attributeSet].fields[1], 334);
}

// Bullets of list levels: Wingdings codes that have a drawn shape become
// that shape (two of them at twice the level's size), other symbol-font
// codes stay characters with their low byte, a byte of a text font is read
// in its code page, and an empty level text gets a filled circle.
TEST_F(RtfImport, ListLevelBullets) {
    struct Case {
        const char* text;  // the level text
        const char* font;
        uint16_t type;
        uint16_t character;
        bool doubled;
    } cases[] = {
        {"\\'01\\u-3929 ?", "\\f2", 7, 0xA7, false},  // Wingdings 167: filled square
        {"\\'01\\u-3935 ?", "\\f2", 5, 0xA1, true},   // 161: hollow circle, twice the size
        {"\\'01\\u-3988 ?", "\\f2", 4, 0x6C, false},  // 108 stays a Wingdings character
        {"\\'01\\u-3913 ?", "\\f1", 4, 0xB7, false},  // Symbol's bullet stays a character
        {"\\'01\\u8226 ?", "\\f0", 4, 0x2022, false},
        {"\\'01\\'96", "\\f0", 4, 0x2013, false},  // a byte of the font's code page: an en dash
        {"\\'00", "\\f0", 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}}"
                                      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext ") +
                              c.text + ";}{\\levelnumbers;}" + c.font +
                              "\\fs28\\fi-360\\li720}\\listid1}}"
                              "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
                              "\\pard\\ls1 item\\par}",
                          &doc),
                  1);
        Document* d = doc.get();
        const ParaFormat* pf = GetParagraphFormat(d, StoryParagraphs(&d->body)[0]);
        ASSERT_GT(pf->listStyle, 0);
        const NumberingDef* def = GetNumberingDef(d, d->listStyles.items[pf->listStyle]->levels[0].definition);
        EXPECT_EQ(def->type, c.type);
        EXPECT_EQ(def->character, c.character);
        ASSERT_GE(def->attributeSet, 0);
        const int16_t size = d->attributeSets.items[def->attributeSet].fields[2];
        EXPECT_EQ(size, c.doubled ? 466 : 233);
    }
}

TEST_F(RtfImport, LongParagraphIsCommittedInParts) {
    std::string rtf = "{\\rtf1 " + std::string(40001, 'x') + "y}";
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(rtf, &doc), 1);
    std::vector<std::wstring> t = StoryTexts(&doc->body);
    // Text arrives in tokens: the token that brings the 40,001st unit is
    // stored whole, and the paragraph is committed at once.
    // Nothing follows it: no empty paragraph either.
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].size(), 40002u);
}

}  // namespace

namespace {

TEST_F(RtfImport, ProgressIsShownAndTheBusyStateLeft) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 A paragraph of text.\\par}", &doc), 1);
    // The last progress text, then the busy state's end clears the item.
    EXPECT_EQ(std::wstring(LastItemTextOnStrips(1, 1)), L"Reading the document: 100%");
    EXPECT_EQ(std::wstring(LastItemTextOnStrips(1)), L"");
    EXPECT_EQ(BusyNesting(), 0);
    // An import that fails leaves it too.
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi\\f0 A paragraph {\\fonttbl{\\f0 Arial;} never closed", &doc), 0);
    EXPECT_EQ(BusyNesting(), 0);
}

}  // namespace

namespace {

// The file's last paragraph mark ends the last paragraph, as word
// processors read it: no empty paragraph after it, unless the file has one
// more mark; text or a section after the mark stays.
TEST_F(RtfImport, TheLastParagraphMarkEndsTheLastParagraph) {
    struct Case {
        const char* body;
        const wchar_t* paragraphs;
    } cases[] = {
        {"Hello\\par", L"Hello"},
        {"Hello\\par\\par", L"Hello|"},
        {"Hello", L"Hello"},
        {"Hello\\par x", L"Hello|x"},
        {"Hello\\par {\\b }\\i ", L"Hello"},  // formats alone
        {"\\par", L""},
        {"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ") + c.body + "}", &doc), 1);
        EXPECT_EQ(Joined(StoryTexts(&doc->body)), c.paragraphs);
    }
    // A section the file starts after its last mark keeps its paragraph.
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard a\\par\\sect\\sectd\\sbkpage\\pard\\par}", &doc), 1);
    EXPECT_EQ(doc->sections.count, 2);
}

}  // namespace
