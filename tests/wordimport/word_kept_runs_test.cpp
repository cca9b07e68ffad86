// Runs that repeat one stored character record: what the reader keeps of
// the first must not follow a run into a paragraph of another style or a
// piece of its own.
#include <gtest/gtest.h>

#include <cwchar>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "graphics/colours.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/wordimport/word_test_support.h"

namespace {

// A paragraph style whose characters are of the given size, and the
// paragraph format that takes it.
int ParagraphFormatOfStyle(Document* d, const wchar_t* name, int16_t size) {
    ParaFormat f = d->paraFormats.items[0];
    CharFormat mark = d->charFormats.items[f.markFormat >= 0 ? f.markFormat : 0];
    mark.westernSize = mark.asianSize = mark.complexSize = size;
    f.markFormat = int16_t(FindOrAddCharFormat(d, &mark, 0));
    ParagraphStyle style{};
    wcscpy(style.name, name);
    style.baseStyle = -1;
    style.nextStyle = -1;
    style.paraFormat = int16_t(FindOrAddParaFormat(d, &f, 0));
    const int index = AddParagraphStyle(d, &style);
    if (index < 0) return -1;
    f.paraStyle = int16_t(index);
    d->paraStyles.items[index].paraFormat = int16_t(FindOrAddParaFormat(d, &f, 0));
    return d->paraStyles.items[index].paraFormat;
}

}  // namespace

// Plain and bold words in paragraphs of a small and of a large style, by
// turns: the runs' stored records are alike (the plain ones none), their
// sizes are their paragraphs'.
TEST(WordKeptRuns, ARepeatedRecordTakesEachParagraphsStyle) {
    LoadBuiltInColours();
    ScratchFolder folder;
    OwnedDocument doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const int small = ParagraphFormatOfStyle(d, L"Small text", 200);
    const int large = ParagraphFormatOfStyle(d, L"Large text", 400);
    ASSERT_GE(small, 0);
    ASSERT_GE(large, 0);
    auto word = [](const wchar_t* kind, int i) { return kind + std::to_wstring(i); };
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(nullptr, AppendTestParagraph(d, &d->body,
                                               Concat({Units(word(L"lead", i).c_str()), Units(L" "), FormatEscape(8, 7),
                                                       Units(word(L"bold", i).c_str()), FormatEscape(8, 0x8000),
                                                       Units(L" "), Units(word(L"tail", i).c_str())}),
                                               i % 2 ? large : small));
    for (int type : {2, 13}) {
        SCOPED_TRACE(type);
        const std::wstring path = folder.File(type == 2 ? L"kept97.doc" : L"kept6.doc");
        ASSERT_EQ(1, WriteWordFile(d, path, type));
        int32_t result = -1;
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(1, result);
        for (int i = 0; i < 4; ++i)
            for (const wchar_t* kind : {L"lead", L"bold", L"tail"}) {
                CharFormat f;
                ASSERT_TRUE(FormatOfWord(back.get(), word(kind, i).c_str(), &f)) << i;
                EXPECT_EQ(i % 2 ? 400 : 200, f.westernSize) << i;
                EXPECT_EQ(kind[0] == L'b' ? 7 : 4, f.attrFlags & 7) << i;  // bold, or of normal weight
            }
    }
}
