// A column break after a paragraph mark in a two-column section: the
// paragraph before it keeps all its lines in the first column, the next one
// starts the second column at its top, and the text after it follows there.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {


int ColumnOf(const TextRun& run) { return run.areaColumn >> 12; }

}  // namespace

TEST(ColumnBreakLayout, BreaksOnceBeforeTheNextParagraph) {
    ShippedTexts texts;
    ScratchFolder scratch;
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\sectd\\cols2\\colsx0";
    for (const char* mark : {"A", "B", "C", "D", "E"}) {
        if (*mark == 'D') rtf += " \\column";
        rtf += std::string("\\pard\\plain\\fs24 ") + mark +
               " This is an example of paragraph with some words in it to fill two lines here.\\par";
    }
    rtf += "}";
    const std::wstring path = scratch.File(L"column-break.rtf");
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, rtf.data(), DWORD(rtf.size()), &put, nullptr);
    CloseHandle(f);
    DocPtr doc(LoadFileIntoNewDocument(path));
    ASSERT_TRUE(doc);
    ASSERT_EQ(LayOutAllPages(doc.get()), 1);
    Paragraph* p[5] = {};
    p[0] = doc->body.first;
    for (int i = 1; i < 5; ++i) p[i] = p[i - 1] ? p[i - 1]->next : nullptr;
    for (Paragraph* q : p) ASSERT_TRUE(q && q->runCount >= 2);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < p[i]->runCount; ++k) EXPECT_EQ(ColumnOf(p[i]->runs[k]), 0) << "paragraph " << i << " line " << k;
    for (int i = 3; i < 5; ++i)
        for (int k = 0; k < p[i]->runCount; ++k) EXPECT_EQ(ColumnOf(p[i]->runs[k]), 1) << "paragraph " << i << " line " << k;
    // D starts the second column where A starts the first.
    EXPECT_EQ(p[3]->runs[0].y, p[0]->runs[0].y);
    EXPECT_GT(p[3]->runs[0].x, p[0]->runs[0].x);
}
