// Every page of the corpus's HTML folder opens through the load dispatch;
// the figures go to the test's output as a table (file, paragraphs,
// tables, pictures, ms). The pages' layout is the page-dump tool's.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "tests/htmlodf/html_test_support.h"

namespace {

// One instance is shared by the whole recursion over a page, so text and objects inside table
// cells add to the same totals as the body's.
struct Counts {
    int paragraphs = 0, tables = 0, pictures = 0;
};

// Counts each paragraph, then follows the object escapes in its text. The paragraph that holds a
// table counts too: one body paragraph with a table of two one-paragraph cells gives 3 paragraphs
// and 1 table. Objects without an escape in the text, such as floats moved to the objectLayer, do
// not enter the totals.
void CountStory(Document* doc, const Story* story, Counts* c, int depth) {
    // The body is depth 0; the limit ends the descent even if stories were nested in a loop.
    if (!story || depth > 40) return;
    for (Paragraph* p : HtmlParagraphs(story)) {
        ++c->paragraphs;
        // The bound keeps the handle read at i + 2 inside the text, and stepping by whole escapes
        // keeps a handle's units from being taken for characters.
        for (int i = 0; i + kObjectEscUnits <= p->length; i += EscapeUnitsAt(p->text, i)) {
            if (p->text[i] != kEscObject) continue;
            InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
            if (!object) continue;
            if (object->type == kObjectDrawing) ++c->pictures;
            if (object->type != kObjectTable) continue;
            ++c->tables;
            const Table* t = static_cast<TableObject*>(object)->table;
            for (int r = 0; t && r < t->rowCount; ++r)
                for (int k = 0; k < t->rows[r].cellCount; ++k)
                    if ((t->rows[r].cells[k].flags & kCellKindMask) == kCellHoldsStory)
                        CountStory(doc, t->rows[r].cells[k].story, c, depth + 1);
        }
    }
}

void CollectPages(const std::wstring& folder, std::vector<std::wstring>* out) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that cannot be listed adds nothing; if no page is found at all, the test's
    // ASSERT_FALSE reports it.
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        // Following these entries would recurse into the same folder or its parent without end.
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) CollectPages(folder + L"\\" + name, out);
        else if (name.size() > 5 && (name.substr(name.size() - 5) == L".html" || name.substr(name.size() - 4) == L".htm"))
            out->push_back(folder + L"\\" + name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
}

class HtmlCorpus : public HtmlReaderTest {};

}  // namespace

TEST_F(HtmlCorpus, EveryPageOpens) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus is not there";
    std::vector<std::wstring> pages;
    CollectPages(CorpusPath(L"html"), &pages);
    ASSERT_FALSE(pages.empty());
    std::printf("| file | paragraphs | tables | pictures | ms |\n|---|---|---|---|---|\n");
    for (const std::wstring& path : pages) {
        HtmlDocPtr doc;
        LARGE_INTEGER f, a, b;
        QueryPerformanceFrequency(&f);
        // Only Load stands between the two counter readings, so counting and printing stay out of
        // the time.
        QueryPerformanceCounter(&a);
        const int result = Load(path, 0, &doc);
        QueryPerformanceCounter(&b);
        EXPECT_EQ(result, 1) << std::string(path.begin(), path.end());
        // A page that fails is recorded and gets no row, and the remaining pages still run.
        if (result != 1) continue;
        EXPECT_EQ(doc->detectedFormat, 12);
        Counts c;
        CountStory(doc.get(), &doc->body, &c, 0);
        // CollectPages built the path from this same folder, so dropping its length plus one
        // backslash leaves the relative name, such as sub\a.html.
        const std::wstring name = path.substr(CorpusPath(L"html").size() + 1);
        std::printf("| %ls | %d | %d | %d | %.1f |\n", name.c_str(), c.paragraphs, c.tables, c.pictures,
                    double(b.QuadPart - a.QuadPart) * 1000.0 / double(f.QuadPart));
    }
}
