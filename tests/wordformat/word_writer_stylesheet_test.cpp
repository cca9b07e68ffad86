// Stylesheets written from documents read from the corpus, packed and read
// back by the Word reader: every paragraph style comes back under its name
// and built-in number, with its base, next style and expanded properties.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "docstruct/hyperlink_table.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/shell_language_builder.h"
#include "tests/wordformat/word_corpus_paths.h"
#include "tests/wordformat/word_record_compare.h"
#include "tests/wordformat/word_writer_test_support.h"
#include "wordformat/word_style_names.h"
#include "wordformat/word_stylesheet.h"
#include "wordimport/word_writer.h"

namespace {

using Owned = OwnedDocument;

Owned LoadCorpus(const wchar_t* name) { return Owned(LoadFileIntoNewDocument(WordCorpusPath(name))); }

// The stylesheet as stored, read back as a file's.
bool ReadBack(WordWriter* w, WordStylesheet* back) {
    std::vector<uint8_t> bytes;
    if (!w->stylesheet->Pack(&bytes)) return false;
    return back->LoadBytes(bytes.data(), uint32_t(bytes.size()), w->version, 0) == 1;
}

// Word 6/95 records have no room for these; their readers fill them in.
void TakeWord97Fields(Chp* expected, const Chp& back) {
    expected->ftcFE = back.ftcFE;
    expected->ftcOther = back.ftcOther;
    expected->ftcBi = back.ftcBi;
    expected->hpsBi = back.hpsBi;
    expected->lidFE = back.lidFE;
    expected->lidDefault = back.lidDefault;
    expected->lidBi = back.lidBi;
    expected->bidi = back.bidi;
    expected->idctHint = back.idctHint;
    expected->cv = back.cv;
    expected->wCharScale = back.wCharScale;
    expected->shdNew = back.shdNew;
}

const std::wstring kAscii = [] {
    std::wstring s;
    for (wchar_t c = 1; c < 0x80; ++c) s += c;
    return s;
}();

std::wstring EnglishName(uint16_t sti) {
    wchar_t name[255] = {};
    GetStiName(sti, 0, name, 255);
    return name;
}

}  // namespace

TEST(WordWriterStylesheet, CorpusStylesReadBack) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    if (!WordCorpusAvailable()) GTEST_SKIP() << "no corpus";
    const wchar_t* files[] = {L"doc\\poi_simple.doc", L"doc\\tika_testWORD_various.doc", L"doc\\poi_Lists.doc",
                              L"doc\\lo_cjklist30.doc", L"doc95\\poi_Word6.doc", L"rtf\\pandoc_list_complex.rtf"};
    for (const wchar_t* file : files) {
        Owned doc = LoadCorpus(file);
        ASSERT_NE(nullptr, doc) << file;
        for (int version : {8, 7}) {
            SCOPED_TRACE(testing::Message() << "file " << std::string(file, file + wcslen(file)) << " version "
                                            << version);
            WordWriter w;
            ASSERT_EQ(1, PrepareWordWriter(&w, doc.get(), version));
            ASSERT_EQ(1, BuildStylesheet(&w));
            WordStylesheet back;
            ASSERT_TRUE(ReadBack(&w, &back)) << back.GetFailure();
            ASSERT_EQ(w.stylesheet->GetCount(), back.GetCount());
            int checked = 0;
            for (int i = 0; i < doc->paraStyles.count; ++i) {
                const ParagraphStyle& source = doc->paraStyles.items[i];
                if ((source.flags & kStyleFree) || !source.name[0]) continue;
                const uint16_t istd = MapParagraphStyleToIstd(&w, i);
                ASSERT_NE(kNoStyle, istd) << i;
                const WordStyle* style = back.GetStyle(istd);
                ASSERT_NE(nullptr, style);
                // Two document styles may share a name case-folded; the
                // first one in document order owns the record.
                if (MapParagraphStyleToIstd(&w, i) != istd) continue;
                bool first = true;
                for (int j = 0; j < i; ++j)
                    if (!(doc->paraStyles.items[j].flags & kStyleFree) && doc->paraStyles.items[j].name[0] &&
                        MapParagraphStyleToIstd(&w, j) == istd)
                        first = false;
                if (!first) continue;
                SCOPED_TRACE(testing::Message() << "style " << i << " istd " << istd);
                EXPECT_EQ(1, style->GetKind());
                const uint16_t sti = style->GetSti();
                if (i == 0 || sti == 4094) {
                    EXPECT_TRUE(i != 0 || sti == 0) << "the first style is Normal";
                    // Word 6/95 names are bytes of the file's code page.
                    if (version >= 8 || std::wstring(source.name).find_first_not_of(kAscii) == std::wstring::npos) {
                        EXPECT_STREQ(source.name, style->GetStoredName());
                    }
                } else {
                    EXPECT_EQ(EnglishName(sti), style->GetStoredName()) << "built-in styles keep the English name";
                    EXPECT_EQ(sti <= 9, istd == sti) << "Normal and the headings sit in their slots";
                }
                if (istd != 0) {
                    uint16_t base = MapParagraphStyleToIstd(&w, source.baseStyle);
                    if (base == istd) base = kNoStyle;
                    EXPECT_EQ(base, style->GetBaseStyle());
                    EXPECT_EQ(MapParagraphStyleToIstd(&w, source.nextStyle), style->GetNextStyle());
                } else {
                    EXPECT_EQ(kNoStyle, style->GetBaseStyle());
                }
                Pap pap;
                Chp chp;
                ASSERT_EQ(1, ParaFormatToPap(&w, source.paraFormat, &pap, 0));
                pap.istd = istd;
                const int mark = doc->paraFormats.items[source.paraFormat].markFormat;
                ASSERT_EQ(1, CharFormatIndexToChp(&w, mark, &chp));
                chp.istd = istd;
                ASSERT_NE(nullptr, style->GetExpandedParagraph());
                ASSERT_NE(nullptr, style->GetExpandedCharacters());
                const Pap& backPap = *style->GetExpandedParagraph();
                // Word 6/95 records have no room for the East Asian spacing
                // and grid switches (their reader assumes them on) nor for
                // contextual spacing (off).
                if (version < 8) {
                    pap.fAutoSpaceDE = pap.fAutoSpaceDN = pap.fUsePgsuSettings = 1;
                    pap.fContextualSpacing = 0;
                }
                if (ComparePropertyRecords(&pap, &backPap) != 0)
                    ADD_FAILURE() << "paragraph properties differ in " << FirstParagraphDifference(pap, backPap) << " "
                                  << backPap.istd << " base " << style->GetBaseStyle() << " sti " << sti;
                const Chp& backChp = *style->GetExpandedCharacters();
                if (version < 8) TakeWord97Fields(&chp, backChp);
                const char* differs = FirstCharacterDifference(chp, backChp);
                EXPECT_EQ(nullptr, differs) << differs << " " << chp.ftcOther << "/" << backChp.ftcOther << " "
                                            << chp.lid << "/" << backChp.lid << " " << chp.fPropMark << "/" << backChp.fPropMark;
                ++checked;
            }
            EXPECT_GT(checked, 0);
        }
    }
}

namespace {

int AddStyle(Document* doc, const wchar_t* name, int base) {
    ParagraphStyle s{};
    wcscpy(s.name, name);
    s.baseStyle = int16_t(base);
    s.paraFormat = 0;
    return AddParagraphStyle(doc, &s);
}

int CountNamed(const WordStylesheet& sheet, const wchar_t* name) {
    int n = 0;
    for (uint32_t i = 0; i < sheet.GetCount(); ++i)
        if (sheet.GetStyle(i)->GetStoredName() && wcscmp(sheet.GetStyle(i)->GetStoredName(), name) == 0) ++n;
    return n;
}

}  // namespace

// Built-in names taken once, loops of bases, the styles that notes and
// hyperlinks need, and the maps the conversions read.
TEST(WordWriterStylesheet, BuiltInNamesBasesAndCharacterStyles) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    Owned doc(NewDocument(nullptr, 0));
    ASSERT_NE(nullptr, doc);
    const int heading = AddStyle(doc.get(), L"Heading 1", 0);
    const int lower = AddStyle(doc.get(), L"heading 1", 0);
    const int linkStyle = AddStyle(doc.get(), L"Hyperlink", 0);
    const int loopA = AddStyle(doc.get(), L"Loop A", 0);
    const int loopB = AddStyle(doc.get(), L"Loop B", loopA);
    doc->paraStyles.items[loopA].baseStyle = int16_t(loopB);
    const int self = AddStyle(doc.get(), L"Self", 0);
    doc->paraStyles.items[self].baseStyle = int16_t(self);
    ASSERT_GT(self, 0);
    CharacterStyle note{};
    wcscpy(note.name, EnglishName(38).c_str());
    const int noteStyle = AddCharacterStyle(doc.get(), &note);
    ASSERT_GE(noteStyle, 0);
    for (const wchar_t* address : {L"http://a.example/", L"http://b.example/", L"http://c.example/"}) {
        HyperlinkTableEntry entry{};
        SetLinkField(entry.address, kLinkAddressUnits, address);
        ASSERT_GE(FindOrAddHyperlink(doc.get(), &entry), 0);
    }
    ASSERT_GT(doc->hyperlinks.count, 1);

    for (int version : {8, 7}) {
        SCOPED_TRACE(version);
        WordWriter w;
        ASSERT_EQ(1, PrepareWordWriter(&w, doc.get(), version));
        EXPECT_EQ(size_t(doc->numberingDefs.count), w.numberingMap.size()) << "one entry per numbering definition";
        ASSERT_EQ(1, BuildStylesheet(&w));
        WordStylesheet back;
        ASSERT_TRUE(ReadBack(&w, &back)) << back.GetFailure();

        EXPECT_EQ(1, MapParagraphStyleToIstd(&w, heading));
        EXPECT_EQ(1, MapParagraphStyleToIstd(&w, lower)) << "the name search folds case";
        EXPECT_EQ(1, back.GetStyle(1)->GetSti());
        EXPECT_EQ(EnglishName(1), back.GetStyle(1)->GetStoredName()) << "stored under the English name";
        int lowerRecords = 0;
        for (uint32_t i = 15; i < back.GetCount(); ++i)
            if (back.GetStyle(i)->GetStoredName() && wcscmp(back.GetStyle(i)->GetStoredName(), L"heading 1") == 0) {
                ++lowerRecords;
                EXPECT_EQ(4094, back.GetStyle(i)->GetSti()) << "a built-in number goes to one style only";
            }
        EXPECT_EQ(1, lowerRecords);

        const uint16_t a = MapParagraphStyleToIstd(&w, loopA), b = MapParagraphStyleToIstd(&w, loopB);
        EXPECT_TRUE(back.GetBaseStyle(a) == kNoStyle || back.GetBaseStyle(b) == kNoStyle) << "the loop is cut";
        EXPECT_TRUE(back.GetStyle(a)->IsExpanded() && back.GetStyle(b)->IsExpanded());
        EXPECT_EQ(kNoStyle, back.GetBaseStyle(MapParagraphStyleToIstd(&w, self))) << "a style over itself is a root";

        // The paragraph style named Hyperlink stands for the character
        // style too; no second style of the name is added.
        EXPECT_EQ(1, CountNamed(back, L"Hyperlink"));
        EXPECT_EQ(1, back.GetKind(MapParagraphStyleToIstd(&w, linkStyle)));

        const uint16_t noteIstd = w.characterStyleMap[noteStyle];
        ASSERT_NE(kNoStyle, noteIstd) << "the note reference style is mapped to its record";
        EXPECT_EQ(38, back.GetStyle(noteIstd)->GetSti());
        EXPECT_EQ(2, back.GetKind(noteIstd));
        EXPECT_EQ(10, back.GetBaseStyle(noteIstd));
        for (size_t i = 0; i < w.characterStyleMap.size(); ++i)
            if (int(i) != noteStyle) {
                EXPECT_EQ(kNoStyle, w.characterStyleMap[i]) << "unwritten styles map to none";
            }
    }

    // Without a paragraph style of the name, a Word 97 stylesheet gets the
    // character style; a Word 6 one does not.
    wcscpy(doc->paraStyles.items[linkStyle].name, L"Plain link");
    for (int version : {8, 7}) {
        WordWriter w;
        ASSERT_EQ(1, PrepareWordWriter(&w, doc.get(), version));
        ASSERT_EQ(1, BuildStylesheet(&w));
        WordStylesheet back;
        ASSERT_TRUE(ReadBack(&w, &back));
        const WordStyle* link = back.FindStyleBySti(85);
        if (version < 8) {
            EXPECT_EQ(nullptr, link);
            continue;
        }
        ASSERT_NE(nullptr, link);
        EXPECT_EQ(2, link->GetKind());
        EXPECT_STREQ(L"Hyperlink", link->GetStoredName());
        const Chp* chp = link->GetExpandedCharacters();
        if (!chp) {
            const MergedModifiers* merged = link->GetMergedModifiers();
            ASSERT_NE(nullptr, merged);
            EXPECT_FALSE(merged->bytes.empty()) << "underline and blue";
        } else {
            EXPECT_EQ(1, (chp->byte22 >> 3) & 0xF);
            EXPECT_EQ(2, chp->byte23 & 0x1F);
        }
    }
}
